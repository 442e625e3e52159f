/*
 * Holds a spray as points relative to its first point and draws it from them. SetSprayPoints sets
 * the points, their box and the matrix together; Render then maps either the points or the box,
 * depending on the mode. Loading does not pass through SetSprayPoints, so Serialize rebuilds the
 * box itself with Widen. The default fill colour is one value shared by the sprays and read at
 * construction, so changing it leaves existing sprays alone.
 */
#include "editors/figure/shapes/shapes_spray.h"

#include <algorithm>
#include <stdexcept>

#include "editors/figure/shapes/shapes_common.h"

const arc_class ZmSpray::klass{"ZmSpray", 50, &ZmFigure::klass, []() -> arc_object* { return new ZmSpray; }};

namespace {

gdi_color& default_spray_fill() {
    static gdi_color c = 0;
    return c;
}

}  // namespace

ZmSpray::ZmSpray() {
    type_id_ = kTypeId;
    fill_colour_ = default_spray_fill();
}

void ZmSpray::ResetSprayDefaults() {
    default_spray_fill() = 0;
}

int ZmSpray::SetDefaultFillColor(gdi_color c) {
    default_spray_fill() = c;
    return 1;
}

gdi_color ZmSpray::GetDefaultFillColor() {
    return default_spray_fill();
}

// Only grows the box, so callers zero it first; starting from zero also keeps the origin inside.
void ZmSpray::Widen(gdi_point p) {
    min_x_ = std::min(min_x_, p.x);
    min_y_ = std::min(min_y_, p.y);
    max_x_ = std::max(max_x_, p.x);
    max_y_ = std::max(max_y_, p.y);
}

void ZmSpray::SetSprayPoints(const std::vector<gdi_point>& points) {
    if (points.empty()) throw std::out_of_range("invalid vector<T> subscript");
    origin_ = points[0];
    min_x_ = min_y_ = max_x_ = max_y_ = 0;
    matrix_ = ZpMath::TranslationMatrix(origin_.x, origin_.y);
    points_.clear();
    points_.reserve(points.size());
    // Points (500,500), (520,480) and (460,530) become (0,0), (20,-20) and (-40,30), with the box
    // -40,-20,20,30.
    for (gdi_point p : points) {
        points_.push_back({p.x - origin_.x, p.y - origin_.y});
        Widen(points_.back());
    }
    Update();
}

void ZmSpray::Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                     int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) {
    zm_render_args a{dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees};
    if (mode == kZmRenderScreen || mode == kZmRenderPicture) {
        gdi_pen old = dc->select_pen({GDI_PS_SOLID, 0, fill_colour_});
        for (gdi_point p : points_) {
            // The half width is added after mapping: local (20,-20) scaled by 2 about an origin of
            // (500,500) gives the centre (540,460) and the square 520,440 to 560,480.
            gdi_point q = zm_map(*this, p, a);
            dc->rectangle(q.x - kHalfSquare, q.y - kHalfSquare, q.x + kHalfSquare, q.y + kHalfSquare);
            dc->set_pixel(q.x - kHalfSquare, q.y - kHalfSquare, fill_colour_);
        }
        dc->select_pen(old);
        return;
    }
    if (mode == kZmRenderPreview || mode < kZmRenderScreen || mode > kZmRenderPicture) return;
    gdi_point box[4] = {{min_x_, min_y_}, {max_x_, min_y_}, {max_x_, max_y_}, {min_x_, max_y_}};
    std::vector<gdi_point> corners = zm_map_points(*this, box, a);
    // Moving, scaling and rotating keep the caller's brush; the other box modes fill with white.
    bool feedback = mode == kZmRenderMove || mode == kZmRenderScale || mode == kZmRenderRotate;
    gdi_brush old;
    if (!feedback) old = dc->select_brush(zm_solid_brush(0xFFFFFF));
    dc->polygon(corners);
    if (!feedback) dc->select_brush(old);
}

void ZmSpray::Serialize(arc_archive& ar) {
    ZmFigure::Serialize(ar);
    int32_t n = int32_t(points_.size());
    if (ar.is_storing())
        ar.put_i32(n);
    else
        n = zm_read_point_count(ar);
    zm_point(ar, origin_);
    if (ar.is_loading()) min_x_ = min_y_ = max_x_ = max_y_ = 0;
    // Marks where the points read below begin, so that just those widen the box.
    size_t first = points_.size();
    zm_point_list(ar, points_, n);
    if (ar.is_loading())
        for (size_t i = first; i < points_.size(); ++i)
            Widen(points_[i]);
}
