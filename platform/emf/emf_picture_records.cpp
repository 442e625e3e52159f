/*
 * Reads EMF record fields at set byte positions, counted from the record's start, into plain
 * structs. emf_record_layout_ok only checks a record; the emf_decode functions test the bounds
 * they need again, so they do not depend on that check having run. Both rest on pr_fits for counts
 * and offsets taken from the file and largely on pr_fixed_size for the fixed part. Nothing is kept
 * between calls. A decoder may have filled part of its output before it returns false, so the
 * output counts only after true.
 */
#include "platform/emf/emf_picture_records.h"

#include <bit>
#include <cmath>
#include <limits>

#include "platform/gdi/gdi_bytes.h"

namespace {

// ---- little-endian fields; callers check the bounds first ----

int32_t pr_i32(emf_bytes b, size_t at) {
    return int32_t(gdi_le32(b, at));
}
gdi_point pr_point(emf_bytes b, size_t at) {
    return {pr_i32(b, at), pr_i32(b, at + 4)};
}
// The casts to int16_t bring back the sign before widening: the bytes F6 FF read as -10, not
// 65526.
gdi_point pr_point16(emf_bytes b, size_t at) {
    return {int16_t(gdi_le16(b, at)), int16_t(gdi_le16(b, at + 2))};
}
gdi_rect pr_rect(emf_bytes b, size_t at) {
    return {pr_i32(b, at), pr_i32(b, at + 4), pr_i32(b, at + 8), pr_i32(b, at + 12)};
}
double pr_float(emf_bytes b, size_t at) {
    return double(std::bit_cast<float>(gdi_le32(b, at)));
}

// `count` items of `item` bytes at `offset` lie within the record (64-bit
// arithmetic: all three come from the file).
bool pr_fits(emf_bytes rec, uint64_t offset, uint64_t count, uint64_t item) {
    // With count below 2^32 and item at most 64 the product stays below 2^38 and cannot wrap.
    if (count > std::numeric_limits<uint32_t>::max() || item > 64) return false;
    // The offset is compared first, so the subtraction cannot go below zero. In a record of 100
    // bytes one 4-byte item fits at 96 (4 <= 4) but not at 97 (4 > 3).
    return offset <= rec.size() && count * item <= rec.size() - offset;
}

// The 16-bit point records have consecutive types, from EMR_POLYBEZIER16 to EMR_POLYDRAW16. A type
// outside that run is read with 8-byte points.
bool pr_is16(uint32_t type) {
    return type >= 85 && type <= 92;
}

// The point count of a point list record (at byte 24, the points from 28),
// whose points take `extra` bytes each beyond their coordinates.
bool pr_point_count(emf_bytes rec, uint32_t extra, bool& small, uint32_t& n) {
    if (rec.size() < 28) return false;
    small = pr_is16(emf_record_type(rec));
    n = gdi_le32(rec, 24);
    // For EMR_POLYDRAW16 extra is 1, so 10 points need 10 * (4 + 1) = 50 bytes after byte 28.
    return pr_fits(rec, 28, n, (small ? 4 : 8) + extra);
}

// n points of 16- or 32-bit coordinates at `at`, checked by the caller.
void pr_points(emf_bytes rec, size_t at, uint32_t n, bool small, std::vector<gdi_point>& out) {
    out.clear();
    // The caller has held n against the record's size, which bounds this reservation.
    out.reserve(n);
    for (uint32_t i = 0; i < n; ++i)
        out.push_back(small ? pr_point16(rec, at + size_t(i) * 4) : pr_point(rec, at + size_t(i) * 8));
}

// Region data (a 32-byte header, then its rectangles) of cb bytes at `at`.
bool pr_region_fits(emf_bytes rec, uint64_t at, uint32_t cb) {
    if (!pr_fits(rec, at, cb, 1)) return false;
    // Absent region data count as fitting, since a clip record may carry none; callers that need a
    // region test for 0 themselves.
    if (cb == 0) return true;
    if (cb < 32) return false;
    const uint32_t header = gdi_le32(rec, size_t(at)), count = gdi_le32(rec, size_t(at) + 8);
    // The rectangles must fit in cb, not just in the record: with cb = 64, 32 bytes remain, so a
    // count of 2 passes and 3 fails.
    return header == 32 && uint64_t(count) * 16 <= cb - 32;
}

bool pr_region(emf_bytes rec, size_t at, uint32_t cb, emr_region& out) {
    if (cb == 0 || !pr_region_fits(rec, at, cb)) return false;
    const uint32_t count = gdi_le32(rec, at + 8);
    out.rects.clear();
    out.rects.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const gdi_rect r = pr_rect(rec, at + 32 + size_t(i) * 16);
        // Empty and reversed rectangles are dropped. has_region is set even if none is left, which
        // keeps a region without area apart from a record without a region.
        if (r.right > r.left && r.bottom > r.top) out.rects.push_back(r);
    }
    out.has_region = true;
    return true;
}

// Where an ExtTextOut-style text of `per` bytes a character keeps its
// parts: the text block at `at` (reference, count, string offset, options,
// rectangle unless left out, spacing offset).
struct text_block {
    gdi_point reference;
    // Both offsets count from the start of the record, not of the block; an off_dx of 0 stands for
    // no spacing.
    uint32_t count = 0, off_string = 0, options = 0, off_dx = 0;
    gdi_rect rect;
};
bool pr_text_block(emf_bytes rec, size_t at, bool rect_always, text_block& t) {
    if (!pr_fits(rec, at, 20, 1)) return false;
    t.reference = pr_point(rec, at);
    t.count = gdi_le32(rec, at + 8);
    t.off_string = gdi_le32(rec, at + 12);
    t.options = gdi_le32(rec, at + 16);
    const bool has_rect = rect_always || !(t.options & EMF_ETO_NO_RECT);
    // Without the rectangle's 16 bytes the spacing offset moves from byte 36 of the block to byte
    // 20, and the block takes 24 bytes instead of 40. With rect_always the rectangle is there
    // whatever the options say.
    const size_t dx_at = at + (has_rect ? 36 : 20);
    if (!pr_fits(rec, dx_at, 4, 1)) return false;
    if (has_rect) t.rect = pr_rect(rec, at + 20);
    t.off_dx = gdi_le32(rec, dx_at);
    return true;
}
bool pr_text_fits(emf_bytes rec, const text_block& t, uint32_t per) {
    if (!pr_fits(rec, t.off_string, t.count, per)) return false;
    if (t.off_dx == 0 || t.count == 0) return true;
    // With EMF_ETO_PDY each character has an x and a y advance, so 5 characters need 5 * 2 * 4 =
    // 40 bytes.
    return pr_fits(rec, t.off_dx, uint64_t(t.count) * ((t.options & EMF_ETO_PDY) ? 2 : 1), 4);
}
// Checks nothing itself: pr_text_fits must have passed for the same block and character width.
// Bounds, graphics mode and scales are left to the caller.
void pr_text_read(emf_bytes rec, const text_block& t, bool bytes, emr_any_text& out) {
    emr_text& x = out.text;
    x.reference = t.reference;
    x.options = t.options;
    x.rect = t.rect;
    out.byte_text = bytes;
    out.bytes.clear();
    x.text.clear();
    for (uint32_t i = 0; i < t.count; ++i) {
        if (bytes)
            out.bytes.push_back(char(rec[t.off_string + i]));
        else
            x.text.push_back(char16_t(gdi_le16(rec, t.off_string + size_t(i) * 2)));
    }
    x.dx.clear();
    if (t.off_dx != 0) {
        // Only the x advance of each pair is kept: with EMF_ETO_PDY the third character's lies 2 *
        // 2 * 4 = 16 bytes into the list.
        const size_t per = (t.options & EMF_ETO_PDY) ? 2 : 1;
        for (uint32_t i = 0; i < t.count; ++i)
            x.dx.push_back(pr_i32(rec, t.off_dx + size_t(i) * per * 4));
    }
}

// A usage_at of 0 means that the record has no usage field; the record's type lies there, so it
// cannot be a real position. The fixed size must cover the words read here, and emf_dib_fits then
// judges the ranges they name.
emf_dib_ref pr_dib(emf_bytes rec, size_t off_bmi, size_t usage_at) {
    return {gdi_le32(rec, off_bmi), gdi_le32(rec, off_bmi + 4), gdi_le32(rec, off_bmi + 8),
            gdi_le32(rec, off_bmi + 12), usage_at ? gdi_le32(rec, usage_at) : 0};
}

// The smallest size of each record's fixed fields; 8 for those without any
// and for the types the player passes over.
size_t pr_fixed_size(uint32_t type) {
    // Later code reads fixed fields relying on these sizes, so an entry must reach the end of the
    // last field read without a further check. EMR_STRETCHBLT has 108 because its last field
    // starts at 104.
    switch (type) {
        case EMR_POLYGON: case EMR_POLYLINE: case EMR_POLYBEZIER: case EMR_POLYBEZIERTO: case EMR_POLYLINETO:
        case EMR_POLYGON16: case EMR_POLYLINE16: case EMR_POLYBEZIER16: case EMR_POLYBEZIERTO16:
        case EMR_POLYLINETO16: case EMR_POLYDRAW: case EMR_POLYDRAW16:
            return 28;
        case EMR_POLYPOLYLINE: case EMR_POLYPOLYGON: case EMR_POLYPOLYLINE16: case EMR_POLYPOLYGON16:
            return 32;
        case EMR_SETWINDOWEXTEX: case EMR_SETWINDOWORGEX: case EMR_SETVIEWPORTEXTEX: case EMR_SETVIEWPORTORGEX:
        case EMR_SETBRUSHORGEX: case EMR_MOVETOEX: case EMR_LINETO: case EMR_OFFSETCLIPRGN:
            return 16;
        case EMR_SETPIXELV:
            return 20;
        case EMR_SETMAPPERFLAGS: case EMR_SETMAPMODE: case EMR_SETBKMODE: case EMR_SETPOLYFILLMODE: case EMR_SETROP2:
        case EMR_SETSTRETCHBLTMODE: case EMR_SETTEXTALIGN: case EMR_SETTEXTCOLOR: case EMR_SETBKCOLOR:
        case EMR_RESTOREDC: case EMR_SELECTOBJECT: case EMR_DELETEOBJECT: case EMR_SELECTPALETTE:
        case EMR_SETARCDIRECTION: case EMR_SETMITERLIMIT: case EMR_SELECTCLIPPATH: case EMR_SETICMMODE:
        case EMR_SETLAYOUT: case EMR_GDICOMMENT:
            return 12;
        case EMR_EXCLUDECLIPRECT: case EMR_INTERSECTCLIPRECT: case EMR_ELLIPSE: case EMR_RECTANGLE:
        case EMR_FILLPATH: case EMR_STROKEANDFILLPATH: case EMR_STROKEPATH: case EMR_CREATEBRUSHINDIRECT:
            return 24;
        case EMR_SCALEVIEWPORTEXTEX: case EMR_SCALEWINDOWEXTEX:
            return 24;
        case EMR_SETWORLDTRANSFORM:
            return 32;
        case EMR_MODIFYWORLDTRANSFORM:
            return 36;
        case EMR_CREATEPEN: case EMR_ANGLEARC:
            return 28;
        case EMR_ROUNDRECT:
            return 32;
        case EMR_ARC: case EMR_CHORD: case EMR_PIE: case EMR_ARCTO:
            return 40;
        case EMR_PAINTRGN: case EMR_INVERTRGN:
            return 28;
        case EMR_FILLRGN:
            return 32;
        case EMR_FRAMERGN:
            return 40;
        case EMR_EXTSELECTCLIPRGN:
            return 16;
        case EMR_BITBLT:
            return 100;
        case EMR_STRETCHBLT: case EMR_ALPHABLEND: case EMR_TRANSPARENTBLT:
            return 108;
        case EMR_SETDIBITSTODEVICE:
            return 76;
        case EMR_STRETCHDIBITS:
            return 80;
        case EMR_EXTCREATEFONTINDIRECTW:
            return 104;
        // The 36 bytes before the text block plus its short form of 24; pr_text_block checks the
        // longer form with a rectangle.
        case EMR_EXTTEXTOUTA: case EMR_EXTTEXTOUTW:
            return 60;
        case EMR_POLYTEXTOUTA: case EMR_POLYTEXTOUTW:
            return 40;
        case EMR_SMALLTEXTOUT:
            return 36;
        case EMR_CREATEMONOBRUSH: case EMR_CREATEDIBPATTERNBRUSHPT:
            return 32;
        case EMR_EXTCREATEPEN:
            return 52;
        case EMR_GRADIENTFILL:
            return 36;
        case EMR_CREATEPALETTE:
            return 16;
        case EMR_SETPALETTEENTRIES:
            return 20;
    }
    return 8;
}

// Needs the 36 fixed bytes in place. The indexes follow the vertices: 4 vertices and 2 triangles
// put them at 36 + 64 = 100, and they end at 124.
bool pr_gradient_fits(emf_bytes rec) {
    const uint32_t n = gdi_le32(rec, 24), m = gdi_le32(rec, 28), mode = gdi_le32(rec, 32);
    if (!pr_fits(rec, 36, n, 16)) return false;
    const uint64_t per = mode == 2 ? 12 : 8;
    return pr_fits(rec, 36 + uint64_t(n) * 16, m, per);
}

// Decodes the texts in full and drops them, so this check and the decoder cannot disagree.
bool pr_texts_fit(emf_bytes rec) {
    std::vector<emr_any_text> texts;
    return emf_decode_any_text(rec, texts);
}

}  // namespace

bool emf_record_layout_ok(emf_bytes rec) {
    const uint32_t type = emf_record_type(rec);
    // Has to come before the switch, whose cases read counts straight from the fixed part.
    if (rec.size() < pr_fixed_size(type)) return false;
    switch (type) {
        case EMR_HEADER:
            return false;  // only the first record is a header
        case EMR_POLYGON: case EMR_POLYLINE: case EMR_POLYBEZIER: case EMR_POLYBEZIERTO: case EMR_POLYLINETO:
        case EMR_POLYGON16: case EMR_POLYLINE16: case EMR_POLYBEZIER16: case EMR_POLYBEZIERTO16:
        case EMR_POLYLINETO16:
            return pr_fits(rec, 28, gdi_le32(rec, 24), pr_is16(type) ? 4 : 8);
        case EMR_POLYDRAW: case EMR_POLYDRAW16: {
            const uint32_t n = gdi_le32(rec, 24);
            return pr_fits(rec, 28, n, pr_is16(type) ? 5 : 9);
        }
        case EMR_POLYPOLYLINE: case EMR_POLYPOLYGON: case EMR_POLYPOLYLINE16: case EMR_POLYPOLYGON16: {
            const uint32_t polys = gdi_le32(rec, 24), n = gdi_le32(rec, 28);
            // The counts of the figures are not added up here; emf_decode_poly_poly does that and
            // refuses a mismatch.
            return pr_fits(rec, 32, polys, 4) && pr_fits(rec, 32 + uint64_t(polys) * 4, n, pr_is16(type) ? 4 : 8);
        }
        case EMR_GDICOMMENT:
            return pr_fits(rec, 12, gdi_le32(rec, 8), 1);
        case EMR_PAINTRGN: case EMR_INVERTRGN:
            // Paint and invert records are refused without region data, unlike the three kinds
            // below.
            return pr_region_fits(rec, 28, gdi_le32(rec, 24)) && gdi_le32(rec, 24) != 0;
        case EMR_FILLRGN:
            return pr_region_fits(rec, 32, gdi_le32(rec, 24));
        case EMR_FRAMERGN:
            return pr_region_fits(rec, 40, gdi_le32(rec, 24));
        case EMR_EXTSELECTCLIPRGN:
            return pr_region_fits(rec, 16, gdi_le32(rec, 8));
        case EMR_BITBLT: case EMR_STRETCHBLT: case EMR_ALPHABLEND: case EMR_TRANSPARENTBLT:
            return emf_dib_fits(rec, pr_dib(rec, 84, 80));
        case EMR_SETDIBITSTODEVICE: case EMR_STRETCHDIBITS:
            return emf_dib_fits(rec, pr_dib(rec, 48, 64));
        case EMR_CREATEMONOBRUSH: case EMR_CREATEDIBPATTERNBRUSHPT:
            return emf_dib_fits(rec, pr_dib(rec, 16, 12));
        case EMR_EXTCREATEPEN:
            // The dash list and the brush's bitmap are separate parts, and both must fit.
            return pr_fits(rec, 52, gdi_le32(rec, 48), 4) && emf_dib_fits(rec, pr_dib(rec, 12, 0));
        case EMR_EXTTEXTOUTA: case EMR_EXTTEXTOUTW: case EMR_POLYTEXTOUTA: case EMR_POLYTEXTOUTW:
        case EMR_SMALLTEXTOUT:
            return pr_texts_fit(rec);
        case EMR_GRADIENTFILL:
            return pr_gradient_fits(rec);
        case EMR_CREATEPALETTE:
            // The entry count has 16 bits here and 32 in EMR_SETPALETTEENTRIES; an entry takes 4
            // bytes in both.
            return pr_fits(rec, 16, gdi_le16(rec, 14), 4);
        case EMR_SETPALETTEENTRIES:
            return pr_fits(rec, 20, gdi_le32(rec, 16), 4);
    }
    // Types without a case pass on their fixed size alone.
    return true;
}

bool emf_decode_poly_poly(emf_bytes rec, emr_poly_poly& out) {
    const uint32_t type = emf_record_type(rec);
    if (rec.size() < 32) return false;
    const uint32_t polys = gdi_le32(rec, 24), n = gdi_le32(rec, 28);
    const bool small = pr_is16(type);
    if (!pr_fits(rec, 32, polys, 4) || !pr_fits(rec, 32 + uint64_t(polys) * 4, n, small ? 4 : 8)) return false;
    out.bounds = pr_rect(rec, 8);
    out.counts.clear();
    // Summed in 64 bits, as 32-bit counts from the file could wrap round to n.
    uint64_t total = 0;
    for (uint32_t i = 0; i < polys; ++i) {
        out.counts.push_back(gdi_le32(rec, 32 + size_t(i) * 4));
        total += out.counts.back();
    }
    // Equality lets a reader take each figure's points in turn without running past the end:
    // counts of 3 and 4 need n = 7.
    if (total != n) return false;
    pr_points(rec, 32 + size_t(polys) * 4, n, small, out.points);
    return true;
}

bool emf_decode_any_points(emf_bytes rec, emr_points& out) {
    bool small = false;
    uint32_t n = 0;
    // The type only settles the width of a point here; it is not tested, so the caller picks which
    // records to pass.
    if (!pr_point_count(rec, 0, small, n)) return false;
    out.bounds = pr_rect(rec, 8);
    pr_points(rec, 28, n, small, out.points);
    return true;
}

bool emf_decode_poly_draw(emf_bytes rec, emr_poly_draw& out) {
    bool small = false;
    uint32_t n = 0;
    if (!pr_point_count(rec, 1, small, n)) return false;
    pr_points(rec, 28, n, small, out.points);
    // The type bytes start where the last point ends: 4 small points put them at 28 + 16 = 44. The
    // extra byte passed to pr_point_count has already covered them.
    const size_t types_at = 28 + size_t(n) * (small ? 4 : 8);
    out.types.assign(rec.begin() + long(types_at), rec.begin() + long(types_at + n));
    return true;
}

bool emf_decode_xform(emf_bytes rec, emf_xform& out, uint32_t& mode) {
    const uint32_t type = emf_record_type(rec);
    if (rec.size() < (type == EMR_MODIFYWORLDTRANSFORM ? 36u : 32u)) return false;
    out = {pr_float(rec, 8), pr_float(rec, 12), pr_float(rec, 16), pr_float(rec, 20), pr_float(rec, 24),
           pr_float(rec, 28)};
    // A set record has no mode field; 4 gives it the mode of a modify record that sets, so a
    // caller can treat both alike.
    mode = type == EMR_MODIFYWORLDTRANSFORM ? gdi_le32(rec, 32) : 4;
    for (double v : {out.m11, out.m12, out.m21, out.m22, out.dx, out.dy})
        if (!std::isfinite(v)) return false;
    return true;
}

bool emf_decode_values(emf_bytes rec, size_t at, int32_t* out, int n) {
    // A negative n becomes a huge unsigned count, which pr_fits refuses before the loop.
    if (!pr_fits(rec, at, uint64_t(n), 4)) return false;
    for (int i = 0; i < n; ++i)
        out[i] = pr_i32(rec, at + size_t(i) * 4);
    return true;
}

bool emf_decode_ext_pen(emf_bytes rec, emr_ext_pen& out) {
    if (rec.size() < 52) return false;
    const uint32_t n = gdi_le32(rec, 48);
    if (!pr_fits(rec, 52, n, 4)) return false;
    out.index = gdi_le32(rec, 8);
    out.style = gdi_le32(rec, 28);
    out.width = gdi_le32(rec, 32);
    out.brush_style = gdi_le32(rec, 36);
    out.color = gdi_le32(rec, 40) & 0xFFFFFF;
    out.hatch = gdi_le32(rec, 44);
    out.dashes.clear();
    // The whole list has to fit, but at most 16 lengths are kept: with n = 20 the last 4 are
    // dropped.
    for (uint32_t i = 0; i < n && i < 16; ++i)
        out.dashes.push_back(gdi_le32(rec, 52 + size_t(i) * 4));
    return true;
}

bool emf_decode_dib_brush(emf_bytes rec, emr_dib_brush& out) {
    if (rec.size() < 32) return false;
    out.index = gdi_le32(rec, 8);
    // Holds offsets into rec, not a copy of the bitmap, so the record's bytes are needed for as
    // long as it is used.
    out.dib = pr_dib(rec, 16, 12);
    return emf_dib_fits(rec, out.dib);
}

bool emf_decode_transfer(emf_bytes rec, emr_transfer& out) {
    const uint32_t type = emf_record_type(rec);
    // 76 is the smallest fixed size among the transfers, so shorter types leave before any field
    // is read. EMR_EXTCREATEFONTINDIRECTW, with 104, gets past and ends in the default case.
    if (rec.size() < pr_fixed_size(type) || pr_fixed_size(type) < 76) return false;
    // Gives fields a record lacks their defaults, such as the identity source transform of the two
    // types without one.
    out = {};
    out.bounds = pr_rect(rec, 8);
    out.x = pr_i32(rec, 24);
    out.y = pr_i32(rec, 28);
    switch (type) {
        case EMR_BITBLT:
        case EMR_STRETCHBLT:
        case EMR_ALPHABLEND:
        case EMR_TRANSPARENTBLT: {
            out.cx = pr_i32(rec, 32);
            out.cy = pr_i32(rec, 36);
            out.extra = gdi_le32(rec, 40);
            // Byte 40 holds the raster operation only for bit and stretched blocks; the other two
            // keep their blend function or colour there and count as plain copies.
            out.rop = type == EMR_BITBLT || type == EMR_STRETCHBLT ? out.extra : GDI_SRCCOPY;
            out.sx = pr_i32(rec, 44);
            out.sy = pr_i32(rec, 48);
            out.source_xform = {pr_float(rec, 52), pr_float(rec, 56), pr_float(rec, 60),
                                pr_float(rec, 64), pr_float(rec, 68), pr_float(rec, 72)};
            // Until here extra held the raster operation for these two types, so this must follow
            // the line that sets rop.
            if (type == EMR_BITBLT || type == EMR_STRETCHBLT) out.extra = gdi_le32(rec, 76);
            out.dib = pr_dib(rec, 84, 80);
            // A bit block is not scaled and its fixed part ends at byte 100 without a source size,
            // so the destination's size serves for both.
            if (type == EMR_BITBLT) {
                out.scx = out.cx;
                out.scy = out.cy;
            } else {
                out.scx = pr_i32(rec, 100);
                out.scy = pr_i32(rec, 104);
            }
            break;
        }
        case EMR_STRETCHDIBITS:
        case EMR_SETDIBITSTODEVICE:
            out.sx = pr_i32(rec, 32);
            out.sy = pr_i32(rec, 36);
            out.scx = pr_i32(rec, 40);
            out.scy = pr_i32(rec, 44);
            out.dib = pr_dib(rec, 48, 64);
            if (type == EMR_STRETCHDIBITS) {
                out.rop = gdi_le32(rec, 68);
                out.cx = pr_i32(rec, 72);
                out.cy = pr_i32(rec, 76);
            } else {
                out.rop = GDI_SRCCOPY;
                // One size is stored, read above as the source's, and the destination takes it
                // over.
                out.cx = out.scx;
                out.cy = out.scy;
                out.start_scan = gdi_le32(rec, 68);
                out.scans = gdi_le32(rec, 72);
            }
            break;
        default:
            return false;
    }
    return emf_dib_fits(rec, out.dib);
}

bool emf_decode_gradient(emf_bytes rec, emr_gradient& out) {
    if (rec.size() < 36 || !pr_gradient_fits(rec)) return false;
    const uint32_t n = gdi_le32(rec, 24), m = gdi_le32(rec, 28);
    out.mode = gdi_le32(rec, 32);
    out.vertices.clear();
    out.indexes.clear();
    for (uint32_t i = 0; i < n; ++i) {
        const size_t at = 36 + size_t(i) * 16;
        out.vertices.push_back({pr_i32(rec, at), pr_i32(rec, at + 4), gdi_le16(rec, at + 8), gdi_le16(rec, at + 10),
                                gdi_le16(rec, at + 12), gdi_le16(rec, at + 14)});
    }
    // Any mode but 2 is read as pairs, the rule by which pr_gradient_fits measured the list. Index
    // values are not compared with the vertex count, so code that looks up vertices has to do
    // that.
    const size_t per = out.mode == 2 ? 3 : 2, at = 36 + size_t(n) * 16;
    for (size_t i = 0; i < size_t(m) * per; ++i)
        out.indexes.push_back(gdi_le32(rec, at + i * 4));
    return true;
}

bool emf_decode_any_text(emf_bytes rec, std::vector<emr_any_text>& out) {
    const uint32_t type = emf_record_type(rec);
    out.clear();
    if (rec.size() < pr_fixed_size(type)) return false;
    auto common = [&](emr_any_text& t, size_t mode_at) {
        t.text.graphics_mode = gdi_le32(rec, mode_at);
        t.text.ex_scale = float(pr_float(rec, mode_at + 4));
        t.text.ey_scale = float(pr_float(rec, mode_at + 8));
    };
    switch (type) {
        case EMR_EXTTEXTOUTA:
        case EMR_EXTTEXTOUTW: {
            text_block b;
            const uint32_t per = type == EMR_EXTTEXTOUTA ? 1 : 2;
            // The order matters: pr_text_block fills the counts and offsets that pr_text_fits then
            // tests.
            if (!pr_text_block(rec, 36, false, b) || !pr_text_fits(rec, b, per)) return false;
            emr_any_text t;
            common(t, 24);
            t.text.bounds = pr_rect(rec, 8);
            pr_text_read(rec, b, per == 1, t);
            out.push_back(std::move(t));
            return true;
        }
        case EMR_POLYTEXTOUTA:
        case EMR_POLYTEXTOUTW: {
            const uint32_t n = gdi_le32(rec, 36), per = type == EMR_POLYTEXTOUTA ? 1 : 2;
            if (!pr_fits(rec, 40, n, 40)) return false;
            for (uint32_t i = 0; i < n; ++i) {
                text_block b;
                // One text that does not fit fails the whole record, and the texts before it are
                // then still in out.
                if (!pr_text_block(rec, 40 + size_t(i) * 40, true, b) || !pr_text_fits(rec, b, per)) return false;
                emr_any_text t;
                common(t, 24);
                t.text.bounds = pr_rect(rec, 8);
                pr_text_read(rec, b, per == 1, t);
                out.push_back(std::move(t));
            }
            return true;
        }
        case EMR_SMALLTEXTOUT: {
            text_block b;
            b.reference = pr_point(rec, 8);
            b.count = gdi_le32(rec, 16);
            b.options = gdi_le32(rec, 20);
            const bool has_rect = !(b.options & EMF_ETO_NO_RECT);
            // The characters follow the fixed fields directly, at byte 36, or at 52 after a
            // rectangle. off_dx stays 0, so no spacing is read.
            const size_t at = has_rect ? 52 : 36;
            if (has_rect && rec.size() < 52) return false;
            if (has_rect) b.rect = pr_rect(rec, 36);
            b.off_string = uint32_t(at);
            const uint32_t per = (b.options & EMF_ETO_SMALL_CHARS) ? 1 : 2;
            if (!pr_text_fits(rec, b, per)) return false;
            emr_any_text t;
            common(t, 24);
            pr_text_read(rec, b, per == 1, t);
            out.push_back(std::move(t));
            return true;
        }
    }
    return false;
}

bool emf_decode_fill_region(emf_bytes rec, emr_fill_region& out) {
    const uint32_t type = emf_record_type(rec);
    if (rec.size() < pr_fixed_size(type)) return false;
    out = {};
    out.region.bounds = pr_rect(rec, 8);
    const uint32_t cb = gdi_le32(rec, 24);
    // The region data follow the fields a type adds: byte 28 with none, 32 after a brush, 40 after
    // a brush and frame size.
    size_t at = 28;
    if (type == EMR_FILLRGN || type == EMR_FRAMERGN) {
        out.brush = gdi_le32(rec, 28);
        at = 32;
    }
    if (type == EMR_FRAMERGN) {
        out.frame = {pr_i32(rec, 32), pr_i32(rec, 36)};
        at = 40;
    }
    return pr_region(rec, at, cb, out.region);
}
