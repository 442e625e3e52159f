/*
 * Builds, draws, mirrors and stores two kinds of geometric mark: an arc or value label for the
 * angle between two rays, and ticks across the middle of a segment. SetAngle and SetMark turn
 * model coordinates into offsets from the vertex or centre, and Render maps those offsets through
 * zm_map for the requested mode. A change of size or an applied style maps the offsets back and
 * runs the setter again, so a moved shape is rebuilt where it now stands. MarkTick serves both
 * classes.
 */
#include "editors/figure/shapes/shapes_angle.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "editors/figure/figure_font_attribute.h"
#include "editors/figure/figure_services.h"
#include "editors/figure/shapes/shapes_common.h"

// The lambdas make empty objects; their rays, radius and arcs stay unset until SetAngle, SetMark
// or a loading Serialize fills them.
const arc_class ZmAngle::klass{"ZmAngle", 100, &ZmFigure::klass, []() -> arc_object* { return new ZmAngle; }};
const arc_class ZmMark::klass{"ZmMark", 100, &ZmAngle::klass, []() -> arc_object* { return new ZmMark; }};

namespace {

// A point turned about a centre by radians (toward +y), truncated.
gdi_point turned(gdi_point c, double radians, double x, double y) {
    // A turn can lose just under one unit on each axis, so turning a point and turning it back, as
    // ZmMark::Render does, need not give exactly the starting point.
    double ox = 0, oy = 0;
    ZpMath::RotatePoint(c.x, c.y, radians, x, y, ox, oy);
    return {zp_trunc(ox), zp_trunc(oy)};
}

// A triangle filled in the line colour and outlined with the current pen.
void filled(gdi_dc* dc, gdi_color colour, const std::vector<gdi_point>& pts, bool styled, int style, int32_t width) {
    // The old brush is put back at the end, so the caller's device keeps its fill for whatever it
    // draws next.
    gdi_brush old = dc->select_brush(zm_solid_brush(colour));
    if (styled)
        ZpDraw::DrawStyledPolygon(dc, pts.data(), int(pts.size()), style, width);
    else
        dc->polygon(pts);
    dc->select_brush(old);
}

bool styled_mode(int mode) {
    return mode == kZmRenderScreen || mode == kZmRenderPicture;
}

// Modes 1-4 and 8 stroke the mark; the path and hit modes fill its shape.
bool stroke_mode(int mode) {
    // This relies on the mode constants from kZmRenderScreen to kZmRenderRotate being consecutive;
    // a mode inserted between them would be stroked too.
    return (mode >= kZmRenderScreen && mode <= kZmRenderRotate) || mode == kZmRenderPicture;
}

}  // namespace

ZmAngle::ZmAngle() {
    type_id_ = kTypeId;
}

// The rays are kept relative to the vertex, so moving the shape leaves them unchanged. The style
// does not affect the geometry: both arcs are built for every kind, and Render picks what to draw.
// mark_only_ is read here, so it must be set before this call.
void ZmAngle::SetAngle(int32_t vx, int32_t vy, int32_t r, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                       int32_t kind) {
    ray1_ = {x1 - vx, y1 - vy};
    ray2_ = {x2 - vx, y2 - vy};
    mark_radius_ = r;
    angle_kind_ = kind;
    // The radii must be positive even when r is negative; the frame keeps the sign of r.
    int32_t ar = r < 0 ? -r : r;
    SetFrame(vx, vy, vx + r, vy + r);
    radius_x_ = radius_y_ = ar;
    int a1 = int(AngleDegreesCeil(vx, vy, x1, y1)), a2 = int(AngleDegreesCeil(vx, vy, x2, y2));
    BuildOutline(vx, vy, ar, ar, a1, a2);
    if (mark_only_ == 0) {
        // The ray points go outside the arc's two ends, so one polyline runs in along the first
        // ray, round the arc and out along the second. A 90-degree arc of 91 points becomes 93.
        outline_.insert(outline_.begin(), ray1_);
        outline_.push_back(ray2_);
    }
    // A lone mark has its second arc a quarter radius outside the first, one with drawn rays a
    // quarter inside. Radius 500 gives 625 or 375.
    int32_t q = r / 4, second = mark_only_ == 1 ? r + q : r - q;
    BuildArcInto(second_arc_, vx, vy, second, second, a1, a2);
    Update();
}

void ZmAngle::SetRadius(int32_t radius) {
    // The points are mapped before SetAngle overwrites the rays and frame they are computed from.
    gdi_point v = GetMappedCenter(), p1 = zm_map(*this, ray1_, {}), p2 = zm_map(*this, ray2_, {});
    SetAngle(v.x, v.y, radius, p1.x, p1.y, p2.x, p2.y, angle_kind_);
}

void ZmAngle::SetKind(int32_t kind, int apply) {
    // Storing the style alone is enough to change what Render draws, as the arcs fit every style.
    // With apply 1 the outline is also rebuilt, which picks up a changed mark_only_.
    if (apply != 1) {
        angle_kind_ = kind;
        return;
    }
    gdi_point v = GetMappedCenter(), p1 = zm_map(*this, ray1_, {}), p2 = zm_map(*this, ray2_, {});
    SetAngle(v.x, v.y, mark_radius_, p1.x, p1.y, p2.x, p2.y, kind);
}

gdi_point ZmAngle::GetMappedArcMiddle() const {
    // The ray points add one entry at each end, so the middle index is still the arc's middle: 91
    // / 2 = 45 in the bare arc, 93 / 2 = 46 with the rays.
    if (outline_.empty()) return GetMappedCenter();
    return zm_map(*this, outline_[outline_.size() / 2], {});
}

// The order of the rays matters. For 90 degrees the difference is 90, and with the rays exchanged
// it is -90, which wraps to 270. Adding 0.5 before truncating rounds to the nearest degree, so
// 359.6 reads 360.
int32_t ZmAngle::AngleValue() const {
    double v = AngleDegrees(0, 0, ray2_.x, ray2_.y) - AngleDegrees(0, 0, ray1_.x, ray1_.y);
    if (v < 0) v += 360;
    return zp_trunc(v + 0.5);
}

gdi_point ZmAngle::MoveOntoParallel(gdi_point t, gdi_point p, gdi_point a, gdi_point b) {
    // A vertical direction has no slope; this also avoids the division by zero below.
    if (a.x == b.x) return {t.x, p.y};
    double slope = (double(b.y) - a.y) / (double(b.x) - a.x);
    // Vertically: y on the line at p.x; horizontally: x on the line at p.y.
    double vy = t.y + slope * (double(p.x) - t.x);
    double vertical = std::fabs(vy - p.y);
    // A level line cannot be reached horizontally, and hx would divide by zero.
    if (slope == 0) return {p.x, zp_trunc(vy)};
    double hx = t.x + (double(p.y) - t.y) / slope;
    double horizontal = std::fabs(hx - p.x);
    // A tie goes to the vertical move. With t (0, 0), p (10, 30) and slope 1, vy is 10 and hx is
    // 30, both 20 away, and the result is (10, 10).
    if (vertical <= horizontal) return {p.x, zp_trunc(vy)};
    return {zp_trunc(hx), p.y};
}

// Turns the segment about p1 until it lies level, steps h up and down from its middle, then turns
// both ends back by the same angle. For (0, 0)-(1000, 0) and h 100 the ends are (500, -100) and
// (500, 100).
void ZmAngle::MarkTick(gdi_point p1, gdi_point p2, int32_t h, gdi_point& t1, gdi_point& t2) {
    gdi_point m = DividePoint(p1, p2, 1, 1);
    double theta = AngleDegreesCeil(p1.x, p1.y, p2.x, p2.y) * std::numbers::pi / 180.0;
    double mx = 0, my = 0;
    RotatePoint(p1.x, p1.y, theta, m.x, m.y, mx, my);
    mx = zp_trunc(mx);
    my = zp_trunc(my);
    t1 = turned(p1, -theta, mx, my - h);
    t2 = turned(p1, -theta, mx, my + h);
}

// The order of the fields is the file format. The count precedes the second arc because loading
// needs it to know how many points to read.
void ZmAngle::Serialize(arc_archive& ar) {
    ZmBaseEllipse::Serialize(ar);
    zm_point(ar, ray1_);
    zm_point(ar, ray2_);
    zm_coordinates(ar, &mark_radius_, 1);
    ar.i32(angle_kind_);
    int32_t n = int32_t(second_arc_.size());
    if (ar.is_storing()) ar.put_i32(n);
    else n = ar.get_i32();
    zm_point_list(ar, second_arc_, n);
    // Storing in a version before 107 leaves the word out but does not touch the object's own
    // setting.
    if (zm_context(ar).version >= 107) ar.i32(mark_only_);
    else if (ar.is_loading()) mark_only_ = 1;
}

void ZmAngle::Flip(const gdi_point& a, const gdi_point& b) {
    gdi_point v = zm_mirror_point(a, b, GetMappedCenter());
    gdi_point p1 = zm_mirror_point(a, b, zm_map(*this, ray1_, {}));
    gdi_point p2 = zm_mirror_point(a, b, zm_map(*this, ray2_, {}));
    // A mirror reverses the turning sense: the rays change places.
    SetAngle(v.x, v.y, mark_radius_, p2.x, p2.y, p1.x, p1.y, angle_kind_);
}

void ZmAngle::Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                     int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) {
    // An unset first ray means SetAngle has not placed the angle. The outline must not be empty,
    // because pts.front() and pts.back() are used below.
    if (ray1_ == gdi_point{} || outline_.empty()) return;
    zm_render_args args{dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees};
    std::vector<gdi_point> pts = zm_map_points(*this, outline_, args);
    gdi_point vertex = zm_map(*this, {0, 0}, args);
    int k = angle_kind_;
    // Styles 6 and 9 draw no arc: the square and the label take its place.
    if ((k >= 1 && k <= 5) || k == 7 || k == 8) {
        if (stroke_mode(mode)) {
            if (mark_only_ == 1) dc->polyline(pts);
            else DrawStyledPolyline(dc, pts.data(), int(pts.size()), line_style_, line_width_);
        } else {
            // Closing through the vertex gives the filled modes the whole sector rather than a
            // thin line.
            std::vector<gdi_point> closed = pts;
            closed.push_back(vertex);
            dc->polygon(closed);
        }
    }
    if (k == 4 || k == 5) {
        gdi_point p = k == 5 ? pts.front() : pts.back();
        gdi_point ray = zm_map(*this, k == 5 ? ray1_ : ray2_, args);
        // The head lies at right angles to the ray, along the arc. The half turn at the start
        // makes it point out of the arc there as well. The tip is p, with the base 100 units
        // behind it and 100 wide.
        double theta = DirectionAngle(vertex.x, vertex.y, ray.x, ray.y) + (k == 5 ? std::numbers::pi : 0.0);
        std::vector<gdi_point> tri = {p, turned(p, theta, p.x - 50.0, p.y + 100.0),
                                      turned(p, theta, p.x + 50.0, p.y + 100.0)};
        filled(dc, line_colour_, tri, false, line_style_, line_width_);
    }
    if (k == 6) {
        gdi_point s = pts.front(), m = pts[(pts.size() - 1) / 2], e = pts.back();
        // The corner is where the line through e parallel to the first ray meets the line through
        // s parallel to the second. For s (500, 0), e (0, -500) and the vertex at (0, 0), c1 lies
        // on y = -500 and c2 on x = 500, so c is (500, -500).
        gdi_point c1 = MoveOntoParallel(e, m, vertex, s), c2 = MoveOntoParallel(s, m, vertex, e);
        gdi_point c = LineIntersection(e, c1, s, c2);
        // A result of (0, 0) is taken as no corner, and nothing is drawn.
        if (!(c == gdi_point{})) {
            if (stroke_mode(mode)) {
                dc->move_to(s.x, s.y);
                dc->line_to(c.x, c.y);
                dc->move_to(e.x, e.y);
                dc->line_to(c.x, c.y);
            } else {
                gdi_point quad[4] = {s, c, e, vertex};
                dc->polygon(quad);
            }
        }
    }
    if (k == 2 && second_arc_.size() >= 2) dc->polyline(zm_map_points(*this, second_arc_, args));
    if (k == 3 || k == 8) {
        // h is half the tick: radius 600 gives 300 and a tick of 600, while radius 601 gives the
        // fixed 400 and a tick of 800.
        int32_t h = mark_radius_ <= 600 ? mark_radius_ / 2 : 400;
        gdi_point t1, t2;
        MarkTick(pts.front(), pts.back(), h, t1, t2);
        gdi_point middle = pts[pts.size() / 2], own = DividePoint(t1, t2, 1, 1);
        // MarkTick centres the tick on the chord between the outline's ends, so it is shifted
        // until its own middle lies on the outline's middle point.
        int32_t ox = middle.x - own.x, oy = middle.y - own.y;
        t1 = {t1.x + ox, t1.y + oy};
        t2 = {t2.x + ox, t2.y + oy};
        if (stroke_mode(mode)) {
            dc->move_to(t1.x, t1.y);
            dc->line_to(t2.x, t2.y);
        } else {
            // A line encloses no area, so the filled modes get a box of 200 by 200 round the
            // tick's second end.
            dc->rectangle(t2.x - 100, t2.y - 100, t2.x + 100, t2.y + 100);
        }
    }
    if (k == 9) RenderValue(mode, pts, dc);
}

void ZmAngle::RenderValue(int mode, const std::vector<gdi_point>& pts, gdi_dc* dc) {
    if (mode == kZmRenderScale || mode == kZmRenderRotate || mode == kZmRenderPreview) return;
    int32_t value = AngleValue();
    char number[16];
    std::snprintf(number, sizeof number, "%d", int(value));
    // The number font: the radius / 40 in points, in model units (0.01 mm
    // a unit, 2540 / 72 units a point), so the label keeps its size on the
    // page at every zoom and on every monitor.
    int32_t points = mark_radius_ / 40;
    gdi_font font;
    font.face = "ＭＳ ゴシック";
    font.charset = GDI_SHIFTJIS_CHARSET;
    font.quality = 2;
    font.height = -int32_t(std::lround(points * 2540.0 / 72.0));
    if (font.height == 0) return;
    gdi_font old_font = dc->select_font(font);
    std::string text = std::string(number) + "\x81\x8B";  // "°" in code page 932
    gdi_size size = ZmMeasureString(mode, text, dc);
    gdi_point s = pts.front(), m = pts[(pts.size() - 1) / 2], e = pts.back();
    gdi_point c{(s.x + e.x) / 2, (s.y + e.y) / 2};
    // The label is centred 400 units beyond the arc's middle, in the direction from the chord's
    // middle. For a direction of 45 degrees that is 282 on each axis. A zero length has no
    // direction, so the label then stays on the arc.
    double dx = double(m.x) - c.x, dy = double(m.y) - c.y, len = std::sqrt(dx * dx + dy * dy);
    int32_t ox = len > 0 ? zp_trunc(400 * dx / len) : 0, oy = len > 0 ? zp_trunc(400 * dy / len) : 0;
    gdi_point at{m.x + ox - size.cx / 2, m.y + oy - size.cy / 2};
    if (styled_mode(mode)) {
        gdi_color old_colour = dc->set_text_color(line_colour_);
        int old_bk = dc->set_bk_mode(GDI_TRANSPARENT);
        dc->text_out_bytes(at.x, at.y, number);
        // The width is measured while the number's font is still selected, since the roman font is
        // chosen only afterwards.
        gdi_size number_size = dc->text_extent(dc->decode_bytes(number));
        // The degree sign of the roman face, byte 0xB8, after the number.
        gdi_font roman = font;
        roman.face = "Kelda Roman";
        roman.charset = GDI_DEFAULT_CHARSET;
        dc->select_font(roman);
        dc->text_out_bytes(at.x + number_size.cx, at.y, "\xB8");
        dc->set_bk_mode(old_bk);
        dc->set_text_color(old_colour);
    } else if (mode == kZmRenderHitMask) {
        dc->text_out_bytes(at.x, at.y, text);
    } else {
        // The feedback, and the paths of bounds and regions (which hold no
        // text here), take the label's box.
        dc->rectangle(at.x, at.y, at.x + size.cx, at.y + size.cy);
    }
    dc->select_font(old_font);
}

// ---- equal-length mark ----

ZmMark::ZmMark() {
    // The ZmAngle constructor has already set its own type id, so this must replace it.
    type_id_ = kTypeId;
}

void ZmMark::SetMark(int32_t cx, int32_t cy, int32_t size, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                     int32_t kind) {
    // Both fields hold the tick length, which lets the inherited MarkRadius() answer for a mark
    // too.
    mark_radius_ = mark_size_ = size;
    mark_center_ = {cx, cy};
    mark_kind_ = kind;
    gdi_point t1, t2;
    MarkTick({x1, y1}, {x2, y2}, size / 2, t1, t2);
    tick1_ = {t1.x - cx, t1.y - cy};
    tick2_ = {t2.x - cx, t2.y - cy};
    seg1_ = {x1 - cx, y1 - cy};
    seg2_ = {x2 - cx, y2 - cy};
    // This replaces the whole matrix, so callers such as SetSize map their points first.
    matrix_ = ZpMath::TranslationMatrix(cx, cy);
    Update();
}

void ZmMark::SetSize(int32_t size) {
    gdi_point c = GetMappedCenter(), s1 = zm_map(*this, seg1_, {}), s2 = zm_map(*this, seg2_, {});
    SetMark(c.x, c.y, size, s1.x, s1.y, s2.x, s2.y, mark_kind_);
}

void ZmMark::SetKind(int32_t kind, int apply) {
    if (apply != 1) {
        angle_kind_ = kind;
        return;
    }
    gdi_point c = GetMappedCenter(), s1 = zm_map(*this, seg1_, {}), s2 = zm_map(*this, seg2_, {});
    SetMark(c.x, c.y, mark_size_, s1.x, s1.y, s2.x, s2.y, kind);
}

void ZmMark::Serialize(arc_archive& ar) {
    // Skips ZmAngle's and the ellipse's fields on purpose of the format: a stored mark has none of
    // them, and mark_radius_ is refilled from the size on loading.
    ZmFigure::Serialize(ar);
    zm_point(ar, mark_center_);
    zm_coordinates(ar, &mark_size_, 1);
    ar.i32(mark_kind_);
    for (gdi_point* p : {&seg1_, &seg2_, &tick1_, &tick2_})
        zm_point(ar, *p);
    if (ar.is_loading()) mark_radius_ = mark_size_;
}

void ZmMark::Flip(const gdi_point& a, const gdi_point& b) {
    gdi_point s1 = zm_mirror_point(a, b, zm_map(*this, seg1_, {}));
    gdi_point s2 = zm_mirror_point(a, b, zm_map(*this, seg2_, {}));
    SetMark(mark_center_.x, mark_center_.y, mark_size_, s1.x, s1.y, s2.x, s2.y, mark_kind_);
}

void ZmMark::ComputeBoundingRect() {
    zp_dpoint a = TransformPoint({double(tick1_.x), double(tick1_.y)}, matrix_);
    zp_dpoint b = TransformPoint({double(tick2_.x), double(tick2_.y)}, matrix_);
    // The tick may run in any direction, so its ends are put in order as corners. An upright tick
    // gives a rectangle of zero width.
    bounds_ = zm_normalized(gdi_rect{zp_trunc(a.x), zp_trunc(a.y), zp_trunc(b.x), zp_trunc(b.y)});
}

void ZmMark::Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                    int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) {
    if (seg1_ == gdi_point{}) return;
    zm_render_args args{dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees};
    gdi_point t1 = zm_map(*this, tick1_, args), t2 = zm_map(*this, tick2_, args);
    gdi_point s1 = zm_map(*this, seg1_, args), s2 = zm_map(*this, seg2_, args);
    int k = mark_kind_;
    if (k == 1 || k == 3) {
        dc->move_to(t1.x, t1.y);
        dc->line_to(t2.x, t2.y);
    }
    if (k == 2 || k == 4) {
        // The tick is turned level with the segment, copied at -20 and +40 along it, and turned
        // back, which leaves two strokes 60 apart. For kind 4 the strokes start 70 further in,
        // under the arrow head: with size 200 they run from -30 to 100 instead of from -100.
        double theta = AngleDegreesCeil(s1.x, s1.y, s2.x, s2.y) * std::numbers::pi / 180.0;
        gdi_point a1 = turned(s1, theta, t1.x, t1.y), a2 = turned(s1, theta, t2.x, t2.y);
        int32_t rise = k == 4 ? 70 : 0;
        for (int32_t off : {-20, 40}) {
            gdi_point from = turned(s1, -theta, double(a1.x) + off, double(a1.y) + rise);
            gdi_point to = turned(s1, -theta, double(a2.x) + off, a2.y);
            dc->move_to(from.x, from.y);
            dc->line_to(to.x, to.y);
        }
    }
    if (k == 3 || k == 4) {
        // Turns the head so that its tip is the tick's first end and its base lies 100 units
        // toward the second, 120 wide.
        double theta = DirectionAngle(t1.x, t1.y, t2.x, t2.y) - std::numbers::pi / 2;
        std::vector<gdi_point> tri = {t1, turned(t1, theta, t1.x - 60.0, t1.y + 100.0),
                                      turned(t1, theta, t1.x + 60.0, t1.y + 100.0)};
        filled(dc, line_colour_, tri, styled_mode(mode), line_style_, line_width_);
    }
}
