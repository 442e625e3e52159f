/*
 * Draws brackets that grow with their content, bars for absolute values, and pairs of one-sided
 * brackets kept equal in height across a line break. Layout runs in a fixed order: the content
 * size picks glyph and font, the glyphs are measured in that font, and the content is placed
 * between the measured cells. Draw relies on the font and cells left by the last layout. The
 * one-sided classes share this path and differ in which class they accept as partner. CNfAbsolute
 * stands apart, with fixed margins and two pen lines in place of glyphs.
 */
#include "editors/formula/formula_bracket.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "editors/formula/formula_character.h"
#include "editors/formula/formula_class_record.h"
#include "editors/formula/formula_root.h"
#include "editors/formula/formula_store.h"

FORMULA_CLASS_RECORD(CNfParentheses, &CNfNumericalFormula::klass, 100);
FORMULA_CLASS_RECORD(CNfMiddleParentheses, &CNfParentheses::klass, 100);
FORMULA_CLASS_RECORD(CNfLargeParentheses, &CNfParentheses::klass, 100);
FORMULA_CLASS_RECORD(CNfMiddleLargeParentheses, &CNfParentheses::klass, 100);
FORMULA_CLASS_RECORD(CNfLeftParentheses, &CNfParentheses::klass, 100);
FORMULA_CLASS_RECORD(CNfRightParentheses, &CNfParentheses::klass, 100);
FORMULA_CLASS_RECORD(CNfMiddleLeftParentheses, &CNfParentheses::klass, 100);
FORMULA_CLASS_RECORD(CNfMiddleRightParentheses, &CNfParentheses::klass, 100);
FORMULA_CLASS_RECORD(CNfLargeLeftParentheses, &CNfParentheses::klass, 100);
FORMULA_CLASS_RECORD(CNfLargeRightParentheses, &CNfParentheses::klass, 100);
FORMULA_CLASS_RECORD(CNfMiddleLargeLeftParentheses, &CNfParentheses::klass, 100);
FORMULA_CLASS_RECORD(CNfMiddleLargeRightParentheses, &CNfParentheses::klass, 100);
FORMULA_CLASS_RECORD(CNfLeftAbs, &CNfParentheses::klass, 100);
FORMULA_CLASS_RECORD(CNfRightAbs, &CNfParentheses::klass, 100);
FORMULA_CLASS_RECORD(CNfAbsolute, &CNfNumericalFormula::klass, 100);

namespace {

// Byte 0 stands for no glyph on that side; measuring and drawing test for the empty string.
std::string glyph(uint8_t b) {
    return b ? std::string(1, char(b)) : std::string();
}

template <class F>
void with_pen(gdi_dc* dc, CEPart* part, F draw) {
    // The former pen goes back once the callback returns, so drawing that follows is not affected.
    gdi_pen old = dc->select_pen({GDI_PS_SOLID, 12, part->GetColour()});
    draw();
    dc->select_pen(old);
}

// The width of a glyph string in the selected font: its extent, or the
// average width of a fixed-pitch font for a single-byte glyph.
int32_t glyph_width(gdi_dc* dc, const std::string& g, const gdi_text_metrics& tm, gdi_size& extent) {
    // Filled in before the early return, because the caller takes the cell height from it.
    extent = dc->text_extent(dc->decode_bytes(g));
    if (g.empty()) return 0;
    // The GDI flag is named the wrong way round: when TMPF_FIXED_PITCH is set, the font has
    // variable pitch.
    bool fixed = !(tm.pitch_and_family & GDI_TMPF_FIXED_PITCH);
    if (fixed && !formula_is_lead_byte(uint8_t(g[0]))) return tm.ave_char_width;
    return extent.cx;
}

}  // namespace

// ---- CNfParentheses ----

CNfParentheses::CNfParentheses() : CNfParentheses(0xA3, 0xA4, 0xC3, 0xC4) {}

CNfParentheses::CNfParentheses(uint8_t nl, uint8_t nr, uint8_t tl, uint8_t tr) {
    SetGlyphs(nl, nr, tl, tr);
}

// Keeps both forms of each side and starts with the normal one; ChooseGlyphs switches between them
// at each layout.
void CNfParentheses::SetGlyphs(uint8_t nl, uint8_t nr, uint8_t tl, uint8_t tr) {
    normal_left_ = glyph(nl);
    normal_right_ = glyph(nr);
    tall_left_ = glyph(tl);
    tall_right_ = glyph(tr);
    left_ = normal_left_;
    right_ = normal_right_;
}

// Stores the two glyphs in use, not the four alternatives; those are not restored here, and the
// next layout chooses from them again. Loading also sets the base size of the shared attribute
// manager from the box's attribute, which changes the symbol sizes that later layouts ask for.
void CNfParentheses::serialize(arc_archive& ar) {
    CNfNumericalFormula::serialize(ar);
    ar.string(left_);
    ar.string(right_);
    if (ar.is_storing()) return;
    // A glyph is one byte of the symbol face.
    if (left_.size() > 2 || right_.size() > 2) ar.fail(arc_fault::bad_data, "Bracket glyph");
    if (CECharacterAttribute* a = formula_box_attribute(this))
        CECharacterAttributeManager::SetBaseFontSize(a->Size());
}

// The question is put to the left bracket of a pair, so the left-hand classes override this and
// other brackets keep the refusal.
bool CNfParentheses::IsPartner(const CEPart*) const {
    return false;
}

// The font's sign is kept, so a character height comes out negative, for example -370 at 10.5 pt.
int32_t CNfParentheses::SymbolHeight() {
    CEAttributeRef a = CECharacterAttributeManager::GetInstance().ClassAttribute(10, Level());
    return a ? a->GetFont().height : 0;
}

void CNfParentheses::PrepareContent(gdi_dc*, CECharacterAttribute**) {}

// A missing inner box counts as empty, which lets the remaining layout steps run.
void CNfParentheses::GetContentSize(gdi_size& size) {
    size = inner_ ? inner_->GetSize() : gdi_size{};
}

void CNfParentheses::ChooseGlyphs(gdi_dc*, const gdi_size& size) {
    CEAttributeRef a = CECharacterAttributeManager::GetInstance().ClassAttribute(10, Level());
    gdi_font f = a ? a->GetFont() : gdi_font{};
    int64_t h0 = std::abs(int64_t(f.height));
    // With a symbol height of 370 the tall form starts at a content height of 740.
    bool tall = size.cy >= 2 * h0;
    left_ = tall ? tall_left_ : normal_left_;
    right_ = tall ? tall_right_ : normal_right_;
    // A cell height 10 % above the content; the glyph narrows as it grows
    // past the character height, so that a tall bracket stays slim.
    int32_t h = formula_clamp(int64_t(size.cy) * 11 / 10);
    // For content 740 high and a symbol height of 370, h is 814 and the ratio 2.2, so the width is
    // 814 / 1.48 × 0.567, cut to 311; without the narrowing it would be 461. A ratio below 1 keeps
    // the divisor at 0.6 or more, and a symbol height of 0 falls back to ratio 1.
    double ratio = h0 ? double(h) / double(h0) : 1.0;
    double width = double(h) / ((ratio - 1) * 0.4 + 1) * 0.567;
    f.height = h;
    f.width = formula_clamp(int64_t(std::clamp(width, 0.0, double(kFormulaLayoutLimit))));
    font_ = f;
}

// Needs font_ from ChooseGlyphs and puts the old font back before storing the cells. With no left
// glyph its width is 0, and the right cell starts right after the content.
void CNfParentheses::MeasureGlyphs(gdi_dc* dc, const gdi_size& size) {
    gdi_font old = dc->select_font(font_);
    gdi_text_metrics tm = dc->text_metrics();
    gdi_size le, re;
    int32_t lw = glyph_width(dc, left_, tm, le);
    int32_t rw = glyph_width(dc, right_, tm, re);
    dc->select_font(old);
    if (!left_.empty()) left_cell_ = {0, 0, lw, le.cy};
    if (!right_.empty()) {
        int32_t x = formula_clamp(int64_t(lw) + size.cx);
        right_cell_ = {x, 0, formula_clamp(int64_t(x) + rw), re.cy};
    }
}

// Uses the cell widths from MeasureGlyphs, so it must run after it. The height is that of the
// content, not of the taller glyph cells, so neighbouring lines are not pushed apart by the font's
// extra height.
void CNfParentheses::PlaceContent(gdi_dc*, const gdi_size& size) {
    int32_t l = left_cell_.width();
    if (inner_) inner_->SetRect({l, 0, formula_clamp(int64_t(l) + size.cx), size.cy});
    size_ = {formula_clamp(int64_t(l) + right_cell_.width() + size.cx), size.cy};
    origin_ = inner_ ? inner_->GetOrigin() : gdi_point{};
}

// Each step reads what the one before it stored, so the order cannot be changed.
void CNfParentheses::ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) {
    GiveBoxesLine();
    PrepareContent(dc, current);
    gdi_size s;
    GetContentSize(s);
    ChooseGlyphs(dc, s);
    MeasureGlyphs(dc, s);
    PlaceContent(dc, s);
}

// Lays the bracket out again at a height and baseline taken from its partner or from itself. The
// glyphs are chosen for the forced height, not the content's, so both halves of a pair reach the
// same form and size. The partner's width, the unnamed argument, has no effect here.
void CNfParentheses::LayoutWithHeight(gdi_dc* dc, CECharacterAttribute** current, int32_t, int32_t height,
                                      int32_t origin_x, int32_t ascent) {
    if (EndMark()) EndMark()->Measure(dc, current);
    PrepareContent(dc, current);
    gdi_size s;
    GetContentSize(s);
    gdi_size forced{s.cx, height};
    ChooseGlyphs(dc, forced);
    MeasureGlyphs(dc, forced);
    int32_t l = left_cell_.width();
    // Centres the content in the forced height: 500 in 900 starts at 450 - 250 = 200.
    int32_t top = height / 2 - s.cy / 2;
    if (inner_)
        inner_->SetRect({l, top, formula_clamp(int64_t(l) + s.cx), formula_clamp(int64_t(top) + s.cy)});
    size_ = {formula_clamp(int64_t(l) + right_cell_.width() + s.cx), height};
    origin_ = {origin_x, ascent};
    cell_ = {0, 0, size_.cx, size_.cy};
}

// The children draw first and alone decide the result. DrawGlyphs depends on font_ being selected
// around the call.
bool CNfParentheses::Draw(gdi_dc* dc, CECharacterAttribute** current) {
    bool ok = CEPartContainer::Draw(dc, current);
    gdi_font old = dc->select_font(font_);
    DrawGlyphs(dc);
    dc->select_font(old);
    return ok;
}

void CNfParentheses::DrawGlyphs(gdi_dc* dc) {
    gdi_rect r = part_rect(this);
    if (!left_.empty()) dc->text_out_bytes(r.left + left_cell_.left, r.top + left_cell_.top, left_);
    if (!right_.empty()) dc->text_out_bytes(r.left + right_cell_.left, r.top + right_cell_.top, right_);
}

// The bar runs down the middle of the glyph's cell but takes its length from the construct's
// height, since the cell belongs to a font 10 percent taller.
void CNfParentheses::DrawBar(gdi_dc* dc, const gdi_rect& cell) {
    gdi_rect r = part_rect(this);
    int32_t x = r.left + cell.left + cell.width() / 2;
    int32_t y = r.top + cell.top;
    with_pen(dc, this, [&] {
        dc->move_to(x, y);
        dc->line_to(x, formula_clamp(int64_t(y) + size_.cy));
    });
}

// Here and in the overrides below, a left bracket accepts the right bracket of its own size class
// or a class derived from it; a null part is refused.
bool CNfLeftParentheses::IsPartner(const CEPart* other) const {
    return other && other->is_kind_of(CNfRightParentheses::klass);
}
bool CNfMiddleLeftParentheses::IsPartner(const CEPart* other) const {
    return other && other->is_kind_of(CNfMiddleRightParentheses::klass);
}
bool CNfLargeLeftParentheses::IsPartner(const CEPart* other) const {
    return other && other->is_kind_of(CNfLargeRightParentheses::klass);
}
bool CNfMiddleLargeLeftParentheses::IsPartner(const CEPart* other) const {
    return other && other->is_kind_of(CNfMiddleLargeRightParentheses::klass);
}
bool CNfLeftAbs::IsPartner(const CEPart* other) const {
    return other && other->is_kind_of(CNfRightAbs::klass);
}

// The glyph is still chosen and measured during layout; its cell reserves the room in which the
// bar stands.
void CNfLeftAbs::DrawGlyphs(gdi_dc* dc) {
    DrawBar(dc, left_cell_);
}

void CNfRightAbs::DrawGlyphs(gdi_dc* dc) {
    DrawBar(dc, right_cell_);
}

// CNfAbsolute is not listed, as it does not derive from CNfParentheses. The array is static, so
// the returned span stays valid.
std::span<const arc_class* const> formula_bracket_classes() {
    static const arc_class* const classes[] = {
        &CNfParentheses::klass,
        &CNfMiddleParentheses::klass,
        &CNfLargeParentheses::klass,
        &CNfMiddleLargeParentheses::klass,
        &CNfLeftParentheses::klass,
        &CNfRightParentheses::klass,
        &CNfMiddleLeftParentheses::klass,
        &CNfMiddleRightParentheses::klass,
        &CNfLargeLeftParentheses::klass,
        &CNfLargeRightParentheses::klass,
        &CNfMiddleLargeLeftParentheses::klass,
        &CNfMiddleLargeRightParentheses::klass,
        &CNfLeftAbs::klass,
        &CNfRightAbs::klass,
    };
    return classes;
}

// ---- partners across a line break ----

void formula_equalise_partners(CEPart* first, CEPart* line_break, CEPart* second, gdi_dc* dc,
                               CECharacterAttribute** current) {
    // Each condition up to the height comparison is an ordinary case that leaves both formulas
    // untouched: no line break between them, another kind of part, or brackets that are not a
    // pair.
    if (!formula_is_return(line_break)) return;
    auto* a = dynamic_cast<CENumericalFormula*>(first);
    auto* b = dynamic_cast<CENumericalFormula*>(second);
    if (!a || !b) return;
    // The last part of the first formula before its end mark, the first
    // part of the second.
    CEPart* last = a->LastChild() ? a->LastChild()->GetPrevious() : nullptr;
    CEPart* head = b->FirstChild();
    // A formula holding only its end mark has no part before it, and its first child is its last.
    if (!last || !head || head == b->LastChild()) return;
    auto* left = dynamic_cast<CNfParentheses*>(last);
    auto* right = dynamic_cast<CNfParentheses*>(head);
    if (!left || !right || !left->IsPartner(right)) return;
    int32_t hl = left->GetSize().cy, hr = right->GetSize().cy;
    if (hl == hr) return;
    CNfParentheses* taller = hl > hr ? left : right;
    // Height, baseline and widths are copied before the first LayoutWithHeight, which overwrites
    // the sizes they come from. With heights 500 and 900 both brackets are laid out at 900 on the
    // second one's baseline.
    int32_t h = taller->GetSize().cy, x = taller->GetOrigin().x, ascent = taller->GetOrigin().y;
    int32_t wl = left->GetSize().cx, wr = right->GetSize().cx;
    left->LayoutWithHeight(dc, current, wr, h, x, ascent);
    right->LayoutWithHeight(dc, current, wl, h, x, ascent);
    // The enclosing formulas were sized with the old heights, so they take their size again after
    // both brackets have changed.
    a->TakeConstructSize();
    b->TakeConstructSize();
}

// ---- CNfAbsolute ----

void CNfAbsolute::ArrangeHorizontal(gdi_dc*, CECharacterAttribute**) {
    GiveBoxesLine();
    if (!inner_) return;
    gdi_size s = inner_->GetSize();
    // Leaves 62 at each side and 40 above and below: content of 500 by 300 gives 624 by 380. The
    // baseline moves down by the same 40. Without an inner box the earlier size stays.
    inner_->SetRect({62, 40, formula_clamp(62 + int64_t(s.cx)), formula_clamp(40 + int64_t(s.cy))});
    size_ = {formula_clamp(int64_t(s.cx) + 124), formula_clamp(int64_t(s.cy) + 80)};
    origin_ = {inner_->GetOrigin().x, formula_clamp(int64_t(inner_->GetOrigin().y) + 40)};
}

bool CNfAbsolute::Draw(gdi_dc* dc, CECharacterAttribute** current) {
    bool ok = CEPartContainer::Draw(dc, current);
    gdi_rect r = part_rect(this);
    // The bars stop short of the bottom by a little more than a tenth of
    // the height, as a handwritten absolute value does.
    int32_t e = (4 * ((r.bottom - r.top) / 15) + 160) / 5;
    with_pen(dc, this, [&] {
        dc->move_to(r.left, r.top);
        dc->line_to(r.left, r.bottom - e);
        dc->move_to(r.right, r.top);
        dc->line_to(r.right, r.bottom - e);
    });
    return ok;
}
