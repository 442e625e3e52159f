#include "platform/gdi/gdi_dc.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>
#include <utility>

#include "platform/gdi/gdi_geometry.h"
#include "platform/text/encoding.h"

namespace {

constexpr int32_t kFar = 1 << 30;

int region_kind(const gdi_region& r) {
    if (r.empty()) return 1;
    return r.bands().size() == 1 && r.band_at(0).spans.size() == 2 ? 2 : 3;
}

int32_t round_to_int(double v) {
    return gdi_round_clamped(v, double(kFar));
}

}  // namespace

bool gdi_brush::operator==(const gdi_brush& o) const {
    if (style != o.style || color != o.color || hatch != o.hatch) return false;
    if (pattern == o.pattern) return true;
    return pattern && o.pattern && *pattern == *o.pattern;
}

double gdi_device_text::total_advance() const {
    return std::accumulate(advances.begin(), advances.end(), 0.0);
}

gdi_dc::gdi_dc(const gdi_device_caps& caps) {
    state_.mapping.caps = caps;
}

gdi_dc::~gdi_dc() = default;

// ---- state stack ----

int gdi_dc::save_dc() {
    saved_.push_back(state_);
    device_saved();
    return int(saved_.size());
}

bool gdi_dc::restore_dc(int which) {
    int level = int(saved_.size());
    int target = which < 0 ? level + which + 1 : which;
    if (which == 0 || target < 1 || target > level) return false;
    int count = level - target + 1;
    state_ = saved_[size_t(target - 1)];
    saved_.resize(size_t(target - 1));
    device_restored(count);
    device_clip_changed();
    return true;
}

// ---- mapping ----

int gdi_dc::set_map_mode(int mode) {
    return gdi_mapping_set_mode(state_.mapping, mode);
}

gdi_point gdi_dc::set_window_org(int32_t x, int32_t y) {
    return std::exchange(state_.mapping.window_org, gdi_point{x, y});
}

gdi_point gdi_dc::set_viewport_org(int32_t x, int32_t y) {
    return std::exchange(state_.mapping.viewport_org, gdi_point{x, y});
}

gdi_point gdi_dc::offset_window_org(int32_t dx, int32_t dy) {
    gdi_point o = state_.mapping.window_org;
    return set_window_org(o.x + dx, o.y + dy);
}

gdi_point gdi_dc::offset_viewport_org(int32_t dx, int32_t dy) {
    gdi_point o = state_.mapping.viewport_org;
    return set_viewport_org(o.x + dx, o.y + dy);
}

gdi_size gdi_dc::set_window_ext(int32_t cx, int32_t cy) {
    gdi_size old = window_ext();
    gdi_mapping_set_window_ext(state_.mapping, cx, cy);
    return old;
}

gdi_size gdi_dc::set_viewport_ext(int32_t cx, int32_t cy) {
    gdi_size old = viewport_ext();
    gdi_mapping_set_viewport_ext(state_.mapping, cx, cy);
    return old;
}

void gdi_dc::lp_to_dp(std::span<gdi_point> points) const {
    for (auto& p : points) {
        gdi_pointf d = to_device(p.x, p.y);
        p = {round_to_int(d.x), round_to_int(d.y)};
    }
}

void gdi_dc::dp_to_lp(std::span<gdi_point> points) const {
    for (auto& p : points) {
        gdi_pointf l = gdi_mapping_to_logical(state_.mapping, p.x, p.y);
        p = {round_to_int(l.x), round_to_int(l.y)};
    }
}

// ---- objects and attributes ----

gdi_pen gdi_dc::select_pen(const gdi_pen& pen) {
    return std::exchange(state_.pen, pen);
}
gdi_brush gdi_dc::select_brush(const gdi_brush& brush) {
    return std::exchange(state_.brush, brush);
}
gdi_font gdi_dc::select_font(const gdi_font& font) {
    return std::exchange(state_.font, font);
}
gdi_color gdi_dc::set_text_color(gdi_color c) {
    return std::exchange(state_.text_color, c & 0xFFFFFF);
}
gdi_color gdi_dc::set_bk_color(gdi_color c) {
    return std::exchange(state_.bk_color, c & 0xFFFFFF);
}

int gdi_dc::set_bk_mode(int mode) {
    if (mode != GDI_TRANSPARENT && mode != GDI_OPAQUE) return 0;
    return std::exchange(state_.bk_mode, mode);
}

uint32_t gdi_dc::set_text_align(uint32_t align) {
    return std::exchange(state_.text_align, align);
}

int gdi_dc::set_rop2(int mode) {
    if (mode < GDI_R2_BLACK || mode > GDI_R2_WHITE) return 0;
    return std::exchange(state_.rop2, mode);
}

int gdi_dc::set_poly_fill_mode(int mode) {
    if (mode != GDI_ALTERNATE && mode != GDI_WINDING) return 0;
    return std::exchange(state_.poly_fill_mode, mode);
}

double gdi_dc::set_miter_limit(double limit) {
    if (!(limit >= 1) || !std::isfinite(limit)) return 0;
    return std::exchange(state_.miter_limit, limit);
}

double gdi_dc::device_pen_width() const {
    if (state_.pen.width <= 0) return 0;
    return std::fabs(state_.pen.width * gdi_mapping_scale_x(state_.mapping));
}

uint32_t gdi_dc::effective_pen_style() const {
    uint32_t s = state_.pen.style & GDI_PS_STYLE_MASK;
    if (s >= GDI_PS_DASH && s <= GDI_PS_DASHDOTDOT && state_.pen.width > 1 && !(state_.pen.style & GDI_PS_GEOMETRIC))
        return GDI_PS_SOLID;
    if (s == GDI_PS_INSIDEFRAME) return GDI_PS_SOLID;
    if (s == GDI_PS_USERSTYLE) return device_user_dashes().empty() ? GDI_PS_SOLID : GDI_PS_USERSTYLE;
    return s > GDI_PS_INSIDEFRAME ? GDI_PS_SOLID : s;
}

std::vector<double> gdi_dc::device_user_dashes() const {
    const gdi_pen& p = state_.pen;
    if ((p.style & GDI_PS_STYLE_MASK) != GDI_PS_USERSTYLE || p.user_style.empty()) return {};
    const bool geometric = (p.style & GDI_PS_GEOMETRIC) != 0;
    const double scale = geometric ? std::fabs(gdi_mapping_scale_x(state_.mapping)) : 1;
    std::vector<double> out;
    double total = 0;
    // A pattern of an odd count runs twice, dashes and gaps changing places.
    const size_t n = p.user_style.size() % 2 ? 2 * p.user_style.size() : p.user_style.size();
    for (size_t i = 0; i < n; ++i) {
        const double d = std::min(double(p.user_style[i % p.user_style.size()]) * scale, 1e7);
        out.push_back(d);
        total += d;
    }
    // A pattern of nothing but empty lengths draws the line whole.
    if (!(total > 0)) out.clear();
    return out;
}

gdi_device_font gdi_dc::device_font() const {
    gdi_device_font f;
    f.font = state_.font;
    f.height = state_.font.height * std::fabs(gdi_mapping_scale_y(state_.mapping));
    f.width = state_.font.width * std::fabs(gdi_mapping_scale_x(state_.mapping));
    return f;
}

gdi_font_engine& gdi_dc::font_engine() {
    return gdi_simple_font_engine();
}

std::unique_ptr<gdi_dc> gdi_dc::create_compatible_dc(gdi_bitmap&) {
    return nullptr;
}

// ---- conversions ----

gdi_rectf gdi_dc::device_box(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
    gdi_pointf a = to_device(left, top), b = to_device(right, bottom);
    return {a.x, a.y, b.x, b.y};
}

std::vector<gdi_pointf> gdi_dc::device_points(std::span<const gdi_point> points) const {
    std::vector<gdi_pointf> out;
    out.reserve(points.size());
    for (auto p : points)
        out.push_back(to_device(p.x, p.y));
    return out;
}

// ---- paths ----

void gdi_dc::path_add_line(gdi_pointf from, gdi_pointf to) {
    if (path_.empty() || path_.back().closed || path_.back().points.empty() ||
        !(path_.back().points.back() == from))
        path_.push_back({{from}, false});
    path_.back().points.push_back(to);
}

void gdi_dc::path_add_points(std::span<const gdi_pointf> points, bool closed) {
    if (points.empty()) return;
    path_.push_back({{points.begin(), points.end()}, closed});
}

void gdi_dc::path_add_figure(std::vector<gdi_pointf> points) {
    if (!points.empty()) path_.push_back({std::move(points), true});
}

bool gdi_dc::begin_path() {
    path_.clear();
    in_path_ = true;
    path_done_ = false;
    return true;
}

bool gdi_dc::end_path() {
    if (!in_path_) return false;
    in_path_ = false;
    path_done_ = true;
    return true;
}

bool gdi_dc::abort_path() {
    path_.clear();
    in_path_ = false;
    path_done_ = false;
    return true;
}

bool gdi_dc::close_figure() {
    if (!in_path_ || path_.empty() || path_.back().closed) return false;
    path_.back().closed = true;
    return true;
}

bool gdi_dc::stroke_path() {
    if (!path_done_) return false;
    if (!state_.pen.is_null())
        for (const auto& f : path_)
            device_polyline(f.points, f.closed);
    abort_path();
    return true;
}

bool gdi_dc::fill_path() {
    if (!path_done_) return false;
    std::vector<std::vector<gdi_pointf>> polys;
    for (const auto& f : path_)
        polys.push_back(f.points);
    if (!state_.brush.is_null()) device_polygons(polys, state_.poly_fill_mode, true, false);
    abort_path();
    return true;
}

bool gdi_dc::stroke_and_fill_path() {
    if (!path_done_) return false;
    std::vector<std::vector<gdi_pointf>> polys;
    for (const auto& f : path_)
        polys.push_back(f.points);
    if (!state_.brush.is_null()) device_polygons(polys, state_.poly_fill_mode, true, false);
    if (!state_.pen.is_null())
        for (const auto& f : path_)
            device_polyline(f.points, true);
    abort_path();
    return true;
}

std::optional<gdi_region> gdi_dc::path_to_region() {
    if (!path_done_) return std::nullopt;
    std::vector<std::vector<gdi_pointf>> polys;
    for (const auto& f : path_)
        polys.push_back(f.points);
    abort_path();
    return gdi_region_from_polygons(polys, state_.poly_fill_mode);
}

bool gdi_dc::select_clip_path(int mode) {
    auto r = path_to_region();
    if (!r) return false;
    return select_clip_region(&*r, mode) != 0;
}

// ---- lines and figures ----

gdi_point gdi_dc::move_to(int32_t x, int32_t y) {
    gdi_point old = std::exchange(state_.position, gdi_point{x, y});
    if (!in_path_) device_move(to_device(x, y));
    return old;
}

bool gdi_dc::line_to(int32_t x, int32_t y) {
    gdi_pointf from = to_device(state_.position.x, state_.position.y), to = to_device(x, y);
    state_.position = {x, y};
    if (in_path_)
        path_add_line(from, to);
    else if (!state_.pen.is_null())
        device_line(from, to);
    else
        device_move(to);
    return true;
}

bool gdi_dc::polyline(std::span<const gdi_point> points) {
    if (points.size() < 2) return false;
    auto pts = device_points(points);
    if (in_path_)
        path_add_points(pts, false);
    else if (!state_.pen.is_null())
        device_polyline(pts, false);
    return true;
}

bool gdi_dc::polyline_to(std::span<const gdi_point> points) {
    if (points.empty()) return false;
    std::vector<gdi_pointf> pts{to_device(state_.position.x, state_.position.y)};
    for (auto p : points)
        pts.push_back(to_device(p.x, p.y));
    state_.position = points.back();
    if (in_path_) {
        for (size_t i = 1; i < pts.size(); ++i)
            path_add_line(pts[i - 1], pts[i]);
    } else {
        if (!state_.pen.is_null()) device_polyline(pts, false);
        device_move(pts.back());
    }
    return true;
}

bool gdi_dc::polygon(std::span<const gdi_point> points) {
    if (points.size() < 2) return false;
    auto pts = device_points(points);
    if (in_path_) {
        path_add_figure(std::move(pts));
        return true;
    }
    std::vector<std::vector<gdi_pointf>> polys{std::move(pts)};
    device_polygons(polys, state_.poly_fill_mode, !state_.brush.is_null(), !state_.pen.is_null());
    return true;
}

bool gdi_dc::poly_bezier(std::span<const gdi_point> points) {
    if (points.size() < 4 || (points.size() - 1) % 3 != 0) return false;
    auto pts = device_points(points);
    std::vector<gdi_pointf> flat{pts[0]};
    for (size_t i = 0; i + 3 < pts.size(); i += 3)
        gdi_bezier_points(pts[i], pts[i + 1], pts[i + 2], pts[i + 3], flatness(), flat);
    if (in_path_)
        path_add_points(flat, false);
    else if (!state_.pen.is_null())
        device_polyline(flat, false);
    return true;
}

bool gdi_dc::poly_bezier_to(std::span<const gdi_point> points) {
    if (points.empty() || points.size() % 3 != 0) return false;
    std::vector<gdi_pointf> flat{to_device(state_.position.x, state_.position.y)};
    auto pts = device_points(points);
    for (size_t i = 0; i + 2 < pts.size(); i += 3)
        gdi_bezier_points(flat.back(), pts[i], pts[i + 1], pts[i + 2], flatness(), flat);
    state_.position = points.back();
    if (in_path_) {
        for (size_t i = 1; i < flat.size(); ++i)
            path_add_line(flat[i - 1], flat[i]);
    } else {
        if (!state_.pen.is_null()) device_polyline(flat, false);
        device_move(flat.back());
    }
    return true;
}

namespace {

// A pen drawn inside the frame keeps its whole width within the box.
gdi_rectf inside_frame(const gdi_rectf& box, uint32_t style, double width) {
    if ((style & GDI_PS_STYLE_MASK) != GDI_PS_INSIDEFRAME || width <= 1) return box;
    gdi_rectf b = gdi_normalized(box);
    double h = width / 2;
    if (b.width() <= width || b.height() <= width) return box;
    return {b.left + h, b.top + h, b.right - h, b.bottom - h};
}

}  // namespace

bool gdi_dc::rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    gdi_rectf box = inside_frame(device_box(left, top, right, bottom), state_.pen.style, device_pen_width());
    if (in_path_) {
        path_add_figure(
            {{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}});
        return true;
    }
    device_rectangle(box);
    return true;
}

bool gdi_dc::round_rect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t ew, int32_t eh) {
    gdi_rectf box = inside_frame(device_box(left, top, right, bottom), state_.pen.style, device_pen_width());
    double w = std::fabs(ew * gdi_mapping_scale_x(state_.mapping));
    double h = std::fabs(eh * gdi_mapping_scale_y(state_.mapping));
    if (in_path_) {
        path_add_figure(gdi_round_rect_points(box, w, h, flatness()));
        return true;
    }
    device_round_rect(box, w, h);
    return true;
}

bool gdi_dc::ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    gdi_rectf box = inside_frame(device_box(left, top, right, bottom), state_.pen.style, device_pen_width());
    if (in_path_) {
        path_add_figure(gdi_ellipse_points(box, flatness()));
        return true;
    }
    device_ellipse(box);
    return true;
}

bool gdi_dc::arc_figure(int kind, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t xs,
                        int32_t ys, int32_t xe, int32_t ye) {
    gdi_rectf box = device_box(left, top, right, bottom);
    if (kind != GDI_ARC_OPEN) box = inside_frame(box, state_.pen.style, device_pen_width());
    gdi_pointf s = to_device(xs, ys), e = to_device(xe, ye);
    if (in_path_) {
        auto pts = gdi_arc_points(box, s, e, flatness());
        if (kind == GDI_ARC_PIE) pts.push_back({(box.left + box.right) / 2, (box.top + box.bottom) / 2});
        if (kind == GDI_ARC_OPEN)
            path_add_points(pts, false);
        else
            path_add_figure(std::move(pts));
        return true;
    }
    device_arc(kind, box, s, e);
    return true;
}

bool gdi_dc::arc(int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys, int32_t xe, int32_t ye) {
    return arc_figure(GDI_ARC_OPEN, l, t, r, b, xs, ys, xe, ye);
}

bool gdi_dc::chord(int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys, int32_t xe,
                   int32_t ye) {
    return arc_figure(GDI_ARC_CHORD, l, t, r, b, xs, ys, xe, ye);
}

bool gdi_dc::pie(int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys, int32_t xe, int32_t ye) {
    return arc_figure(GDI_ARC_PIE, l, t, r, b, xs, ys, xe, ye);
}

gdi_color gdi_dc::set_pixel(int32_t x, int32_t y, gdi_color c) {
    return device_set_pixel(to_device(x, y), c);
}

gdi_color gdi_dc::get_pixel(int32_t x, int32_t y) {
    return device_get_pixel(to_device(x, y));
}

gdi_color gdi_dc::device_get_pixel(gdi_pointf) {
    return GDI_CLR_INVALID;
}

// ---- default figures from the two basic primitives ----

void gdi_dc::device_rectangle(const gdi_rectf& box) {
    std::vector<std::vector<gdi_pointf>> polys{
        {{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}}};
    device_polygons(polys, GDI_ALTERNATE, !state_.brush.is_null(), !state_.pen.is_null());
}

void gdi_dc::device_round_rect(const gdi_rectf& box, double ew, double eh) {
    std::vector<std::vector<gdi_pointf>> polys{gdi_round_rect_points(box, ew, eh, flatness())};
    device_polygons(polys, GDI_ALTERNATE, !state_.brush.is_null(), !state_.pen.is_null());
}

void gdi_dc::device_ellipse(const gdi_rectf& box) {
    std::vector<std::vector<gdi_pointf>> polys{gdi_ellipse_points(box, flatness())};
    device_polygons(polys, GDI_ALTERNATE, !state_.brush.is_null(), !state_.pen.is_null());
}

void gdi_dc::device_arc(int kind, const gdi_rectf& box, gdi_pointf start, gdi_pointf end) {
    auto pts = gdi_arc_points(box, start, end, flatness());
    if (kind == GDI_ARC_OPEN) {
        if (!state_.pen.is_null()) device_polyline(pts, false);
        return;
    }
    if (kind == GDI_ARC_PIE) pts.push_back({(box.left + box.right) / 2, (box.top + box.bottom) / 2});
    std::vector<std::vector<gdi_pointf>> polys{std::move(pts)};
    device_polygons(polys, GDI_ALTERNATE, !state_.brush.is_null(), !state_.pen.is_null());
}

void gdi_dc::device_line(gdi_pointf from, gdi_pointf to) {
    gdi_pointf pts[2] = {from, to};
    device_polyline(pts, false);
}

void gdi_dc::device_move(gdi_pointf) {}

// ---- areas ----

bool gdi_dc::fill_rect(const gdi_rect& r, const gdi_brush& brush) {
    if (brush.is_null()) return true;
    gdi_rectf box = gdi_normalized(device_box(r.left, r.top, r.right, r.bottom));
    device_fill_rects({&box, 1}, brush, GDI_R2_COPYPEN);
    return true;
}

bool gdi_dc::fill_region(const gdi_region& logical_region, const gdi_brush& brush) {
    if (brush.is_null()) return true;
    std::vector<gdi_rectf> rects;
    for (const auto& r : logical_region.rects())
        rects.push_back(gdi_normalized(device_box(r.left, r.top, r.right, r.bottom)));
    if (!rects.empty()) device_fill_rects(rects, brush, GDI_R2_COPYPEN);
    return true;
}

bool gdi_dc::paint_region(const gdi_region& logical_region) {
    if (state_.brush.is_null()) return true;
    std::vector<gdi_rectf> rects;
    for (const auto& r : logical_region.rects())
        rects.push_back(gdi_normalized(device_box(r.left, r.top, r.right, r.bottom)));
    if (!rects.empty()) device_fill_rects(rects, state_.brush, state_.rop2);
    return true;
}

bool gdi_dc::pat_blt(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rop) {
    int mix = 0;
    switch (rop) {
        case GDI_PATCOPY:
            mix = GDI_R2_COPYPEN;
            break;
        case GDI_PATINVERT:
            mix = GDI_R2_XORPEN;
            break;
        case GDI_DSTINVERT:
            mix = GDI_R2_NOT;
            break;
        case GDI_BLACKNESS:
            mix = GDI_R2_BLACK;
            break;
        case GDI_WHITENESS:
            mix = GDI_R2_WHITE;
            break;
        default:
            return false;
    }
    gdi_rectf box = gdi_normalized(device_box(x, y, x + w, y + h));
    gdi_brush brush = state_.brush;
    if (mix == GDI_R2_BLACK || mix == GDI_R2_WHITE || mix == GDI_R2_NOT) brush = {GDI_BS_SOLID, 0, 0, {}};
    if (brush.is_null()) return true;
    device_fill_rects({&box, 1}, brush, mix);
    return true;
}

// ---- text ----

uint8_t gdi_dc::realised_charset() {
    if (state_.font.charset != GDI_DEFAULT_CHARSET) return state_.font.charset;
    return font_engine().realised_charset(device_font());
}

std::u16string gdi_dc::decode_bytes(std::string_view bytes) {
    return gdi_decode_bytes(bytes, realised_charset());
}

bool gdi_dc::text_out(int32_t x, int32_t y, std::u16string_view text) {
    return ext_text_out(x, y, 0, nullptr, text);
}

bool gdi_dc::text_out_bytes(int32_t x, int32_t y, std::string_view bytes) {
    return text_out(x, y, decode_bytes(bytes));
}

bool gdi_dc::ext_text_out(int32_t x, int32_t y, uint32_t options, const gdi_rect* rect,
                          std::u16string_view text, std::span<const int32_t> dx) {
    if (in_path_) return true;
    bool update = (state_.text_align & GDI_TA_UPDATECP) != 0;
    gdi_point ref = update ? state_.position : gdi_point{x, y};
    return draw_text_run(to_device(ref.x, ref.y), options, rect, text, dx, update);
}

bool gdi_dc::draw_text_run(gdi_pointf reference, uint32_t options, const gdi_rect* rect,
                           std::u16string_view text, std::span<const int32_t> dx, bool update_position) {
    gdi_device_text t;
    const gdi_device_font font = device_font();
    if (prepare_text_run(t, font, font_engine().metrics(font), reference, options, rect, text, dx, update_position))
        device_text(t);
    return true;
}

bool gdi_dc::prepare_text_run(gdi_device_text& t, const gdi_device_font& font, const gdi_font_metrics& metrics,
                              gdi_pointf reference, uint32_t options, const gdi_rect* rect,
                              std::u16string_view text, std::span<const int32_t> dx, bool update_position) {
    t.font = font;
    auto& engine = font_engine();
    t.metrics = metrics;
    t.text.assign(text);
    t.advances.clear();
    if (!dx.empty()) {
        double sx = std::fabs(gdi_mapping_scale_x(state_.mapping));
        for (size_t i = 0; i < text.size(); ++i)
            t.advances.push_back(i < dx.size() ? dx[i] * sx : 0);
    } else if (options & GDI_ETO_GLYPH_INDEX) {
        engine.glyph_advances(t.font, text, t.advances);
        t.advances.resize(text.size(), 0);
    } else {
        engine.advances(t.font, text, t.advances);
        t.advances.resize(text.size(), 0);
    }
    t.angle = state_.font.escapement / 10.0;
    double a = t.angle * std::numbers::pi / 180;
    // Along the baseline and down from it, on a page whose y axis points down.
    gdi_pointf along{std::cos(a), -std::sin(a)}, down{std::sin(a), std::cos(a)};
    double total = t.total_advance();
    double shift = 0;
    switch (state_.text_align & GDI_TA_HORZ_MASK) {
        case GDI_TA_CENTER:
            shift = -total / 2;
            break;
        case GDI_TA_RIGHT:
            shift = -total;
            break;
    }
    double drop = 0;
    switch (state_.text_align & GDI_TA_VERT_MASK) {
        case GDI_TA_BASELINE:
            drop = 0;
            break;
        case GDI_TA_BOTTOM:
            drop = -t.metrics.descent;
            break;
        default:
            drop = t.metrics.ascent;
            break;
    }
    t.origin = {reference.x + along.x * shift + down.x * drop, reference.y + along.y * shift + down.y * drop};
    t.options = options & (GDI_ETO_OPAQUE | GDI_ETO_CLIPPED);
    t.rect = {};
    if (rect)
        t.rect = gdi_normalized(device_box(rect->left, rect->top, rect->right, rect->bottom));
    else
        t.options = 0;
    t.options |= options & GDI_ETO_GLYPH_INDEX;
    if (update_position) {
        double move = (state_.text_align & GDI_TA_HORZ_MASK) == GDI_TA_CENTER  ? 0
                      : (state_.text_align & GDI_TA_HORZ_MASK) == GDI_TA_RIGHT ? -total
                                                                               : total;
        gdi_pointf end{reference.x + along.x * move, reference.y + along.y * move};
        gdi_pointf l = gdi_mapping_to_logical(state_.mapping, end.x, end.y);
        state_.position = {round_to_int(l.x), round_to_int(l.y)};
    }
    return !(t.text.empty() && !(t.options & GDI_ETO_OPAQUE));
}

bool gdi_dc::text_out_each(std::span<const gdi_text_at> texts) {
    if (in_path_ || texts.empty()) return true;
    const bool update = (state_.text_align & GDI_TA_UPDATECP) != 0;
    const gdi_device_font font = device_font();
    const gdi_font_metrics metrics = font_engine().metrics(font);
    if (runs_.size() < texts.size()) runs_.resize(texts.size());
    std::size_t n = 0;
    for (const gdi_text_at& at : texts) {
        const gdi_point ref = update ? state_.position : gdi_point{at.x, at.y};
        if (prepare_text_run(runs_[n], font, metrics, to_device(ref.x, ref.y), 0, nullptr, at.text, {}, update)) ++n;
    }
    if (n > 0) device_texts(std::span<const gdi_device_text>(runs_.data(), n));
    return true;
}

void gdi_dc::device_texts(std::span<const gdi_device_text> texts) {
    for (const gdi_device_text& t : texts)
        device_text(t);
}

gdi_size gdi_dc::text_extent(std::u16string_view text) {
    gdi_device_font f = device_font();
    auto& engine = font_engine();
    std::vector<double> adv;
    engine.advances(f, text, adv);
    gdi_font_metrics m = engine.metrics(f);
    double total = std::accumulate(adv.begin(), adv.end(), 0.0);
    double sx = std::fabs(gdi_mapping_scale_x(state_.mapping)),
           sy = std::fabs(gdi_mapping_scale_y(state_.mapping));
    return {round_to_int(total / sx), round_to_int((m.ascent + m.descent) / sy)};
}

gdi_text_metrics gdi_dc::text_metrics() {
    gdi_font_metrics m = font_engine().metrics(device_font());
    double sx = std::fabs(gdi_mapping_scale_x(state_.mapping)),
           sy = std::fabs(gdi_mapping_scale_y(state_.mapping));
    gdi_text_metrics t;
    t.ascent = round_to_int(m.ascent / sy);
    t.descent = round_to_int(m.descent / sy);
    t.height = t.ascent + t.descent;
    t.internal_leading = round_to_int(m.internal_leading / sy);
    t.external_leading = round_to_int(m.external_leading / sy);
    t.ave_char_width = round_to_int(m.ave_char_width / sx);
    t.max_char_width = round_to_int(m.max_char_width / sx);
    t.weight = state_.font.weight;
    t.italic = state_.font.italic;
    t.charset = realised_charset();
    t.pitch_and_family = m.fixed_pitch ? 0 : GDI_TMPF_FIXED_PITCH;
    return t;
}

int gdi_dc::draw_text(std::u16string_view text, gdi_rect& rect, uint32_t format) {
    gdi_size ext = text_extent(text);
    if (format & GDI_DT_CALCRECT) {
        rect.right = rect.left + ext.cx;
        rect.bottom = rect.top + ext.cy;
        return ext.cy;
    }
    int32_t x = rect.left, y = rect.top;
    if (format & GDI_DT_CENTER)
        x = rect.left + (rect.width() - ext.cx) / 2;
    else if (format & GDI_DT_RIGHT)
        x = rect.right - ext.cx;
    if (format & GDI_DT_VCENTER)
        y = rect.top + (rect.height() - ext.cy) / 2;
    else if (format & GDI_DT_BOTTOM)
        y = rect.bottom - ext.cy;
    save_dc();
    set_text_align(GDI_TA_LEFT | GDI_TA_TOP);
    if (!(format & GDI_DT_NOCLIP)) intersect_clip_rect(rect.left, rect.top, rect.right, rect.bottom);
    text_out(x, y, text);
    restore_dc(-1);
    return ext.cy;
}

// ---- clipping ----

namespace {

gdi_region surface_region(const gdi_device_caps& caps) {
    if (caps.width_px > 0 && caps.height_px > 0) return gdi_region({0, 0, caps.width_px, caps.height_px});
    return gdi_region({-kFar, -kFar, kFar, kFar});
}

gdi_rect rounded(const gdi_rectf& r) {
    gdi_rectf n = gdi_normalized(r);
    return {round_to_int(n.left), round_to_int(n.top), round_to_int(n.right), round_to_int(n.bottom)};
}

}  // namespace

void gdi_dc::set_clip(std::optional<gdi_region> clip) {
    state_.clip = std::move(clip);
    device_clip_changed();
}

int gdi_dc::intersect_clip_rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    device_intersect_clip({left, top, right, bottom});
    gdi_region r(rounded(device_box(left, top, right, bottom)));
    set_clip(state_.clip ? gdi_region_combine(*state_.clip, r, GDI_RGN_AND) : r);
    return region_kind(*state_.clip);
}

int gdi_dc::exclude_clip_rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    gdi_region r(rounded(device_box(left, top, right, bottom)));
    gdi_region base = state_.clip ? *state_.clip : surface_region(caps());
    gdi_region result = gdi_region_combine(base, r, GDI_RGN_DIFF);
    device_select_clip(&result, GDI_RGN_COPY);
    set_clip(std::move(result));
    return region_kind(*state_.clip);
}

int gdi_dc::select_clip_region(const gdi_region* device_region, int mode) {
    if (mode < GDI_RGN_AND || mode > GDI_RGN_COPY) return 0;
    if (!device_region) {
        if (mode != GDI_RGN_COPY) return 0;
        device_select_clip(nullptr, mode);
        set_clip(std::nullopt);
        return 3;
    }
    device_select_clip(device_region, mode);
    if (mode == GDI_RGN_COPY) {
        set_clip(*device_region);
    } else {
        gdi_region base = state_.clip ? *state_.clip : surface_region(caps());
        set_clip(gdi_region_combine(base, *device_region, mode));
    }
    return region_kind(*state_.clip);
}

gdi_rect gdi_dc::clip_box() const {
    gdi_rect d = state_.clip ? state_.clip->bounding_box() : surface_region(caps()).bounding_box();
    gdi_pointf a = gdi_mapping_to_logical(state_.mapping, d.left, d.top);
    gdi_pointf b = gdi_mapping_to_logical(state_.mapping, d.right, d.bottom);
    return rounded({a.x, a.y, b.x, b.y});
}

// ---- bitmaps ----

bool gdi_dc::bit_blt(int32_t x, int32_t y, int32_t w, int32_t h, const gdi_bitmap& src, int32_t sx,
                     int32_t sy, uint32_t rop) {
    return stretch_blt(x, y, w, h, src, sx, sy, w, h, rop);
}

bool gdi_dc::stretch_blt(int32_t x, int32_t y, int32_t w, int32_t h, const gdi_bitmap& src, int32_t sx,
                         int32_t sy, int32_t sw, int32_t sh, uint32_t rop) {
    switch (rop) {
        case GDI_PATCOPY:
        case GDI_PATINVERT:
        case GDI_DSTINVERT:
        case GDI_BLACKNESS:
        case GDI_WHITENESS:
            return pat_blt(x, y, w, h, rop);
        case GDI_SRCCOPY:
        case GDI_SRCAND:
        case GDI_SRCPAINT:
        case GDI_SRCINVERT:
        case GDI_NOTSRCCOPY:
        case GDI_ALPHA_OVER:
            break;
        default:
            return false;
    }
    if (sw == 0 || sh == 0 || w == 0 || h == 0) return false;
    // A mirrored source becomes a mirrored destination.
    if (sw < 0) {
        sx += sw;
        sw = -sw;
        x += w;
        w = -w;
    }
    if (sh < 0) {
        sy += sh;
        sh = -sh;
        y += h;
        h = -h;
    }
    // Only the part of the source inside the bitmap is transferred; the
    // destination shrinks with it.
    int64_t l = std::max<int64_t>(sx, 0), t = std::max<int64_t>(sy, 0);
    int64_t r = std::min<int64_t>(int64_t(sx) + sw, src.width),
            b = std::min<int64_t>(int64_t(sy) + sh, src.height);
    if (r <= l || b <= t) return false;
    double fx = double(w) / sw, fy = double(h) / sh;
    gdi_pointf p0 = to_device(x + (l - sx) * fx, y + (t - sy) * fy);
    gdi_pointf p1 = to_device(x + (r - sx) * fx, y + (b - sy) * fy);
    device_blt({p0.x, p0.y, p1.x, p1.y}, src, {int32_t(l), int32_t(t), int32_t(r), int32_t(b)}, rop);
    return true;
}
