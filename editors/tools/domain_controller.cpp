#include "editors/tools/domain_controller.h"

#include "editors/figure/figure_database.h"
#include "editors/figure/graphs/number_line.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/draw_tool_support.h"

namespace {

ZmNumberLine* single_number_line() {
    ZcSelection* selection = ZcControllerManager::GetInstance()->GetSelection();
    if (selection->GetCount() != 1) return nullptr;
    return dynamic_cast<ZmNumberLine*>(selection->GetAt(0));
}

}  // namespace

int ZcDrawDomainController::IsAvailable() {
    ZmNumberLine* line = single_number_line();
    ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase();
    return line && db && db->Contains(line) ? 1 : 0;
}

void ZcDrawDomainController::Activate() {
    ZcDrawController::Activate();
    cancel_allowed = 1;
    second_flag = 0;
    guidance_shown = 1;
    SetInProgress(0);
    guidance_id = kGuidance;
    tool_name_id = int(kCommand);
    declared_steps = 1;
    SetStep(1);
    line_ = single_number_line();
}

void ZcDrawDomainController::Deactivate() {
    Reset();
    line_ = nullptr;
    ZcDrawController::Deactivate();
}

int ZcDrawDomainController::OnCommand(uint32_t id) {
    return zc_own_command(this, kCommand, id);
}

int ZcDrawDomainController::OnUpdateCommand(uint32_t id, ZcCmdUI* ui) {
    return zc_own_update(this, kCommand, id, ui);
}
