/*
 * Builds the text of one formula, range or resolution, and turns what the user edits in it into
 * numbers. BuildText puts a construct with left, middle and right boxes into the string's text;
 * the right box is the body that editing and compiling work on. CompileFormula refills the
 * expression from that body, and Evaluate and EvaluateXY then run it, so it must be called again
 * after an edit. Bounds are instead evaluated straight from their boxes. The construct is a part
 * of the text and goes with it, while the expression is owned separately by the string.
 */
#include "editors/figure/graphs/function_string.h"

#include "editors/figure/figure_factory.h"
#include "editors/figure/figure_services.h"
#include "editors/formula/formula_bracket.h"
#include "editors/formula/formula_char_table.h"
#include "editors/formula/formula_character.h"
#include "editors/formula/formula_function_resolution.h"
#include "editors/formula/formula_root.h"
#include "platform/text/encoding.h"

const arc_class ZmFunctionNumericString::klass{"ZmFunctionNumericString", 100, &ZmNumericString::klass,
                                               []() -> arc_object* { return new ZmFunctionNumericString; }};

namespace {

constexpr int kTextSize = 105;

// The forms are shared by all strings of the program. A kind other than 2 lands in slot 1, so the
// two public functions let through just kinds 1 and 2.
int& default_form(int kind) {
    static int forms[3] = {0, 0, 0};
    return forms[kind == 2 ? 2 : 1];
}

// An unknown name can give null here; zm_function_char then takes the default record.
const formula_char* record_named(std::string_view name) {
    if (name == "roman") return GetDefaultFormulaChar();
    if (name == "kanji") return GetJapaneseFontChar(2);
    return FindFormulaCharByName(name);
}

// The Shift-JIS characters of a UTF-8 text, one part each.
std::vector<CEPart*> japanese(ZmNumericString& s, std::string_view utf8) {
    std::vector<CEPart*> out;
    // A text that cannot be converted gives no parts at all.
    std::string sjis = utf8_to_sjis(utf8).value_or("");
    for (size_t i = 0; i < sjis.size();) {
        // A lead byte at the very end counts as a single character, so the pair never reaches past
        // the string.
        size_t n = formula_is_lead_byte(uint8_t(sjis[i])) && i + 1 < sjis.size() ? 2 : 1;
        out.push_back(zm_function_char(s, "kanji", sjis.substr(i, n)));
        i += n;
    }
    return out;
}

void append(std::vector<CEPart*>& to, const std::vector<CEPart*>& parts) {
    to.insert(to.end(), parts.begin(), parts.end());
}

}  // namespace

CEPart* zm_function_char(ZmNumericString& s, std::string_view record_name, std::string_view bytes) {
    const formula_char* r = record_named(record_name);
    if (!r) r = GetDefaultFormulaChar();
    // Without bytes the record's own glyph is used. The record "ma" is the exception and keeps an
    // empty text, which BuildText uses for a left-hand side with nothing visible in it.
    std::string text = bytes.empty() && record_name != "ma" ? std::string(1, char(r->glyph)) : std::string(bytes);
    int italic = r->italic, bold = 0;
    // The face can depend on the first byte, so the text must be settled before this call.
    std::string face = ResolveFormulaFace(*r, text.empty() ? r->glyph : uint8_t(text[0]), italic, bold);
    CEAttributeRef a = CECharacterAttributeManager::GetInstance().MakeAttribute(face, kTextSize, bold, italic);
    auto* c = static_cast<CECharacter*>(s.CreateCharacterPart(r->code));
    c->SetCharacter(text, a);
    return c;
}

// The minus sign has its own record and every other character goes through "m0": "-1.5" gives four
// parts, the first from "mMinus".
std::vector<CEPart*> zm_function_number(ZmNumericString& s, const std::string& text) {
    std::vector<CEPart*> out;
    for (char ch : text)
        out.push_back(ch == '-' ? zm_function_char(s, "mMinus") : zm_function_char(s, "m0", std::string(1, ch)));
    return out;
}

ZmFunctionNumericString::ZmFunctionNumericString() {
    type_id_ = kTypeId;
}

// construct_ is not deleted here because it is a part of the text.
ZmFunctionNumericString::~ZmFunctionNumericString() {
    delete expression_;
}

void ZmFunctionNumericString::SetDefaultForm(int kind, int form) {
    if (kind == 1 || kind == 2) default_form(kind) = form;
}

int ZmFunctionNumericString::GetDefaultForm(int kind) {
    return kind == 1 || kind == 2 ? default_form(kind) : 0;
}

// None until BuildText has succeeded or a stored construct was loaded; the callers here check for
// that.
CNfContainer* ZmFunctionNumericString::Body() const {
    return construct_ ? construct_->RightBox() : nullptr;
}

// Moves the insertion point into the right box, so typed text lands after the fixed left-hand side
// and not in front of the construct.
CEPart* ZmFunctionNumericString::GetInsertionPart() {
    CNfContainer* body = Body();
    return body ? body->FirstChild() : ZmNumericString::GetInsertionPart();
}

CEPart* ZmFunctionNumericString::GetEndPart() {
    CNfContainer* body = Body();
    return body ? body->LastChild() : ZmNumericString::GetEndPart();
}

// ---- the default texts ----

void ZmFunctionNumericString::BuildText() {
    ZmNumericString::BuildText();
    // Stays null on the early returns below, so a failed build leaves a plain string without a
    // body.
    construct_ = nullptr;
    CEPart* at = ZmNumericString::GetInsertionPart();
    if (!at || !at->GetParent()) return;
    CNfFunctionRange* c = nullptr;
    int r = 0;
    // Mode 0 means a formula. A point's strings of kind 9 are built as formulas in any mode, for
    // there the mode merely chooses what is shown.
    if (mode != 0 && kind != 9) {
        // A range or resolution: lower ≦ variable ≦ upper.
        const char* variable = kind == 1 || kind == 7 || kind == 8 ? "mx"
                               : kind == 2                         ? (GetDefaultForm(2) == 2 ? "my" : "mx")
                                                                   : "mt";
        std::vector<CEPart*> lower, upper;
        // These kinds take their bounds from value1 and value2 with one decimal, or two for kind
        // 7, so 0.05 survives there as "0.05". The other kinds start from -2π to 2π.
        if (kind == 1 || kind == 2 || kind == 7 || kind == 8) {
            int precision = kind == 7 ? 2 : 1;
            lower = zm_function_number(*this, zex_format(value1, 'f', precision));
            upper = zm_function_number(*this, zex_format(value2, 'f', precision));
        } else {
            lower = {zm_function_char(*this, "mMinus"), zm_function_char(*this, "m0", "2"),
                     zm_function_char(*this, "mSymbolPi")};
            upper = {zm_function_char(*this, "m0", "2"), zm_function_char(*this, "mSymbolPi")};
        }
        if (kind == 7) {
            auto label = [&](const char* letter) {
                std::vector<CEPart*> parts{zm_function_char(*this, letter)};
                append(parts, japanese(*this, "の軌跡の細かさ"));
                parts.push_back(zm_function_char(*this, "mEqual"));
                return parts;
            };
            // For kind 7 the two numbers are not bounds: value1 is the resolution in x and value2
            // the one in y, each behind its own label.
            auto* res = new CNfFunctionResolution;
            std::vector<CEPart*> left = label("mx"), right = label("my");
            r = res->InitWithLabels(left, lower, right, upper, 1);
            c = res;
        } else {
            c = new CNfFunctionRange;
            r = c->InitWithBounds(zm_function_char(*this, "mLessEqual"), zm_function_char(*this, variable),
                                  zm_function_char(*this, "mLessEqual"), zm_function_char(*this, "mGreaterEqual"),
                                  lower, upper, 1);
        }
    } else {
        std::vector<CEPart*> lhs;
        auto add = [&](const char* record, const char* text) { lhs.push_back(zm_function_char(*this, record, text)); };
        auto call = [&](const char* f, const char* v) {
            add("ma", f);
            add("roman", "(");
            add("ma", v);
            add("roman", ")");
            add("roman", "=");
        };
        // Kinds 1 and 2 get their final left-hand side from SetForm further down. Kind 6 stays
        // empty here because SetVectorPoints fills it.
        switch (kind) {
            case 1:
            case 2: call("f", "x"); break;
            case 3: call("x", "t"); break;
            case 4: call("y", "t"); break;
            case 5: call("r", "t"); break;
            case 6: break;
            default: add("ma", ""); break;
        }
        c = new CNfFunctionRange;
        r = c->InitWithParts(lhs, 1);
        // A rebuild replaces the old expression. The range branch creates none, and CompileFormula
        // fails on a string without one.
        delete expression_;
        expression_ = new CZExTop;
    }
    auto* root = new CENumericalFormula;
    // Until it is wrapped and inserted the construct belongs to nobody, so both objects are freed
    // here on failure.
    if (r != 1 || root->WrapPart(c) != 1) {
        delete root;
        delete c;
        return;
    }
    static_cast<CEContainer*>(at->GetParent())->InsertBefore(at, root);
    construct_ = c;
    root->SetStop(0);
    construct_->EndMark()->SetStop(0);
    // Must come after construct_ is set: without a construct, this call and SetForm just store
    // their values and leave the text alone.
    if (kind == 6) SetVectorPoints(vector_[0], vector_[1], vector_[2], vector_[3]);
    if ((kind == 1 || kind == 2) && mode == 0) SetForm(GetDefaultForm(kind));
}

// Form 0 writes "f(x)=", form 1 "y=" and form 2 "x="; another value empties the left-hand side.
// The form is remembered even when there is no text to change, and CompileFormula reads it for
// kind 2.
void ZmFunctionNumericString::SetForm(int form) {
    form_ = form;
    if ((kind != 1 && kind != 2) || !construct_ || !construct_->MiddleBox()) return;
    std::vector<CEPart*> lhs;
    auto add = [&](const char* record, const char* text) { lhs.push_back(zm_function_char(*this, record, text)); };
    if (form == 0) {
        add("ma", "f");
        add("roman", "(");
        add("ma", "x");
        add("roman", ")");
        add("roman", "=");
    } else if (form == 1 || form == 2) {
        add("ma", form == 1 ? "y" : "x");
        add("roman", "=");
    }
    ReplaceLeftHandSide(lhs);
}

// The construct must have a middle box; both callers test for it.
void ZmFunctionNumericString::ReplaceLeftHandSide(const std::vector<CEPart*>& parts) {
    CNfContainer* middle = construct_->MiddleBox();
    // The end mark has to survive, so deleting stops there. The loop relies on Delete taking the
    // part out of the box.
    while (middle->FirstChild() && middle->FirstChild() != middle->EndMark())
        middle->FirstChild()->Delete();
    for (CEPart* p : parts) {
        p->SetStop(0);
        middle->InsertPart(p);
    }
    UpdateLayout();
}

// The points (1, 2) and (3.5, -4) are shown as " (1,2) (3.5,-4)". The text is display alone:
// GetVectorPoints returns the stored numbers and does not read the text back.
void ZmFunctionNumericString::SetVectorPoints(double x1, double y1, double x2, double y2) {
    vector_[0] = x1, vector_[1] = y1, vector_[2] = x2, vector_[3] = y2;
    if (!construct_ || !construct_->MiddleBox()) return;
    std::vector<CEPart*> text;
    auto point = [&](double a, double b) {
        text.push_back(zm_function_char(*this, "roman", " "));
        text.push_back(zm_function_char(*this, "roman", "("));
        append(text, zm_function_number(*this, zex_format(a, 'g')));
        text.push_back(zm_function_char(*this, "roman", ","));
        append(text, zm_function_number(*this, zex_format(b, 'g')));
        text.push_back(zm_function_char(*this, "roman", ")"));
    };
    point(x1, y1);
    point(x2, y2);
    ReplaceLeftHandSide(text);
}

void ZmFunctionNumericString::GetVectorPoints(double& x1, double& y1, double& x2, double& y2) const {
    x1 = vector_[0], y1 = vector_[1], x2 = vector_[2], y2 = vector_[3];
}

// The same mode number means different things by kind: mode 2 shows just the right box for kinds 7
// and 9, but both boxes for the others. A number with no case is stored and leaves the display as
// it is.
void ZmFunctionNumericString::SetDomainMode(int m) {
    mode = m;
    if (!construct_) return;
    if (kind == 7 || kind == 9) {
        // Only a text of two lines chooses one; a point's one-line text keeps
        // its body shown.
        if (!construct_->LeftBox()) return;
        if (m == 1) {
            construct_->ShowLeftBox(1);
            construct_->ShowRightBox(0);
        } else if (m == 2) {
            construct_->ShowLeftBox(0);
            construct_->ShowRightBox(1);
        }
        return;
    }
    switch (m) {
        case 2:
            construct_->ShowLeftBox(1);
            construct_->ShowRightBox(1);
            break;
        case 3:
            construct_->ShowRightBox(0);
            construct_->ShowLeftBox(1);
            break;
        case 4:
            construct_->ShowLeftBox(0);
            construct_->ShowRightBox(1);
            break;
        default: break;
    }
}

// The number goes in front of what the body already holds. The insertion part is fetched once and
// each character goes before it, so the digits keep their order: 1.5 becomes "1.50".
void ZmFunctionNumericString::AppendNumber(float value) {
    CEPart* at = GetInsertionPart();
    if (!at || !at->GetParent()) return;
    for (CEPart* p : zm_function_number(*this, zex_format(double(value), 'f', 2)))
        static_cast<CEContainer*>(at->GetParent())->InsertBefore(at, p);
    UpdateLayout();
}

// ---- the expression ----

bool ZmFunctionNumericString::CompileFormula() {
    // The result is true only if the body parses and uses no variable its kind disallows. On
    // failure the earlier expression is already gone.
    CNfContainer* body = Body();
    if (!expression_ || !body) return false;
    expression_->RemoveAll();
    if (!body->AppendToExpression(expression_)) return false;
    // Kinds 7 and 8 may use x and y together, so "x+y" compiles for them and fails for kind 1.
    bool two = kind == 7 || kind == 8;
    if (!expression_->IsValid(two)) return false;
    if (two) return expression_->CheckVariableNames('x', 'y');
    char variable = kind == 1 || kind == 2 ? 'x' : kind == 9 ? kZExNoVariable : 't';
    // In form 2 the left-hand side is "x=", so the formula must be a constant, as in x = 3.
    if (kind == 2 && form_ == 2) variable = kZExNoVariable;
    return expression_->CheckVariableName(variable);
}

// Works on the last compiled expression, not on the text as it stands now. When the result is
// false, out is unchanged.
bool ZmFunctionNumericString::Evaluate(double v, double& out) {
    if (!expression_) return false;
    char variable = 0;
    switch (kind) {
        case 1:
        case 2:
        case 8: variable = 'x'; break;
        case 3:
        case 4:
        case 5: variable = 't'; break;
        case 9: variable = kZExNoVariable; break;
        default:
            expression_->Reset();
            out = expression_->GetValue();
            return true;
    }
    if (!expression_->EvaluateWith(variable, v)) return false;
    out = expression_->GetValue();
    return true;
}

bool ZmFunctionNumericString::EvaluateXY(double x, double y, double& out) {
    if (!expression_ || !expression_->EvaluateWithXY('x', x, 'y', y)) return false;
    out = expression_->GetValue();
    return true;
}

// Uses a temporary expression, so the compiled formula is left alone. A bound must be constant:
// "2" gives 2, while "t" returns false and leaves out as it was.
bool ZmFunctionNumericString::EvaluateBox(CNfContainer* box, double& out) {
    if (!box) return false;
    CZExTop e;
    if (!box->AppendToExpression(&e) || !e.IsValid(false) || !e.CheckVariableName(kZExNoVariable) ||
        !e.EvaluateWith(kZExNoVariable, 0))
        return false;
    out = e.GetValue();
    return true;
}

// The bound is read from the text, so an edit counts at once; value1 is just the number the text
// was first built from.
bool ZmFunctionNumericString::EvaluateLower(double& out) {
    return construct_ && EvaluateBox(construct_->LeftBox(), out);
}

bool ZmFunctionNumericString::EvaluateUpper(double& out) {
    return construct_ && EvaluateBox(construct_->RightBox(), out);
}

// ---- copies and the point label ----

ZmNumericString* ZmFunctionNumericString::CloneAsNumericString() {
    // The factory clones by type id, so the string passes as a plain one for the length of the
    // call. The id must be put back before any return, or this string would go on under the wrong
    // type.
    int saved = type_id_;
    type_id_ = ZmNumericString::kTypeId;
    ZmObject* copy = zm_factory().CloneObject(this);
    type_id_ = saved;
    auto* s = dynamic_cast<ZmNumericString*>(copy);
    if (!s) delete copy;
    return s;
}

// For the name A and the coordinates 1 and 2 the label reads "A(1, 2)". The parts are moved out of
// clones, so the three source strings keep their texts.
void ZmFunctionNumericString::ComposePointLabel(ZmFunctionNumericString* name, ZmFunctionNumericString* x,
                                                ZmFunctionNumericString* y) {
    if (!name || !x || !y) return;
    std::unique_ptr<ZmNumericString> n(name->CloneAsNumericString()), xs(x->CloneAsNumericString()),
        ys(y->CloneAsNumericString());
    CEPart* at = GetInsertionPart();
    // Everything is tested before the first part moves; a failure here leaves the label unchanged.
    if (!n || !xs || !ys || !at || !at->GetParent()) return;
    auto* into = static_cast<CEContainer*>(at->GetParent());
    // The body of a plain copy is its one box, all but the end mark.
    auto move_body = [](ZmNumericString& from, auto put) {
        CEContainer* box = from.TopBox();
        while (box && box->FirstChild() && box->FirstChild() != box->LastChild()) {
            CEPart* p = box->FirstChild();
            // The part must leave its old box before it enters another, and this also brings the
            // loop to its end.
            p->Detach();
            put(p);
        }
    };
    move_body(*n, [&](CEPart* p) { into->InsertBefore(at, p); });
    auto* root = new CENumericalFormula;
    // The name is already in place at this point, so on failure the label shows the name alone and
    // still needs a new layout.
    if (root->WrapByClass(CNfParentheses::klass, 1) != 1) {
        delete root;
        UpdateLayout();
        return;
    }
    auto* paren = static_cast<CNfParentheses*>(root->GetConstruct());
    auto* inner = static_cast<CNfContainer*>(paren->GetInner());
    move_body(*xs, [&](CEPart* p) { inner->InsertPart(p); });
    CEAttributeRef roman = CECharacterAttributeManager::GetInstance().MakeAttribute(kFaceRoman, kTextSize, 0, 0);
    auto* comma = static_cast<CECharacter*>(CreateCharacterPart(GetDefaultFormulaChar()->code));
    comma->SetCharacter(",", roman);
    inner->InsertPart(comma);
    auto* space = new CESpaceChar;
    space->InitCharacter(roman);
    inner->InsertPart(space);
    move_body(*ys, [&](CEPart* p) { inner->InsertPart(p); });
    // Inserted before the same part as the name was, so the brackets follow it.
    into->InsertBefore(at, root);
    UpdateLayout();
}

// ---- drawing ----

void ZmFunctionNumericString::ComputeBoundingRect() {
    if (!IsUnrestrictedDomain()) {
        ZmNumericString::ComputeBoundingRect();
        return;
    }
    // The whole client area of the active view, in its logical units.
    zm_view_services& view = zm_view();
    gdi_size client = view.client_size();
    gdi_dc& dc = view.device();
    // The mapping is changed just for the conversion; restoring it keeps the shared view device as
    // other code left it.
    int level = dc.save_dc();
    view.prepare_dc(dc);
    gdi_point corners[2] = {{0, 0}, {client.cx, client.cy}};
    dc.dp_to_lp(corners);
    dc.restore_dc(level);
    // Logical coordinates may run opposite to device ones, so the corners are put in order.
    bounds_ = zm_normalized({corners[0].x, corners[0].y, corners[1].x, corners[1].y});
}

void ZmFunctionNumericString::Render(int mode_, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy,
                                     float sx, float sy, int32_t rot_cx, int32_t rot_cy, float degrees,
                                     gdi_dc* dc) {
    if (!dc) return;
    if (!IsUnrestrictedDomain()) {
        ZmNumericString::Render(mode_, dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees, dc);
        return;
    }
    // The area is painted as a plain grey rectangle without an outline. It uses the bounds from
    // ComputeBoundingRect and ignores the mode and all move, scale and rotation arguments.
    gdi_pen old_pen = dc->select_pen(gdi_pen{GDI_PS_NULL, 0, 0});
    gdi_brush old_brush = dc->select_brush(zm_solid_brush(0x808080));
    gdi_rect b = zm_normalized(bounds_);
    dc->rectangle(b.left, b.top, b.right, b.bottom);
    dc->select_brush(old_brush);
    dc->select_pen(old_pen);
}

// ---- storing ----

void ZmFunctionNumericString::Serialize(arc_archive& ar) {
    ZmNumericString::Serialize(ar);
    int version = zm_context(ar).version;
    // These four fields are in every version, and the same calls read and write them.
    ar.i32(kind);
    ar.i32(mode);
    ar.f64(value1);
    ar.f64(value2);
    if (ar.is_storing()) {
        // A document is written at the program's version; older forms are
        // written for the tests of loading.
        if (version >= 101) {
            ar.put_object(construct_);
            ar.put_object(expression_);
        }
        if (version >= 105)
            for (double& v : vector_)
                ar.f64(v);
        if (version >= 107) ar.put_i32(form_);
        return;
    }
    // Loading replaces the old expression, while the old construct is merely forgotten because the
    // text owns it.
    delete expression_;
    expression_ = nullptr;
    construct_ = nullptr;
    if (version >= 101) {
        construct_ = ar.get<CNfFunctionRange>(CNfFunctionRange::klass);
        expression_ = ar.get<CZExTop>(CZExTop::klass);
    }
    // Fields newer than the stored version get fixed values: a version 104 string has a construct
    // and an expression, but its vector points are 0 and its form is 0.
    for (double& v : vector_)
        v = 0;
    if (version >= 105)
        for (double& v : vector_)
            ar.f64(v);
    form_ = version >= 107 ? ar.get_i32() : 0;
}

// The pointers are dropped without a delete, so the destructor finds nothing to free. Code that is
// to free the expression must collect it through owned_objects first.
void ZmFunctionNumericString::release_owned() {
    ZmNumericString::release_owned();
    expression_ = nullptr;
    construct_ = nullptr;
}

// The construct is left out because it already belongs to the text; listing it would give it two
// owners.
void ZmFunctionNumericString::owned_objects(std::vector<arc_object*>& out) const {
    ZmNumericString::owned_objects(out);
    if (expression_) out.push_back(expression_);
}

bool ZmFunctionNumericString::AfterLoad(const zm_store_context& ctx) {
    if (!ZmNumericString::AfterLoad(ctx)) return false;
    // A stored expression carries nothing: the formula builds it again.
    if (expression_) expression_->RemoveAll();
    // Strings from before version 101 come without a construct and are accepted.
    if (!construct_) return true;
    // The construct must be a part of this string's own text.
    for (CEPart* p = construct_; p; p = p->GetParent())
        if (p == Question()) return true;
    // The chain of parents ended without meeting this string's text. Such a construct would vanish
    // with some other owner and leave construct_ dangling, so the load is refused.
    return false;
}
