/*
 * Fits superscripts and subscripts to the part beside their wrapper. Each layout first finds the
 * base again through FindBase, measures it if it follows the script, and then derives the
 * construct's size, baseline and box places from the base's height. Without a base, a single
 * script keeps the plain container layout and a double one stacks its two boxes. Only the side is
 * stored for the fitting, as the base and the place of the gap follow from it.
 */
#include "editors/formula/formula_script.h"

#include "editors/formula/formula_class_record.h"
#include "editors/formula/formula_store.h"

FORMULA_CLASS_RECORD(CNfFitContainer, &CNfNumericalFormula::klass, 100);
FORMULA_CLASS_RECORD(CNfUpperFormula, &CNfFitContainer::klass, 100);
FORMULA_CLASS_RECORD(CNfBottomFormula, &CNfFitContainer::klass, 100);
FORMULA_CLASS_RECORD(CNfUpperBottomFormula, &CNfFitContainer::klass, 100);

void CNfFitContainer::serialize(arc_archive& ar) {
    CNfNumericalFormula::serialize(ar);
    ar.i32(side_);
}

// The gap lies between script and base: in front of the box when the base comes before, behind it
// when the base comes after. Without a base it stays in front.
void CNfFitContainer::FindBase() {
    gap_first_ = 1;
    CEPart* wrapper = GetParent();
    base_ = nullptr;
    if (!wrapper) return;
    if (side_ == 1) {
        base_ = wrapper->GetPrevious();
    } else {
        base_ = wrapper->GetNext();
        if (base_) gap_first_ = 0;
    }
}

CEPart* CNfFitContainer::NeighbourBase() const {
    CEPart* wrapper = GetParent();
    if (!wrapper) return nullptr;
    return side_ == 1 ? wrapper->GetPrevious() : wrapper->GetNext();
}

// A base after the wrapper has not had its turn in the line's measuring yet, so its size could be
// out of date.
void CNfFitContainer::MeasureFollowingBase(gdi_dc* dc, CECharacterAttribute** current) {
    if (side_ == 0 && base_) base_->Measure(dc, current);
}

CEPart* CNfFitContainer::HitTest(int32_t x, int32_t y) {
    gdi_rect r;
    GetRect(r);
    if (formula_in_rect(r, x, y) && IsInFormulaFrame()) return CEContainer::HitTest(x, y);
    return nullptr;
}

void CNfFitContainer::ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) {
    FindBase();
    CNfContainer::ArrangeHorizontal(dc, current);
}

int CNfUpperFormula::Init(int level) {
    return InitWithClass(CNfUpperContainer::klass, level);
}

int CNfBottomFormula::Init(int level) {
    return InitWithClass(CNfBottomContainer::klass, level);
}

void CNfUpperFormula::ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) {
    CNfFitContainer::ArrangeHorizontal(dc, current);
    if (!HasBase()) return;
    MeasureFollowingBase(dc, current);
    GiveBoxesLine();
    int32_t g = Unit() / 5, x0 = gap_first_ ? g : 0;
    gdi_size s = inner_->GetSize(), b = base_->GetSize();
    origin_ = base_->GetOrigin();
    size_ = {g + s.cx, b.cy};
    // The box's bottom may reach down to three quarters of the base's height; what is taller grows
    // upwards and moves the baseline down. Base 400 and script 350 give f = 50 and a height of
    // 450.
    int32_t f = s.cy - (3 * b.cy) / 4;
    if (f > 0) {
        origin_.y += f;
        size_.cy += f;
    }
    inner_->SetRect({x0, 0, x0 + s.cx, s.cy});
}

void CNfBottomFormula::ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) {
    CNfFitContainer::ArrangeHorizontal(dc, current);
    if (!HasBase()) return;
    MeasureFollowingBase(dc, current);
    GiveBoxesLine();
    int32_t g = Unit() / 5, x0 = gap_first_ ? g : 0;
    gdi_size s = inner_->GetSize(), b = base_->GetSize();
    origin_ = base_->GetOrigin();
    size_ = {s.cx + g, b.cy};
    // Mirrors the superscript: the excess extends the construct downwards, so the baseline stays
    // the base's. Base 400 and script 350 give a height of 450 and a box from 100 to 450.
    int32_t f = s.cy - (3 * b.cy) / 4;
    if (f > 0) size_.cy += f;
    inner_->SetRect({x0, size_.cy - s.cy, x0 + s.cx, size_.cy});
}

void CNfUpperBottomFormula::serialize(arc_archive& ar) {
    CNfFitContainer::serialize(ar);
    formula_object_field(ar, upper_, CNfUpperContainer::klass);
    formula_object_field(ar, lower_, CNfBottomContainer::klass);
}

// Init makes the upper box the inner one, and loaded data must show the same; both boxes must also
// be children of this construct.
bool CNfUpperBottomFormula::AfterLoad() {
    return CNfFitContainer::AfterLoad() && OwnsChild(upper_) && OwnsChild(lower_) && upper_ == inner_;
}

int CNfUpperBottomFormula::Init(int level) {
    int r = InitWithClass(CNfUpperContainer::klass, level);
    if (r != 1) return r;
    upper_ = static_cast<CNfContainer*>(inner_);
    CNfBottomContainer* lower = nullptr;
    r = AddBox(lower, level);
    lower_ = lower;
    return r;
}

// Only the step from the lower box stays inside; from anywhere else the caret goes to the place
// before the construct.
CEPart* CNfUpperBottomFormula::PartAbove(CEPart* child) {
    if (child == lower_) return formula_start_of(upper_);
    return formula_before_construct(this);
}

CEPart* CNfUpperBottomFormula::PartBelow(CEPart* child) {
    if (child == upper_) return formula_start_of(lower_);
    return formula_before_construct(this);
}

void CNfUpperBottomFormula::ArrangeHorizontal(gdi_dc* dc, CECharacterAttribute** current) {
    FindBase();
    GiveBoxesLine();
    int32_t g = Unit() / 5, x0 = gap_first_ ? g : 0;
    gdi_size u = upper_->GetSize(), l = lower_->GetSize();
    if (!HasBase()) {
        gdi_rect ur{x0, 0, x0 + u.cx, u.cy}, lr{x0, u.cy, x0 + l.cx, u.cy + l.cy};
        upper_->SetRect(ur);
        lower_->SetRect(lr);
        gdi_rect un{std::min(ur.left, lr.left), 0, std::max(ur.right, lr.right), lr.bottom};
        size_ = {g + un.width(), un.height()};
        // The baseline runs through the middle of the lower box: heights of 200 and 160 put it at
        // 280.
        origin_ = {0, u.cy + l.cy / 2};
        return;
    }
    MeasureFollowingBase(dc, current);
    gdi_size b = base_->GetSize();
    origin_ = base_->GetOrigin();
    int32_t height = b.cy;
    // Each box may take half the base's height and anything beyond that adds to the construct, so
    // the boxes can meet but not overlap. Base 400, upper 250 and lower 220 give 400 + 50 + 20 =
    // 470, with the boxes meeting at 250.
    int32_t f = u.cy - b.cy / 2;
    if (f > 0) {
        origin_.y += f;
        height += f;
    }
    if (l.cy - b.cy / 2 > 0) height += l.cy - b.cy / 2;
    gdi_rect ur{x0, 0, x0 + u.cx, u.cy}, lr{x0, height - l.cy, x0 + l.cx, height};
    gdi_rect un = UnionWithUnit({&ur, &lr});
    size_ = {un.width(), un.height()};
    if (gap_first_ == 0) {
        size_.cx = g + un.width();
        // A pre-script stands right-aligned against its base.
        int32_t right = std::max(ur.right, lr.right);
        ur = {right - u.cx, ur.top, right, ur.bottom};
        lr = {right - l.cx, lr.top, right, lr.bottom};
    }
    upper_->SetRect(ur);
    lower_->SetRect(lr);
}
