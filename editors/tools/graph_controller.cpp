/*
 * Gives the graph tools their common life cycle, along with helpers for the dialog, the selected
 * axis and a tool's own command. Activate hooks a tool to the view events and Deactivate unhooks
 * it, both passing registered_. Begin sets the command, guidance and axis; until it is called
 * command_ is 0 and no command counts as the tool's own.
 */
#include "editors/tools/graph_controller.h"

#include "editors/figureui/view_manager.h"
#include "editors/formula/input/edit_controller.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/draw_tool_support.h"
#include "editors/tools/place_tool_support.h"

using zc_place_tool::views;

namespace {

zc_graph_dialog_runner& runner() {
    static zc_graph_dialog_runner r;
    return r;
}

}  // namespace

void zc_set_graph_dialog_runner(zc_graph_dialog_runner r) {
    runner() = std::move(r);
}

int zc_run_graph_dialog(ZmFunctionGroup* group, int retry) {
    // An empty std::function tests false, and calling it would throw, so 2 is returned instead.
    return runner() ? runner()(group, retry) : 2;
}

ZmAxis* zc_selected_axis() {
    ZcSelection* selection = ZcControllerManager::GetInstance()->GetSelection();
    // Only the first selected figure counts: an axis selected second gives null.
    return selection->GetCount() ? dynamic_cast<ZmAxis*>(selection->GetAt(0)) : nullptr;
}

int zc_own_command(uint32_t id, uint32_t own) {
    // An own command of 0 means none is set yet; without this test an id of 0 would match it.
    // Returning 0 lets the caller's || go on to the general handler.
    if (!own || id != own) return 0;
    ZcControllerManager::GetInstance()->SetNeutral();
    return 1;
}

int zc_own_command_state(uint32_t id, uint32_t own, ZcCmdUI* ui) {
    if (!own || id != own) return 0;
    // ui may be null; the command is then claimed without showing any state.
    if (ui) {
        ui->Enable(true);
        ui->SetCheck(1);
    }
    return 1;
}

ZmAxisRange zc_default_axis_range() {
    ZmAxisRange r;
    r.xFrom = r.yFrom = -5;
    r.xTo = r.yTo = 5;
    r.xScale = r.yScale = 5;
    r.xGridStep = r.yGridStep = 1;
    r.xTickStep = r.yTickStep = 5;
    r.showArrows = 1;
    r.showLetters = 1;
    r.frameChoice = 0;
    r.gridChoice = 0;
    r.tickColourChoice = 0;
    return r;
}

// ---- the graph tools' base ----

ZcGraphController::ZcGraphController() {
    owner = this;
}

int ZcGraphController::IsAvailable() {
    return zc_selected_axis() ? 1 : 0;
}

void ZcGraphController::Begin(uint32_t command, int guidance) {
    command_ = command;
    guidance_id = guidance;
    tool_name_id = int(command);
    declared_steps = 1;
    SetStep(1);
    // Taken once here, so a later change of the selection does not move axis_.
    axis_ = zc_selected_axis();
}

void ZcGraphController::Activate() {
    ZcGeneralController::Activate();
    zc_add_receivers(this, this, this, registered_);
}

void ZcGraphController::Deactivate() {
    // The axis stays selected for the other graph tools and for typing its
    // formulas; any other tool starts from an empty selection.
    ZcController* next = ZcControllerManager::GetInstance()->GetIncomingController();
    // With no incoming tool both casts give null, and the selection is cleared as for any other
    // tool.
    if (!dynamic_cast<ZcGraphController*>(next) && !dynamic_cast<ZcEditController*>(next))
        ZcControllerManager::GetInstance()->GetSelection()->Clear();
    zc_remove_receivers(this, this, this, registered_);
}

int ZcGraphController::OnCommand(uint32_t id) {
    return zc_own_command(id, command_) || ZcGeneralController::OnCommand(id);
}

int ZcGraphController::OnUpdateCommand(uint32_t id, ZcCmdUI* ui) {
    return zc_own_command_state(id, command_, ui) || ZcGeneralController::OnUpdateCommand(id, ui);
}

void ZcGraphController::OnSetCursor(gdi_point*, gdi_dc*) {
    views().SetCursor(zv_cursor::arrow);
}

// ---- the axis tools' base ----

ZcEditGraphController::ZcEditGraphController() : range_(zc_default_axis_range()) {
    owner = this;
}

void ZcEditGraphController::Activate() {
    ZcGeneralController::Activate();
    guidance_id = kGuidance;
    declared_steps = 1;
    SetStep(1);
    zc_add_receivers(this, this, this, registered_);
}

// Unlike ZcGraphController's, this leaves the selection alone. range_ is not reset either, so the
// axis settings last until the next activation.
void ZcEditGraphController::Deactivate() {
    zc_remove_receivers(this, this, this, registered_);
}
