/*
 * Lays out, draws, stores and moves the caret through the fraction, the division bracket, the root
 * with an index and the square roots. ArrangeHorizontal places the inner boxes by their sizes and
 * sets the construct's own size and origin; Draw then draws the children and adds the strokes from
 * the resulting rectangles, so a construct has to be arranged before it is drawn. The boxes are
 * children of the construct and are also held by member pointers, and AfterLoad checks that the
 * two still agree after loading.
 */
#include "editors/formula/formula_fraction.h"

#include "editors/formula/formula_class_record.h"
#include "editors/formula/formula_store.h"

FORMULA_CLASS_RECORD(CNfFraction, &CNfContainer::klass, 100);
// CNfTwoBoxConstruct has no record of its own, so the division and the root both name CNfContainer
// as their base here.
FORMULA_CLASS_RECORD(CNfDivision, &CNfContainer::klass, 100);
FORMULA_CLASS_RECORD(CNfRoot, &CNfContainer::klass, 100);
FORMULA_CLASS_RECORD(CNfRoot2, &CNfNumericalFormula::klass, 100);
FORMULA_CLASS_RECORD(CNfRoot3, &CNfRoot2::klass, 100);

namespace {

// Draws with a solid pen of a width in the formula colour, then restores.
template <class F>
void with_pen(gdi_dc* dc, CEPart* part, int32_t width, F draw) {
    gdi_pen old = dc->select_pen({GDI_PS_SOLID, width, part->GetColour()});
    draw();
    dc->select_pen(old);
}

}  // namespace

// ---- CNfFraction ----

void CNfFraction::serialize(arc_archive& ar) {
    CNfContainer::serialize(ar);
    formula_object_field(ar, numerator_, CNfContainer::klass);
    formula_object_field(ar, denominator_, CNfContainer::klass);
    formula_coordinates(ar, &line_pos_, 1);
}

// A damaged file could point a member at a part that isn't a child of this fraction; loading fails
// then.
bool CNfFraction::AfterLoad() {
    return CNfContainer::AfterLoad() && OwnsChild(numerator_) && OwnsChild(denominator_);
}

// Each step runs only if the one before returned 1, and the first other result is passed on to the
// caller.
int CNfFraction::Init(int level) {
    int r = CNfContainer::Init(level);
    if (r == 1) r = AddBox(numerator_, level);
    if (r == 1) r = AddBox(denominator_, level);
    return r;
}

// The wider box sets the width, with a margin of h / 4 on each side. With h = 400 and widths of
// 300 and 500 the fraction is 700 wide, the numerator starts at 200 and the denominator at 100.
// The line goes directly under the numerator, and the denominator starts 20 below the line's
// width.
void CNfFraction::ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute**) {
    GiveBoxesLine();
    int32_t h, a;
    MeasureFont(dc, h, a);
    line_width_ = StrokeWidth(12, 22);
    gdi_size n = numerator_->GetSize(), d = denominator_->GetSize();
    int32_t w = std::max(n.cx, d.cx) + (h / 4) * 2;
    gdi_rect nr = part_placed_at((w - n.cx) / 2, 0, numerator_);
    gdi_rect dr = part_placed_at((w - d.cx) / 2, n.cy + line_width_ + 20, denominator_);
    numerator_->SetRect(nr);
    denominator_->SetRect(dr);
    size_ = {w, dr.bottom};
    line_pos_ = n.cy;
    origin_ = {0, n.cy + h / 5 - a + h};
}

bool CNfFraction::Draw(gdi_dc* dc, CECharacterAttribute** current) {
    bool ok = CEPartContainer::Draw(dc, current);
    gdi_rect r = part_rect(this);
    with_pen(dc, this, line_width_, [&] {
        // line_pos_ counts from the top of the fraction, so the line moves with it.
        dc->move_to(r.left, r.top + line_pos_);
        dc->line_to(r.right, r.top + line_pos_);
    });
    return ok;
}

// Left and right leave the fraction from either box; only up and down go from one box to the
// other.
CEPart* CNfFraction::PartLeftOf(CEPart*) {
    return formula_before_construct(this);
}

CEPart* CNfFraction::PartRightOf(CEPart*) {
    return formula_after_construct(this);
}

CEPart* CNfFraction::PartAbove(CEPart* child) {
    if (child == denominator_) return formula_start_of(numerator_);
    return formula_before_construct(this);
}

// Going down from the denominator leads to the part before the fraction, just as going up from the
// numerator does.
CEPart* CNfFraction::PartBelow(CEPart* child) {
    if (child == numerator_) return formula_start_of(denominator_);
    return formula_before_construct(this);
}

CEPart* CNfFraction::LastCaretPart() {
    return formula_end_of(denominator_);
}

// ---- two boxes ----

void CNfTwoBoxConstruct::SerializeBoxes(arc_archive& ar, const arc_class& first_class) {
    CNfContainer::serialize(ar);
    // The class differs between the constructs: the root's index is a CNfUpperContainer, the
    // divisor a plain CNfContainer.
    formula_object_field(ar, first_, first_class);
    formula_object_field(ar, second_, CNfContainer::klass);
}

bool CNfTwoBoxConstruct::AfterLoad() {
    return CNfContainer::AfterLoad() && OwnsChild(first_) && OwnsChild(second_);
}

CEPart* CNfTwoBoxConstruct::PartLeftOf(CEPart* child) {
    if (child == second_) return formula_end_of(first_);
    return formula_before_construct(this);
}

CEPart* CNfTwoBoxConstruct::PartRightOf(CEPart* child) {
    if (child == first_) return formula_start_of(second_);
    return formula_after_construct(this);
}

// The first box counts as above the second, so up does what left does: from the second box to the
// end of the first, and from the first out of the construct.
CEPart* CNfTwoBoxConstruct::PartAbove(CEPart* child) {
    return PartLeftOf(child);
}

CEPart* CNfTwoBoxConstruct::PartBelow(CEPart* child) {
    if (child == first_) return formula_start_of(second_);
    return formula_before_construct(this);
}

CEPart* CNfTwoBoxConstruct::LastCaretPart() {
    return formula_end_of(second_);
}

// ---- CNfDivision ----

void CNfDivision::serialize(arc_archive& ar) {
    SerializeBoxes(ar, CNfContainer::klass);
}

int CNfDivision::Init(int level) {
    int r = CNfContainer::Init(level);
    if (r == 1) r = AddBox(first_, level);
    if (r == 1) r = AddBox(second_, level);
    return r;
}

void CNfDivision::ArrangeHorizontal(gdi_dc*, CECharacterAttribute**) {
    GiveBoxesLine();
    CNfContainer *v = first_, *w = second_;
    // The gap of a third of the dividend's height makes room for the bracket, and the 40 at the
    // top for the bar.
    gdi_rect wr = part_placed_at(v->GetSize().cx + w->GetSize().cy / 3, 40, w);
    // Puts the two origins on one line. With origins of 500 for the divisor and 300 for the
    // dividend the top is -160, so ShiftDown has to run before the rectangles are used.
    gdi_rect vr = part_placed_at(0, (w->GetOrigin().y - v->GetOrigin().y) + 40, v);
    ShiftDown({&vr, &wr});
    v->SetRect(vr);
    w->SetRect(wr);
    gdi_rect u = UnionWithUnit({&vr, &wr});
    size_ = {u.width(), u.height()};
    origin_ = {0, wr.top + w->GetOrigin().y};
}

bool CNfDivision::Draw(gdi_dc* dc, CECharacterAttribute** current) {
    bool ok = CEPartContainer::Draw(dc, current);
    gdi_rect r = part_rect(this), d = part_rect(second_);
    int32_t h = d.bottom - d.top;
    // The bracket scales with the dividend: at a height of 360 the ellipse runs from 240 to 40
    // left of it, with its middle at 140. The arc ends at the top middle, where the bar starts.
    int32_t x_right = d.left - h / 9;
    int32_t x_left = d.left + (d.top - d.bottom) * 6 / 9;
    int32_t x_mid = x_left + (x_right - x_left) / 2;
    with_pen(dc, this, 12, [&] {
        dc->arc(x_left, r.top, x_right, r.bottom, x_mid, r.bottom, x_mid, r.top);
        dc->move_to(x_mid, r.top);
        dc->line_to(d.right, r.top);
    });
    return ok;
}

// ---- CNfRoot ----

void CNfRoot::serialize(arc_archive& ar) {
    SerializeBoxes(ar, CNfUpperContainer::klass);
}

int CNfRoot::Init(int level) {
    int r = CNfContainer::Init(level);
    // AddBox sets a pointer of the box's own class, and first_ is a CNfContainer pointer, so the
    // index box goes through a local one.
    CNfUpperContainer* index = nullptr;
    if (r == 1) r = AddBox(index, level);
    first_ = index;
    if (r == 1) r = AddBox(second_, level);
    return r;
}

void CNfRoot::ArrangeHorizontal(gdi_dc*, CECharacterAttribute**) {
    GiveBoxesLine();
    int32_t f = (4 * Unit()) / 10;
    gdi_size is = first_->GetSize(), rs = second_->GetSize();
    // The index stands on the middle of the radicand's height; one taller than that half starts at
    // the top instead.
    gdi_rect ir{0, rs.cy / 2 - is.cy, is.cx, rs.cy / 2};
    if (ir.top < 0) ir = {ir.left, 0, ir.right, is.cy};
    // A narrow index is moved right to leave room for the sign. With Unit() = 300, f is 120, so an
    // index 200 wide goes from 280 to 480 and the radicand starts at 720.
    if (is.cx < 4 * f) ir = {4 * f - is.cx, ir.top, 4 * f, ir.bottom};
    gdi_rect rr{ir.right + 2 * f, f, ir.right + 2 * f + rs.cx, f + rs.cy};
    // These 30 above and the 30 added to the height below are a margin, which Draw takes off again
    // before it draws the sign.
    ir.top += 30;
    ir.bottom += 30;
    rr.top += 30;
    rr.bottom += 30;
    first_->SetRect(ir);
    second_->SetRect(rr);
    gdi_rect u = UnionWithUnit({&ir, &rr});
    size_ = {f + u.width(), u.height() + 30};
    origin_ = {0, rr.top + second_->GetOrigin().y};
}

// Draws a thin short upstroke, a downstroke twice as thick, then the long upstroke and the bar in
// one polyline. c is half the thin pen's width, so the bar's upper edge stays inside r. Only the
// first select_pen result is kept, since that is the caller's pen to restore.
void formula_draw_radical(gdi_dc* dc, CNfContainer* root, int32_t x0, const gdi_rect& r, const gdi_rect& q) {
    bool bold = root->EndMark() && root->EndMark()->IsBold(nullptr);
    int32_t p = bold ? 22 : 12, c = bold ? 11 : 6;
    int32_t b = (4 * root->Unit()) / 10;
    gdi_color colour = root->GetColour();
    gdi_pen old = dc->select_pen({GDI_PS_SOLID, p, colour});
    dc->move_to(x0, q.bottom - 3 * b / 2);
    dc->line_to(x0 + b, q.bottom - 3 * b / 2 - b);
    dc->select_pen({GDI_PS_SOLID, 2 * p, colour});
    dc->move_to(x0 + b, q.bottom - 3 * b / 2 - b + c);
    dc->line_to(x0 + 2 * b, r.bottom - b / 4 - c);
    dc->select_pen({GDI_PS_SOLID, p, colour});
    gdi_point pts[3] = {{x0 + 2 * b, r.bottom - b / 4}, {x0 + 4 * b, r.top + c}, {r.right, r.top + c}};
    dc->polyline(pts);
    dc->select_pen(old);
}

bool CNfRoot::Draw(gdi_dc* dc, CECharacterAttribute** current) {
    bool ok = CEPartContainer::Draw(dc, current);
    gdi_rect r = part_rect(this), q = part_rect(second_), i = part_rect(first_);
    int32_t b = (4 * Unit()) / 10;
    r.top += 30;
    r.bottom -= 30;
    // The bar starts 4b after x0, thus b to the right of the index and b before the radicand.
    formula_draw_radical(dc, this, i.right - 3 * b, r, q);
    return ok;
}

// ---- square roots ----

void CNfRoot2::ArrangeHorizontal(gdi_dc*, CECharacterAttribute**) {
    GiveBoxesLine();
    int32_t a = (4 * Unit()) / 10;
    // The radicand starts 5.5a from the left. The bar starts at 5b for this root and at 4.5b for
    // CNfRoot3, so it always begins before the radicand.
    gdi_rect q = part_placed_at(a * 55 / 10, a, inner_);
    inner_->SetRect(q);
    gdi_rect u = UnionWithUnit({&q});
    size_ = {a + u.width(), u.height()};
    origin_ = {0, q.top + inner_->GetOrigin().y};
}

bool CNfRoot2::Draw(gdi_dc* dc, CECharacterAttribute** current) {
    bool ok = CEPartContainer::Draw(dc, current);
    gdi_rect r = part_rect(this), q = part_rect(inner_);
    int32_t b = (4 * Unit()) / 10;
    formula_draw_radical(dc, this, SignStart(r, b), r, q);
    return ok;
}
