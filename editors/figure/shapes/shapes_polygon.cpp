#include "editors/figure/shapes/shapes_polygon.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "editors/figure/figure_factory.h"
#include "editors/figure/shapes/shapes_common.h"

const arc_class ZmPolygon::klass{"ZmPolygon", 100, &ZmFigure::klass, []() -> arc_object* { return new ZmPolygon; }};
const arc_class ZmSolidEllipse::klass{"ZmSolidEllipse", 100, &ZmPolygon::klass,
                                      []() -> arc_object* { return new ZmSolidEllipse; }};
const arc_class ZmRectangle::klass{"ZmRectangle", 100, &ZmFigure::klass,
                                   []() -> arc_object* { return new ZmRectangle; }};


// ---- polygon ----

ZmPolygon::ZmPolygon() {
    type_id_ = kTypeId;
}

void ZmPolygon::SetVertices(const std::vector<gdi_point>& points) {
    if (points.empty()) throw std::out_of_range("invalid vector<T> subscript");
    origin_ = points[0];
    matrix_ = ZpMath::TranslationMatrix(origin_.x, origin_.y);
    poly_.clear();
    for (gdi_point p : points)
        poly_.push_back({p.x - origin_.x, p.y - origin_.y});
    Update();
}

void ZmPolygon::GetWorldVertices(std::vector<gdi_point>& out) {
    for (gdi_point p : poly_)
        out.push_back(zm_map(*this, p, {}));
}

void ZmPolygon::GetOrientedVertices(std::vector<gdi_point>& out) {
    size_t first = out.size();
    GetWorldVertices(out);
    size_t n = out.size() - first;
    if (n < 3) return;
    int64_t s = 0;
    for (size_t k = 0; k < n; ++k) {
        const gdi_point& a = out[first + k];
        const gdi_point& b = out[first + (k + 1) % n];
        s += int64_t(a.x) * b.y - int64_t(a.y) * b.x;
    }
    // With y down the page a positive sum runs clockwise as seen.
    if (s > 0) std::reverse(out.begin() + long(first), out.end());
}

void ZmPolygon::Serialize(arc_archive& ar) {
    ZmFigure::Serialize(ar);
    int32_t n = int32_t(poly_.size());
    if (ar.is_storing()) ar.put_u32(uint32_t(n));
    else n = zm_read_point_count(ar);
    zm_point(ar, origin_);
    zm_point_list(ar, poly_, n);
}

void ZmPolygon::Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                       int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) {
    std::vector<gdi_point> pts =
        zm_map_points(*this, poly_, {dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees});
    zm_render_closed(mode, pts, line_style_, line_width_, dc);
    if (mode != kZmRenderBounds) return;
    // The snap points: every vertex and their mean.
    ClearVertices();
    int64_t sum_x = 0, sum_y = 0;
    for (gdi_point p : poly_) {
        gdi_point w;
        LocalToWorld(w, p);
        AddVertex(w);
        sum_x += w.x;
        sum_y += w.y;
    }
    if (!poly_.empty()) {
        int64_t n = int64_t(poly_.size());
        AddVertex({int32_t(sum_x / n), int32_t(sum_y / n)});
    }
}

int ZmPolygon::HitPart(int32_t x, int32_t y, std::vector<gdi_point>& out) {
    std::vector<gdi_point> world;
    GetWorldVertices(world);
    if (world.empty()) return 0;
    int i = zm_hit_chain(x, y, world, true, line_width_, IsFillTransparent() == 0);
    if (i < 0) return 0;
    out.push_back(world[size_t(i)]);
    out.push_back(world[(size_t(i) + 1) % world.size()]);
    picked_ = {x, y};
    return 1;
}

void ZmPolygon::Flip(const gdi_point& a, const gdi_point& b) {
    if (poly_.empty()) return;
    std::vector<gdi_point> world;
    GetWorldVertices(world);
    for (gdi_point& p : world)
        p = zm_mirror_point(a, b, p);
    SetVertices(world);
}

ZmFigure* ZmPolygon::Clone(ZmObject* source) {
    if (poly_.empty()) return nullptr;
    auto* copy = zm_new_like<ZmPolygon>(source, type_id_);
    if (!copy) return nullptr;
    std::vector<gdi_point> set;
    for (gdi_point p : poly_)
        set.push_back({p.x + origin_.x, p.y + origin_.y});
    copy->SetVertices(set);
    return copy;
}

// ---- rectangle ----

ZmRectangle::ZmRectangle() {
    type_id_ = kTypeId;
}

void ZmRectangle::SetRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    origin_ = {int32_t((int64_t(left) + right) / 2), int32_t((int64_t(top) + bottom) / 2)};
    matrix_ = ZpMath::TranslationMatrix(origin_.x, origin_.y);
    rect_ = zm_normalized(gdi_rect{left - origin_.x, top - origin_.y, right - origin_.x, bottom - origin_.y});
    Update();
}

std::vector<gdi_point> ZmRectangle::Corners() const {
    gdi_point local[4] = {{rect_.left, rect_.top}, {rect_.right, rect_.top}, {rect_.right, rect_.bottom},
                          {rect_.left, rect_.bottom}};
    return zm_map_points(*this, local, {});
}

void ZmRectangle::Serialize(arc_archive& ar) {
    ZmFigure::Serialize(ar);
    int32_t v[6] = {rect_.left, rect_.top, rect_.right, rect_.bottom, origin_.x, origin_.y};
    zm_coordinates(ar, v, 6);
    rect_ = {v[0], v[1], v[2], v[3]};
    origin_ = {v[4], v[5]};
}

void ZmRectangle::Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx,
                         float sy, int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) {
    gdi_point local[4] = {{rect_.left, rect_.top}, {rect_.right, rect_.top}, {rect_.right, rect_.bottom},
                          {rect_.left, rect_.bottom}};
    zm_render_closed(mode, zm_map_points(*this, local, {dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees}),
                  line_style_, line_width_, dc);
}

int ZmRectangle::HitPart(int32_t x, int32_t y, std::vector<gdi_point>& out) {
    // Top, right, bottom, left: the closed chain of the corners.
    std::vector<gdi_point> c = Corners();
    int i = zm_hit_chain(x, y, c, true, line_width_, IsFillTransparent() == 0);
    if (i < 0) return 0;
    out.push_back(c[size_t(i)]);
    out.push_back(c[(size_t(i) + 1) % 4]);
    picked_ = {x, y};
    return 1;
}

void ZmRectangle::Flip(const gdi_point& a, const gdi_point& b) {
    const ZpMatrix& m = matrix_;
    if (m.m[0][1] != 0 || m.m[1][0] != 0) {
        // A turned rectangle is no box: the mirror in the line joins the
        // matrix, so the shape and its place stay as drawn.
        double dx = double(b.x) - a.x, dy = double(b.y) - a.y, len2 = dx * dx + dy * dy;
        if (!(len2 > 0)) return;
        double c2 = (dx * dx - dy * dy) / len2, s2 = 2 * dx * dy / len2;
        ZpMatrix r;
        r.m[0][0] = c2;
        r.m[0][1] = s2;
        r.m[1][0] = s2;
        r.m[1][1] = -c2;
        // p' = a + R (p - a)
        r.m[2][0] = a.x - (c2 * a.x + s2 * a.y);
        r.m[2][1] = a.y - (s2 * a.x - c2 * a.y);
        Transform(r);
        Update();
        return;
    }
    std::vector<gdi_point> c = Corners();
    gdi_point p = zm_mirror_point(a, b, c[0]), q = zm_mirror_point(a, b, c[2]);
    SetRectangle(std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y));
}

ZmFigure* ZmRectangle::Clone(ZmObject* source) {
    auto* copy = zm_new_like<ZmRectangle>(source, kTypeId);
    if (!copy) return nullptr;
    copy->SetRectangle(rect_.left + origin_.x, rect_.top + origin_.y, rect_.right + origin_.x,
                       rect_.bottom + origin_.y);
    return copy;
}
