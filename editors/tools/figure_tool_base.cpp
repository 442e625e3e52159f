#include "editors/tools/figure_tool_base.h"

#include "editors/figure/figure_database.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/window_port.h"
#include "editors/tools/draw_tool_support.h"

zc_figure_tool::zc_figure_tool(uint32_t command, int guidance, int steps, int figure_type)
    : command_(command), guidance_(guidance), steps_(steps), figure_type_(figure_type) {}

zc_figure_tool::~zc_figure_tool() {
    if (pending_ && ZpSingleton<ZmModelManager>::Exists())
        ZmModelManager::GetInstance()->GetFactory()->ReleaseObject(pending_);
    pending_ = nullptr;
}

void zc_figure_tool::Guidance() {
    guidance_id = guidance_;
    tool_name_id = int(command_);
    SetStep(1);
    declared_steps = steps_;
}

void zc_figure_tool::Activate() {
    ZcDrawController::Activate();
    Guidance();
    if (!pending_) {
        pending_ = ZmModelManager::GetInstance()->GetFactory()->CreateFigure(figure_type_);
        if (pending_) OnNewPending();
    }
    ZcControllerManager::GetInstance()->GetSelection()->SelectOnly(pending_);
}

void zc_figure_tool::Deactivate() {
    Reset();
    ZcControllerManager::GetInstance()->GetSelection()->Clear();
    if (pending_) ZmModelManager::GetInstance()->GetFactory()->ReleaseObject(pending_);
    pending_ = nullptr;
    ZcDrawController::Deactivate();
}

int zc_figure_tool::OnCommand(uint32_t id) {
    return zc_own_command(this, command_, id);
}

int zc_figure_tool::OnUpdateCommand(uint32_t id, ZcCmdUI* ui) {
    return zc_own_update(this, command_, id, ui);
}

void zc_figure_tool::CommitPending() {
    if (!pending_) return;
    ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase();
    db->AddObject(pending_, 1);
    ZmObject* drawn = pending_;
    pending_ = ZmModelManager::GetInstance()->GetFactory()->CreateFigure(figure_type_);
    if (pending_) OnNewPending();
    zc_window().invalidate_view();
    ZcControllerManager::GetInstance()->GetSelection()->SelectPending(pending_, drawn);
}

gdi_point zc_snap8(gdi_point reference, gdi_point p, uint32_t flags) {
    return (flags & ZV_MK_SHIFT) ? ZpMath::SnapToAngle(8, reference, p) : p;
}
