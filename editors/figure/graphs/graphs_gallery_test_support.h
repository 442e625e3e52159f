// For the tests and benchmarks of the graph figures: a page of the graphs a
// teacher draws. One axis from -5 to 5 (ticks at π/2 on x, 1 on y, grid,
// frame, arrows, letters) with y = x², y = 1/x, an inverse, a point (2, 3)
// with its guides and labels and y = x/2 on 1 ≦ x ≦ 3 with the outside
// shown; a second axis with a parametric curve, a polar curve, a vector,
// the implicit circle x² + y² = 4 and the line 2x + 3y - 6 = 0; a number line
// from -10 to 10 with ticks, plus signs, 2 ≦ x < 5 and two rays; and two of
// the formulas as labels beside the axes.
#pragma once

#include <vector>

#include "editors/figure/graphs/graphs_build_test_support.h"

namespace graphs_gallery {

// Every graph is calculated and attached; refused ones are left out and
// counted in refused.
struct page {
    std::vector<ZmObject*> figures;
    int refused = 0;
};

inline void graph_colour(ZmFunctionGroup* g, gdi_color c) {
    if (ZmFunction* f = g->GetFunction(g->kind)) f->insideColour = c;
}

inline ZmFunctionGroup* attach(ZmAxis* axis, ZmFunctionGroup* g, int& refused) {
    if (g->UpdateFunction(axis) == 1) {
        axis->AddFunctionGroup(g);
        return g;
    }
    ++refused;
    zm_factory().ReleaseObject(g);
    return nullptr;
}

inline page make(gdi_point o = {0, 0}) {
    page p;
    // The first axis.
    ZmAxisRange r = graphs_range(5, 8);
    r.xTickStep = kZmAxisPi / 2;
    r.yTickStep = 1;
    r.xGridStep = r.yGridStep = 1;
    r.gridChoice = 0;
    r.frameChoice = 0;
    r.gridColour = 0xC0C0C0;
    r.showNumbers = r.showTicks = r.showArrows = r.showLetters = 1;
    ZmAxis* a = graphs_axis(r, {o.x + 1000, o.y + 1000});
    auto parabola = [](CNfContainer* b) { graphs_power(b, "x", "2"); };
    ZmFunctionGroup* square = attach(a, graphs_group(a, 1, parabola), p.refused);
    if (square) graph_colour(square, 0x0000C0);
    if (ZmFunctionGroup* g = attach(a, graphs_group(a, 1, [](CNfContainer* b) { formula_typist::fraction(b, "1", "x"); }),
                                    p.refused))
        graph_colour(g, 0x008000);
    ZmFunctionGroup* inverse = graphs_group(a, 2, [](CNfContainer* b) {
        auto* f = formula_typist::wrap<CNfFraction>(b);
        graphs_power(f->GetNumerator(), "x", "2");
        graphs_type(f->GetDenominator(), "4");
        graphs_type(b, "-3");
    });
    if ((inverse = attach(a, inverse, p.refused))) graph_colour(inverse, 0x800080);
    ZmFunctionGroup* point = graphs_group(a, 9, {});
    graphs_type(graphs_member(point, 21)->Body(), "A");
    graphs_type(graphs_member(point, 22)->Body(), "2");
    graphs_type(graphs_member(point, 23)->Body(), "3");
    for (int i : {21, 22, 23})
        graphs_member(point, i)->UpdateLayout();
    if ((point = attach(a, point, p.refused))) {
        auto* fp = static_cast<ZmFunctionPoint*>(point->GetFunction(9));
        fp->SetShowXGuide(true);
        fp->SetShowYGuide(true);
        fp->SetShowXLabel(true);
        fp->SetShowYLabel(true);
        fp->SetPointColour(0x0000FF);
    }
    ZmFunctionGroup* half = graphs_group(a, 1, [](CNfContainer* b) { formula_typist::fraction(b, "x", "2"); });
    ZmFunctionNumericString* domain = graphs_member(half, 1);
    domain->SetDomainMode(2);
    graphs_type(domain->GetConstruct()->LeftBox(), "1", true);
    graphs_type(domain->GetConstruct()->RightBox(), "3", true);
    domain->UpdateLayout();
    if ((half = attach(a, half, p.refused))) {
        ZmFunction* f = half->GetFunction(1);
        f->showOutside = 1;
        f->insideColour = 0x0000FF;
        f->insideWidth = 2;
        f->outsideColour = 0x808080;
        f->outsideStyle = 1;
    }
    p.figures.push_back(a);

    // The second axis.
    ZmAxisRange r2 = graphs_range(5, 8);
    r2.showNumbers = r2.showTicks = r2.showArrows = r2.showLetters = 1;
    r2.xTickStep = r2.yTickStep = 1;
    ZmAxis* b = graphs_axis(r2, {o.x + 10000, o.y + 1000});
    if (ZmFunctionGroup* g = attach(b,
                                    graphs_group(
                                        b, 3, [](CNfContainer* c) { graphs_type(c, "4"), graphs_function(c, "cos", "t"); },
                                        [](CNfContainer* c) { graphs_type(c, "3"), graphs_function(c, "sin", "t"); }),
                                    p.refused))
        graph_colour(g, 0x008080);
    if (ZmFunctionGroup* g = attach(b, graphs_group(b, 5, [](CNfContainer* c) {
                                        graphs_type(c, "1+");
                                        graphs_function(c, "cos", "t");
                                    }),
                                    p.refused))
        graph_colour(g, 0xC00000);
    ZmFunctionGroup* v = graphs_group(b, 6, {});
    graphs_member(v, 13)->SetVectorPoints(-4, -4, -1, -2);
    attach(b, v, p.refused);
    if (ZmFunctionGroup* g = attach(b, graphs_group(b, 7, [](CNfContainer* c) {
                                        graphs_power(c, "x", "2");
                                        graphs_type(c, "+");
                                        graphs_power(c, "y", "2");
                                        graphs_type(c, "=4");
                                    }),
                                    p.refused)) {
        g->GetFunction(7)->insideColour = 0x0000FF;
        g->GetFunction(7)->insideWidth = 1;
    }
    attach(b, graphs_group(b, 8, graphs_text("2x+3y-6=0")), p.refused);
    // Refused with "直線の式ではありません。".
    attach(b, graphs_group(b, 8, [](CNfContainer* c) {
               graphs_power(c, "x", "2");
               graphs_type(c, "-y=0");
           }),
           p.refused);
    p.figures.push_back(b);

    // The number line.
    auto* n = static_cast<ZmNumberLine*>(zm_factory().CreateFigure(ZmNumberLine::kTypeId));
    n->SetPosition(o.x + 1000, o.y + 12500);
    n->SetShowTicks(1);
    n->SetShowPlusSigns(1);
    n->SetDomain(0, 2, 5, 1, 0);
    n->SetDomainOn(0, 1);
    n->SetDomain(1, 7, -3, 0, 1);
    n->SetDomainSlants(1, 1, 1);
    n->SetDomainOn(1, 1);
    n->SetDomainColour(0x0000FF);
    p.figures.push_back(n);

    // Two formulas as labels beside the axes.
    if (square)
        if (ZmNumericString* s = square->CombineNumericStrings(1)) {
            s->Move(o.x + 1000, o.y + 10000);
            p.figures.push_back(s);
        }
    for (ZmFunctionGroup* g : b->GetFunctionGroups())
        if (g->kind == 3)
            if (ZmNumericString* s = g->CombineNumericStrings(3)) {
                s->Move(o.x + 10000, o.y + 10000);
                p.figures.push_back(s);
            }
    return p;
}

}  // namespace graphs_gallery
