#include "editors/control/control_tools.h"

#include "editors/figureui/view_manager.h"
#include "editors/formula/input/function_controller.h"
#include "editors/formula/input/ole_object_controller.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/tool_table.h"

void ZcControlNeutralController::Activate() {
    ZcGeneralController::Activate();
    ZvViewManager::GetInstance()->AddMouseReceiver(this);
}

void ZcControlNeutralController::Deactivate() {
    ZvViewManager::GetInstance()->RemoveMouseReceiver(this);
}

void ZcControlNeutralController::OnLButtonDown(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    ZcControllerManager* tools = ZcControllerManager::GetInstance();
    ZmGroup* drawing = tools->GetDrawing();
    if (!drawing) return;
    // The frontmost object under the press.
    const std::vector<ZmObject*>& objects = drawing->Children();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        ZmObject* o = *it;
        if (!zm_in_rect(zm_normalized(o->BoundingRect()), x, y)) continue;
        tools->GetSelection()->SelectOnly(o);
        tools->OpenFigure(o->GetTypeId(), o, {x, y});
        return;
    }
}

void zc_install_control_tools() {
    ZcControllerManager::next_variant = zc_variant::control;
    ZvViewManager::next_variant = zv_variant::control;
    ZcControllerTable* table = ZcControllerManager::GetInstance()->GetControllerTable();
    table->RegisterTool(kZcControlNeutral, [](int) -> ZcController* { return new ZcControlNeutralController; });
    table->RegisterTool(kZcControlEditOleObject, [](int) -> ZcController* { return new ZcEditOleObjectController; });
    table->RegisterTool(kZcControlEditNumericString,
                        [](int) -> ZcController* { return new ZcEditNumericStringController; });
    table->RegisterTool(kZcControlEditFunction, [](int) -> ZcController* { return new ZcEditFunctionController; });
}
