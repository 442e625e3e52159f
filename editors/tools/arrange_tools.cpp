/*
 * Carries out whole commands on the current selection as soon as a tool is activated. The tools
 * read the selection, then change the figures through the database or through the figures' own
 * transforms. Scaling, rotations and flips save an undo snapshot before their first change, so
 * that kept copies and transformed figures are undone together. The order moves hold their
 * snapshot back until the new order has been compared with the old one.
 */
#include "editors/tools/arrange_tools.h"

#include <algorithm>

#include "editors/figure/figure_database.h"
#include "editors/figureui/tracker_manager.h"
#include "editors/figureui/view_manager.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/window_port.h"
#include "editors/tools/vertex_names.h"

namespace {

ZmObjectDatabase* arrange_database() {
    return ZmModelManager::GetObjectDatabase();
}

ZcSelection* arrange_selection() {
    return ZcControllerManager::GetInstance()->GetSelection();
}

ZmObjectFactory* factory() {
    return ZmModelManager::GetInstance()->GetFactory();
}

// The test is passed as a pointer to member, so one loop serves both CanRotate and CanFlip. An
// empty selection or a null entry counts as a failure.
bool every_selected(int (ZmObject::*can)()) {
    std::vector<ZmObject*> figures = arrange_selection()->GetFigures();
    if (figures.empty()) return false;
    for (ZmObject* o : figures)
        if (!o || !(o->*can)()) return false;
    return true;
}

}  // namespace

std::vector<ZmObject*> zc_transform_targets() {
    std::vector<ZmObject*> out;
    // The arrange_selection handles' figures, one per selected object standing
    // directly in the drawing; without the handles (no windows) the same
    // objects from the arrange_selection.
    ZvTrackerManager* trackers = ZvViewManager::GetInstance()->GetTrackerManager();
    // Attached handles decide alone: even an empty list is returned as it is, with no fallback to
    // the selection.
    if (trackers && trackers->IsAttached()) {
        for (ZvTracker* t : trackers->Trackers())
            if (t && t->GetFigure()) out.push_back(t->GetFigure());
        return out;
    }
    for (ZmObject* o : arrange_selection()->GetFigures())
        if (o && arrange_database()->Contains(o)) out.push_back(o);
    return out;
}

gdi_point zc_transform_centre(ZmObject* object) {
    ZvTrackerManager* trackers = ZvViewManager::GetInstance()->GetTrackerManager();
    // An object that has no tracker falls through to the middle of its box, even while the handles
    // are attached.
    if (trackers && trackers->IsAttached())
        if (ZvTracker* t = trackers->FindTracker(object)) return t->GetFigureCenter();
    return zc_figure_center(object);
}

gdi_point zc_figure_center(const ZmObject* object) {
    const gdi_rect& r = object->BoundingRect();
    // The sums are made in 64 bits so that two large coordinates cannot overflow. The division
    // drops the fraction towards zero: 0 and 1001 give 500, -1001 and 0 give -500.
    return {int32_t((int64_t(r.left) + r.right) / 2), int32_t((int64_t(r.top) + r.bottom) / 2)};
}

// The commands here save their undo snapshot before calling this; a snapshot taken afterwards
// would contain the copy, and undo would leave it in the drawing.
ZmObject* zc_keep_copy(ZmObject* object) {
    ZmObject* copy = factory()->CloneObject(object);
    if (copy) arrange_database()->AddObject(copy, 0);
    return copy;
}

// ---- group and ungroup ----

int ZcGroupController::IsAvailable() {
    return arrange_selection()->GetCount() >= 2 ? 1 : 0;
}

void ZcGroupController::Activate() {
    // The list is copied out first, since the selection is cleared next and the group is built
    // from what was in it.
    std::vector<ZmObject*> taken = arrange_selection()->GetFigures();
    arrange_selection()->Clear();
    ZmGroup* group = factory()->CreateGroup(0);
    for (ZmObject* o : taken)
        group->Add(o);
    std::vector<ZmObject*> inside;
    group->GetAllFigures(inside);
    for (ZmObject* f : inside)
        f->SetHighlight(0);
    // The arrange_database records the step, puts the group in front and moves the
    // members into it in their drawing order.
    arrange_database()->GroupObjects(group);
    arrange_selection()->SelectOnly(group);
    ZcControllerManager::GetInstance()->SetNeutral();
}

// One group among the selected objects is enough, because Activate passes over everything else.
int ZcUnGroupController::IsAvailable() {
    for (ZmObject* o : arrange_selection()->GetFigures())
        if (o && o->GetKind() == kZmKindGroup) return 1;
    return 0;
}

void ZcUnGroupController::Activate() {
    for (ZmObject* o : arrange_selection()->GetFigures()) {
        auto* group = dynamic_cast<ZmGroup*>(o);
        if (!group) continue;
        arrange_selection()->Remove(group);
        // The children are selected while the group still lists them, so this comes before
        // Ungroup. Only direct children are added; a nested group stays whole.
        for (ZmObject* child : group->Children())
            arrange_selection()->Add(child);
        arrange_database()->Ungroup(group);
    }
    ZcControllerManager::GetInstance()->SetNeutral();
}

// ---- the drawing order ----

int ZcMoveController::IsAvailable() {
    return arrange_selection()->GetCount() > 0 ? 1 : 0;
}

void ZcMoveController::Activate() {
    ZcNeutralController::Activate();
    ZmObjectDatabase* db = arrange_database();
    // The step is taken before the move and kept only when the order
    // changed, so that undo after a reorder restores the order and a move
    // that changes nothing (the frontmost brought forward) leaves no step.
    std::unique_ptr<ZmGroup> before = db->TakeUndoSnapshot();
    // A copy rather than a reference: the move changes the live list, which is then compared with
    // this one.
    const std::vector<ZmObject*> order = db->Root().Children();
    MoveSelection();
    if (db->Root().Children() != order) {
        if (before) db->RecordUndoSnapshot(std::move(before));
    } else if (before) {
        // An unused snapshot has its contents deleted here, before the unique_ptr frees the group
        // itself.
        before->DeleteAll();
    }
}

// Direction 1 moves an object one place towards the front, -1 one place towards the back.
void ZcMoveController::StepSelection(int direction) {
    for (ZmObject* o : arrange_selection()->GetFigures()) {
        arrange_database()->MoveStep(o, direction);
        o->Update();
    }
}

// The last object processed ends frontmost: from A, B, C (back to front) with A then B selected,
// the order becomes C, A, B.
void ZcMoveController::BringSelectionToFront() {
    for (ZmObject* o : arrange_selection()->GetFigures()) {
        arrange_database()->BringToFront(o);
        o->Update();
    }
}

// The last object processed ends backmost: from A, B, C with C then B selected, the order becomes
// B, C, A.
void ZcMoveController::SendSelectionToBack() {
    for (ZmObject* o : arrange_selection()->GetFigures()) {
        arrange_database()->SendToBack(o);
        o->Update();
    }
}

// ---- scaling ----

int ZcScalingController::IsAvailable() {
    return arrange_selection()->GetCount() > 0 ? 1 : 0;
}

void ZcScalingController::Activate() {
    ZcNeutralController::Activate();
    std::vector<ZmObject*> objects = arrange_selection()->GetFigures();
    std::vector<ZmObject*> targets = zc_transform_targets();
    // The targets only supply the reference figure; copying and scaling go over the whole
    // selection. Returning here, before the snapshot, leaves no empty undo step.
    if (objects.empty() || targets.empty()) return;
    ZmObjectDatabase* db = arrange_database();
    db->SaveUndoSnapshot();
    // Copies are made before the scaling, so they keep the old size and place.
    if (keepOriginal == 1)
        for (ZmObject* o : objects)
            zc_keep_copy(o);
    // The objects stay in the drawing; the scratch group only carries the
    // transform over all of them.
    ZmGroup* group = factory()->CreateGroup(0);
    for (ZmObject* o : objects)
        group->Add(o);
    group->ComputeBoundingRect();
    ZmObject* first = targets.front();
    // The first pass changes widths only. A box from 100 to 1100 at 200 percent keeps its left
    // edge and reaches 2100.
    const gdi_rect& r = first->BoundingRect();
    group->Scale(r.left, int32_t((int64_t(r.top) + r.bottom) / 2), float(horizontalPercent) / 100.0f, 1.0f);
    group->ComputeBoundingRect();
    // The box is read again because its width has changed: 100 to 2100 now has its middle at 1100,
    // where it was 600 before the first pass.
    const gdi_rect& s = first->BoundingRect();
    group->Scale(int32_t((int64_t(s.left) + s.right) / 2), s.top, 1.0f, float(verticalPercent) / 100.0f);
    group->ComputeBoundingRect();
    const int32_t page_width = zc_window().page_width();
    // Only the top-left corner is tested, so a selection hanging over the right or bottom edge
    // stays there. The move shifts both axes even if one was in range: a corner at (300, -2600)
    // goes to (0, 0), not (300, 0). The limit of four passes ends the loop even if the corner
    // never comes into range.
    for (int guard = 0; guard < 4; ++guard) {
        const gdi_rect& g = group->BoundingRect();
        const bool outside = g.left < 0 || g.left > page_width || g.top < 0 || g.top > kPageHeight;
        if (!outside) break;
        group->Move(-g.left, -g.top);
        group->ComputeBoundingRect();
    }
    // Releasing the scratch group must not take its members with it.
    group->RemoveAll();
    factory()->ReleaseObject(group);
    for (ZmObject* o : objects)
        o->Update();
}

// ---- rotations ----

int ZcBaseRotateController::IsAvailable() {
    return every_selected(&ZmObject::CanRotate) ? 1 : 0;
}

void ZcBaseRotateController::RotateSelection(float degrees) {
    const std::vector<ZmObject*> targets = zc_transform_targets();
    // Names are matched to all targets before the first turn, while every figure still stands
    // beside its labels. Entry i belongs to target i.
    const std::vector<std::vector<ZmObject*>> names = zc_find_vertex_names(targets);
    // Taken whatever the angle, so a turn by 0 degrees is also an undo step.
    arrange_database()->SaveUndoSnapshot();
    for (size_t i = 0; i < targets.size(); ++i) {
        ZmObject* o = targets[i];
        // Read once before anything turns, so the figure and its names go round the same point.
        const gdi_point c = zc_transform_centre(o);
        // A copy kept where the figure was keeps its names there.
        if (g_keepOriginalOnRotate == 1) zc_keep_copy(o);
        else
            for (ZmObject* name : names[i])
                zc_turn_vertex_name(name, c, degrees);
        // With y growing downwards, 90 degrees about (3000, 2000) takes (4000, 2000) to (3000,
        // 1000).
        o->Rotate(c.x, c.y, degrees);
        o->Update();
    }
}

void ZcOneStepRotateController::Activate() {
    ZcGeneralController::Activate();
    // The subclass chooses the angle: a fixed 90 or -90, or the value stored by SetAngle.
    RotateSelection(TurnAngle());
    ZcControllerManager::GetInstance()->SetNeutral();
}

// ---- mirrors ----

int ZcBaseSymmetricMove::IsAvailable() {
    return every_selected(&ZmObject::CanFlip) ? 1 : 0;
}

void ZcBaseSymmetricMove::Deactivate() {
    // Without a registration there is nothing to take back; the flag is cleared at the end, so a
    // repeated call stops here.
    if (!registered_) return;
    ZvViewManager* views = ZvViewManager::GetInstance();
    views->RemoveViewReceiver(this);
    views->RemoveMouseReceiver(this);
    views->RemoveGuidanceStepReceiver(this);
    registered_ = false;
}

void ZcFlipController::Activate() {
    ZcGeneralController::Activate();
    arrange_database()->SaveUndoSnapshot();
    // Each object is mirrored about its own middle, so several selected objects keep their places
    // instead of changing sides.
    for (ZmObject* o : arrange_selection()->GetFigures()) {
        if (g_keepOriginalOnSymmetry == 1) zc_keep_copy(o);
        const gdi_rect r = o->BoundingRect();
        const gdi_point c = zc_figure_center(o);
        // The two points span the mirror line. For a box from x 1000 to 5000 the line stands at
        // 3000, and a point at 1200 goes to 4800.
        if (horizontal_) o->Flip({c.x, r.top}, {c.x, r.bottom});
        else o->Flip({r.left, c.y}, {r.right, c.y});
        o->Update();
    }
    ZcControllerManager::GetInstance()->SetNeutral();
}

// Pairs each tool's code with a function that builds the tool; the int argument is ignored. A new
// concrete tool in this group needs its own entry here to be found by its code.
void zc_register_arrange_tools(ZcControllerTable& table) {
    table.RegisterTool(ZcGroupController::kCode, [](int) -> ZcController* { return new ZcGroupController; });
    table.RegisterTool(ZcUnGroupController::kCode, [](int) -> ZcController* { return new ZcUnGroupController; });
    table.RegisterTool(ZcMoveMaxFrontController::kCode,
                       [](int) -> ZcController* { return new ZcMoveMaxFrontController; });
    table.RegisterTool(ZcMoveMaxBackController::kCode, [](int) -> ZcController* { return new ZcMoveMaxBackController; });
    table.RegisterTool(ZcMoveFrontController::kCode, [](int) -> ZcController* { return new ZcMoveFrontController; });
    table.RegisterTool(ZcMoveBackController::kCode, [](int) -> ZcController* { return new ZcMoveBackController; });
    table.RegisterTool(ZcScalingController::kCode, [](int) -> ZcController* { return new ZcScalingController; });
    table.RegisterTool(ZcRotateLeft90Controller::kCode,
                       [](int) -> ZcController* { return new ZcRotateLeft90Controller; });
    table.RegisterTool(ZcRotateRight90Controller::kCode,
                       [](int) -> ZcController* { return new ZcRotateRight90Controller; });
    table.RegisterTool(ZcRotateRightController::kCode, [](int) -> ZcController* { return new ZcRotateRightController; });
    table.RegisterTool(ZcRotateLeftController::kCode, [](int) -> ZcController* { return new ZcRotateLeftController; });
    table.RegisterTool(ZcFlipHorizontalController::kCode,
                       [](int) -> ZcController* { return new ZcFlipHorizontalController; });
    table.RegisterTool(ZcFlipVerticalController::kCode,
                       [](int) -> ZcController* { return new ZcFlipVerticalController; });
}
