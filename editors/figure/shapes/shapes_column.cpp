/*
 * Draws, hit-tests and stores a solid made of an elliptical base and a top point. SetGeometry
 * builds the base outline around a local origin at the centre, while the top point stays in model
 * coordinates. Render and HitPart both take their lines from OutlinePoints, which recomputes the
 * touch points through one of the two Compute functions and maps them. Render then splits the base
 * at those points into a hidden and a visible arc, so the drawing relies on the order of the four
 * points and of the outline.
 */
#include "editors/figure/shapes/shapes_column.h"

#include <cmath>
#include <numbers>

#include "editors/figure/figure_store.h"

const arc_class ZmColumn::klass{"ZmColumn", 100, &ZmFigure::klass,
                                []() -> arc_object* { return new ZmColumn; }};

namespace {

zp_dpoint on_ellipse(zp_dpoint c, double a, double b, double t) {
    return {c.x + a * std::cos(t), c.y + b * std::sin(t)};
}

}  // namespace

bool ComputeCylinderTangents(zp_dpoint c, double a, double b, zp_dpoint p, zm_outline_points& out) {
    // A flat base has no tangent parallel to the axis that the formulas
    // below could find (they divide by both half axes).
    if (!(a > 0) || !(b > 0)) return false;
    if (c.x != p.x && c.y == p.y) {
        out = {{c.x, c.y + b}, {p.x, p.y + b}, {c.x, c.y - b}, {p.x, p.y - b}};
        return true;
    }
    // Taken apart because the slope below divides by p.x - c.x.
    if (c.x == p.x && c.y != p.y) {
        out = {{c.x + a, c.y}, {p.x + a, p.y}, {c.x - a, c.y}, {p.x - a, p.y}};
        return true;
    }
    if (c.x == p.x && c.y == p.y) return false;
    // Dividing by the half axes turns the base into a unit circle, where the sides touch a quarter
    // turn either way from the direction to the top. With c = (0, 0), a = 200, b = 100 and p =
    // (200, 100), t is 45 degrees and the touch points are about (-141, 71) and (141, -71).
    double t = std::atan(((p.y - c.y) / b) / ((p.x - c.x) / a));
    double t1 = t + std::numbers::pi / 2, t2 = t - std::numbers::pi / 2;
    zp_dpoint d1 = on_ellipse({0, 0}, a, b, t1), d2 = on_ellipse({0, 0}, a, b, t2);
    out = {{c.x + d1.x, c.y + d1.y},
           {p.x + d1.x, p.y + d1.y},
           {c.x + d2.x, c.y + d2.y},
           {p.x + d2.x, p.y + d2.y}};
    return true;
}

bool ComputeConeTangents(zp_dpoint c, double a, double b, zp_dpoint p, zm_outline_points& out) {
    if (!(a > 0) || !(b > 0)) return false;
    double g = (p.y - c.y) / b, h = (p.x - c.x) / a;
    double l = std::sqrt(g * g + h * h);
    // l is the distance of p from the centre in units of the half axes, so 1 or less means on or
    // inside the base. The negated test also rejects a NaN.
    if (!(l > 1)) return false;
    double m = h == 0  ? (p.y - c.y > 0 ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2)
               : h > 0 ? std::atan(g / h)
                       : std::atan(g / h) + std::numbers::pi;
    // The half angle between the direction to the apex and each touch point on the unit circle.
    // With c = (0, 0), a = 200, b = 100 and p = (400, 0), l is 2, o is 60 degrees and the lines
    // touch at about (100, 87) and (100, -87).
    double o = std::acos(1 / l);
    out = {on_ellipse(c, a, b, m + o), p, on_ellipse(c, a, b, m - o), p};
    return true;
}

ZmColumn::ZmColumn() {
    type_id_ = kTypeId;
}

void ZmColumn::SetGeometry(int32_t cx, int32_t cy, int32_t px, int32_t py, int32_t tx, int32_t ty,
                           int32_t kind) {
    top_ = {tx, ty};
    kind_ = kind;
    SetFrame(cx, cy, px, py);
    matrix_ = ZpMath::Multiply(ZpMatrix{}, ZpMath::TranslationMatrix(cx, cy));
    // Needs the radii from SetFrame. The end is excluded, which gives exactly kOutlinePoints
    // points.
    BuildArcInto(outline_, cx, cy, radius_x_, radius_y_, 0, 360);
    // Replaces the absolute corner left by SetFrame with the offset that OutlinePoints and the
    // stored form expect.
    corner_ = {px - cx, py - cy};
    Update();
}

bool ZmColumn::OutlinePoints(const zm_render_args& a, gdi_point o[4]) const {
    zp_dpoint c{double(center_.x), double(center_.y)}, p{double(top_.x), double(top_.y)};
    double ha = std::fabs(double(corner_.x)), hb = std::fabs(double(corner_.y));
    zm_outline_points q;
    bool found =
        kind_ == kCone ? ComputeConeTangents(c, ha, hb, p, q) : ComputeCylinderTangents(c, ha, hb, p, q);
    if (!found) {
        for (int i = 0; i < 4; ++i)
            o[i] = {0, 0};
        return false;
    }
    const zp_dpoint* qs[4] = {&q.q1, &q.q2, &q.q3, &q.q4};
    // The model coordinate is cut to a whole number before the centre is taken off: 858.58 about a
    // centre at 1000 gives 858, then -142.
    for (int i = 0; i < 4; ++i)
        o[i] = zm_map(*this, {zp_trunc(zp_trunc(qs[i]->x) - c.x), zp_trunc(zp_trunc(qs[i]->y) - c.y)}, a);
    return true;
}

void ZmColumn::Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx,
                      float sy, int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) {
    // A load accepts an empty outline, and the arcs below index all 360 points.
    if (outline_.size() < size_t(kOutlinePoints)) return;
    zm_render_args a{dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees};
    gdi_point o[4];
    bool found = OutlinePoints(a, o);
    std::vector<gdi_point> s = zm_map_points(*this, std::span(outline_.data(), size_t(kOutlinePoints)), a);
    gdi_point pm = zm_map(*this, {top_.x - center_.x, top_.y - center_.y}, a);
    RenderSilhouette(mode, o, found, dc);
    RenderBaseEllipse(mode, s, o, pm, dc);
    if (kind_ == kCylinder) {
        // The top is the mapped base shifted by the mapped distance between the two centres, so it
        // takes the same turn and scale.
        gdi_point origin = zm_map(*this, {0, 0}, a);
        RenderTopEllipse(mode, s, {pm.x - origin.x, pm.y - origin.y}, dc);
    }
    if (mode == kZmRenderScreen || mode == kZmRenderPicture) RenderSilhouette(mode, o, found, dc);
    if (mode != kZmRenderBounds) return;
    ClearVertices();
    for (int i = 0; i < 4; ++i)
        AddVertex(o[i]);
}

void ZmColumn::RenderSilhouette(int mode, const gdi_point o[4], bool found, gdi_dc* dc) {
    if (!found) return;
    if (mode == kZmRenderScreen || mode == kZmRenderPicture) {
        DrawStyledLine(dc, o[0].x, o[0].y, o[1].x, o[1].y, line_style_, line_width_);
        DrawStyledLine(dc, o[2].x, o[2].y, o[3].x, o[3].y, line_style_, line_width_);
        return;
    }
    dc->move_to(o[0].x, o[0].y);
    dc->line_to(o[1].x, o[1].y);
    dc->move_to(o[2].x, o[2].y);
    dc->line_to(o[3].x, o[3].y);
    if (kind_ == kCone && (mode == kZmRenderBounds || mode == kZmRenderHitMask)) zm_apex_marker(dc, o[1]);
}

void ZmColumn::RenderBaseEllipse(int mode, const std::vector<gdi_point>& s, const gdi_point o[4],
                                 gdi_point pm, gdi_dc* dc) {
    if (mode == kZmRenderMove || mode == kZmRenderRotate || mode == kZmRenderBounds ||
        mode == kZmRenderHitMask) {
        dc->polygon(s);
        return;
    }
    if (mode != kZmRenderScreen && mode != kZmRenderPicture) return;
    const int n = kOutlinePoints;
    // The outline index is the angle in degrees, counterclockwise from the right, so k1 and k3 are
    // the angles where the base is split.
    int k1 = 0, k3 = 0;
    NearestPoint(s.data(), n, o[0].x, o[0].y, k1);
    NearestPoint(s.data(), n, o[2].x, o[2].y, k3);
    // S[i..j]: the points i to j, drawn hidden or in the figure's style.
    auto run = [&](int i, int j, bool hidden) {
        // Lets callers pass empty ranges: k3 = 0 makes run(0, k3 - 1) a run of no points.
        if (i < 0 || j >= n || j - i + 1 < 2) return;
        if (hidden)
            DrawHiddenPolyline(dc, &s[size_t(i)], j - i + 1);
        else
            DrawStyledPolyline(dc, &s[size_t(i)], j - i + 1, line_style_, line_width_);
    };
    auto closing = [&]() {
        // Joins point 359 to point 0, which no run can do because a run never wraps.
        gdi_point step[2] = {s[size_t(n - 1)], s[0]};
        DrawStyledPolyline(dc, step, 2, line_style_, line_width_);
    };
    gdi_point cm = GetMappedCenter();
    bool cone = kind_ == kCone;
    // The hidden arc passes through angle 0 and is drawn in two runs. With k1 = 319 and k3 = 41,
    // points 319 to 359 and 0 to 40 are hidden and 41 to 318 visible.
    if (cm.x <= pm.x && k1 > k3) {
        run(k1, n - 1, true);
        run(0, k3 - 1, true);
        run(k3, k1 - 1, false);
    } else if (cm.x <= pm.x) {
        run(k1, cone ? k3 : k3 - 1, true);
        if ((cone ? o[1].y : o[0].y) >= pm.y) {
            run(k3, n - 1, false);
            if (cone) {
                closing();
                run(0, k1 - 1, false);
            }
        } else {
            run(k1, k1 + (n - k3) - 1, false);
        }
    } else if (cone) {
        // A cone's touch points turn with its apex, so here the hidden arc runs from k1 to k3. A
        // cylinder's come from atan alone and do not change places when the top moves to the left,
        // hence the reversed order in the last branch.
        run(k1, k3, true);
        run(k3, n - 1, false);
        closing();
        run(0, k1 - 1, false);
    } else {
        run(k3, k1 - 1, true);
        run(k1, n - 1, false);
        run(0, k3 - 1, false);
    }
}

void ZmColumn::RenderTopEllipse(int mode, const std::vector<gdi_point>& s, gdi_point d, gdi_dc* dc) {
    if (mode == kZmRenderScale || mode == kZmRenderRegion || mode == kZmRenderPreview) return;
    std::vector<gdi_point> t(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        t[i] = {s[i].x + d.x, s[i].y + d.y};
    if (mode == kZmRenderScreen || mode == kZmRenderPicture)
        DrawStyledPolyline(dc, t.data(), int(t.size()), line_style_, line_width_);
    else
        dc->polygon(t);
}

int ZmColumn::HitPart(int32_t x, int32_t y, std::vector<gdi_point>& out) {
    gdi_point o[4];
    if (outline_.size() < size_t(kOutlinePoints) || !OutlinePoints({}, o)) return 0;
    zm_segment lines[2] = {{o[0], o[1]}, {o[2], o[3]}};
    return zm_hit_part(*this, x, y, lines, line_width_, out);
}

void ZmColumn::Serialize(arc_archive& ar) {
    ZmFigure::Serialize(ar);
    Zm3DAttribute::Serialize(ar, line_width_);
    int32_t n = int32_t(outline_.size());
    if (ar.is_storing())
        ar.put_u32(uint32_t(n));
    else
        n = zm_read_point_count(ar);
    zm_point(ar, center_);
    zm_point(ar, corner_);
    zm_point(ar, top_);
    ar.i32(kind_);
    int32_t radii[2] = {radius_x_, radius_y_};
    zm_coordinates(ar, radii, 2);
    radius_x_ = radii[0];
    radius_y_ = radii[1];
    zm_point_list(ar, outline_, n);
    // An empty outline passes, since Render and HitPart return early on it.
    if (ar.is_loading() && !outline_.empty() && outline_.size() < size_t(kOutlinePoints))
        ar.fail(arc_fault::bad_data, "Solid of revolution without its base");
}
