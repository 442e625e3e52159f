/*
 * Builds, stores, navigates and arranges constructs made of a sign symbol, a body and up to two
 * limit boxes. Init creates the children in a fixed order and stops at the first result other than
 * 1; after loading, AfterLoad checks that the same pointers are children. The caret functions turn
 * a child and a direction into the next part to stand on. Each ArrangeHorizontal works out its
 * rectangles from the measured sizes before it sets them, and takes the construct's baseline from
 * the body.
 */
#include "editors/formula/formula_large_operator.h"

#include <algorithm>

#include "editors/formula/formula_class_record.h"
#include "editors/formula/formula_store.h"

FORMULA_CLASS_RECORD(CNfIntegral, &CNfContainer::klass, 100);
FORMULA_CLASS_RECORD(CNfSigma, &CNfContainer::klass, 100);
FORMULA_CLASS_RECORD(CNfIndefiniteIntegral, &CNfContainer::klass, 100);
FORMULA_CLASS_RECORD(CNfLimit, &CNfContainer::klass, 100);

namespace {

gdi_rect placed(int32_t left, int32_t top, int32_t width, const CEPart* p) {
    return {left, top, left + width, top + p->GetSize().cy};
}

gdi_rect placed(int32_t left, int32_t top, const CEPart* p) {
    return placed(left, top, p->GetSize().cx, p);
}

// A limit box that holds only its end mark counts as 80 wide for placing.
int32_t limit_width(const CNfContainer* box) {
    return box->ChildCount() <= 1 ? 80 : box->GetSize().cx;
}

}  // namespace

// Returns 1, or the failing result of InitWithText. On failure the symbol is deleted and the
// caller's pointer set to null before anything was inserted, so the construct's children stay as
// they were.
int formula_add_sign(CNfContainer* construct, CNfSymbol*& sign, std::string_view text, int level, int cls,
                     int large) {
    sign = new CNfSymbol;
    int r = sign->InitWithText(text, level, cls, large);
    if (r != 1) {
        delete sign;
        sign = nullptr;
        return r;
    }
    construct->InsertBefore(construct->EndMark(), sign);
    return 1;
}

// ---- integral and sum ----

int CNfLimitsConstruct::InitWith(int level, std::string_view sign, int large) {
    int r = CNfContainer::Init(level);
    // AddBox hands the new box back through its argument, so the two limits need pointers of their
    // own box types before they can go into the plain container members.
    CNfUpperContainer* upper = nullptr;
    CNfBottomContainer* lower = nullptr;
    if (r == 1) r = AddBox(upper, level);
    upper_ = upper;
    if (r == 1) r = formula_add_sign(this, sign_, sign, level, 7, large);
    if (r == 1) r = AddBox(lower, level);
    lower_ = lower;
    if (r == 1) r = AddBox(body_, level);
    return r;
}

void CNfLimitsConstruct::serialize(arc_archive& ar) {
    CNfContainer::serialize(ar);
    formula_object_field(ar, upper_, CNfUpperContainer::klass);
    formula_object_field(ar, sign_, CNfSymbol::klass);
    formula_object_field(ar, lower_, CNfBottomContainer::klass);
    formula_object_field(ar, body_, CNfContainer::klass);
}

bool CNfLimitsConstruct::AfterLoad() {
    // Layout and the caret functions use all four pointers without a null test, so a construct
    // lacking one has to be refused here.
    return CNfContainer::AfterLoad() && OwnsChild(upper_) && OwnsChild(sign_) && OwnsChild(lower_) &&
           OwnsChild(body_);
}

CEPart* CNfLimitsConstruct::PartLeftOf(CEPart* child) {
    // Going left from the body enters the wider limit: widths 80 and 200 lead to the lower one,
    // and equal widths to the upper. From a limit the caret leaves the construct.
    if (child == body_)
        return formula_end_of(upper_->GetSize().cx < lower_->GetSize().cx ? lower_ : upper_);
    return formula_before_construct(this);
}

CEPart* CNfLimitsConstruct::PartRightOf(CEPart* child) {
    if (child == body_) return formula_after_construct(this);
    return formula_start_of(body_);
}

// From the body the caret lands at a limit's end, the side next to the body; between the limits it
// lands at the start. From the upper limit it leaves in front of the construct. PartBelow mirrors
// this.
CEPart* CNfLimitsConstruct::PartAbove(CEPart* child) {
    if (child == lower_) return formula_start_of(upper_);
    if (child == body_) return formula_end_of(upper_);
    return formula_before_construct(this);
}

CEPart* CNfLimitsConstruct::PartBelow(CEPart* child) {
    if (child == upper_) return formula_start_of(lower_);
    if (child == body_) return formula_end_of(lower_);
    return formula_before_construct(this);
}

CEPart* CNfLimitsConstruct::LastCaretPart() {
    return formula_end_of(body_);
}

void CNfIntegral::ArrangeHorizontal(gdi_dc*, CECharacterAttribute**) {
    GiveBoxesLine();
    gdi_size s = sign_->GetSize(), u = upper_->GetSize(), l = lower_->GetSize();
    gdi_rect ur = placed(s.cx + s.cx / 10, 0, limit_width(upper_), upper_);
    // The sign starts a fifth of the upper limit's height down, or two fifths when that limit is
    // taller than a third of the sign. With a sign 900 high, a limit of 200 gives 40 and one of
    // 400 gives 80 + 80 = 160.
    int32_t sign_top = u.cy / 5;
    if (s.cy / 3 < u.cy) sign_top += u.cy / 5;
    gdi_rect sr = placed(0, sign_top, sign_);
    // The lower limit is centred at 21/30 of the sign's bottom edge. A bottom of 1060 gives 742,
    // so a limit 400 high has its top at 542.
    gdi_rect lr = placed(3 * s.cx / 5, (sr.bottom * 21) / 30 - l.cy / 2, limit_width(lower_), lower_);
    int32_t middle = sr.top + s.cy / 2;
    // The body's baseline goes to the middle of the sign's height, so a tall body can reach above
    // zero; then all four rectangles move down by the same amount and keep their relation.
    gdi_rect br = placed(std::max(ur.right, lr.right), middle - body_->GetOrigin().y, body_);
    if (br.top < 0) {
        int32_t d = -br.top;
        for (gdi_rect* r : {&ur, &sr, &lr, &br}) {
            r->top += d;
            r->bottom += d;
        }
    }
    // The limit boxes keep their own widths; only their places count 80.
    ur.right = ur.left + u.cx;
    lr.right = lr.left + l.cx;
    upper_->SetRect(ur);
    sign_->SetRect(sr);
    lower_->SetRect(lr);
    body_->SetRect(br);
    gdi_rect un = UnionWithUnit({&ur, &lr, &br});
    size_ = {un.width(), un.height()};
    origin_ = {0, br.top + body_->GetOrigin().y};
}

void CNfSigma::ArrangeHorizontal(gdi_dc*, CECharacterAttribute**) {
    GiveBoxesLine();
    gdi_size s = sign_->GetSize(), u = upper_->GetSize(), l = lower_->GetSize();
    // The column is as wide as its widest member and the others are centred in it: widths 100, 300
    // and 200 give left edges 0 + 100, 0 and 50.
    int32_t c = std::max({u.cx, s.cx, l.cx});
    gdi_rect ur = placed((c - u.cx) / 2, 0, upper_);
    gdi_rect sr = placed((c - s.cx) / 2, u.cy, sign_);
    // The lower limit hangs 20 below the sign's baseline, not below its cell, so it may overlap
    // the space under the glyph.
    gdi_rect lr = placed((c - l.cx) / 2, sr.top + sign_->GetOrigin().y + 20, lower_);
    // The body starts at the sign's right edge and not at the column's, so a limit wider than the
    // sign reaches over or under the body.
    gdi_rect br = placed(sr.right, sr.top + (s.cy * 11) / 20 - body_->GetOrigin().y, body_);
    ShiftDown({&ur, &sr, &lr, &br});
    upper_->SetRect(ur);
    sign_->SetRect(sr);
    lower_->SetRect(lr);
    body_->SetRect(br);
    gdi_rect un = UnionWithUnit({&ur, &sr, &lr, &br});
    size_ = {un.width(), un.height()};
    origin_ = {0, br.top + body_->GetOrigin().y};
}

// ---- indefinite integral ----

int CNfIndefiniteIntegral::Init(int level) {
    int r = CNfContainer::Init(level);
    if (r == 1) r = formula_add_sign(this, sign_, "R", level, 7, 1);
    if (r == 1) r = AddBox(body_, level);
    return r;
}

void CNfIndefiniteIntegral::serialize(arc_archive& ar) {
    CNfContainer::serialize(ar);
    formula_object_field(ar, sign_, CNfSymbol::klass);
    formula_object_field(ar, body_, CNfContainer::klass);
}

bool CNfIndefiniteIntegral::AfterLoad() {
    return CNfContainer::AfterLoad() && OwnsChild(sign_) && OwnsChild(body_);
}

// The body is the only box here, so each direction leaves the construct: right goes behind it, the
// others in front.
CEPart* CNfIndefiniteIntegral::PartLeftOf(CEPart*) {
    return formula_before_construct(this);
}
CEPart* CNfIndefiniteIntegral::PartRightOf(CEPart*) {
    return formula_after_construct(this);
}
CEPart* CNfIndefiniteIntegral::PartAbove(CEPart*) {
    return formula_before_construct(this);
}
CEPart* CNfIndefiniteIntegral::PartBelow(CEPart*) {
    return formula_before_construct(this);
}
CEPart* CNfIndefiniteIntegral::LastCaretPart() {
    return formula_end_of(body_);
}

void CNfIndefiniteIntegral::ArrangeHorizontal(gdi_dc*, CECharacterAttribute**) {
    GiveBoxesLine();
    gdi_size s = sign_->GetSize();
    gdi_rect sr = placed(0, 0, sign_);
    gdi_rect br = placed(s.cx + s.cx / 10, s.cy / 2 - body_->GetOrigin().y, body_);
    ShiftDown({&sr, &br});
    sign_->SetRect(sr);
    body_->SetRect(br);
    // The lowest fifth of the sign does not count towards the height: a sign 900 high is measured
    // as 720.
    gdi_rect raised{sr.left, sr.top, sr.right, sr.bottom - s.cy / 5};
    gdi_rect un = UnionWithUnit({&br, &raised});
    size_ = {un.width(), un.height()};
    origin_ = {0, br.top + body_->GetOrigin().y};
}

// ---- limit ----

int CNfLimit::Init(int level) {
    int r = CNfContainer::Init(level);
    CNfBottomContainer* lower = nullptr;
    // The sign goes in first and so is the first child, which is how callers can reach it without
    // an accessor.
    if (r == 1) r = formula_add_sign(this, sign_, "lim", level, 3, 0);
    if (r == 1) r = AddBox(lower, level);
    lower_ = lower;
    if (r == 1) r = AddBox(body_, level);
    return r;
}

void CNfLimit::serialize(arc_archive& ar) {
    CNfContainer::serialize(ar);
    formula_object_field(ar, sign_, CNfSymbol::klass);
    formula_object_field(ar, lower_, CNfBottomContainer::klass);
    formula_object_field(ar, body_, CNfContainer::klass);
}

bool CNfLimit::AfterLoad() {
    return CNfContainer::AfterLoad() && OwnsChild(sign_) && OwnsChild(lower_) && OwnsChild(body_);
}

CEPart* CNfLimit::PartLeftOf(CEPart* child) {
    if (child == body_) return formula_end_of(lower_);
    return formula_before_construct(this);
}
CEPart* CNfLimit::PartRightOf(CEPart* child) {
    if (child == body_) return formula_after_construct(this);
    return formula_start_of(body_);
}
// The lower limit is the body's only neighbour, so up and down both lead to its end.
CEPart* CNfLimit::PartAbove(CEPart* child) {
    if (child == body_) return formula_end_of(lower_);
    return formula_before_construct(this);
}
CEPart* CNfLimit::PartBelow(CEPart* child) {
    return PartAbove(child);
}
CEPart* CNfLimit::LastCaretPart() {
    return formula_end_of(body_);
}

void CNfLimit::ArrangeHorizontal(gdi_dc*, CECharacterAttribute**) {
    GiveBoxesLine();
    gdi_size s = sign_->GetSize(), l = lower_->GetSize();
    int32_t c = std::max(s.cx, l.cx);
    gdi_rect sr = placed((c - s.cx) / 2, 0, sign_);
    gdi_rect lr = placed((c - l.cx) / 2, sr.bottom - 5, lower_);
    // The body clears the whole column and shares the sign's baseline. With a sign ascent of 300
    // and a body ascent of 450 its top is -150, so everything moves down 150 and the baseline ends
    // at 450.
    gdi_rect br = placed(c, sr.top + sign_->GetOrigin().y - body_->GetOrigin().y, body_);
    if (br.top < 0) {
        int32_t d = -br.top;
        for (gdi_rect* r : {&sr, &lr, &br}) {
            r->top += d;
            r->bottom += d;
        }
    }
    sign_->SetRect(sr);
    lower_->SetRect(lr);
    body_->SetRect(br);
    gdi_rect un = UnionWithUnit({&sr, &lr, &br});
    size_ = {un.width(), un.height()};
    origin_ = {0, br.top + body_->GetOrigin().y};
}
