/*
 * Places a new formula figure at a click and passes it straight on to the formula editing tool.
 * While the tool is active an unplaced figure waits in pending_; a click gives it to the database
 * and makes the next one, and leaving the tool releases the one not placed.
 */
#include "editors/tools/statistics_tools.h"

#include "editors/figure/figure_numeric_string.h"
#include "editors/tools/formula_edit_tools.h"
#include "editors/tools/graph_controller.h"
#include "editors/tools/place_tool_support.h"

using namespace zc_place_tool;

// ---- 82: a formula ----

ZcDrawNumericStringController::~ZcDrawNumericStringController() {
    release(pending_);
}

void ZcDrawNumericStringController::Activate() {
    ZcStatisticsClickController::Activate();
    Begin(kCommand, kGuidance);
    release(pending_);
    pending_ = create<ZmNumericString>(ZmNumericString::kTypeId);
}

void ZcDrawNumericStringController::Deactivate() {
    release(pending_);
    ZcStatisticsClickController::Deactivate();
}

int ZcDrawNumericStringController::OnCommand(uint32_t id) {
    return zc_own_command(id, kEditCommand) || ZcStatisticsClickController::OnCommand(id);
}

int ZcDrawNumericStringController::OnUpdateCommand(uint32_t id, ZcCmdUI* ui) {
    return zc_own_command_state(id, kEditCommand, ui) || ZcStatisticsClickController::OnUpdateCommand(id, ui);
}

void ZcDrawNumericStringController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    if (!pending_) return;
    ZmNumericString* s = pending_;
    // Cleared before the handover, so that neither Deactivate nor the destructor releases a figure
    // that is now in the database.
    pending_ = nullptr;
    s->SetPosition({x, y});
    s->UpdateLayout();
    database().AddObject(s, 1);
    s->Update();
    manager().GetSelection()->SelectOnly(s);
    // Made before the switch below, so that Deactivate finds the spare and releases it on the way
    // out.
    pending_ = create<ZmNumericString>(ZmNumericString::kTypeId);
    if (ZcController* edit = manager().GetControllerTable()->GetController(kZcEditFormulaTool))
        manager().SetController(edit);
}
