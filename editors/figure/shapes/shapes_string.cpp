/*
 * Keeps a line of text with its font, frame and box, and measures the text anew whenever it is
 * drawn. Render makes the font, sets the box from the measured extent, then draws the frame and,
 * on screen or in a picture, the characters. ComputeBoundingRect gets its result through Render's
 * bounds mode, so measuring and drawing share one path. The attribute defaults are a single set
 * shared by the text figures; the constructor copies them, so later changes affect new figures
 * only.
 */
#include "editors/figure/shapes/shapes_string.h"

#include <cmath>

#include "editors/figure/figure_services.h"
#include "editors/figure/figure_store.h"
#include "editors/figure/shapes/shapes_common.h"
#include "platform/gdi/gdi_trace_dc.h"
#include "platform/text/encoding.h"

const arc_class ZmString::klass{"ZmString", 100, &ZmFigure::klass,
                                []() -> arc_object* { return new ZmString; }};

namespace {

struct text_defaults {
    gdi_color fill = kZmNoColour;
    int style = 1;
    int32_t width = 25;
    gdi_color line = kZmNoColour;
    int32_t pattern = 0;
};

// Created on first use, so a text figure constructed during static initialisation still finds its
// defaults ready.
text_defaults& defaults() {
    static text_defaults d;
    return d;
}

// The stored text colour that draws black.
constexpr gdi_color kStoredBlack = 6;
// The box of a text that measures nothing.
constexpr int32_t kEmptyWidth = 200, kEmptyHeight = 400;

}  // namespace

ZmString::ZmString() {
    type_id_ = kTypeId;
    const text_defaults& d = defaults();
    fill_colour_ = d.fill;
    line_style_ = d.style;
    line_width_ = d.width;
    line_colour_ = d.line;
    fill_pattern_ = d.pattern;
}

void ZmString::ResetTextDefaults() {
    defaults() = text_defaults{};
}

int ZmString::SetDefaultFillColor(gdi_color c) {
    defaults().fill = c;
    return 1;
}
gdi_color ZmString::GetDefaultFillColor() {
    return defaults().fill;
}
int ZmString::SetDefaultLineStyle(int style) {
    defaults().style = style;
    return 1;
}
int ZmString::GetDefaultLineStyle() {
    return defaults().style;
}
int ZmString::SetDefaultLineWidth(int32_t width) {
    defaults().width = width;
    return 1;
}
int32_t ZmString::GetDefaultLineWidth() {
    return defaults().width;
}
int ZmString::SetDefaultLineColor(gdi_color c) {
    defaults().line = c;
    return 1;
}
int32_t ZmString::GetDefaultFillPattern() {
    return defaults().pattern;
}
int ZmString::SetDefaultFillPattern(int32_t pattern) {
    defaults().pattern = pattern;
    return 1;
}
gdi_color ZmString::GetDefaultLineColor() {
    return defaults().line;
}

void ZmString::SetTextRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // Added in 64 bits, as two large coordinates can overflow 32. Halves are dropped: left 0 and
    // right 5 give the origin 2 and a box from -2 to 3.
    origin_ = {int32_t((int64_t(left) + right) / 2), int32_t((int64_t(top) + bottom) / 2)};
    matrix_ = ZpMath::Multiply(ZpMatrix{}, ZpMath::TranslationMatrix(origin_.x, origin_.y));
    // Normalized so the corners may come in either order. This centred box lasts until Render
    // replaces it with one starting at the origin.
    rect_ = zm_normalized({left - origin_.x, top - origin_.y, right - origin_.x, bottom - origin_.y});
    Update();
}

void ZmString::SetTextAndUpdate(const std::string& text) {
    text_ = text;
    Update();
}

bool ZmString::MakeTextFont(gdi_font& out) {
    zm_logfont lf;
    gdi_color colour = 0;
    GetFont(lf, colour);
    // The sign of the height is ignored here, and widening first keeps even the lowest 32-bit
    // value valid for llabs.
    int64_t points = std::llabs(int64_t(lf.lfHeight));
    if (points > kZmLargestFontHeight) return false;
    // The size in whole pixels of the screen, those pixels in 0.01 mm.
    double dpi = zm_view().device().caps().dpi_y;
    // Written as a negation so that NaN is caught along with zero and negative values; dpi is a
    // divisor below.
    if (!(dpi > 0)) dpi = 96;
    // Cut to whole pixels before converting to 0.01 mm: 10 points at 96 dpi give 13 pixels, then a
    // height of 344, where the unrounded size would be 353. Text sizes therefore move in steps of
    // a screen pixel.
    int64_t pixels = int64_t(dpi) * points * 10 / 720;
    int32_t height = int32_t(std::lround(double(pixels) * 2540.0 / dpi));
    gdi_dc& screen = zm_view().device();
    out = ZmMixedFontText::MakeFont(&screen, lf);
    // Replaces the height MakeFont set. Negative, as in a LOGFONT, it means the character height,
    // not the cell height.
    out.height = -height;
    return true;
}

void ZmString::Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx,
                      float sy, int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) {
    gdi_font font;
    // Leaves before anything is selected, so the device, the box and the bounds stay as they were.
    if (!dc || !MakeTextFont(font)) return;
    gdi_font old_font = dc->select_font(font);
    // The font must already be selected, because the extent is measured on this device.
    gdi_size ext = ZmMeasureString(mode, text_, dc);
    // A text of no width (an empty one measures no width but the font's
    // height here) keeps a box to pick.
    rect_ = ext.cx == 0 ? gdi_rect{0, 0, kEmptyWidth, kEmptyHeight} : gdi_rect{0, 0, ext.cx, ext.cy};
    zm_render_args a{dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees};
    gdi_point local[4] = {{0, 0}, {rect_.right, 0}, {rect_.right, rect_.bottom}, {0, rect_.bottom}};
    // Corners run round the box from the top left, so p[0] and p[2] are opposite; those two are
    // enough for the bounds because a text figure is never turned.
    std::vector<gdi_point> p = zm_map_points(*this, local, a);
    if (mode == kZmRenderMove || mode == kZmRenderRegion || mode == kZmRenderHitMask)
        dc->polygon(p);
    else if (mode == kZmRenderBounds)
        bounds_ = zm_inflated({p[0].x, p[0].y, p[2].x, p[2].y}, line_width_);
    // The background and the frame.
    gdi_brush old_brush;
    // The mask needs the box filled; the caller's brush goes back straight after the polygon.
    if (mode == kZmRenderHitMask) old_brush = dc->select_brush(zm_solid_brush(0xFFFFFF));
    DrawStyledPolygon(dc, p.data(), 4, line_style_, line_width_);
    if (mode == kZmRenderHitMask) dc->select_brush(old_brush);
    if (mode == kZmRenderScreen || mode == kZmRenderPicture) {
        // Character by character, each placed after the measured width of
        // the one before, as the picture's placement expects.
        gdi_color colour = GetTextColor();
        gdi_color old_colour = dc->set_text_color(colour == kStoredBlack ? 0 : colour);
        int old_bk = dc->set_bk_mode(GDI_TRANSPARENT);
        int32_t x = p[0].x;
        // Split by character code, not by byte, since code page 932 has two-byte characters.
        // Starting at x 100 with widths 30 and 20, the characters land at 100 and 130, and x ends
        // at 150.
        for (char16_t code : sjis_to_codes(text_)) {
            std::string one = codes_to_sjis(std::u16string(1, code));
            dc->text_out_bytes(x, p[0].y, one);
            x += ZmMeasureString(mode, one, dc).cx;
        }
        dc->set_bk_mode(old_bk);
        dc->set_text_color(old_colour);
    }
    dc->select_font(old_font);
}

void ZmString::ComputeBoundingRect() {
    // Measured on a memory device of the view's kind in the view's mapping
    // (a scratch device without a view that makes bitmaps).
    zm_view_services& view = zm_view();
    // Declared before the memory device so that it is destroyed after it.
    gdi_bitmap scratch(1, 1);
    std::unique_ptr<gdi_dc> memory = view.device().create_compatible_dc(scratch);
    gdi_trace_dc fallback(view.device().caps());
    gdi_dc& dc = memory ? *memory : fallback;
    // Must come before rendering, or the text would be measured in the wrong mapping.
    view.prepare_dc(dc);
    RenderPlain(kZmRenderBounds, &dc);
}

void ZmString::Serialize(arc_archive& ar) {
    // Goes straight to the object part, skipping ZmFigure::Serialize, because the attribute words
    // are handled below in this figure's own layout.
    ZmObject::Serialize(ar);
    if (zm_context(ar).version >= 105) {
        ar.u32(fill_colour_);
        ar.i32(line_style_);
        ar.i32(line_width_);
        ar.u32(line_colour_);
        ar.i32(fill_pattern_);
        if (ar.is_loading() && (line_width_ < 0 || line_width_ > kZmMaxLineWidth))
            ar.fail(arc_fault::bad_data, "Line width out of range");
    } else {
        // Files of this age carry no attribute words, so on loading the fill colour, line style
        // and width are not read here.
        line_colour_ = 0xFFFFFF;
        fill_pattern_ = 0;
    }
    ZmFontAttribute::Serialize(ar);
    // One array serves both directions: storing copies the same values back, loading brings in the
    // new ones.
    int32_t v[6] = {rect_.left, rect_.top, rect_.right, rect_.bottom, origin_.x, origin_.y};
    zm_coordinates(ar, v, 6);
    rect_ = {v[0], v[1], v[2], v[3]};
    origin_ = {v[4], v[5]};
    ar.string(text_);
}

ZmFigure* ZmString::Clone(ZmObject* source) {
    // Can yield null, which is returned as it is. The placement comes from this figure, shifted by
    // its origin because SetTextRect takes model coordinates.
    auto* copy = zm_new_like<ZmString>(source, kTypeId);
    if (copy)
        copy->SetTextRect(rect_.left + origin_.x, rect_.top + origin_.y, rect_.right + origin_.x,
                          rect_.bottom + origin_.y);
    return copy;
}
