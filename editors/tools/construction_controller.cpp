/*
 * Builds a line parallel or perpendicular to a picked segment, or its perpendicular bisector, with
 * one state machine for all three. A click picks the reference, a second sets the start (the
 * bisector takes the midpoint and skips this), and hovering moves the end along the constructed
 * direction until a click commits the line. The band is drawn in XOR, so it must be drawn again
 * with unchanged points and phase before either changes.
 */
#include "editors/tools/construction_controller.h"

#include <cmath>

#include "editors/figure/figure_base.h"
#include "editors/figure/figure_database.h"
#include "editors/figure/shapes/shapes_line.h"
#include "editors/tools/core/window_port.h"
#include "platform/gdi/gdi_dc.h"

namespace {

constexpr int kGuidanceParallel = 32890;
constexpr int kGuidancePerpendicular = 32957;
constexpr int kConstructionControllerGuidanceBisector = 32975;

}  // namespace

gdi_point zc_project_construction(zc_construction kind, gdi_point a, gdi_point b, gdi_point s, gdi_point p) {
    // Level and upright references are settled first because the slope would otherwise be zero or
    // need a division by zero. A reference whose two points coincide counts as level.
    const bool level = a.y == b.y, upright = a.x == b.x;
    if (kind == zc_construction::parallel) {
        if (level) return {p.x, s.y};
        if (upright) return {s.x, p.y};
    } else {
        if (level) return {s.x, p.y};
        if (upright) return {p.x, s.y};
    }
    // With a reference from (0, 0) to (1000, 500), a parallel through (0, 0) and the pointer at
    // (1000, 800), the slope 0.5 gives y = 500 and x = 1600. The vertical move of 300 beats the
    // horizontal 600, so the end is (1000, 500).
    const double m = (double(b.y) - a.y) / (double(b.x) - a.x);
    const double k = kind == zc_construction::parallel ? m : -1.0 / m;
    const int32_t y = zp_trunc(s.y + k * (double(p.x) - s.x));
    const int32_t x = zp_trunc(s.x + (double(p.y) - s.y) / k);
    const double vertical = std::fabs(double(y) - p.y), horizontal = std::fabs(double(x) - p.x);
    return vertical > horizontal ? gdi_point{x, p.y} : gdi_point{p.x, y};
}

ZcDrawParallelLineController::ZcDrawParallelLineController()
    : ZcDrawParallelLineController(zc_construction::parallel, kCommand, kGuidanceParallel, 3) {}

ZcDrawParallelLineController::ZcDrawParallelLineController(zc_construction kind, uint32_t command,
                                                           int guidance, int steps)
    : kind_(kind), pending_(ZmLine::kTypeId), command_(command), guidance_(guidance), steps_(steps) {}

ZcDrawPerpendicularLineController::ZcDrawPerpendicularLineController()
    : ZcDrawParallelLineController(zc_construction::perpendicular, kCommand, kGuidancePerpendicular, 3) {}

// Two steps instead of three, as the start is computed and not clicked.
ZcDrawPerpendBisectorController::ZcDrawPerpendBisectorController()
    : ZcDrawParallelLineController(zc_construction::bisector, kCommand, kConstructionControllerGuidanceBisector, 2) {}

void ZcDrawParallelLineController::Activate() {
    ZcDrawController::Activate();
    tool_name_id = int(command_);
    guidance_id = guidance_;
    phase_ = 1;
    SetStep(1);
    declared_steps = steps_;
    reference_ = nullptr;
    pending_.Prepare();
}

void ZcDrawParallelLineController::Deactivate() {
    zc_window().invalidate_view();
    Reset();
    pending_.Release();
    ZcDrawController::Deactivate();
}

gdi_point ZcDrawParallelLineController::ProjectEndPoint(gdi_point p) const {
    if (reference_points_.size() < 2) return p;
    return zc_project_construction(kind_, reference_points_[0], reference_points_[1], s_, p);
}

void ZcDrawParallelLineController::DrawFeedback(gdi_dc* dc) {
    // Only phase 3 has a band, so Show may be called in any phase and draws nothing in the others.
    if (phase_ != 3) return;
    dc->move_to(s_.x, s_.y);
    dc->line_to(e_.x, e_.y);
    DrawLengthCaption(dc, s_.x, s_.y, e_.x, e_.y);
}

void ZcDrawParallelLineController::Show(gdi_dc* dc) {
    if (!dc) return;
    zc_xor_feedback pen(*dc);
    DrawFeedback(dc);
}

// The reference belongs to the drawing, not to this tool, so its highlight is touched only if the
// figure is still there.
void ZcDrawParallelLineController::Forget() {
    if (reference_ && zc_still_drawn(reference_)) reference_->SetHighlight(0);
    reference_ = nullptr;
}

void ZcDrawParallelLineController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    const gdi_point p{x, y};
    switch (phase_) {
        case 0:
        case 1: {
            reference_points_.clear();
            ZmFigure* hit = nullptr;
            // A miss, or a figure giving fewer than two points, leaves the phase alone and the
            // tool keeps waiting for a segment.
            if (!zc_db()->PickFigure(x, y, reference_points_, hit) || !hit || reference_points_.size() < 2)
                return;
            reference_ = hit;
            reference_->SetHighlight(1);
            SetInProgress(1);
            if (kind_ == zc_construction::bisector) {
                // The 1:1 division gives the midpoint, and the phase jumps from picking straight
                // to 3.
                s_ = e_ = ZpMath::DividePoint(reference_points_[0], reference_points_[1], 1, 1);
                phase_ = 3;
                Show(dc);
                zc_window().invalidate_view();
            } else {
                phase_ = 2;
            }
            SetStep(2);
            return;
        }
        case 2:
            s_ = e_ = p;
            phase_ = 3;
            SetStep(3);
            Show(dc);
            return;
        case 3: {
            // Removes the band at the old end; once e_ has changed it could no longer be erased.
            Show(dc);
            e_ = ProjectEndPoint(p);
            if (auto* line = pending_.as<ZmLine>()) {
                line->SetLine(s_.x, s_.y, e_.x, e_.y);
                pending_.Commit();
            }
            Forget();
            SetInProgress(0);
            phase_ = 0;
            SetStep(1);
            zc_window().invalidate_view();
            return;
        }
        default:
            return;
    }
}

void ZcDrawParallelLineController::OnHover(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (phase_ != 3) return;
    Show(dc);
    e_ = ProjectEndPoint({x, y});
    Show(dc);
}

void ZcDrawParallelLineController::OnHoverTimer(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    if (kind_ == zc_construction::bisector) {
        ZcGeneralController::OnHover({x, y}, flags, dc);
        // Lights the chosen segment again, whatever the general hover did to the highlights.
        if (reference_ && zc_still_drawn(reference_)) reference_->SetHighlight(1);
    } else if (phase_ <= 1) {
        ZcGeneralController::OnHover({x, y}, flags, dc);
    }
}

// Goes back one stage: from the end to choosing a start on the same reference, and from there to
// picking. The bisector has no start stage, so it returns directly to picking.
void ZcDrawParallelLineController::OnStepBack() {
    std::unique_ptr<gdi_dc> client = zc_client_dc();
    if (kind_ == zc_construction::bisector) {
        if (!reference_) return;
        Show(client.get());
        Forget();
        SetInProgress(0);
        phase_ = 0;
        SetStep(1);
        return;
    }
    if (phase_ == 2) {
        Forget();
        SetInProgress(0);
        phase_ = 0;
        SetStep(1);
    } else if (phase_ == 3) {
        Show(client.get());
        SetInProgress(1);
        phase_ = 2;
        SetStep(2);
    }
}

// The bisector overrides this with an empty body and so keeps its segment when the view is
// deactivated.
void ZcDrawParallelLineController::OnDeactivateView(gdi_dc*) {
    Reset();
}

void ZcDrawParallelLineController::Reset() {
    std::unique_ptr<gdi_dc> client = zc_client_dc();
    // Must come before the phase and points are cleared, or the band would stay on screen. Without
    // a device context Show does nothing.
    Show(client.get());
    Forget();
    SetInProgress(0);
    phase_ = 0;
    s_ = e_ = {};
    SetStep(1);
}
