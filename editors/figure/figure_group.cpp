/*
 * Keeps an ordered list of figures and nested groups and lets the whole be handled as one object.
 * Most operations are passed to the direct children, and nested groups pass them on in turn, while
 * the walks used for loading, immediate deletion and collecting figures use an explicit list
 * instead of recursion. List order is drawing order. The list holds plain pointers: children leave
 * it by being forgotten, by being released to the factory for deletion at idle time, or by being
 * deleted at once. Hit tests rely on the group's stored box, so that box has to be recomputed
 * after the children change.
 */
#include "editors/figure/figure_group.h"

#include <algorithm>

#include "editors/figure/figure_database.h"
#include "editors/figure/figure_factory.h"
#include "editors/figure/figure_numeric_string.h"

const arc_class ZmGroup::klass{"ZmGroup", 100, &ZmObject::klass, []() -> arc_object* { return new ZmGroup; }};

// Gives null for a null object and for one without the attribute mix-in, so callers can pass any
// list entry and test the result.
ZmFigureAttribute* zm_attributes(ZmObject* object) {
    return dynamic_cast<ZmFigureAttribute*>(object);
}

ZmGroup::ZmGroup() {
    // ZmObjectFactory::CloneObject and GetAllFigures tell groups from figures by this value.
    kind_ = kZmKindGroup;
}

// The children are not deleted here, since the list holds plain pointers. Whoever ends a group
// must first use DeleteAll, DestroyChildren or TakeChildren, or keep the children elsewhere.
ZmGroup::~ZmGroup() = default;

// ---- the list ----

void ZmGroup::Add(ZmObject* object) {
    // A null is ignored, but an object already in the list is not looked for and would be entered
    // twice.
    if (object) children_.push_back(object);
}

// Takes the first entry of the object out of the list and leaves the object alive.
void ZmGroup::Remove(ZmObject* object) {
    if (!object) return;
    auto it = std::find(children_.begin(), children_.end(), object);
    if (it != children_.end()) children_.erase(it);
}

// Forgets the children without deleting or releasing them.
void ZmGroup::RemoveAll() {
    children_.clear();
}

// Takes the object out of this list and hands it, with everything nested in it, to the factory.
// Memory is freed at the next idle time, so pointers held during the current message stay valid.
// The object is released even if it was not in this list.
void ZmGroup::Delete(ZmObject* object) {
    if (!object) return;
    Remove(object);
    if (auto* g = dynamic_cast<ZmGroup*>(object)) g->DeleteAll();
    zm_factory().ReleaseObject(object);
}

void ZmGroup::DeleteAll() {
    std::vector<ZmObject*> children;
    // The list is emptied before any child is released, so code that runs from OnReleased finds an
    // empty group and cannot disturb this loop.
    children.swap(children_);
    for (ZmObject* c : children) {
        if (!c) continue;
        if (auto* g = dynamic_cast<ZmGroup*>(c)) g->DeleteAll();
        zm_factory().ReleaseObject(c);
    }
}

void ZmGroup::DestroyChildren() {
    // Without recursion: a nest as deep as a file may hold is flattened
    // onto a list first.
    std::vector<ZmObject*> todo;
    // Deletes at once, without the factory, so it suits only objects nothing else refers to, such
    // as those of a temporary group. An object already released must not come here, because the
    // factory would delete it a second time.
    todo.swap(children_);
    while (!todo.empty()) {
        ZmObject* c = todo.back();
        todo.pop_back();
        if (!c) continue;
        if (auto* g = dynamic_cast<ZmGroup*>(c)) {
            // The nested children move onto the list before their group is deleted; afterwards
            // there would be no way to reach them.
            todo.insert(todo.end(), g->children_.begin(), g->children_.end());
            g->children_.clear();
        }
        delete c;
    }
}

void ZmGroup::TakeChildren(ZmGroup& other) {
    children_.insert(children_.end(), other.children_.begin(), other.children_.end());
    // The other group gives up its pointers so that each child belongs to one list only and is not
    // deleted twice.
    other.children_.clear();
}

// Swaps the object with its neighbour: with a, b, c a direction of -1 turns b into the first
// entry, and 0 or more turns it into the last. At either end, or for an object not in the list,
// nothing happens and no Update runs.
void ZmGroup::MoveStep(ZmObject* object, int direction) {
    auto it = std::find(children_.begin(), children_.end(), object);
    if (!object || it == children_.end()) return;
    if (direction < 0) {
        if (it == children_.begin()) return;
        std::iter_swap(it, it - 1);
    } else {
        if (it + 1 == children_.end()) return;
        std::iter_swap(it, it + 1);
    }
    object->Update();
}

// The first entry is drawn first, so the other children then paint over it. The order of the
// others is kept.
void ZmGroup::SendToBack(ZmObject* object) {
    auto it = std::find(children_.begin(), children_.end(), object);
    if (!object || it == children_.end()) return;
    children_.erase(it);
    children_.insert(children_.begin(), object);
    object->Update();
}

// The last entry is drawn last and so lies on top of the others.
void ZmGroup::BringToFront(ZmObject* object) {
    auto it = std::find(children_.begin(), children_.end(), object);
    if (!object || it == children_.end()) return;
    children_.erase(it);
    children_.push_back(object);
    object->Update();
}

ZmObject* ZmGroup::GetChildAt(int i) const {
    return i >= 0 && size_t(i) < children_.size() ? children_[size_t(i)] : nullptr;
}

int ZmGroup::Contains(const ZmObject* object) const {
    return object && std::find(children_.begin(), children_.end(), object) != children_.end() ? 1 : 0;
}

// The largest int stands for a null or absent object, so such an object compares as behind every
// real entry. Callers must check for it before using the result as an index.
int ZmGroup::IndexOf(const ZmObject* object) const {
    auto it = std::find(children_.begin(), children_.end(), object);
    return !object || it == children_.end() ? 2147483647 : int(it - children_.begin());
}

void ZmGroup::GetAllFigures(std::vector<ZmObject*>& out) const {
    // Depth first in list order, without recursion.
    std::vector<std::pair<const ZmGroup*, size_t>> stack{{this, 0}};
    while (!stack.empty()) {
        auto& [g, i] = stack.back();
        if (i >= g->children_.size()) {
            stack.pop_back();
            continue;
        }
        // The index is advanced before any push_back below. Growing the stack may move its
        // elements, after which the references g and i can no longer be used.
        ZmObject* c = g->children_[i++];
        if (!c) continue;
        // Figures are appended to what out already holds. An object of any other kind is passed
        // over.
        if (c->GetKind() == kZmKindFigure)
            out.push_back(c);
        else if (c->GetKind() == kZmKindGroup)
            if (auto* sub = dynamic_cast<const ZmGroup*>(c)) stack.push_back({sub, 0});
    }
}

void ZmGroup::owned_objects(std::vector<arc_object*>& out) const {
    // Nulls are left out, so the result can be shorter than the list.
    for (ZmObject* c : children_)
        if (c) out.push_back(c);
}

// ---- storing ----

void ZmGroup::Serialize(arc_archive& ar) {
    // The base part comes first in both directions; the child list follows it in the stored form.
    ZmObject::Serialize(ar);
    bool control_form = zm_context(ar).control_form;
    if (ar.is_storing()) {
        // The children to be stored are gathered first because their count precedes them. In the
        // control form also those that are not persistent are kept.
        std::vector<ZmObject*> kept;
        for (ZmObject* c : children_)
            if (c && (control_form || c->IsPersistent() == 1)) kept.push_back(c);
        ar.put_count(uint32_t(kept.size()));
        for (ZmObject* c : kept)
            ar.put_object(c);
        return;
    }
    // Each element takes at least the two bytes of a null reference.
    uint32_t n = ar.get_count(2);
    // Children are appended to the present list, and null references are dropped, so fewer than n
    // may arrive.
    for (uint32_t i = 0; i < n; ++i)
        if (auto* c = ar.get<ZmObject>(ZmObject::klass)) children_.push_back(c);
}

bool ZmGroup::AfterLoad(const zm_store_context& ctx) {
    // Children first (a nest as deep as the archive allows is walked without
    // recursion), then each group's children compute their bounds, deepest
    // groups first.
    std::vector<ZmGroup*> groups{this};
    // The list grows while it is walked, so it is read by index; an iterator into it would not
    // survive push_back.
    for (size_t i = 0; i < groups.size(); ++i)
        for (ZmObject* c : groups[i]->children_) {
            if (!c) continue;
            if (auto* g = dynamic_cast<ZmGroup*>(c))
                groups.push_back(g);
            else if (!c->AfterLoad(ctx))
                return false;
        }
    // A parent stands before its subgroups in the list, so going backwards reaches the inner ones
    // first. If this group holds A and A holds B, the list is this, A, B: B's figures get their
    // bounds, then B as a child of A, then A as a child of this group. This group's own box is
    // left to the caller.
    for (size_t i = groups.size(); i-- > 0;) {
        // The qualified call runs only the base part. A virtual call would enter this method again
        // and repeat the walk for each nested group.
        if (!groups[i]->ZmObject::AfterLoad(ctx)) return false;
        for (ZmObject* c : groups[i]->children_)
            if (c) c->ComputeBoundingRect();
    }
    return true;
}

// ---- forwarded operations ----

void ZmGroup::SetHighlight(int on) {
    // The children are told first, then the group records the state for itself through the base
    // class.
    for (ZmObject* c : children_)
        if (c) c->SetHighlight(on);
    ZmObject::SetHighlight(on);
}

void ZmGroup::AttachItem(intptr_t position) {
    for (ZmObject* c : children_)
        if (c) c->AttachItem(position);
}

void ZmGroup::Draw(gdi_dc* dc) {
    // Painting in list order is what puts later children on top of earlier ones.
    for (ZmObject* c : children_)
        if (c) c->Draw(dc);
}

void ZmGroup::DrawMoveFeedback(int32_t dx, int32_t dy, gdi_dc* dc) {
    for (ZmObject* c : children_)
        if (c) c->DrawMoveFeedback(dx, dy, dc);
}

void ZmGroup::DrawScaleFeedback(int32_t cx, int32_t cy, float sx, float sy, gdi_dc* dc) {
    for (ZmObject* c : children_)
        if (c) c->DrawScaleFeedback(cx, cy, sx, sy, dc);
}

void ZmGroup::DrawRotateFeedback(int32_t cx, int32_t cy, float degrees, gdi_dc* dc) {
    for (ZmObject* c : children_)
        if (c) c->DrawRotateFeedback(cx, cy, degrees, dc);
}

void ZmGroup::Flip(const gdi_point& a, const gdi_point& b) {
    for (ZmObject* c : children_)
        if (c) c->Flip(a, b);
}

ZmObject* ZmGroup::Duplicate(ZmObject*) {
    // The argument is not used; the copy is made from this group. Subgroups copy themselves by the
    // same method, and a child whose Duplicate gives null is left out because Add ignores null.
    ZmGroup* copy = zm_factory().CreateGroup(0);
    for (ZmObject* c : children_)
        if (c) copy->Add(c->Duplicate(c));
    copy->Update();
    return copy;
}

void ZmGroup::Move(int32_t dx, int32_t dy) {
    // The children move by the same offset, so their places relative to each other are kept; the
    // base call then deals with the group itself.
    for (ZmObject* c : children_)
        if (c) c->Move(dx, dy);
    ZmObject::Move(dx, dy);
}

void ZmGroup::Scale(int32_t cx, int32_t cy, float sx, float sy) {
    // Every child scales about the same centre (cx, cy), not about its own, so that the gaps
    // between children scale too.
    for (ZmObject* c : children_)
        if (c) c->Scale(cx, cy, sx, sy);
    ZmObject::Scale(cx, cy, sx, sy);
}

void ZmGroup::Rotate(int32_t cx, int32_t cy, float degrees) {
    // One common centre turns the children as a single shape; with separate centres each would
    // spin in place.
    for (ZmObject* c : children_)
        if (c) c->Rotate(cx, cy, degrees);
    ZmObject::Rotate(cx, cy, degrees);
}

int ZmGroup::CanMove() {
    // One child that refuses blocks the whole group. An empty group answers 1, here and in the
    // three tests that follow.
    for (ZmObject* c : children_)
        if (c && c->CanMove() != 1) return 0;
    return 1;
}

int ZmGroup::CanScaleAtHandle(int handle) {
    for (ZmObject* c : children_)
        if (c && c->CanScaleAtHandle(handle) != 1) return 0;
    return 1;
}

int ZmGroup::CanRotate() {
    for (ZmObject* c : children_)
        if (c && c->CanRotate() != 1) return 0;
    return 1;
}

int ZmGroup::CanFlip() {
    for (ZmObject* c : children_)
        if (c && c->CanFlip() != 1) return 0;
    return 1;
}

int ZmGroup::AnyChildHits(int32_t x, int32_t y, int (ZmObject::*test)(int32_t, int32_t)) {
    bounds_ = zm_normalized(bounds_);
    // A point outside the box is turned away before any child is asked, so an outdated box would
    // make visible children impossible to hit.
    if (!zm_in_rect(bounds_, x, y)) return 0;
    // The call through the member pointer is still virtual, so a nested group checks its own box
    // and then its own children.
    for (ZmObject* c : children_)
        if (c && (c->*test)(x, y) == 1) return 1;
    return 0;
}

int ZmGroup::HitTest(int32_t x, int32_t y) {
    return AnyChildHits(x, y, &ZmObject::HitTest);
}
int ZmGroup::HitTestArea(int32_t x, int32_t y) {
    return AnyChildHits(x, y, &ZmObject::HitTestArea);
}
int ZmGroup::HitTestOutline(int32_t x, int32_t y) {
    return AnyChildHits(x, y, &ZmObject::HitTestOutline);
}
int ZmGroup::HitTestNear(int32_t x, int32_t y) {
    return AnyChildHits(x, y, &ZmObject::HitTestNear);
}

int ZmGroup::HitTestBox(int32_t x, int32_t y) {
    // Only the box counts here, so a point in the gap between two children is also a hit.
    bounds_ = zm_normalized(bounds_);
    return zm_in_rect(bounds_, x, y) ? 1 : 0;
}

int ZmGroup::IsInsideRect(const gdi_rect& r) {
    // Each child is asked separately instead of comparing the group's box. An empty group counts
    // as inside.
    for (ZmObject* c : children_)
        if (c && c->IsInsideRect(r) != 1) return 0;
    return 1;
}

void ZmGroup::ComputeBoundingRect() {
    gdi_rect u{};
    // The children are asked for their boxes but not told to recompute them, so theirs must be up
    // to date first. That is why AfterLoad works from the deepest groups outwards.
    for (ZmObject* c : children_)
        if (c) u = zm_union(u, zm_normalized(c->BoundingRect()));
    bounds_ = zm_normalized(u);
}

int ZmGroup::SnapPoint(gdi_point& p) {
    bounds_ = {};
    // The first child in list order that snaps the point decides, and later ones are not asked.
    for (ZmObject* c : children_)
        if (c && c->SnapPoint(p) != 0) return 1;
    return 0;
}

int ZmGroup::ResolveReferences() {
    // The children's answers are not looked at; the result is 1 in any case.
    for (ZmObject* c : children_)
        if (c) c->ResolveReferences();
    return 1;
}

int ZmGroup::CollectReferenced(std::vector<ZmObject*>& list) {
    for (ZmObject* c : children_)
        if (c) c->CollectReferenced(list);
    return 1;
}

// ---- school type and fonts ----

void ZmGroup::ApplySchoolTypeToChildren(int type) {
    // Two passes: the numeric strings take the new type and lay themselves out first, and only
    // then is each child, numeric strings included, told to apply the school type. The is_kind_of
    // test is what makes the static_cast valid.
    for (ZmObject* c : children_) {
        if (!c || !c->is_kind_of(ZmNumericString::klass)) continue;
        auto* s = static_cast<ZmNumericString*>(c);
        s->SetSchoolType(type);
        s->UpdateLayout();
        s->Update();
    }
    for (ZmObject* c : children_) {
        if (!c) continue;
        c->ApplySchoolType();
        c->Update();
    }
}

void ZmGroup::SetDoubleByteFontType(int type) {
    // Reaches only numeric strings that are direct children; those inside nested groups are not
    // changed here.
    for (ZmObject* c : children_) {
        if (!c || !c->is_kind_of(ZmNumericString::klass)) continue;
        auto* s = static_cast<ZmNumericString*>(c);
        s->SetDoubleByteFontType(type);
        s->UpdateLayout();
        s->Update();
    }
}

// ---- attributes ----

template <class Op>
int ZmGroup::AllAttributes(Op op) {
    // A refusal does not stop the loop, so the remaining children still take the change. The
    // result 0 therefore means that at least one refused, not that nothing changed. Children
    // without attributes are skipped and do not count as refusals.
    int all = 1;
    for (ZmObject* c : children_)
        if (ZmFigureAttribute* a = zm_attributes(c))
            if (op(*a) == 0) all = 0;
    return all;
}

// Answers 1 only if every child with attributes knows the value and all the values are equal.
// Widths 20 and 20 give 1 with out = 20; widths 20 and 30 give 0, with out still holding the first
// child's 20. If no child has attributes the answer is 0 and out is left alone.
template <class T, class Get>
int ZmGroup::CommonAttribute(T& out, Get get) {
    bool first = true;
    for (ZmObject* c : children_) {
        ZmFigureAttribute* a = zm_attributes(c);
        if (!a) continue;
        T v{};
        int known = get(*a, v);
        if (first) {
            out = v;
            first = false;
            if (known != 1) return 0;
        } else if (known != 1 || !(v == out)) {
            return 0;
        }
    }
    return first ? 0 : 1;
}

int ZmGroup::SetDefaultFillColor(gdi_color c) {
    return AllAttributes([&](ZmFigureAttribute& a) { return a.SetDefaultFillColor(c); });
}
int ZmGroup::SetDefaultLineStyle(int style) {
    return AllAttributes([&](ZmFigureAttribute& a) { return a.SetDefaultLineStyle(style); });
}
int ZmGroup::SetDefaultLineWidth(int32_t width) {
    return AllAttributes([&](ZmFigureAttribute& a) { return a.SetDefaultLineWidth(width); });
}
int ZmGroup::SetDefaultLineColor(gdi_color c) {
    return AllAttributes([&](ZmFigureAttribute& a) { return a.SetDefaultLineColor(c); });
}
int ZmGroup::SetDefaultFillPattern(int32_t pattern) {
    return AllAttributes([&](ZmFigureAttribute& a) { return a.SetDefaultFillPattern(pattern); });
}

namespace {

// 0 for an empty group, else 1 when every direct child answers 1.
template <class Ask>
int every_child(const std::vector<ZmObject*>& children, Ask ask) {
    // Children without attributes do not count, so a group made up only of those answers 0 just
    // like an empty one.
    bool any = false;
    for (ZmObject* c : children) {
        ZmFigureAttribute* a = zm_attributes(c);
        if (!a) continue;
        any = true;
        if (ask(*a) != 1) return 0;
    }
    return any ? 1 : 0;
}

}  // namespace

int ZmGroup::CanSetFillColor() {
    return every_child(children_, [](ZmFigureAttribute& a) { return a.CanSetFillColor(); });
}
int ZmGroup::AllowsTransparentFill() {
    return every_child(children_, [](ZmFigureAttribute& a) { return a.AllowsTransparentFill(); });
}
int ZmGroup::CanSetLineStyle() {
    return every_child(children_, [](ZmFigureAttribute& a) { return a.CanSetLineStyle(); });
}
int ZmGroup::CanSetLineWidth() {
    return every_child(children_, [](ZmFigureAttribute& a) { return a.CanSetLineWidth(); });
}
int ZmGroup::CanSetLineColor() {
    return every_child(children_, [](ZmFigureAttribute& a) { return a.CanSetLineColor(); });
}
int ZmGroup::CanSetFillPattern() {
    return every_child(children_, [](ZmFigureAttribute& a) { return a.CanSetFillPattern(); });
}

int ZmGroup::HasAttributes() {
    // Looks at the figures at every depth, unlike the tests above. Figures without the mix-in are
    // passed over, and a group without any figures answers 1.
    std::vector<ZmObject*> figures;
    GetAllFigures(figures);
    for (ZmObject* f : figures)
        if (ZmFigureAttribute* a = zm_attributes(f))
            if (a->HasAttributes() != 1) return 0;
    return 1;
}

int ZmGroup::SetFillColor(gdi_color c) {
    // Each child that can take the colour gets it even when another one refuses, so a 0 may leave
    // the group with mixed colours.
    return AllAttributes([&](ZmFigureAttribute& a) { return a.SetFillColor(c); });
}
int ZmGroup::SetLineStyle(int style) {
    return AllAttributes([&](ZmFigureAttribute& a) { return a.SetLineStyle(style); });
}
int ZmGroup::SetLineWidth(int32_t width) {
    return AllAttributes([&](ZmFigureAttribute& a) { return a.SetLineWidth(width); });
}
int ZmGroup::SetLineColor(gdi_color c) {
    return AllAttributes([&](ZmFigureAttribute& a) { return a.SetLineColor(c); });
}
int ZmGroup::SetFillPattern(int32_t pattern) {
    return AllAttributes([&](ZmFigureAttribute& a) { return a.SetFillPattern(pattern); });
}

int ZmGroup::GetFillColor(gdi_color& out) {
    // The colour in out is common to the group only when the answer is 1.
    return CommonAttribute(out, [](ZmFigureAttribute& a, gdi_color& v) { return a.GetFillColor(v); });
}
int ZmGroup::GetLineStyle(int& out) {
    return CommonAttribute(out, [](ZmFigureAttribute& a, int& v) { return a.GetLineStyle(v); });
}
int ZmGroup::GetLineWidth(int32_t& out) {
    return CommonAttribute(out, [](ZmFigureAttribute& a, int32_t& v) { return a.GetLineWidth(v); });
}
int ZmGroup::GetLineColor(gdi_color& out) {
    return CommonAttribute(out, [](ZmFigureAttribute& a, gdi_color& v) { return a.GetLineColor(v); });
}
int ZmGroup::GetFillPattern(int32_t& out) {
    return CommonAttribute(out, [](ZmFigureAttribute& a, int32_t& v) { return a.GetFillPattern(v); });
}

// ---- the copy buffer ----

void ZmCopy::Add(ZmObject* object) {
    // Holds a duplicate, so later changes to the original do not reach the buffer. Unlike
    // ZmGroup::Add, a null is kept as an entry.
    children_.push_back(object ? object->Duplicate(object) : nullptr);
}
