// The records of enhanced metafiles ([MS-EMF]) that the system writes and
// reads: the formula and figure pictures of the worksheet. One module serves
// the recorder, the player and the conversion of pictures into PDF page
// commands, so that all three agree on every byte.
//
// The record set is the one the PDF conversion reads: header, end, the window
// and viewport extents and origins, pixel, map mode, background mode, text
// colour, move and line, clip rectangle and clip region, save and restore,
// object selection, creation (pen, brush, monochrome pattern brush, font) and
// deletion, ellipse, rectangle, arc, palette selection, painted region, wide
// text, and 16-bit polygons and polylines. Two records outside that set carry
// what the set cannot: 32-bit polygons and polylines (coordinates beyond the
// 16-bit range) and device-independent bitmaps.
//
// Units. Every coordinate of our pictures is a metafile unit of 1/47.037 pt,
// the unit of the PDF conversion (47.037 per point). The recording device is a
// 96-pixel-per-inch device for its callers (fonts and pixel widths come out as
// on the screen); its pixel is therefore 35.278 units. The header declares the
// units as the reference device's own pixels and 100 of them to its
// millimetre, so the frame, nominally in 0.01 mm, holds the same numbers as
// the records and outside readers scale both alike.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/gdi/gdi_types.h"

constexpr double EMF_UNITS_PER_POINT = 47.037;
constexpr double EMF_UNITS_PER_PIXEL = EMF_UNITS_PER_POINT * 72.0 / 96.0;  // 35.27775 at 96 dpi
constexpr int32_t EMF_UNITS_PER_MM = 100;

// Record types.
enum : uint32_t {
    EMR_HEADER = 1,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_EOF = 14,
    EMR_SETPIXELV = 15,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETTEXTCOLOR = 24,
    EMR_MOVETOEX = 27,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ARC = 45,
    EMR_SELECTPALETTE = 48,
    EMR_LINETO = 54,
    EMR_PAINTRGN = 74,
    EMR_EXTSELECTCLIPRGN = 75,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_CREATEMONOBRUSH = 93,
};

// Stock objects, selected by index with the high bit set.
enum : uint32_t {
    EMF_STOCK_FLAG = 0x80000000,
    EMF_STOCK_WHITE_BRUSH = 0x80000000,
    EMF_STOCK_BLACK_BRUSH = 0x80000004,
    EMF_STOCK_NULL_BRUSH = 0x80000005,
    EMF_STOCK_WHITE_PEN = 0x80000006,
    EMF_STOCK_BLACK_PEN = 0x80000007,
    EMF_STOCK_NULL_PEN = 0x80000008,
    EMF_STOCK_SYSTEM_FONT = 0x8000000D,
};

constexpr uint32_t EMF_SIGNATURE = 0x464D4520;  // " EMF"
constexpr uint32_t EMF_HEADER_SIZE = 108;       // with both header extensions

struct emf_header {
    gdi_rect bounds;  // device units, right and bottom inclusive
    gdi_rect frame;   // 0.01 mm of the reference device, inclusive
    uint32_t version = 0x10000;
    uint32_t bytes = 0;
    uint32_t records = 0;
    uint16_t handles = 1;  // object table size, index 0 reserved
    uint32_t palette_entries = 0;
    gdi_size device;  // reference device size in its pixels
    gdi_size millimeters;
    gdi_size micrometers;  // 0, 0 when the header has no second extension
    std::u16string description;
};

// One record's bytes (type and size included), as the reader found them.
using emf_bytes = std::span<const uint8_t>;

uint32_t emf_record_type(emf_bytes rec);

// Whether a record type is one of the set above (the records our recorder
// writes and the PDF conversion reads).
bool emf_in_record_set(uint32_t type);

// Decoded records. Each decode checks that every count, offset and size lies
// within the record and returns false otherwise.
struct emr_points {
    gdi_rect bounds;
    std::vector<gdi_point> points;
};
struct emr_create_pen {
    uint32_t index = 0;
    gdi_pen pen;
};
struct emr_create_brush {
    uint32_t index = 0;
    gdi_brush brush;
};
struct emr_create_font {
    uint32_t index = 0;
    gdi_font font;
};
struct emr_text {
    gdi_rect bounds;
    uint32_t graphics_mode = 1;
    float ex_scale = 0;
    float ey_scale = 0;
    gdi_point reference;
    uint32_t options = 0;
    gdi_rect rect;
    std::u16string text;
    std::vector<int32_t> dx;
};
struct emr_region {
    gdi_rect bounds;
    uint32_t mode = 0;       // clip regions only
    bool has_region = true;  // a clip record may carry none
    std::vector<gdi_rect> rects;
};
struct emr_arc {
    gdi_rect box;
    gdi_point start;
    gdi_point end;
};
struct emr_bitmap {
    gdi_rect bounds;
    gdi_rect dest;  // x, y, x + cx, y + cy of the destination
    gdi_rect src;   // within the bitmap
    uint32_t rop = 0;
    gdi_bitmap bitmap;
};

bool emf_decode_header(emf_bytes rec, emf_header& out);
// Polygons and polylines, 16- and 32-bit.
bool emf_decode_points(emf_bytes rec, emr_points& out);
// One 32-bit value after type and size (map mode, background mode, text
// colour, object index, restore count, palette).
bool emf_decode_value(emf_bytes rec, uint32_t& out);
// A point (move, line, origins), a size (extents) or a rectangle (ellipse,
// rectangle, clip rectangle) after type and size.
bool emf_decode_point(emf_bytes rec, gdi_point& out);
bool emf_decode_rect(emf_bytes rec, gdi_rect& out);
bool emf_decode_pixel(emf_bytes rec, gdi_point& at, gdi_color& color);
bool emf_decode_arc(emf_bytes rec, emr_arc& out);
bool emf_decode_create_pen(emf_bytes rec, emr_create_pen& out);
bool emf_decode_create_brush(emf_bytes rec, emr_create_brush& out);
bool emf_decode_create_mono_brush(emf_bytes rec, emr_create_brush& out);
bool emf_decode_create_font(emf_bytes rec, emr_create_font& out);
bool emf_decode_text(emf_bytes rec, emr_text& out);
// Painted regions and clip regions.
bool emf_decode_region(emf_bytes rec, emr_region& out);
bool emf_decode_bitmap(emf_bytes rec, emr_bitmap& out);
// The checks of the two bitmap decoders without reading the bits: true
// exactly when the decoder would succeed (the brush's object index given).
bool emf_check_create_mono_brush(emf_bytes rec, uint32_t& index);
bool emf_check_bitmap(emf_bytes rec);

// Largest bitmap, in pixels, that a picture may carry, and largest brush
// pattern (patterns are small tiles).
constexpr int64_t EMF_MAX_BITMAP_PIXELS = int64_t(1) << 26;
constexpr int64_t EMF_MAX_PATTERN_PIXELS = 256 * 256;

// Record writers: each appends one whole record.
void emf_put_header(std::vector<uint8_t>& out, const emf_header& h);
void emf_put_eof(std::vector<uint8_t>& out);
void emf_put_value(std::vector<uint8_t>& out, uint32_t type, uint32_t value);
void emf_put_point(std::vector<uint8_t>& out, uint32_t type, gdi_point p);
void emf_put_rect(std::vector<uint8_t>& out, uint32_t type, const gdi_rect& r);
void emf_put_empty(std::vector<uint8_t>& out, uint32_t type);
void emf_put_pixel(std::vector<uint8_t>& out, gdi_point at, gdi_color color);
void emf_put_arc(std::vector<uint8_t>& out, const emr_arc& a);
// 16-bit records when every point fits, else the 32-bit ones.
void emf_put_points(std::vector<uint8_t>& out, bool polygon, const emr_points& p);
void emf_put_create_pen(std::vector<uint8_t>& out, const emr_create_pen& p);
void emf_put_create_brush(std::vector<uint8_t>& out, const emr_create_brush& b);
// The pattern bits follow the bitmap header at byte 36 of the record, and
// the bits come at byte 76, where the PDF conversion reads them.
void emf_put_create_mono_brush(std::vector<uint8_t>& out, const emr_create_brush& b);
void emf_put_create_font(std::vector<uint8_t>& out, const emr_create_font& f);
void emf_put_text(std::vector<uint8_t>& out, const emr_text& t);
void emf_put_paint_region(std::vector<uint8_t>& out, const emr_region& r);
void emf_put_clip_region(std::vector<uint8_t>& out, const emr_region& r);
// A 32-bit bottom-up bitmap of the source rectangle.
void emf_put_bitmap(std::vector<uint8_t>& out, const emr_bitmap& b);
