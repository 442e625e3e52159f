// The state of one metafile conversion run, the styles of its pens and
// brushes as the screen draws them, and the outline tracing of painted
// regions (inside the PDF library).
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "main/pdf/font_faces.h"
#include "platform/gdi/gdi_types.h"

// Object handles of the stock objects the conversion knows.
constexpr uint32_t kStockFont = 0x8000000D;
constexpr uint32_t kStockBlackPen = 0x80000007;
constexpr uint32_t kStockWhitePen = 0x80000006;
constexpr uint32_t kStockNullPen = 0x80000008;
constexpr uint32_t kStockWhiteBrush = 0x80000000;
constexpr uint32_t kStockLightGreyBrush = 0x80000001;
constexpr uint32_t kStockGreyBrush = 0x80000002;
constexpr uint32_t kStockDarkGreyBrush = 0x80000003;
constexpr uint32_t kStockBlackBrush = 0x80000004;
constexpr uint32_t kStockNullBrush = 0x80000005;

struct emf_font {
    std::string face = "Kelda Roman";
    int32_t height = -int32_t(10.5 * 47.037);  // metafile units: negative an em, positive a cell height
    int32_t width = 0;                         // 0 keeps the face's natural width
    double angle = 0;                          // escapement, degrees counterclockwise
    int style = 0;                             // bits of FONT_BOLD and FONT_ITALIC
};
// Pen line styles as the screen dashes them.
enum : int { PEN_SOLID = 0, PEN_DASH = 1, PEN_DOT = 2, PEN_DASHDOT = 3, PEN_DASHDOTDOT = 4 };
struct emf_pen {
    double width = 1, points = 1 / 47.037;
    uint32_t colour = 0;
    int cap = 0, join = 0;
    bool null = false;
    bool cosmetic = true;  // width 0: one pixel on every device
    int dash = PEN_SOLID;
};
struct emf_brush {
    int style = 0;  // 0 solid, 1 null, 2 hatched, 5 pattern
    uint32_t colour = 0;
    std::vector<uint8_t> bits;  // pattern rows of (width + 7) / 8 bytes, top first
    int32_t width = 0, height = 0;
    uint32_t hatch = 0;  // the hatch of a hatched brush
};
// A metafile is played on a device context that starts with the stock
// system font, black pen and white brush selected and an opaque
// background; a picture that draws with them selects nothing.
struct emf_dc {
    uint32_t font = kStockFont, pen = kStockBlackPen, brush = kStockWhiteBrush;
    bool font_set = true, pen_set = true, brush_set = true;
    uint32_t text_colour = 0;
    int32_t map_mode = 1;
    int32_t bk_mode = 2;  // 1 transparent, 2 opaque
    gdi_point viewport, window;
    double sx = 1, sy = 1;
    std::string dash;  // the dash the commands have set ("" for solid)
};

struct emf_run {
    std::vector<emf_dc> stack;
    std::map<uint32_t, emf_font> fonts;
    std::map<uint32_t, emf_pen> pens;
    std::map<uint32_t, emf_brush> brushes;
    std::vector<gdi_point> points;
    bool clip_pending = false, clip_written = false, scaled = false;
    gdi_rect clip;
    double min_x = std::numeric_limits<double>::max(), min_y = std::numeric_limits<double>::max();
    double max_x = 0, max_y = 0;
    gdi_rect frame;
    double ox = 0, oy = 0;
    float w = 0, h = 0;
    bool place_flag = false, first_run = true;
    int pattern_counter = 0;
    std::FILE* log = nullptr;
    std::string name;
    // The proportions of a face, and where a bitmap of the picture is kept
    // as a picture file (empty when it cannot be).
    std::function<pdf_face_metrics(const std::string& face)> face_metrics;
    std::function<std::string(const gdi_bitmap& bitmap)> keep_bitmap;
};

// The dash of a pen as the screen draws it, in points for a pen of the
// width: the one-pixel pattern of the screen's pens (a pixel is 0.75 pt at
// 96 dpi), in units of the pen's width once it is wider than a pixel. An
// empty text for a solid pen.
std::string pen_dash(int dash, double width_points);
// A pattern brush of brush_pattern_bits rows: 1 bits are the background,
// 0 bits the foreground.
std::vector<uint8_t> hatch_pattern_bits(uint32_t hatch);
// Bits as two lowercase hexadecimal digits each (at most 255 bytes).
std::string hex_bytes(const std::vector<uint8_t>& bits);

// The mask of a painted region: one byte a cell of step x step metafile
// units, 1 inside, 2 on the border.
struct region_mask {
    int32_t left = 0, top = 0, width = 0, height = 0, step = 1;
    std::vector<uint8_t> px;
    uint8_t& at(int32_t c, int32_t r) { return px[std::size_t(r) * std::size_t(width) + std::size_t(c)]; }
    uint8_t get(int32_t c, int32_t r) const {
        return c < 0 || r < 0 || c >= width || r >= height ? 0 : px[std::size_t(r) * std::size_t(width) + std::size_t(c)];
    }
};

// Sets the cells whose centres the rectangles cover and marks the border.
void region_mask_fill(region_mask& m, const std::vector<gdi_rect>& rects);
void region_mask_thin(region_mask& m);
bool region_mask_first_border(const region_mask& m, int32_t& c, int32_t& r);
// Traces the outline from border cell (c, r) into out as moveto, rpathto,
// closepath and fill2 commands. 0 an outline of at least 100 cells, 2 none
// or a smaller one (the caller clears the start cell), 3 a walk that did not
// close within the mask's cell count.
int trace_region_contour(region_mask& m, int32_t c, int32_t r, double sx, double sy, double ox, double oy,
                         std::string& out);
