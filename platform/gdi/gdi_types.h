// Values of the drawing layer: points, rectangles, colours, pens, brushes,
// fonts and bitmaps, with the numeric codes of the Windows drawing model that
// the worksheet, the editors and the enhanced-metafile format ([MS-EMF]) share.
// Logical coordinates are 32-bit integers, as in that model; device
// coordinates are doubles so that a metafile recorder keeps sub-pixel detail.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct gdi_point {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const gdi_point&) const = default;
};

struct gdi_size {
    int32_t cx = 0;
    int32_t cy = 0;
    bool operator==(const gdi_size&) const = default;
};

// Left and top are inside, right and bottom outside, as for every rectangle
// of the drawing model.
struct gdi_rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool operator==(const gdi_rect&) const = default;
};

struct gdi_pointf {
    double x = 0;
    double y = 0;
    bool operator==(const gdi_pointf&) const = default;
};

struct gdi_rectf {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    double width() const { return right - left; }
    double height() const { return bottom - top; }
};

// A colour as 0x00BBGGRR, the byte order of the metafile records.
using gdi_color = uint32_t;
constexpr gdi_color gdi_rgb(int r, int g, int b) {
    return uint32_t(r & 0xFF) | (uint32_t(g & 0xFF) << 8) | (uint32_t(b & 0xFF) << 16);
}
constexpr int gdi_red(gdi_color c) {
    return int(c & 0xFF);
}
constexpr int gdi_green(gdi_color c) {
    return int((c >> 8) & 0xFF);
}
constexpr int gdi_blue(gdi_color c) {
    return int((c >> 16) & 0xFF);
}
// Answer of a pixel query that has no pixel to read.
constexpr gdi_color GDI_CLR_INVALID = 0xFFFFFFFF;

// Pen styles; the end-cap and join bits apply to geometric (wide) pens.
enum : uint32_t {
    GDI_PS_SOLID = 0,
    GDI_PS_DASH = 1,
    GDI_PS_DOT = 2,
    GDI_PS_DASHDOT = 3,
    GDI_PS_DASHDOTDOT = 4,
    GDI_PS_NULL = 5,
    GDI_PS_INSIDEFRAME = 6,
    GDI_PS_STYLE_MASK = 0x0000000F,
    GDI_PS_ENDCAP_ROUND = 0x00000000,
    GDI_PS_ENDCAP_SQUARE = 0x00000100,
    GDI_PS_ENDCAP_FLAT = 0x00000200,
    GDI_PS_ENDCAP_MASK = 0x00000F00,
    GDI_PS_JOIN_ROUND = 0x00000000,
    GDI_PS_JOIN_BEVEL = 0x00001000,
    GDI_PS_JOIN_MITER = 0x00002000,
    GDI_PS_JOIN_MASK = 0x0000F000,
    // A geometric pen of an extended pen record: its dashes, in units of its
    // width, stay at every width.
    GDI_PS_GEOMETRIC = 0x00010000,
};

// Brush styles and hatch codes.
enum : uint32_t {
    GDI_BS_SOLID = 0,
    GDI_BS_NULL = 1,
    GDI_BS_HATCHED = 2,
    GDI_BS_PATTERN = 3,
};
enum : uint32_t {
    GDI_HS_HORIZONTAL = 0,
    GDI_HS_VERTICAL = 1,
    GDI_HS_FDIAGONAL = 2,
    GDI_HS_BDIAGONAL = 3,
    GDI_HS_CROSS = 4,
    GDI_HS_DIAGCROSS = 5,
};

// Mapping modes.
enum : int {
    GDI_MM_TEXT = 1,
    GDI_MM_LOMETRIC = 2,
    GDI_MM_HIMETRIC = 3,
    GDI_MM_LOENGLISH = 4,
    GDI_MM_HIENGLISH = 5,
    GDI_MM_TWIPS = 6,
    GDI_MM_ISOTROPIC = 7,
    GDI_MM_ANISOTROPIC = 8,
};

// Background modes, polygon fill modes.
enum : int { GDI_TRANSPARENT = 1, GDI_OPAQUE = 2 };
enum : int { GDI_ALTERNATE = 1, GDI_WINDING = 2 };

// Text alignment flags.
enum : uint32_t {
    GDI_TA_NOUPDATECP = 0,
    GDI_TA_UPDATECP = 1,
    GDI_TA_LEFT = 0,
    GDI_TA_RIGHT = 2,
    GDI_TA_CENTER = 6,
    GDI_TA_TOP = 0,
    GDI_TA_BOTTOM = 8,
    GDI_TA_BASELINE = 24,
    GDI_TA_HORZ_MASK = 6,
    GDI_TA_VERT_MASK = 24,
};

// Options of the text call with a rectangle.
enum : uint32_t { GDI_ETO_OPAQUE = 2, GDI_ETO_CLIPPED = 4 };

// Flags of the boxed text call.
enum : uint32_t {
    GDI_DT_TOP = 0,
    GDI_DT_LEFT = 0,
    GDI_DT_CENTER = 1,
    GDI_DT_RIGHT = 2,
    GDI_DT_VCENTER = 4,
    GDI_DT_BOTTOM = 8,
    GDI_DT_SINGLELINE = 0x20,
    GDI_DT_NOCLIP = 0x100,
    GDI_DT_CALCRECT = 0x400,
};

// Mixes of a pen or brush with the pixels under it (binary raster operations).
enum : int {
    GDI_R2_BLACK = 1,
    GDI_R2_NOTMERGEPEN = 2,
    GDI_R2_MASKNOTPEN = 3,
    GDI_R2_NOTCOPYPEN = 4,
    GDI_R2_MASKPENNOT = 5,
    GDI_R2_NOT = 6,
    GDI_R2_XORPEN = 7,
    GDI_R2_NOTMASKPEN = 8,
    GDI_R2_MASKPEN = 9,
    GDI_R2_NOTXORPEN = 10,
    GDI_R2_NOP = 11,
    GDI_R2_MERGENOTPEN = 12,
    GDI_R2_COPYPEN = 13,
    GDI_R2_MERGEPENNOT = 14,
    GDI_R2_MERGEPEN = 15,
    GDI_R2_WHITE = 16,
};

// Ternary raster operations of the bitmap transfers.
enum : uint32_t {
    GDI_SRCCOPY = 0x00CC0020,
    GDI_SRCPAINT = 0x00EE0086,
    GDI_SRCAND = 0x008800C6,
    GDI_SRCINVERT = 0x00660046,
    GDI_NOTSRCCOPY = 0x00330008,
    GDI_DSTINVERT = 0x00550009,
    GDI_PATCOPY = 0x00F00021,
    GDI_PATINVERT = 0x005A0049,
    GDI_BLACKNESS = 0x00000042,
    GDI_WHITENESS = 0x00FF0062,
    // Not a ternary operation: the source's pixels carry premultiplied alpha
    // (0xAARRGGBB) and are laid over the destination, as an alpha-blended
    // bitmap of a picture is.
    GDI_ALPHA_OVER = 0x01000000,
};

// Region combination modes.
enum : int { GDI_RGN_AND = 1, GDI_RGN_OR = 2, GDI_RGN_XOR = 3, GDI_RGN_DIFF = 4, GDI_RGN_COPY = 5 };

// Character sets of a font: normal faces take code page 932 text, symbol
// faces take one byte per glyph code.
enum : uint8_t {
    GDI_ANSI_CHARSET = 0,
    GDI_DEFAULT_CHARSET = 1,
    GDI_SYMBOL_CHARSET = 2,
    GDI_SHIFTJIS_CHARSET = 128
};

enum : int32_t { GDI_FW_NORMAL = 400, GDI_FW_BOLD = 700 };

// The pitch bit of text metrics: set for a variable-pitch font, clear for a
// fixed-pitch one (the drawing model's name says the opposite of its meaning).
enum : uint8_t { GDI_TMPF_FIXED_PITCH = 0x01 };

struct gdi_pen {
    uint32_t style = GDI_PS_SOLID;
    int32_t width = 0;  // logical units; 0 is the one-pixel cosmetic pen
    gdi_color color = 0;
    bool operator==(const gdi_pen&) const = default;
    bool is_null() const { return (style & GDI_PS_STYLE_MASK) == GDI_PS_NULL; }
};

// A monochrome brush pattern, one byte per pixel, top row first: 0 pixels take
// the text colour, 1 pixels the background colour, as in the drawing model.
// A pattern of a bitmap brush holds its own colours instead (0xFFRRGGBB,
// top row first) and no bits.
struct gdi_pattern {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bits;
    std::vector<uint32_t> colors = {};
    bool operator==(const gdi_pattern&) const = default;
};

struct gdi_brush {
    uint32_t style = GDI_BS_SOLID;
    gdi_color color = 0xFFFFFF;
    uint32_t hatch = 0;
    std::shared_ptr<const gdi_pattern> pattern;  // GDI_BS_PATTERN only
    bool is_null() const { return style == GDI_BS_NULL; }
    bool operator==(const gdi_brush& o) const;
};

// A logical font. height < 0 asks for a character (em) height of -height,
// height > 0 for a cell height (ascent + descent), 0 for the default size;
// width 0 keeps the face's natural width. Escapement and orientation are in
// tenths of a degree, counterclockwise.
struct gdi_font {
    std::string face;  // UTF-8
    int32_t height = 0;
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = GDI_FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    uint8_t charset = GDI_DEFAULT_CHARSET;
    uint8_t quality = 0;
    bool operator==(const gdi_font&) const = default;
};

// A 32-bit raster, rows top first, each pixel 0xFFRRGGBB (the layout of an
// RGB32 image, so the Qt back end draws into it without copying).
struct gdi_bitmap {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
    gdi_bitmap() = default;
    gdi_bitmap(int32_t w, int32_t h, uint32_t fill = 0xFFFFFFFF)
        : width(w > 0 ? w : 0), height(h > 0 ? h : 0), pixels(size_t(width) * size_t(height), fill) {}
    uint32_t at(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint32_t& at(int32_t x, int32_t y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// 0xFFRRGGBB raster pixel to and from a colour.
constexpr uint32_t gdi_color_to_pixel(gdi_color c) {
    return 0xFF000000u | (uint32_t(gdi_red(c)) << 16) | (uint32_t(gdi_green(c)) << 8) | uint32_t(gdi_blue(c));
}
constexpr gdi_color gdi_pixel_to_color(uint32_t p) {
    return gdi_rgb(int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF));
}

// What a device tells its callers about itself (the device capabilities).
struct gdi_device_caps {
    double dpi_x = 96;  // logical pixels per inch (fonts given in points)
    double dpi_y = 96;
    double mm_per_pixel_x = 25.4 / 96;  // the metric mapping modes go through these
    double mm_per_pixel_y = 25.4 / 96;
    int32_t width_px = 0;  // drawing surface, 0 when unbounded
    int32_t height_px = 0;
};

// Text metrics of the selected font, in logical units.
struct gdi_text_metrics {
    int32_t height = 0;  // ascent + descent
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t internal_leading = 0;
    int32_t external_leading = 0;
    int32_t ave_char_width = 0;
    int32_t max_char_width = 0;
    int32_t weight = GDI_FW_NORMAL;
    bool italic = false;
    uint8_t charset = GDI_DEFAULT_CHARSET;  // the character set the face realises
    uint8_t pitch_and_family = GDI_TMPF_FIXED_PITCH;
};
