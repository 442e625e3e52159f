/*
 * Draws circles, ellipses, arcs and sectors from a centre outwards. A circle or ellipse takes one
 * drag; an arc or sector takes a drag for the size, then a click for each of its two edges,
 * tracked by phase_ or mode_ from 0 (idle) to 3 (placing the end edge). Show draws in XOR mode, so
 * handlers call it once to erase the old state, change the points, and call it again. The geometry
 * stays stored after a commit, so that with a fixed start or length a single click can build the
 * next figure from it.
 */
#include "editors/tools/circle_controller.h"

#include <algorithm>
#include <cstdlib>

#include "editors/figure/shapes/shapes_arc.h"
#include "editors/figure/shapes/shapes_ellipse.h"
#include "editors/tools/core/window_port.h"
#include "editors/tools/draw_captions.h"
#include "platform/gdi/gdi_dc.h"

namespace {

constexpr int kGuidanceCircle = 32892;
constexpr int kGuidanceEllipse = 32893;
constexpr int kGuidanceArc = 32894;
constexpr int kGuidanceSector = 32896;
constexpr int kGuidanceEllipseArc = 32915;
constexpr int kGuidanceEllipseSector = 32956;

gdi_rect circle_box(gdi_point c, int32_t r) {
    return {c.x - r, c.y - r, c.x + r, c.y + r};
}

// Takes q as one corner and its mirror image through c as the other: c (100, 100) and q (130, 80)
// give (70, 120). Since q can lie on any side of c, the corners go through zc_normal_box.
gdi_rect ellipse_box(gdi_point c, gdi_point q) {
    return zc_normal_box(2 * c.x - q.x, 2 * c.y - q.y, q.x, q.y);
}

}  // namespace

// The larger of the two axis distances, not the straight distance: c (100, 100) and q (130, 80)
// give 30. The pointer thus lies on the edge of the circle's bounding square, not in general on
// the circle.
int32_t zc_circle_radius(gdi_point c, gdi_point q) {
    return std::max(std::abs(c.x - q.x), std::abs(c.y - q.y));
}

// ---- circle and ellipse ----

ZcDrawCircleController::ZcDrawCircleController() : ZcDrawCircleController(kCommand, kGuidanceCircle) {}

ZcDrawCircleController::ZcDrawCircleController(uint32_t command, int guidance)
    : pending_(ZmEllipse::kTypeId), command_(command), guidance_(guidance) {}

ZcDrawEllipseController::ZcDrawEllipseController() : ZcDrawCircleController(kCommand, kGuidanceEllipse) {}

void ZcDrawCircleController::Activate() {
    ZcDrawController::Activate();
    tool_name_id = int(command_);
    guidance_id = guidance_;
    SetStep(1);
    declared_steps = 2;
    pending_.Prepare();
}

void ZcDrawCircleController::Deactivate() {
    zc_window().invalidate_view();
    Reset();
    pending_.Release();
    ZcDrawController::Deactivate();
}

// The same teardown as for the circle, but without invalidating the view.
void ZcDrawEllipseController::Deactivate() {
    Reset();
    pending_.Release();
    ZcDrawController::Deactivate();
}

// Also forgets the centre and size of the last figure, so a click with a fixed start or length
// does nothing until the next drag.
void ZcDrawCircleController::Reset() {
    centre_ = current_ = {};
    has_centre_ = has_current_ = dragging_ = false;
    SetStep(1);
}

gdi_rect ZcDrawCircleController::BandBox() const {
    return circle_box(centre_, zc_circle_radius(centre_, current_));
}

gdi_rect ZcDrawEllipseController::BandBox() const {
    return ellipse_box(centre_, current_);
}

void ZcDrawCircleController::DrawFeedback(gdi_dc* dc) {
    if (!dragging_) return;
    // Worked out afresh from the centre and the current point at each call, so an erasing call
    // gets the same box only while both are unchanged.
    box_ = BandBox();
    dc->ellipse(box_.left, box_.top, box_.right, box_.bottom);
    if (HasCaption()) DrawRadiusCaption(dc, centre_.x, centre_.y, current_.x, current_.y, box_);
}

void ZcDrawCircleController::Show(gdi_dc* dc) {
    if (!dc) return;
    zc_xor_feedback pen(*dc);
    DrawFeedback(dc);
}

void ZcDrawCircleController::OnBeginDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    // The band starts with no size, and the Show below puts it on the screen so that the first
    // OnDrag has something to erase.
    centre_ = current_ = {x, y};
    has_centre_ = true;
    has_current_ = false;
    dragging_ = true;
    SetStep(2);
    Show(dc);
}

void ZcDrawCircleController::OnDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (!dragging_) return;
    Show(dc);
    // Scrolling happens between the erasing and the drawing Show, while no band is on the screen
    // to be moved along with the view.
    AutoScroll({x, y}, dc);
    current_ = {x, y};
    Show(dc);
}

void ZcDrawCircleController::OnEndDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (!dragging_) return;
    // Must come before dragging_ is cleared, because DrawFeedback draws nothing without it and the
    // band would stay.
    Show(dc);
    dragging_ = false;
    current_ = {x, y};
    has_current_ = true;
    Commit(current_);
    SetStep(1);
    zc_window().invalidate_view();
}

// Gives the figure its centre and the corner of its square, r away on both axes. Returns false
// when there is no pending ellipse to fill.
bool ZcDrawCircleController::Commit(gdi_point q) {
    auto* e = pending_.as<ZmEllipse>();
    if (!e) return false;
    const int32_t r = zc_circle_radius(centre_, q);
    e->SetEllipse(centre_.x, centre_.y, centre_.x + r, centre_.y + r);
    pending_.Commit();
    zc_window().invalidate_view();
    return true;
}

bool ZcDrawEllipseController::Commit(gdi_point q) {
    auto* e = pending_.as<ZmEllipse>();
    if (!e) return false;
    // Refuses an ellipse that is too small or too flat: q lying 30 across and 1 down passes the
    // distance test but fails on the height. The pending figure is then left uncommitted.
    if (ZpMath::Distance(q.x, q.y, centre_.x, centre_.y) < 10 || std::abs(centre_.x - q.x) <= 1 ||
        std::abs(centre_.y - q.y) <= 1)
        return false;
    e->SetEllipse(centre_.x, centre_.y, q.x, q.y);
    pending_.Commit();
    return true;
}

void ZcDrawCircleController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    const gdi_point p{x, y};
    // Fixed length repeats the last dragged size, so it needs a finished drag. With the start
    // fixed as well, the figure is built again in the same place.
    if (GetFixLength()) {
        if (!has_centre_ || !has_current_) return;
        if (!GetFixStart()) {
            // current_ moves first because the shift is measured from the old centre. With centre
            // (100, 100), current (130, 100) and a click at (200, 150), they become (200, 150) and
            // (230, 150).
            current_ = {current_.x + (p.x - centre_.x), current_.y + (p.y - centre_.y)};
            centre_ = p;
        }
        Commit(current_);
        return;
    }
    // With only the start fixed, the last centre stays and the click sets the size.
    if (GetFixStart() && has_centre_) Commit(p);
}

// ---- circular arc and sector ----

ZcDrawArcController::ZcDrawArcController()
    : ZcDrawArcController(ZmArc::kTypeId, kCommand, kGuidanceArc, false) {}

ZcDrawArcController::ZcDrawArcController(int type, uint32_t command, int guidance, bool sector)
    : pending_(type), command_(command), guidance_(guidance), sector_(sector) {}

ZcDrawSectorController::ZcDrawSectorController()
    : ZcDrawArcController(ZmSector::kTypeId, kCommand, kGuidanceSector, true) {}

void ZcDrawArcController::Activate() {
    ZcDrawController::Activate();
    centre_ = radius_ = {};
    has_centre_ = false;
    phase_ = 0;
    start_ = end_ = {};
    has_end_ = false;
    tool_name_id = int(command_);
    guidance_id = guidance_;
    SetStep(1);
    declared_steps = 3;
    pending_.Prepare();
}

void ZcDrawArcController::Deactivate() {
    zc_window().invalidate_view();
    Reset();
    pending_.Release();
    ZcDrawController::Deactivate();
}

// Draws from the centre to the circle in the direction of p, however far away p is. The helper
// takes a direction relative to the centre and returns an offset, so the centre is subtracted
// first and added back after.
void ZcDrawArcController::DrawEdge(gdi_dc* dc, gdi_point p) const {
    const gdi_point o = ZpMath::EllipsePointInDirection(double(p.x) - centre_.x, double(p.y) - centre_.y,
                                                        box_.left, box_.top, box_.right, box_.bottom);
    dc->move_to(centre_.x, centre_.y);
    dc->line_to(centre_.x + o.x, centre_.y + o.y);
}

// What stands on the screen in each phase: the circle with its radius
// caption while dragging, then the circle with the edges placed so far.
void ZcDrawArcController::DrawFeedback(gdi_dc* dc) {
    if (phase_ == 0) return;
    box_ = circle_box(centre_, zc_circle_radius(centre_, radius_));
    dc->ellipse(box_.left, box_.top, box_.right, box_.bottom);
    if (phase_ == 1) DrawRadiusCaption(dc, centre_.x, centre_.y, radius_.x, radius_.y, box_);
    if (phase_ >= 2) DrawEdge(dc, start_);
    if (phase_ == 3) DrawEdge(dc, end_);
}

void ZcDrawArcController::Show(gdi_dc* dc) {
    if (!dc) return;
    zc_xor_feedback pen(*dc);
    DrawFeedback(dc);
}

// In phase 0 the press sets the centre and starts the radius drag. In the later phases it moves
// the edge being placed, for the arc only; the sector ignores it.
void ZcDrawArcController::OnBeginDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (phase_ == 0) {
        centre_ = radius_ = {x, y};
        has_centre_ = true;
        SetStep(2);
        phase_ = 1;
        Show(dc);
        return;
    }
    if (sector_) return;
    Show(dc);
    if (phase_ == 2) start_ = {x, y};
    if (phase_ == 3) end_ = {x, y};
    Show(dc);
}

void ZcDrawArcController::OnDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (phase_ != 1 || !has_centre_) return;
    Show(dc);
    AutoScroll({x, y}, dc);
    radius_ = {x, y};
    Show(dc);
}

void ZcDrawArcController::OnEndDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (phase_ != 1 || !has_centre_) return;
    SetStep(3);
    // Erases while phase_ is still 1, so the radius caption goes too. The next Show draws phase 2:
    // the circle and a start edge at the release point.
    Show(dc);
    radius_ = start_ = {x, y};
    phase_ = 2;
    Show(dc);
    SetInProgress(1);
}

void ZcDrawArcController::OnHover(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (phase_ != 2 && phase_ != 3) return;
    Show(dc);
    (phase_ == 2 ? start_ : end_) = {x, y};
    Show(dc);
}

void ZcDrawArcController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    const gdi_point p{x, y};
    switch (phase_) {
        case 2:
            Show(dc);
            // The end edge begins on the start edge and leaves it with the next OnHover.
            start_ = end_ = p;
            phase_ = 3;
            Show(dc);
            return;
        case 3:
            // The erasing comes before Commit, which rewrites radius_ and end_, and before phase_
            // drops to 0, where nothing is drawn.
            Show(dc);
            Commit(p);
            phase_ = 0;
            SetStep(1);
            SetInProgress(0);
            zc_window().invalidate_view();
            return;
        case 0:
            // While idle, a click can only reuse an earlier arc, which has_end_ shows to be there.
            if (!has_end_) return;
            // Fixed length moves the whole arc so that its centre lies at the click, all four
            // points by the same shift. A sector skips this branch and can be reused only with a
            // fixed start.
            if (GetFixLength() && !sector_) {
                if (!GetFixStart()) {
                    const int32_t dx = p.x - centre_.x, dy = p.y - centre_.y;
                    for (gdi_point* q : {&start_, &end_, &radius_, &centre_})
                        *q = {q->x + dx, q->y + dy};
                }
                Commit(end_);
            } else if (GetFixStart()) {
                // Keeps the centre and both edge directions; the click gives just the new radius.
                radius_ = p;
                Commit(end_);
            } else {
                return;
            }
            zc_window().invalidate_view();
            return;
        default:
            return;
    }
}

void ZcDrawArcController::Commit(gdi_point e) {
    end_ = e;
    has_end_ = true;
    const int32_t r = zc_circle_radius(centre_, radius_);
    box_ = circle_box(centre_, r);
    // Moves the radius point to the corner of the square. With centre (100, 100), (130, 80)
    // becomes (130, 130), which still gives radius 30, so reusing the stored point does not change
    // the size.
    radius_ = {centre_.x + r, centre_.y + r};
    auto* arc = pending_.as<ZmArc>();
    if (!arc) return;
    // The cast relies on the constructors, which set sector_ together with the ZmSector type.
    if (sector_)
        dynamic_cast<ZmSector*>(arc)->SetSector(centre_.x, centre_.y, radius_.x, radius_.y, start_.x,
                                                start_.y, end_.x, end_.y);
    else
        arc->SetArc(centre_.x, centre_.y, radius_.x, radius_.y, start_.x, start_.y, end_.x, end_.y);
    pending_.Commit();
}

// From phase 2 the circle is dropped and the tool is idle again; from phase 3 only the end edge
// goes and the start edge can be moved once more. During the radius drag nothing happens.
void ZcDrawArcController::StepBack() {
    std::unique_ptr<gdi_dc> client = zc_client_dc();
    if (phase_ == 2) {
        Show(client.get());
        phase_ = 0;
        SetStep(1);
        centre_ = radius_ = start_ = {};
        has_centre_ = false;
        SetInProgress(0);
    } else if (phase_ == 3) {
        Show(client.get());
        phase_ = 2;
        end_ = {};
        has_end_ = false;
        Show(client.get());
    }
}

void ZcDrawArcController::Reset() {
    std::unique_ptr<gdi_dc> client = zc_client_dc();
    // At step 1 nothing is on the screen. Otherwise the figure is erased while phase_ and the
    // points still describe it.
    if (CurrentStep() != 1) Show(client.get());
    centre_ = radius_ = start_ = end_ = {};
    has_centre_ = has_end_ = false;
    phase_ = 0;
    SetStep(1);
    SetInProgress(0);
}

// ---- elliptic arc and sector ----

ZcDrawEllipseArcController::ZcDrawEllipseArcController()
    : ZcDrawEllipseArcController(ZmArc::kTypeId, kCommand, kGuidanceEllipseArc, false) {}

ZcDrawEllipseArcController::ZcDrawEllipseArcController(int type, uint32_t command, int guidance, bool sector)
    : pending_(type), command_(command), guidance_(guidance), sector_(sector) {}

ZcDrawEllipseSectorController::ZcDrawEllipseSectorController()
    : ZcDrawEllipseArcController(ZmSector::kTypeId, kCommand, kGuidanceEllipseSector, true) {}

void ZcDrawEllipseArcController::Activate() {
    ZcDrawController::Activate();
    Clear();
    has_centre_ = has_end_ = false;
    tool_name_id = int(command_);
    guidance_id = guidance_;
    SetStep(1);
    declared_steps = 3;
    pending_.Prepare();
}

void ZcDrawEllipseArcController::Deactivate() {
    Reset();
    pending_.Release();
    ZcDrawController::Deactivate();
}

void ZcDrawEllipseArcController::UpdateBox() {
    box_ = ellipse_box(centre_, corner_);
}

// Unlike the circular arc, this passes the point itself, not its direction from the centre. The
// result is again an offset from the centre.
void ZcDrawEllipseArcController::DrawEdge(gdi_dc* dc, gdi_point p) const {
    const gdi_point o =
        ZpMath::EllipseRayIntersection(p.x, p.y, box_.left, box_.top, box_.right, box_.bottom);
    dc->move_to(centre_.x, centre_.y);
    dc->line_to(centre_.x + o.x, centre_.y + o.y);
}

void ZcDrawEllipseArcController::DrawFeedback(gdi_dc* dc) {
    if (mode_ == 0) return;
    UpdateBox();
    dc->ellipse(box_.left, box_.top, box_.right, box_.bottom);
    if (mode_ >= 2) DrawEdge(dc, arc_start_);
    if (mode_ == 3) DrawEdge(dc, arc_end_);
}

void ZcDrawEllipseArcController::Show(gdi_dc* dc) {
    if (!dc) return;
    zc_xor_feedback pen(*dc);
    DrawFeedback(dc);
}

void ZcDrawEllipseArcController::OnBeginDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (mode_ == 0) {
        centre_ = corner_ = {x, y};
        has_centre_ = true;
        // A new arc drops the previous edges at once, while a sector keeps them until they are
        // overwritten.
        if (!sector_) {
            arc_start_ = arc_end_ = {};
            has_end_ = false;
        }
        SetStep(2);
        mode_ = 1;
        Show(dc);
        return;
    }
    // The reverse of the circular tools: here a press in the later phases moves the edge for the
    // sector, and the arc ignores it.
    if (!sector_) return;
    Show(dc);
    if (mode_ == 2) arc_start_ = {x, y};
    if (mode_ == 3) arc_end_ = {x, y};
    Show(dc);
}

void ZcDrawEllipseArcController::OnDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (mode_ != 1 || !has_centre_) return;
    Show(dc);
    AutoScroll({x, y}, dc);
    corner_ = {x, y};
    Show(dc);
}

void ZcDrawEllipseArcController::OnEndDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (mode_ != 1 || !has_centre_) return;
    Show(dc);
    corner_ = arc_start_ = {x, y};
    mode_ = 2;
    SetStep(3);
    Show(dc);
    SetInProgress(1);
}

void ZcDrawEllipseArcController::OnHover(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (mode_ != 2 && mode_ != 3) return;
    Show(dc);
    (mode_ == 2 ? arc_start_ : arc_end_) = {x, y};
    Show(dc);
}

void ZcDrawEllipseArcController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    const gdi_point p{x, y};
    switch (mode_) {
        case 2:
            Show(dc);
            arc_start_ = arc_end_ = p;
            mode_ = 3;
            Show(dc);
            return;
        case 3:
            Show(dc);
            // An ellipse of no size builds nothing: the tool stays as it is.
            if (!Commit(p)) {
                // Commit has already stored p as the end, so this draws the end edge at the click
                // and keeps the screen in step with mode 3.
                Show(dc);
                return;
            }
            mode_ = 0;
            SetStep(1);
            SetInProgress(0);
            return;
        case 0:
            if (!has_end_) return;
            // Holds for arc and sector alike, unlike in the circular tools.
            if (GetFixLength()) {
                if (!GetFixStart()) {
                    const int32_t dx = p.x - centre_.x, dy = p.y - centre_.y;
                    for (gdi_point* q : {&arc_start_, &arc_end_, &corner_, &centre_})
                        *q = {q->x + dx, q->y + dy};
                }
                Commit(arc_end_);
            } else if (GetFixStart()) {
                // Only the horizontal distance counts and is used for both half axes: centre (100,
                // 100) and a click at (140, 90) give the corner (140, 140). A click straight above
                // the centre gives 0, which Commit refuses.
                const int32_t e = std::abs(centre_.x - p.x);
                corner_ = {centre_.x + e, centre_.y + e};
                Commit(arc_end_);
            }
            return;
        default:
            return;
    }
}

// Returns false, with nothing committed, when the ellipse has no size or there is no pending arc.
// The end point is recorded even then.
bool ZcDrawEllipseArcController::Commit(gdi_point e) {
    arc_end_ = e;
    has_end_ = true;
    if (corner_ == centre_) return false;
    UpdateBox();
    const gdi_point s = ZpMath::EllipseRayIntersection(arc_start_.x, arc_start_.y, box_.left, box_.top,
                                                       box_.right, box_.bottom);
    const gdi_point t =
        ZpMath::EllipseRayIntersection(e.x, e.y, box_.left, box_.top, box_.right, box_.bottom);
    // The figure gets edge points lying on the ellipse, while arc_start_ and arc_end_ keep the
    // clicked positions. A later reuse with another size can so project them onto the new box.
    const gdi_point sp{centre_.x + s.x, centre_.y + s.y}, ep{centre_.x + t.x, centre_.y + t.y};
    auto* arc = pending_.as<ZmArc>();
    if (!arc) return false;
    if (sector_)
        dynamic_cast<ZmSector*>(arc)->SetSector(centre_.x, centre_.y, corner_.x, corner_.y, sp.x, sp.y, ep.x,
                                                ep.y);
    else
        arc->SetArc(centre_.x, centre_.y, corner_.x, corner_.y, sp.x, sp.y, ep.x, ep.y);
    pending_.Commit();
    return true;
}

// Follows the same pattern as the circular arc: erase with the old mode, change it, and redraw
// only when a start edge is still being placed.
void ZcDrawEllipseArcController::StepBack() {
    std::unique_ptr<gdi_dc> client = zc_client_dc();
    if (mode_ == 2) {
        Show(client.get());
        mode_ = 0;
        SetStep(1);
        centre_ = corner_ = arc_start_ = {};
        has_centre_ = false;
        SetInProgress(0);
    } else if (mode_ == 3) {
        Show(client.get());
        mode_ = 2;
        arc_end_ = {};
        has_end_ = false;
        Show(client.get());
    }
}

void ZcDrawEllipseArcController::Reset() {
    std::unique_ptr<gdi_dc> client = zc_client_dc();
    // Comes before Clear so that the outline is erased from the values it was drawn with.
    if (CurrentStep() != 1) Show(client.get());
    Clear();
    has_centre_ = has_end_ = false;
    SetStep(1);
    SetInProgress(0);
}
