/*
 * Gives the figure classes their shared geometry, hit testing, point storage and outline drawing.
 * The hit tests draw segments one at a time into a mask around the pointer, and the chain version
 * only builds the segment list for the other. Point lists are stored without their count, which
 * the caller writes or reads first. The mapping helpers pass a pending transform to the figure's
 * MapPoint, and their results go to the two outline renderers.
 */
#include "editors/figure/shapes/shapes_common.h"

#include "editors/figure/figure_store.h"

gdi_point zm_mirror_point(gdi_point a, gdi_point b, gdi_point p) {
    // With a = (0, 0), b = (100, 0) and p = (30, 40), m is (50, 0) and q is (-20, -40); reflection
    // makes it (-20, 40), and the way back gives (30, -40).
    gdi_point m{b.x + (a.x - b.x) / 2, b.y + (a.y - b.y) / 2};
    gdi_point a1{a.x - m.x, m.y - a.y}, b1{b.x - m.x, m.y - b.y}, q{p.x - m.x, m.y - p.y};
    ZpMath::ReflectPoint(a1, b1, q);
    return {q.x + m.x, m.y - q.y};
}

int zm_hit_segments(int32_t x, int32_t y, std::span<const zm_segment> segments, int32_t line_width, bool fill,
                    int style) {
    if (segments.empty()) return -1;
    zm_hit_mask mask(x, y);
    if (!mask.ok()) return -1;
    // The exact pass comes first so that a later segment right under the pointer beats an earlier
    // one that is merely near it.
    for (int32_t width : {line_width, int32_t(200)}) {
        mask.clear();
        mask.prepare(width, fill);
        // The strokes stay drawn, so the first segment that covers the
        // point wins.
        for (size_t i = 0; i < segments.size(); ++i) {
            const zm_segment& s = segments[i];
            if (style == 0 || style == 1) {
                gdi_point pts[2] = {s.first, s.second};
                mask.dc()->polyline(pts);
            } else {
                ZpDraw::DrawStyledLine(mask.dc(), s.first.x, s.first.y, s.second.x, s.second.y, style, line_width);
            }
            if (mask.hit()) return int(i);
        }
    }
    return -1;
}

int zm_hit_chain(int32_t x, int32_t y, std::span<const gdi_point> points, bool closed, int32_t line_width,
                 bool fill) {
    std::vector<zm_segment> segments;
    // Written as i + 1 < size because size() - 1 would wrap round on an empty list.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        segments.push_back({points[i], points[i + 1]});
    if (closed && points.size() >= 2) segments.push_back({points.back(), points.front()});
    return zm_hit_segments(x, y, segments, line_width, fill);
}

int32_t zm_read_point_count(arc_archive& ar) {
    int32_t n = ar.get_i32();
    // Dividing the bytes left, rather than multiplying n, cannot overflow: 80 bytes allow at most
    // 10 points.
    if (n < 0 || size_t(n) > ar.bytes_left() / 8) ar.fail(arc_fault::bad_count, "Point count beyond the record");
    return n;
}

void zm_point_list(arc_archive& ar, std::vector<gdi_point>& points, int32_t count) {
    if (ar.is_storing()) {
        for (gdi_point& p : points)
            zm_point(ar, p);
        return;
    }
    // Checked here too, before memory is reserved, because ZmBaseEllipse::Serialize passes a count
    // it has not checked.
    if (count < 0 || size_t(count) > ar.bytes_left() / 8)
        ar.fail(arc_fault::bad_count, "Point count beyond the record");
    points.reserve(points.size() + size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        gdi_point p;
        zm_point(ar, p);
        points.push_back(p);
    }
}

void zm_point(arc_archive& ar, gdi_point& p) {
    int32_t v[2] = {p.x, p.y};
    zm_coordinates(ar, v, 2);
    p = {v[0], v[1]};
}

gdi_rect zm_grow_thin(gdi_rect r) {
    // Taken in 64 bits so that extreme edges cannot overflow. A width of 40 from 0 becomes -100 to
    // 140, while a width of 101 stays.
    if (int64_t(r.right) - r.left <= 100) {
        r.left -= 100;
        r.right += 100;
    }
    if (int64_t(r.bottom) - r.top <= 100) {
        r.top -= 100;
        r.bottom += 100;
    }
    return r;
}

gdi_point zm_map(const ZmObject& o, gdi_point local, const zm_render_args& a) {
    gdi_point out;
    o.MapPoint(out, local.x, local.y, a.dx, a.dy, a.scx, a.scy, a.sx, a.sy, a.rcx, a.rcy, a.degrees);
    return out;
}

std::vector<gdi_point> zm_map_points(const ZmObject& o, std::span<const gdi_point> local, const zm_render_args& a) {
    std::vector<gdi_point> out(local.size());
    for (size_t i = 0; i < local.size(); ++i)
        out[i] = zm_map(o, local[i], a);
    return out;
}

void zm_render_closed(int mode, const std::vector<gdi_point>& pts, int style, int32_t width, gdi_dc* dc) {
    if (pts.empty()) return;
    if (mode == kZmRenderScreen || mode == kZmRenderPicture)
        ZpDraw::DrawStyledPolygon(dc, pts.data(), int(pts.size()), style, width);
    else
        dc->polygon(pts);
}

void zm_render_open(int mode, const std::vector<gdi_point>& pts, int style, int32_t width, gdi_dc* dc) {
    if (mode == kZmRenderScreen || mode == kZmRenderPicture)
        ZpDraw::DrawStyledPolyline(dc, pts.data(), int(pts.size()), style, width);
    else if (pts.size() >= 2)
        dc->polyline(pts);
}
