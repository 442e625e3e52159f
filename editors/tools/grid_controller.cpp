#include "editors/tools/grid_controller.h"

#include "editors/figure/figure_database.h"
#include "editors/figure/figure_factory.h"
#include "editors/figure/graphs/grid_figure.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/general_controller.h"
#include "editors/tools/core/window_port.h"
#include "editors/tools/draw_tool_support.h"

ZcDrawGridController::~ZcDrawGridController() {
    if (pending_ && ZpSingleton<ZmModelManager>::Exists())
        ZmModelManager::GetInstance()->GetFactory()->ReleaseObject(pending_);
    pending_ = nullptr;
}

void ZcDrawGridController::NewPending() {
    pending_ = static_cast<ZmGrid*>(ZmModelManager::GetInstance()->GetFactory()->CreateFigure(ZmGrid::kTypeId));
    ZcControllerManager::GetInstance()->GetSelection()->SelectOnly(pending_);
}

void ZcDrawGridController::Activate() {
    ZcDrawController::Activate();
    guidance_id = kGuidance;
    tool_name_id = int(kCommand);
    declared_steps = 2;
    SetStep(1);
    if (pending_) ZcControllerManager::GetInstance()->GetSelection()->SelectOnly(pending_);
    else NewPending();
    rect_ = {};
}

void ZcDrawGridController::Deactivate() {
    Reset();
    ZcControllerManager::GetInstance()->GetSelection()->Clear();
    if (pending_) ZmModelManager::GetInstance()->GetFactory()->ReleaseObject(pending_);
    pending_ = nullptr;
    ZcDrawController::Deactivate();
}

void ZcDrawGridController::Reset() {
    rect_ = {};
    dragging_ = false;
    SetInProgress(0);
}

int ZcDrawGridController::OnCommand(uint32_t id) {
    return zc_own_command(this, kCommand, id);
}

int ZcDrawGridController::OnUpdateCommand(uint32_t id, ZcCmdUI* ui) {
    return zc_own_update(this, kCommand, id, ui);
}

// The outline and the lines of the whole cells that fit.
void ZcDrawGridController::DrawFeedback(gdi_dc* dc) {
    if (!dc || rect_.empty()) return;
    dc->rectangle(rect_.left, rect_.top, rect_.right, rect_.bottom);
    if (cell_ <= 0) return;
    const int32_t cols = rect_.width() / cell_, rows = rect_.height() / cell_;
    if (cols == 0 || rows == 0) return;
    for (int32_t k = 0; k <= cols; ++k) {
        const int32_t x = rect_.left + k * cell_;
        dc->move_to(x, rect_.top);
        dc->line_to(x, rect_.top + rows * cell_);
    }
    for (int32_t k = 0; k <= rows; ++k) {
        const int32_t y = rect_.top + k * cell_;
        dc->move_to(rect_.left, y);
        dc->line_to(rect_.left + cols * cell_, y);
    }
}

void ZcDrawGridController::Feedback(gdi_dc* dc) {
    if (!dc) return;
    zc_xor_feedback pen(*dc);
    DrawFeedback(dc);
}

void ZcDrawGridController::OnBeginDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    SetStep(2);
    rect_ = {x, y, x, y};
    dragging_ = true;
    Feedback(dc);
}

void ZcDrawGridController::OnDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (!dragging_) return;
    Feedback(dc);
    AutoScroll({x, y}, dc);
    rect_.right = x;
    rect_.bottom = y;
    Feedback(dc);
}

// The grid is the rectangle the last drag showed.
void ZcDrawGridController::OnEndDrag(int32_t, int32_t, uint32_t, gdi_dc* dc) {
    if (!dragging_) return;
    dragging_ = false;
    if (rect_.empty()) return;
    Feedback(dc);
    if (rect_.width() < cell_ || rect_.height() < cell_) {
        rect_ = {};
        return;
    }
    Commit();
    rect_ = {};
    SetStep(1);
}

void ZcDrawGridController::Commit() {
    if (!pending_ || !pending_->SetGrid(rect_.left, rect_.top, rect_.right, rect_.bottom, cell_)) return;
    ZmModelManager::GetObjectDatabase()->AddObject(pending_, 1);
    NewPending();
    zc_window().invalidate_view();
}
