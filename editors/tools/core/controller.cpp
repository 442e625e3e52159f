/*
 * Looks a command id up in the tool's own map and switches the manager to the tool found there.
 * The state query applies the same lookup and availability test as the command, so both give the
 * same answer.
 */
#include "editors/tools/core/controller.h"

#include "editors/tools/core/controller_manager.h"

void ZcController::BindCommand(uint32_t id, ZcController* tool) {
    if (tool) commands_.emplace(id, tool);
}

ZcController* ZcController::BoundTool(uint32_t id) const {
    auto it = commands_.find(id);
    return it == commands_.end() ? nullptr : it->second;
}

int ZcController::OnCommand(uint32_t id) {
    ZcController* tool = BoundTool(id);
    if (!tool || !tool->IsAvailable()) return 0;
    ZcControllerManager::GetInstance()->SetController(tool);
    return 1;
}

int ZcController::OnUpdateCommand(uint32_t id, ZcCmdUI* ui) {
    ZcController* tool = BoundTool(id);
    if (!tool) return 0;
    if (tool->IsAvailable()) {
        if (ui) {
            ui->Enable(true);
            ui->SetCheck(0);
        }
        return 1;
    }
    // The enabled field is left untouched here; the caller learns from the 0 that the command is
    // unhandled.
    if (ui) ui->SetCheck(0);
    return 0;
}
