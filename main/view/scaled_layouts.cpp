#include "main/view/scaled_layouts.h"

#include <memory>

#include "main/compose/caret_stops.h"
#include "main/view/page_draw.h"

namespace {

// Largest off-screen bitmap of one scaled layout, in pixels.
constexpr int64_t kMaxOffscreenPixels = int64_t(1) << 24;

// An off-screen bitmap with a device context of the target's kind, filled
// with the frame brush. A places pass makes the same decision without the
// bitmap: a context that draws nothing, for the nested layout's places.
struct offscreen {
    gdi_bitmap bitmap;
    std::unique_ptr<gdi_dc> dc;
    bool places_only = false;

    offscreen(gdi_dc& target, int32_t w, int32_t h, const gdi_brush& fill, const page_view& view)
        : places_only(view.places_only != 0) {
        if (w <= 0 || h <= 0 || int64_t(w) * h > kMaxOffscreenPixels) return;
        if (places_only) {
            dc = std::make_unique<places_dc>();
            return;
        }
        bitmap = gdi_bitmap(w, h);
        dc = target.create_compatible_dc(bitmap);
        if (dc && !fill.is_null()) dc->fill_rect({0, 0, w, h}, fill);
    }
    explicit operator bool() const { return dc != nullptr; }

    // Stretches the part [0, from) of every row over [0, to).
    void stretch_within(int32_t from, int32_t to) {
        if (places_only || from <= 0 || from == to) return;
        gdi_bitmap copy = bitmap;
        dc->stretch_blt(0, 0, to, bitmap.height, copy, 0, 0, from, bitmap.height, GDI_SRCCOPY);
    }
};

// The drawn rectangles of the nested layout after the head, as drawn in the
// bitmap, moved to where the stretched bitmap puts them on the page.
void move_drawn_rects(const FCAccess& access, int head, double scale, const gdi_rect& place) {
    for (int i = head + 1, n = access.SegmentCount(); i < n; ++i) {
        fseg& s = *access.GetSegment(i);
        if (s.kind == FSEG_END || s.kind == FSEG_ARRAY_END) break;
        if (!is_text_bearing(s.kind)) continue;
        bool chr = fseg_base_kind(s.kind) == FSEG_CHAR;
        s.drawn_x = int32_t(scale * s.drawn_x) + place.left;
        s.drawn_y += place.top;
        s.drawn_w = int32_t(scale * (chr ? s.chr.advance : s.width));
        s.drawn_h = chr ? s.chr.font_size : s.height;
        if (chr && s.chr.pair_class != 0) {
            // A half-width glyph sits in the right half of its box.
            int32_t w = s.drawn_w;
            s.drawn_x += w / 2;
            s.drawn_w = w - w / 2;
        }
    }
}

void draw_nested(gdi_dc& dc, page_view& view, const FCAccess& access, int nested_frame,
                 const nested_pass& pass) {
    // Drawn off screen at its own origin, then stretched into its owner's
    // place; a redraw of part of the page draws it whole.
    const gdi_rect* clip = view.redraw_clip;
    view.redraw_clip = nullptr;
    ++view.offscreen_depth;
    DrawPage(dc, access, view, nested_frame, {0, 0}, pass.printing, pass.depth + 1, 0, 1, pass.frame_mode,
             pass.print_ordinal);
    --view.offscreen_depth;
    view.redraw_clip = clip;
}

const fseg* segment(const FCAccess& access, int i) {
    return access.GetSegment(i);
}

}  // namespace

bool is_text_bearing(int32_t kind) {
    return is_caret_stop_kind(fseg_base_kind(kind)) != 0;
}

int32_t glyph_baseline(const fseg& seg) {
    return seg.chr.shift_y + int32_t(0.88 * seg.chr.font_size);
}

segment_text_scope::segment_text_scope(gdi_dc& dc, const FCAccess& access, const fseg& seg, gdi_color color)
    : dc_(dc) {
    gdi_font font;
    if (access.CreateSegmentFont(seg, kPageFontDivisor, font) < 0) return;
    made_ = true;
    old_font_ = dc.select_font(font);
    old_color_ = dc.set_text_color(color);
    old_align_ = dc.set_text_align(GDI_TA_LEFT | GDI_TA_BASELINE);
}

segment_text_scope::~segment_text_scope() {
    if (!made_) return;
    dc_.set_text_align(old_align_);
    dc_.set_text_color(old_color_);
    dc_.select_font(old_font_);
}

void DrawSegmentGlyphs(gdi_dc& dc, const FCAccess& access, const fseg& seg, std::u16string_view text,
                       int32_t x, int32_t baseline, gdi_color color) {
    // A places pass shapes no text.
    if (text.empty() || dynamic_cast<places_dc*>(&dc)) return;
    if (const segment_text_scope scope(dc, access, seg, color); scope) dc.text_out(x, baseline, text);
}

void DrawScaledBlockLayout(gdi_dc& dc, const gdi_rect& place, page_view& view, const FCAccess& access,
                           int owner, int nested_frame, const nested_pass& pass) {
    const fseg* s = segment(access, owner);
    const fseg* n = segment(access, nested_frame);
    if (!s || !n || n->frame.scale <= 0) return;
    const int32_t scale = n->frame.scale;
    int32_t w = access.ToDevice(s->width), h = access.ToDevice(s->height);
    offscreen off(dc, int32_t(int64_t(w) * 100 / scale), h, pass.frame_brush, view);
    if (!off) return;
    draw_nested(*off.dc, view, access, nested_frame, pass);
    move_drawn_rects(access, nested_frame - 1, scale / 100.0, place);
    dc.stretch_blt(access.ToDevice(place.left), access.ToDevice(place.top), w, h, off.bitmap, 0, 0,
                   off.bitmap.width, h, GDI_SRCCOPY);
}

void DrawScaledCharacterLayout(gdi_dc& dc, const gdi_rect& place, page_view& view, const FCAccess& access,
                               int owner, int nested_frame, const nested_pass& pass) {
    const fseg* s = segment(access, owner);
    const fseg* n = segment(access, nested_frame);
    const fseg* head = segment(access, nested_frame - 1);
    if (!s || !n || !head || n->frame.scale <= 0) return;
    const int32_t scale = n->frame.scale;
    int32_t cw = access.ToDevice(s->chr.advance), fh = access.ToDevice(s->chr.font_size);
    int32_t wide = int32_t(int64_t(cw) * 100 / scale);
    offscreen off(dc, wide, fh, pass.frame_brush, view);
    if (!off) return;
    const std::u16string text = access.GetSegmentText(*s);
    const int32_t baseline = access.ToDevice(int32_t(0.88 * s->chr.font_size));
    off.dc->set_bk_mode(GDI_TRANSPARENT);
    // The owner's glyph keeps its width: it is drawn widened by the inverse
    // of the scale that the final stretch applies, unless the layout asks
    // for it to be scaled with the content.
    if (head->nest.enc_flag != 0) {
        DrawSegmentGlyphs(*off.dc, access, *s, text, 0, baseline, gdi_color(s->chr.colour));
    } else {
        DrawSegmentGlyphs(*off.dc, access, *s, text, -(cw / 15), baseline, gdi_color(s->chr.colour));
        off.stretch_within(cw, wide);
    }
    draw_nested(*off.dc, view, access, nested_frame, pass);
    move_drawn_rects(access, nested_frame - 1, scale / 100.0, place);
    dc.stretch_blt(access.ToDevice(place.left), access.ToDevice(place.top), cw, fh, off.bitmap, 0, 0, wide,
                   fh, GDI_SRCCOPY);
}

void DrawSqueezedCharacter(gdi_dc& dc, const gdi_rect& place, page_view& view, const FCAccess& access,
                           int owner, int nested_frame, const nested_pass& pass) {
    const fseg* s = segment(access, owner);
    const fseg* n = segment(access, nested_frame);
    if (!s || !n) return;
    int32_t w = access.ToDevice(s->chr.shift_y != 0 ? s->chr.font_size : s->chr.char_width);
    // The squeeze: the block's width over the natural width of its content.
    double r = n->width < n->frame.nest_width && n->frame.nest_width > 0
                   ? double(n->width) / n->frame.nest_width
                   : 1.0;
    if (r <= 0) return;
    int32_t wide = int32_t(w / r), fh = access.ToDevice(s->chr.font_size);
    offscreen off(dc, wide, fh, pass.frame_brush, view);
    if (!off) return;
    off.dc->set_bk_mode(view.display_state == DISPLAY_PROBLEM ? GDI_TRANSPARENT : GDI_OPAQUE);
    const int32_t baseline = access.ToDevice(int32_t(0.88 * s->chr.font_size));
    DrawSegmentGlyphs(*off.dc, access, *s, access.GetSegmentText(*s), 0, baseline, gdi_color(s->chr.colour));
    if (r != 1.0) off.stretch_within(w, wide);
    draw_nested(*off.dc, view, access, nested_frame, pass);
    move_drawn_rects(access, nested_frame - 1, r, place);
    dc.stretch_blt(access.ToDevice(place.left), access.ToDevice(place.top + s->chr.shift_y),
                   access.ToDevice(s->chr.advance), fh, off.bitmap, 0, 0, wide, fh, GDI_SRCCOPY);
}
