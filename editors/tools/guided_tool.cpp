#include "editors/tools/guided_tool.h"

#include "editors/figure/figure_singleton.h"
#include "editors/figureui/view_manager.h"

void zc_guided_tool::OnSetCursor(gdi_point*, gdi_dc*) {
    ZvViewManager::GetInstance()->SetCursor(zv_cursor::arrow);
}

void zc_guided_tool::Guide(uint32_t command, int guidance, int steps) {
    tool_name_id = int(command);
    guidance_id = guidance;
    declared_steps = steps;
    SetStep(1);
}

void zc_guided_tool::Register() {
    if (registered_) return;
    ZvViewManager* views = ZvViewManager::GetInstance();
    views->AddGuidanceStepReceiver(this);
    views->AddViewReceiver(this);
    views->AddMouseReceiver(this);
    registered_ = true;
}

void zc_guided_tool::Unregister() {
    if (!registered_) return;
    registered_ = false;
    if (!ZpSingleton<ZvViewManager>::Exists()) return;
    ZvViewManager* views = ZvViewManager::GetInstance();
    views->RemoveGuidanceStepReceiver(this);
    views->RemoveViewReceiver(this);
    views->RemoveMouseReceiver(this);
}
