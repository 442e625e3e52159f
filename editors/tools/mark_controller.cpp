#include "editors/tools/mark_controller.h"

#include <cmath>
#include <cstdio>

#include "editors/figure/figure_base.h"
#include "editors/figure/figure_database.h"
#include "editors/figure/figure_numeric_string.h"
#include "editors/figure/shapes/shapes_angle.h"
#include "editors/figure/shapes/shapes_arc.h"
#include "editors/formula/formula_root.h"
#include "editors/tools/core/window_port.h"
#include "editors/tools/three_controller.h"
#include "platform/gdi/gdi_dc.h"

namespace {

constexpr int kGuidanceMuch = 32954;
constexpr int kGuidanceSide = 32953;
constexpr double kSideTurn = -1.7453292519943295;  // -100 degrees

}  // namespace

// ---- the equal-length mark ----

ZcDrawMuchMarkController::ZcDrawMuchMarkController()
    : ZcDrawBaseAngleController(ZmMark::kTypeId, kCommand, kGuidanceMuch, 1) {}

void ZcDrawMuchMarkController::PreparePending() {
    if (auto* mark = dynamic_cast<ZmMark*>(pending_.Prepare())) {
        mark->SetMarkKind(much_kind_);
        mark->SetSize(mark_size_);
    }
}

void ZcDrawMuchMarkController::Activate() {
    Begin();
    phase_ = 0;
}

void ZcDrawMuchMarkController::Deactivate() {
    pending_.Release();
    ZcDrawController::Deactivate();
}

void ZcDrawMuchMarkController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    auto* figure = dynamic_cast<ZmFigure*>(zc_db()->FindObjectAt(x, y));
    auto* mark = dynamic_cast<ZmMark*>(pending_.get());
    if (!figure || !mark) return;
    std::vector<gdi_point> points;
    gdi_point at{}, p1{}, p2{};
    if (figure->HitPart(x, y, points) && points.size() >= 2) {
        at = ZpMath::DividePoint(points[0], points[1], 1, 1);
        p1 = points[0];
        p2 = points[1];
    } else if (auto* arc = dynamic_cast<ZmArc*>(figure); arc && figure->GetTypeId() == ZmArc::kTypeId) {
        std::vector<gdi_point> outline;
        arc->AppendMappedOutline(outline);
        // The mark needs the points on either side of the middle one.
        if (outline.size() < 3) return;
        const size_t k = (outline.size() - 1) / 2;
        at = outline[k];
        p1 = outline[k - 1];
        p2 = outline[k + 1];
    } else {
        return;
    }
    mark->SetMark(at.x, at.y, mark_size_, p1.x, p1.y, p2.x, p2.y, much_kind_);
    pending_.Commit();
    PreparePending();
}

// ---- the side mark ----

std::string zc_side_label(double length, int with_unit) {
    const int n = int(std::floor(length / 1000.0 + 0.5));
    char text[32];
    std::snprintf(text, sizeof text, with_unit ? "%dcm" : "%d", n);
    return text;
}

ZcDrawSideController::ZcDrawSideController()
    : ZcDrawBaseAngleController(ZmAngle::kTypeId, kCommand, kGuidanceSide, 1) {}

void ZcDrawSideController::PreparePending() {
    if (auto* arc = dynamic_cast<ZmAngle*>(pending_.Prepare())) {
        arc->SetLineStyle(2);
        arc->SetKind(mark_kind_, 0);
        arc->SetRadius(mark_size_);
        // A side mark, not an angle: its arc is drawn in its dotted line.
        arc->SetMarkOnly(0);
    }
}

void ZcDrawSideController::Activate() {
    Begin();
    phase_ = 0;
}

void ZcDrawSideController::Deactivate() {
    zc_window().invalidate_view();
    dragging_ = false;
    pending_.Release();
    ZcDrawController::Deactivate();
}

void ZcDrawSideController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    auto* figure = dynamic_cast<ZmFigure*>(zc_db()->FindObjectAt(x, y));
    if (!figure) return;
    std::vector<gdi_point> points;
    if (!figure->HitPart(x, y, points) || points.size() < 2) return;
    BuildMark(points[0], points[1]);
}

void ZcDrawSideController::DrawFeedback(gdi_dc* dc) {
    if (!dragging_) return;
    dc->move_to(drag_start_.x, drag_start_.y);
    dc->line_to(drag_end_.x, drag_end_.y);
    DrawLengthCaption(dc, drag_start_.x, drag_start_.y, drag_end_.x, drag_end_.y);
}

void ZcDrawSideController::Band(gdi_dc* dc) {
    if (!dc) return;
    zc_xor_feedback pen(*dc);
    DrawFeedback(dc);
}

void ZcDrawSideController::OnBeginDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    drag_start_ = drag_end_ = {x, y};
    dragging_ = true;
    Band(dc);
}

void ZcDrawSideController::OnDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    if (!dragging_) return;
    Band(dc);
    AutoScroll({x, y}, dc);
    drag_end_ = (flags & ZV_MK_SHIFT) ? ZpMath::SnapToAngle(8, drag_start_, {x, y}) : gdi_point{x, y};
    Band(dc);
}

void ZcDrawSideController::OnEndDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    if (!dragging_) return;
    Band(dc);
    dragging_ = false;
    drag_end_ = (flags & ZV_MK_SHIFT) ? ZpMath::SnapToAngle(8, drag_start_, {x, y}) : gdi_point{x, y};
    BuildMark(drag_start_, drag_end_);
}

bool ZcDrawSideController::BuildMark(gdi_point a, gdi_point b) {
    auto* arc = dynamic_cast<ZmAngle*>(pending_.get());
    // A side of no length has no arc.
    if (!arc || a == b) return false;
    gdi_point from = a, to = b;
    double qx, qy;
    if (reversed_) {
        ZpMath::RotatePoint(b.x, b.y, kSideTurn, a.x, a.y, qx, qy);
        from = b;
        to = a;
    } else {
        ZpMath::RotatePoint(a.x, a.y, kSideTurn, b.x, b.y, qx, qy);
    }
    const zc_three_circle c = zc_circle_through_points(from, to, {zp_trunc(qx), zp_trunc(qy)});
    if (!c.valid) return false;
    const int32_t radius = zp_trunc(ZpMath::Distance(from.x, from.y, c.centre.x, c.centre.y));
    mark_size_ = radius;
    arc_centre_ = c.centre;
    arc->SetAngle(c.centre.x, c.centre.y, radius, from.x, from.y, to.x, to.y, mark_kind_);
    pending_.Commit();
    const gdi_point middle = arc->GetMappedArcMiddle();

    ZmNumericString* label = ZmNumericString::New();
    if (label) {
        label->SetPosition(middle);
        label->SetFillColor(0xFFFFFF);
        const double length = ZpMath::Distance(a.x, a.y, b.x, b.y);
        label->SetPlainText(zc_side_label(length, with_unit_), 0, 120, GetCurrentSchoolType(), 0);
        const gdi_rect box = label->BoundingRect();
        label->Move(-box.width() / 2, -box.height() / 2);
        zc_db()->AddObject(label, 1);
    }
    PreparePending();
    zc_window().invalidate_view();
    return true;
}
