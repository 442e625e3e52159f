// Lines, figures, paths, painted regions and gradients of a picture.
#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "platform/emf/emf_playback.h"
#include "platform/gdi/gdi_bytes.h"
#include "platform/gdi/gdi_geometry.h"
#include "platform/gdi/gdi_mapping.h"

namespace emf_playback {

namespace {

// Most pieces one gradient record is drawn in.
constexpr int kGradientPieces = 65536;

gdi_rectf as_rectf(const gdi_rect& r) {
    return {double(r.left), double(r.top), double(r.right), double(r.bottom)};
}

// Blends channel by channel: t of 0 gives a, 1 gives b, and 0.5 between 0 and 255 gives 128.
gdi_color mix(gdi_color a, gdi_color b, double t) {
    auto c = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return gdi_rgb(c(gdi_red(a), gdi_red(b)), c(gdi_green(a), gdi_green(b)), c(gdi_blue(a), gdi_blue(b)));
}

// Vertex channels have 16 bits; the high byte is kept, so 0xFF00 becomes 255.
gdi_color vertex_color(const emf_vertex& v) {
    return gdi_rgb(v.red >> 8, v.green >> 8, v.blue >> 8);
}

}  // namespace

// The tolerance, in logical units, of the straight pieces of curves drawn
// in logical units: a quarter of a target pixel.
static double logical_tolerance(const affine& device) {
    // The square root of the determinant is the mean scale of the mapping. At 2 device pixels a
    // unit the tolerance is 0.125 units; a collapsed mapping falls back to 1.
    const double scale = std::sqrt(std::fabs(device.det()));
    return scale > 0 && std::isfinite(scale) ? 0.25 / scale : 1.0;
}

// True means the type belongs here, not that something was drawn: a record that fails to decode is
// still reported as handled. False leaves the type to other code.
bool player::play_figure_record(emf_bytes rec, uint32_t type) {
    gdi_rect r;
    switch (type) {
        case EMR_POLYGON: case EMR_POLYLINE: case EMR_POLYBEZIER: case EMR_POLYBEZIERTO: case EMR_POLYLINETO:
        case EMR_POLYGON16: case EMR_POLYLINE16: case EMR_POLYBEZIER16: case EMR_POLYBEZIERTO16:
        case EMR_POLYLINETO16:
            points_record(rec, type);
            return true;
        case EMR_POLYPOLYLINE: case EMR_POLYPOLYGON: case EMR_POLYPOLYLINE16: case EMR_POLYPOLYGON16:
            poly_poly(rec, type);
            return true;
        case EMR_POLYDRAW: case EMR_POLYDRAW16:
            poly_draw(rec);
            return true;
        case EMR_LINETO: {
            gdi_point p;
            if (!emf_decode_point(rec, p)) return true;
            realize();
            move_to_position();
            const gdi_point q = target_point(p);
            dc_.line_to(q.x, q.y);
            // The position is kept in logical units as the record gives it, not as the rounded
            // target point, so it can be mapped again by a later record.
            s_.position = p;
            return true;
        }
        case EMR_RECTANGLE:
        case EMR_ELLIPSE:
            if (emf_decode_rect(rec, r)) box_figure(type, r, {});
            return true;
        case EMR_ROUNDRECT: {
            int32_t v[6];
            // Six values from byte 8: the four sides of the box, then the width and height of the
            // corner ellipse.
            if (emf_decode_values(rec, 8, v, 6)) box_figure(type, {v[0], v[1], v[2], v[3]}, {v[4], v[5]});
            return true;
        }
        case EMR_ARC: case EMR_CHORD: case EMR_PIE: case EMR_ARCTO: {
            emr_arc a;
            if (emf_decode_arc(rec, a)) arc_figure(type, a.box, a.start, a.end);
            return true;
        }
        case EMR_ANGLEARC:
            angle_arc(rec);
            return true;
        case EMR_BEGINPATH: case EMR_ENDPATH: case EMR_CLOSEFIGURE: case EMR_FILLPATH:
        case EMR_STROKEANDFILLPATH: case EMR_STROKEPATH: case EMR_ABORTPATH: case EMR_FLATTENPATH:
        case EMR_WIDENPATH:
            path_record(type);
            return true;
        case EMR_PAINTRGN: case EMR_FILLRGN: case EMR_FRAMERGN: case EMR_INVERTRGN:
            region_record(rec, type);
            return true;
        case EMR_GRADIENTFILL:
            gradient(rec);
            return true;
    }
    return false;
}

void player::points_record(emf_bytes rec, uint32_t type) {
    emr_points pts;
    // An empty list must stop here: the size arithmetic below would wrap around at 0, and back()
    // needs a last point.
    if (!emf_decode_any_points(rec, pts) || pts.points.empty()) return;
    realize();
    std::vector<gdi_point> q = target_points(pts.points);
    switch (type) {
        case EMR_POLYGON:
        case EMR_POLYGON16:
            dc_.polygon(q);
            break;
        case EMR_POLYLINE:
        case EMR_POLYLINE16:
            dc_.polyline(q);
            break;
        case EMR_POLYBEZIER:
        case EMR_POLYBEZIER16:
            // Whole curves only: a start point and three points a curve.
            q.resize(q.size() - (q.size() - 1) % 3);
            // Nine points are cut to seven, a start and two curves.
            dc_.poly_bezier(q);
            break;
        case EMR_POLYBEZIERTO:
        case EMR_POLYBEZIERTO16: {
            // The start is the current position here, so only multiples of three count: eight
            // points are cut to six, and the position becomes the sixth.
            const size_t n = q.size() - q.size() % 3;
            if (n == 0) break;
            q.resize(n);
            move_to_position();
            dc_.poly_bezier_to(q);
            s_.position = pts.points[n - 1];
            break;
        }
        // The two line-to types, which draw from the current position and leave it at their last
        // point.
        default:
            move_to_position();
            dc_.polyline_to(q);
            s_.position = pts.points.back();
            break;
    }
}

void player::poly_poly(emf_bytes rec, uint32_t type) {
    emr_poly_poly pp;
    if (!emf_decode_poly_poly(rec, pp)) return;
    realize();
    const bool polygons = type == EMR_POLYPOLYGON || type == EMR_POLYPOLYGON16;
    // The polygons fill together, so that one inside another makes a hole
    // by the fill mode; each is outlined.
    const bool own_path = polygons && !in_path_;
    // Inside a path that the picture itself has open, the polygons just join that path, and its
    // own fill or stroke record paints them later. Opening another path here would disturb it.
    if (own_path) dc_.begin_path();
    size_t at = 0;
    for (uint32_t n : pp.counts) {
        std::span<const gdi_point> figure(pp.points.data() + at, n);
        // Advanced before the skip, so that a figure of fewer than two points still uses up its
        // points and the next one starts at the right place.
        at += n;
        if (n < 2) continue;
        const std::vector<gdi_point> q = target_points(figure);
        if (polygons)
            dc_.polygon(q);
        else
            dc_.polyline(q);
    }
    if (own_path) {
        dc_.end_path();
        dc_.stroke_and_fill_path();
    }
}

// Walks points and types side by side. The close flag is masked off to find the kind and looked at
// again once the point has been drawn.
void player::poly_draw(emf_bytes rec) {
    emr_poly_draw pd;
    if (!emf_decode_poly_draw(rec, pd)) return;
    realize();
    move_to_position();
    // Where the present figure began, in target pixels; closing outside a path draws a line back
    // to it.
    gdi_point start = target_point(s_.position);
    for (size_t i = 0; i < pd.points.size(); ++i) {
        const uint8_t kind = pd.types[i] & ~EMF_PT_CLOSEFIGURE;
        const gdi_point q = target_point(pd.points[i]);
        if (kind == EMF_PT_MOVETO) {
            dc_.move_to(q.x, q.y);
            start = q;
        } else if (kind == EMF_PT_LINETO) {
            dc_.line_to(q.x, q.y);
        } else if (kind == EMF_PT_BEZIERTO && i + 2 < pd.points.size()) {
            // A curve takes three entries. Moving i on by two makes the code below read the
            // position and the close flag from the curve's last point. A curve cut off by the end
            // of the list is skipped, as is an unknown kind, without moving the position.
            const gdi_point curve[3] = {q, target_point(pd.points[i + 1]), target_point(pd.points[i + 2])};
            dc_.poly_bezier_to(curve);
            i += 2;
        } else {
            continue;
        }
        s_.position = pd.points[i];
        if (pd.types[i] & EMF_PT_CLOSEFIGURE) {
            // An open path can join its ends as a real closed figure; drawn directly, there is
            // only the line back to the start.
            if (in_path_)
                dc_.close_figure();
            else
                dc_.line_to(start.x, start.y);
        }
    }
}

// Maps a figure computed in logical units and rounds each point just once, at the end. A closed
// figure goes out as a polygon, an open one as a polyline.
void player::outline(const std::vector<gdi_pointf>& logical, bool closed, bool) {
    std::vector<gdi_point> q;
    q.reserve(logical.size());
    const affine& t = to_target();
    for (gdi_pointf p : logical) {
        const gdi_pointf m = t.apply(p.x, p.y);
        q.push_back({gdi_round_clamped(m.x, kTargetLimit), gdi_round_clamped(m.y, kTargetLimit)});
    }
    if (closed)
        dc_.polygon(q);
    else
        dc_.polyline(q);
}

// Upright boxes use the drawing layer's own figures. Those have no way to express a turn or slant,
// so under other mappings the figure is built from points.
void player::box_figure(uint32_t type, const gdi_rect& box, gdi_size corner) {
    realize();
    const affine& t = to_target();
    if (t.axis_aligned()) {
        const gdi_point a = target_point(box.left, box.top), b = target_point(box.right, box.bottom);
        const int32_t l = std::min(a.x, b.x), tp = std::min(a.y, b.y), r = std::max(a.x, b.x),
                      bt = std::max(a.y, b.y);
        if (type == EMR_RECTANGLE) {
            dc_.rectangle(l, tp, r, bt);
        } else if (type == EMR_ELLIPSE) {
            dc_.ellipse(l, tp, r, bt);
        } else {
            // The corner sizes are lengths, so the sign of a mirroring mapping is dropped: a width
            // of 10 under m11 of -2 is 20 pixels.
            dc_.round_rect(l, tp, r, bt, gdi_round_clamped(std::fabs(corner.cx * t.m11), kTargetLimit),
                           gdi_round_clamped(std::fabs(corner.cy * t.m22), kTargetLimit));
        }
        return;
    }
    // A turned or slanted figure: its outline in logical units, mapped.
    const gdi_rectf b = as_rectf(box);
    const double tolerance = logical_tolerance(to_device());
    std::vector<gdi_pointf> pts;
    if (type == EMR_RECTANGLE)
        pts = {{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
    else if (type == EMR_ELLIPSE)
        pts = gdi_ellipse_points(b, tolerance);
    else
        pts = gdi_round_rect_points(b, corner.cx, corner.cy, tolerance);
    outline(pts, true, true);
}

void player::arc_figure(uint32_t type, const gdi_rect& box, gdi_point start, gdi_point end) {
    realize();
    const affine& t = to_target();
    // Arcs run in the arc direction in logical units: a mirroring mapping
    // turns the direction on the target.
    if (t.axis_aligned() && type != EMR_ARCTO) {
        gdi_point a = target_point(box.left, box.top), b = target_point(box.right, box.bottom);
        gdi_point s = target_point(start), e = target_point(end);
        // Swapping start and end reverses the direction. A mirroring mapping and a clockwise
        // setting each call for one swap, so together they cancel out.
        if ((t.det() < 0) != s_.clockwise) std::swap(s, e);
        const int32_t l = std::min(a.x, b.x), tp = std::min(a.y, b.y), r = std::max(a.x, b.x),
                      bt = std::max(a.y, b.y);
        if (type == EMR_ARC)
            dc_.arc(l, tp, r, bt, s.x, s.y, e.x, e.y);
        else if (type == EMR_CHORD)
            dc_.chord(l, tp, r, bt, s.x, s.y, e.x, e.y);
        else
            dc_.pie(l, tp, r, bt, s.x, s.y, e.x, e.y);
        return;
    }
    const gdi_rectf b = as_rectf(box);
    const double tolerance = logical_tolerance(to_device());
    const gdi_pointf s{double(start.x), double(start.y)}, e{double(end.x), double(end.y)};
    // The points are asked for with the ends exchanged when the arc runs clockwise, which selects
    // the right part of the ellipse, and are then reversed so that they still run from start to
    // end.
    std::vector<gdi_pointf> pts = s_.clockwise ? gdi_arc_points(b, e, s, tolerance) : gdi_arc_points(b, s, e, tolerance);
    if (s_.clockwise) std::reverse(pts.begin(), pts.end());
    if (pts.empty()) return;
    if (type == EMR_ARCTO) {
        // A line from the current position to the arc's start, then the
        // arc; the position moves to its end.
        std::vector<gdi_point> q;
        for (gdi_pointf p : pts) {
            const gdi_pointf m = t.apply(p.x, p.y);
            q.push_back({gdi_round_clamped(m.x, kTargetLimit), gdi_round_clamped(m.y, kTargetLimit)});
        }
        move_to_position();
        dc_.polyline_to(q);
        // The position is the last point on the arc itself, not the record's end point, which may
        // lie off the ellipse. The bound of 2e9 keeps the result inside an int32_t.
        s_.position = {gdi_round_clamped(pts.back().x, 2e9), gdi_round_clamped(pts.back().y, 2e9)};
        return;
    }
    // With the centre as last point, closing the polygon draws both radii of the pie. A chord is
    // closed by the straight line between its ends, and an arc stays open.
    if (type == EMR_PIE) pts.push_back({(b.left + b.right) / 2, (b.top + b.bottom) / 2});
    outline(pts, type != EMR_ARC, type != EMR_ARC);
}

// Approximates the arc by straight pieces, joined to the current position by a line, and leaves
// the position at its end.
void player::angle_arc(emf_bytes rec) {
    // The two angles are read straight from the record at bytes 20 and 24, so all 28 bytes must be
    // there.
    if (rec.size() < 28) return;
    int32_t v[3];
    if (!emf_decode_values(rec, 8, v, 3)) return;
    // The radius is unsigned in the record; the cast keeps a value with its top bit set from
    // turning negative.
    const double cx = v[0], cy = v[1], radius = uint32_t(v[2]);
    const float start_deg = std::bit_cast<float>(gdi_le32(rec, 20));
    const float sweep_deg = std::bit_cast<float>(gdi_le32(rec, 24));
    // Clamping would let a NaN through, and it would reach the conversion to int below.
    if (!std::isfinite(start_deg) || !std::isfinite(sweep_deg)) return;
    realize();
    // The sweep is held to ten turns either way, which bounds the work.
    const double start = start_deg * std::numbers::pi / 180, sweep = std::clamp(double(sweep_deg), -3600.0, 3600.0) * std::numbers::pi / 180;
    const double device_r = radius * std::sqrt(std::fabs(to_device().det()));
    // Each piece spans about 1 / sqrt(r) radians, which keeps it within roughly an eighth of a
    // device pixel of the true arc until the cap of 4096 is reached. A full turn at a radius of
    // 100 pixels takes 63 pieces. At least one piece also keeps the division by n valid.
    const int n = int(std::clamp(std::ceil(std::fabs(sweep) * std::sqrt(std::max(device_r, 1.0))), 1.0, 4096.0));
    std::vector<gdi_point> q;
    const affine& t = to_target();
    for (int i = 0; i <= n; ++i) {
        const double a = start + sweep * i / n;
        // The sine is subtracted because y grows downwards in the default mapping, where positive
        // angles then run counterclockwise.
        const gdi_pointf m = t.apply(cx + radius * std::cos(a), cy - radius * std::sin(a));
        q.push_back({gdi_round_clamped(m.x, kTargetLimit), gdi_round_clamped(m.y, kTargetLimit)});
    }
    move_to_position();
    dc_.polyline_to(q);
    const double a = start + sweep;
    s_.position = {gdi_round_clamped(cx + radius * std::cos(a), 2e9), gdi_round_clamped(cy - radius * std::sin(a), 2e9)};
}

// in_path_ follows the picture's own path records; poly_poly and poly_draw rely on it to choose
// how they draw and close figures.
void player::path_record(uint32_t type) {
    switch (type) {
        case EMR_BEGINPATH:
            // A second begin without an end drops the path collected so far and starts anew.
            if (in_path_) dc_.abort_path();
            dc_.begin_path();
            in_path_ = true;
            // The new path starts from the current position, so that a line-to as its first record
            // has a starting point.
            move_to_position();
            break;
        case EMR_ENDPATH:
            if (in_path_) dc_.end_path();
            in_path_ = false;
            break;
        case EMR_CLOSEFIGURE:
            dc_.close_figure();
            break;
        case EMR_FILLPATH:
            realize();
            dc_.fill_path();
            break;
        case EMR_STROKEANDFILLPATH:
            realize();
            dc_.stroke_and_fill_path();
            break;
        case EMR_STROKEPATH:
            realize();
            dc_.stroke_path();
            break;
        case EMR_ABORTPATH:
            dc_.abort_path();
            in_path_ = false;
            break;
        default:
            // Flattening and widening keep the path as it is: its curves are
            // pieces already.
            break;
    }
}

// Fills rectangles given in logical units with one brush and one raster operation. Only the raster
// operation is put back at the end: the brush, and the null pen of a turned mapping, stay selected
// in dc_.
void player::fill_logical_rects(const std::vector<gdi_rect>& rects, const gdi_brush& brush, int rop2) {
    if (rects.empty() || brush.is_null()) return;
    dc_.select_brush(brush);
    dc_.set_rop2(rop2);
    const affine& t = to_target();
    if (t.axis_aligned()) {
        // In runs of rectangles a region can hold unsorted.
        std::vector<gdi_rect> run;
        // With 25000 rectangles this runs three times, for 10000, 10000 and 5000.
        auto paint = [&] {
            dc_.paint_region(gdi_region::from_rects(run));
            run.clear();
        };
        for (const gdi_rect& r : rects) {
            const gdi_point a = target_point(r.left, r.top), b = target_point(r.right, r.bottom);
            run.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
            if (run.size() == 10000) paint();
        }
        paint();
    } else {
        // Turned rectangles are drawn as polygons, which would otherwise be outlined with the
        // selected pen too.
        dc_.select_pen({GDI_PS_NULL, 0, 0});
        for (const gdi_rect& r : rects) {
            const gdi_point q[4] = {target_point(r.left, r.top), target_point(r.right, r.top),
                                    target_point(r.right, r.bottom), target_point(r.left, r.bottom)};
            dc_.polygon(q);
        }
    }
    dc_.set_rop2(s_.rop2);
}

void player::region_record(emf_bytes rec, uint32_t type) {
    realize();
    if (type == EMR_PAINTRGN) {
        emr_region rg;
        if (emf_decode_region(rec, rg)) fill_logical_rects(rg.rects, target_brush(s_.brush), s_.rop2);
        return;
    }
    emr_fill_region f;
    if (!emf_decode_fill_region(rec, f)) return;
    if (type == EMR_INVERTRGN) {
        // Inverting ignores the brush's colour, but a brush that is not null is needed to get past
        // the check in fill_logical_rects.
        fill_logical_rects(f.region.rects, {GDI_BS_SOLID, 0, 0, {}}, GDI_R2_NOT);
        return;
    }
    // The brush of the record: an object of the table or a stock brush.
    brush_object brush;
    if (f.brush & EMF_STOCK_FLAG) {
        // select_stock works on the current state, so the whole state is saved, the brush copied
        // out, and the state put back. Without this the record would change the brush of later
        // figures.
        const state keep = s_;
        select_stock(f.brush);
        brush = s_.brush;
        s_ = keep;
    } else if (f.brush > 0 && f.brush < objects_.size()) {
        // An index that names some other kind of object draws nothing, as do index 0 and one past
        // the table.
        if (auto* b = std::get_if<brush_object>(&objects_[f.brush])) brush = *b;
        else return;
    } else {
        return;
    }
    if (type == EMR_FILLRGN) {
        // Filling and framing always copy the brush, unlike EMR_PAINTRGN above, which follows the
        // picture's raster operation.
        fill_logical_rects(f.region.rects, target_brush(brush), GDI_R2_COPYPEN);
        return;
    }
    // A frame: the region less the region shrunk by the frame's width and
    // height, as rectangles of logical units.
    const gdi_region whole = gdi_region::from_rects(f.region.rects);
    // Negative sizes count as 0. If both are 0, the inner region equals the whole and the frame is
    // empty.
    const int32_t w = std::clamp(f.frame.cx, 0, 1 << 24), h = std::clamp(f.frame.cy, 0, 1 << 24);
    gdi_region inner = whole;
    // What stays inside after shifts in all four directions is at least the frame's size away from
    // the edges. A region from 0 to 100 with a width of 10 is cut to 10 to 90, leaving strips of 0
    // to 10 and 90 to 100.
    for (auto [dx, dy] : {std::pair{w, 0}, {-w, 0}, {0, h}, {0, -h}}) {
        gdi_region moved = whole;
        moved.offset(dx, dy);
        inner = gdi_region_combine(inner, moved, GDI_RGN_AND);
    }
    fill_logical_rects(gdi_region_combine(whole, inner, GDI_RGN_DIFF).rects(), target_brush(brush), GDI_R2_COPYPEN);
}

// Draws a gradient as many small pieces of one colour each. Modes 0 and 1 take pairs of vertices
// as opposite corners of rectangles, mode 2 takes triples as triangles, and any other mode draws
// nothing.
void player::gradient(emf_bytes rec) {
    emr_gradient g;
    if (!emf_decode_gradient(rec, g)) return;
    realize();
    dc_.select_pen({GDI_PS_NULL, 0, 0});
    const size_t n = g.vertices.size();
    const double scale = std::sqrt(std::fabs(to_device().det()));
    // Shared by all figures of the record: once it is used up, the remaining ones are not drawn.
    // The loops test for more than 0 because clamp needs an upper bound of at least 1.
    int budget = kGradientPieces;
    if (g.mode == 0 || g.mode == 1) {
        for (size_t i = 0; i + 1 < g.indexes.size() && budget > 0; i += 2) {
            // Indexes come from the record, so a figure that names a vertex beyond the list is
            // skipped, and the others are still drawn.
            if (g.indexes[i] >= n || g.indexes[i + 1] >= n) continue;
            const emf_vertex& a = g.vertices[g.indexes[i]];
            const emf_vertex& b = g.vertices[g.indexes[i + 1]];
            const bool across = g.mode == 0;
            const double from = across ? a.x : a.y, to = across ? b.x : b.y;
            // About one strip a device pixel, but at most 256, as a channel has no more levels
            // than that: 100 units at a scale of 2 give 200 strips, 1000 units give 256.
            const int pieces = int(std::clamp(std::ceil(std::fabs(to - from) * scale), 1.0, double(std::min(256, budget))));
            budget -= pieces;
            for (int k = 0; k < pieces; ++k) {
                // The end of one strip is computed by the same formula as the start of the next,
                // so both round to the same edge and leave no gap.
                const double u0 = from + (to - from) * k / pieces, u1 = from + (to - from) * (k + 1) / pieces;
                // Sampled at the middle of the strip: four strips take their colours at 0.125,
                // 0.375, 0.625 and 0.875.
                const gdi_color c = mix(vertex_color(a), vertex_color(b), (k + 0.5) / pieces);
                const gdi_rect r = across ? gdi_rect{gdi_round_clamped(u0, 2e9), a.y, gdi_round_clamped(u1, 2e9), b.y}
                                          : gdi_rect{a.x, gdi_round_clamped(u0, 2e9), b.x, gdi_round_clamped(u1, 2e9)};
                // The two vertices may be any opposite corners, so the sides are sorted.
                const gdi_rect box{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                                   std::max(r.top, r.bottom)};
                dc_.select_pen({GDI_PS_NULL, 0, 0});
                fill_logical_rects({box}, {GDI_BS_SOLID, c, 0, {}}, GDI_R2_COPYPEN);
            }
        }
        return;
    }
    if (g.mode != 2) return;
    // Triangles: cut into smaller ones, each in the colour at its centre.
    for (size_t i = 0; i + 2 < g.indexes.size() && budget > 0; i += 3) {
        if (g.indexes[i] >= n || g.indexes[i + 1] >= n || g.indexes[i + 2] >= n) continue;
        const emf_vertex* v[3] = {&g.vertices[g.indexes[i]], &g.vertices[g.indexes[i + 1]], &g.vertices[g.indexes[i + 2]]};
        double edge = 0;
        for (int k = 0; k < 3; ++k)
            edge = std::max(edge, std::hypot(double(v[k]->x) - v[(k + 1) % 3]->x, double(v[k]->y) - v[(k + 1) % 3]->y));
        // Each edge is cut into m parts of about four device pixels, giving m * m small triangles.
        // A longest edge of 200 pixels gives 50 parts and 2500 triangles. The square root as upper
        // bound keeps m * m within the budget.
        const int m = int(std::clamp(std::ceil(edge * scale / 4), 1.0, std::sqrt(std::max(1, budget))));
        budget -= m * m;
        // Maps grid steps to the triangle: (m, 0) is the first vertex, (0, m) the second and (0,
        // 0) the third.
        auto at = [&](double p, double q) {
            // The point of barycentric coordinates (p, q, 1 - p - q) / m.
            const double a = p / m, b = q / m, c = 1 - a - b;
            return gdi_pointf{a * v[0]->x + b * v[1]->x + c * v[2]->x, a * v[0]->y + b * v[1]->y + c * v[2]->y};
        };
        auto colour = [&](double p, double q) {
            const double a = p / m, b = q / m, c = 1 - a - b;
            auto ch = [&](uint16_t x, uint16_t y, uint16_t z) { return int(std::lround((a * x + b * y + c * z) / 256)); };
            return gdi_rgb(ch(v[0]->red, v[1]->red, v[2]->red), ch(v[0]->green, v[1]->green, v[2]->green),
                           ch(v[0]->blue, v[1]->blue, v[2]->blue));
        };
        for (int p = 0; p < m; ++p)
            for (int q = 0; p + q < m; ++q) {
                // Adding a third to both steps gives the centre of the small triangle drawn next.
                dc_.select_brush({GDI_BS_SOLID, colour(p + 1.0 / 3, q + 1.0 / 3), 0, {}});
                outline({at(p, q), at(p + 1, q), at(p, q + 1)}, true, true);
                // Each grid cell also has an opposite triangle, except along the far edge, where
                // it would lie outside. For m of 3 that makes 6 and 3, together the 9 charged to
                // the budget.
                if (p + q + 1 < m) {
                    dc_.select_brush({GDI_BS_SOLID, colour(p + 2.0 / 3, q + 2.0 / 3), 0, {}});
                    outline({at(p + 1, q), at(p + 1, q + 1), at(p, q + 1)}, true, true);
                }
            }
    }
}

}  // namespace emf_playback
