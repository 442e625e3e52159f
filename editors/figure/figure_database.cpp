/*
 * Carries out every edit of the drawing, which lives under one root group, and tells the receivers
 * about it. An edit that can be undone stores a copy of the root before changing it; Undo later
 * puts the newest copy back. After a change, paints that the changed figures touch are computed
 * again, and these updates may report changes of their own. The model manager at the end owns the
 * database together with the factory, which deletes released objects only when it is idle.
 */
#include "editors/figure/figure_database.h"

#include <algorithm>

#include "editors/figure/figure_services.h"
#include "editors/figure/figure_store.h"
#include "editors/formula/formula_root.h"

namespace {

// A count and not a flag, so that the end of an inner scope does not bring notifications back
// while an outer one still lives. Only NotifyChanged looks at it; adding and removing still tell
// the receivers.
int g_quiet = 0;

}  // namespace

ZmObjectDatabase::quiet_scope::quiet_scope() {
    ++g_quiet;
}

ZmObjectDatabase::quiet_scope::~quiet_scope() {
    --g_quiet;
}

ZmObjectDatabase::ZmObjectDatabase() = default;

ZmObjectDatabase::~ZmObjectDatabase() {
    DeleteAll();
}

// ---- adding and removing ----

void ZmObjectDatabase::AddObject(ZmObject* object, int record_undo) {
    if (!object) return;
    // The snapshot is taken before the object goes in, so undo gives the drawing without it. When
    // the copy fails the object is added all the same, only without an undo step.
    if (record_undo == 1) {
        object->ApplySchoolType();
        // An embedded object gets no step of its own: the next undo goes back to the newest
        // snapshot and takes away such an object added since.
        if (object->GetTypeId() != kZmOleTypeId) SaveUndoSnapshot();
    }
    root_.Add(object);
    Notify([&](ZmModelEventReceiver& r) { r.OnObjectAdded(object); });
    RefreshPaintsAfterAdding(object);
}

void ZmObjectDatabase::InsertPasted(const std::vector<ZmObject*>& list) {
    // An empty list, or one of nulls only, must not use up an undo step.
    if (std::none_of(list.begin(), list.end(), [](ZmObject* o) { return o != nullptr; })) return;
    // One step for the whole paste: a step per object would push the history
    // out after a few objects.
    SaveUndoSnapshot();
    // Three passes, because an object may refer to one later in the list: a chart at index 0 can
    // find its data figure at index 1 only after both are in.
    for (ZmObject* o : list)
        if (o) o->RenewIdentity();
    for (ZmObject* o : list)
        if (o) {
            // Passing 0 also skips ApplySchoolType.
            AddObject(o, 0);
            o->Update();
        }
    for (ZmObject* o : list)
        if (o) o->ResolveReferences();
}

void ZmObjectDatabase::RemoveObject(ZmObject* object, int record_undo) {
    if (!object) return;
    // Receivers hear of the object while it is still alive and in the drawing. The snapshot comes
    // before the deletion, so undo brings the object back; the second call, with null, says that
    // it is gone.
    Notify([&](ZmModelEventReceiver& r) { r.OnObjectRemoved(object); });
    if (record_undo == 1) SaveUndoSnapshot();
    root_.Delete(object);
    Notify([](ZmModelEventReceiver& r) { r.OnObjectRemoved(nullptr); });
}

void ZmObjectDatabase::NotifyChanged(ZmObject* object) {
    // This skips the paint refresh as well as the receivers.
    if (g_quiet > 0) return;
    Notify([&](ZmModelEventReceiver& r) { r.OnObjectChanged(object); });
    RefreshPaintRegions(object);
}

void ZmObjectDatabase::RefreshPaintRegions(ZmObject* changed) {
    // Paints are turned away here, since a paint updated below can report a change that comes back
    // through NotifyChanged, and overlapping paints would set each other off without end.
    if (!changed || changed->GetKind() != kZmKindFigure || changed->GetTypeId() == kZmPaintTypeId) return;
    std::vector<ZmObject*> paints;
    GetFiguresOfType(paints, kZmPaintTypeId);
    if (paints.empty()) return;
    gdi_rect previous, current;
    changed->GetInvalidationRects(previous, current);
    for (ZmObject* p : paints) {
        const gdi_rect& r = p->BoundingRect();
        // The old place counts as well as the new one: a box moved from x 1000 to 1200 also
        // changes a paint that reached only its old place.
        if (zm_rects_meet(r, previous) || zm_rects_meet(r, current)) p->Update();
    }
}

void ZmObjectDatabase::RefreshPaints(ZmObject* within) {
    std::vector<ZmObject*> figures;
    if (!within)
        root_.GetAllFigures(figures);
    else if (auto* g = dynamic_cast<ZmGroup*>(within))
        g->GetAllFigures(figures);
    else
        figures.push_back(within);
    for (ZmObject* f : figures)
        if (f->GetTypeId() == kZmPaintTypeId) f->Update();
}

void ZmObjectDatabase::RefreshPaintsAfterAdding(ZmObject* added) {
    // A pasted drawing comes in object by object, so each paint, and each
    // paint a new figure lies over, follows what is there so far.
    std::vector<ZmObject*> figures, paints;
    if (auto* g = dynamic_cast<ZmGroup*>(added))
        g->GetAllFigures(figures);
    else
        figures.push_back(added);
    // The area covered by the added figures that are not paints. Without the flag, the first union
    // would take in the zero rectangle and stretch the area to the origin: a box from 2000 to 2100
    // would reach from 0 to 2100.
    gdi_rect reach{};
    bool any = false;
    for (ZmObject* f : figures) {
        if (f->GetTypeId() == kZmPaintTypeId) {
            f->Update();
            continue;
        }
        reach = any ? zm_union(reach, zm_normalized(f->BoundingRect())) : zm_normalized(f->BoundingRect());
        any = true;
    }
    if (!any) return;
    GetFiguresOfType(paints, kZmPaintTypeId);
    for (ZmObject* p : paints) {
        // Paints that came in with the added object were updated in the loop above.
        if (std::find(figures.begin(), figures.end(), p) != figures.end()) continue;
        if (zm_rects_meet(p->BoundingRect(), reach)) p->Update();
    }
}

// ---- grouping ----

void ZmObjectDatabase::GroupObjects(ZmGroup* group) {
    if (!group) return;
    // The snapshot is made here, while the members are still children of the root, so one undo
    // takes the whole grouping back.
    AddObject(group, 1);
    std::vector<ZmObject*> members;
    group->GetChildren(members);
    group->RemoveAll();
    std::vector<ZmObject*> children;
    root_.GetChildren(children);
    // Walks a copy of the root's children, as Remove changes the list itself. Filling the group in
    // this order keeps the members' depth whatever order the caller listed them in: with a, b, c
    // in the root and c, a listed, the group holds a, c and the root b, group.
    for (ZmObject* c : children) {
        if (c == group || std::find(members.begin(), members.end(), c) == members.end()) continue;
        group->Add(c);
        root_.Remove(c);
    }
    group->Update();
}

void ZmObjectDatabase::Ungroup(ZmGroup* group) {
    if (!group) return;
    SaveUndoSnapshot();
    std::vector<ZmObject*> members;
    group->GetChildren(members);
    for (ZmObject* c : members)
        root_.Add(c);
    // The group is emptied before it is deleted, so the members, now back in the root, do not go
    // with it. They end up at the front of the drawing, not at the group's old depth.
    group->RemoveAll();
    Notify([&](ZmModelEventReceiver& r) { r.OnObjectRemoved(group); });
    root_.Delete(group);
    Notify([](ZmModelEventReceiver& r) { r.OnObjectRemoved(nullptr); });
}

// ---- searching ----

void ZmObjectDatabase::GetFiguresOfType(std::vector<ZmObject*>& out, int type) const {
    std::vector<ZmObject*> all;
    root_.GetAllFigures(all);
    for (ZmObject* f : all)
        if (f->GetTypeId() == type) out.push_back(f);
}

void ZmObjectDatabase::GetDrawingBounds(gdi_rect& out) {
    root_.ComputeBoundingRect();
    root_.GetBoundingRect(out);
}

ZmFigure* ZmObjectDatabase::FindFigureAt(int32_t x, int32_t y) {
    std::vector<ZmObject*> all;
    root_.GetAllFigures(all);
    // The last figure is the frontmost, so the search runs backwards. Paints count here, unlike in
    // FindObjectAt.
    for (size_t i = all.size(); i-- > 0;)
        if (all[i]->HitTestNear(x, y) == 1) return dynamic_cast<ZmFigure*>(all[i]);
    return nullptr;
}

int ZmObjectDatabase::PickFigure(int32_t x, int32_t y, std::vector<gdi_point>& ends, ZmFigure*& out) {
    out = FindFigureAt(x, y);
    if (!out) return 0;
    out->HitPart(x, y, ends);
    // 1 means that a figure was found; what HitPart returns is not looked at.
    return 1;
}

ZmObject* ZmObjectDatabase::FindObjectAt(int32_t x, int32_t y) {
    const std::vector<ZmObject*>& children = root_.Children();
    ZmObject* paint = nullptr;
    // HitTest is tried on all objects before HitTestNear, so an object at the back that passes the
    // first test wins over one in front that passes only the second. A paint waits until both
    // rounds are over.
    for (auto test : {&ZmObject::HitTest, &ZmObject::HitTestNear})
        for (size_t i = children.size(); i-- > 0;) {
            ZmObject* c = children[i];
            if (!c || (c->*test)(x, y) != 1) continue;
            if (c->GetTypeId() != kZmPaintTypeId) return c;
            paint = c;
        }
    return paint;
}

gdi_point ZmObjectDatabase::SnapPoint(gdi_point p) {
    root_.SnapPoint(p);
    return p;
}

void ZmObjectDatabase::Draw(gdi_dc* dc, int mode) {
    // Set before drawing starts, so GetDrawMode gives this mode during the draw, and it stays set
    // afterwards.
    draw_mode_ = mode;
    if (dc) root_.Draw(dc);
}

// ---- undo ----

std::unique_ptr<ZmGroup> ZmObjectDatabase::TakeUndoSnapshot() {
    auto snapshot = std::make_unique<ZmGroup>();
    if (!snapshot->CopyFrom(&root_)) return nullptr;
    return snapshot;
}

void ZmObjectDatabase::RecordUndoSnapshot(std::unique_ptr<ZmGroup> snapshot) {
    if (!snapshot) return;
    snapshots_.push_back(std::move(snapshot));
    // The eleventh snapshot pushes out the oldest one, whose objects are given back before the
    // group holding them goes.
    if (snapshots_.size() > kZmUndoDepth) {
        snapshots_.front()->DeleteAll();
        snapshots_.pop_front();
    }
}

bool ZmObjectDatabase::SaveUndoSnapshot() {
    auto snapshot = TakeUndoSnapshot();
    if (!snapshot) return false;
    RecordUndoSnapshot(std::move(snapshot));
    return true;
}

bool ZmObjectDatabase::Undo() {
    if (snapshots_.empty()) return false;
    std::unique_ptr<ZmGroup> snapshot = std::move(snapshots_.back());
    // The snapshot is used up even if it cannot be restored; the next undo then tries the one
    // before it.
    snapshots_.pop_back();
    // The drawing's objects go back to the factory: the receivers (the
    // selection among them) let go of them while they are still alive.
    bool restored = snapshot->RestoreInto(
        &root_, [this] { Notify([](ZmModelEventReceiver& r) { r.OnDrawingReplacing(); }); });
    snapshot->DeleteAll();
    if (!restored) return false;
    std::vector<ZmObject*> figures;
    root_.GetAllFigures(figures);
    // Runs once all figures are back, since a paint needs the figures around it to compute its
    // region.
    for (ZmObject* f : figures)
        f->Update();
    return true;
}

void ZmObjectDatabase::DiscardSnapshots() {
    for (auto& s : snapshots_)
        s->DeleteAll();
    snapshots_.clear();
}

// ---- school type ----

void ZmObjectDatabase::SetSchoolType(int type) {
    zm_class_hooks& hooks = zm_hooks();
    // The hooks may be unset. Types other than 2 and 3 leave these defaults as they are.
    if (hooks.set_function_kind_default) {
        if (type == 2) {
            hooks.set_function_kind_default(1, 1);
            hooks.set_function_kind_default(2, 2);
        } else if (type == 3) {
            hooks.set_function_kind_default(1, 0);
            hooks.set_function_kind_default(2, 0);
        }
    }
    if (hooks.set_number_line_default) {
        int current = GetCurrentSchoolType();
        if (current == 2) hooks.set_number_line_default(0);
        if (current == 3) hooks.set_number_line_default(1);
    }
    root_.ApplySchoolTypeToChildren(type);
}

// ---- contents ----

void ZmObjectDatabase::DeleteAll() {
    DiscardSnapshots();
    root_.DeleteAll();
    copies_.DeleteAll();
}

void ZmObjectDatabase::Serialize(arc_archive& ar) {
    if (ar.is_loading()) {
        root_.DeleteAll();
        // The snapshots belong to the old drawing; kept, they would let undo bring it back over
        // the loaded one.
        DiscardSnapshots();
    }
    root_.Serialize(ar);
}

void ZmObjectDatabase::LoadOrStoreGroup(ZmGroup& group, arc_archive& ar) {
    // Works on the caller's group only: the drawing and its snapshots stay, so a load that fails
    // here costs nothing of them.
    if (ar.is_loading()) group.DeleteAll();
    group.Serialize(ar);
}

void ZmObjectDatabase::ReplaceDrawing(ZmGroup& loaded) {
    root_.DeleteAll();
    DiscardSnapshots();
    root_.TakeChildren(loaded);
    root_.ComputeBoundingRect();
}

// ---- the model manager ----

ZmModelManager::ZmModelManager() = default;

ZmModelManager::~ZmModelManager() {
    // The objects go to the factory first, and OnIdle then deletes them while the factory still
    // exists.
    database_.DeleteAll();
    factory_.OnIdle();
}

ZmObjectDatabase* ZmModelManager::GetObjectDatabase() {
    ZmModelManager* m = GetInstance();
    return m ? m->GetDatabase() : nullptr;
}

void ZmModelManager::RegisterFactory() {
    zm_view().add_window_receiver(&factory_);
}

void ZmModelManager::Shutdown() {
    // Once it has left the receivers, the factory hears no more idle notifications, so what is
    // waiting is deleted by the direct call below.
    zm_view().remove_window_receiver(&factory_);
    factory_.OnIdle();
}
