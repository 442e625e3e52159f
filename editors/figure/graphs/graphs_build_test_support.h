// For the tests and benchmarks of the graph figures: axes and function
// groups built as the axis and graph tools build them, formulas typed into
// the strings through the formula model's operations, the text a string
// shows as characters, and the defaults of a fresh program.
#pragma once

#include <functional>
#include <string>

#include "editors/figure/graphs/axis.h"
#include "editors/figure/graphs/function_graph_host.h"
#include "editors/figure/graphs/function_group.h"
#include "editors/figure/graphs/function_point.h"
#include "editors/figure/graphs/function_string.h"
#include "editors/figure/graphs/number_line.h"
#include "editors/figure/shapes/shapes_arrow.h"
#include "editors/formula/formula_test_support.h"
#include "platform/text/encoding.h"

// The defaults of a fresh program.
inline void graphs_reset_defaults() {
    zm_reset_arrow_defaults();
    ZmAxis::ResetDefaultArrowTypes();
    ZmNumberLine::ResetDefaults();
    ZmFunctionNumericString::SetDefaultForm(1, 0);
    ZmFunctionNumericString::SetDefaultForm(2, 0);
}

// The axis range of the tests: -5 to 5 both ways, 10 mm a unit.
inline ZmAxisRange graphs_range(double extent = 5, double scale = 10) {
    ZmAxisRange r;
    r.xFrom = r.yFrom = -extent;
    r.xTo = r.yTo = extent;
    r.xScale = r.yScale = scale;
    return r;
}

inline ZmAxis* graphs_axis(const ZmAxisRange& r, gdi_point corner = {1000, 1000}) {
    auto* axis = static_cast<ZmAxis*>(zm_factory().CreateFigure(ZmAxis::kTypeId));
    axis->SetPositionAndRange(corner.x, corner.y, r);
    return axis;
}

// Typing into a box: digits, letters, "+", "-", "=" and "." (the decimal
// point); a box text is cleared first when asked.
inline void graphs_type(CNfContainer* box, std::string_view text, bool clear = false) {
    if (clear)
        while (box->FirstChild() && box->FirstChild() != box->EndMark())
            box->FirstChild()->Delete();
    for (char ch : text) {
        if (ch == '.')
            formula_typist::table_char(box, 160);
        else
            formula_typist::type(box, std::string_view(&ch, 1));
    }
}

// A formula of the tests: a builder that types into the body.
using graphs_formula = std::function<void(CNfContainer*)>;

inline graphs_formula graphs_text(std::string text) {
    return [text](CNfContainer* b) { graphs_type(b, text); };
}

// x to the power of a digit, inside a builder.
inline void graphs_power(CNfContainer* b, std::string_view base, std::string_view exponent) {
    graphs_type(b, base);
    graphs_type(formula_typist::inner(formula_typist::wrap<CNfUpperFormula>(b)), exponent);
}

// A named function (sin, cos, tan, log) of an argument text.
inline void graphs_function(CNfContainer* b, std::string_view name, std::string_view argument) {
    auto* f = new CNfSin;
    f->InitWithName(name, 1);
    graphs_type(formula_typist::wrap_part(b, f)->GetArgument(), argument);
}

// A function group of a kind on an axis, the formula typed into the member
// of that kind (and the second formula for a parametric curve).
inline ZmFunctionGroup* graphs_group(ZmAxis* axis, int kind, const graphs_formula& formula,
                                     const graphs_formula& second = {}) {
    auto* g = static_cast<ZmFunctionGroup*>(zm_factory().CreateFigure(ZmFunctionGroup::kTypeId));
    g->CreateMembers(axis);
    g->kind = kind;
    ZmFunctionNumericString* s = kind == 9 ? nullptr : g->GetNumericString(kind);
    if (s && formula) {
        formula(s->Body());
        s->UpdateLayout();
    }
    if (second) {
        auto* y = static_cast<ZmFunctionNumericString*>(g->GetMembers()[7]);
        second(y->Body());
        y->UpdateLayout();
    }
    return g;
}

// A member string of a group by its position.
inline ZmFunctionNumericString* graphs_member(ZmFunctionGroup* g, int position) {
    return static_cast<ZmFunctionNumericString*>(g->GetMembers()[size_t(position)]);
}

// The characters a part tree shows, in order: palette characters by what
// they stand for (the minus sign, ≦, ≧, π, =), Japanese ones decoded,
// every other character by its bytes; the hidden parts of a construct are
// not shown.
inline std::string graphs_shown(const CEPart* p) {
    std::string out;
    if (auto* c = dynamic_cast<const CNfCharacter*>(p)) {
        const formula_char* r = FindFormulaCharById(c->TableId());
        std::string_view name = r ? r->name : "";
        if (name == "mMinus") return "−";
        if (name == "mLessEqual") return "≦";
        if (name == "mGreaterEqual") return "≧";
        if (name == "mSymbolPi") return "π";
        if (name == "mEqual") return "=";
        std::string bytes = c->Code();
        return formula_is_lead_byte(uint8_t(bytes.empty() ? 0 : bytes[0])) ? sjis_to_utf8(bytes) : bytes;
    }
    if (dynamic_cast<const CESpaceChar*>(p)) return " ";
    if (auto* k = dynamic_cast<const CEContainer*>(p))
        for (const CEPart* q = k->FirstChild(); q; q = q->GetNext())
            out += graphs_shown(q);
    // Round brackets stand around what they hold.
    if (p->runtime_class().name == "CNfParentheses") return "(" + out + ")";
    return out;
}

inline std::string graphs_shown(ZmFunctionNumericString* s) {
    return s->GetConstruct() ? graphs_shown(s->GetConstruct()) : "";
}

