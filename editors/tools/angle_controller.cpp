/*
 * Turns clicks into an angle mark or a bisector line. The shared phase_ says what the next click
 * means: 0 and 1 take the first side, 2 a point inside the angle, 3 the second side and 4 the
 * bisector's end. Both OnClick methods fill the picks, let FindAngleRays work out the vertex and
 * rays, then set up and commit the figure held in pending_. Marks and previews come off the view
 * by being drawn a second time, so that has to happen before their points are cleared.
 */
#include "editors/tools/angle_controller.h"

#include <algorithm>
#include <cmath>

#include "editors/figure/figure_base.h"
#include "editors/figure/figure_database.h"
#include "editors/figure/shapes/shapes_angle.h"
#include "editors/figure/shapes/shapes_line.h"
#include "editors/tools/core/editor_messages.h"
#include "editors/tools/core/window_port.h"
#include "platform/gdi/gdi_dc.h"

namespace {

// The constructors hand these ids to the base, and Begin publishes them as guidance_id.
constexpr int kGuidanceAngle = 32933;
constexpr int kGuidanceValue = 61461;
constexpr int kGuidanceGeneral = 32946;
constexpr int kGuidanceRight = 32947;
constexpr int kGuidanceBisector = 32952;

}  // namespace

// ---- the geometry ----

void zc_angle_rays(gdi_point v, const std::vector<gdi_point>& candidates, gdi_point side, gdi_point& start,
                   gdi_point& end) {
    struct ray {
        gdi_point p;
        double angle;
    };
    std::vector<ray> rays;
    // A side that ends at the vertex has no direction from there, so that end is dropped. Two
    // sides sharing an end leave two rays, two crossing sides leave four.
    for (gdi_point p : candidates)
        if (p != v) rays.push_back({p, ZpMath::AngleDegreesCeil(v.x, v.y, p.x, p.y)});
    // With no usable candidate both rays stay at zero.
    start = end = {};
    if (rays.empty()) return;
    // Equal directions keep their order.
    std::stable_sort(rays.begin(), rays.end(), [](const ray& a, const ray& b) { return a.angle < b.angle; });
    const double a = ZpMath::AngleDegreesCeil(v.x, v.y, side.x, side.y);
    // With rays at 0, 90, 180 and 270, a side point at 39 stops at 90: end is 90, start is 0. A
    // side point exactly on a ray has that ray as its end. If the very first ray matches, start
    // wraps to the last one: rays at 10 and 100 with the side at 5 give start 100, end 10.
    for (size_t i = 0; i < rays.size(); ++i)
        if (rays[i].angle >= a) {
            end = rays[i].p;
            start = rays[i == 0 ? rays.size() - 1 : i - 1].p;
            return;
        }
    // The side point lies past the last ray, so the angle runs from the last ray through 0 to the
    // first.
    start = rays.back().p;
    end = rays.front().p;
}

// Only the direction from v to m counts, not the distance. The differences are taken in double so
// that large coordinates do not overflow.
gdi_point zc_project_onto_bisector(gdi_point p, gdi_point v, gdi_point m) {
    const double run = double(m.x) - v.x, rise = double(m.y) - v.y;
    // A bisector along an axis has one way onto it.
    if (run == 0) return {v.x, p.y};
    if (rise == 0) return {p.x, v.y};
    const double k = rise / run;
    const gdi_point c1{p.x, zp_trunc(v.y + k * (double(p.x) - v.x))};
    const gdi_point c2{zp_trunc(v.x + (double(p.y) - v.y) / k), p.y};
    // For p (1000, 300), v (0, 0) and m (500, 1000) the slope is 2. The vertical move gives (1000,
    // 2000), 1700 away; the horizontal one gives (150, 300), 850 away, and wins. The strict
    // comparison leaves a tie to the vertical move.
    return std::fabs(double(c1.y) - p.y) > std::fabs(double(c2.x) - p.x) ? c2 : c1;
}

// ---- the base ----

ZcDrawBaseAngleController::ZcDrawBaseAngleController(int type, uint32_t command, int guidance, int steps)
    : pending_(type), command_(command), guidance_(guidance), steps_(steps) {}

void ZcDrawBaseAngleController::Begin() {
    ZcDrawController::Activate();
    tool_name_id = int(command_);
    guidance_id = guidance_;
    phase_ = 1;
    SetStep(1);
    declared_steps = steps_;
    // PreparePending is virtual, so it is called here and not in the constructor, where a derived
    // override would not run. It does nothing for the bisector, which gets its figure from the
    // Prepare call that follows.
    PreparePending();
    pending_.Prepare();
}

void ZcDrawBaseAngleController::Deactivate() {
    // Reset wipes the marks and highlights while the picks are still known, so it comes before the
    // release.
    Reset();
    pending_.Release();
    ZcDrawController::Deactivate();
}

// On success points holds two or more entries; on failure both results are empty, even if the pick
// had already filled them.
bool ZcDrawBaseAngleController::PickSide(int32_t x, int32_t y, std::vector<gdi_point>& points,
                                         ZmFigure*& figure) {
    points.clear();
    figure = nullptr;
    // A side is a segment: a part of one point gives none.
    if (!zc_db()->PickFigure(x, y, points, figure) || !figure || points.size() < 2) {
        points.clear();
        figure = nullptr;
        return false;
    }
    return true;
}

// A miss changes neither phase nor step, so the next click tries again.
bool ZcDrawBaseAngleController::PickFirst(int32_t x, int32_t y) {
    ZmFigure* figure = nullptr;
    if (!PickSide(x, y, first_points_, figure)) return false;
    first_ = figure;
    first_->SetHighlight(1);
    phase_ = 2;
    SetStep(2);
    SetInProgress(1);
    return true;
}

// Any place is accepted without a hit test, since the point just chooses among the sectors round
// the vertex.
void ZcDrawBaseAngleController::TakeSidePoint(int32_t x, int32_t y, gdi_dc* dc, bool mark) {
    side_point_ = {x, y};
    has_side_point_ = true;
    if (mark) DrawPointMark(dc, x, y);
    phase_ = 3;
    SetStep(3);
}

// The old results are cleared first, so a failed call leaves no stale vertex. Too few points fail
// without a message, whatever quiet says.
bool ZcDrawBaseAngleController::FindAngleRays(bool quiet) {
    vertex_ = start_ray_ = end_ray_ = {};
    if (first_points_.size() < 2 || second_points_.size() < 2) return false;
    vertex_ =
        ZpMath::LineIntersection(first_points_[0], first_points_[1], second_points_[0], second_points_[1]);
    if (vertex_ == gdi_point{}) {
        if (!quiet) zv_show_message(kZcMsgNoIntersection, ZV_MB_OK);
        return false;
    }
    zc_angle_rays(vertex_, {first_points_[0], first_points_[1], second_points_[0], second_points_[1]},
                  side_point_, start_ray_, end_ray_);
    return true;
}

// One call shows the preview, the next with the same end point removes it. Callers have to keep
// the calls paired.
void ZcDrawBaseAngleController::DrawBisectorPreview(gdi_dc* dc) {
    if (!dc || !has_end_point_) return;
    zc_xor_line(dc, vertex_, end_point_);
    DrawLengthCaption(dc, vertex_.x, vertex_.y, end_point_.x, end_point_.y);
}

// Puts back what the current phase has on the view and changes no state. The later removal by a
// second drawing relies on these marks being there.
void ZcDrawBaseAngleController::DrawFeedback(gdi_dc* dc) {
    if (has_side_point_ && phase_ >= 3) DrawPointMark(dc, side_point_.x, side_point_.y);
    if (phase_ == 4) {
        dc->move_to(vertex_.x, vertex_.y);
        dc->line_to(end_point_.x, end_point_.y);
        DrawLengthCaption(dc, vertex_.x, vertex_.y, end_point_.x, end_point_.y);
    }
}

// Does not remove the bisector preview: a caller in phase 4 does that first, since the points it
// needs are zeroed here.
void ZcDrawBaseAngleController::Forget(gdi_dc* dc) {
    if (has_side_point_) DrawPointMark(dc, side_point_.x, side_point_.y);
    // A picked figure may have left the drawing since the pick, so its pointer is checked before
    // use.
    for (ZmFigure* f : {first_, second_})
        if (f && zc_still_drawn(f)) f->SetHighlight(0);
    first_ = second_ = nullptr;
    first_points_.clear();
    second_points_.clear();
    side_point_ = vertex_ = start_ray_ = end_ray_ = end_point_ = {};
    has_side_point_ = has_end_point_ = false;
    // Phase 0, not the 1 that Begin sets; both wait for the first side.
    phase_ = 0;
    SetStep(1);
    SetInProgress(0);
}

void ZcDrawBaseAngleController::Reset() {
    std::unique_ptr<gdi_dc> client = zc_client_dc();
    if (phase_ == 4) DrawBisectorPreview(client.get());
    Forget(client.get());
}

void ZcDrawBaseAngleController::StepBack() {
    std::unique_ptr<gdi_dc> client = zc_client_dc();
    switch (phase_) {
        case 2:
            first_points_.clear();
            if (first_ && zc_still_drawn(first_)) first_->SetHighlight(0);
            first_ = nullptr;
            phase_ = 1;
            SetStep(1);
            SetInProgress(0);
            break;
        case 3:
            if (has_side_point_) DrawPointMark(client.get(), side_point_.x, side_point_.y);
            side_point_ = {};
            has_side_point_ = false;
            phase_ = 2;
            SetStep(CurrentStep() - 1);
            break;
        case 4:
            // The preview must go while vertex_ and end_point_ still hold what was drawn. The
            // inner point is kept, so the tool asks for the second side again.
            DrawBisectorPreview(client.get());
            vertex_ = start_ray_ = end_ray_ = end_point_ = {};
            has_end_point_ = false;
            second_points_.clear();
            second_ = nullptr;
            phase_ = 3;
            SetStep(CurrentStep() - 1);
            break;
        default:
            break;
    }
}

void ZcDrawBaseAngleController::OnHoverTimer(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    ZcGeneralController::OnHover({x, y}, flags, dc);
    // Set after the general hover handling, so the picked side stays lit whatever that did to the
    // highlights.
    if (first_ && zc_still_drawn(first_)) first_->SetHighlight(1);
}

// ---- angle mark, angle value, general angle, right angle ----

ZcDrawAngleController::ZcDrawAngleController(int mode)
    : ZcDrawAngleController(kCommands[mode == 1 ? 1 : 0], mode == 1 ? kGuidanceValue : kGuidanceAngle, 1) {
    mode_ = mode == 1 ? 1 : 0;
}

// mode_ stays 0 on this path, so BuildKind gives mark_kind_, which starts as kind, unless a
// derived class overrides it.
ZcDrawAngleController::ZcDrawAngleController(uint32_t command, int guidance, int kind)
    : ZcDrawBaseAngleController(ZmAngle::kTypeId, command, guidance, 3) {
    mark_kind_ = kind;
}

ZcDrawGeneralAngleController::ZcDrawGeneralAngleController()
    : ZcDrawAngleController(kCommand, kGuidanceGeneral, 4) {}

// The 1 has no effect on the mark built, because BuildKind is overridden to give 6.
ZcDrawRightAngleController::ZcDrawRightAngleController()
    : ZcDrawAngleController(kCommand, kGuidanceRight, 1) {}

void ZcDrawAngleController::PreparePending() {
    if (auto* angle = dynamic_cast<ZmAngle*>(pending_.Prepare())) {
        angle->SetKind(BuildKind(), 0);
        angle->SetRadius(mark_size_);
    }
}

void ZcDrawAngleController::Activate() {
    Begin();
}

void ZcDrawAngleController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    switch (phase_) {
        case 0:
        case 1:
            PickFirst(x, y);
            return;
        case 2:
            TakeSidePoint(x, y, dc);
            return;
        case 3:
            break;
        default:
            return;
    }
    ZmFigure* figure = nullptr;
    if (!PickSide(x, y, second_points_, figure)) return;
    second_ = figure;
    // Points are compared, not figures, because two sides of one polygon belong to the same figure
    // and still make an angle.
    if (second_points_[0] == first_points_[0] && second_points_[1] == first_points_[1]) {
        zv_show_message(kZcMsgSameSide, ZV_MB_OK);
    } else if (FindAngleRays(QuietVertex())) {
        if (auto* angle = dynamic_cast<ZmAngle*>(pending_.get())) {
            // Size and kind are passed again, so a change made since PreparePending still reaches
            // this mark.
            angle->SetAngle(vertex_.x, vertex_.y, mark_size_, start_ray_.x, start_ray_.y, end_ray_.x,
                            end_ray_.y, BuildKind());
            pending_.Commit();
            PreparePending();
        }
    }
    // Reached after a success and after either refusal: the next click starts over with a first
    // side. A click that hit no side has already returned and keeps phase 3.
    Forget(dc);
}

// ---- the bisector ----

ZcDrawAngleBisectorController::ZcDrawAngleBisectorController()
    : ZcDrawBaseAngleController(ZmLine::kTypeId, kCommand, kGuidanceBisector, 4) {}

void ZcDrawAngleBisectorController::Activate() {
    Begin();
}

void ZcDrawAngleBisectorController::Deactivate() {
    zc_window().invalidate_view();
    ZcDrawBaseAngleController::Deactivate();
}

void ZcDrawAngleBisectorController::Reset() {
    ZcDrawBaseAngleController::Reset();
}

// Needs the vertex and rays of a successful FindAngleRays.
gdi_point ZcDrawAngleBisectorController::ProjectEndPoint(gdi_point p) const {
    const gdi_point m = ZpMath::AngleBisectorPoint(vertex_, start_ray_, vertex_, end_ray_);
    return zc_project_onto_bisector(p, vertex_, m);
}

void ZcDrawAngleBisectorController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    switch (phase_) {
        case 0:
        case 1:
            PickFirst(x, y);
            return;
        case 2:
            TakeSidePoint(x, y, dc);
            return;
        case 3: {
            ZmFigure* figure = nullptr;
            // A local list, so that a refused pick leaves second_points_ alone.
            std::vector<gdi_point> points;
            if (!PickSide(x, y, points, figure)) return;
            // The first side again makes no angle: the step asks for the
            // other side, and the tool waits for it.
            if (points.size() >= 2 && first_points_.size() >= 2 && points[0] == first_points_[0] &&
                points[1] == first_points_[1]) {
                std::string step = GetStepText(-1);
                // Only the text before the hint heading is shown; a step text without one is shown
                // whole.
                if (const size_t hint = step.find("\r\n\r\n【ヒント】"); hint != std::string::npos) step.resize(hint);
                zv_show_message(step, ZV_MB_OK);
                return;
            }
            second_points_ = points;
            // Unlike the angle mark, a failure here keeps the first side and the inner point, and
            // the tool stays in phase 3.
            if (!FindAngleRays()) {
                second_points_.clear();
                return;
            }
            second_ = figure;
            end_point_ = ProjectEndPoint({x, y});
            has_end_point_ = true;
            phase_ = 4;
            SetStep(4);
            DrawBisectorPreview(dc);
            return;
        }
        case 4: {
            DrawBisectorPreview(dc);
            if (auto* line = dynamic_cast<ZmLine*>(pending_.get())) {
                // The click's own position is not read: the line ends where the last preview
                // ended.
                line->SetLine(vertex_.x, vertex_.y, end_point_.x, end_point_.y);
                pending_.Commit();
            }
            has_end_point_ = false;
            Forget(dc);
            zc_window().invalidate_view();
            return;
        }
        default:
            return;
    }
}

void ZcDrawAngleBisectorController::OnHover(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (phase_ != 4) return;
    // Take off the old line, move the end, draw the new one. Moving the end first would leave the
    // old line on the view.
    DrawBisectorPreview(dc);
    end_point_ = ProjectEndPoint({x, y});
    DrawBisectorPreview(dc);
}
