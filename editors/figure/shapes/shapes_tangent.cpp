/*
 * Keeps a triangle as offsets from the centre of the ellipse base's frame and draws it together
 * with the base's outline as its circle. SetCircle takes both as given, without checking that they
 * fit each other, and Render draws nothing while the outline is empty. Render and HitPart map the
 * same three offsets, so the sides are picked where the triangle stands.
 */
#include "editors/figure/shapes/shapes_tangent.h"

#include "editors/figure/shapes/shapes_common.h"

const arc_class ZmTangent::klass{"ZmTangent", 100, &ZmFigure::klass, []() -> arc_object* { return new ZmTangent; }};

ZmTangent::ZmTangent() {
    type_id_ = kTypeId;
}

void ZmTangent::SetCircle(int32_t cx, int32_t cy, int32_t px, int32_t py, gdi_point a, gdi_point b, gdi_point c,
                          int32_t kind, int32_t triangle, int32_t centroid) {
    SetFrame(cx, cy, px, py);
    // Offsets from the centre, so the vertices go with the frame: with the centre at (5000, 4700),
    // a vertex at (2000, 6000) is kept as (-3000, 1300).
    a_ = {a.x - cx, a.y - cy};
    b_ = {b.x - cx, b.y - cy};
    c_ = {c.x - cx, c.y - cy};
    circle_kind_ = kind;
    triangle_visible_ = triangle;
    centroid_visible_ = centroid;
    BuildOutline(cx, cy, radius_x_, radius_y_, 0, 360);
    Update();
}

void ZmTangent::SetTriangleVisible(int32_t on) {
    triangle_visible_ = on;
    Update();
}

void ZmTangent::SetCentroidVisible(int32_t on) {
    centroid_visible_ = on;
    Update();
}

void ZmTangent::Serialize(arc_archive& ar) {
    ZmBaseEllipse::Serialize(ar);
    zm_point(ar, a_);
    zm_point(ar, b_);
    zm_point(ar, c_);
    ar.i32(triangle_visible_);
    if (zm_context(ar).version >= 105) {
        ar.i32(circle_kind_);
        ar.i32(centroid_visible_);
        return;
    }
    // The older word: not 0 for an inscribed circle, else circumscribed.
    int32_t inscribed = circle_kind_ == kInscribed ? 1 : 0;
    // One call writes or reads the word. No circle is stored as 0, just like a circumscribed one,
    // so kNoCircle comes back as kCircumscribed.
    ar.i32(inscribed);
    if (ar.is_loading()) {
        circle_kind_ = inscribed != 0 ? kInscribed : kCircumscribed;
        centroid_visible_ = 0;
    }
}

void ZmTangent::Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                       int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) {
    if (outline_.empty()) return;
    zm_render_args args{dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees};
    std::vector<gdi_point> tri = {zm_map(*this, a_, args), zm_map(*this, b_, args), zm_map(*this, c_, args)};
    std::vector<gdi_point> circle = zm_map_points(*this, outline_, args);
    auto draw_triangle = [&] {
        if (triangle_visible_ == 1) zm_render_closed(mode, tri, line_style_, line_width_, dc);
    };
    auto draw_circle = [&] { zm_render_closed(mode, circle, line_style_, line_width_, dc); };
    // The shape meant to lie inside is drawn last, over the outer one. A kind outside these three
    // draws neither.
    if (circle_kind_ == kNoCircle) {
        draw_triangle();
    } else if (circle_kind_ == kInscribed) {
        draw_triangle();
        draw_circle();
    } else if (circle_kind_ == kCircumscribed) {
        draw_circle();
        draw_triangle();
    }
    if (centroid_visible_) {
        // Taken from the mapped vertices, so the point follows a drag. The sum is 64-bit because
        // three coordinates could overflow 32 bits; the division drops the fraction.
        gdi_point g{int32_t((int64_t(tri[0].x) + tri[1].x + tri[2].x) / 3),
                    int32_t((int64_t(tri[0].y) + tri[1].y + tri[2].y) / 3)};
        DrawCenterPoint(mode, g.x, g.y, dc);
        if (symbol_visible_) DrawCenterLabel(mode, g.x, g.y, dc);
    }
    ZmBaseEllipse::Render(mode, dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees, dc);
}

int ZmTangent::HitPart(int32_t x, int32_t y, std::vector<gdi_point>& out) {
    if (triangle_visible_ == 0) return 0;
    gdi_point a = zm_map(*this, a_, {}), b = zm_map(*this, b_, {}), c = zm_map(*this, c_, {});
    const zm_segment sides[3] = {{a, b}, {b, c}, {c, a}};
    // The index follows the order AB, BC, CA and is negative for a miss. A hit appends the side's
    // ends to out, which is not cleared here.
    int i = zm_hit_segments(x, y, sides, line_width_, IsFillTransparent() == 0);
    if (i < 0) return 0;
    out.push_back(sides[i].first);
    out.push_back(sides[i].second);
    picked_ = {x, y};
    return 1;
}
