/*
 * Fills the shared hooks with functions that either set a global keep flag or find a tool by its
 * code and store the value in it. The lookup runs at each call, so a tool table built after
 * connecting is still found.
 */
#include "editors/plexa/edit_tool_links.h"

#include "editors/plexa/edit_page_rules.h"
#include "editors/tools/arrange_tools.h"
#include "editors/tools/core/controller_manager.h"

namespace {

// Null when there is no manager, or when the code's controller is not a Tool; callers then drop
// the value.
template <class Tool>
Tool* tool_of(int code) {
    if (!ZpSingleton<ZcControllerManager>::Exists()) return nullptr;
    return dynamic_cast<Tool*>(ZcControllerManager::GetInstance()->GetControllerTable()->GetController(code));
}

}  // namespace

void zv_connect_edit_tools() {
    zv_edit_tool_hooks& hooks = ZvEditToolHooks();
    hooks.set_rotate_angle = [](int code, int angle) {
        // Clamped before the cast, since -90 would otherwise turn into 4294967206.
        if (auto* tool = tool_of<ZcBaseRotateController>(code)) tool->SetAngle(uint32_t(angle < 0 ? 0 : angle));
    };
    hooks.set_keep_on_rotate = [](int keep) { g_keepOriginalOnRotate = keep ? 1 : 0; };
    hooks.set_scaling_factors = [](int vertical, int horizontal) {
        if (auto* tool = tool_of<ZcScalingController>(ZcScalingController::kCode)) {
            tool->verticalPercent = uint32_t(vertical < 0 ? 0 : vertical);
            tool->horizontalPercent = uint32_t(horizontal < 0 ? 0 : horizontal);
        }
    };
    hooks.set_keep_on_scaling = [](int keep) {
        if (auto* tool = tool_of<ZcScalingController>(ZcScalingController::kCode)) tool->keepOriginal = keep ? 1 : 0;
    };
    hooks.set_keep_on_symmetry = [](int keep) { g_keepOriginalOnSymmetry = keep ? 1 : 0; };
}
