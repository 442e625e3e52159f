/*
 * Lays out two constructs made of several child boxes: a middle box with a lowered box on either
 * side, and a row of three parts with a turned brace and a label under the second. Init creates
 * the boxes, serialize stores pointers to them, and AfterLoad refuses pointers that do not name
 * distinct children of the construct. ArrangeHorizontal then places the boxes from their measured
 * sizes and sets the construct's size and baseline. For the brace it also prepares the font and
 * band that Draw uses later, so layout has to come before drawing. The Part methods decide where
 * the caret goes from each box.
 */
#include "editors/formula/formula_brace.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "editors/formula/formula_class_record.h"
#include "editors/formula/formula_store.h"

FORMULA_CLASS_RECORD(CNf3Box, &CNfContainer::klass, 100);
FORMULA_CLASS_RECORD(CNfHorizonParenthesis, &CNfContainer::klass, 100);

namespace {

// The width a side box takes: 80 while it holds nothing but its end mark.
int32_t side_width(const CNfContainer* box) {
    return box->ChildCount() <= 1 ? 80 : box->GetSize().cx;
}

}  // namespace

// ---- CNf3Box ----

int CNf3Box::Init(int level) {
    // A result of 1 means success; the first other result skips the remaining boxes and is
    // returned. The side boxes are created through locals of their own class, because the members
    // are pointers to the base class and cannot bind to such a reference.
    int r = CNfContainer::Init(level);
    CNfBottomContainer *left = nullptr, *right = nullptr;
    if (r == 1) r = AddBox(left, level);
    left_ = left;
    if (r == 1) r = AddBox(middle_, level);
    if (r == 1) r = AddBox(right, level);
    right_ = right;
    return r;
}

// The order left, middle, right is the stored format and serves both loading and storing.
void CNf3Box::serialize(arc_archive& ar) {
    CNfContainer::serialize(ar);
    formula_object_field(ar, left_, CNfBottomContainer::klass);
    formula_object_field(ar, middle_, CNfContainer::klass);
    formula_object_field(ar, right_, CNfBottomContainer::klass);
}

// Layout and caret movement use the three pointers without further checks, so a document that
// repeats a box or names a foreign one must be refused here.
bool CNf3Box::AfterLoad() {
    return CNfContainer::AfterLoad() && OwnsChild(left_) && OwnsChild(middle_) && OwnsChild(right_) &&
           left_ != middle_ && middle_ != right_ && left_ != right_;
}

void CNf3Box::ArrangeHorizontal(gdi_dc*, CECharacterAttribute**) {
    GiveBoxesLine();
    gdi_size m = middle_->GetSize();
    int32_t hl = left_->GetSize().cy, hr = right_->GetSize().cy;
    int32_t al = side_width(left_), ar = side_width(right_);
    // The side boxes stand on the middle box's bottom line, their tops at
    // least a quarter of its height below its top.
    int32_t q = (3 * m.cy) / 4;
    // The amount by which a side box hangs below the middle one. With a middle height of 400, q is
    // 300: a side box 200 high spans 200 to 400, while one 360 high is lowered by 60 and spans 100
    // to 460.
    int32_t dl = std::max(0, hl - q), dr = std::max(0, hr - q);
    gdi_rect lr{0, m.cy + dl - hl, al, m.cy + dl};
    gdi_rect mr = placed_rect(al, 0, m);
    gdi_rect rr{mr.right, m.cy + dr - hr, formula_clamp(int64_t(mr.right) + ar), m.cy + dr};
    left_->SetRect(lr);
    middle_->SetRect(mr);
    right_->SetRect(rr);
    // The union takes in side boxes that hang below the middle one. None starts above 0, so the
    // middle box's ascent serves for the whole construct.
    gdi_rect u = UnionWithUnit({&lr, &mr, &rr});
    size_ = {u.width(), u.height()};
    origin_ = {0, middle_->GetOrigin().y};
}

// Moving left enters the neighbouring box at its end and moving right enters it at its start, so
// the caret passes through the contents in reading order.
CEPart* CNf3Box::PartLeftOf(CEPart* child) {
    if (child == middle_) return formula_end_of(left_);
    if (child == right_) return formula_end_of(middle_);
    return formula_before_construct(this);
}

CEPart* CNf3Box::PartRightOf(CEPart* child) {
    if (child == left_) return formula_start_of(middle_);
    if (child == middle_) return formula_start_of(right_);
    return formula_after_construct(this);
}

// From a side box the caret enters the middle box at the nearer edge: its start from the left, its
// end from the right.
CEPart* CNf3Box::PartAbove(CEPart* child) {
    if (child == left_) return formula_start_of(middle_);
    if (child == right_) return formula_end_of(middle_);
    return formula_before_construct(this);
}

CEPart* CNf3Box::PartBelow(CEPart* child) {
    if (child == left_ || child == middle_) return formula_start_of(right_);
    return formula_before_construct(this);
}

CEPart* CNf3Box::LastCaretPart() {
    return formula_end_of(right_);
}

// ---- CNfHorizonParenthesis ----

CNfHorizonParenthesis::CNfHorizonParenthesis() : glyph_("\xAB"), normal_glyph_("\xAB"), tall_glyph_("\xC7") {}

// Creates the three parts before the label, stopping at the first result other than 1.
int CNfHorizonParenthesis::Init(int level) {
    int r = CNfContainer::Init(level);
    for (CNfContainer*& p : parts_)
        if (r == 1) r = AddBox(p, level);
    if (r == 1) r = AddBox(label_, level);
    return r;
}

void CNfHorizonParenthesis::serialize(arc_archive& ar) {
    CNfContainer::serialize(ar);
    for (CNfContainer*& p : parts_)
        formula_object_field(ar, p, CNfContainer::klass);
    formula_object_field(ar, label_, CNfContainer::klass);
}

bool CNfHorizonParenthesis::AfterLoad() {
    if (!CNfContainer::AfterLoad()) return false;
    std::set<const CEPart*> seen;
    // The set catches a box named twice, which the ownership test alone would let through.
    for (const CEPart* p : {static_cast<CEPart*>(parts_[0]), static_cast<CEPart*>(parts_[1]),
                            static_cast<CEPart*>(parts_[2]), static_cast<CEPart*>(label_)})
        if (!OwnsChild(p) || !seen.insert(p).second) return false;
    return true;
}

// Chooses the glyph and fits its font to the span, storing both for Draw. With a symbol height of
// 370, spans below 740 take the normal glyph. A span of 1000 gives a height of 1100 and a starting
// width of 400. The band is 220 whatever the glyph's measured depth.
int32_t CNfHorizonParenthesis::SetBraceFont(gdi_dc* dc, int32_t span) {
    constexpr int32_t kBand = 220;
    CEAttributeRef a = CECharacterAttributeManager::GetInstance().ClassAttribute(10, Level());
    gdi_font f = a ? a->GetFont() : gdi_font{};
    glyph_ = span < 2 * int64_t(std::abs(f.height)) ? normal_glyph_ : tall_glyph_;
    f.height = formula_clamp(int64_t(span) * 11 / 10);
    if (span > 400 || f.width > 400) f.width = 400;
    // Turned by 90 degrees, the glyph's advance is its depth across the
    // band: a face whose brace is wider than that narrows the font until
    // the brace lies in the band, clear of the parts above it.
    if (dc) {
        gdi_font old = dc->select_font(f);
        for (int i = 0; i < 4; ++i) {
            int32_t depth = dc->text_extent(dc->decode_bytes(glyph_)).cx;
            if (depth <= kBand) break;
            // A width of 0 leaves the choice to the font, so the average width of the selected
            // font stands in for it.
            int32_t width = f.width ? f.width : dc->text_metrics().ave_char_width;
            if (width <= 1) break;
            // Scales the width by the overshoot: width 400 with depth 440 becomes 200. Later
            // passes subtract i as well, so that rounding cannot leave the width where it was.
            f.width = std::max<int32_t>(1, int32_t(int64_t(width) * kBand / depth) - i);
            dc->select_font(f);
        }
        dc->select_font(old);
    }
    // Set after measuring, since the loop reads the depth as the advance of the upright glyph. The
    // unit is a tenth of a degree.
    f.escapement = f.orientation = 900;
    font_ = f;
    return kBand;
}

// Reads the second part's position, so part_at_ must be filled in first.
void CNfHorizonParenthesis::GetBraceRect(gdi_rect& out, int32_t top, int32_t band) {
    int32_t x = part_at_[1].x, w = parts_[1]->GetSize().cx;
    out = {x, top, formula_clamp(int64_t(x) + w), formula_clamp(int64_t(top) + band)};
}

void CNfHorizonParenthesis::ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute**) {
    GiveBoxesLine();
    gdi_size s[3];
    int32_t a[3];
    for (int i = 0; i < 3; ++i) {
        s[i] = parts_[i]->GetSize();
        a[i] = parts_[i]->GetOrigin().y;
    }
    gdi_size ls = label_->GetSize();
    // The three parts on one baseline, 10 apart.
    int32_t c = std::max({a[0], a[1], a[2]});
    part_at_[0] = {0, c - a[0]};
    part_at_[1] = {formula_clamp(int64_t(s[0].cx) + 10), c - a[1]};
    part_at_[2] = {formula_clamp(int64_t(s[0].cx) + s[1].cx + 20), c - a[2]};
    int32_t bottom = 0;
    for (int i = 0; i < 3; ++i)
        bottom = std::max(bottom, formula_clamp(int64_t(s[i].cy) + c - a[i]));
    int32_t band = SetBraceFont(dc, s[1].cx);
    GetBraceRect(brace_, bottom, band);
    // The label centred under the middle part; one wider than the brace
    // pushes everything right so that it starts at 0.
    int32_t lx = s[1].cx / 2 + part_at_[1].x - ls.cx / 2;
    label_at_ = {lx, brace_.bottom};
    if (lx < 0) {
        for (gdi_point& p : part_at_)
            p.x -= lx;
        brace_ = {brace_.left - lx, brace_.top, brace_.right - lx, brace_.bottom};
        label_at_.x = 0;
    }
    for (int i = 0; i < 3; ++i)
        parts_[i]->SetRect(placed_rect(part_at_[i].x, part_at_[i].y, s[i]));
    label_->SetRect(placed_rect(label_at_.x, label_at_.y, ls));
    // Either the label or the third part can reach further right, so the wider end decides.
    size_ = {std::max(formula_clamp(int64_t(label_at_.x) + ls.cx),
                      formula_clamp(int64_t(part_at_[2].x) + s[2].cx)),
             formula_clamp(int64_t(ls.cy) + band + bottom)};
    int32_t th, ta;
    MeasureFont(dc, th, ta);
    // The band's middle, lowered by the font's descent and a fifth of its
    // height.
    origin_ = {0, formula_clamp(int64_t(bottom) + band / 2 + th / 5 - ta + th)};
}

bool CNfHorizonParenthesis::Draw(gdi_dc* dc, CECharacterAttribute** current) {
    bool ok = CEPartContainer::Draw(dc, current);
    gdi_rect r;
    GetRect(r);
    gdi_font old = dc->select_font(font_);
    // Text turned by 90 degrees advances upward and its cell height runs to the right, so it
    // starts at the band's bottom left corner.
    dc->text_out_bytes(r.left + brace_.left, r.top + brace_.bottom, glyph_);
    dc->select_font(old);
    return ok;
}

// Numbers the boxes in caret order, 0 to 2 for the parts and 3 for the label; -1 stands for
// anything else.
int CNfHorizonParenthesis::Index(const CEPart* child) const {
    for (int i = 0; i < 3; ++i)
        if (child == parts_[i]) return i;
    return child == label_ ? 3 : -1;
}

// The label, 3, leads back to the third part; the first part and an unknown child leave the
// construct.
CEPart* CNfHorizonParenthesis::PartLeftOf(CEPart* child) {
    int i = Index(child);
    if (i <= 0) return formula_before_construct(this);
    return formula_start_of(parts_[i - 1]);
}

CEPart* CNfHorizonParenthesis::PartRightOf(CEPart* child) {
    int i = Index(child);
    if (i >= 0 && i < 2) return formula_start_of(parts_[i + 1]);
    if (i == 2) return formula_start_of(label_);
    return formula_after_construct(this);
}

// Up from the label leads to the first part, not to the one above the brace.
CEPart* CNfHorizonParenthesis::PartAbove(CEPart* child) {
    if (Index(child) == 3) return formula_start_of(parts_[0]);
    return formula_before_construct(this);
}

CEPart* CNfHorizonParenthesis::PartBelow(CEPart* child) {
    int i = Index(child);
    if (i >= 0 && i < 3) return formula_start_of(label_);
    return formula_after_construct(this);
}

CEPart* CNfHorizonParenthesis::LastCaretPart() {
    return formula_end_of(label_);
}
