/*
 * Keeps a formula as the first part of question_, ahead of the end mark, and edits, draws and
 * stores it there. New builds the content and has BuildText put in an empty formula, which
 * SetPlainText then fills character by character. The lookups walk from question_ through the root
 * formula to its inner container and answer null when a link is missing. The font size is taken
 * from the end mark after building and loading. Drawing and storing add a background fill to what
 * ZmBaseString does.
 */
#include "editors/figure/figure_numeric_string.h"

#include <cstdlib>

#include "editors/figure/figure_database.h"
#include "editors/formula/formula_char_table.h"
#include "editors/formula/formula_character.h"
#include "editors/formula/formula_construct.h"

// The factory runs just the constructor; unlike New, it builds neither content nor an empty
// formula.
const arc_class ZmNumericString::klass{"ZmNumericString", 100, &ZmBaseString::klass,
                                       []() -> arc_object* { return new ZmNumericString; }};

ZmNumericString::ZmNumericString() {
    type_id_ = kTypeId;
    layout_mode_ = 2;
    container_mode_ = kFrameFormula;
    fill_colour_ = kZmNoColour;
    fill_pattern_ = 0;
}

namespace {

// Where the formula control places its formula; nothing in the control
// moves it.
constexpr gdi_point kControlFormulaOrigin = {10, 10};
// How far from the origin a stored formula may stand and still be read where
// it was stored: far past any page, well inside the coordinates a part file
// can hold.
constexpr int64_t kControlFormulaReach = 1000000;

}  // namespace

ZmNumericString* ZmNumericString::New() {
    auto* f = new ZmNumericString;
    f->control_margin_ = true;
    f->anchor_ = kControlFormulaOrigin;
    f->BuildContent();
    // Has to follow BuildContent, because BuildText gives up when question_ holds no parts.
    f->BuildText();
    return f;
}

void ZmNumericString::BuildText() {
    if (!question_ || !question_->LastChild()) return;
    // The formula initialisation: an empty formula before the end mark.
    auto* root = new CENumericalFormula;
    if (root->WrapNumericalFormula(nullptr, 1) != 1) {
        // root has not been inserted anywhere yet, so it is still this method's to delete.
        delete root;
        return;
    }
    // Goes before the last child so that the end mark stays last, where GetFontSize looks for it.
    question_->InsertBefore(question_->LastChild(), root);
    root->SetStop(0);
    question_->LastChild()->SetStop(0);
    root->SetLine(container_line_);
    // The formula now precedes the end mark, so the line has to begin with it.
    container_line_->first_part = root;
    font_size_ = GetFontSize(true);
}

CENumericalFormula* ZmNumericString::RootFormula() const {
    return question_ ? dynamic_cast<CENumericalFormula*>(question_->FirstChild()) : nullptr;
}

CEContainer* ZmNumericString::TopBox() const {
    CENumericalFormula* root = RootFormula();
    auto* c = root ? dynamic_cast<CNfNumericalFormula*>(root->GetConstruct()) : nullptr;
    return c ? dynamic_cast<CEContainer*>(c->GetInner()) : nullptr;
}

CEPart* ZmNumericString::GetInsertionPart() {
    CEContainer* top = TopBox();
    return top ? top->FirstChild() : nullptr;
}

CEPart* ZmNumericString::GetEndPart() {
    CEContainer* top = TopBox();
    return top ? top->LastChild() : nullptr;
}

CEPart* ZmNumericString::CreateCharacterPart(int32_t code) {
    const formula_char* r = FindFormulaChar(code);
    // An unknown code falls back to the default character, and to id 0 if there is no default
    // either.
    if (!r) r = GetDefaultFormulaChar();
    return new CNfCharacter(r ? r->id : 0);
}

int ZmNumericString::GetFontSize(bool from_end_mark) const {
    if (from_end_mark && question_)
        if (auto* eoc = dynamic_cast<CEEoc*>(question_->LastChild()))
            if (eoc->Attribute()) return eoc->Attribute()->Size();
    return font_size_;
}

void ZmNumericString::SetFontSize(int size) {
    if (size == font_size_) return;
    // Rescaling needs the old size as well as the new one, so font_size_ may change only
    // afterwards.
    if (question_) question_->RescaleFontSize(size, font_size_);
    font_size_ = size;
}

void ZmNumericString::SetDoubleByteFontType(int type) {
    if (question_) question_->SetTwoByteFontType(type);
}

void ZmNumericString::SetSchoolType(int type) {
    if (question_) question_->SetSchoolType(type);
}

int ZmNumericString::SetPlainText(const std::string& text, gdi_color colour, int size, int school_type,
                                  int side_space) {
    // Takes effect before the checks below, so the size stays changed even when 0 is returned.
    SetFontSize(size);
    CECharacterAttributeManager::SetBaseFontSize(size);
    // Fetched once, before the loop: each new character goes in ahead of this same part, so "12"
    // stays in order and the existing content follows it.
    CEPart* before = GetInsertionPart();
    auto* box = dynamic_cast<CEContainer*>(TopBox());
    if (!before || !box) return 0;
    SetCurrentSchoolType(school_type);
    SetSideSpace(side_space);
    const formula_char* roman = GetDefaultFormulaChar();
    CEAttributeRef a = CECharacterAttributeManager::GetInstance().MakeAttribute(kFaceRoman, size, 0, 0);
    // Works byte by byte, so the text must consist of single-byte characters.
    for (char ch : text) {
        auto* c = static_cast<CECharacter*>(CreateCharacterPart(roman ? roman->code : 0));
        c->SetCharacter(std::string_view(&ch, 1), a);
        box->InsertBefore(before, c);
    }
    // question_ cannot be null here, since TopBox found the box through it.
    question_->SetColour(colour);
    UpdateLayout();
    Update();
    return 1;
}

int32_t ZmNumericString::SideMarginOf(int side_space, int32_t w) {
    switch (side_space) {
        case 1: return w;
        // Multiplies before dividing to lose less: a width of 5 gives 3, where 2 * (5 / 3) would
        // give 2.
        case 2: return 2 * w / 3;
        case 3: return w / 2;
        case 4: return w / 3;
        case 5: return w / 4;
        case 6: return w / 5;
        default: return 0;
    }
}

int32_t ZmNumericString::GetSideMargin(gdi_dc* dc) const {
    CECharacterAttribute roman(std::string(kFaceRoman), font_size_, 0, 0);
    gdi_font old = dc->select_font(roman.GetFont());
    gdi_text_metrics tm = dc->text_metrics();
    // The old font goes back before returning, so measuring leaves the caller's device context
    // with its own font.
    dc->select_font(old);
    return SideMarginOf(GetSideSpace(), tm.ave_char_width);
}

// ---- drawing ----

void ZmNumericString::Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx,
                             float sy, int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) {
    if (!dc) return;
    if (fill_colour_ != kZmNoColour) {
        // The fill behind the text, in every mode.
        gdi_color old_text = dc->text_color();
        gdi_brush brush = zm_fill_brush(fill_colour_, fill_pattern_, IsFillTransparent() != 0);
        // GDI paints a monochrome pattern brush in the text and background colours of the device
        // context, so the fill colour has to be set as text colour; it is restored below.
        if (brush.style == GDI_BS_PATTERN) dc->set_text_color(fill_colour_);
        // A null pen leaves the rectangle without an outline.
        gdi_pen old_pen = dc->select_pen(gdi_pen{GDI_PS_NULL, 0, 0});
        gdi_brush old_brush = dc->select_brush(brush);
        gdi_rect b = zm_normalized(bounds_);
        dc->rectangle(b.left, b.top, b.right, b.bottom);
        dc->select_brush(old_brush);
        dc->select_pen(old_pen);
        dc->set_text_color(old_text);
    }
    // Runs after the fill, which would otherwise cover the text.
    ZmBaseString::Render(mode, dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees, dc);
}

void ZmNumericString::Draw(gdi_dc* dc) {
    int mode = kZmRenderScreen;
    if (ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase()) db->GetDrawMode(mode);
    RenderPlain(mode, dc);
}

// ---- storing ----

void ZmNumericString::Serialize(arc_archive& ar) {
    ZmBaseString::Serialize(ar);
    const zm_store_context& ctx = zm_context(ar);
    if (ctx.control_form) {
        // A part file's formula stored past any page (a damaged file) is read
        // where the control places it: there it would be laid out at the edge
        // of the coordinates a part file can hold, and what it saved would not
        // read again.
        if (ar.is_loading() && (std::abs(int64_t(anchor_.x)) > kControlFormulaReach ||
                                std::abs(int64_t(anchor_.y)) > kControlFormulaReach))
            anchor_ = kControlFormulaOrigin;
        // The control form carries no fill, so both storing and loading stop here; leaving in one
        // direction only would put the archive out of step.
        return;
    }
    if (ar.is_storing()) {
        // The version test and the order of the two fields must match the loading branch below.
        if (ctx.version >= 111) {
            ar.put_u32(fill_colour_);
            ar.put_i32(fill_pattern_);
        }
        return;
    }
    font_size_ = GetFontSize(true);
    if (ctx.version >= 111) {
        fill_colour_ = ar.get_u32();
        fill_pattern_ = ar.get_i32();
    } else {
        // Older data has no fill fields, so the fill is reset to none and nothing is read.
        fill_colour_ = kZmNoColour;
        fill_pattern_ = 0;
    }
}

bool ZmNumericString::AfterLoad(const zm_store_context& ctx) {
    if (!ZmBaseString::AfterLoad(ctx)) return false;
    auto* root = RootFormula();
    // Refuses loaded content that does not begin with a formula with a numerical construct, since
    // the lookups and SetPlainText depend on it.
    if (!root || !root->GetConstruct() || !dynamic_cast<CNfNumericalFormula*>(root->GetConstruct())) return false;
    font_size_ = GetFontSize(true);
    control_margin_ = ctx.control_form;
    return true;
}
