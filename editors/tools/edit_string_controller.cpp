#include "editors/tools/edit_string_controller.h"

#include "editors/figure/figure_database.h"
#include "editors/figure/shapes/shapes_string.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/draw_tool_support.h"

void ZcEditStringController::Activate() {
    ZcGeneralController::Activate();
    Guide(kCommand, kGuidance, 1);
    Register();
    ZcSelection* selection = ZcControllerManager::GetInstance()->GetSelection();
    edited_ = selection->GetCount() > 0 ? dynamic_cast<ZmString*>(selection->GetAt(0)) : nullptr;
}

void ZcEditStringController::Deactivate() {
    Unregister();
    edited_ = nullptr;
    ZcControllerManager::GetInstance()->GetSelection()->Clear();
}

int ZcEditStringController::OnCommand(uint32_t id) {
    return zc_own_command(this, kCommand, kCommandAlias, id);
}

int ZcEditStringController::OnUpdateCommand(uint32_t id, ZcCmdUI* ui) {
    return zc_own_update(this, kCommand, kCommandAlias, id, ui);
}

void ZcEditStringController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    if (edited_) {
        const gdi_rect& box = edited_->BoundingRect();
        if (x >= box.left && x < box.right && y >= box.top && y < box.bottom) return;
    }
    ZcControllerManager* manager = ZcControllerManager::GetInstance();
    manager->GetSelection()->SelectOnly(nullptr);
    manager->SetNeutral();
}

bool ZcEditStringController::RecordOf(ZmString* s, zc_text_record& out) {
    if (!s) return false;
    out.text = s->Text();
    s->GetLogFont(out.font);
    out.colour = s->GetTextColor();
    return true;
}

bool ZcEditStringController::GetTextRecord(zc_text_record& out) {
    return RecordOf(edited_, out);
}
