/*
 * Collects three clicked points and turns them into a circle, arc, sector, triangle centre or
 * in-circle. The first two clicks go through AddPoint, which stores and marks them; the third goes
 * through TakeThird, which keeps the circle's centre and corner for the code that fills the
 * pending figure and commits it. The marks are XOR strokes, so erasing one means drawing it again
 * at the same place, while its point is still known. The tools share points_, count_ and mode_
 * through ZcThreeController, and a finished figure sets the count and mode back to 0.
 */
#include "editors/tools/three_controller.h"

#include <cmath>

#include "editors/figure/shapes/shapes_arc.h"
#include "editors/figure/shapes/shapes_ellipse.h"
#include "editors/figure/shapes/shapes_tangent.h"
#include "editors/tools/core/editor_messages.h"
#include "editors/tools/core/selection.h"
#include "platform/gdi/gdi_dc.h"

namespace {

constexpr int kThreeControllerGuidanceCircle = 32913;
constexpr int kThreeControllerGuidanceSector = 32914;
constexpr int kThreeControllerGuidanceArc = 32916;
// Shared by the triangle-centre tool and the in-circle tool.
constexpr int kGuidanceTriangle = 32945;

}  // namespace

// ---- the geometry ----

zc_three_circle zc_circle_through_points(gdi_point p0, gdi_point p1, gdi_point p2) {
    zc_three_circle out;
    // Twice the triangle's signed area: 0 when the points are on one line or two coincide. One
    // operand of each difference is widened first, so the subtraction itself cannot overflow 32
    // bits.
    const int64_t cross =
        (int64_t(p1.x) - p0.x) * (int64_t(p2.y) - p0.y) - (int64_t(p1.y) - p0.y) * (int64_t(p2.x) - p0.x);
    if (cross == 0) return out;
    // The perpendicular bisectors of p0p1 and p0p2 with the y axis upwards.
    const double x0 = p0.x, y0 = -double(p0.y), x1 = p1.x, y1 = -double(p1.y), x2 = p2.x, y2 = -double(p2.y);
    const double d1 = y0 - y1, d2 = y0 - y2;
    // A level side has an upright bisector, which has no slope. The 1.0 merely keeps the division
    // defined: m1 and b1 go unused when d1 is 0, as m2 and b2 do when d2 is 0.
    const double m1 = -(x0 - x1) / (d1 != 0 ? d1 : 1.0);
    const double m2 = d2 != 0 ? -(x0 - x2) / d2 : 0.0;
    const double m1x = (x1 - x0) * 0.5 + x0, m1y = (y1 - y0) * 0.5 + y0;
    const double m2x = (x2 - x0) * 0.5 + x0, m2y = (y2 - y0) * 0.5 + y0;
    const double b1 = m1y - m1x * m1, b2 = m2y - m2x * m2;
    double cx, cy;
    // d1 and d2 cannot both be 0, or cross would have been 0 as well. For (0,0), (2000,0),
    // (0,2000): cx = 1000, m2 = 0, b2 = -1000, so cy = -1000, which is the centre (1000,1000) with
    // y down again.
    if (d1 == 0) {
        cx = m1x;
        cy = m1x * m2 + b2;
    } else if (d2 == 0) {
        cx = m2x;
        cy = m2x * m1 + b1;
    } else {
        // For (1000,1000), (2000,2000), (1000,2000): m1 = 1, b1 = -3000, m2 = 0, b2 = -1500, so cx
        // = -1500 / -1 = 1500 and cy = -1500.
        cx = (b1 - b2) / (m2 - m1);
        cy = cx * m1 + b1;
    }
    out.centre = {zp_trunc(cx), zp_trunc(-cy)};
    // The radius is measured from the unrounded centre, but the box is laid around the rounded
    // one, so the box stays centred on the point that is returned.
    const double r = ZpMath::Distance(x0, y0, cx, cy);
    out.box = zc_normal_box(zp_trunc(out.centre.x - r), zp_trunc(out.centre.y - r),
                            zp_trunc(out.centre.x + r), zp_trunc(out.centre.y + r));
    out.corner = {out.box.right, out.box.bottom};
    out.valid = true;
    return out;
}

// centre and r are written on success alone; after false the caller's values stand.
bool zc_incircle(const gdi_point p[3], gdi_point& centre, int32_t& r) {
    // Also guarantees that p0 and p1 differ, so the side turned level below has a direction.
    if (!zc_circle_through_points(p[0], p[1], p[2]).valid) return false;
    gdi_point in{};
    for (int a = 0; a < 3 && in == gdi_point{}; ++a) {
        const gdi_point A = p[a], B = p[(a + 1) % 3], C = p[(a + 2) % 3];
        const gdi_point u = ZpMath::AngleBisectorPoint(A, B, A, C);
        const gdi_point v = ZpMath::AngleBisectorPoint(B, C, B, A);
        in = ZpMath::LineIntersection(A, u, B, v);
    }
    if (in == gdi_point{}) return false;
    // The distance to the side p0p1, measured with that side turned level.
    const double turn = -ZpMath::DirectionAngle(p[0].x, p[0].y, p[1].x, p[1].y);
    double bx, by, ix, iy;
    // Turning both points about p0 by the same angle keeps distances, so the difference in y is
    // the distance to the side. For (0,0), (3000,0), (0,4000) that side is already level: by = 0,
    // iy = 1000, r = 1000.
    ZpMath::RotatePoint(p[0].x, p[0].y, turn, p[1].x, p[1].y, bx, by);
    ZpMath::RotatePoint(p[0].x, p[0].y, turn, in.x, in.y, ix, iy);
    centre = in;
    r = zp_trunc(std::fabs(by - iy));
    return true;
}

void zc_three_arc_ends(gdi_point c, const gdi_point p[3], gdi_point& start, gdi_point& end) {
    const double a0 = ZpMath::AngleDegreesCeil(c.x, c.y, p[0].x, p[0].y);
    const double a1 = ZpMath::AngleDegreesCeil(c.x, c.y, p[1].x, p[1].y);
    const double a2 = ZpMath::AngleDegreesCeil(c.x, c.y, p[2].x, p[2].y);
    // Sweeps from p0 to p2 and to p1 in the direction of growing angle, wrapped past 360 where the
    // target angle is the smaller one.
    const double s02 = a0 > a2 ? 360 - a0 + a2 : a2 - a0;
    const double s01 = a0 > a1 ? 360 - a0 + a1 : a1 - a0;
    // p2 met no later than p1 means the sweep from p0 would miss p1, so the arc starts at p2
    // instead. With angles 0, 270 and 180 the sweeps are s02 = 180 and s01 = 270: start is p2, and
    // the arc passes 270 on its way to p0.
    if (s02 <= s01) {
        start = p[2];
        end = p[0];
    } else {
        start = p[0];
        end = p[2];
    }
}

void zc_select_prepared(ZmFigure* figure) {
    if (figure) zc_selection()->SelectOnly(figure);
}

// ---- the point mark ----

void ZcDrawController::DrawPointMark(gdi_dc* dc, int32_t x, int32_t y) {
    if (!dc) return;
    // Divided by the zoom so that the cross does not grow with the view. A zoom of 2 gives h = 150
    // and g = -75, so 2 * g + h is 0 and the upright stroke crosses at x. Erasing needs the zoom
    // that was used for drawing.
    const double s = 300.0 / zc_view_zoom();
    const int32_t h = zp_trunc(s), g = zp_trunc(-s / 2);
    zc_xor_feedback pen(*dc);
    dc->move_to(x + g, y);
    dc->line_to(x + g + h, y);
    dc->move_to(x + 2 * g + h, y + g);
    dc->line_to(x + 2 * g + h, y + g + h);
}

// ---- the base ----

void ZcThreeController::Clear() {
    // points_ keeps its old values; count_ tells how many are live. Nothing is erased here, so
    // marks still on the screen have to be redrawn first, as Reset does.
    count_ = 0;
    box_ = {};
    centre_ = corner_ = arc_start_ = arc_end_ = {};
    mode_ = 0;
}

void ZcThreeController::DrawMarks(gdi_dc* dc) const {
    for (int i = 0; i < count_; ++i)
        DrawPointMark(dc, points_[i].x, points_[i].y);
}

void ZcThreeController::DrawFeedback(gdi_dc* dc) {
    if (mode_ == 1) DrawMarks(dc);
}

void ZcThreeController::Reset() {
    // The marks are erased before Clear, because DrawMarks goes by count_.
    if (count_ > 0) {
        std::unique_ptr<gdi_dc> client = zc_client_dc();
        DrawMarks(client.get());
    }
    Clear();
    SetInProgress(0);
    SetStep(1);
}

void ZcThreeController::StepBack() {
    if (count_ == 0) return;
    std::unique_ptr<gdi_dc> client = zc_client_dc();
    const gdi_point removed = points_[count_ - 1];
    if (count_ >= 2) {
        // Tools with a single step stay at 1; the arc and sector go from step 3 to 2 when the
        // second point is removed.
        if (CurrentStep() > 1) SetStep(CurrentStep() - 1);
        --count_;
    } else {
        count_ = 0;
        SetStep(1);
        SetInProgress(0);
    }
    // The second XOR drawing takes the mark away, from the copy made before the count dropped.
    DrawPointMark(client.get(), removed.x, removed.y);
}

bool ZcThreeController::DrawCircleThroughPoints(gdi_dc* dc) {
    if (count_ < 3) return false;
    const zc_three_circle c = zc_circle_through_points(points_[0], points_[1], points_[2]);
    if (!c.valid) return false;
    zc_xor_ellipse(dc, c.box);
    zc_xor_ellipse(dc, c.box);
    box_ = c.box;
    centre_ = c.centre;
    corner_ = c.corner;
    return true;
}

void ZcThreeController::AddPoint(gdi_point p, gdi_dc* dc) {
    if (count_ >= 2) return;
    SetInProgress(1);
    points_[count_++] = p;
    DrawPointMark(dc, p.x, p.y);
    mode_ = 1;
}

void ZcThreeController::RefuseThird() {
    zv_show_message(kZcMsgNoTriangle, ZV_MB_OK);
}

bool ZcThreeController::TakeThird(gdi_point p, gdi_dc* dc) {
    if (count_ != 2) return false;
    points_[2] = p;
    // DrawCircleThroughPoints wants a count of 3. On refusal it returns to 2 before the message,
    // so a DrawFeedback meanwhile redraws just the two marks that are on the screen.
    count_ = 3;
    if (!DrawCircleThroughPoints(dc)) {
        count_ = 2;
        RefuseThird();
        return false;
    }
    // The two marks on the screen go.
    for (int i = 0; i < 2; ++i)
        DrawPointMark(dc, points_[i].x, points_[i].y);
    // count_ is left at 3, and the caller has to bring it back to 0 once the figure is built.
    return true;
}

// ---- circle, arc and sector through three points ----

ZcDrawThreeCircleController::ZcDrawThreeCircleController()
    : ZcDrawThreeCircleController(ZmEllipse::kTypeId, kCommand, kThreeControllerGuidanceCircle, 1) {}

ZcDrawThreeCircleController::ZcDrawThreeCircleController(int type, uint32_t command, int guidance, int steps)
    : pending_(type), command_(command), guidance_(guidance), steps_(steps) {}

void ZcDrawThreeCircleController::Activate() {
    ZcDrawController::Activate();
    tool_name_id = int(command_);
    guidance_id = guidance_;
    SetStep(1);
    declared_steps = steps_;
    Clear();
    pending_.Prepare();
}

void ZcDrawThreeCircleController::Deactivate() {
    pending_.Release();
    ZcDrawController::Deactivate();
}

void ZcDrawThreeCircleController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (count_ < 2) {
        AddPoint({x, y}, dc);
        // After the first click step 2, after the second step 3; the one-step circle tool stays at
        // 1.
        if (steps_ > 1) SetStep(count_ + 1);
        return;
    }
    if (!TakeThird({x, y}, dc)) return;
    // Shape reads the centre and corner that TakeThird has just stored, and has to fill the figure
    // before Commit.
    Shape();
    pending_.Commit();
    mode_ = 0;
    count_ = 0;
    SetInProgress(0);
    SetStep(1);
}

void ZcDrawThreeCircleController::Shape() {
    pending_.as<ZmEllipse>()->SetEllipse(centre_.x, centre_.y, corner_.x, corner_.y);
}

ZcDrawThreeArcController::ZcDrawThreeArcController()
    : ZcDrawThreeArcController(ZmArc::kTypeId, kCommand, kThreeControllerGuidanceArc) {}

ZcDrawThreeArcController::ZcDrawThreeArcController(int type, uint32_t command, int guidance)
    : ZcDrawThreeCircleController(type, command, guidance, 3) {}

void ZcDrawThreeArcController::Shape() {
    // The ends are two of the clicked points themselves, swapped if needed so that the second
    // click lies on the arc.
    zc_three_arc_ends(centre_, points_, arc_start_, arc_end_);
    pending_.as<ZmArc>()->SetArc(centre_.x, centre_.y, corner_.x, corner_.y, arc_start_.x, arc_start_.y,
                                 arc_end_.x, arc_end_.y);
}

ZcDrawThreeSectorController::ZcDrawThreeSectorController()
    : ZcDrawThreeArcController(ZmSector::kTypeId, kCommand, kThreeControllerGuidanceSector) {}

void ZcDrawThreeSectorController::Shape() {
    zc_three_arc_ends(centre_, points_, arc_start_, arc_end_);
    pending_.as<ZmSector>()->SetSector(centre_.x, centre_.y, corner_.x, corner_.y, arc_start_.x, arc_start_.y,
                                       arc_end_.x, arc_end_.y);
}

// ---- the triangle's centres ----

ZcDrawTriangleController::ZcDrawTriangleController(int kind)
    : kind_(kind < 0 || kind > 2 ? 0 : kind), pending_(ZmTangent::kTypeId) {}

// Runs on activation and again after each commit, since every new pending figure needs its kind,
// flags and label set. kind_ is held to 0 to 2 by the constructor, which keeps the label index in
// range.
void ZcDrawTriangleController::Prepare() {
    auto* t = dynamic_cast<ZmTangent*>(pending_.Prepare());
    if (!t) return;
    t->SetCircleKind(ZmTangent::kNoCircle);
    t->SetTriangleVisible(show_triangle_default);
    t->SetSymbolVisible(show_symbol_default);
    static const char* const kLabels[3] = {"G", "I", "O"};
    t->SetCentroidVisible(kind_ == 0 ? 1 : 0);
    t->SetCenterPointVisible(kind_ == 0 ? 0 : 1);
    t->SetCenterLabel(kLabels[kind_]);
    zc_select_prepared(t);
}

void ZcDrawTriangleController::Activate() {
    ZcDrawController::Activate();
    tool_name_id = int(kCommands[kind_]);
    guidance_id = kGuidanceTriangle;
    SetStep(1);
    declared_steps = 1;
    count_ = 0;
    Prepare();
}

void ZcDrawTriangleController::Deactivate() {
    // Erases the marks of an unfinished triangle before the pending figure is released.
    Reset();
    pending_.Release();
    ZcDrawController::Deactivate();
}

void ZcDrawTriangleController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (count_ < 2) {
        AddPoint({x, y}, dc);
        return;
    }
    if (!TakeThird({x, y}, dc)) return;
    Commit();
    Clear();
    SetInProgress(0);
    SetStep(1);
}

void ZcDrawTriangleController::Commit() {
    auto* t = pending_.as<ZmTangent>();
    if (!t) return;
    // TakeThird left the circumcircle in centre_ and corner_; the incentre replaces it. For (0,0),
    // (3000,0), (0,4000) the centre goes from (1500,2000) to (1000,1000) and the corner becomes
    // (2000,2000).
    if (kind_ == 1) {
        gdi_point in{};
        int32_t r = 0;
        if (!zc_incircle(points_, in, r)) return;
        centre_ = in;
        corner_ = {in.x + r, in.y + r};
    }
    // The centroid flag is read back from the figure, so the choice made in Prepare is passed on
    // unchanged.
    t->SetCircle(centre_.x, centre_.y, corner_.x, corner_.y, points_[0], points_[1], points_[2],
                 ZmTangent::kNoCircle, show_triangle_default, t->IsCentroidVisible());
    pending_.Commit();
    Prepare();
}

// ---- the in-circle ----

ZcDrawInCircleController::ZcDrawInCircleController() : pending_(ZmTangent::kTypeId) {}

void ZcDrawInCircleController::Prepare() {
    auto* t = dynamic_cast<ZmTangent*>(pending_.Prepare());
    if (!t) return;
    t->SetCircleKind(ZmTangent::kInscribed);
    t->SetTriangleVisible(show_triangle_default);
    zc_select_prepared(t);
}

void ZcDrawInCircleController::Activate() {
    ZcDrawController::Activate();
    tool_name_id = int(kCommand);
    guidance_id = kGuidanceTriangle;
    SetStep(1);
    declared_steps = 1;
    Prepare();
}

void ZcDrawInCircleController::Deactivate() {
    pending_.Release();
    ZcDrawController::Deactivate();
    count_ = 0;
    mode_ = 0;
}

void ZcDrawInCircleController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (count_ < 2) {
        AddPoint({x, y}, dc);
        return;
    }
    // Tried on a copy, so a refused point leaves points_ and count_ alone. zc_incircle includes
    // the circle test that TakeThird repeats, so a bad third point is reported once.
    gdi_point candidate[3] = {points_[0], points_[1], {x, y}};
    gdi_point in{};
    int32_t r = 0;
    if (!zc_incircle(candidate, in, r)) {
        RefuseThird();
        return;
    }
    if (!TakeThird({x, y}, dc)) return;
    if (show_triangle_default) {
        // The triangle's sides shown and taken away again.
        for (int k = 0; k < 2; ++k) {
            zc_xor_line(dc, points_[0], points_[1]);
            zc_xor_line(dc, points_[0], points_[2]);
            zc_xor_line(dc, points_[1], points_[2]);
        }
    }
    auto* t = pending_.as<ZmTangent>();
    if (t) {
        // Uses the local incentre and radius, not centre_ and corner_, which hold the circumcircle
        // after TakeThird.
        t->SetCircle(in.x, in.y, in.x + r, in.y + r, points_[0], points_[1], points_[2],
                     ZmTangent::kInscribed, show_triangle_default, 0);
        pending_.Commit();
        Prepare();
    }
    Clear();
    SetInProgress(0);
    SetStep(1);
}
