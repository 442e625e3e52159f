/*
 * Places a number line with a single click. While active, the tool holds one unplaced figure in
 * pending_ as the sole selection. A click positions it, hands it to the database, prepares a
 * successor and returns to the neutral tool.
 */
#include "editors/tools/statistics_tools.h"

#include "editors/figure/graphs/number_line.h"
#include "editors/tools/graph_controller.h"
#include "editors/tools/place_tool_support.h"

using namespace zc_place_tool;

// ---- 99: the number line ----

ZcDrawNumberLineController::~ZcDrawNumberLineController() {
    release(pending_);
}

void ZcDrawNumberLineController::Activate() {
    ZcDrawController::Activate();
    Reset();
    cancel_allowed = 1;
    guidance_shown = 1;
    second_flag = 0;
    // Gives up any figure still held before pending_ is overwritten below.
    release(pending_);
    pending_ = create<ZmNumberLine>(ZmNumberLine::kTypeId);
    manager().GetSelection()->SelectOnly(pending_);
}

void ZcDrawNumberLineController::Deactivate() {
    Reset();
    // The selection refers to the pending figure, so it is emptied before that figure is released.
    manager().GetSelection()->Clear();
    release(pending_);
    ZcDrawController::Deactivate();
}

void ZcDrawNumberLineController::Reset() {
    point_ = {};
    guidance_id = kGuidance;
    tool_name_id = int(kCommand);
    declared_steps = 1;
    SetStep(1);
    SetInProgress(0);
}

int ZcDrawNumberLineController::OnCommand(uint32_t id) {
    // The base class is asked only when the first test yields zero.
    return zc_own_command(id, kCommand) || ZcDrawController::OnCommand(id);
}

int ZcDrawNumberLineController::OnUpdateCommand(uint32_t id, ZcCmdUI* ui) {
    return zc_own_command_state(id, kCommand, ui) || ZcDrawController::OnUpdateCommand(id, ui);
}

void ZcDrawNumberLineController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    if (!pending_ || CurrentStep() != 1) return;
    point_ = {x, y};
    ZmNumberLine* line = pending_;
    // From here the figure belongs to the drawing; with pending_ emptied, a later release cannot
    // reach it.
    pending_ = nullptr;
    line->SetPosition(x, y);
    database().AddObject(line, 1);
    line->Update();
    pending_ = create<ZmNumberLine>(ZmNumberLine::kTypeId);
    manager().GetSelection()->SelectOnly(pending_);
    manager().SetNeutral();
}
