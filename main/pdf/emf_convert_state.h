// The state of one metafile conversion run and the outline tracing of
// painted regions (inside the PDF library).
#pragma once

#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/gdi/gdi_types.h"

// Object handles of the stock objects the conversion knows.
constexpr uint32_t kStockFont = 0x8000000D;
constexpr uint32_t kStockBlackPen = 0x80000007;
constexpr uint32_t kStockNullPen = 0x80000008;
constexpr uint32_t kStockWhiteBrush = 0x80000000;
constexpr uint32_t kStockNullBrush = 0x80000005;

struct emf_font {
    std::string face = "Kelda Roman";
    double height = 10.5 * 47.037;
    double size = 10.5, width = 0, angle = 0;
    int style = 0;  // 0 regular, 1 bold, 2 italic
};
struct emf_pen {
    double width = 1, points = 1 / 47.037;
    uint32_t colour = 0;
    int cap = 0, join = 0;
    bool null = false;
};
struct emf_brush {
    int style = 0;  // 0 solid, 1 null, 2 hatched, 5 pattern
    uint32_t colour = 0;
    std::vector<uint8_t> bits;  // pattern rows of (width + 7) / 8 bytes, top first
    int32_t width = 0, height = 0;
};
// A metafile is played on a device context that starts with the stock
// system font, black pen and white brush selected; a picture that draws
// with them selects nothing.
struct emf_dc {
    uint32_t font = kStockFont, pen = kStockBlackPen, brush = kStockWhiteBrush;
    bool font_set = true, pen_set = true, brush_set = true;
    uint32_t text_colour = 0;
    int32_t map_mode = 1;
    gdi_point viewport, window;
    double sx = 1, sy = 1;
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
    bool place_flag = false, first_run = true, region_error = false;
    int pattern_counter = 0;
    std::FILE* log = nullptr;
    std::string name;
};

// The mask of a painted region: one byte a metafile unit, 1 inside, 2 on
// the border.
struct region_mask {
    int32_t left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> px;
    uint8_t& at(int32_t c, int32_t r) { return px[std::size_t(r) * std::size_t(width) + std::size_t(c)]; }
    uint8_t get(int32_t c, int32_t r) const {
        return c < 0 || r < 0 || c >= width || r >= height ? 0 : px[std::size_t(r) * std::size_t(width) + std::size_t(c)];
    }
};

void region_mask_fill(region_mask& m, const std::vector<gdi_rect>& rects);
void region_mask_thin(region_mask& m);
bool region_mask_first_border(const region_mask& m, int32_t& c, int32_t& r);
// Traces the outline from border pixel (c, r) into out as moveto, rpathto,
// closepath and fill2 commands. 0 an outline of at least 100 pixels, 2 none
// or a smaller one (the caller clears the start pixel), 3 a walk that did
// not close within the mask's pixel count.
int trace_region_contour(region_mask& m, int32_t c, int32_t r, double sx, double sy, double ox, double oy,
                         std::string& out);
