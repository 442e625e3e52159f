#include "editors/tools/line_controller.h"

#include <cmath>

#include "editors/figure/figure_database.h"
#include "editors/figure/shapes/shapes_line.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/window_port.h"
#include "editors/tools/draw_tool_support.h"

ZcDrawLineController::~ZcDrawLineController() {
    if (pending_ && ZpSingleton<ZmModelManager>::Exists())
        ZmModelManager::GetInstance()->GetFactory()->ReleaseObject(pending_);
    pending_ = nullptr;
}

void ZcDrawLineController::Guidance() {
    guidance_id = kGuidance;
    tool_name_id = int(kCommand);
    SetStep(1);
    declared_steps = 2;
}

void ZcDrawLineController::Activate() {
    ZcDrawController::Activate();
    Guidance();
    if (!pending_)
        pending_ = static_cast<ZmLine*>(ZmModelManager::GetInstance()->GetFactory()->CreateFigure(ZmLine::kTypeId));
    ZcControllerManager::GetInstance()->GetSelection()->SelectOnly(pending_);
}

void ZcDrawLineController::Deactivate() {
    dragging_ = false;
    zc_window().invalidate_view();
    ZcControllerManager::GetInstance()->GetSelection()->Clear();
    if (pending_) ZmModelManager::GetInstance()->GetFactory()->ReleaseObject(pending_);
    pending_ = nullptr;
    ZcDrawController::Deactivate();
}

void ZcDrawLineController::Reset() {
    start_ = end_ = {};
    has_line_ = false;
    dragging_ = false;
    Guidance();
}

int ZcDrawLineController::OnCommand(uint32_t id) {
    return zc_own_command(this, kCommand, id);
}

int ZcDrawLineController::OnUpdateCommand(uint32_t id, ZcCmdUI* ui) {
    return zc_own_update(this, kCommand, id, ui);
}

// The band and its length caption: a repaint during the drag draws both
// again over the fresh picture, so the next step's erase finds both.
void ZcDrawLineController::DrawFeedback(gdi_dc* dc) {
    if (!dc || !dragging_) return;
    dc->move_to(start_.x, start_.y);
    dc->line_to(end_.x, end_.y);
    DrawLengthCaption(dc, start_.x, start_.y, end_.x, end_.y);
}

void ZcDrawLineController::Band(gdi_dc* dc) {
    if (!dc) return;
    zc_xor_feedback pen(*dc);
    DrawFeedback(dc);
}

gdi_point ZcDrawLineController::EndOf(gdi_point p, uint32_t flags) const {
    return (flags & ZV_MK_SHIFT) ? ZpMath::SnapToAngle(8, start_, p) : p;
}

void ZcDrawLineController::OnBeginDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    SetStep(2);
    start_ = end_ = {x, y};
    has_line_ = true;
    dragging_ = true;
    Band(dc);
}

void ZcDrawLineController::OnDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    if (!dragging_) return;
    Band(dc);
    AutoScroll({x, y}, dc);
    end_ = EndOf({x, y}, flags);
    Band(dc);
}

void ZcDrawLineController::OnEndDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    if (!dragging_) return;
    // The band and its caption go before the line stands.
    Band(dc);
    dragging_ = false;
    end_ = EndOf({x, y}, flags);
    Commit(start_, end_);
    SetStep(1);
}

void ZcDrawLineController::OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc*) {
    if (!has_line_) return;
    const gdi_point click{x, y};
    if (GetFixLength()) {
        if (!GetFixStart()) {
            Commit(click, {click.x + (end_.x - start_.x), click.y + (end_.y - start_.y)});
            return;
        }
        const double length = ZpMath::Distance(start_.x, start_.y, end_.x, end_.y);
        const double dx = click.x - start_.x, dy = click.y - start_.y;
        const double towards = std::hypot(dx, dy);
        if (towards == 0) return;
        Commit(start_, {start_.x + int32_t(std::trunc(dx / towards * length)),
                        start_.y + int32_t(std::trunc(dy / towards * length))});
        return;
    }
    if (GetFixStart()) Commit(start_, (flags & ZV_MK_SHIFT) ? ZpMath::SnapToAngle(8, start_, click) : click);
}

void ZcDrawLineController::OnDeactivateView(gdi_dc* dc) {
    if (dragging_ && dc) {
        zc_xor_feedback pen(*dc);
        dc->move_to(start_.x, start_.y);
        dc->line_to(end_.x, end_.y);
    }
    dragging_ = false;
    start_ = end_ = {};
    has_line_ = false;
}

void ZcDrawLineController::Commit(gdi_point start, gdi_point end) {
    if (!pending_) return;
    pending_->SetLine(start.x, start.y, end.x, end.y);
    ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase();
    db->AddObject(pending_, 1);
    ZmLine* drawn = pending_;
    pending_ = static_cast<ZmLine*>(ZmModelManager::GetInstance()->GetFactory()->CreateFigure(ZmLine::kTypeId));
    zc_window().invalidate_view();
    ZcControllerManager::GetInstance()->GetSelection()->SelectPending(pending_, drawn);
}
