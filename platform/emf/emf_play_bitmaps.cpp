// The bitmaps of a picture: the block transfers with their raster
// operations, alpha blending, transparent colours, and the bitmap pattern
// brushes.
#include <algorithm>
#include <cmath>

#include "platform/emf/emf_playback.h"
#include "platform/gdi/gdi_mapping.h"

namespace emf_playback {

namespace {

// Raster operations of the transfers beyond those of the drawing layer:
// the brush where the source is white (DSPDxax), the brush where it is
// black (PSDPxax), the destination kept (D), the source and the brush
// (MERGECOPY).
constexpr uint32_t kBrushWhereWhite = 0x00E20746;
constexpr uint32_t kBrushWhereBlack = 0x00B8074A;
constexpr uint32_t kKeepDestination = 0x00AA0029;
constexpr uint32_t kMergeCopy = 0x00C000CA;

// Whether a ternary raster operation reads its source: its result differs
// between a source of 0 and of 1 for some pattern and destination.
bool reads_source(uint32_t rop) {
    const uint32_t code = (rop >> 16) & 0xFF;
    return ((code & 0xCC) >> 2) != (code & 0x33);
}

bool is_light(uint32_t px) {
    return ((px >> 16) & 0xFF) + ((px >> 8) & 0xFF) + (px & 0xFF) >= 384;
}

uint32_t premultiplied(uint32_t color_px, uint32_t alpha) {
    auto ch = [alpha](uint32_t v) { return (v * alpha + 127) / 255; };
    return alpha << 24 | ch((color_px >> 16) & 0xFF) << 16 | ch((color_px >> 8) & 0xFF) << 8 | ch(color_px & 0xFF);
}

}  // namespace

gdi_rect player::target_box(double x, double y, double cx, double cy) {
    const affine& t = to_target();
    auto r = [](double v) { return gdi_round_clamped(v, kTargetLimit); };
    if (t.axis_aligned()) {
        const gdi_pointf a = t.apply(x, y), b = t.apply(x + cx, y + cy);
        return {r(a.x), r(a.y), r(b.x), r(b.y)};
    }
    const gdi_pointf c[4] = {t.apply(x, y), t.apply(x + cx, y), t.apply(x + cx, y + cy), t.apply(x, y + cy)};
    gdi_rectf box{c[0].x, c[0].y, c[0].x, c[0].y};
    for (gdi_pointf p : c)
        box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x), std::max(box.bottom, p.y)};
    return {r(box.left), r(box.top), r(box.right), r(box.bottom)};
}

void player::pattern_transfer(const emr_transfer& t) {
    if (t.rop == kKeepDestination) return;
    const gdi_rect box = target_box(t.x, t.y, t.cx, t.cy);
    const int32_t l = std::min(box.left, box.right), tp = std::min(box.top, box.bottom);
    dc_.pat_blt(l, tp, std::abs(box.right - box.left), std::abs(box.bottom - box.top), t.rop);
}

void player::transfer(emf_bytes rec, uint32_t type) {
    emr_transfer t;
    if (!emf_decode_transfer(rec, t)) return;
    realize();
    if (!emf_dib_present(t.dib) || !reads_source(t.rop)) {
        pattern_transfer(t);
        return;
    }
    gdi_bitmap bm;
    if (!emf_dib_decode(rec, t.dib, bm, type == EMR_ALPHABLEND)) return;
    // The source rectangle in the bitmap's pixels, rows from the top: the
    // bits records count from the bottom of a bitmap stored bottom first,
    // the block records through the source's transform.
    double sx = t.sx, sy = t.sy, sw = t.scx, sh = t.scy;
    if (type == EMR_STRETCHDIBITS || type == EMR_SETDIBITSTODEVICE) {
        int32_t w = 0, h = 0;
        if (emf_dib_size(rec, t.dib, w, h) && h > 0) sy = double(bm.height) - t.sy - t.scy;
    } else {
        const emf_xform& x = t.source_xform;
        if (std::isfinite(x.m11) && std::isfinite(x.m22) && x.m11 != 0 && x.m22 != 0 && std::isfinite(x.dx) &&
            std::isfinite(x.dy)) {
            sx = t.sx * x.m11 + x.dx;
            sy = t.sy * x.m22 + x.dy;
            sw = t.scx * x.m11;
            sh = t.scy * x.m22;
        }
    }
    auto r = [](double v) { return gdi_round_clamped(v, 1 << 30); };
    const gdi_rect box = target_box(t.x, t.y, t.cx, t.cy);
    const int32_t bw = box.right - box.left, bh = box.bottom - box.top;
    uint32_t rop = t.rop;
    if (type == EMR_ALPHABLEND) {
        // Constant and per-pixel alpha, as premultiplied pixels laid over.
        const uint32_t constant = (t.extra >> 16) & 0xFF;
        const bool per_pixel = (t.extra >> 24) & 1;
        bool any_alpha = false;
        for (uint32_t px : bm.pixels)
            any_alpha |= (px >> 24) != 0;
        // A source of per-pixel alpha whose alpha is 0 throughout holds no
        // alpha at all (a 32-bit bitmap of another program): opaque.
        auto ch = [constant](uint32_t v) { return (v * constant + 127) / 255; };
        for (uint32_t& px : bm.pixels) {
            if (per_pixel && any_alpha)
                px = ch(px >> 24) << 24 | ch((px >> 16) & 0xFF) << 16 | ch((px >> 8) & 0xFF) << 8 | ch(px & 0xFF);
            else
                px = premultiplied(px, constant);
        }
        rop = GDI_ALPHA_OVER;
    } else if (type == EMR_TRANSPARENTBLT) {
        const uint32_t key = gdi_color_to_pixel(t.extra & 0xFFFFFF);
        for (uint32_t& px : bm.pixels)
            px = (px | 0xFF000000u) == key ? 0 : (px | 0xFF000000u);
        rop = GDI_ALPHA_OVER;
    } else if (rop == kBrushWhereWhite || rop == kBrushWhereBlack) {
        // The brush's colour where the source is white (or black), the
        // destination kept elsewhere.
        const uint32_t brush = gdi_color_to_pixel(target_brush(s_.brush).color);
        const bool where_white = rop == kBrushWhereWhite;
        for (uint32_t& px : bm.pixels)
            px = is_light(px) == where_white ? brush : 0;
        rop = GDI_ALPHA_OVER;
    } else if (rop == kMergeCopy) {
        const uint32_t brush = gdi_color_to_pixel(target_brush(s_.brush).color);
        for (uint32_t& px : bm.pixels)
            px &= brush;
        rop = GDI_SRCCOPY;
    } else if (rop != GDI_SRCCOPY && rop != GDI_SRCAND && rop != GDI_SRCPAINT && rop != GDI_SRCINVERT &&
               rop != GDI_NOTSRCCOPY) {
        rop = GDI_SRCCOPY;
    }
    dc_.stretch_blt(box.left, box.top, bw, bh, bm, r(sx), r(sy), r(sw), r(sh), rop);
}

void player::create_dib_brush(emf_bytes rec) {
    emr_dib_brush b;
    gdi_bitmap bm;
    if (!emf_decode_dib_brush(rec, b) || b.index == 0 || b.index >= objects_.size()) return;
    if (!emf_dib_decode(rec, b.dib, bm) || int64_t(bm.width) * bm.height > EMF_MAX_PATTERN_PIXELS) return;
    auto pattern = std::make_shared<gdi_pattern>();
    pattern->width = bm.width;
    pattern->height = bm.height;
    pattern->colors = std::move(bm.pixels);
    objects_[b.index] = brush_object{{GDI_BS_PATTERN, 0, 0, std::move(pattern)}};
}

}  // namespace emf_playback
