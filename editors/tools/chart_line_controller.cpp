/*
 * Turns clicks and pointer moves into line figures. Activate prepares a pending figure, the click
 * that completes the input fills and commits it, and Deactivate releases it; the step number says
 * which input is expected next. The broken line and the diameter or radius preview their result
 * through Show, which draws in XOR mode, so drawing the same points a second time wipes them off.
 * Points on the screen must therefore stay unchanged until Show has erased them. The diagonal has
 * no rubber line and highlights the side picked last instead.
 */
#include "editors/tools/chart_line_controller.h"

#include <cstdlib>

#include "editors/figure/figure_base.h"
#include "editors/figure/figure_database.h"
#include "editors/figure/shapes/shapes_ellipse.h"
#include "editors/figure/shapes/shapes_line.h"
#include "editors/figure/shapes/shapes_polyline.h"
#include "editors/tools/core/editor_messages.h"
#include "editors/tools/core/window_port.h"
#include "editors/tools/draw_captions.h"
#include "platform/gdi/gdi_dc.h"
#include "editors/tools/tool_steps.h"

namespace {

constexpr int kGuidanceChart = 32909;
constexpr int kGuidanceDiagonal = 61462;
constexpr int kGuidanceDiameter = 61481;
constexpr int kGuidanceRadius = 61458;
// Largest absolute x or y a computed corner may have, the limit itself included. Two nearly
// parallel sides can meet far outside it.
constexpr int32_t kCornerLimit = 100000;

}  // namespace

// ---- the broken line ----

ZcDrawChartLineController::ZcDrawChartLineController() : pending_(ZmPolyline::kTypeId) {}

void ZcDrawChartLineController::Activate() {
    ZcDrawController::Activate();
    tool_name_id = int(kCommand);
    guidance_id = kGuidanceChart;
    SetStep(1);
    declared_steps = 2;
    pending_.Prepare();
}

void ZcDrawChartLineController::Deactivate() {
    zc_window().invalidate_view();
    Reset();
    pending_.Release();
    ZcDrawController::Deactivate();
}

void ZcDrawChartLineController::DrawFeedback(gdi_dc* dc) {
    // One point makes no segment. The test gives the same answer when erasing as when drawing,
    // because band_ does not change in between.
    if (band_.size() < 2) return;
    dc->polyline(band_);
    DrawPolylineLengthCaptions(dc, band_);
    DrawPolylineAngleCaptions(dc, band_);
}

void ZcDrawChartLineController::Show(gdi_dc* dc) {
    if (!dc) return;
    zc_xor_feedback pen(*dc);
    DrawFeedback(dc);
}

// Only points_ grows here. band_ still holds what is on the screen, so the next OnHover can erase
// it before building the longer one.
void ZcDrawChartLineController::OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc*) {
    SetStep(2);
    SetInProgress(1);
    gdi_point p{x, y};
    // Shift snaps the new segment's direction as seen from the last point, with the same call as
    // in OnHover, so the previewed segment is the one added. The first point has nothing to snap
    // to.
    if ((flags & ZV_MK_SHIFT) && !points_.empty()) p = ZpMath::SnapToAngle(8, points_.back(), p);
    points_.push_back(p);
}

void ZcDrawChartLineController::OnHover(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    Show(dc);
    band_.clear();
    if (!points_.empty()) {
        gdi_point m{x, y};
        if (flags & ZV_MK_SHIFT) m = ZpMath::SnapToAngle(8, points_.back(), m);
        // The band is the clicked points plus the pointer: after two clicks it has three points
        // and shows two segments, the last still moving.
        band_ = points_;
        band_.push_back(m);
    }
    Show(dc);
}

void ZcDrawChartLineController::OnLButtonDblClk(int32_t, int32_t, uint32_t, gdi_dc* dc) {
    zc_end_at_double_click(points_);
    // With fewer than two points left the tool stays in its present step and the input goes on.
    if (points_.size() < 2) return;
    // Erases the band while band_ still matches the screen; it is cleared further down.
    Show(dc);
    if (auto* line = pending_.as<ZmPolyline>()) {
        line->SetPoints(points_);
        pending_.Commit();
    }
    points_.clear();
    band_.clear();
    SetStep(1);
    SetInProgress(0);
    zc_window().invalidate_view();
}

// Takes back the last clicked point. The band is redrawn without the pointer until the next
// OnHover adds it again; when the last point goes, the tool is back at step 1.
void ZcDrawChartLineController::OnStepBack() {
    std::unique_ptr<gdi_dc> client = zc_client_dc();
    Show(client.get());
    if (!points_.empty()) points_.pop_back();
    band_ = points_;
    if (points_.empty()) {
        SetInProgress(0);
        SetStep(1);
    } else {
        Show(client.get());
    }
}

void ZcDrawChartLineController::Reset() {
    std::unique_ptr<gdi_dc> client = zc_client_dc();
    // Has to come before the clearing, since an empty band_ would draw nothing and leave the old
    // line standing.
    Show(client.get());
    points_.clear();
    band_.clear();
    SetStep(1);
    SetInProgress(0);
}

// ---- the diagonal ----

ZcDrawDiagonalLineController::ZcDrawDiagonalLineController() : pending_(ZmLine::kTypeId) {}

void ZcDrawDiagonalLineController::Activate() {
    ZcDrawController::Activate();
    cancel_allowed = 1;
    second_flag = 0;
    guidance_shown = 1;
    SetInProgress(0);
    tool_name_id = int(kCommand);
    guidance_id = kGuidanceDiagonal;
    SetStep(1);
    declared_steps = 4;
    for (auto& s : sides_)
        s[0] = s[1] = {};
    corner1_ = corner2_ = {};
    pending_.Prepare();
}

void ZcDrawDiagonalLineController::Deactivate() {
    Reset();
    pending_.Release();
    ZcDrawController::Deactivate();
}

// Moves the highlight to another figure, or just removes it when given null. The old figure may
// have been deleted since it was picked, so zc_still_drawn is asked before it is touched.
void ZcDrawDiagonalLineController::Light(ZmFigure* figure) {
    if (lit_ && lit_ != figure && zc_still_drawn(lit_)) lit_->SetHighlight(0);
    lit_ = figure;
    if (lit_) lit_->SetHighlight(1);
}

void ZcDrawDiagonalLineController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    std::vector<gdi_point> points;
    ZmFigure* hit = nullptr;
    if (!zc_db()->PickFigure(x, y, points, hit) || !hit || points.size() < 2) return;
    const int step = CurrentStep();
    if (step < 1 || step > 4) return;
    // A corner: where the side meets the one picked before it, not at the
    // origin and within a metre of it.
    auto corner = [&](const gdi_point* before, gdi_point& out) {
        out = ZpMath::LineIntersection(before[0], before[1], points[0], points[1]);
        return out != gdi_point{} && std::abs(out.x) <= kCornerLimit && std::abs(out.y) <= kCornerLimit;
    };
    gdi_point c{};
    // Steps 2 and 4 pair the new side with the one before it, sides_[0] or sides_[2]. A refused
    // corner returns before anything is stored, so the user can pick another side in the same
    // step.
    if ((step == 2 || step == 4) && !corner(sides_[step - 2], c)) return;
    sides_[step - 1][0] = points[0];
    sides_[step - 1][1] = points[1];
    Light(hit);
    if (step == 1) {
        SetStep(2);
        SetInProgress(1);
    } else if (step == 2) {
        corner1_ = c;
        SetStep(3);
    } else if (step == 3) {
        SetStep(4);
    } else {
        corner2_ = c;
        if (auto* line = pending_.as<ZmLine>()) {
            line->SetLine(corner1_.x, corner1_.y, corner2_.x, corner2_.y);
            pending_.Commit();
        }
        Reset();
    }
}

// The stored side is not cleared, as picking again in that step overwrites it. Going from step 3
// to step 2 keeps sides_[0], which the second side needs for its corner.
void ZcDrawDiagonalLineController::OnStepBack() {
    const int step = CurrentStep();
    if (step < 2) return;
    Light(nullptr);
    SetStep(step - 1);
    if (step == 2) SetInProgress(0);
}

void ZcDrawDiagonalLineController::Reset() {
    Light(nullptr);
    for (auto& s : sides_)
        s[0] = s[1] = {};
    corner1_ = corner2_ = {};
    SetStep(1);
    SetInProgress(0);
}

// ---- diameter and radius ----

ZcDrawDiameterLineController::ZcDrawDiameterLineController(int mode)
    : mode_(mode == 1 ? 1 : 0), pending_(ZmLine::kTypeId) {}

void ZcDrawDiameterLineController::Activate() {
    ZcDrawController::Activate();
    cancel_allowed = 1;
    second_flag = 0;
    guidance_shown = 1;
    SetInProgress(0);
    // The constructor turns every mode but 1 into 0, so the index stays within the two entries.
    tool_name_id = int(kCommands[mode_]);
    guidance_id = mode_ == 1 ? kGuidanceRadius : kGuidanceDiameter;
    SetStep(1);
    declared_steps = 2;
    box_ = {};
    centre_ = end_ = {};
    has_end_ = false;
    pending_.Prepare();
}

void ZcDrawDiameterLineController::Deactivate() {
    Reset();
    pending_.Release();
    ZcDrawController::Deactivate();
}

gdi_point ZcDrawDiameterLineController::StartOf(gdi_point e) const {
    // The diameter starts at the end point mirrored through the centre: centre (50, 40) and end
    // (80, 45) give (20, 35).
    return mode_ == 1 ? centre_ : gdi_point{2 * centre_.x - e.x, 2 * centre_.y - e.y};
}

// The rubber line stands only once its end is known.
void ZcDrawDiameterLineController::DrawFeedback(gdi_dc* dc) {
    if (CurrentStep() != 2 || !has_end_) return;
    const gdi_point s = StartOf(end_);
    dc->move_to(s.x, s.y);
    dc->line_to(end_.x, end_.y);
}

void ZcDrawDiameterLineController::Show(gdi_dc* dc) {
    if (!dc) return;
    zc_xor_feedback pen(*dc);
    DrawFeedback(dc);
}

void ZcDrawDiameterLineController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (CurrentStep() == 1) {
        // The cast gives null both for an empty spot and for a figure that is not an ellipse, and
        // the tool then waits for another click.
        auto* round = dynamic_cast<ZmBaseEllipse*>(zc_db()->FindFigureAt(x, y));
        if (!round) return;
        gdi_rect box;
        if (!round->GetMappedBoundingRect(box)) {
            zv_show_message(kZcMsgDeformedCircle, ZV_MB_OK);
            return;
        }
        box_ = box;
        centre_ = round->GetMappedCenter();
        has_end_ = false;
        SetStep(2);
        return;
    }
    // The second click takes the end from the last OnHover, not from its own coordinates, so it
    // does nothing until the pointer has moved.
    if (CurrentStep() != 2 || !has_end_) return;
    Show(dc);
    const gdi_point s = StartOf(end_);
    if (auto* line = pending_.as<ZmLine>()) {
        line->SetLine(s.x, s.y, end_.x, end_.y);
        pending_.Commit();
    }
    // Show has already erased the line above. Without this, the Show inside Reset would draw it
    // again.
    has_end_ = false;
    Reset();
}

void ZcDrawDiameterLineController::OnHover(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (CurrentStep() != 2) return;
    Show(dc);
    const gdi_point o = ZpMath::EllipseRayIntersection(x, y, box_.left, box_.top, box_.right, box_.bottom);
    // The intersection is an offset from the box centre, so the centre is added back. The sum of
    // the edges is taken in 64 bits, as two large coordinates could overflow 32.
    end_ = {int32_t((int64_t(box_.left) + box_.right) / 2 + o.x),
            int32_t((int64_t(box_.top) + box_.bottom) / 2 + o.y)};
    has_end_ = true;
    Show(dc);
}

void ZcDrawDiameterLineController::OnStepBack() {
    std::unique_ptr<gdi_dc> client = zc_client_dc();
    Show(client.get());
    centre_ = end_ = {};
    has_end_ = false;
    SetStep(1);
    SetInProgress(0);
}

void ZcDrawDiameterLineController::Reset() {
    std::unique_ptr<gdi_dc> client = zc_client_dc();
    // DrawFeedback needs step 2 and a known end to draw, so the erasing comes before both are
    // reset.
    Show(client.get());
    box_ = {};
    centre_ = end_ = {};
    has_end_ = false;
    SetStep(1);
    SetInProgress(0);
}
