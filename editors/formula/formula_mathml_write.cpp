// The MathML form of every part class, written through the XML document of
// formula_xml.h. One table maps each class to its form; a class without an
// entry of its own takes the nearest base class's.
#include <cctype>
#include <map>

#include "editors/formula/formula_brace.h"
#include "editors/formula/formula_bracket.h"
#include "editors/formula/formula_char_table.h"
#include "editors/formula/formula_column.h"
#include "editors/formula/formula_decoration.h"
#include "editors/formula/formula_fraction.h"
#include "editors/formula/formula_frame.h"
#include "editors/formula/formula_function.h"
#include "editors/formula/formula_large_operator.h"
#include "editors/formula/formula_mathml.h"
#include "editors/formula/formula_matrix.h"
#include "editors/formula/formula_script.h"

namespace {

using doc_t = CZpXMLDocument;
using el_t = CZpXMLElement;
using form = int (*)(CEPart* p, doc_t& d, el_t& parent, int cm, int wrap);

el_t append(doc_t& d, el_t& parent, std::string_view name) {
    el_t e = d.CreateElement(name);
    parent.AppendChild(e);
    return e;
}

// Where a presentation-only form goes: under the parent, or in content mode
// inside a semantics element first.
el_t presentation(doc_t& d, el_t& parent, int cm) {
    return cm == 1 ? formula_write_semantics(d, parent) : parent;
}

// The form of an empty box: a space element without a width (a space
// character carries one, so that the two read back apart).
int empty_box(doc_t& d, el_t& parent, int cm) {
    el_t into = presentation(d, parent, cm);
    append(d, into, "m:mspace");
    return 1;
}

// What `write` appends, as exactly one element under the parent, where a
// form holds one element for a box (a fraction's numerator, a script's
// base): several are grouped, none (parts that write nothing, such as a
// line break) is the empty box's form.
template <class Write>
int one_element(doc_t& d, el_t& parent, int cm, Write write) {
    el_t holder = d.CreateElement(cm == 1 ? "m:apply" : "m:mrow");
    if (write(holder) != 1) return 0;
    CZpXMLNodeList written = holder.GetChildNodes();
    if (written.GetLength() == 0) return empty_box(d, parent, cm);
    parent.AppendChild(written.GetLength() == 1 ? written.GetItem(0) : holder);
    return 1;
}

// A sub-part written with fixed flags; a missing one fails the form. With
// wrap 1 it stands as one element.
int sub(CEPart* p, doc_t& d, el_t& parent, int cm, int wrap) {
    if (!p) return 0;
    if (wrap != 1) return formula_write_mathml(p, d, parent, cm, wrap);
    return one_element(d, parent, cm, [&](el_t& h) { return formula_write_mathml(p, d, h, cm, 1); });
}

el_t csymbol(doc_t& d, el_t& parent, std::string_view page) {
    el_t e = append(d, parent, "m:csymbol");
    e.SetAttribute("definitionURL", std::string(kMathMLDefinitionBase) + std::string(page));
    e.SetAttribute("encoding", kMathMLEncoding);
    return e;
}

int nothing(CEPart*, doc_t&, el_t&, int, int) {
    return 1;
}

// ---- characters ----

// The record a character is written from: a palette character's own (but
// for id 168, which several arrows share), else the one of its glyph and
// face. None for a palette id the table does not have.
const formula_char* record_of(CECharacter* c) {
    auto* n = dynamic_cast<CNfCharacter*>(c);
    if (n && n->TableId() != 168) return FindFormulaCharById(n->TableId());
    std::string face = c->Attribute() ? c->Attribute()->Face() : std::string();
    return FindFormulaCharByGlyph(c->LeadByte() | c->TrailByte() << 8, face);
}

std::string content_of(CECharacter* c) {
    if (auto* s = dynamic_cast<CEString*>(c)) return s->Text();
    return c->Code();
}

int write_content(CECharacter* c, const formula_char* r, doc_t& d, el_t& e) {
    if (r && !r->name.empty())
        e.AppendChild(d.CreateEntityReference(r->name));
    else
        e.AppendChild(d.CreateTextNode(content_of(c)));
    return 1;
}

std::string_view token_name(CECharacter* c, int cm) {
    std::string text = content_of(c);
    auto b = uint8_t(text.empty() ? 0 : text[0]);
    bool digit = b >= '0' && b <= '9';
    bool letter = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
    auto* n = dynamic_cast<CNfCharacter*>(c);
    int id = n ? n->TableId() : 0;
    if (cm == 1) {
        if (id < 4) return digit ? "m:cn" : "m:ci";
        return id <= 13 ? "m:cn" : "m:ci";
    }
    if (id < 4) return digit ? "m:mn" : letter ? "m:mi" : "m:mo";
    if (id <= 13) return "m:mn";
    if (id <= 27) return "m:mo";
    if (id <= 127) return "m:mi";
    return "m:mo";
}

int write_character(CECharacter* c, doc_t& d, el_t& parent, int cm) {
    const formula_char* r = record_of(c);
    if (r && r->name == "mSymbolPi") {
        append(d, parent, "m:pi");
        return 1;
    }
    if (r && r->name == "mInfinity") {
        append(d, parent, "m:infinity");
        return 1;
    }
    std::string face = c->Attribute() ? c->Attribute()->Face() : std::string();
    if (face == kFaceRomanItalicJ) face = std::string(kFaceRomanItalic);
    bool bold = c->Attribute() && c->Attribute()->Bold();
    bool italic = c->Attribute() && c->Attribute()->Italic();
    if (r && !r->bold_face.empty() && face == r->bold_face) bold = true;
    if (r && !r->italic_face.empty() && face == r->italic_face) italic = true;
    std::string_view variant = bold && italic ? "bold-italic" : bold ? "bold" : italic ? "italic" : "";
    std::string_view name = token_name(c, cm);
    el_t token = append(d, parent, name);
    if (!variant.empty()) {
        if (cm == 1) token = append(d, token, name == "m:cn" ? "m:mn" : "m:mi");
        token.SetAttribute("mathvariant", variant);
    }
    return write_content(c, r, d, token);
}

int character(CEPart* p, doc_t& d, el_t& parent, int cm, int) {
    // A character under an ornament is written by the ornament's form.
    if (p->GetPrevious() && p->GetPrevious()->GetSubKind() == kSubKindOrnament) return 1;
    return write_character(static_cast<CECharacter*>(p), d, parent, cm);
}

int space(CEPart*, doc_t& d, el_t& parent, int cm, int) {
    el_t into = presentation(d, parent, cm);
    append(d, into, "m:mspace").SetAttribute("width", kMathMLSpaceWidth);
    return 1;
}

// ---- containers and boxes ----

// The script construct a part wraps (a subscript, a superscript or both),
// or none.
CNfFitContainer* script_of(CEPart* p) {
    auto* w = dynamic_cast<CENumericalFormula*>(p);
    CEPart* c = w ? w->FirstChild() : nullptr;
    bool script = c && (c->is_kind_of(CNfUpperFormula::klass) || c->is_kind_of(CNfBottomFormula::klass) ||
                        c->is_kind_of(CNfUpperBottomFormula::klass));
    return script ? static_cast<CNfFitContainer*>(c) : nullptr;
}

bool is_post_script(CEPart* p) {
    CNfFitContainer* s = script_of(p);
    return s && s->Side() == 1;
}

// A base and all its scripts, as they stand in a line: the scripts before
// it (each attached to the part after it), the base, the scripts after it
// (each attached to the part before it). A character under an ornament is
// the base together with its ornament, whose form covers it.
struct script_group {
    std::vector<CNfFitContainer*> pres, posts;
    CEPart* base = nullptr;  // none: the scripts stand without a base
    CEPart* base_last = nullptr;
    CEPart* next = nullptr;  // the part after the group
};

// The base unit that starts at a part: the part, or an ornament with the
// character after it.
CEPart* base_last_of(CEPart* p) {
    CEPart* n = p->GetNext();
    if (p->GetSubKind() == kSubKindOrnament && n && n->GetKind() == kPartKindCharacter) return n;
    return p;
}

script_group script_group_at(CEPart* c) {
    script_group g;
    for (CNfFitContainer* s = script_of(c); s && s->Side() != 1; s = script_of(c)) {
        g.pres.push_back(s);
        c = c->GetNext();
    }
    if (c && c->GetKind() != kPartKindEndMark && !is_post_script(c)) {
        g.base = c;
        g.base_last = base_last_of(c);
        c = g.base_last->GetNext();
    }
    for (; is_post_script(c); c = c->GetNext())
        g.posts.push_back(script_of(c));
    g.next = c;
    return g;
}

std::string_view script_element(CNfFitContainer* s) {
    if (s->is_kind_of(CNfUpperBottomFormula::klass)) return "m:msubsup";
    return s->is_kind_of(CNfUpperFormula::klass) ? "m:msup" : "m:msub";
}

// The lower and the upper box of a script construct (none for the one it
// lacks).
std::pair<CEPart*, CEPart*> script_boxes(CNfFitContainer* s) {
    if (auto* both = dynamic_cast<CNfUpperBottomFormula*>(s)) return {both->GetLower(), both->GetUpper()};
    if (s->is_kind_of(CNfUpperFormula::klass)) return {nullptr, s->GetInner()};
    return {s->GetInner(), nullptr};
}

// A script group as MathML. Scripts after the base only: "m:msub",
// "m:msup" or "m:msubsup" around the base, the next script's around that.
// With scripts before the base: one "m:mmultiscripts" of the base, a pair
// (subscript, superscript) for each script after it, "m:mprescripts" and a
// pair for each script before it, from the left, "m:none" for a script a
// pair lacks. Each base is written once, inside the form of its scripts.
int write_scripts(const script_group& g, doc_t& d, el_t& parent, int cm) {
    el_t into = presentation(d, parent, cm);
    auto base = [&](el_t& e) {
        return one_element(d, e, 0, [&](el_t& h) {
            for (CEPart* p = g.base; p; p = p->GetNext()) {
                if (formula_write_mathml(p, d, h, 0, 1) != 1) return 0;
                if (p == g.base_last) break;
            }
            return 1;
        });
    };
    auto box_or_none = [&](CEPart* box, el_t& e) {
        if (box) return sub(box, d, e, 0, 1);
        append(d, e, "m:none");
        return 1;
    };
    auto pair = [&](CNfFitContainer* s, el_t& e) {
        auto [lower, upper] = script_boxes(s);
        return box_or_none(lower, e) == 1 && box_or_none(upper, e) == 1 ? 1 : 0;
    };
    if (g.pres.empty()) {
        el_t inner;
        for (size_t i = 0; i < g.posts.size(); ++i) {
            el_t e = d.CreateElement(script_element(g.posts[i]));
            if (i == 0) {
                if (base(e) != 1) return 0;
            } else {
                e.AppendChild(inner);
            }
            auto [lower, upper] = script_boxes(g.posts[i]);
            if ((lower && sub(lower, d, e, 0, 1) != 1) || (upper && sub(upper, d, e, 0, 1) != 1)) return 0;
            inner = e;
        }
        if (!inner.IsEmpty()) into.AppendChild(inner);
        return 1;
    }
    el_t e = append(d, into, "m:mmultiscripts");
    if (base(e) != 1) return 0;
    for (CNfFitContainer* s : g.posts)
        if (pair(s, e) != 1) return 0;
    append(d, e, "m:mprescripts");
    for (CNfFitContainer* s : g.pres)
        if (pair(s, e) != 1) return 0;
    return 1;
}

int container(CEPart* p, doc_t& d, el_t& parent, int cm, int wrap) {
    auto* k = static_cast<CEContainer*>(p);
    el_t into = parent;
    if (wrap == 1 && k->ChildCount() > 2) into = append(d, parent, cm == 1 ? "m:apply" : "m:mrow");
    for (CEPart* c = k->FirstChild(); c;) {
        script_group g = script_group_at(c);
        if (g.pres.empty() && g.posts.empty()) {
            if (formula_write_mathml(c, d, into, cm, 0) != 1) return 0;
            c = c->GetNext();
            continue;
        }
        if (write_scripts(g, d, into, cm) != 1) return 0;
        c = g.next;
    }
    return 1;
}

bool is_empty_box(CEPart* p) {
    auto* k = dynamic_cast<CEContainer*>(p);
    return k && k->ChildCount() == 1 && k->FirstChild()->GetKind() == kPartKindEndMark;
}

int box(CEPart* p, doc_t& d, el_t& parent, int cm, int wrap) {
    if (is_empty_box(p)) return empty_box(d, parent, cm);
    return container(p, d, parent, cm, wrap);
}

// The constructs MathML keeps only the content of (a circle, the second
// and third roots, the three boxes) write their boxes' parts where they
// stand: an empty box has none.
int content_only(CEPart* p, doc_t& d, el_t& parent, int cm, int wrap) {
    auto* k = static_cast<CEContainer*>(p);
    if (auto* one = dynamic_cast<CNfNumericalFormula*>(p))
        return is_empty_box(one->GetInner()) ? 1 : sub(one->GetInner(), d, parent, cm, wrap);
    for (CEPart* c = k->FirstChild(); c; c = c->GetNext())
        if (!is_empty_box(c) && formula_write_mathml(c, d, parent, cm, 0) != 1) return 0;
    return 1;
}

// ---- scripts ----

// A script construct written by itself, not in the line of its wrapper:
// with its base as the layout finds it; one whose base is itself scripted
// cannot be written alone.
int script(CEPart* p, doc_t& d, el_t& parent, int cm, int) {
    auto* s = static_cast<CNfFitContainer*>(p);
    CEPart* base = s->NeighbourBase();
    if (base && (base->is_kind_of(CNfFitContainer::klass) || script_of(base))) return 0;
    script_group g;
    (s->Side() == 1 ? g.posts : g.pres).push_back(s);
    if (base && base->GetKind() != kPartKindEndMark) {
        CEPart* before = base->GetPrevious();
        if (s->Side() == 1 && before && base_last_of(before) == base) base = before;
        g.base = base;
        g.base_last = base_last_of(base);
    }
    return write_scripts(g, d, parent, cm);
}

// ---- fractions, roots and the content forms ----

int fraction(CEPart* p, doc_t& d, el_t& parent, int cm, int) {
    auto* f = static_cast<CNfFraction*>(p);
    el_t into = presentation(d, parent, cm);
    el_t e = append(d, into, "m:mfrac");
    return sub(f->GetNumerator(), d, e, 0, 1) == 1 && sub(f->GetDenominator(), d, e, 0, 1) == 1 ? 1 : 0;
}

// "m:apply" holding an operator element.
el_t apply(doc_t& d, el_t& parent, std::string_view op) {
    el_t a = append(d, parent, "m:apply");
    append(d, a, op);
    return a;
}

int root(CEPart* p, doc_t& d, el_t& parent, int, int) {
    auto* r = static_cast<CNfRoot*>(p);
    el_t a = apply(d, parent, "m:root");
    el_t degree = append(d, a, "m:degree");
    return sub(r->GetIndex(), d, degree, 1, 0) == 1 && sub(r->GetRadicand(), d, a, 1, 0) == 1 ? 1 : 0;
}

int absolute(CEPart* p, doc_t& d, el_t& parent, int, int) {
    el_t a = apply(d, parent, "m:abs");
    return sub(static_cast<CNfAbsolute*>(p)->GetInner(), d, a, 1, 0);
}

int common_log(CEPart* p, doc_t& d, el_t& parent, int, int) {
    el_t a = apply(d, parent, "m:log");
    return sub(static_cast<CNfCommonLogarithm*>(p)->GetArgument(), d, a, 1, 1);
}

int logarithm(CEPart* p, doc_t& d, el_t& parent, int, int) {
    auto* l = static_cast<CNfLogarithm*>(p);
    el_t a = apply(d, parent, "m:log");
    el_t base = append(d, a, "m:logbase");
    return sub(l->GetBase(), d, base, 1, 0) == 1 && sub(l->GetArgument(), d, a, 1, 1) == 1 ? 1 : 0;
}

int indefinite_integral(CEPart* p, doc_t& d, el_t& parent, int, int) {
    el_t a = apply(d, parent, "m:int");
    append(d, a, "m:bvar");
    return sub(static_cast<CNfIndefiniteIntegral*>(p)->GetBody(), d, a, 1, 1);
}

int limits(CNfLimitsConstruct* k, std::string_view op, doc_t& d, el_t& parent) {
    el_t a = apply(d, parent, op);
    append(d, a, "m:bvar");
    el_t low = append(d, a, "m:lowlimit");
    if (sub(k->GetLower(), d, low, 1, 0) != 1) return 0;
    el_t up = append(d, a, "m:uplimit");
    if (sub(k->GetUpper(), d, up, 1, 0) != 1) return 0;
    return sub(k->GetBody(), d, a, 1, 1);
}

int integral(CEPart* p, doc_t& d, el_t& parent, int, int) {
    return limits(static_cast<CNfLimitsConstruct*>(p), "m:int", d, parent);
}

int sigma(CEPart* p, doc_t& d, el_t& parent, int, int) {
    return limits(static_cast<CNfLimitsConstruct*>(p), "m:sum", d, parent);
}

int limit(CEPart* p, doc_t& d, el_t& parent, int, int) {
    auto* l = static_cast<CNfLimit*>(p);
    el_t a = apply(d, parent, "m:limit");
    append(d, a, "m:bvar");
    el_t low = append(d, a, "m:lowlimit");
    return sub(l->GetLower(), d, low, 1, 0) == 1 && sub(l->GetBody(), d, a, 1, 1) == 1 ? 1 : 0;
}

// ---- functions ----

// The function element of a name. The exponential and the logarithm typed
// as a name have elements of their own; a name MathML does not know is
// written as an identifier before its argument.
std::string_view function_element(const std::string& name) {
    static const std::map<std::string, std::string_view, std::less<>> names = {
        {"sin", "m:sin"},     {"cos", "m:cos"},     {"tan", "m:tan"}, {"asin", "m:arcsin"},
        {"acos", "m:arccos"}, {"atan", "m:arctan"}, {"e", "m:exp"},   {"log", "m:log"},
    };
    auto it = names.find(name);
    return it == names.end() ? std::string_view() : it->second;
}

int function_form(CNfSin* f, doc_t& d, el_t& parent) {
    el_t a = append(d, parent, "m:apply");
    auto* name_box = dynamic_cast<CNfSymbol*>(f->FirstChild());
    if (!name_box) return 0;
    std::string name;
    for (CEPart* c = name_box->FirstChild(); c; c = c->GetNext()) {
        if (!dynamic_cast<CECharacter*>(c)) return 0;
        c->AppendText(name);
    }
    std::string_view element = function_element(name);
    if (!element.empty()) {
        append(d, a, element);
    } else {
        el_t ci = append(d, a, "m:ci");
        ci.AppendChild(d.CreateTextNode(name));
    }
    return sub(f->GetArgument(), d, a, 1, 0);
}

int function(CEPart* p, doc_t& d, el_t& parent, int, int) {
    return function_form(static_cast<CNfSin*>(p), d, parent);
}

int function_power(CEPart* p, doc_t& d, el_t& parent, int, int) {
    auto* f = static_cast<CNfSin2*>(p);
    el_t a = apply(d, parent, "m:power");
    if (function_form(f, d, a) != 1) return 0;
    return sub(f->GetExponent(), d, a, 1, 1);
}

// ---- matrices and tables ----

// The cells in row-major order, taken once so that a large grid is walked
// once; an index the list lacks falls back to the cell lookup.
struct grid_cells {
    CNfMatrix* m;
    std::vector<CEPart*> cells = m->Cells();
    CEPart* at(int c, int r) const {
        size_t i = size_t(c) + size_t(r) * size_t(m->Columns());
        return i < cells.size() ? cells[i] : m->GetCell(c, r);
    }
};

int matrix(CEPart* p, doc_t& d, el_t& parent, int, int) {
    auto* m = static_cast<CNfMatrix*>(p);
    grid_cells g{m};
    el_t e = append(d, parent, "m:matrix");
    for (int r = 0; r < m->Rows(); ++r) {
        el_t row = append(d, e, "m:matrixrow");
        for (int c = 0; c < m->Columns(); ++c)
            if (sub(g.at(c, r), d, row, 1, 1) != 1) return 0;
    }
    return 1;
}

int table(CEPart* p, doc_t& d, el_t& parent, int cm, int) {
    auto* m = static_cast<CNfTable*>(p);
    grid_cells g{m};
    el_t into = presentation(d, parent, cm);
    el_t e = append(d, into, "m:mtable");
    for (int r = 0; r < m->Rows(); ++r) {
        el_t row = append(d, e, "m:mtr");
        for (int c = 0; c < m->Columns(); ++c) {
            el_t cell = append(d, row, "m:mtd");
            if (sub(g.at(c, r), d, cell, 0, 1) != 1) return 0;
        }
    }
    return 1;
}

int plural(CEPart* p, doc_t& d, el_t& parent, int, int) {
    auto* m = static_cast<CNfPluralFormula*>(p);
    grid_cells g{m};
    el_t e = csymbol(d, parent, "simultaneousequations.html");
    el_t row = append(d, e, "m:mrow");
    for (int r = 0; r < m->Rows(); ++r)
        if (sub(g.at(0, r), d, row, 0, 1) != 1) return 0;
    return 1;
}

// ---- brackets ----

struct fence {
    const arc_class* cls;
    const char* open;  // none: the attribute is not written
    const char* close;
};

int brackets(CEPart* p, doc_t& d, el_t& parent, int, int) {
    static const std::string left = std::string(kMathMLFenceLeft) + ";";
    static const std::string right = std::string(kMathMLFenceRight) + ";";
    static const fence fences[] = {
        {&CNfParentheses::klass, nullptr, nullptr},
        {&CNfLeftParentheses::klass, nullptr, ""},
        {&CNfRightParentheses::klass, "", nullptr},
        {&CNfMiddleParentheses::klass, "[", "]"},
        {&CNfMiddleLeftParentheses::klass, "[", ""},
        {&CNfMiddleRightParentheses::klass, "", "]"},
        {&CNfLargeParentheses::klass, "{", "}"},
        {&CNfLargeLeftParentheses::klass, "{", ""},
        {&CNfLargeRightParentheses::klass, "", "}"},
        {&CNfMiddleLargeParentheses::klass, left.c_str(), right.c_str()},
        {&CNfMiddleLargeLeftParentheses::klass, left.c_str(), ""},
        {&CNfMiddleLargeRightParentheses::klass, "", right.c_str()},
    };
    el_t e = append(d, parent, "m:mfenced");
    for (const fence& f : fences)
        if (&p->runtime_class() == f.cls) {
            if (f.open) e.SetAttribute("open", f.open);
            if (f.close) e.SetAttribute("close", f.close);
        }
    return sub(static_cast<CNfParentheses*>(p)->GetInner(), d, e, 0, 0);
}

// ---- construct symbols ----

int csymbol_box(CEPart* p, std::string_view page, doc_t& d, el_t& parent) {
    el_t e = csymbol(d, parent, page);
    el_t row = append(d, e, "m:mrow");
    return sub(static_cast<CNfNumericalFormula*>(p)->GetInner(), d, row, 0, 1);
}

#define CSYMBOL_FORM(fn, page)                            \
    int fn(CEPart* p, doc_t& d, el_t& parent, int, int) { \
        return csymbol_box(p, page, d, parent);           \
    }
CSYMBOL_FORM(arc, "arc.html")
CSYMBOL_FORM(frame, "frame.html")
CSYMBOL_FORM(underline, "underline.html")
CSYMBOL_FORM(vector, "vector.html")
CSYMBOL_FORM(complement, "complementaryset.html")
#undef CSYMBOL_FORM

int cancel(CEPart* p, doc_t& d, el_t& parent, int, int) {
    bool reverse = static_cast<CNfCancelLineContainer*>(p)->Direction() == 1;
    return csymbol_box(p, reverse ? "reversecancel.html" : "cancel.html", d, parent);
}

int blank_frame(CEPart* p, doc_t& d, el_t& parent, int, int) {
    auto* b = static_cast<CNfBlankFrameContainer*>(p);
    el_t e = csymbol(d, parent, "blankframe.html");
    e.SetAttribute("other", std::to_string(b->ContentShown() ? 1 : 0) + "," +
                                std::to_string(b->DisplayType()) + "," + b->Text());
    el_t row = append(d, e, "m:mrow");
    return sub(b->GetInner(), d, row, 0, 1);
}

int two_boxes(std::string_view page, CEPart* first, CEPart* second, doc_t& d, el_t& parent) {
    el_t e = csymbol(d, parent, page);
    el_t row = append(d, e, "m:mrow");
    return sub(first, d, row, 0, 1) == 1 && sub(second, d, row, 0, 1) == 1 ? 1 : 0;
}

int division(CEPart* p, doc_t& d, el_t& parent, int, int) {
    auto* k = static_cast<CNfDivision*>(p);
    return two_boxes("division.html", k->GetDivisor(), k->GetDividend(), d, parent);
}

int probability(CEPart* p, doc_t& d, el_t& parent, int, int) {
    auto* k = static_cast<CNfProbability*>(p);
    return two_boxes(k->Kind() == 1 ? "permutation.html" : "combination.html", k->GetLeftIndex(),
                     k->GetRightIndex(), d, parent);
}

int columns(CEPart* p, std::string_view page, doc_t& d, el_t& parent) {
    auto* k = static_cast<CNfColumnConstruct*>(p);
    el_t e = csymbol(d, parent, page);
    el_t row = append(d, e, "m:mrow");
    for (int i = 0; i < k->Count(); ++i)
        if (sub(k->GetBox(i), d, row, 0, 1) != 1) return 0;
    return 1;
}

#define COLUMN_FORM(fn, page)                             \
    int fn(CEPart* p, doc_t& d, el_t& parent, int, int) { \
        return columns(p, page, d, parent);               \
    }
COLUMN_FORM(long_add, "longadd.html")
COLUMN_FORM(long_sub, "longsub.html")
COLUMN_FORM(long_mul, "longmul.html")
COLUMN_FORM(long_div, "longdiv.html")
#undef COLUMN_FORM

// The dot covers the character after it: one symbol holding the
// character's content.
int recurring_decimal(CEPart* p, doc_t& d, el_t& parent, int, int) {
    CEPart* next = p->GetNext();
    if (!next || next->GetKind() != kPartKindCharacter) return 0;
    el_t e = csymbol(d, parent, "recurringdecimal.html");
    return formula_write_mathml_text(static_cast<CECharacter*>(next), d, e);
}

// The bar over one character is written as the complement set over a
// content holding that character.
int remainder_set(CEPart* p, doc_t& d, el_t& parent, int, int) {
    CEPart* next = p->GetNext();
    if (!next || next->GetKind() != kPartKindCharacter) return 1;
    el_t e = csymbol(d, parent, "complementaryset.html");
    el_t row = append(d, e, "m:mrow");
    return write_character(static_cast<CECharacter*>(next), d, row, 0);
}

const std::map<const arc_class*, form>& forms() {
    static const std::map<const arc_class*, form> by_class = [] {
        std::map<const arc_class*, form> t = {
            {&CEPart::klass, nothing},
            {&CECharacter::klass, character},
            {&CEReturnChar::klass, nothing},
            {&CESpaceChar::klass, space},
            {&CEContainer::klass, container},
            {&CNfContainer::klass, box},
            {&CNfNumericalFormula::klass, content_only},
            {&CNf3Box::klass, content_only},
            {&CNfUpperFormula::klass, script},
            {&CNfBottomFormula::klass, script},
            {&CNfUpperBottomFormula::klass, script},
            {&CNfFraction::klass, fraction},
            {&CNfRoot::klass, root},
            {&CNfAbsolute::klass, absolute},
            {&CNfCommonLogarithm::klass, common_log},
            {&CNfLogarithm::klass, logarithm},
            {&CNfIndefiniteIntegral::klass, indefinite_integral},
            {&CNfIntegral::klass, integral},
            {&CNfSigma::klass, sigma},
            {&CNfLimit::klass, limit},
            {&CNfSin::klass, function},
            {&CNfSin2::klass, function_power},
            {&CNfMatrix::klass, matrix},
            {&CNfTable::klass, table},
            {&CNfPluralFormula::klass, plural},
            {&CNfParentheses::klass, brackets},
            {&CNfArc::klass, arc},
            {&CNfFrameContainer::klass, frame},
            {&CNfBlankFrameContainer::klass, blank_frame},
            {&CNfUnderLineContainer::klass, underline},
            {&CNfVector::klass, vector},
            {&CNfRemainderSetContainer::klass, complement},
            {&CNfCancelLineContainer::klass, cancel},
            {&CNfDivision::klass, division},
            {&CNfProbability::klass, probability},
            {&CNfLongAddition::klass, long_add},
            {&CNfLongSubtraction::klass, long_sub},
            {&CNfLongMultiplication::klass, long_mul},
            {&CNfLongDivision::klass, long_div},
            {&CNfOrnamentation::klass, nothing},
            {&CNfRecurringDecimal::klass, recurring_decimal},
            {&CNfRemainderSet::klass, remainder_set},
            {&CNfHorizonParenthesis::klass, nothing},
            {&CNfLongCordMultiplication::klass, nothing},
        };
        return t;
    }();
    return by_class;
}

}  // namespace

int formula_write_mathml(CEPart* part, CZpXMLDocument& document, CZpXMLElement& parent, int content_mode,
                         int wrap) {
    const auto& t = forms();
    for (const arc_class* c = &part->runtime_class(); c; c = c->base) {
        auto it = t.find(c);
        if (it != t.end()) return it->second(part, document, parent, content_mode, wrap);
    }
    return 1;
}

CZpXMLElement formula_write_semantics(CZpXMLDocument& document, CZpXMLElement& parent) {
    el_t s = append(document, parent, "m:semantics");
    append(document, s, "m:apply");
    el_t a = append(document, s, "m:annotation-xml");
    a.SetAttribute("encoding", "MathML-Presentation");
    return a;
}

int formula_write_mathml_text(CECharacter* character, CZpXMLDocument& document, CZpXMLElement& element) {
    return write_content(character, record_of(character), document, element);
}
