// The further records of enhanced metafiles ([MS-EMF]) that pictures from
// other programs carry and the player reads, beside those of emf_records.h:
// poly-polygons, Bezier curves and mixed point lists; world transforms and
// extent scaling; extended pens and bitmap pattern brushes; the bitmap
// transfers (bit blocks, stretched blocks, alpha blending, transparent
// colours, bits to the device); gradients; the further text records; the
// regions filled, framed and inverted. Each decoder checks that every count,
// offset and size lies within the record and returns false otherwise.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/emf/emf_dib.h"
#include "platform/emf/emf_records.h"

enum : uint32_t {
    EMR_POLYBEZIER = 2,
    EMR_POLYBEZIERTO = 5,
    EMR_POLYLINETO = 6,
    EMR_POLYPOLYLINE = 7,
    EMR_POLYPOLYGON = 8,
    EMR_SETBRUSHORGEX = 13,
    EMR_SETMAPPERFLAGS = 16,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETROP2 = 20,
    EMR_SETSTRETCHBLTMODE = 21,
    EMR_SETTEXTALIGN = 22,
    EMR_SETCOLORADJUSTMENT = 23,
    EMR_SETBKCOLOR = 25,
    EMR_OFFSETCLIPRGN = 26,
    EMR_SETMETARGN = 28,
    EMR_EXCLUDECLIPRECT = 29,
    EMR_SCALEVIEWPORTEXTEX = 31,
    EMR_SCALEWINDOWEXTEX = 32,
    EMR_SETWORLDTRANSFORM = 35,
    EMR_MODIFYWORLDTRANSFORM = 36,
    EMR_ANGLEARC = 41,
    EMR_ROUNDRECT = 44,
    EMR_CHORD = 46,
    EMR_PIE = 47,
    EMR_CREATEPALETTE = 49,
    EMR_SETPALETTEENTRIES = 50,
    EMR_RESIZEPALETTE = 51,
    EMR_REALIZEPALETTE = 52,
    EMR_EXTFLOODFILL = 53,
    EMR_ARCTO = 55,
    EMR_POLYDRAW = 56,
    EMR_SETARCDIRECTION = 57,
    EMR_SETMITERLIMIT = 58,
    EMR_BEGINPATH = 59,
    EMR_ENDPATH = 60,
    EMR_CLOSEFIGURE = 61,
    EMR_FILLPATH = 62,
    EMR_STROKEANDFILLPATH = 63,
    EMR_STROKEPATH = 64,
    EMR_FLATTENPATH = 65,
    EMR_WIDENPATH = 66,
    EMR_SELECTCLIPPATH = 67,
    EMR_ABORTPATH = 68,
    EMR_GDICOMMENT = 70,
    EMR_FILLRGN = 71,
    EMR_FRAMERGN = 72,
    EMR_INVERTRGN = 73,
    EMR_BITBLT = 76,
    EMR_STRETCHBLT = 77,
    EMR_MASKBLT = 78,
    EMR_PLGBLT = 79,
    EMR_SETDIBITSTODEVICE = 80,
    EMR_EXTTEXTOUTA = 83,
    EMR_POLYBEZIER16 = 85,
    EMR_POLYBEZIERTO16 = 88,
    EMR_POLYLINETO16 = 89,
    EMR_POLYPOLYLINE16 = 90,
    EMR_POLYPOLYGON16 = 91,
    EMR_POLYDRAW16 = 92,
    EMR_CREATEDIBPATTERNBRUSHPT = 94,
    EMR_EXTCREATEPEN = 95,
    EMR_POLYTEXTOUTA = 96,
    EMR_POLYTEXTOUTW = 97,
    EMR_SETICMMODE = 98,
    EMR_CREATECOLORSPACE = 99,
    EMR_SETCOLORSPACE = 100,
    EMR_DELETECOLORSPACE = 101,
    EMR_SMALLTEXTOUT = 108,
    EMR_ALPHABLEND = 114,
    EMR_SETLAYOUT = 115,
    EMR_TRANSPARENTBLT = 116,
    EMR_GRADIENTFILL = 118,
    EMR_CREATECOLORSPACEW = 122,
};

// Text options beyond those of the drawing layer.
enum : uint32_t {
    EMF_ETO_GLYPH_INDEX = 0x0010,
    EMF_ETO_NO_RECT = 0x0100,
    EMF_ETO_SMALL_CHARS = 0x0200,
    EMF_ETO_PDY = 0x2000,
};

// The layout check of the reader: the record is long enough for its fixed
// fields, and the counts, offsets and sizes it stores place every field it
// names within it. Values (object indexes, rectangles, styles) are not
// looked at: a record whose values are out of range is passed over when it
// is played, not a reason to refuse the picture.
bool emf_record_layout_ok(emf_bytes rec);

// Poly-polylines and poly-polygons, 16- and 32-bit: the point count of each
// figure, and all points in turn. False also when the counts do not add up
// to the points.
struct emr_poly_poly {
    gdi_rect bounds;
    std::vector<uint32_t> counts;
    std::vector<gdi_point> points;
};
bool emf_decode_poly_poly(emf_bytes rec, emr_poly_poly& out);

// Bezier curves and lines to (the 16- and 32-bit forms of 2, 5, 6, 85, 88
// and 89) read as emf_decode_points does.
bool emf_decode_any_points(emf_bytes rec, emr_points& out);

// A point list with a type byte for each point (move, line, Bezier, and the
// close-figure bit).
enum : uint8_t { EMF_PT_CLOSEFIGURE = 1, EMF_PT_LINETO = 2, EMF_PT_BEZIERTO = 4, EMF_PT_MOVETO = 6 };
struct emr_poly_draw {
    std::vector<gdi_point> points;
    std::vector<uint8_t> types;
};
bool emf_decode_poly_draw(emf_bytes rec, emr_poly_draw& out);

// A world transform: x' = x m11 + y m21 + dx, y' = x m12 + y m22 + dy.
struct emf_xform {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
};
// Set (35) and modify (36, with the mode: 1 identity, 2 left, 3 right
// multiply, 4 set). False for a transform that is not finite.
bool emf_decode_xform(emf_bytes rec, emf_xform& out, uint32_t& mode);

// Four 32-bit integers after type and size (extent scaling: x numerator and
// denominator, y numerator and denominator; round rectangles' corner size
// follows their box).
bool emf_decode_values(emf_bytes rec, size_t at, int32_t* out, int n);

// An extended pen: style (with the geometric and cap and join bits), width,
// the brush it strokes with, and a user style's dash and gap lengths.
struct emr_ext_pen {
    uint32_t index = 0;
    uint32_t style = 0;
    uint32_t width = 0;
    uint32_t brush_style = 0;
    gdi_color color = 0;
    uint32_t hatch = 0;
    std::vector<uint32_t> dashes;
};
bool emf_decode_ext_pen(emf_bytes rec, emr_ext_pen& out);

// A bitmap pattern brush (CREATEDIBPATTERNBRUSHPT): its object index and
// where its bitmap lies.
struct emr_dib_brush {
    uint32_t index = 0;
    emf_dib_ref dib;
};
bool emf_decode_dib_brush(emf_bytes rec, emr_dib_brush& out);

// The bitmap transfers: bit blocks (76), stretched blocks (77), alpha
// blending (114), transparent blocks (116), stretched bits (81) and bits to
// the device (80). Destinations are logical; the source rectangle is in the
// bitmap's pixels; `extra` is the blend function (114), the transparent
// colour (116) or the background colour of the source (76, 77).
struct emr_transfer {
    gdi_rect bounds;
    int32_t x = 0, y = 0, cx = 0, cy = 0;        // destination
    int32_t sx = 0, sy = 0, scx = 0, scy = 0;    // source
    uint32_t rop = 0;
    uint32_t extra = 0;
    emf_xform source_xform;
    emf_dib_ref dib;  // no bitmap for a pattern-only transfer
    uint32_t start_scan = 0, scans = 0;  // bits to the device
};
bool emf_decode_transfer(emf_bytes rec, emr_transfer& out);

// A gradient: vertices with 16-bit colour channels, and the rectangles (two
// vertex indexes each) or triangles (three) between them.
struct emf_vertex {
    int32_t x = 0, y = 0;
    uint16_t red = 0, green = 0, blue = 0, alpha = 0;
};
struct emr_gradient {
    uint32_t mode = 0;  // 0 horizontal rectangles, 1 vertical rectangles, 2 triangles
    std::vector<emf_vertex> vertices;
    std::vector<uint32_t> indexes;
};
bool emf_decode_gradient(emf_bytes rec, emr_gradient& out);

// The text records: ExtTextOutA and W (83, 84; the rectangle is absent with
// EMF_ETO_NO_RECT), the small text record (108, without spacing) and each
// text of a PolyTextOut record (96, 97). Byte text (A records and small
// characters) is kept as bytes, one per character.
struct emr_any_text {
    emr_text text;
    std::string bytes;
    bool byte_text = false;
};
bool emf_decode_any_text(emf_bytes rec, std::vector<emr_any_text>& out);

// Filled (71, with a brush), framed (72, with a brush and the frame's width
// and height) and inverted (73) regions.
struct emr_fill_region {
    emr_region region;
    uint32_t brush = 0;
    gdi_size frame;
};
bool emf_decode_fill_region(emf_bytes rec, emr_fill_region& out);
