/*
 * Builds ellipses and arcs as lists of whole-degree points around a local origin at the centre,
 * and maps them to the page when they are drawn. SetFrame fixes centre, corner, radii and matrix,
 * and must run before an outline is built from those radii. PointAt supplies the points for both
 * outline builders. ZmEllipse draws its mapped outline first and then leaves the centre point and
 * label to the base class. Flip works on the points themselves and writes the mirrored shape back
 * as a new outline with a plain translation.
 */
#include "editors/figure/shapes/shapes_ellipse.h"

#include <cmath>
#include <numbers>

#include "editors/figure/figure_services.h"
#include "editors/figure/shapes/shapes_common.h"

const arc_class ZmEllipse::klass{"ZmEllipse", 100, &ZmFigure::klass, []() -> arc_object* { return new ZmEllipse; }};

namespace {

// The face of the centre label and of the degree sign.
constexpr const char* kRomanFace = "Kelda Roman";

}  // namespace

ZmBaseEllipse::ZmBaseEllipse() = default;

gdi_point ZmBaseEllipse::PointAt(double cx, double cy, int32_t rx, int32_t ry, int a) {
    // The tangent has no finite value at 90 and 270 degrees, so these points come straight from
    // the radius.
    if (a == 90) return {zp_trunc(cx), zp_trunc(cy - ry)};
    if (a == 270) return {zp_trunc(cx), zp_trunc(cy + ry)};
    // A flat ellipse has no point at other angles: its outline stays at the
    // centre rather than reach undefined arithmetic.
    if (rx == 0 || ry == 0) return {zp_trunc(cx), zp_trunc(cy)};
    double t = std::tan(a * std::numbers::pi / 180.0);
    double r2x = double(rx) * rx, r2y = double(ry) * ry;
    // Intersects the ellipse with the ray at the true angle a, not at the ellipse's parameter.
    // With rx = 200, ry = 100 and a = 45, dx and dy both come to about 89, so the point does lie
    // on the diagonal.
    double dx = double(rx) * ry / std::sqrt(r2x * t * t + r2y);
    if (a >= 91 && a <= 269) dx = -dx;
    double q = 1.0 - dx * dx / r2x;
    // Near 0 and 180 degrees rounding can push q just below 0, which would make the root a NaN.
    double dy = ry * std::sqrt(q > 0 ? q : 0.0);
    // y grows downwards, so the angles of the upper half need a negative offset.
    if (a < 180) dy = -dy;
    return {zp_trunc(cx + dx), zp_trunc(cy + dy)};
}

void ZmBaseEllipse::BuildOutline(double cx, double cy, double rx, double ry, int start, int end) {
    outline_.clear();
    if (end == 0) end = 360;
    int span = end - start;
    // An arc may pass through 0 degrees: start 300 and end 60 give a span of 120, and so 121
    // points from 300 through 359 and 0 to 60.
    if (start > end) span += 360;
    int32_t ox = zp_trunc(cx), oy = zp_trunc(cy), irx = zp_trunc(rx), iry = zp_trunc(ry);
    for (int k = 0; k <= span; ++k) {
        int a = start + k;
        if (a >= 360) a -= 360;
        gdi_point p = PointAt(cx, cy, irx, iry, a);
        outline_.push_back({p.x - ox, p.y - oy});
    }
}

void ZmBaseEllipse::BuildArcInto(std::vector<gdi_point>& out, double cx, double cy, double rx, double ry, int start,
                                 int end) {
    out.clear();
    if (end == 0) end = 360;
    int span = end - start;
    if (start > end) span += 360;
    int32_t ox = zp_trunc(cx), oy = zp_trunc(cy), irx = zp_trunc(rx), iry = zp_trunc(ry);
    // Stops before span, so a full turn has 360 points and its start is not repeated as in
    // BuildOutline.
    for (int k = 0; k < span; ++k) {
        int a = start + k;
        if (a >= 361) a -= 360;
        gdi_point p = PointAt(cx, cy, irx, iry, a);
        out.push_back({p.x - ox, p.y - oy});
    }
}

void ZmBaseEllipse::SetFrame(int32_t cx, int32_t cy, int32_t px, int32_t py) {
    corner_ = {px, py};
    center_ = {cx, cy};
    matrix_ = ZpMath::TranslationMatrix(cx, cy);
    // The corner may lie on any side of the centre, and the subtraction in double cannot overflow.
    // Centre (100, 100) and corner (40, 180) give radii 60 and 80.
    radius_x_ = zp_trunc(std::fabs(double(px) - cx));
    radius_y_ = zp_trunc(std::fabs(double(py) - cy));
}

gdi_point ZmBaseEllipse::GetMappedCenter() const {
    gdi_point c;
    LocalToWorld(c, {0, 0});
    return c;
}

int ZmBaseEllipse::GetMappedBoundingRect(gdi_rect& out) const {
    // The box is derived from one corner alone, which describes the figure only while it is
    // axis-parallel. The caller must check the result, as out is left untouched here.
    if (transformed_) return 0;
    gdi_point p = zm_map(*this, {corner_.x - center_.x, corner_.y - center_.y}, {});
    gdi_point q = GetMappedCenter();
    // The opposite corner is the first one mirrored through the centre: (40, 180) about (100, 100)
    // gives (160, 20).
    out = zm_normalized(gdi_rect{p.x, p.y, 2 * q.x - p.x, 2 * q.y - p.y});
    return 1;
}

void ZmBaseEllipse::AppendMappedOutline(std::vector<gdi_point>& out) const {
    for (gdi_point p : outline_)
        out.push_back(zm_map(*this, p, {}));
}

gdi_point ZmBaseEllipse::NearestPoint(const gdi_point* points, int count, int32_t x, int32_t y, int& index) {
    // index is not written here, so the caller should give it a value beforehand.
    if (!points || count <= 0) return {0, 0};
    int best = 0;
    double best_d = Distance(points[0].x, points[0].y, x, y);
    for (int i = 1; i < count; ++i) {
        double d = Distance(points[i].x, points[i].y, x, y);
        // The strict comparison keeps the first of equal points; in a 361-point outline the shared
        // start and end yield index 0.
        if (d < best_d) best_d = d, best = i;
    }
    index = best;
    return points[best];
}

void ZmBaseEllipse::SetCenterPointVisible(int on) {
    center_visible_ = on;
    Update();
}
void ZmBaseEllipse::SetCenterPointSize(int32_t size) {
    center_size_ = size;
    Update();
}
void ZmBaseEllipse::SetSymbolVisible(int on) {
    symbol_visible_ = on;
    Update();
}
void ZmBaseEllipse::SetCenterLabel(const std::string& label) {
    label_ = label;
    Update();
}

void ZmBaseEllipse::Serialize(arc_archive& ar) {
    ZmFigure::Serialize(ar);
    int32_t n = int32_t(outline_.size());
    if (ar.is_storing()) ar.put_i32(n);
    else n = ar.get_i32();
    zm_point(ar, center_);
    zm_point(ar, corner_);
    int32_t radii[2] = {radius_x_, radius_y_};
    zm_coordinates(ar, radii, 2);
    radius_x_ = radii[0];
    radius_y_ = radii[1];
    zm_point_list(ar, outline_, n);
    // Applies in both directions: storing for an older version ends after the points, and loading
    // one resets the fields it does not hold.
    if (zm_context(ar).version < 105) {
        if (ar.is_loading()) {
            center_visible_ = 0;
            center_size_ = 80;
            symbol_visible_ = 0;
            label_ = "O";
        }
        return;
    }
    ar.i32(center_visible_);
    int32_t size = center_size_;
    zm_coordinates(ar, &size, 1);
    center_size_ = size;
    ar.i32(symbol_visible_);
    ar.string(label_);
}

void ZmBaseEllipse::Render(int mode, int32_t, int32_t, int32_t, int32_t, float, float, int32_t, int32_t, float,
                           gdi_dc* dc) {
    if (!center_visible_) return;
    // The centre point stays where the figure is, not where a drag is.
    gdi_point c = GetMappedCenter();
    DrawCenterPoint(mode, c.x, c.y, dc);
    if (symbol_visible_) DrawCenterLabel(mode, c.x, c.y, dc);
}

void ZmBaseEllipse::DrawCenterPoint(int mode, int32_t x, int32_t y, gdi_dc* dc) {
    (void)mode;
    // The size is a radius, so 80 draws a circle 160 wide.
    int32_t d = center_size_;
    gdi_brush old = dc->select_brush(zm_solid_brush(line_colour_));
    dc->ellipse(x - d, y - d, x + d, y + d);
    dc->select_brush(old);
}

void ZmBaseEllipse::DrawCenterLabel(int mode, int32_t x, int32_t y, gdi_dc* dc) {
    int32_t w = line_width_, d = center_size_;
    // 25 points at the screen's resolution, which the view gives (so a
    // figure's size does not follow the monitor).
    double dpi = zm_view().device().caps().dpi_y;
    gdi_font font;
    font.face = kRomanFace;
    font.charset = GDI_DEFAULT_CHARSET;
    // At 96 dpi this is 333.3, rounded to 333; a negative height asks GDI for the character height
    // without internal leading.
    font.height = -int32_t(std::lround(2500.0 * dpi / 720.0));
    gdi_font old_font = dc->select_font(font);
    std::u16string text = dc->decode_bytes(label_);
    // Measured after the font is selected, since the extent depends on it.
    gdi_size ext = dc->text_extent(text);
    // The label sits to the lower right of the centre. With the centre at (0, 0), w = 10, d = 80
    // and a text of 200 by 300, the box is (10, 90) to (210, 390).
    gdi_rect box{x + w, y + w + d, x + w + ext.cx, y + w + d + ext.cy};
    if (mode == kZmRenderScreen || mode == kZmRenderPicture) {
        int old_bk = dc->set_bk_mode(GDI_TRANSPARENT);
        gdi_color old_colour = dc->set_text_color(line_colour_);
        dc->draw_text(text, box, GDI_DT_CENTER | GDI_DT_VCENTER | GDI_DT_SINGLELINE);
        dc->set_text_color(old_colour);
        dc->set_bk_mode(old_bk);
    } else {
        // In the other modes the text's box stands for the label, drawn with the caller's pen and
        // brush.
        dc->rectangle(box.left, box.top, box.right, box.bottom);
    }
    dc->select_font(old_font);
}

// ---- ellipse ----

ZmEllipse::ZmEllipse() {
    type_id_ = kTypeId;
}

void ZmEllipse::SetEllipse(int32_t cx, int32_t cy, int32_t px, int32_t py) {
    // Must come first, because BuildOutline is given the radii it sets.
    SetFrame(cx, cy, px, py);
    BuildOutline(cx, cy, radius_x_, radius_y_, 0, 360);
    Update();
}

void ZmEllipse::Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                       int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) {
    std::vector<gdi_point> pts =
        zm_map_points(*this, outline_, {dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees});
    zm_render_closed(mode, pts, line_style_, line_width_, dc);
    ZmBaseEllipse::Render(mode, dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees, dc);
    if (mode != kZmRenderBounds || outline_.empty()) return;
    // One snap point: the mean of the outline (its start counted twice).
    int64_t sx_sum = 0, sy_sum = 0;
    for (gdi_point p : outline_) {
        gdi_point w;
        LocalToWorld(w, p);
        sx_sum += w.x;
        sy_sum += w.y;
    }
    int64_t n = int64_t(outline_.size());
    ClearVertices();
    AddVertex({int32_t(sx_sum / n), int32_t(sy_sum / n)});
}

void ZmEllipse::Flip(const gdi_point& a, const gdi_point& b) {
    // The centre and the points must be mapped before matrix_ is replaced below, since both still
    // go through the old matrix.
    gdi_point c = zm_mirror_point(a, b, GetMappedCenter());
    std::vector<gdi_point> pts;
    AppendMappedOutline(pts);
    for (gdi_point& p : pts) {
        gdi_point m = zm_mirror_point(a, b, p);
        p = {m.x - c.x, m.y - c.y};
    }
    // The points already contain any earlier turn or scale, so the matrix has only the move to the
    // new centre left to do.
    outline_ = std::move(pts);
    matrix_ = ZpMath::TranslationMatrix(c.x, c.y);
    Update();
}

ZmFigure* ZmEllipse::Clone(ZmObject* source) {
    auto* copy = zm_new_like<ZmEllipse>(source, kTypeId);
    // source only chooses the type id; the geometry comes from this figure. The result is null
    // when the factory's figure is not a ZmEllipse.
    if (copy) copy->SetEllipse(center_.x, center_.y, corner_.x, corner_.y);
    return copy;
}
