/*
 * Keeps one text figure outside the drawing while the tool is current. Activation creates it; a
 * click gives it its box, adds it to the database, selects it and switches to the text-editing
 * tool. Leaving the tool or destroying it releases the figure still waiting.
 */
#include "editors/tools/string_controller.h"

#include "editors/figure/figure_database.h"
#include "editors/figure/figure_factory.h"
#include "editors/figure/shapes/shapes_string.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/window_port.h"
#include "editors/tools/draw_tool_support.h"
#include "editors/tools/edit_string_controller.h"

ZcDrawStringController::~ZcDrawStringController() {
    Release();
}

void ZcDrawStringController::Release() {
    // The tool can outlive the model manager at shutdown; then there is no factory to release
    // through and the pointer is just dropped.
    if (prepared_ && ZpSingleton<ZmModelManager>::Exists())
        ZmModelManager::GetInstance()->GetFactory()->ReleaseObject(prepared_);
    prepared_ = nullptr;
}

void ZcDrawStringController::Activate() {
    ZcGeneralController::Activate();
    Guide(kCommand, kGuidance, 1);
    Register();
    Release();
    prepared_ = static_cast<ZmString*>(ZmModelManager::GetInstance()->GetFactory()->CreateFigure(ZmString::kTypeId));
    placement_ = {};
}

void ZcDrawStringController::Deactivate() {
    Release();
    Unregister();
}

int ZcDrawStringController::OnCommand(uint32_t id) {
    return zc_own_command(this, kCommand, kCommandAlias, id);
}

int ZcDrawStringController::OnUpdateCommand(uint32_t id, ZcCmdUI* ui) {
    return zc_own_update(this, kCommand, kCommandAlias, id, ui);
}

void ZcDrawStringController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    if (!prepared_) return;
    placement_ = {x, y, x + kWidth, y + kHeight};
    ZmString* placed = prepared_;
    placed->SetTextRect(placement_.left, placement_.top, placement_.right, placement_.bottom);
    ZmModelManager::GetObjectDatabase()->AddObject(placed, 1);
    ZcControllerManager* manager = ZcControllerManager::GetInstance();
    manager->GetSelection()->SelectOnly(placed);
    // The placed figure now belongs to the drawing, so prepared_ must point to a new one before
    // the switch below, or Deactivate would release the placed text.
    prepared_ = static_cast<ZmString*>(ZmModelManager::GetInstance()->GetFactory()->CreateFigure(ZmString::kTypeId));
    zc_window().invalidate_view();
    // The typing goes to the text-editing tool, on the figure just placed.
    if (ZcController* edit = manager->GetControllerTable()->GetController(ZcEditStringController::kCode))
        manager->SetController(edit);
}
