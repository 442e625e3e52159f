#include "editors/tools/statistics_tools.h"

#include "editors/figure/shapes/shapes_rotation.h"
#include "editors/tools/graph_controller.h"
#include "editors/tools/place_tool_support.h"

using namespace zc_place_tool;

// ---- 101: the rotation symbol ----

ZcDrawRotationAxisController::~ZcDrawRotationAxisController() {
    release(pending_);
}

void ZcDrawRotationAxisController::Activate() {
    ZcDrawController::Activate();
    Reset();
    release(pending_);
    pending_ = create<ZmRotationAxis>(ZmRotationAxis::kTypeId);
    manager().GetSelection()->SelectOnly(pending_);
}

void ZcDrawRotationAxisController::Deactivate() {
    Reset();
    manager().GetSelection()->Clear();
    release(pending_);
    ZcDrawController::Deactivate();
}

void ZcDrawRotationAxisController::Reset() {
    guidance_id = kGuidance;
    tool_name_id = int(kCommand);
    declared_steps = 1;
    SetStep(1);
}

int ZcDrawRotationAxisController::OnCommand(uint32_t id) {
    return zc_own_command(id, kCommand) || ZcDrawController::OnCommand(id);
}

int ZcDrawRotationAxisController::OnUpdateCommand(uint32_t id, ZcCmdUI* ui) {
    return zc_own_command_state(id, kCommand, ui) || ZcDrawController::OnUpdateCommand(id, ui);
}

void ZcDrawRotationAxisController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    if (!pending_) return;
    ZmRotationAxis* symbol = pending_;
    pending_ = nullptr;
    symbol->SetAxis(x, y, x + kDx, y + kDy);
    database().AddObject(symbol, 1);
    symbol->Update();
    // The tool stays for the next symbol.
    pending_ = create<ZmRotationAxis>(ZmRotationAxis::kTypeId);
    manager().GetSelection()->SelectPending(pending_, symbol);
}
