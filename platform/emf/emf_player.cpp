#include "platform/emf/emf_player.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/emf/emf_picture_size.h"
#include "platform/emf/emf_play_recorded.h"
#include "platform/emf/emf_playback.h"
#include "platform/gdi/gdi_mapping.h"

namespace emf_playback {

bool affine::axis_aligned() const {
    const double scale = std::max({std::fabs(m11), std::fabs(m22), std::fabs(m12), std::fabs(m21)});
    return std::fabs(m12) <= scale * 1e-9 && std::fabs(m21) <= scale * 1e-9;
}

affine compose(const affine& a, const affine& b) {
    return {a.m11 * b.m11 + a.m12 * b.m21,  a.m11 * b.m12 + a.m12 * b.m22, a.m21 * b.m11 + a.m22 * b.m21,
            a.m21 * b.m12 + a.m22 * b.m22,  a.dx * b.m11 + a.dy * b.m21 + b.dx, a.dx * b.m12 + a.dy * b.m22 + b.dy};
}

namespace {

// The default state of a picture's device context: black one-pixel pen,
// white brush, the system font, black text on an opaque white background.
state initial_state(const gdi_device_caps& reference) {
    state s;
    s.page.caps = reference;
    s.font.stock = true;
    s.brush.brush = {GDI_BS_SOLID, 0xFFFFFF, 0, {}};
    return s;
}

affine of(const emf_xform& x) {
    return {x.m11, x.m12, x.m21, x.m22, x.dx, x.dy};
}

}  // namespace

player::player(const emf_file& file, gdi_dc& dc, const gdi_rect& dest) : file_(file), dc_(dc) {
    const emf_header& h = file.header;
    // Millimetres of the reference device, from the finer figure when given.
    const double mm_x = h.micrometers.cx > 0 ? h.micrometers.cx / 1000.0 : double(h.millimeters.cx);
    const double mm_y = h.micrometers.cy > 0 ? h.micrometers.cy / 1000.0 : double(h.millimeters.cy);
    gdi_device_caps reference;
    reference.mm_per_pixel_x = h.device.cx > 0 ? mm_x / h.device.cx : 1;
    reference.mm_per_pixel_y = h.device.cy > 0 ? mm_y / h.device.cy : 1;
    reference.dpi_x = 25.4 / reference.mm_per_pixel_x;
    reference.dpi_y = 25.4 / reference.mm_per_pixel_y;
    reference.width_px = h.device.cx;
    reference.height_px = h.device.cy;
    ref_x_ = reference.mm_per_pixel_x * 100;
    ref_y_ = reference.mm_per_pixel_y * 100;
    frame_w_ = double(h.frame.right) - h.frame.left;
    frame_h_ = double(h.frame.bottom) - h.frame.top;
    const gdi_pointf a = dc.to_device(dest.left, dest.top), b = dc.to_device(dest.right, dest.bottom);
    dest_device_ = {a.x, a.y, b.x, b.y};
    s_ = initial_state(reference);
    objects_.resize(h.handles);
}

void player::run() {
    base_level_ = dc_.save_dc();
    dc_.set_map_mode(GDI_MM_ANISOTROPIC);
    dc_.set_window_org(0, 0);
    dc_.set_viewport_org(0, 0);
    dc_.set_window_ext(int32_t(kTargetUnits), int32_t(kTargetUnits));
    dc_.set_viewport_ext(1, 1);
    // The picture draws within its rectangle, whose right and bottom pixels
    // belong to it as the frame's right and bottom edges do.
    auto unit = [](double v) { return gdi_round_clamped(v * kTargetUnits, kTargetLimit); };
    const gdi_rectf d = dest_device_;
    dc_.intersect_clip_rect(unit(std::min(d.left, d.right)), unit(std::min(d.top, d.bottom)),
                            unit(std::max(d.left, d.right) + 1), unit(std::max(d.top, d.bottom) + 1));
    start_clip_ = dc_.clip() ? *dc_.clip() : gdi_region({-(1 << 28), -(1 << 28), 1 << 28, 1 << 28});
    dc_.set_text_color(0);
    dc_.set_bk_color(0xFFFFFF);
    dc_.set_bk_mode(GDI_OPAQUE);
    dc_.set_text_align(GDI_TA_LEFT | GDI_TA_TOP);
    dc_.move_to(0, 0);
    for (size_t i = 1; i < file_.records.size(); ++i) {
        if (file_.records[i].type == EMR_EOF) break;
        play(file_.record(i));
    }
    if (in_path_) dc_.abort_path();
    dc_.restore_dc(base_level_);
}

// ---- transforms ----

const affine& player::to_device() {
    if (!transform_valid_) {
        const gdi_mapping& m = s_.page;
        const double sx = gdi_mapping_scale_x(m), sy = gdi_mapping_scale_y(m);
        const affine page{sx, 0, 0, sy, m.viewport_org.x - m.window_org.x * sx, m.viewport_org.y - m.window_org.y * sy};
        const emf_header& h = file_.header;
        const double kx = (dest_device_.right - dest_device_.left) / frame_w_;
        const double ky = (dest_device_.bottom - dest_device_.top) / frame_h_;
        const affine reference{ref_x_ * kx, 0, 0, ref_y_ * ky, dest_device_.left - h.frame.left * kx,
                               dest_device_.top - h.frame.top * ky};
        to_device_ = compose(compose(s_.world, page), reference);
        to_target_ = compose(to_device_, {kTargetUnits, 0, 0, kTargetUnits, 0, 0});
        transform_valid_ = true;
    }
    return to_device_;
}

const affine& player::to_target() {
    to_device();
    return to_target_;
}

gdi_pointf player::reference_to_device(double x, double y) const {
    const emf_header& h = file_.header;
    const double kx = (dest_device_.right - dest_device_.left) / frame_w_;
    const double ky = (dest_device_.bottom - dest_device_.top) / frame_h_;
    return {dest_device_.left + (x * ref_x_ - h.frame.left) * kx, dest_device_.top + (y * ref_y_ - h.frame.top) * ky};
}

gdi_point player::target_point(double x, double y) {
    const gdi_pointf p = to_target().apply(x, y);
    return {gdi_round_clamped(p.x, kTargetLimit), gdi_round_clamped(p.y, kTargetLimit)};
}

std::vector<gdi_point> player::target_points(std::span<const gdi_point> points) {
    std::vector<gdi_point> out;
    out.reserve(points.size());
    for (gdi_point p : points)
        out.push_back(target_point(p));
    return out;
}

double player::logical_length(double width) {
    const gdi_pointf v = to_device().vector(width, 0);
    return std::hypot(v.x, v.y);
}

// ---- the target's state ----

gdi_pen player::target_pen() {
    const pen_object& p = s_.pen;
    uint32_t kind = p.style & GDI_PS_STYLE_MASK;
    if (kind == GDI_PS_NULL) return {GDI_PS_NULL, 0, 0};
    // A user's dash style draws its own lengths (solid without them), the
    // alternate style as dots.
    if (kind == GDI_PS_USERSTYLE && p.dashes.empty()) kind = GDI_PS_SOLID;
    if (kind == GDI_PS_ALTERNATE) kind = GDI_PS_DOT;
    if (kind > GDI_PS_ALTERNATE) kind = GDI_PS_SOLID;
    const bool dashed = kind >= GDI_PS_DASH && kind <= GDI_PS_DASHDOTDOT;
    double width = p.cosmetic ? 0 : logical_length(p.width);
    if (dashed && !p.geometric) {
        // A dashed pen of the simple kind is one pixel wide; a wider one
        // draws solid.
        if (p.width <= 1)
            width = 0;
        else
            kind = GDI_PS_SOLID;
    }
    gdi_pen out;
    out.color = p.color;
    out.style = kind | (p.style & (GDI_PS_ENDCAP_MASK | GDI_PS_JOIN_MASK));
    if (p.geometric && (dashed || kind == GDI_PS_USERSTYLE)) out.style |= GDI_PS_GEOMETRIC;
    // A pen is as wide as the nearest whole device pixels, as the platform
    // realises it: a line of 1.1 pixels sets one row, not two.
    if (width > 1) width = std::round(std::min(width, kTargetLimit));
    out.width = width <= 1 ? 0 : gdi_round_clamped(width * kTargetUnits, kTargetLimit);
    if (kind == GDI_PS_USERSTYLE) {
        // A geometric pen's lengths are logical units of the picture, mapped
        // as its width is; a cosmetic pen's are the target's pixels.
        const double scale = p.geometric ? logical_length(1) * kTargetUnits : 1;
        for (uint32_t d : p.dashes)
            out.user_style.push_back(uint32_t(std::clamp(std::round(d * scale), 0.0, kTargetLimit)));
    }
    return out;
}

gdi_brush player::target_brush(const brush_object& b) {
    gdi_brush out = b.brush;
    if (out.style == GDI_BS_HATCHED && out.hatch > GDI_HS_DIAGCROSS) {
        // The solid colour hatches: the brush's own colour, the text colour
        // or the background colour.
        const uint32_t h = out.hatch;
        out.style = GDI_BS_SOLID;
        out.color = h == 8 || h == 9 ? s_.text_color : h == 10 || h == 11 ? s_.bk_color : out.color;
    }
    return out;
}

void player::realize() {
    dc_.select_pen(target_pen());
    dc_.select_brush(target_brush(s_.brush));
    dc_.set_text_color(s_.text_color);
    dc_.set_bk_color(s_.bk_color);
    dc_.set_bk_mode(s_.bk_mode);
    dc_.set_rop2(s_.rop2);
    dc_.set_poly_fill_mode(s_.fill_mode);
    dc_.set_miter_limit(s_.miter_limit);
    if (clip_dirty_) apply_clip();
}

// ---- objects ----

void player::select_stock(uint32_t index) {
    auto solid = [this](gdi_color c) { s_.brush.brush = {GDI_BS_SOLID, c, 0, {}}; };
    switch (index & 0x7FFFFFFF) {
        case 0: solid(0xFFFFFF); break;
        case 1: solid(0xC0C0C0); break;
        case 2: solid(0x808080); break;
        case 3: solid(0x404040); break;
        case 4: solid(0); break;
        case 5: s_.brush.brush = {GDI_BS_NULL, 0, 0, {}}; break;
        case 6: s_.pen = {GDI_PS_SOLID, 0, 0xFFFFFF, true, false}; break;
        case 7: s_.pen = {}; break;
        case 8: s_.pen = {GDI_PS_NULL, 0, 0, true, false}; break;
        case 18: solid(0xFFFFFF); break;  // the device context's own brush and pen
        case 19: s_.pen = {}; break;
        default:
            if ((index & 0x7FFFFFFF) >= 10 && (index & 0x7FFFFFFF) <= 17) s_.font = {gdi_font{}, true};
            break;
    }
}

void player::select(uint32_t index) {
    if (index & EMF_STOCK_FLAG) {
        select_stock(index);
        return;
    }
    if (index == 0 || index >= objects_.size()) return;
    const object& o = objects_[index];
    if (auto* p = std::get_if<pen_object>(&o)) s_.pen = *p;
    if (auto* b = std::get_if<brush_object>(&o)) s_.brush = *b;
    if (auto* f = std::get_if<font_object>(&o)) s_.font = *f;
}

bool player::play_object_record(emf_bytes rec, uint32_t type) {
    auto slot = [this](uint32_t index) -> object* {
        return index > 0 && index < objects_.size() ? &objects_[index] : nullptr;
    };
    uint32_t v = 0;
    switch (type) {
        case EMR_SELECTOBJECT:
            if (emf_decode_value(rec, v)) select(v);
            return true;
        case EMR_DELETEOBJECT:
            if (emf_decode_value(rec, v))
                if (object* o = slot(v)) *o = std::monostate{};
            return true;
        case EMR_CREATEPEN: {
            emr_create_pen cp;
            if (!emf_decode_create_pen(rec, cp)) return true;
            if (object* o = slot(cp.index))
                *o = pen_object{cp.pen.style & 0xFFFF, double(std::max(cp.pen.width, 0)), cp.pen.color,
                                cp.pen.width <= 0, false};
            return true;
        }
        case EMR_EXTCREATEPEN: {
            emr_ext_pen ep;
            if (!emf_decode_ext_pen(rec, ep)) return true;
            const bool geometric = (ep.style & GDI_PS_GEOMETRIC) != 0;
            if (object* o = slot(ep.index))
                *o = pen_object{ep.style & 0xFFFF, geometric ? double(std::min<uint32_t>(ep.width, INT32_MAX)) : 0,
                                ep.color, !geometric || ep.width == 0, geometric,
                                (ep.style & GDI_PS_STYLE_MASK) == GDI_PS_USERSTYLE ? ep.dashes
                                                                                   : std::vector<uint32_t>{}};
            return true;
        }
        case EMR_CREATEBRUSHINDIRECT: {
            if (rec.size() < 24) return true;
            emr_create_brush cb;
            cb.index = gdi_le32(rec, 8);
            const uint32_t style = gdi_le32(rec, 12);
            const gdi_color color = gdi_le32(rec, 16) & 0xFFFFFF;
            const uint32_t hatch = gdi_le32(rec, 20);
            gdi_brush b{style == GDI_BS_NULL ? GDI_BS_NULL : style == GDI_BS_HATCHED ? GDI_BS_HATCHED : GDI_BS_SOLID,
                        color, hatch, {}};
            if (object* o = slot(cb.index)) *o = brush_object{b};
            return true;
        }
        case EMR_CREATEMONOBRUSH: {
            emr_create_brush cb;
            if (emf_decode_create_mono_brush(rec, cb))
                if (object* o = slot(cb.index)) *o = brush_object{cb.brush};
            return true;
        }
        case EMR_CREATEDIBPATTERNBRUSHPT:
            create_dib_brush(rec);
            return true;
        case EMR_EXTCREATEFONTINDIRECTW: {
            emr_create_font cf;
            if (emf_decode_create_font(rec, cf))
                if (object* o = slot(cf.index)) *o = font_object{cf.font, false};
            return true;
        }
        case EMR_CREATEPALETTE:
        case EMR_CREATECOLORSPACE:
        case EMR_CREATECOLORSPACEW:
            if (emf_decode_value(rec, v))
                if (object* o = slot(v)) *o = other_object{};
            return true;
    }
    return false;
}

// ---- state records ----

void player::restore(int32_t which) {
    const int64_t depth = int64_t(saved_.size());
    // 64-bit: the count comes from the file and may be the most negative
    // 32-bit value.
    const int64_t level = which < 0 ? depth + int64_t(which) + 1 : int64_t(which);
    if (which == 0 || level < 1 || level > depth) return;
    const bool path = in_path_;
    s_ = saved_[size_t(level - 1)];
    saved_.resize(size_t(level - 1));
    in_path_ = path;
    transform_changed();
    clip_dirty_ = true;
    move_to_position();
}

bool player::play_state_record(emf_bytes rec, uint32_t type) {
    uint32_t v = 0;
    gdi_point p;
    switch (type) {
        case EMR_SETMAPMODE:
            if (emf_decode_value(rec, v)) gdi_mapping_set_mode(s_.page, int(v));
            transform_changed();
            return true;
        case EMR_SETWINDOWEXTEX:
        case EMR_SETVIEWPORTEXTEX:
            if (emf_decode_point(rec, p)) {
                if (type == EMR_SETWINDOWEXTEX)
                    gdi_mapping_set_window_ext(s_.page, p.x, p.y);
                else
                    gdi_mapping_set_viewport_ext(s_.page, p.x, p.y);
            }
            transform_changed();
            return true;
        case EMR_SETWINDOWORGEX:
        case EMR_SETVIEWPORTORGEX:
            if (emf_decode_point(rec, p)) (type == EMR_SETWINDOWORGEX ? s_.page.window_org : s_.page.viewport_org) = p;
            transform_changed();
            return true;
        case EMR_SCALEWINDOWEXTEX:
        case EMR_SCALEVIEWPORTEXTEX: {
            int32_t f[4];
            if (!emf_decode_values(rec, 8, f, 4) || f[1] == 0 || f[3] == 0) return true;
            gdi_mapping& m = s_.page;
            const bool window = type == EMR_SCALEWINDOWEXTEX;
            const double x = (window ? m.window_ext_x : m.viewport_ext_x) * f[0] / f[1];
            const double y = (window ? m.window_ext_y : m.viewport_ext_y) * f[2] / f[3];
            const int32_t ix = gdi_round_clamped(x, 2e9), iy = gdi_round_clamped(y, 2e9);
            if (window)
                gdi_mapping_set_window_ext(m, ix, iy);
            else
                gdi_mapping_set_viewport_ext(m, ix, iy);
            transform_changed();
            return true;
        }
        case EMR_SETWORLDTRANSFORM:
        case EMR_MODIFYWORLDTRANSFORM: {
            emf_xform x;
            if (!emf_decode_xform(rec, x, v)) return true;
            const affine a = of(x);
            if (v == 1)
                s_.world = {};
            else if (!(std::fabs(a.det()) > 0))
                return true;  // a transform that flattens the picture is refused, as the platform does
            else if (v == 2)
                s_.world = compose(a, s_.world);
            else if (v == 3)
                s_.world = compose(s_.world, a);
            else if (v == 4)
                s_.world = a;
            transform_changed();
            return true;
        }
        case EMR_SETBKMODE:
            if (emf_decode_value(rec, v) && (v == GDI_TRANSPARENT || v == GDI_OPAQUE)) s_.bk_mode = int(v);
            return true;
        case EMR_SETBKCOLOR:
            if (emf_decode_value(rec, v)) s_.bk_color = v & 0xFFFFFF;
            return true;
        case EMR_SETTEXTCOLOR:
            if (emf_decode_value(rec, v)) s_.text_color = v & 0xFFFFFF;
            return true;
        case EMR_SETTEXTALIGN:
            if (emf_decode_value(rec, v)) s_.text_align = v;
            return true;
        case EMR_SETPOLYFILLMODE:
            if (emf_decode_value(rec, v) && (v == GDI_ALTERNATE || v == GDI_WINDING)) s_.fill_mode = int(v);
            return true;
        case EMR_SETROP2:
            if (emf_decode_value(rec, v) && v >= GDI_R2_BLACK && v <= GDI_R2_WHITE) s_.rop2 = int(v);
            return true;
        case EMR_SETMITERLIMIT:
            // [MS-EMF] gives the limit as an unsigned integer; the platform's
            // own header declares it a float, and pictures are written both
            // ways: a value too large for a limit is taken as a float's bits.
            if (emf_decode_value(rec, v)) {
                const double limit = v < 0x01000000u ? double(v) : double(std::bit_cast<float>(v));
                if (limit >= 1 && std::isfinite(limit)) s_.miter_limit = limit;
            }
            return true;
        case EMR_SETARCDIRECTION:
            if (emf_decode_value(rec, v) && (v == 1 || v == 2)) s_.clockwise = v == 2;
            return true;
        case EMR_MOVETOEX:
            if (emf_decode_point(rec, p)) {
                s_.position = p;
                move_to_position();
            }
            return true;
        case EMR_SAVEDC:
            if (saved_.size() < 4096) saved_.push_back(s_);
            return true;
        case EMR_RESTOREDC:
            if (emf_decode_value(rec, v)) restore(int32_t(v));
            return true;
        case EMR_SETPIXELV: {
            gdi_color c;
            if (!emf_decode_pixel(rec, p, c)) return true;
            realize();
            // A pixel is a whole device pixel.
            const gdi_pointf d = to_device().apply(p.x, p.y);
            const int32_t unit = int32_t(kTargetUnits);
            dc_.set_pixel(gdi_round_clamped(std::floor(d.x + 0.5), kTargetLimit / kTargetUnits) * unit,
                          gdi_round_clamped(std::floor(d.y + 0.5), kTargetLimit / kTargetUnits) * unit, c);
            return true;
        }
    }
    return false;
}

void player::move_to_position() {
    const gdi_point q = target_point(s_.position);
    dc_.move_to(q.x, q.y);
}

void player::position_from_target() {
    // The target's current position back in logical units.
    const affine& t = to_target();
    const double det = t.det();
    if (!(std::fabs(det) > 0)) return;
    const gdi_point q = dc_.current_position();
    const double x = q.x - t.dx, y = q.y - t.dy;
    s_.position = {gdi_round_clamped((t.m22 * x - t.m21 * y) / det, 2e9),
                   gdi_round_clamped((-t.m12 * x + t.m11 * y) / det, 2e9)};
}

void player::play(emf_bytes rec) {
    const uint32_t type = emf_record_type(rec);
    if (play_state_record(rec, type) || play_object_record(rec, type) || play_clip_record(rec, type) ||
        play_figure_record(rec, type))
        return;
    switch (type) {
        case EMR_EXTTEXTOUTA:
        case EMR_EXTTEXTOUTW:
        case EMR_POLYTEXTOUTA:
        case EMR_POLYTEXTOUTW:
        case EMR_SMALLTEXTOUT:
            text_record(rec);
            break;
        case EMR_BITBLT:
        case EMR_STRETCHBLT:
        case EMR_STRETCHDIBITS:
        case EMR_SETDIBITSTODEVICE:
        case EMR_ALPHABLEND:
        case EMR_TRANSPARENTBLT:
            transfer(rec, type);
            break;
        default:
            // Palettes, colour management, comments (the EMF+ records of a
            // dual picture ride in them), flood fills and the records of
            // the devices' own settings draw nothing here.
            break;
    }
}

}  // namespace emf_playback

int emf_play(const emf_file& file, gdi_dc& dc, const gdi_rect& dest, std::string& msg) {
    emf_playback::player p(file, dc, dest);
    if (!p.frame_ok()) {
        msg = "Metafile has an empty frame(emf_play)";
        return -1;
    }
    if (emf_is_recorder_picture(file)) {
        emf_play_recorded(file, dc, dest);
        return 0;
    }
    p.run();
    return 0;
}
