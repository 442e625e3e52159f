/*
 * Keeps a stroke as offsets from its first point, with the matrix holding its place on the page.
 * SetPoints fills origin, matrix and offsets together, and Render sends the offsets through
 * zm_map_points. Clone rebuilds model points and passes them to SetPoints.
 */
#include "editors/figure/shapes/shapes_handdraw.h"

#include <stdexcept>

#include "editors/figure/shapes/shapes_common.h"

const arc_class ZmHandDraw::klass{"ZmHandDraw", 100, &ZmFigure::klass,
                                  []() -> arc_object* { return new ZmHandDraw; }};

ZmHandDraw::ZmHandDraw() {
    type_id_ = kTypeId;
}

void ZmHandDraw::SetPoints(const std::vector<gdi_point>& points) {
    if (points.empty()) throw std::out_of_range("invalid vector<T> subscript");
    origin_ = points[0];
    matrix_ = ZpMath::TranslationMatrix(origin_.x, origin_.y);
    points_.clear();
    points_.reserve(points.size());
    for (gdi_point p : points)
        points_.push_back({p.x - origin_.x, p.y - origin_.y});
    // Update comes last, once the origin, matrix and offsets agree.
    Update();
}

void ZmHandDraw::Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx,
                        float sy, int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) {
    (void)mode;
    if (points_.empty()) return;
    dc->polyline(
        zm_map_points(*this, points_, {dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees}));
}

void ZmHandDraw::Serialize(arc_archive& ar) {
    ZmFigure::Serialize(ar);
    // The count goes first because zm_point_list needs n when loading.
    int32_t n = int32_t(points_.size());
    if (ar.is_storing())
        ar.put_i32(n);
    else
        n = zm_read_point_count(ar);
    zm_point(ar, origin_);
    zm_point_list(ar, points_, n);
}

ZmFigure* ZmHandDraw::Clone(ZmObject* source) {
    if (points_.empty()) return nullptr;
    auto* copy = zm_new_like<ZmHandDraw>(source, kTypeId);
    if (!copy) return nullptr;
    // The points come from origin_, not the matrix: a stroke set at 1000,1000 and moved by 1000,0
    // is copied at 1000,1000.
    std::vector<gdi_point> set;
    set.reserve(points_.size());
    for (gdi_point p : points_)
        set.push_back({p.x + origin_.x, p.y + origin_.y});
    copy->SetPoints(set);
    return copy;
}
