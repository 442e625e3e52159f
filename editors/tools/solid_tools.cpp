/*
 * Lets the user draw pyramids, prisms, a cone, a cylinder and an oblique ellipse by drags, moves
 * and clicks. Free functions work out outlines in whole model units; the tools hold the points
 * chosen so far and use these functions for the feedback, the finished figure or both. The
 * feedback is worked out from the fields, so a move calls Xor with the old state, changes the
 * fields and calls Xor again. Step and phase_ decide which points count and belong to that state
 * too. The finishing click fills the pending figure and commits it.
 */
#include "editors/tools/solid_tools.h"

#include <algorithm>
#include <cmath>

#include "editors/figure/shapes/shapes_column.h"
#include "editors/figure/shapes/shapes_polygon.h"
#include "editors/figure/shapes/shapes_square.h"
#include "editors/figure/shapes/shapes_triangle.h"
#include "editors/tools/core/controller_table.h"

namespace {

constexpr double kSolidToolsPi = 3.14159265358979323846;

void segment(gdi_dc* dc, gdi_point a, gdi_point b) {
    dc->move_to(a.x, a.y);
    dc->line_to(b.x, b.y);
}

// Every pair of the points joined.
void all_pairs(gdi_dc* dc, const std::vector<gdi_point>& points) {
    for (size_t i = 0; i < points.size(); ++i)
        for (size_t j = i + 1; j < points.size(); ++j)
            segment(dc, points[i], points[j]);
}

// A polyline for two points, a closed polygon for more.
void outline(gdi_dc* dc, const std::vector<gdi_point>& points) {
    // Fewer than two points draw nothing, so callers may pass an empty list for a top that is not
    // placed yet.
    if (points.size() == 2) dc->polyline(points);
    else if (points.size() > 2) dc->polygon(points);
}

gdi_point rect_centre(const gdi_rect& r) {
    // The sum is taken in 64 bits because two large 32-bit edges could overflow. Edges in reverse
    // order give the same centre, which matters as zc_base_box does not sort them.
    return {int32_t((int64_t(r.left) + r.right) / 2), int32_t((int64_t(r.top) + r.bottom) / 2)};
}

bool rect_is_zero(const gdi_rect& r) {
    return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
}

}  // namespace

// ---- the geometry ----

std::vector<gdi_point> zc_square_base(gdi_point p0, gdi_point p1, const gdi_point* p2) {
    // Without a third point there is only the first edge. With one, the fourth corner completes a
    // parallelogram: (0, 0), (100, 0) and p2 = (0, 50) give the corner (100, 50) and the centre
    // (50, 25).
    if (!p2) return {p0, p1};
    std::vector<gdi_point> pts = {p0, p1, {p1.x + p2->x - p0.x, p1.y + p2->y - p0.y}, *p2};
    int64_t sx = 0, sy = 0;
    for (gdi_point p : pts) {
        sx += p.x;
        sy += p.y;
    }
    const gdi_point c{int32_t(sx / 4), int32_t(sy / 4)};
    const double theta = ZpMath::DirectionAngle(c.x, c.y, p0.x, p0.y);
    double rx = 0, ry = 0;
    // Turns the second corner about the centre by the negative direction of p0, so that the sign
    // of ry tells on which side of that diagonal it lies. Swapping corners 1 and 3 reverses the
    // way round, while p0 and the corner opposite to it keep their places.
    ZpMath::RotatePoint(0, 0, -theta, double(pts[1].x) - c.x, double(pts[1].y) - c.y, rx, ry);
    if (ry <= 0) std::swap(pts[1], pts[3]);
    return pts;
}

namespace {

// The exchange sort by x that swaps only on strictly smaller x, giving
// the order of indices.
std::vector<size_t> by_x(const std::vector<gdi_point>& points) {
    std::vector<size_t> order(points.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Equal x values are not swapped with each other, but the sort is not stable: x values 2, 2, 1
    // give the order 2, 1, 0, where a stable sort would give 2, 0, 1. Another sort could therefore
    // change the corner order of a triangle with two corners at the same x.
    for (size_t i = 0; i < order.size(); ++i)
        for (size_t j = i + 1; j < order.size(); ++j)
            if (points[order[j]].x < points[order[i]].x) std::swap(order[i], order[j]);
    return order;
}

}  // namespace

// Gives the corners as largest x, smallest, middle and the largest again, which closes the outline
// with a fourth point. Corners at x 10, 30 and 20 come out as 30, 10, 20, 30. Fewer than three
// points come back unchanged.
std::vector<gdi_point> zc_triangle_outline(const std::vector<gdi_point>& points) {
    if (points.size() < 3) return points;
    const std::vector<size_t> o = by_x(points);
    return {points[o[2]], points[o[0]], points[o[1]], points[o[2]]};
}

void zc_triangle_outlines(const std::vector<gdi_point>& base, const std::vector<gdi_point>& top,
                          std::vector<gdi_point>& base_out, std::vector<gdi_point>& top_out) {
    base_out = base;
    top_out = top;
    if (base.size() < 3 || top.size() < 3) return;
    // The order is taken from the base alone and used for both lists, so that equal places in the
    // two outlines remain the two ends of one side edge.
    const std::vector<size_t> o = by_x(base);
    base_out = {base[o[2]], base[o[0]], base[o[1]], base[o[2]]};
    top_out = {top[o[2]], top[o[0]], top[o[1]], top[o[2]]};
}

// This is the middle of the bounding box, not the centroid: corners at x 0, 0 and 90 give 45, not
// 30. The triangle tool measures the shift of its top from this point in its preview and in its
// commit, so both must use the same centre.
gdi_point zc_box_centre(const std::vector<gdi_point>& points) {
    if (points.empty()) return {};
    int32_t l = points[0].x, r = l, t = points[0].y, b = t;
    for (gdi_point p : points) {
        l = std::min(l, p.x);
        r = std::max(r, p.x);
        t = std::min(t, p.y);
        b = std::max(b, p.y);
    }
    return {int32_t((int64_t(l) + r) / 2), int32_t((int64_t(t) + b) / 2)};
}

std::vector<gdi_point> zc_oblique_ellipse(gdi_point first, gdi_point second) {
    const int32_t dx = second.x - first.x, dy = second.y - first.y;
    // The ellipse is first laid out level, with its centre half of dx from the first point, and
    // then turned about that point. For (0, 0) and (200, 100) the centre is (100, 0) and the half
    // axes are 100 and 50, before the turn towards the second point.
    const gdi_point c{first.x + dx / 2, first.y};
    const int32_t a = std::abs(dx / 2), b = std::abs(dy / 2);
    const double turn = ZpMath::DirectionAngle(first.x, first.y, second.x, second.y);
    std::vector<gdi_point> out;
    out.reserve(360);
    for (int deg = 0; deg < 360; ++deg) {
        const double t = deg * kSolidToolsPi / 180.0;
        // The point is cut to whole units before the turn and again after it; joining the two
        // steps could shift vertices by a unit.
        const int32_t px = zp_trunc(c.x + a * std::cos(t));
        const int32_t py = zp_trunc(c.y - b * std::sin(t));
        double rx = 0, ry = 0;
        ZpMath::RotatePoint(first.x, first.y, turn, px, py, rx, ry);
        out.push_back({zp_trunc(rx), zp_trunc(ry)});
    }
    return out;
}

// The corner is mirrored through the centre and the edges are not sorted. Centre (100, 100) with
// corner (130, 80) gives left 70, top 120, right 130, bottom 80, so a user of the box must cope
// with top above bottom in value.
gdi_rect zc_base_box(gdi_point centre, gdi_point corner) {
    return {2 * centre.x - corner.x, 2 * centre.y - corner.y, corner.x, corner.y};
}

bool zc_cone_outline(const gdi_rect& base, gdi_point apex, gdi_point touch[2]) {
    const gdi_point c = rect_centre(base);
    // The box may have its edges in reverse order, so the half axes are made positive here.
    const double a = std::abs((base.right - base.left) / 2), b = std::abs((base.bottom - base.top) / 2);
    zm_outline_points q;
    // When no tangents are found the touch points are left unset, and the caller must not use
    // them.
    if (!ComputeConeTangents({double(c.x), double(c.y)}, a, b, {double(apex.x), double(apex.y)}, q)) return false;
    touch[0] = {zp_trunc(q.q1.x), zp_trunc(q.q1.y)};
    touch[1] = {zp_trunc(q.q3.x), zp_trunc(q.q3.y)};
    return true;
}

bool zc_cylinder_side_lines(const gdi_rect& base, const gdi_rect& top, gdi_point from[2], gdi_point to[2]) {
    const gdi_point B = rect_centre(base);
    const gdi_point T = rect_centre(top);
    // The half axes may be negative for a box with reversed edges. That does no harm below,
    // because each side line adds the same offset at both of its ends and the two lines lie on
    // opposite sides of the centre.
    const int32_t a = (base.right - base.left) / 2, b = (base.bottom - base.top) / 2;
    // Two ellipses on one centre have no side lines between them.
    if (B.x == T.x && B.y == T.y) return false;
    // A base of no size has no sides: the angle of the sides would be
    // atan of 0/0.
    if (a == 0 && b == 0) return false;
    if (B.x == T.x) {
        from[0] = {B.x + a, B.y}, to[0] = {T.x + a, T.y};
        from[1] = {B.x - a, B.y}, to[1] = {T.x - a, T.y};
        return true;
    }
    if (B.y == T.y) {
        from[0] = {B.x, B.y + b}, to[0] = {T.x, T.y + b};
        from[1] = {B.x, B.y - b}, to[1] = {T.x, T.y - b};
        return true;
    }
    // A side line touches both ellipses where their tangent runs along the line of centres.
    // Scaling by the half axes turns the ellipse into a circle, where these points lie 90 degrees
    // either side of that direction. With a = 100, b = 50 and a shift of (100, 50), phi is 45
    // degrees and the offsets are about (-71, 35) and (71, -35).
    const double phi = std::atan((double(T.y - B.y) / b) / (double(T.x - B.x) / a));
    int i = 0;
    for (double theta : {phi + kSolidToolsPi / 2, phi - kSolidToolsPi / 2}) {
        const double ox = a * std::cos(theta), oy = b * std::sin(theta);
        from[i] = {zp_trunc(B.x + ox), zp_trunc(B.y + oy)};
        to[i] = {zp_trunc(T.x + ox), zp_trunc(T.y + oy)};
        ++i;
    }
    return true;
}

// ---- the solid base ----

void ZcSolidController::DrawBaseEllipse(gdi_dc* dc) {
    // A point of (0, 0) means not set. The drag handlers clear corner_ when they begin, so no
    // ellipse is drawn until the first move gives it a value.
    if (zc_is_zero(centre_) || zc_is_zero(corner_)) return;
    base_box_ = zc_base_box(centre_, corner_);
    if (dc) dc->ellipse(base_box_.left, base_box_.top, base_box_.right, base_box_.bottom);
}

// ---- square pyramid and prism ----

zc_square_solid_tool::zc_square_solid_tool(bool pyramid)
    : ZcSolidController(pyramid ? 32837 : 32838, pyramid ? 32922 : 32923, 4, ZmSquare::kTypeId),
      pyramid_(pyramid) {}

std::vector<gdi_point> zc_square_solid_tool::GetBasePoints() const {
    if (phase_ == 0) return {};
    // The step, not only the points, decides between an edge and a full base. So feedback must be
    // taken off before SetStep changes the step, or a different outline would be drawn over it.
    return zc_square_base(p0_, p1_, CurrentStep() > 2 ? &p2_ : nullptr);
}

std::vector<gdi_point> zc_square_solid_tool::TopPoints() const {
    // An offset of zero counts as a top not placed yet, so right after the third corner is fixed
    // the prism shows only its base.
    if (pyramid_ || CurrentStep() < 4 || zc_is_zero(offset_)) return {};
    std::vector<gdi_point> top = GetBasePoints();
    for (gdi_point& p : top)
        p = {p.x + offset_.x, p.y + offset_.y};
    return top;
}

void zc_square_solid_tool::DrawFeedback(gdi_dc* dc) {
    if (!dc || phase_ == 0) return;
    const std::vector<gdi_point> base = GetBasePoints();
    outline(dc, base);
    if (CurrentStep() < 4) return;
    if (pyramid_) {
        // Until the first move of step 4 the apex is still unset, and only the base is drawn.
        if (!zc_is_zero(apex_))
            for (gdi_point p : base)
                segment(dc, p, apex_);
        return;
    }
    const std::vector<gdi_point> top = TopPoints();
    for (size_t i = 0; i < top.size() && i < base.size(); ++i)
        segment(dc, base[i], top[i]);
    outline(dc, top);
}

void zc_square_solid_tool::Reset() {
    Xor(nullptr);
    p0_ = p1_ = p2_ = apex_ = offset_ = {};
    phase_ = 0;
    Guidance();
    EndProgress();
}

void zc_square_solid_tool::OnStepBack() {
    if (CurrentStep() == 3) {
        Xor(nullptr);
        phase_ = 0;
        p0_ = p1_ = {};
        SetStep(1);
        EndProgress();
    } else if (CurrentStep() == 4) {
        // From step 4 only the third corner and what followed it are given up; the first edge
        // stays, and phase 2 at step 3 asks for that corner again. The feedback is taken off under
        // the old state and drawn under the new one.
        Xor(nullptr);
        phase_ = 2;
        p2_ = apex_ = offset_ = {};
        SetStep(3);
        BeginProgress();
        Xor(nullptr);
    } else {
        Reset();
    }
}

void zc_square_solid_tool::OnBeginDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (phase_ != 0) return;
    p0_ = p1_ = {x, y};
    SetStep(2);
    phase_ = 1;
    Xor(dc);
}

void zc_square_solid_tool::OnDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (phase_ != 1) return;
    Xor(dc);
    AutoScroll({x, y}, dc);
    p1_ = {x, y};
    Xor(dc);
}

void zc_square_solid_tool::OnEndDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (phase_ != 1) return;
    // This must come before SetStep(3), while the base is still the single edge that is on the
    // screen.
    Xor(dc);
    p1_ = {x, y};
    SetStep(3);
    BeginProgress();
    phase_ = 2;
    // The third point starts on the edge's end until the mouse moves.
    p2_ = p1_;
    Xor(dc);
}

void zc_square_solid_tool::Follow(gdi_point p, uint32_t flags) {
    const std::vector<gdi_point> base = GetBasePoints();
    // Both solids are steered from the centroid of the base. The pyramid keeps the apex as a
    // point, the prism keeps a shift: with the centroid at (50, 25) a top centre at (50, 225) is
    // stored as (0, 200).
    const gdi_point c = ZpMath::Centroid(base.data(), int(base.size()));
    const gdi_point at = zc_snap8(c, p, flags);
    if (pyramid_) apex_ = at;
    else offset_ = {at.x - c.x, at.y - c.y};
}

void zc_square_solid_tool::OnHover(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    if (phase_ != 2) return;
    Xor(dc);
    if (CurrentStep() == 3) p2_ = {x, y};
    else if (CurrentStep() == 4) Follow({x, y}, flags);
    Xor(dc);
}

void zc_square_solid_tool::OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    if (phase_ != 2) return;
    Xor(dc);
    // The first click in phase 2 only fixes the third corner and goes on to step 4; the next one
    // places the apex or the top and commits.
    if (CurrentStep() == 3) {
        p2_ = {x, y};
        SetStep(4);
        Xor(dc);
        return;
    }
    Follow({x, y}, flags);
    Commit({x, y});
    Reset();
}

void zc_square_solid_tool::Commit(gdi_point click) {
    const std::vector<gdi_point> base = GetBasePoints();
    // SetGeometry is given bare pointers without a length, so both lists must hold four points.
    // When TopPoints is empty, a pyramid passes four zero points and a prism passes its base as
    // the top.
    if (base.size() != 4) return;
    std::vector<gdi_point> top = TopPoints();
    if (top.empty()) top = pyramid_ ? std::vector<gdi_point>(4) : base;
    if (pyramid_) Pending<ZmSquare>()->SetGeometry(base.data(), top.data(), apex_.x, apex_.y, ZmSquare::kPyramid);
    else Pending<ZmSquare>()->SetGeometry(base.data(), top.data(), click.x, click.y, ZmSquare::kPrism);
    CommitPending();
}

// ---- triangular pyramid and prism ----

zc_triangle_solid_tool::zc_triangle_solid_tool(bool pyramid)
    : ZcSolidController(pyramid ? 32835 : 32836, pyramid ? 32920 : 32921, 2, ZmTriangle::kTypeId),
      pyramid_(pyramid) {}

void zc_triangle_solid_tool::DrawFeedback(gdi_dc* dc) {
    if (!dc) return;
    // While corners are collected the pointer counts as one more point. For a pyramid this also
    // draws the solid: three corners and the apex give six pairs, the six edges of a tetrahedron.
    if (pyramid_ || phase_ < 2) {
        if (base_.empty()) return;
        std::vector<gdi_point> points = base_;
        points.push_back(current_);
        all_pairs(dc, points);
        return;
    }
    all_pairs(dc, base_);
    // top_ is empty until the first move after the third corner, and then only the base triangle
    // appears.
    if (base_.size() >= 3 && top_.size() >= 3)
        for (size_t i = 0; i < base_.size() && i < top_.size(); ++i)
            segment(dc, base_[i], top_[i]);
    all_pairs(dc, top_);
}

void zc_triangle_solid_tool::Reset() {
    Xor(nullptr);
    current_ = {};
    base_.clear();
    top_.clear();
    phase_ = 1;
    Guidance();
    EndProgress();
}

void zc_triangle_solid_tool::OnStepBack() {
    if (CurrentStep() == 1) {
        Xor(nullptr);
        // Each step back gives up the corner clicked last. current_ is kept, so the line to the
        // pointer now starts from the corner before it.
        if (!base_.empty()) base_.pop_back();
        SetInProgress(base_.empty() ? 0 : 1);
        Xor(nullptr);
    } else if (CurrentStep() == 2) {
        Xor(nullptr);
        if (!base_.empty()) base_.pop_back();
        top_.clear();
        phase_ = 1;
        SetStep(1);
        BeginProgress();
        Xor(nullptr);
    } else {
        Reset();
    }
}

gdi_point zc_triangle_solid_tool::Follow(gdi_point p, uint32_t flags) const {
    if (base_.empty()) return p;
    // Corners are snapped from the corner before them, and the apex or top from the middle of the
    // base's box. The very first corner has nothing to be snapped from and is taken as it is.
    return zc_snap8(phase_ == 2 ? zc_box_centre(base_) : base_.back(), p, flags);
}

void zc_triangle_solid_tool::OnHover(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    Xor(dc);
    current_ = Follow({x, y}, flags);
    if (!pyramid_ && phase_ == 2) {
        const gdi_point c = zc_box_centre(base_);
        // The top is built anew from the base on each move, so shifts do not add up. A box centre
        // of (50, 50) and a pointer at (50, 250) move each corner by (0, 200).
        top_ = base_;
        for (gdi_point& t : top_)
            t = {t.x + current_.x - c.x, t.y + current_.y - c.y};
    }
    Xor(dc);
}

void zc_triangle_solid_tool::OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    Xor(dc);
    const gdi_point p = Follow({x, y}, flags);
    // Phases 0 and 1 both mean that base corners are being collected; the third corner leads to
    // phase 2. The click after that commits and goes back to phase 0.
    if (phase_ < 2) {
        base_.push_back(p);
        current_ = p;
        if (base_.size() == 3) {
            phase_ = 2;
            SetStep(2);
        } else {
            phase_ = 1;
        }
        Xor(dc);
        BeginProgress();
        return;
    }
    Commit(p);
    current_ = {};
    base_.clear();
    top_.clear();
    phase_ = 0;
    SetStep(1);
    EndProgress();
}

void zc_triangle_solid_tool::Commit(gdi_point p) {
    if (base_.size() < 3) return;
    if (pyramid_) {
        Pending<ZmTriangle>()->SetPoints(zc_triangle_outline(base_), {}, p.x, p.y, ZmTriangle::kPyramid);
    } else {
        const gdi_point c = zc_box_centre(base_);
        // The top is worked out from the click rather than copied from top_, which is empty if no
        // move came after the third corner.
        std::vector<gdi_point> top = base_;
        for (gdi_point& t : top)
            t = {t.x + p.x - c.x, t.y + p.y - c.y};
        std::vector<gdi_point> b, t;
        zc_triangle_outlines(base_, top, b, t);
        const gdi_point tc = zc_box_centre(top);
        Pending<ZmTriangle>()->SetPoints(b, t, tc.x, tc.y, ZmTriangle::kPrism);
    }
    CommitPending();
}

// ---- oblique ellipse ----

ZcDrawSolidEllipseController::ZcDrawSolidEllipseController()
    : zc_figure_tool(32861, 32950, 2, ZmSolidEllipse::kTypeId) {}

void ZcDrawSolidEllipseController::Activate() {
    zc_figure_tool::Activate();
    first_ = second_ = {};
}

void ZcDrawSolidEllipseController::DrawFeedback(gdi_dc* dc) {
    // The polygon is drawn only once a move has set the second point, so the first click alone
    // shows nothing.
    if (dc && !zc_is_zero(second_) && !vertices_.empty()) dc->polygon(vertices_);
}

void ZcDrawSolidEllipseController::Reset() {
    Xor(nullptr);
    first_ = second_ = {};
    vertices_.clear();
    Guidance();
    EndProgress();
}

void ZcDrawSolidEllipseController::OnHover(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    // A first point of (0, 0) stands for none chosen, so moves before the first click are ignored.
    if (zc_is_zero(first_)) return;
    Xor(dc);
    second_ = {x, y};
    vertices_ = zc_oblique_ellipse(first_, second_);
    Xor(dc);
}

void ZcDrawSolidEllipseController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (zc_is_zero(first_)) {
        // A click at the model's origin is no first point.
        first_ = {x, y};
        if (zc_is_zero(first_)) return;
        SetStep(2);
        BeginProgress();
        return;
    }
    Xor(dc);
    // A finishing click without a move in between still has an ellipse.
    if (vertices_.empty()) vertices_ = zc_oblique_ellipse(first_, {x, y});
    // If the mouse has moved, the vertices are those of the last move, so the figure equals the
    // ellipse last shown and the click's own position is not used. The figure receives the 360
    // vertices, not the two points.
    Pending<ZmPolygon>()->SetVertices(vertices_);
    CommitPending();
    first_ = second_ = {};
    vertices_.clear();
    SetStep(1);
    EndProgress();
}

// ---- cone ----

ZcDrawPitchConeController::ZcDrawPitchConeController() : ZcSolidController(32833, 32924, 3, ZmColumn::kTypeId) {}

void ZcDrawPitchConeController::DrawApexLines(gdi_dc* dc) {
    // Lines to the apex belong to phase 2 only, and only after a move has set the apex. If the
    // base gives no tangents from there, the ellipse is shown alone.
    if (zc_is_zero(apex_) || phase_ != 2) return;
    gdi_point touch[2];
    if (!zc_cone_outline(zc_base_box(centre_, corner_), apex_, touch)) return;
    for (gdi_point t : touch)
        segment(dc, t, apex_);
}

void ZcDrawPitchConeController::DrawFeedback(gdi_dc* dc) {
    if (!dc || phase_ == 0) return;
    DrawBaseEllipse(dc);
    DrawApexLines(dc);
}

void ZcDrawPitchConeController::Reset() {
    Xor(nullptr);
    centre_ = corner_ = apex_ = {};
    base_box_ = {};
    phase_ = 0;
    Guidance();
    EndProgress();
}

void ZcDrawPitchConeController::OnBeginDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (phase_ != 0) return;
    centre_ = {x, y};
    corner_ = {};
    SetStep(2);
    phase_ = 1;
    Xor(dc);
}

void ZcDrawPitchConeController::OnDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (phase_ != 1) return;
    // The old ellipse is taken off before AutoScroll, which may move the view, and before corner_
    // changes.
    Xor(dc);
    AutoScroll({x, y}, dc);
    corner_ = {x, y};
    Xor(dc);
}

void ZcDrawPitchConeController::OnEndDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (phase_ != 1) return;
    Xor(dc);
    corner_ = {x, y};
    phase_ = 2;
    SetStep(3);
    BeginProgress();
    Xor(dc);
}

void ZcDrawPitchConeController::OnHover(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    if (phase_ != 2) return;
    Xor(dc);
    apex_ = zc_snap8(centre_, {x, y}, flags);
    Xor(dc);
}

void ZcDrawPitchConeController::OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    if (phase_ != 2) return;
    Xor(dc);
    // The apex is worked out again from the click, so a click without a move before it also has
    // one. It is snapped from the base's centre, just as in OnHover.
    apex_ = zc_snap8(centre_, {x, y}, flags);
    Pending<ZmColumn>()->SetGeometry(centre_.x, centre_.y, corner_.x, corner_.y, apex_.x, apex_.y, ZmColumn::kCone);
    CommitPending();
    phase_ = 0;
    centre_ = corner_ = apex_ = {};
    base_box_ = {};
    SetStep(1);
    EndProgress();
}

// ---- cylinder ----

ZcDrawColumnController::ZcDrawColumnController() : ZcSolidController(32834, 32951, 3, ZmColumn::kTypeId) {}

void ZcDrawColumnController::DrawTopEllipse(gdi_dc* dc) {
    // Only when centre and corner are both zero is the top unset, so a top centred on the origin
    // is still drawn. The device is used without a check because DrawFeedback has already turned
    // away a null one.
    if (zc_is_zero(top_centre_) && zc_is_zero(top_corner_)) return;
    top_box_ = zc_base_box(top_centre_, top_corner_);
    dc->ellipse(top_box_.left, top_box_.top, top_box_.right, top_box_.bottom);
}

void ZcDrawColumnController::DrawOutline(gdi_dc* dc) {
    // The box stays zero until the first move of phase 2, and until then there is nothing to join.
    // DrawFeedback draws the top ellipse first, which brings this box up to date.
    if (rect_is_zero(top_box_)) return;
    gdi_point from[2], to[2];
    if (!zc_cylinder_side_lines(zc_base_box(centre_, corner_), top_box_, from, to)) return;
    for (int i = 0; i < 2; ++i)
        segment(dc, from[i], to[i]);
}

void ZcDrawColumnController::DrawFeedback(gdi_dc* dc) {
    if (!dc || phase_ == 0) return;
    DrawBaseEllipse(dc);
    if (phase_ != 2) return;
    DrawTopEllipse(dc);
    DrawOutline(dc);
}

void ZcDrawColumnController::Reset() {
    Xor(nullptr);
    phase_ = 0;
    centre_ = corner_ = top_centre_ = top_corner_ = {};
    base_box_ = top_box_ = {};
    Guidance();
    EndProgress();
}

void ZcDrawColumnController::OnBeginDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (phase_ != 0) return;
    centre_ = {x, y};
    corner_ = {};
    phase_ = 1;
    SetStep(2);
    Xor(dc);
}

void ZcDrawColumnController::OnDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (phase_ != 1) return;
    Xor(dc);
    AutoScroll({x, y}, dc);
    corner_ = {x, y};
    Xor(dc);
}

void ZcDrawColumnController::OnEndDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (phase_ != 1) return;
    Xor(dc);
    corner_ = {x, y};
    phase_ = 2;
    SetStep(3);
    BeginProgress();
    Xor(dc);
}

void ZcDrawColumnController::PlaceTop(gdi_point p, uint32_t flags) {
    top_centre_ = zc_snap8(centre_, p, flags);
    // The corner is shifted by as much as the centre, which gives the top the size of the base.
    // Centre (100, 100), corner (130, 120) and a top centre at (100, 300) give the top corner
    // (130, 320) and a box from (70, 280) to (130, 320).
    top_corner_ = {corner_.x + top_centre_.x - centre_.x, corner_.y + top_centre_.y - centre_.y};
    top_box_ = zc_base_box(top_centre_, top_corner_);
}

void ZcDrawColumnController::OnHover(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    if (phase_ != 2) return;
    Xor(dc);
    PlaceTop({x, y}, flags);
    Xor(dc);
}

void ZcDrawColumnController::OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    if (phase_ != 2) return;
    Xor(dc);
    PlaceTop({x, y}, flags);
    // Just the centre of the top is handed over, since its size is that of the base. This has to
    // happen before the fields are cleared below.
    Pending<ZmColumn>()->SetGeometry(centre_.x, centre_.y, corner_.x, corner_.y, top_centre_.x, top_centre_.y,
                                     ZmColumn::kCylinder);
    CommitPending();
    phase_ = 0;
    centre_ = corner_ = top_centre_ = top_corner_ = {};
    base_box_ = top_box_ = {};
    SetStep(1);
    EndProgress();
}

// Hands over one factory for each of seven codes without building a tool. The factories ignore
// their int argument and return a new object at each call.
void zc_register_solid_tools(ZcControllerTable& table) {
    table.RegisterTool(ZcDrawSquareConeController::kCode,
                       [](int) -> ZcController* { return new ZcDrawSquareConeController; });
    table.RegisterTool(ZcDrawSquarePoleController::kCode,
                       [](int) -> ZcController* { return new ZcDrawSquarePoleController; });
    table.RegisterTool(ZcDrawTriangleConeController::kCode,
                       [](int) -> ZcController* { return new ZcDrawTriangleConeController; });
    table.RegisterTool(ZcDrawTrianglePoleController::kCode,
                       [](int) -> ZcController* { return new ZcDrawTrianglePoleController; });
    table.RegisterTool(ZcDrawSolidEllipseController::kCode,
                       [](int) -> ZcController* { return new ZcDrawSolidEllipseController; });
    table.RegisterTool(ZcDrawPitchConeController::kCode,
                       [](int) -> ZcController* { return new ZcDrawPitchConeController; });
    table.RegisterTool(ZcDrawColumnController::kCode, [](int) -> ZcController* { return new ZcDrawColumnController; });
}
