/*
 * Builds, shows, hides, places and stores a function range that carries two label-and-box pairs.
 * InitWithLabels makes every box a child and then hides the right pair; from then on the two Show
 * functions attach or detach a label together with its box. A detached pair is reached only
 * through the member pointers, so the destructor, owned_objects and AfterLoad all look at a
 * label's parent to tell whose it is. The shown flags and the parents must agree at all times.
 */
#include "editors/formula/formula_function_resolution.h"

#include <algorithm>

#include "editors/formula/formula_class_record.h"
#include "editors/formula/formula_store.h"

FORMULA_CLASS_RECORD(CNfFunctionResolution, &CNfFunctionRange::klass, 100);

CNfFunctionResolution::~CNfFunctionResolution() {
    // Hidden labels belong to the construct alone; shown ones go with the
    // children.
    for (CNfContainer** label : {&left_label_, &right_label_}) {
        if (*label && !(*label)->GetParent()) delete *label;
        *label = nullptr;
    }
}

// Drops the label pointers without deleting, so the destructor's loop afterwards finds nulls and
// frees nothing.
void CNfFunctionResolution::release_owned() {
    CNfFunctionRange::release_owned();
    left_label_ = right_label_ = nullptr;
}

void CNfFunctionResolution::owned_objects(std::vector<arc_object*>& out) const {
    CNfFunctionRange::owned_objects(out);
    // This is the destructor's own test, so the list names exactly the labels that the destructor
    // would delete.
    for (CNfContainer* label : {left_label_, right_label_})
        if (label && !label->GetParent()) out.push_back(label);
}

void CNfFunctionResolution::serialize(arc_archive& ar) {
    CNfFunctionRange::serialize(ar);
    formula_object_field(ar, left_label_, CNfContainer::klass);
    formula_object_field(ar, right_label_, CNfContainer::klass);
}

bool CNfFunctionResolution::AfterLoad() {
    if (!CNfFunctionRange::AfterLoad() || !left_label_ || !right_label_ || !left_ || !right_) return false;
    // Each label shown exactly when its pair is, and none of them a box.
    auto ok = [&](CNfContainer* label, int shown) {
        // A hidden label must have no parent at all; one sitting in some other container would
        // have two owners.
        return shown ? label->GetParent() == this : !label->GetParent();
    };
    if (!ok(left_label_, left_shown_) || !ok(right_label_, right_shown_)) return false;
    // The pointers are read one by one, so a damaged document could name one object twice. Ten
    // comparisons cover each pair of the five.
    const CEPart* parts[5] = {left_label_, right_label_, left_, middle_, right_};
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < i; ++j)
            if (parts[i] == parts[j]) return false;
    return true;
}

int CNfFunctionResolution::InitWithLabels(const std::vector<CEPart*>& left_label,
                                          const std::vector<CEPart*>& left_box,
                                          const std::vector<CEPart*>& right_label,
                                          const std::vector<CEPart*>& right_box, int level) {
    int r = CNfContainer::Init(level);
    // Creation order is child order. Each step runs only while r is 1, so the first failing result
    // is the one returned.
    if (r == 1) r = AddBox(middle_, level);
    if (r == 1) {
        middle_->SetStop(0);
        middle_->EndMark()->SetStop(0);
        r = AddBox(left_label_, level);
    }
    if (r == 1) {
        left_label_->SetStop(0);
        r = AddBox(left_, level);
    }
    if (r == 1) {
        left_shown_ = 1;
        r = AddBox(right_label_, level);
    }
    if (r == 1) {
        right_label_->SetStop(0);
        r = AddBox(right_, level);
    }
    if (r != 1) return r;
    right_shown_ = 1;
    // The caller's parts are inserted only once all boxes exist, so a failing return has inserted
    // none of them.
    for (CEPart* p : left_box)
        if (p) left_->InsertPart(p);
    for (CEPart* p : right_box)
        if (p) right_->InsertPart(p);
    auto fill_label = [](CNfContainer* label, const std::vector<CEPart*>& parts) {
        for (CEPart* p : parts) {
            if (!p) continue;
            p->SetStop(0);
            label->InsertPart(p);
        }
        label->EndMark()->SetStop(0);
    };
    fill_label(left_label_, left_label);
    fill_label(right_label_, right_label);
    // The left pair is already attached, so this call only sets the flag; the next one really
    // detaches the right pair.
    ShowLeftBox(1);
    ShowRightBox(0);
    return 1;
}

void CNfFunctionResolution::ShowLeftBox(int flag) {
    if (left_label_ && left_) {
        bool shown = left_->GetParent() == this;
        if (flag && !shown) {
            // With the right pair in place, the left one must go in before its label rather than
            // at the end, or the order would turn round.
            if (right_shown_ && right_label_ && right_label_->GetParent() == this) {
                InsertBefore(right_label_, left_label_);
                InsertBefore(right_label_, left_);
            } else {
                InsertBefore(EndMark(), left_label_);
                InsertBefore(EndMark(), left_);
            }
        } else if (!flag && shown) {
            left_label_->Detach();
            left_->Detach();
        }
    }
    left_shown_ = flag;
}

void CNfFunctionResolution::ShowRightBox(int flag) {
    if (right_label_ && right_) {
        bool shown = right_->GetParent() == this;
        if (flag && !shown) {
            // The left pair moves to the end first, so the order stays left, right.
            if (left_shown_) {
                ShowLeftBox(0);
                // The right label is still detached here, so this call takes the end-mark branch.
                ShowLeftBox(1);
            }
            InsertBefore(EndMark(), right_label_);
            InsertBefore(EndMark(), right_);
        } else if (!flag && shown) {
            right_label_->Detach();
            right_->Detach();
        }
    }
    right_shown_ = flag;
}

CEPart* CNfFunctionResolution::HitTest(int32_t x, int32_t y) {
    for (CEPart* c = FirstChild(); c; c = c->GetNext()) {
        if (c == middle_ || c == left_label_ || c == right_label_) continue;
        if (CEPart* h = c->HitTest(x, y)) return h;
    }
    return nullptr;
}

// The boxes side by side on one baseline: every box of the construct is
// placed, the right pair too when both are shown.
void CNfFunctionResolution::ArrangeHorizontal(gdi_dc*, CECharacterAttribute**) {
    GiveBoxesLine();
    // Boxes are gathered from the children and not from the members, so a hidden pair takes no
    // room.
    std::vector<CEPart*> boxes;
    for (CEPart* c = FirstChild(); c; c = c->GetNext())
        if (c->GetKind() == kPartKindFormula) boxes.push_back(c);
    int32_t ascent = 0;
    for (CEPart* b : boxes)
        ascent = std::max(ascent, b->GetOrigin().y);
    gdi_rect u{0, 0, 1, 1};
    int32_t x = 0;
    for (CEPart* b : boxes) {
        // Each box starts at the right edge of the one before and drops by the ascent it lacks:
        // with ascents 300 and 200 the second box has its top at 100, and both baselines lie at
        // 300.
        gdi_rect r{x, ascent - b->GetOrigin().y, x + b->GetSize().cx, ascent - b->GetOrigin().y + b->GetSize().cy};
        b->SetRect(r);
        x = r.right;
        u = {std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right), std::max(u.bottom, r.bottom)};
    }
    size_ = {u.width(), u.height()};
    origin_ = {0, ascent};
}
