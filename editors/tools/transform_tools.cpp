/*
 * Rotates or mirrors the selected figures in four ways: freely by the selection handles, to a
 * right angle taken from a clicked line, across a dragged line, and about a clicked point. Free
 * rotation keeps the selection tool's behaviour and only switches the tracker manager into
 * rotation mode while it is current. The others act once and hand control back to the selection
 * tool. The two symmetry tools work on the figures selected at activation, held in objects_ until
 * Deactivate, so a later selection change does not alter what they transform.
 */
#include "editors/tools/transform_tools.h"

#include "editors/figure/figure_database.h"
#include "editors/figureui/tracker_manager.h"
#include "editors/figureui/view_manager.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/controller_table.h"
#include "editors/tools/vertex_names.h"

namespace {

ZcSelection* transform_tools_selection() {
    return ZcControllerManager::GetInstance()->GetSelection();
}

// The tool's own command while it is current: back to the selection tool.
bool own_command(uint32_t id, uint32_t own) {
    if (id != own) return false;
    ZcControllerManager::GetInstance()->SetNeutral();
    return true;
}

// Claims the command by returning true even when ui is null; only the enabling and the check mark
// need ui.
bool own_update(uint32_t id, uint32_t own, ZcCmdUI* ui) {
    if (id != own) return false;
    if (ui) {
        ui->Enable(true);
        ui->SetCheck(1);
    }
    return true;
}

}  // namespace

// ---- free rotation ----

int ZcRotateController::IsAvailable() {
    // An empty selection, a null entry or a single figure that cannot rotate makes the tool
    // unavailable, since the handles turn the selection as a whole.
    std::vector<ZmObject*> figures = transform_tools_selection()->GetFigures();
    if (figures.empty()) return 0;
    for (ZmObject* o : figures)
        if (!o || !o->CanRotate()) return 0;
    return 1;
}

void ZcRotateController::Activate() {
    ZcNeutralController::Activate();
    tool_name_id = int(kCommand);
    ZvViewManager* views = ZvViewManager::GetInstance();
    // The flag pairs one registration with one removal, so a repeated Activate does not register
    // the receiver twice.
    if (!step_registered_) {
        views->AddGuidanceStepReceiver(this);
        step_registered_ = true;
    }
    // Choosing the tool is the edit: undo returns to before it even when no
    // handle is dragged.
    ZmModelManager::GetObjectDatabase()->SaveUndoSnapshot();
    if (ZvTrackerManager* trackers = views->GetTrackerManager()) trackers->SetRotationMode(true);
}

// Handles leave rotation mode before the base class deactivates, so the next tool finds them in
// their ordinary move and resize mode.
void ZcRotateController::Deactivate() {
    ZvViewManager* views = ZvViewManager::GetInstance();
    if (ZvTrackerManager* trackers = views->GetTrackerManager()) trackers->SetRotationMode(false);
    if (step_registered_) {
        views->RemoveGuidanceStepReceiver(this);
        step_registered_ = false;
    }
    ZcNeutralController::Deactivate();
    tool_name_id = 57345;
}

int ZcRotateController::OnCommand(uint32_t id) {
    return own_command(id, kCommand) ? 1 : ZcNeutralController::OnCommand(id);
}

int ZcRotateController::OnUpdateCommand(uint32_t id, ZcCmdUI* ui) {
    if (id != kCommand) return ZcNeutralController::OnUpdateCommand(id, ui);
    if (IsAvailable()) return own_update(id, kCommand, ui) ? 1 : 0;
    // The selection can change while this tool is current. Once it no longer qualifies, this
    // update query itself switches to the selection tool and reports the command as not handled,
    // leaving ui untouched.
    if (ZcControllerManager::GetInstance()->GetCurrentController() == this)
        ZcControllerManager::GetInstance()->SetNeutral();
    return 0;
}

// The turn to add to a line's direction, in degrees, so that it ends at 90 for mode 0 or at 180
// for any other mode. A line at 30 gets 60 in mode 0 and 150 in mode 1; one at 120 gets -30 in
// mode 0, so the result may be negative.
double zc_upright_turn(double direction, int mode) {
    return (mode == 0 ? 90.0 : 180.0) - direction;
}

// ---- upright and level ----

ZcRotateVHController::ZcRotateVHController(int mode) : mode_(mode) {}

void ZcRotateVHController::Activate() {
    ZcGeneralController::Activate();
    tool_name_id = int(Command());
    guidance_id = mode_ == 0 ? 61464 : 61465;
    SetStep(1);
    declared_steps = 1;
    if (!registered_) {
        ZvViewManager* views = ZvViewManager::GetInstance();
        views->AddGuidanceStepReceiver(this);
        views->AddViewReceiver(this);
        views->AddMouseReceiver(this);
        registered_ = true;
    }
}

void ZcRotateVHController::Deactivate() {
    if (!registered_) return;
    ZvViewManager* views = ZvViewManager::GetInstance();
    views->RemoveGuidanceStepReceiver(this);
    views->RemoveViewReceiver(this);
    views->RemoveMouseReceiver(this);
    registered_ = false;
}

int ZcRotateVHController::OnCommand(uint32_t id) {
    return own_command(id, Command()) ? 1 : ZcGeneralController::OnCommand(id);
}

int ZcRotateVHController::OnUpdateCommand(uint32_t id, ZcCmdUI* ui) {
    return own_update(id, Command(), ui) ? 1 : ZcGeneralController::OnUpdateCommand(id, ui);
}

void ZcRotateVHController::OnSetCursor(gdi_point*, gdi_dc*) {
    ZvViewManager::GetInstance()->SetCursor(zv_cursor::arrow);
}

void ZcRotateVHController::OnHoverTimer(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    // Only the selected figures light up: they are what a click turns.
    ZmFigure* figure = ZmModelManager::GetObjectDatabase()->FindFigureAt(x, y);
    Highlight(figure && transform_tools_selection()->Contains(figure) ? figure : nullptr, {x, y}, dc);
}

// A click that picks nothing, or an unselected figure, leaves the tool waiting for another. A
// selected figure ends the tool even when the pick yields fewer than two end points and nothing is
// turned. The direction runs from the first end to the second and sets one angle for the whole
// selection.
void ZcRotateVHController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    std::vector<gdi_point> ends;
    ZmFigure* figure = nullptr;
    if (!ZmModelManager::GetObjectDatabase()->PickFigure(x, y, ends, figure) || !figure) return;
    if (!transform_tools_selection()->Contains(figure)) return;
    if (ends.size() >= 2) {
        const double d = ZpMath::AngleDegrees(ends[0].x, ends[0].y, ends[1].x, ends[1].y);
        RotateSelection(float(zc_upright_turn(d, mode_)));
    }
    ZcControllerManager::GetInstance()->SetNeutral();
}

// ---- line symmetry ----

void ZcLineMoveController::Activate() {
    ZcDrawController::Activate();
    tool_name_id = 32855;
    guidance_id = 32937;
    SetStep(1);
    declared_steps = 2;
    objects_ = transform_tools_selection()->GetFigures();
    dragging_ = false;
}

void ZcLineMoveController::Deactivate() {
    SetStep(1);
    dragging_ = false;
    objects_.clear();
    ZcDrawController::Deactivate();
}

int ZcLineMoveController::OnCommand(uint32_t id) {
    return own_command(id, 32855) ? 1 : ZcGeneralController::OnCommand(id);
}

int ZcLineMoveController::OnUpdateCommand(uint32_t id, ZcCmdUI* ui) {
    return own_update(id, 32855, ui) ? 1 : ZcGeneralController::OnUpdateCommand(id, ui);
}

void ZcLineMoveController::DrawFeedback(gdi_dc* dc) {
    if (!dc || !dragging_) return;
    dc->move_to(start_.x, start_.y);
    dc->line_to(end_.x, end_.y);
}

// The snapshot precedes any flip, so one undo step covers all the figures. The line starts with
// zero length and is drawn at once, giving the first OnDrag something to erase.
void ZcLineMoveController::OnBeginDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    ZmModelManager::GetObjectDatabase()->SaveUndoSnapshot();
    start_ = end_ = {x, y};
    dragging_ = true;
    SetStep(2);
    DrawFeedbackXor(dc);
}

void ZcLineMoveController::OnDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (!dragging_) return;
    // Drawing in XOR a second time with the old end point erases the line. This has to come before
    // the view scrolls and before end_ changes, or the old line would stay on the screen.
    DrawFeedbackXor(dc);
    AutoScroll({x, y}, dc);
    end_ = {x, y};
    DrawFeedbackXor(dc);
}

void ZcLineMoveController::OnEndDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (!dragging_) return;
    // The erase must precede clearing dragging_, because DrawFeedback draws nothing once the flag
    // is false.
    DrawFeedbackXor(dc);
    dragging_ = false;
    end_ = {x, y};
    for (ZmObject* o : objects_) {
        // The copy is requested before the flip, while the figure still stands in its original
        // place.
        if (g_keepOriginalOnSymmetry == 1) zc_keep_copy(o);
        o->Flip(start_, end_);
        o->Update();
    }
    SetStep(1);
    // Comes after the loop because leaving the tool runs Deactivate, which empties objects_.
    ZcControllerManager::GetInstance()->SetNeutral();
}

// ---- point symmetry ----

int ZcPointMoveController::IsAvailable() {
    std::vector<ZmObject*> figures = transform_tools_selection()->GetFigures();
    if (figures.empty()) return 0;
    // Stricter than free rotation: a figure must also allow point reflection.
    for (ZmObject* o : figures)
        if (!o || !o->CanRotate() || !o->CanPointReflect()) return 0;
    return 1;
}

void ZcPointMoveController::Activate() {
    ZcDrawController::Activate();
    tool_name_id = 32856;
    guidance_id = 32938;
    SetStep(1);
    declared_steps = 1;
    objects_ = transform_tools_selection()->GetFigures();
}

void ZcPointMoveController::Deactivate() {
    objects_.clear();
    ZcDrawController::Deactivate();
}

int ZcPointMoveController::OnCommand(uint32_t id) {
    return own_command(id, 32856) ? 1 : ZcGeneralController::OnCommand(id);
}

int ZcPointMoveController::OnUpdateCommand(uint32_t id, ZcCmdUI* ui) {
    return own_update(id, 32856, ui) ? 1 : ZcGeneralController::OnUpdateCommand(id, ui);
}

void ZcPointMoveController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    ZmModelManager::GetObjectDatabase()->SaveUndoSnapshot();
    centre_ = {x, y};
    // Names are looked up for all figures before any of them turns, while figures and names still
    // stand where they belong together. The result runs parallel to objects_: names[i] goes with
    // objects_[i].
    const std::vector<std::vector<ZmObject*>> names = zc_find_vertex_names(objects_);
    for (size_t i = 0; i < objects_.size(); ++i) {
        ZmObject* o = objects_[i];
        // With originals kept, the vertex names are not turned; otherwise they follow their figure
        // around the centre.
        if (g_keepOriginalOnSymmetry == 1) zc_keep_copy(o);
        else
            for (ZmObject* name : names[i])
                zc_turn_vertex_name(name, centre_, 180.0f);
        // Point reflection is a half turn: about (100, 50), a vertex at (130, 40) goes to (70,
        // 60).
        o->Rotate(centre_.x, centre_.y, 180.0f);
        o->Update();
    }
    ZcControllerManager::GetInstance()->SetNeutral();
}

void zc_register_transform_tools(ZcControllerTable& table) {
    table.RegisterTool(ZcRotateController::kCode, [](int) -> ZcController* { return new ZcRotateController; });
    // One class serves two tool codes; the constructor argument fixes the mode, 0 for the target
    // of 90 degrees and 1 for 180.
    table.RegisterTool(ZcRotateVHController::kVerticalCode,
                       [](int) -> ZcController* { return new ZcRotateVHController(0); });
    table.RegisterTool(ZcRotateVHController::kHorizontalCode,
                       [](int) -> ZcController* { return new ZcRotateVHController(1); });
    table.RegisterTool(ZcLineMoveController::kCode, [](int) -> ZcController* { return new ZcLineMoveController; });
    table.RegisterTool(ZcPointMoveController::kCode, [](int) -> ZcController* { return new ZcPointMoveController; });
}
