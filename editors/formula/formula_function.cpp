/*
 * Builds the function-like constructs, stores them, moves the caret through them and places their
 * parts. A construct keeps its parts twice, as children in left-to-right order and as direct
 * pointers; the Init functions set up both and go on only while each step answers 1. Saving and
 * loading pass the container first and the pointers after it, and AfterLoad then checks that the
 * pointers agree with the tree. ArrangeHorizontal reads the parts' sizes and origins, so they must
 * be known by then, and sets size_ and origin_ from the placed rectangles. The function range
 * differs in that boxes and fixed parts can leave the tree while the construct still owns them.
 */
#include "editors/formula/formula_function.h"

#include <algorithm>

#include "editors/formula/formula_class_record.h"
#include "editors/formula/formula_large_operator.h"
#include "editors/formula/formula_store.h"

// The second argument names the parent record and follows the C++ base class, so CNfSin2 and
// CNfSin3 hang under CNfSin.
FORMULA_CLASS_RECORD(CNfSin, &CNfContainer::klass, 100);
FORMULA_CLASS_RECORD(CNfSin2, &CNfSin::klass, 100);
FORMULA_CLASS_RECORD(CNfSin3, &CNfSin::klass, 100);
FORMULA_CLASS_RECORD(CNfLogarithm, &CNfContainer::klass, 100);
FORMULA_CLASS_RECORD(CNfCommonLogarithm, &CNfContainer::klass, 100);
FORMULA_CLASS_RECORD(CNfProbability, &CNfContainer::klass, 100);
FORMULA_CLASS_RECORD(CNfFunctionRange, &CNfContainer::klass, 100);

namespace {

// Gives an index box with at most one child a fixed width of 80, so that it keeps a visible place;
// a fuller box uses its measured width.
int32_t index_width(const CNfContainer* box) {
    return box->ChildCount() <= 1 ? 80 : box->GetSize().cx;
}

}  // namespace

// ---- CNfSin ----

int CNfSin::InitWithName(std::string_view text, int level) {
    int r = CNfContainer::Init(level);
    // The name must be added before the argument, since the order of the children is the order of
    // the caret and of the drawing from left to right.
    if (r == 1) r = formula_add_sign(this, name_, text, level, 3, 0);
    if (r == 1) r = AddBox(argument_, level);
    return r;
}

void CNfSin::serialize(arc_archive& ar) {
    CNfContainer::serialize(ar);
    // The order of the fields is the stored format, the same for reading and writing. CNfSin2
    // appends its own field after these.
    formula_object_field(ar, name_, CNfSymbol::klass);
    formula_object_field(ar, argument_, CNfContainer::klass);
}

// A loaded construct is accepted only when both pointers refer to its own children; the layout and
// the caret functions use them without a further test.
bool CNfSin::AfterLoad() {
    return CNfContainer::AfterLoad() && OwnsChild(name_) && OwnsChild(argument_);
}

CEPart* CNfSin::PartLeftOf(CEPart*) {
    return formula_before_construct(this);
}
CEPart* CNfSin::PartRightOf(CEPart*) {
    return formula_after_construct(this);
}
CEPart* CNfSin::LastCaretPart() {
    return formula_end_of(argument_);
}

void CNfSin::ArrangeHorizontal(gdi_dc*, CECharacterAttribute**) {
    GiveBoxesLine();
    gdi_rect nr = part_placed_at(0, 0, name_);
    // The argument's top is chosen so that both origins lie at one height. With a name origin of
    // 30 and an argument origin of 50 the top is -20, which is why the rectangles are shifted down
    // together before they are set.
    gdi_rect ar = part_placed_at(name_->GetSize().cx, name_->GetOrigin().y - argument_->GetOrigin().y, argument_);
    ShiftDown({&nr, &ar});
    name_->SetRect(nr);
    argument_->SetRect(ar);
    gdi_rect u = UnionWithUnit({&nr, &ar});
    size_ = {u.width(), u.height()};
    // The construct's origin is read from the argument after the shift, so text next to the
    // construct lines up with the argument and thereby with the name.
    origin_ = {0, ar.top + argument_->GetOrigin().y};
}

// ---- CNfSin2 ----

int CNfSin2::InitWithName(std::string_view text, int level) {
    int r = CNfSin::InitWithName(text, level);
    if (r != 1) return r;
    auto* e = new CNfUpperContainer;
    r = e->Init(level);
    if (r != 1) {
        // The box has no parent yet, so nothing else would free it. After InsertBefore it belongs
        // to the tree.
        delete e;
        return r;
    }
    // The base class has already added the argument; inserting in front of it gives the order
    // name, exponent, argument.
    InsertBefore(argument_, e);
    exponent_ = e;
    return 1;
}

void CNfSin2::serialize(arc_archive& ar) {
    CNfSin::serialize(ar);
    formula_object_field(ar, exponent_, CNfUpperContainer::klass);
}

bool CNfSin2::AfterLoad() {
    return CNfSin::AfterLoad() && OwnsChild(exponent_);
}

// Leaving the argument to the left enters the exponent at its end; from the exponent the caret
// leaves the construct. PartRightOf is the mirror image.
CEPart* CNfSin2::PartLeftOf(CEPart* child) {
    if (child == argument_) return formula_end_of(exponent_);
    return formula_before_construct(this);
}

CEPart* CNfSin2::PartRightOf(CEPart* child) {
    if (child == exponent_) return formula_start_of(argument_);
    return formula_after_construct(this);
}

// Up and down also connect the two boxes, since the exponent stands higher than the argument;
// other moves go to the general horizontal container.
CEPart* CNfSin2::PartAbove(CEPart* child) {
    if (child == argument_) return formula_end_of(exponent_);
    return CEHorizontalContainer::PartAbove(child);
}

CEPart* CNfSin2::PartBelow(CEPart* child) {
    if (child == exponent_) return formula_start_of(argument_);
    return CEHorizontalContainer::PartBelow(child);
}

void CNfSin2::ArrangeHorizontal(gdi_dc*, CECharacterAttribute**) {
    GiveBoxesLine();
    gdi_rect nr = part_placed_at(0, 0, name_);
    // The exponent's top is level with the top of the name, whatever its own origin is; only the
    // argument is aligned by origin.
    gdi_rect er = part_placed_at(name_->GetSize().cx, 0, exponent_);
    gdi_rect ar = part_placed_at(name_->GetSize().cx + exponent_->GetSize().cx,
                         name_->GetOrigin().y - argument_->GetOrigin().y, argument_);
    ShiftDown({&nr, &er, &ar});
    name_->SetRect(nr);
    exponent_->SetRect(er);
    argument_->SetRect(ar);
    gdi_rect u = UnionWithUnit({&nr, &er, &ar});
    size_ = {u.width(), u.height()};
    origin_ = {0, ar.top + argument_->GetOrigin().y};
}

// ---- CNfSin3 ----

int CNfSin3::InitWithName(std::string_view text, int level) {
    // Goes past CNfSin::InitWithName, which would add a plain argument box. Here the box after the
    // name must be a CNfUpperContainer.
    int r = CNfContainer::Init(level);
    if (r == 1) r = formula_add_sign(this, name_, text, level, 11, 0);
    CNfUpperContainer* e = nullptr;
    if (r == 1) r = AddBox(e, level);
    // The raised box takes the argument's slot, so the loading, saving and caret functions
    // inherited from CNfSin serve it unchanged.
    argument_ = e;
    return r;
}

void CNfSin3::ArrangeHorizontal(gdi_dc*, CECharacterAttribute**) {
    GiveBoxesLine();
    gdi_rect nr = part_placed_at(0, 0, name_);
    gdi_rect er = part_placed_at(name_->GetSize().cx, 0, argument_);
    // Both tops are at 0, so no shift is needed and the name's own origin can serve as the
    // construct's.
    name_->SetRect(nr);
    argument_->SetRect(er);
    gdi_rect u = UnionWithUnit({&nr, &er});
    size_ = {u.width(), u.height()};
    origin_ = {0, name_->GetOrigin().y};
}

// ---- logarithms ----

int CNfLogarithm::Init(int level) {
    int r = CNfContainer::Init(level);
    // AddBox creates the type of the pointer it is given, so a local of the derived type is needed
    // before the box is kept in base_.
    CNfBottomContainer* base = nullptr;
    if (r == 1) r = formula_add_sign(this, sign_, "log", level, 3, 0);
    if (r == 1) r = AddBox(base, level);
    base_ = base;
    if (r == 1) r = AddBox(argument_, level);
    return r;
}

void CNfLogarithm::serialize(arc_archive& ar) {
    CNfContainer::serialize(ar);
    formula_object_field(ar, sign_, CNfSymbol::klass);
    formula_object_field(ar, base_, CNfBottomContainer::klass);
    formula_object_field(ar, argument_, CNfContainer::klass);
}

bool CNfLogarithm::AfterLoad() {
    return CNfContainer::AfterLoad() && OwnsChild(sign_) && OwnsChild(base_) && OwnsChild(argument_);
}

CEPart* CNfLogarithm::PartLeftOf(CEPart* child) {
    if (child == argument_) return formula_end_of(base_);
    return formula_before_construct(this);
}
// From the argument the caret leaves the construct; from the base it goes on to the start of the
// argument.
CEPart* CNfLogarithm::PartRightOf(CEPart* child) {
    if (child == argument_) return formula_after_construct(this);
    return formula_start_of(argument_);
}
CEPart* CNfLogarithm::PartAbove(CEPart* child) {
    if (child == argument_) return formula_end_of(base_);
    return formula_before_construct(this);
}
// Down acts like up: from the argument both lead to the end of the base, and from the base both
// leave to the front of the construct.
CEPart* CNfLogarithm::PartBelow(CEPart* child) {
    return PartAbove(child);
}
CEPart* CNfLogarithm::LastCaretPart() {
    return formula_end_of(argument_);
}

void CNfLogarithm::ArrangeHorizontal(gdi_dc*, CECharacterAttribute**) {
    GiveBoxesLine();
    gdi_size n = sign_->GetSize(), x = base_->GetSize();
    gdi_rect nr = part_placed_at(0, 0, sign_);
    // The middle of the base lies at three quarters of the sign's height. With a sign 100 high and
    // a base 60 high the top is 75 - 30 = 45, so the base reaches down to 105, a little below the
    // sign.
    gdi_rect xr = part_placed_at(n.cx, (3 * n.cy) / 4 - x.cy / 2, base_);
    // A tenth of the sign's width is left free before the argument: a sign 60 wide and a base 20
    // wide put it at 60 + 6 + 20 = 86.
    gdi_rect ar = part_placed_at(n.cx + n.cx / 10 + x.cx, sign_->GetOrigin().y - argument_->GetOrigin().y, argument_);
    // Only the argument's top decides the shift.
    if (ar.top < 0) {
        int32_t d = -ar.top;
        for (gdi_rect* r : {&nr, &xr, &ar}) {
            r->top += d;
            r->bottom += d;
        }
    }
    sign_->SetRect(nr);
    base_->SetRect(xr);
    argument_->SetRect(ar);
    gdi_rect u = UnionWithUnit({&nr, &xr, &ar});
    size_ = {u.width(), u.height()};
    origin_ = {0, ar.top + argument_->GetOrigin().y};
}

int CNfCommonLogarithm::Init(int level) {
    int r = CNfContainer::Init(level);
    if (r == 1) r = formula_add_sign(this, sign_, "log", level, 3, 0);
    if (r == 1) r = AddBox(argument_, level);
    return r;
}

void CNfCommonLogarithm::serialize(arc_archive& ar) {
    CNfContainer::serialize(ar);
    formula_object_field(ar, sign_, CNfSymbol::klass);
    formula_object_field(ar, argument_, CNfContainer::klass);
}

bool CNfCommonLogarithm::AfterLoad() {
    return CNfContainer::AfterLoad() && OwnsChild(sign_) && OwnsChild(argument_);
}

CEPart* CNfCommonLogarithm::PartLeftOf(CEPart*) {
    return formula_before_construct(this);
}
CEPart* CNfCommonLogarithm::PartRightOf(CEPart*) {
    return formula_after_construct(this);
}
// There is no second box to move to, so both up and down leave to the front of the construct.
CEPart* CNfCommonLogarithm::PartAbove(CEPart*) {
    return formula_before_construct(this);
}
CEPart* CNfCommonLogarithm::PartBelow(CEPart*) {
    return formula_before_construct(this);
}
CEPart* CNfCommonLogarithm::LastCaretPart() {
    return formula_end_of(argument_);
}

void CNfCommonLogarithm::ArrangeHorizontal(gdi_dc*, CECharacterAttribute**) {
    GiveBoxesLine();
    gdi_size n = sign_->GetSize();
    gdi_rect nr = part_placed_at(0, 0, sign_);
    // As with a base, but the gap of a tenth of the sign's width follows the sign directly.
    gdi_rect ar = part_placed_at(n.cx + n.cx / 10, sign_->GetOrigin().y - argument_->GetOrigin().y, argument_);
    ShiftDown({&nr, &ar});
    sign_->SetRect(nr);
    argument_->SetRect(ar);
    gdi_rect u = UnionWithUnit({&nr, &ar});
    size_ = {u.width(), u.height()};
    origin_ = {0, ar.top + argument_->GetOrigin().y};
}

// ---- CNfProbability ----

int CNfProbability::InitWithKind(int kind, int level) {
    kind_ = kind;
    int r = CNfContainer::Init(level);
    CNfBottomContainer *left = nullptr, *right = nullptr;
    // The left index is added before the sign, so the children stand in the order index, sign,
    // index.
    if (r == 1) r = AddBox(left, level);
    left_ = left;
    if (r == 1) r = formula_add_sign(this, sign_, kind == 1 ? "P" : "C", level, 3, 0);
    if (r == 1) r = AddBox(right, level);
    right_ = right;
    return r;
}

void CNfProbability::serialize(arc_archive& ar) {
    CNfContainer::serialize(ar);
    formula_object_field(ar, left_, CNfBottomContainer::klass);
    formula_object_field(ar, sign_, CNfSymbol::klass);
    formula_object_field(ar, right_, CNfBottomContainer::klass);
}

bool CNfProbability::AfterLoad() {
    if (!(CNfContainer::AfterLoad() && OwnsChild(left_) && OwnsChild(sign_) && OwnsChild(right_))) return false;
    std::string t = sign_->Text();
    // The kind is not stored; it is found again from the sign's first letter. Any other text gives
    // 0, which the layout treats like the combination sign.
    kind_ = t.starts_with("P") ? 1 : t.starts_with("C") ? 2 : 0;
    return true;
}

CEPart* CNfProbability::PartLeftOf(CEPart* child) {
    if (child == right_) return formula_end_of(left_);
    return formula_before_construct(this);
}
CEPart* CNfProbability::PartRightOf(CEPart* child) {
    if (child == left_) return formula_start_of(right_);
    return formula_after_construct(this);
}
// The indices are linked by up and down as well as by left and right: up from the right one leads
// to the left one, down from the left one to the right one.
CEPart* CNfProbability::PartAbove(CEPart* child) {
    if (child == right_) return formula_end_of(left_);
    return formula_before_construct(this);
}
CEPart* CNfProbability::PartBelow(CEPart* child) {
    if (child == left_) return formula_start_of(right_);
    return formula_before_construct(this);
}
CEPart* CNfProbability::LastCaretPart() {
    return formula_end_of(right_);
}

void CNfProbability::ArrangeHorizontal(gdi_dc*, CECharacterAttribute**) {
    GiveBoxesLine();
    gdi_size s = sign_->GetSize(), l = left_->GetSize(), r = right_->GetSize();
    int32_t lw = index_width(left_);
    // An index rests on the sign's bottom until it is higher than three quarters of the sign; the
    // excess hangs below. With a sign 100 high, an index of 60 spans 40 to 100 and one of 90 spans
    // 25 to 115. The tops thus stay at or below the sign's top and no shift is needed.
    int32_t h = std::max(0, l.cy - (3 * s.cy) / 4), m = std::max(0, r.cy - (3 * s.cy) / 4);
    gdi_rect lr{0, s.cy + h - l.cy, lw, s.cy + h};
    gdi_rect sr{lw, 0, lw + s.cx, s.cy};
    // After the permutation sign the right index moves in by a fifth of the sign's width. With a
    // left index 80 wide and a sign 50 wide it starts at 120 instead of 130.
    int32_t rl = kind_ == 1 ? lw + s.cx - s.cx / 5 : lw + s.cx;
    gdi_rect rr{rl, s.cy + m - r.cy, rl + index_width(right_), s.cy + m};
    left_->SetRect(lr);
    sign_->SetRect(sr);
    right_->SetRect(rr);
    gdi_rect u = UnionWithUnit({&lr, &sr, &rr});
    size_ = {u.width(), u.height()};
    origin_ = {0, sign_->GetOrigin().y};
}

// ---- CNfFunctionRange ----

CNfFunctionRange::~CNfFunctionRange() {
    // The fixed parts go first because those on show are children of middle_, which is deleted
    // below. Detaching takes a part out of its parent's list before it is freed; a hidden part is
    // in no list, so it has to be deleted from here.
    for (CEPart*& f : fixed_) {
        if (!f) continue;
        f->Detach();
        delete f;
        f = nullptr;
    }
    for (CNfContainer** b : {&left_, &middle_, &right_}) {
        if (!*b) continue;
        (*b)->Detach();
        delete *b;
        *b = nullptr;
    }
}

// Forgets the pointers without deleting anything, so the destructor finds nothing left to free.
void CNfFunctionRange::release_owned() {
    CNfContainer::release_owned();
    for (CEPart*& f : fixed_)
        f = nullptr;
    left_ = middle_ = right_ = nullptr;
}

void CNfFunctionRange::owned_objects(std::vector<arc_object*>& out) const {
    // The parent test keeps a part from being reported both here and through its container. After
    // InitWithBounds, for instance, fixed_[3] is in no box and is listed here.
    CNfContainer::owned_objects(out);
    // The parts not shown belong to the construct alone.
    for (CEPart* p : {static_cast<CEPart*>(left_), static_cast<CEPart*>(middle_), static_cast<CEPart*>(right_),
                      fixed_[0], fixed_[1], fixed_[2], fixed_[3]})
        if (p && !p->GetParent()) out.push_back(p);
}

void CNfFunctionRange::serialize(arc_archive& ar) {
    CNfContainer::serialize(ar);
    ar.i32(left_shown_);
    ar.i32(right_shown_);
    formula_object_field(ar, left_, CNfContainer::klass);
    formula_object_field(ar, middle_, CNfContainer::klass);
    formula_object_field(ar, right_, CNfContainer::klass);
    for (CEPart*& f : fixed_)
        formula_object_field(ar, f, CEPart::klass);
}

bool CNfFunctionRange::AfterLoad() {
    if (!CNfContainer::AfterLoad() || !middle_ || middle_->GetParent() != this) return false;
    // A box may be missing, but one that exists must agree with its flag: a child of this
    // construct when shown, without a parent when hidden. ShowLeftBox and ShowRightBox decide by
    // the parent and rely on this.
    auto box_ok = [&](CNfContainer* b, int shown) {
        return !b || (shown ? b->GetParent() == this : !b->GetParent());
    };
    if (!box_ok(left_, left_shown_) || !box_ok(right_, right_shown_)) return false;
    for (int i = 0; i < 4; ++i) {
        CEPart* f = fixed_[i];
        if (!f) continue;
        if (f->GetParent() && f->GetParent() != middle_) return false;
        // Each slot of fixed_ is deleted on its own by the destructor, so a part must not fill two
        // slots or be one of the boxes as well.
        for (int j = 0; j < i; ++j)
            if (fixed_[j] == f) return false;
        if (f == left_ || f == middle_ || f == right_) return false;
    }
    return true;
}

// Adds the middle box at the current end of the construct, so a left box must be added before this
// call and a right box after it. The stop flag is cleared on the box, its parts and its end mark,
// as the caret functions here pass the middle by. Null parts are skipped.
int CNfFunctionRange::MakeMiddle(int level, const std::vector<CEPart*>& parts) {
    int r = AddBox(middle_, level);
    if (r != 1) return r;
    middle_->SetStop(0);
    for (CEPart* p : parts) {
        if (!p) continue;
        p->SetStop(0);
        middle_->InsertPart(p);
    }
    middle_->EndMark()->SetStop(0);
    return 1;
}

// Builds the form with one editable box, on the right. left_ and fixed_ stay null: ShowLeftBox
// then does nothing, and the parts belong to the middle box alone.
int CNfFunctionRange::InitWithParts(const std::vector<CEPart*>& parts, int level) {
    int r = CNfContainer::Init(level);
    if (r == 1) r = MakeMiddle(level, parts);
    if (r == 1) r = AddBox(right_, level);
    if (r != 1) return r;
    right_shown_ = 1;
    EndMark()->SetStop(0);
    return 1;
}

int CNfFunctionRange::InitWithBounds(CEPart* fixed1, CEPart* fixed2, CEPart* fixed3, CEPart* fixed4,
                                     const std::vector<CEPart*>& left, const std::vector<CEPart*>& right,
                                     int level) {
    int r = CNfContainer::Init(level);
    if (r == 1) r = AddBox(left_, level);
    if (r != 1) return r;
    left_shown_ = 1;
    // From here on the construct owns the four fixed parts, and its destructor frees them even if
    // a later step fails. A failure before this point leaves them untaken.
    fixed_[0] = fixed1;
    fixed_[1] = fixed2;
    fixed_[2] = fixed3;
    fixed_[3] = fixed4;
    if (fixed4) fixed4->SetStop(0);
    // The fourth part stays out of the middle box; it takes its place there only when the right
    // box is hidden and the left one is moved behind the middle.
    r = MakeMiddle(level, {fixed1, fixed2, fixed3});
    if (r == 1) r = AddBox(right_, level);
    if (r != 1) return r;
    right_shown_ = 1;
    // The contents of the boxes are taken over last, when nothing can fail any more, so a failed
    // call leaves both lists untouched.
    for (CEPart* p : left)
        left_->InsertPart(p);
    for (CEPart* p : right)
        right_->InsertPart(p);
    return 1;
}

void CNfFunctionRange::ShowLeftBox(int flag) {
    if (!left_ || !middle_) return;
    // The parent, not the flag, tells whether the box is in place, so a repeated call does not
    // insert or detach it twice. The first fixed part comes and goes with the left box.
    if (flag && !left_->GetParent()) {
        InsertBefore(middle_, left_);
        if (fixed_[0]) middle_->InsertBefore(fixed_[1], fixed_[0]);
    } else if (!flag && left_->GetParent()) {
        left_->Detach();
        if (fixed_[0]) fixed_[0]->Detach();
    }
    left_shown_ = flag;
}

// Hiding the right box turns a two-sided range into a one-sided one. With the fixed parts "<",
// "x", "<", ">" and the boxes 1 and 5, "1<x<5" becomes "x>1"; showing the box again restores the
// first form.
void CNfFunctionRange::ShowRightBox(int flag) {
    if (!right_ || !middle_) return;
    if (flag && !right_->GetParent()) {
        // The fourth part stands where the third will go, so it must leave first.
        if (fixed_[3]) fixed_[3]->Detach();
        if (left_shown_) {
            // In the one-sided form the left box stands behind the middle. Hiding and showing it
            // puts it back in front, together with the first fixed part.
            ShowLeftBox(0);
            ShowLeftBox(1);
        }
        InsertAfter(middle_, right_);
        if (fixed_[2]) middle_->InsertAfter(fixed_[1], fixed_[2]);
    } else if (!flag && right_->GetParent()) {
        right_->Detach();
        if (fixed_[2]) fixed_[2]->Detach();
        if (left_shown_) {
            // This also detaches the first fixed part and clears left_shown_, so the box is put
            // back behind the middle by hand and the flag is set again below.
            ShowLeftBox(0);
            InsertAfter(middle_, left_);
            if (fixed_[3]) middle_->InsertAfter(fixed_[1], fixed_[3]);
            left_shown_ = 1;
        }
    }
    right_shown_ = flag;
}

// Skips the middle box, so a click on the fixed parts gives null, like a click outside the boxes.
CEPart* CNfFunctionRange::HitTest(int32_t x, int32_t y) {
    for (CEPart* c = FirstChild(); c; c = c->GetNext()) {
        if (c == middle_) continue;
        if (CEPart* h = c->HitTest(x, y)) return h;
    }
    return nullptr;
}

// With both boxes shown the caret jumps from one to the other over the middle. In every other case
// null is answered, also at the outer ends.
CEPart* CNfFunctionRange::PartLeftOf(CEPart* child) {
    if (left_shown_ && right_shown_ && child == right_) return formula_end_of(left_);
    return nullptr;
}

CEPart* CNfFunctionRange::PartRightOf(CEPart* child) {
    if (left_shown_ && right_shown_ && child == left_) return formula_start_of(right_);
    return nullptr;
}

CEPart* CNfFunctionRange::FirstCaretPart() {
    if (left_shown_ && left_) return left_->FirstChild();
    if (right_shown_ && right_) return right_->FirstChild();
    return CNfContainer::FirstCaretPart();
}

CEPart* CNfFunctionRange::LastCaretPart() {
    // The right box is asked first here and the left one first in FirstCaretPart, so the two give
    // the outer ends when both are shown.
    if (right_shown_ && right_) return formula_end_of(right_);
    if (left_shown_ && left_) return formula_end_of(left_);
    return CNfContainer::LastCaretPart();
}

void CNfFunctionRange::ArrangeHorizontal(gdi_dc*, CECharacterAttribute**) {
    GiveBoxesLine();
    std::vector<CEPart*> boxes;
    int n = 0;
    // Looks at the first three children at most, enough for both boxes and the middle; the kind
    // test drops children that are not formula boxes. Hidden boxes are not children and take no
    // room.
    for (CEPart* c = FirstChild(); c && n < 3; c = c->GetNext(), ++n)
        if (c->GetKind() == kPartKindFormula) boxes.push_back(c);
    int32_t ascent = 0;
    for (CEPart* b : boxes)
        ascent = std::max(ascent, b->GetOrigin().y);
    int32_t x = 0;
    gdi_rect u{};
    bool any = false;
    for (CEPart* b : boxes) {
        // The highest origin sets the common line and the others are lowered to it: origins of 30,
        // 50 and 40 give tops of 20, 0 and 10. No top can be negative.
        gdi_rect r = part_placed_at(x, ascent - b->GetOrigin().y, b);
        b->SetRect(r);
        x = r.right;
        u = any ? gdi_rect{std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right),
                           std::max(u.bottom, r.bottom)}
                : r;
        any = true;
    }
    size_ = {u.width(), u.height()};
    origin_ = {0, ascent};
}
