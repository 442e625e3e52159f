/*
 * Lays out and draws the constructs that put a line or a shape on a single inner box: frames, the
 * blank frame with its text, the arrow, the circle, the strike lines and the underline.
 * ArrangeHorizontal places the inner box and sets size and origin from it; Draw draws the content
 * where it is wanted and then strokes the shape. Sums that could leave the coordinate range go
 * through formula_trunc or formula_clamp. The blank frame also needs Measure before Draw, as
 * Measure makes the font and the text size that Draw uses.
 */
#include "editors/formula/formula_frame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "editors/formula/formula_character.h"
#include "editors/formula/formula_class_record.h"
#include "editors/formula/formula_store.h"

FORMULA_CLASS_RECORD(CNfFrameContainer, &CNfNumericalFormula::klass, 100);
FORMULA_CLASS_RECORD(CNfBlankFrameContainer, &CNfFrameContainer::klass, 100);
FORMULA_CLASS_RECORD(CNfArrowFrameContainer, &CNfFrameContainer::klass, 100);
FORMULA_CLASS_RECORD(CNfCircleContainer, &CNfNumericalFormula::klass, 100);
FORMULA_CLASS_RECORD(CNfCancelLineContainer, &CNfNumericalFormula::klass, 100);
FORMULA_CLASS_RECORD(CNfReverseCancelLineContainer, &CNfCancelLineContainer::klass, 100);
FORMULA_CLASS_RECORD(CNfUnderLineContainer, &CNfNumericalFormula::klass, 100);

// Cuts towards zero, so 2.7 gives 2 and -2.7 gives -2. The clamp has to come before the cast, as
// casting a double that doesn't fit an int32_t is undefined; NaN would pass through the clamp and
// is caught first.
int32_t formula_trunc(double v) {
    if (std::isnan(v)) return 0;
    return int32_t(std::clamp(v, -double(kFormulaLayoutLimit), double(kFormulaLayoutLimit)));
}

namespace {

// Strokes with a solid pen of a width in the formula colour and a hollow
// brush, then restores both.
template <class F>
void stroke(gdi_dc* dc, CEPart* part, int32_t width, F draw) {
    gdi_pen old = dc->select_pen({GDI_PS_SOLID, width, part->GetColour()});
    // The shapes are drawn after the content, so a filled one would cover it.
    gdi_brush oldb = dc->select_brush({GDI_BS_NULL, 0, 0, {}});
    draw();
    dc->select_brush(oldb);
    dc->select_pen(old);
}

void line(gdi_dc* dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    dc->move_to(x0, y0);
    dc->line_to(x1, y1);
}

}  // namespace

// ---- CNfFrameContainer ----

gdi_size CNfFrameContainer::Nominal() const {
    // Without a CEEoc end mark the size stays zero, and margins given in percent of it vanish.
    gdi_size n{};
    if (auto* eoc = dynamic_cast<CEEoc*>(EndMark())) eoc->GetNominalCharSize(n);
    return n;
}

void CNfFrameContainer::ArrangeHorizontal(gdi_dc*, CECharacterAttribute**) {
    GiveBoxesLine();
    // Without an inner box, size and origin keep their former values.
    if (!inner_) return;
    gdi_size s = inner_->GetSize(), n = Nominal();
    // 100 units above and below the content besides the margins.
    int32_t t = formula_trunc(top_ / 100.0 * n.cy + 100), b = formula_trunc(bottom_ / 100.0 * n.cy + 100);
    // The margins are percentages of the nominal character size. With 50 percent and a nominal
    // size of 400 by 400 the top is 200 + 100 = 300, but the left only 200, as the fixed 100 is
    // for top and bottom.
    int32_t l = formula_trunc(left_ / 100.0 * n.cx), r = formula_trunc(right_ / 100.0 * n.cx);
    inner_->SetRect(placed_rect(l, t, s));
    // The sums are made in 64 bits and clamped afterwards, so they can't overflow.
    size_ = {formula_clamp(int64_t(s.cx) + l + r), formula_clamp(int64_t(s.cy) + t + b)};
    origin_ = {inner_->GetOrigin().x, formula_clamp(int64_t(inner_->GetOrigin().y) + t)};
}

bool CNfFrameContainer::Draw(gdi_dc* dc, CECharacterAttribute** current) {
    bool ok = CEPartContainer::Draw(dc, current);
    if (!inner_) return ok;
    gdi_rect r = part_rect(inner_);
    stroke(dc, this, 12, [&] { dc->rectangle(r.left, r.top, r.right, r.bottom); });
    return ok;
}

// ---- CNfBlankFrameContainer ----

void CNfBlankFrameContainer::serialize(arc_archive& ar) {
    CNfNumericalFormula::serialize(ar);
    ar.i32(shown_);
    ar.string(text_);
    ar.i32(type_);
    // The type is stored before the margins so that loading can tell the two forms apart here.
    // Type 1 becomes 11, and the return keeps the margins from being read out of data that belongs
    // to whatever follows. Saved again, such a frame is written in the newer form.
    if (ar.is_loading() && type_ < 10) {
        // The older form: the types 0 to 2 and no margins.
        type_ += 10;
        top_ = bottom_ = left_ = right_ = equal_tb_ = equal_lr_ = 0;
        return;
    }
    ar.i32(top_);
    ar.i32(bottom_);
    ar.i32(left_);
    ar.i32(right_);
    ar.i32(equal_tb_);
    ar.i32(equal_lr_);
    if (ar.is_loading()) {
        // The blank-frame dialog gives margins of 0 to 200 percent; a file
        // carrying others (a damaged one) would lay the frame out beyond
        // the coordinates a part file can hold, and the formula saved from
        // it could not be read again.
        for (int32_t* m : {&top_, &bottom_, &left_, &right_})
            *m = std::clamp(*m, 0, kBlankFrameMarginMax);
    }
}

// The right margin comes before the left one in these arguments, while the file holds the left one
// first.
void CNfBlankFrameContainer::SetBlankFrameMargins(int top, int bottom, int right, int left, int equal_tb,
                                                  int equal_lr) {
    top_ = top;
    bottom_ = bottom;
    right_ = right;
    left_ = left;
    equal_tb_ = equal_tb;
    equal_lr_ = equal_lr;
}

void CNfBlankFrameContainer::Measure(gdi_dc* dc, CECharacterAttribute** current) {
    if (type_ != kBlankBoxOnly) {
        // The text in "ＭＳ Ｐ明朝", half or four fifths of the frame's size.
        CECharacterAttribute* a = formula_box_attribute(this);
        // Without an attribute the size is taken as 105, which gives 52 for the text at the top
        // left and 84 for the other.
        int s = a ? a->Size() : 105;
        int size = type_ == kBlankTextTopLeft ? int(s * 0.5) : int(s * 0.8);
        text_attribute_ = CECharacterAttributeManager::GetInstance().MakeAttribute(kFacePMincho, size, 0, 0);
        // Measured on the device the formula is laid out on, so that every
        // drawing of it (the screen, the picture) centres the text alike.
        gdi_font old = dc->select_font(text_attribute_->GetFont());
        text_extent_ = dc->text_extent(dc->decode_bytes(text_));
        dc->select_font(old);
    }
    CNfFrameContainer::Measure(dc, current);
}

bool CNfBlankFrameContainer::Draw(gdi_dc* dc, CECharacterAttribute** current) {
    bool ok = true;
    // Content and text exclude each other: a shown frame draws its content, a hidden one its text
    // further down. The rectangle is drawn in both cases.
    if (shown_) ok = CEPartContainer::Draw(dc, current);
    if (!inner_) return ok;
    gdi_rect r = part_rect(inner_);
    gdi_size n = Nominal();
    // The box is the content's rectangle widened by the percentage margins alone; the fixed 100
    // units of the layout stay outside the line.
    gdi_rect box{formula_trunc(r.left - left_ / 100.0 * n.cx), formula_trunc(r.top - top_ / 100.0 * n.cy),
                 formula_trunc(r.right + right_ / 100.0 * n.cx),
                 formula_trunc(r.bottom + bottom_ / 100.0 * n.cy)};
    if (type_ != kBlankBoxOnly && text_attribute_) {
        // current is the attribute whose font is selected on the device. The font is changed only
        // if the look differs, and current has to follow, or the next part would draw in this
        // font.
        if (!*current || !(*current == text_attribute_.get() || (*current)->SameLook(*text_attribute_))) {
            dc->select_font(text_attribute_->GetFont());
            *current = text_attribute_.get();
        }
        gdi_point offset{};
        if (type_ == kBlankTextTopLeft) {
            offset = {20, 10};
        } else if (type_ == kBlankTextCentred) {
            // In a box 1000 wide, a text 400 wide starts at 500 - 200 = 300.
            offset = {box.width() / 2 - text_extent_.cx / 2, box.height() / 2 - text_extent_.cy / 2};
        }
        if (!shown_)
            dc->text_out_bytes(formula_clamp(int64_t(box.left) + offset.x),
                               formula_clamp(int64_t(box.top) + offset.y), text_);
    }
    stroke(dc, this, 12, [&] { dc->rectangle(box.left, box.top, box.right, box.bottom); });
    return ok;
}

// ---- CNfArrowFrameContainer ----

void CNfArrowFrameContainer::serialize(arc_archive& ar) {
    CNfNumericalFormula::serialize(ar);
    ar.i32(direction_);
}

bool CNfArrowFrameContainer::Draw(gdi_dc* dc, CECharacterAttribute**) {
    // The content only sets the arrow's length: it is never drawn.
    if (!inner_) return true;
    gdi_rect r = part_rect(inner_);
    int32_t y = r.top + (r.bottom - r.top) / 2;
    // Four percent of the content's height, but at least 12: a height of 400 gives 16, and
    // anything up to 300 gives 12.
    int32_t width = std::max(12, formula_trunc((r.bottom - r.top) * 0.04));
    gdi_color c = GetColour();
    stroke(dc, this, width, [&] {
        // The shaft stops at the head's notch, 91 from the edge, and not at the tip, 31 from it,
        // so that a thick line doesn't blunt the point.
        if (direction_)
            line(dc, r.left + 31, y, r.right - 91, y);
        else
            line(dc, r.left + 91, y, r.right - 31, y);
    });
    // The head: tip, upper barb, notch, lower barb.
    gdi_point head[4];
    if (direction_) {
        head[0] = {r.right - 31, y};
        head[1] = {r.right - 151, y - 140};
        head[2] = {r.right - 91, y};
        head[3] = {r.right - 151, y + 140};
    } else {
        head[0] = {r.left + 31, y};
        head[1] = {r.left + 151, y - 140};
        head[2] = {r.left + 91, y};
        head[3] = {r.left + 151, y + 140};
    }
    // The outline has the same colour as the filling, so the head looks like one solid shape.
    gdi_pen old = dc->select_pen({GDI_PS_SOLID, 1, c});
    gdi_brush oldb = dc->select_brush({GDI_BS_SOLID, c, 0, {}});
    dc->polygon(head);
    dc->select_brush(oldb);
    dc->select_pen(old);
    return true;
}

// ---- CNfCircleContainer ----

int CNfCircleContainer::Init(int) {
    // The level asked for is ignored: the content of a circle is always made at level 5.
    return CNfNumericalFormula::Init(5);
}

void CNfCircleContainer::ArrangeHorizontal(gdi_dc*, CECharacterAttribute**) {
    GiveBoxesLine();
    if (!inner_) return;
    gdi_size s = inner_->GetSize();
    // The circumradius of the square around the content, and 2 more.
    int32_t side = std::max(s.cx, s.cy);
    // Half the diagonal of the square, rounded up. A side of 400 gives 283 + 2 = 285, a diameter
    // of 570, and content of that width starts at 85.
    int32_t radius = formula_trunc(std::ceil(side / (2 * std::sin(std::numbers::pi / 4))) + 2);
    int32_t d = formula_clamp(2 * int64_t(radius));
    int32_t x = (d - s.cx) / 2, y = (d - s.cy) / 2;
    inner_->SetRect(placed_rect(x, y, s));
    size_ = {d, d};
    // The vertical origin is the content's lower edge, not the content's own origin: 285 + 200 =
    // 485 for content 400 high.
    origin_ = {inner_->GetOrigin().x, d / 2 + s.cy / 2};
}

bool CNfCircleContainer::Draw(gdi_dc* dc, CECharacterAttribute** current) {
    bool ok = CEPartContainer::Draw(dc, current);
    gdi_rect r = part_rect(this);
    stroke(dc, this, 12, [&] { dc->ellipse(r.left, r.top, r.right, r.bottom); });
    return ok;
}

// ---- strike lines and the underline ----

void CNfCancelLineContainer::ArrangeHorizontal(gdi_dc*, CECharacterAttribute**) {
    GiveBoxesLine();
    if (!inner_) return;
    // The strike line crosses the content and takes no room, so size and origin are those of the
    // content.
    size_ = inner_->GetSize();
    origin_ = inner_->GetOrigin();
    inner_->SetRect(placed_rect(0, 0, size_));
}

bool CNfCancelLineContainer::Draw(gdi_dc* dc, CECharacterAttribute** current) {
    bool ok = CEPartContainer::Draw(dc, current);
    gdi_rect r = part_rect(this);
    // Direction 0 runs from the top right to the bottom left, 1 from the top left to the bottom
    // right; with other values no line is drawn.
    stroke(dc, this, 12, [&] {
        if (direction_ == 0)
            line(dc, r.right, r.top, r.left, r.bottom);
        else if (direction_ == 1)
            line(dc, r.left, r.top, r.right, r.bottom);
    });
    return ok;
}

void CNfUnderLineContainer::ArrangeHorizontal(gdi_dc*, CECharacterAttribute**) {
    GiveBoxesLine();
    if (!inner_) return;
    gdi_size s = inner_->GetSize();
    origin_ = inner_->GetOrigin();
    inner_->SetRect(placed_rect(0, 0, s));
    // The 100 more are below the content, so the origin stays the same and the underlined text
    // keeps its place on the line.
    size_ = {s.cx, formula_clamp(int64_t(s.cy) + 100)};
}

bool CNfUnderLineContainer::Draw(gdi_dc* dc, CECharacterAttribute** current) {
    bool ok = CEPartContainer::Draw(dc, current);
    if (!inner_) return ok;
    gdi_rect r = part_rect(inner_);
    // The line runs along the content's lower edge, so the added 100 units lie below it.
    stroke(dc, this, 12, [&] { line(dc, r.left, r.bottom, r.right, r.bottom); });
    return ok;
}
