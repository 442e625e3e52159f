// The coordinate axes: geometry, placement and arrow heads by school type,
// snapping to the grid, scaling of the unit lengths, the numbers of the
// four half-axes (π fractions, degrees, the imaginary unit), the frame and
// grid, label boxes and their dragging, and the graphs that follow the axis.
#include <cmath>

#include "editors/figure/figure_invisible_rect.h"
#include "editors/figure/graphs/graphs_test_support.h"

namespace {

class Axis : public GraphsTest {
  protected:
    // The characters the numbers of an axis draw, joined.
    static std::string numbers(ZmAxis& a) {
        std::string out;
        for (const std::string& t : texts(trace(a, kZmRenderScreen)))
            out += t;
        return out;
    }
};

ZmAxisRange ticks_range(double from, double to, double step) {
    ZmAxisRange r;
    r.xFrom = from;
    r.xTo = to;
    r.xScale = r.yScale = 5;
    r.xTickStep = r.yTickStep = step;
    r.showNumbers = 1;
    return r;
}

}  // namespace

TEST_F(Axis, GeometryTakesTheMagnitudesOfTheRange) {
    ZmAxisRange fresh;
    EXPECT_EQ(fresh.xCaption, "x");
    EXPECT_EQ(fresh.yCaption, "y");
    EXPECT_EQ(fresh.xTickStep, 5.0);
    EXPECT_EQ(fresh.frameChoice, -1);
    EXPECT_EQ(fresh.gridChoice, -1);
    EXPECT_EQ(fresh.tickColourChoice, -1);

    ZmAxisRange a = graphs_range(), b = graphs_range();
    a.xFrom = 2, b.xFrom = -2;
    a.xTo = b.xTo = 10;
    std::unique_ptr<ZmAxis> one(graphs_axis(a, {500, 700})), two(graphs_axis(b, {500, 700}));
    gdi_rect ra{}, rb{};
    gdi_point oa{}, ob{};
    one->GetAxisRect(ra);
    two->GetAxisRect(rb);
    one->ComputeOrigin(oa);
    two->ComputeOrigin(ob);
    EXPECT_EQ(ra, rb);
    EXPECT_EQ(ra, (gdi_rect{500, 700, 12500, 10700}));
    EXPECT_EQ(oa.x, 2500);  // 2 units right of the left edge
    EXPECT_EQ(oa.y, 5700);
    EXPECT_EQ(oa.x, ob.x);
    int32_t dx = 0, dy = 0;
    one->GetRightTopExtent(dx, dy);
    EXPECT_EQ(dx, 10000);
    EXPECT_EQ(dy, -5000);
    one->GetLeftBottomExtent(dx, dy);
    EXPECT_EQ(dx, -2000);
    EXPECT_EQ(dy, 5000);
    float u = 0, v = 0;
    one->ModelToAxis(3500, 4700, u, v);
    EXPECT_FLOAT_EQ(u, 1);
    EXPECT_FLOAT_EQ(v, 1);

    // Without scales nothing is drawn and the queries leave their outputs.
    ZmAxis flat;
    gdi_rect untouched{1, 2, 3, 4};
    flat.GetAxisRect(untouched);
    EXPECT_EQ(untouched, (gdi_rect{1, 2, 3, 4}));
    EXPECT_TRUE(trace(flat, kZmRenderScreen).empty());
}

TEST_F(Axis, ArrowHeadsFollowTheSchoolType) {
    for (auto [school, kind] : {std::pair{2, ZmArrowHead::TriangleSmall}, {3, ZmArrowHead::SlenderSmall}}) {
        SetCurrentSchoolType(school);
        std::unique_ptr<ZmAxis> a(graphs_axis(graphs_range()));
        EXPECT_EQ(a->StoredKinds(), (std::vector<int32_t>{0, kind, 0, kind})) << school;
    }
    // Another school type keeps the heads the constructor gave.
    SetCurrentSchoolType(4);
    std::unique_ptr<ZmAxis> science(graphs_axis(graphs_range()));
    EXPECT_EQ(science->StoredKinds(), (std::vector<int32_t>{0, 16, 0, 16}));
    SetCurrentSchoolType(2);
    science->SetDefaultArrowType(1, ZmArrowHead::DotSmall);
    std::unique_ptr<ZmAxis> junior(graphs_axis(graphs_range()));
    EXPECT_EQ(junior->StoredKinds()[1], ZmArrowHead::DotSmall);
    SetCurrentSchoolType(3);
}

TEST_F(Axis, PointsSnapToTheGrid) {
    ZmAxisRange r = graphs_range();
    r.xGridStep = r.yGridStep = 0.5;  // a spacing of 500
    std::unique_ptr<ZmAxis> a(graphs_axis(r));
    gdi_point o{};
    a->ComputeOrigin(o);
    const struct {
        int32_t dx, dy, want_x, want_y;
    } table[] = {{260, 0, 500, 0}, {240, 0, 0, 0}, {-260, 0, -500, 0}, {260, -740, 500, -500}, {-240, 760, 0, 1000}};
    for (const auto& c : table) {
        gdi_point p{o.x + c.dx, o.y + c.dy};
        EXPECT_EQ(a->SnapPoint(p), 0);
        EXPECT_EQ(p.x - o.x, c.want_x) << c.dx;
        EXPECT_EQ(p.y - o.y, c.want_y) << c.dy;
    }
    gdi_point outside{20000, 20000};
    a->SnapPoint(outside);
    EXPECT_EQ(outside.x, 20000);
    r.xGridStep = 0.001;  // a spacing of 1, truncated from 1
    r.yGridStep = 0;
    a->SetRange(r);
    gdi_point p{o.x + 260, o.y};
    a->SnapPoint(p);
    EXPECT_EQ(p.x, o.x + 260);
}

TEST_F(Axis, ScalingChangesTheUnitLengths) {
    const struct {
        double from;
        float by;
        double to;
    } table[] = {{1, 0.3f, 0.5}, {5, 1.26f, 6.3}, {10, 0.5f, 5}};
    for (const auto& c : table) {
        std::unique_ptr<ZmAxis> a(graphs_axis(graphs_range(5, c.from)));
        gdi_rect b;
        a->GetBoundingRect(b);
        a->Scale(b.left, b.top, c.by, c.by);
        EXPECT_DOUBLE_EQ(a->range.xScale, c.to) << c.from;
        EXPECT_DOUBLE_EQ(a->range.yScale, c.to) << c.from;
    }
}

TEST_F(Axis, NumbersOfTheHalfAxes) {
    const struct {
        ZmAxisRange range;
        const char* shown;
    } table[] = {
        // Right of the y axis 1 to 4 (the tick at 5 is the edge), left the same with minus signs.
        {[] {
             ZmAxisRange r = graphs_range(5, 10);
             r.xTickStep = 1;
             r.yTickStep = 100;
             r.showNumbers = 1;
             return r;
         }(),
         "1-2-3-4-1234"},
        {ticks_range(0, 0.35, 0.1), "0.10.20.3"},
        // Interval 5: the numbers at its multiples inside the range; ±10 are the edges.
        {ticks_range(-10, 10, 5), "5-5"},
        // π/2 in multiples of π: the fractions, π, 3 over 2 then π, ...
        {ticks_range(0, 19, kZmAxisPi / 2), "π2π32π2π52π3π72π4π92π5π112π6π"},
        {[] {
             ZmAxisRange r = ticks_range(0, 6.5, kZmAxisPi / 2);
             r.xInDegrees = 1;
             return r;
         }(),
         "90ﾟ180ﾟ270ﾟ360ﾟ"},
        {[] {
             ZmAxisRange r = ticks_range(0, 0, 1);
             r.yTo = 3.5;
             r.yImaginary = 1;
             return r;
         }(),
         "i2i3i"},
        {[] {
             ZmAxisRange r = ticks_range(0, 0, 1);
             r.yFrom = -2.5;
             r.yImaginary = 1;
             return r;
         }(),
         "-i2-i"},
    };
    for (const auto& c : table) {
        std::unique_ptr<ZmAxis> a(graphs_axis(c.range));
        EXPECT_EQ(numbers(*a), c.shown);
    }
}

TEST_F(Axis, TicksThatCannotAdvanceAreLeftOut) {
    // A step that truncates to no model unit, or runs the wrong way, would
    // walk forever: that half draws nothing, the others draw as usual.
    for (double step : {0.001, 0.0, -1.0, std::nan("")}) {
        ZmAxisRange r = graphs_range(5, 0.5);
        r.xTickStep = step;
        r.yTickStep = 1;
        r.showNumbers = r.showTicks = 1;
        std::unique_ptr<ZmAxis> a(graphs_axis(r));
        std::string shown = numbers(*a);
        EXPECT_EQ(shown, "1-2-3-4-1234") << step;  // the y halves only
    }
    // A grid step far below a model unit draws at most one line a unit.
    ZmAxisRange r = graphs_range(5, 10);
    r.xGridStep = 1e-9;
    r.gridChoice = 0;
    std::unique_ptr<ZmAxis> a(graphs_axis(r));
    size_t lines = trace(*a, kZmRenderScreen).size();
    EXPECT_LT(lines, 100u);
}

TEST_F(Axis, FrameGridAndLetters) {
    ZmAxisRange r = graphs_range(5, 10);
    r.xGridStep = r.yGridStep = 1;
    r.gridColour = 0xC0C0C0;
    r.frameColour = 0x808080;
    r.showLetters = 1;
    r.showArrows = 1;
    std::unique_ptr<ZmAxis> a(graphs_axis(r));
    auto count = [&](std::string_view what) {
        int n = 0;
        for (const std::string& l : trace(*a, kZmRenderScreen))
            n += l.find(what) != std::string::npos;
        return n;
    };
    // 4 grid lines in each quarter direction, none on the axes or edges.
    EXPECT_EQ(count("pen=0/0/c0c0c0"), 16);
    EXPECT_EQ(count("rectangle"), 0);  // a record never filled draws no frame
    a->range.frameChoice = 0;
    EXPECT_EQ(count("rectangle 1000,1000 11000,11000"), 1);
    db().SetMetafileOutput(1);
    EXPECT_EQ(count("rectangle 1000,1000 11020,11020"), 1);
    db().SetMetafileOutput(0);
    a->range.gridChoice = 1;
    EXPECT_EQ(count("pen=0/0/c0c0c0"), 0);
    // The letters: "O", x, y in black; the hovered one in red.
    std::vector<std::string> t = texts(trace(*a, kZmRenderScreen));
    EXPECT_EQ(t, (std::vector<std::string>{"O", "x", "y"}));
    EXPECT_EQ(a->GetOrigin().x, 6000);
    EXPECT_EQ(count("color=000000"), 3);
    gdi_rect box = a->GetXCaptionBox(kZmRenderScreen, {}, &view->device());
    a->UpdateLabelHighlight(box.left + 1, box.top + 1);
    EXPECT_EQ(a->HighlightedLabel(), 1);
    EXPECT_EQ(count("color=ff0000"), 1);
}

TEST_F(Axis, LabelsAreFoundAndDragged) {
    ZmAxisRange r = graphs_range(5, 10);
    r.showLetters = 1;
    auto* a = graphs_axis(r);
    db().AddObject(a, 1);
    gdi_rect x = a->GetXCaptionBox(kZmRenderScreen, {}, &view->device());
    gdi_rect o = a->GetOriginLabelBox(kZmRenderScreen, {}, &view->device());
    // The origin letter 0.5 mm left of the y axis and 1 mm under the x axis.
    EXPECT_EQ(o, (gdi_rect{6000 - 400, 6100, 5950, 6450}));
    EXPECT_EQ(x.right, 11000 - 50);
    EXPECT_EQ(x.top, 6100);
    gdi_rect hit{};
    EXPECT_EQ(a->HitTestLabel(o.left + 5, o.top + 5, &hit), 3);
    EXPECT_EQ(hit, o);
    EXPECT_EQ(a->HitTestLabel(0, 0, nullptr), 0);
    // Dragging the x caption 3 mm right and 1 mm down.
    ASSERT_TRUE(a->BeginLabelDrag(x.left + 2, x.top + 2));
    std::vector<ZmObject*> objects;
    db().GetObjects(objects);
    ASSERT_EQ(objects.size(), 2u);
    auto* rect = dynamic_cast<ZmUIInvisibleRect*>(objects[1]);
    ASSERT_NE(rect, nullptr);
    rect->Move(300, 100);
    EXPECT_EQ(a->LabelOffset(1), (gdi_point{-300, -100}));
    gdi_rect moved = a->GetXCaptionBox(kZmRenderScreen, {}, &view->device());
    EXPECT_EQ(moved.left, x.left + 300);
    EXPECT_EQ(moved.top, x.top + 100);
    db().GetObjects(objects);
    EXPECT_EQ(objects.size(), 1u);
}

TEST_F(Axis, GraphsFollowTheAxis) {
    std::unique_ptr<ZmAxis> a(graphs_axis(graphs_range(5, 10)));
    ZmFunctionGroup* g = graphs_group(a.get(), 1, graphs_text("x"));
    ASSERT_EQ(g->UpdateFunction(a.get()), 1);
    a->AddFunctionGroup(g);
    ZmFunction* f = g->GetFunction(1);
    size_t before = f->GraphData().size();
    // A new colour alone recalculates nothing; a new scale does.
    graphs_type(graphs_member(g, 0)->Body(), "+1");
    ZmAxisRange r = a->range;
    r.axisColour = 0x0000FF;
    a->SetRange(r);
    EXPECT_EQ(f->GraphData().size(), before);
    EXPECT_EQ(f->GraphData()[0].y, 5000);
    r.xScale = r.yScale = 5;
    a->SetRange(r);
    EXPECT_EQ(f->GraphData()[0].y, 2000);  // y = x + 1 at x = -5, 5 mm a unit
    // Moving the axis moves the graph and its clip rectangle.
    gdi_rect clip = f->ClipRect();
    a->Move(1000, 2000);
    EXPECT_EQ(f->ClipRect().left, clip.left + 1000);
    EXPECT_EQ(f->ClipRect().top, clip.top + 2000);
    EXPECT_EQ(f->Matrix().m[2][0], f->Origin().x + 1000);
    // The axis draws the graph, and the bounds of points only.
    EXPECT_EQ(a->GetPartCount(), 2);
    gdi_region region;
    EXPECT_EQ(a->GetRegion(1, region, nullptr), 1);
    EXPECT_EQ(a->GetRegion(2, region, nullptr), 2);
}
