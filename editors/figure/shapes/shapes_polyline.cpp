#include "editors/figure/shapes/shapes_polyline.h"

#include <stdexcept>

#include "editors/figure/figure_factory.h"
#include "editors/figure/shapes/shapes_common.h"

const arc_class ZmPolyline::klass{"ZmPolyline", 100, &ZmArrowHeadBase::klass,
                                  []() -> arc_object* { return new ZmPolyline; }};
const arc_class ZmSplineCurve::klass{"ZmSplineCurve", 100, &ZmArrowHeadBase::klass,
                                     []() -> arc_object* { return new ZmSplineCurve; }};

namespace {

[[noreturn]] void no_points() {
    throw std::out_of_range("invalid vector<T> subscript");
}

std::vector<gdi_point> relative(const std::vector<gdi_point>& points, gdi_point origin) {
    std::vector<gdi_point> out;
    out.reserve(points.size());
    for (gdi_point p : points)
        out.push_back({p.x - origin.x, p.y - origin.y});
    return out;
}

// The open chain in modes 1 and 8 in the line style, else plain, then the
// heads at both ends of the drawn points (only when there are two).
void render_chain(ZmArrowHeadBase& f, int mode, const std::vector<gdi_point>& pts, int style, int32_t width,
                  gdi_dc* dc) {
    zm_render_open(mode, pts, style, width, dc);
    if (pts.size() < 2) return;
    f.GetArrowHead(0).DrawAt(dc, pts[1].x, pts[1].y, pts[0].x, pts[0].y);
    const gdi_point &from = pts[pts.size() - 2], &tip = pts.back();
    f.GetArrowHead(1).DrawAt(dc, from.x, from.y, tip.x, tip.y);
}

// The bounds of an open chain: the path's box, the heads' boxes (replacing
// it for a figure of two given points), widened when thin.
gdi_rect chain_bounds(gdi_rect box, const std::vector<gdi_point>& world, size_t given, ZmArrowHeadBase& f) {
    if (world.size() >= 2 && given >= 2) {
        gdi_rect h0 = f.GetArrowHead(0).GetBounds(world[1].x, world[1].y, world[0].x, world[0].y);
        box = given == 2 ? h0 : zm_union(box, h0);
        const gdi_point &from = world[world.size() - 2], &tip = world.back();
        box = zm_union(box, f.GetArrowHead(1).GetBounds(from.x, from.y, tip.x, tip.y));
    }
    return zm_grow_thin(box);
}

}  // namespace

// ---- polyline ----

ZmPolyline::ZmPolyline() : ZmArrowHeadBase(2, zm_shared_arrow_defaults(), 2) {
    type_id_ = kTypeId;
}

void ZmPolyline::SetPoints(const std::vector<gdi_point>& points) {
    if (points.empty()) no_points();
    origin_ = points[0];
    matrix_ = ZpMath::TranslationMatrix(origin_.x, origin_.y);
    points_ = relative(points, origin_);
    Update();
}

void ZmPolyline::Serialize(arc_archive& ar) {
    ZmArrowHeadBase::Serialize(ar);
    int32_t n = int32_t(points_.size());
    if (ar.is_storing()) ar.put_i32(n);
    else n = ar.get_i32();
    zm_point(ar, origin_);
    zm_point_list(ar, points_, n);
}

void ZmPolyline::GetWorldVertices(std::vector<gdi_point>& out) {
    for (gdi_point p : points_)
        out.push_back(zm_map(*this, p, {}));
}

void ZmPolyline::Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                        int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) {
    std::vector<gdi_point> pts =
        zm_map_points(*this, points_, {dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees});
    render_chain(*this, mode, pts, line_style_, line_width_, dc);
}

void ZmPolyline::ComputeBoundingRect() {
    ZmFigure::ComputeBoundingRect();
    std::vector<gdi_point> world;
    GetWorldVertices(world);
    bounds_ = chain_bounds(bounds_, world, points_.size(), *this);
    ClearVertices();
    for (gdi_point p : world)
        AddVertex(p);
}

int ZmPolyline::HitPart(int32_t x, int32_t y, std::vector<gdi_point>& out) {
    std::vector<gdi_point> world;
    GetWorldVertices(world);
    int i = zm_hit_chain(x, y, world, false, line_width_, IsFillTransparent() == 0);
    if (i < 0) return 0;
    out.push_back(world[size_t(i)]);
    out.push_back(world[size_t(i) + 1]);
    picked_ = {x, y};
    return 1;
}

void ZmPolyline::Flip(const gdi_point& a, const gdi_point& b) {
    if (points_.empty()) return;
    std::vector<gdi_point> world;
    GetWorldVertices(world);
    for (gdi_point& p : world)
        p = zm_mirror_point(a, b, p);
    SetPoints(world);
}

ZmFigure* ZmPolyline::Clone(ZmObject* source) {
    if (points_.empty()) return nullptr;
    auto* copy = zm_new_like<ZmPolyline>(source, kTypeId);
    if (!copy) return nullptr;
    std::vector<gdi_point> set;
    for (gdi_point p : points_)
        set.push_back({p.x + origin_.x, p.y + origin_.y});
    copy->SetPoints(set);
    return copy;
}

// ---- spline curve ----

ZmSplineCurve::ZmSplineCurve() : ZmArrowHeadBase(2, zm_shared_arrow_defaults(), 2) {
    type_id_ = kTypeId;
}

int ZmSplineCurve::SetPoints(const std::vector<gdi_point>& points) {
    if (points.empty()) no_points();
    // The curve first: a curve that cannot be computed leaves the figure as
    // it was, its place and bounds included.
    std::vector<gdi_point> curve;
    int ok = curve_kind_ == kSpline ? InterpolateSpline(points.data(), int(points.size()), curve)
                                    : BezierPoints(points.data(), int(points.size()), curve);
    if (!ok) return 0;
    origin_ = points[0];
    matrix_ = ZpMath::TranslationMatrix(origin_.x, origin_.y);
    curve_ = relative(curve, origin_);
    control_ = relative(points, origin_);
    Update();
    return 1;
}

void ZmSplineCurve::Serialize(arc_archive& ar) {
    ZmArrowHeadBase::Serialize(ar);
    int32_t n = int32_t(control_.size());
    if (ar.is_storing()) ar.put_i32(n);
    else n = ar.get_i32();
    zm_point(ar, origin_);
    zm_point_list(ar, control_, n);
    int32_t m = int32_t(curve_.size());
    if (ar.is_storing()) ar.put_i32(m);
    else m = ar.get_i32();
    zm_point_list(ar, curve_, m);
}

void ZmSplineCurve::GetWorldVertices(std::vector<gdi_point>& out) {
    for (gdi_point p : control_)
        out.push_back(zm_map(*this, p, {}));
}

void ZmSplineCurve::Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx,
                           float sy, int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) {
    std::vector<gdi_point> pts =
        zm_map_points(*this, curve_, {dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees});
    // The heads follow the curve's own direction at its ends; they need a
    // drawn curve of two points, whatever a stored curve holds.
    if (control_.size() < 2) {
        zm_render_open(mode, pts, line_style_, line_width_, dc);
        return;
    }
    render_chain(*this, mode, pts, line_style_, line_width_, dc);
}

void ZmSplineCurve::ComputeBoundingRect() {
    ZmFigure::ComputeBoundingRect();
    std::vector<gdi_point> world = zm_map_points(*this, curve_, {});
    bounds_ = chain_bounds(bounds_, world, control_.size(), *this);
    ClearVertices();
    if (world.size() >= 2) {
        AddVertex(world.front());
        AddVertex(world.back());
    }
}

int ZmSplineCurve::HitPart(int32_t x, int32_t y, std::vector<gdi_point>& out) {
    if (control_.size() < 2 || curve_.size() < 2) return 0;
    std::vector<gdi_point> ctrl = zm_map_points(*this, control_, {});
    std::vector<gdi_point> world = zm_map_points(*this, curve_, {});
    int i = zm_hit_chain(x, y, world, false, line_width_, IsFillTransparent() == 0);
    if (i < 0) return 0;
    // The interval of control points around curve segment i: the curve
    // nears control point k + 1 and moves away once past it.
    size_t k = 0, last = ctrl.size() - 2;
    double remembered = 10000.0;
    for (int s = 0; s <= i; ++s) {
        double d = Distance(ctrl[k + 1].x, ctrl[k + 1].y, world[size_t(s)].x, world[size_t(s)].y);
        if (d > remembered) {
            if (k < last) ++k;
            remembered = 10000.0;
        } else {
            remembered = d;
        }
    }
    out.push_back(ctrl[k]);
    out.push_back(ctrl[k + 1]);
    picked_ = {x, y};
    return 1;
}

void ZmSplineCurve::Flip(const gdi_point& a, const gdi_point& b) {
    if (control_.empty()) return;
    std::vector<gdi_point> world;
    GetWorldVertices(world);
    for (gdi_point& p : world)
        p = zm_mirror_point(a, b, p);
    SetPoints(world);
}
