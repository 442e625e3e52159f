/*
 * Converts between the raw bytes of enhanced metafile records and plain structs, in both
 * directions. The decoders take one record's bytes, compare its length with the fixed fields,
 * check stored counts and offsets through fits, and only then read at absolute offsets from the
 * record's start. The writers append to a byte vector: begin_record leaves the size open, the
 * fields follow in order, and end_record pads the record and fills the size in. No state is shared
 * between calls, so records can be decoded in whatever order they come. A decoder that returns
 * false may already have changed part of its output, so the output counts only after true. An
 * offset changed in a writer has to change in the matching decoder too.
 */
#include "platform/emf/emf_records.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "platform/emf/emf_dib.h"
#include "platform/gdi/gdi_bytes.h"
#include "platform/text/encoding.h"

namespace {

// ---- little-endian access; callers check the bounds first ----

int32_t i32(emf_bytes b, size_t at) {
    return int32_t(gdi_le32(b, at));
}
int16_t i16(emf_bytes b, size_t at) {
    return int16_t(gdi_le16(b, at));
}
float f32(emf_bytes b, size_t at) {
    return std::bit_cast<float>(gdi_le32(b, at));
}
gdi_rect rect_at(emf_bytes b, size_t at) {
    return {i32(b, at), i32(b, at + 4), i32(b, at + 8), i32(b, at + 12)};
}
gdi_point point_at(emf_bytes b, size_t at) {
    return {i32(b, at), i32(b, at + 4)};
}

// The end of a field of `count` items of `item` bytes at `offset` lies
// within the record (64-bit arithmetic: counts come from the file).
bool fits(emf_bytes rec, uint64_t offset, uint64_t count, uint64_t item) {
    // These two limits keep count * item below 2^38, so the product on the next line cannot wrap
    // in 64 bits.
    if (count > std::numeric_limits<uint32_t>::max() || item > 64) return false;
    // The offset is compared first because the subtraction is unsigned and would wrap for an
    // offset past the end. In a 100-byte record, 12 two-byte items at offset 76 need 24 bytes and
    // just fit; 13 need 26 and do not.
    return offset <= rec.size() && count * item <= rec.size() - offset;
}

void put32(std::vector<uint8_t>& o, uint32_t v) {
    o.push_back(uint8_t(v));
    o.push_back(uint8_t(v >> 8));
    o.push_back(uint8_t(v >> 16));
    o.push_back(uint8_t(v >> 24));
}
void puti(std::vector<uint8_t>& o, int32_t v) {
    put32(o, uint32_t(v));
}
void put16(std::vector<uint8_t>& o, uint16_t v) {
    o.push_back(uint8_t(v));
    o.push_back(uint8_t(v >> 8));
}
void put_rect(std::vector<uint8_t>& o, const gdi_rect& r) {
    puti(o, r.left);
    puti(o, r.top);
    puti(o, r.right);
    puti(o, r.bottom);
}
// Overwrites four bytes that are already in the vector; it never grows it, so at + 3 must be below
// the size.
void set32(std::vector<uint8_t>& o, size_t at, uint32_t v) {
    o[at] = uint8_t(v);
    o[at + 1] = uint8_t(v >> 8);
    o[at + 2] = uint8_t(v >> 16);
    o[at + 3] = uint8_t(v >> 24);
}

// Starts a record; end_record pads it to whole words and writes its size.
size_t begin_record(std::vector<uint8_t>& o, uint32_t type) {
    size_t at = o.size();
    put32(o, type);
    // Placeholder for the size, which is known only once the fields are written. The start is
    // returned as an index because a pointer would dangle when the vector grows.
    put32(o, 0);
    return at;
}
// Takes the index that begin_record returned, and must run before the next record starts, since
// the size counts everything from there to the end of the vector.
void end_record(std::vector<uint8_t>& o, size_t at) {
    // Padding is measured from the record's own start, not the vector's. A record with 14 bytes so
    // far gets two zeros and stores 16.
    while ((o.size() - at) % 4)
        o.push_back(0);
    set32(o, at + 4, uint32_t(o.size() - at));
}

// ---- device-independent bitmaps ----

// Where a bitmap's header, colour table and bits lie in a record, once
// check_dib has found them all within it.
struct dib_layout {
    int32_t width = 0;
    int32_t height = 0;  // as stored: positive heights store the bottom row first
    int32_t rows = 0;
    uint16_t bpp = 0;
    size_t table_at = 0;  // RGB quads of the palette bitmaps
    uint64_t colours = 0;
    size_t bits_at = 0;
    uint64_t stride = 0;
};

// Checks a bitmap header, its colour table and the size of its bits within
// a record, without reading the bits. Colour tables apply to 1-, 4- and
// 8-bit bitmaps given with RGB colours; `mono` takes a 1-bit pattern, whose
// bits are 0 and 1 values instead of colours.
bool check_dib(emf_bytes rec, uint32_t off_bmi, uint32_t cb_bmi, uint32_t off_bits, uint32_t cb_bits,
               uint32_t usage, bool mono, dib_layout& out) {
    // With at least 40 bytes of header inside the record, the fixed fields read below, the last of
    // them at byte 32, are in range.
    if (cb_bmi < 40 || !fits(rec, off_bmi, cb_bmi, 1) || !fits(rec, off_bits, cb_bits, 1)) return false;
    uint32_t size = gdi_le32(rec, off_bmi);
    int32_t w = i32(rec, off_bmi + 4), h = i32(rec, off_bmi + 8);
    uint16_t planes = gdi_le16(rec, off_bmi + 12), bpp = gdi_le16(rec, off_bmi + 14);
    uint32_t compression = gdi_le32(rec, off_bmi + 16), used = gdi_le32(rec, off_bmi + 32);
    // The header may be longer than 40 bytes but must stay within its declared block. Only one
    // plane and uncompressed rows are accepted, which is what lets the row size be computed from
    // width and depth alone.
    if (size < 40 || size > cb_bmi || planes != 1 || compression != 0) return false;
    // The smallest int32_t has no positive counterpart in 32 bits, so its row count could not be
    // stored in rows.
    if (w <= 0 || h == 0 || h == std::numeric_limits<int32_t>::min()) return false;
    // Widened before the sign change, so the negation itself is done in 64 bits.
    int64_t rows = h < 0 ? -int64_t(h) : h;
    // Limits the pixel count before the caller allocates from it. Two 31-bit factors cannot
    // overflow the 64-bit product.
    if (int64_t(w) * rows > EMF_MAX_BITMAP_PIXELS) return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
    if (mono && (bpp != 1 || int64_t(w) * rows > EMF_MAX_PATTERN_PIXELS)) return false;
    // Rows are padded to whole 32-bit words. A 24-bit row of 10 pixels has 240 bits, (240 + 31) /
    // 32 = 8 words, so 32 bytes.
    uint64_t stride = ((uint64_t(w) * bpp + 31) / 32) * 4;
    if (stride * uint64_t(rows) > cb_bits) return false;
    uint64_t colours = 0;
    if (bpp <= 8 && !mono) {
        // A stored count of 0 stands for the full table: 2, 16 or 256 entries for 1, 4 or 8 bits.
        // The table directly follows the header, so both together must fit in the header block.
        // For 24 and 32 bits and for patterns the count stays 0 and no table is read.
        colours = used ? used : (1u << bpp);
        if (usage != 0 || colours > 256 || uint64_t(size) + colours * 4 > cb_bmi) return false;
    }
    out = {w, h, int32_t(rows), bpp, size_t(off_bmi) + size, colours, off_bits, stride};
    return true;
}

// Reads the bits of a checked bitmap into a bitmap, or into a pattern of
// 0 and 1 values.
void decode_dib(emf_bytes rec, const dib_layout& d, gdi_bitmap* out, gdi_pattern* mono) {
    std::vector<uint32_t> table;
    for (uint64_t i = 0; i < d.colours; ++i)
        table.push_back(gdi_bgr_pixel(rec, d.table_at + i * 4));
    const int32_t w = d.width, rows = d.rows, bpp = d.bpp;
    if (mono) {
        mono->width = w;
        mono->height = rows;
        mono->bits.assign(size_t(w) * size_t(rows), 0);
    } else {
        *out = gdi_bitmap(w, rows);
    }
    for (int32_t r = 0; r < rows; ++r) {
        // Turns the stored row into a row counted from the top. With 4 rows and a positive height,
        // stored row 0 goes to y = 3; with a negative height it stays at y = 0.
        int32_t y = d.height > 0 ? rows - 1 - r : r;
        size_t row = d.bits_at + size_t(r) * d.stride;
        for (int32_t x = 0; x < w; ++x) {
            uint32_t px = 0xFF000000;
            if (bpp == 1 || bpp == 4 || bpp == 8) {
                unsigned idx = gdi_dib_index(rec, row, size_t(x), unsigned(bpp));
                if (mono) {
                    mono->bits[size_t(y) * size_t(w) + size_t(x)] = uint8_t(idx);
                    // Leaves before the write through out, which may be null for a pattern.
                    continue;
                }
                // A table may be shorter than the depth allows, such as 3 entries for 4-bit
                // pixels. Indices 3 to 15 then take the fixed value instead of reading past the
                // table.
                px = idx < table.size() ? table[idx] : 0xFF000000;
            } else {
                px = gdi_bgr_pixel(rec, row + size_t(x) * size_t(bpp / 8));
            }
            out->at(x, y) = px;
        }
    }
}

// Writes the 40-byte header shared by the pattern and bitmap writers: one plane, no compression,
// no colour count. Both pass a positive height, so they have to emit their rows bottom first.
void put_bitmap_header(std::vector<uint8_t>& o, int32_t w, int32_t h, uint16_t bpp, uint32_t image_size) {
    put32(o, 40);
    puti(o, w);
    puti(o, h);
    put16(o, 1);
    put16(o, bpp);
    put32(o, 0);
    put32(o, image_size);
    puti(o, 0);
    puti(o, 0);
    put32(o, 0);
    put32(o, 0);
}

// Stops at the first zero unit or after max_units, so a name that fills the whole field without a
// terminator is accepted. The caller must have checked that 2 * max_units bytes follow at.
std::string face_from_utf16(emf_bytes rec, size_t at, size_t max_units) {
    std::u16string face;
    for (size_t i = 0; i < max_units; ++i) {
        char16_t c = char16_t(gdi_le16(rec, at + 2 * i));
        if (!c) break;
        face.push_back(c);
    }
    return ucs2_to_utf8(face);
}

// Reads region data: a 32-byte header, then 16 bytes per rectangle. The box in that header is not
// used; bounds, where a record has them, are read by the caller.
bool read_region(emf_bytes rec, size_t at, uint32_t cb, emr_region& out) {
    if (cb < 32 || !fits(rec, at, cb, 1)) return false;
    uint32_t header = gdi_le32(rec, at), count = gdi_le32(rec, at + 8);
    // The first test has ensured cb is at least 32, so cb - 32 does not wrap. A cb of 64 has room
    // for two rectangles and a count of 3 is refused. This also bounds the reserve below by the
    // record's real size.
    if (header != 32 || uint64_t(count) * 16 > cb - 32) return false;
    out.rects.clear();
    out.rects.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        gdi_rect r = rect_at(rec, at + 32 + size_t(i) * 16);
        // Inverted rectangles make the whole region fail, while ones with no width or height pass.
        if (r.right < r.left || r.bottom < r.top) return false;
        out.rects.push_back(r);
    }
    return true;
}

// Emits exactly 32 + 16 * rects.size() bytes. The region writers store that same sum ahead of this
// data, so the two must change together.
void put_region_data(std::vector<uint8_t>& o, const std::vector<gdi_rect>& rects) {
    gdi_rect box{};
    // The box starts from the first rectangle, not from zeros, which would pull the origin into
    // the union. With no rectangles it stays all zero.
    if (!rects.empty()) {
        box = rects.front();
        for (const auto& r : rects) {
            box.left = std::min(box.left, r.left);
            box.top = std::min(box.top, r.top);
            box.right = std::max(box.right, r.right);
            box.bottom = std::max(box.bottom, r.bottom);
        }
    }
    put32(o, 32);
    put32(o, 1);  // rectangles
    put32(o, uint32_t(rects.size()));
    put32(o, uint32_t(rects.size() * 16));
    put_rect(o, box);
    for (const auto& r : rects)
        put_rect(o, r);
}

}  // namespace

uint32_t emf_record_type(emf_bytes rec) {
    // A record too short to hold a type gives 0, which matches none of the record types.
    return rec.size() >= 4 ? gdi_le32(rec, 0) : 0;
}

// Judges the type number alone; a record in the set can still fail to decode.
bool emf_in_record_set(uint32_t type) {
    switch (type) {
        case EMR_HEADER: case EMR_POLYGON: case EMR_POLYLINE: case EMR_SETWINDOWEXTEX: case EMR_SETWINDOWORGEX:
        case EMR_SETVIEWPORTEXTEX: case EMR_SETVIEWPORTORGEX: case EMR_EOF: case EMR_SETPIXELV: case EMR_SETMAPMODE:
        case EMR_SETBKMODE: case EMR_SETTEXTCOLOR: case EMR_MOVETOEX: case EMR_INTERSECTCLIPRECT: case EMR_SAVEDC:
        case EMR_RESTOREDC: case EMR_SELECTOBJECT: case EMR_CREATEPEN: case EMR_CREATEBRUSHINDIRECT:
        case EMR_DELETEOBJECT: case EMR_ELLIPSE: case EMR_RECTANGLE: case EMR_ARC: case EMR_SELECTPALETTE:
        case EMR_LINETO: case EMR_PAINTRGN: case EMR_EXTSELECTCLIPRGN: case EMR_STRETCHDIBITS:
        case EMR_EXTCREATEFONTINDIRECTW: case EMR_EXTTEXTOUTW: case EMR_POLYGON16: case EMR_POLYLINE16:
        case EMR_CREATEMONOBRUSH:
            return true;
    }
    return false;
}

// ---- decoders ----

bool emf_decode_header(emf_bytes rec, emf_header& h) {
    // 88 bytes cover the fixed fields up to the millimetre size; the later extensions are
    // optional.
    if (rec.size() < 88 || gdi_le32(rec, 0) != EMR_HEADER || gdi_le32(rec, 40) != EMF_SIGNATURE) return false;
    h.bounds = rect_at(rec, 8);
    h.frame = rect_at(rec, 24);
    h.version = gdi_le32(rec, 44);
    h.bytes = gdi_le32(rec, 48);
    h.records = gdi_le32(rec, 52);
    h.handles = gdi_le16(rec, 56);
    uint32_t n_desc = gdi_le32(rec, 60), off_desc = gdi_le32(rec, 64);
    h.palette_entries = gdi_le32(rec, 68);
    h.device = {i32(rec, 72), i32(rec, 76)};
    h.millimeters = {i32(rec, 80), i32(rec, 84)};
    if (h.device.cx <= 0 || h.device.cy <= 0 || h.millimeters.cx <= 0 || h.millimeters.cy <= 0) return false;
    if (h.handles == 0) return false;
    // Cleared so that a reused header does not keep or extend an earlier description.
    h.description.clear();
    if (n_desc > 0) {
        // The description may not overlap the 88 fixed bytes. Its length is counted in 16-bit
        // units, hence the item size of 2.
        if (off_desc < 88 || !fits(rec, off_desc, n_desc, 2)) return false;
        for (uint32_t i = 0; i < n_desc; ++i)
            h.description.push_back(char16_t(gdi_le16(rec, off_desc + 2 * i)));
    }
    h.micrometers = {};
    // The second extension exists when the header is long enough and no
    // description starts inside it.
    bool room = rec.size() >= 108 && (n_desc == 0 || off_desc >= 108);
    // In a 120-byte record whose description starts at byte 100, bytes 100 to 107 are text, so the
    // size stays 0, 0. Sizes that are not positive are also treated as absent.
    if (room && i32(rec, 100) > 0 && i32(rec, 104) > 0) h.micrometers = {i32(rec, 100), i32(rec, 104)};
    return true;
}

bool emf_decode_points(emf_bytes rec, emr_points& out) {
    uint32_t type = emf_record_type(rec);
    // The type chooses the point size: 4 bytes for the two 16-bit types, 8 for whatever else is
    // passed in. The caller therefore picks the records that come here.
    bool small = type == EMR_POLYGON16 || type == EMR_POLYLINE16;
    if (rec.size() < 28) return false;
    out.bounds = rect_at(rec, 8);
    uint32_t n = gdi_le32(rec, 24);
    // Must come before the reserve, since n is read from the record. Three 16-bit points need 28 +
    // 12 = 40 bytes. A count of 0 succeeds with an empty list.
    if (!fits(rec, 28, n, small ? 4 : 8)) return false;
    out.points.clear();
    out.points.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        if (small)
            out.points.push_back({i16(rec, 28 + size_t(i) * 4), i16(rec, 30 + size_t(i) * 4)});
        else
            out.points.push_back(point_at(rec, 28 + size_t(i) * 8));
    }
    return true;
}

bool emf_decode_value(emf_bytes rec, uint32_t& out) {
    if (rec.size() < 12) return false;
    out = gdi_le32(rec, 8);
    return true;
}

bool emf_decode_point(emf_bytes rec, gdi_point& out) {
    if (rec.size() < 16) return false;
    out = point_at(rec, 8);
    return true;
}

bool emf_decode_rect(emf_bytes rec, gdi_rect& out) {
    if (rec.size() < 24) return false;
    out = rect_at(rec, 8);
    return true;
}

bool emf_decode_pixel(emf_bytes rec, gdi_point& at, gdi_color& color) {
    if (rec.size() < 20) return false;
    at = point_at(rec, 8);
    // Keeps the three colour bytes and drops the high byte, as the pen and brush decoders do.
    color = gdi_le32(rec, 16) & 0xFFFFFF;
    return true;
}

bool emf_decode_arc(emf_bytes rec, emr_arc& out) {
    if (rec.size() < 40) return false;
    out.box = rect_at(rec, 8);
    out.start = point_at(rec, 24);
    out.end = point_at(rec, 32);
    return true;
}

bool emf_decode_create_pen(emf_bytes rec, emr_create_pen& out) {
    if (rec.size() < 28) return false;
    out.index = gdi_le32(rec, 8);
    out.pen.style = gdi_le32(rec, 12);
    // The width is stored as a point of which only x is used. The y value at byte 20 is skipped,
    // which is why the colour is read at 24.
    out.pen.width = i32(rec, 16);
    out.pen.color = gdi_le32(rec, 24) & 0xFFFFFF;
    return true;
}

bool emf_decode_create_brush(emf_bytes rec, emr_create_brush& out) {
    if (rec.size() < 24) return false;
    out.index = gdi_le32(rec, 8);
    out.brush = {};
    out.brush.style = gdi_le32(rec, 12);
    out.brush.color = gdi_le32(rec, 16) & 0xFFFFFF;
    out.brush.hatch = gdi_le32(rec, 20);
    // Pattern brushes are refused here because their bits come in a record of their own, handled
    // by emf_decode_create_mono_brush.
    if (out.brush.style != GDI_BS_SOLID && out.brush.style != GDI_BS_NULL &&
        out.brush.style != GDI_BS_HATCHED)
        return false;
    return true;
}

namespace {

// The object index and the pattern layout of a monochrome brush record.
bool read_mono_brush_record(emf_bytes rec, uint32_t& index, dib_layout& dib) {
    if (rec.size() < 32) return false;
    // Set before the bitmap is checked, so the index is known even when the pattern is refused. It
    // stays untouched only when the record is under 32 bytes.
    index = gdi_le32(rec, 8);
    return check_dib(rec, gdi_le32(rec, 16), gdi_le32(rec, 20), gdi_le32(rec, 24), gdi_le32(rec, 28),
                     gdi_le32(rec, 12), true, dib);
}

}  // namespace

bool emf_decode_create_mono_brush(emf_bytes rec, emr_create_brush& out) {
    dib_layout dib;
    if (!read_mono_brush_record(rec, out.index, dib)) return false;
    auto pattern = std::make_shared<gdi_pattern>();
    // The layout was checked as a pattern, so it is 1-bit and the null bitmap pointer is never
    // used.
    decode_dib(rec, dib, nullptr, pattern.get());
    out.brush = {};
    out.brush.style = GDI_BS_PATTERN;
    out.brush.color = 0;
    out.brush.pattern = std::move(pattern);
    return true;
}

bool emf_check_create_mono_brush(emf_bytes rec, uint32_t& index) {
    dib_layout dib;
    return read_mono_brush_record(rec, index, dib);
}

bool emf_decode_create_font(emf_bytes rec, emr_create_font& out) {
    // 104 bytes reach exactly to the end of the face name: 40 + 32 units of 2 bytes. Whatever
    // follows in longer font records is ignored.
    if (rec.size() < 104) return false;
    out.index = gdi_le32(rec, 8);
    gdi_font& f = out.font;
    f.height = i32(rec, 12);
    f.width = i32(rec, 16);
    f.escapement = i32(rec, 20);
    f.orientation = i32(rec, 24);
    f.weight = i32(rec, 28);
    f.italic = rec[32] != 0;
    f.underline = rec[33] != 0;
    f.strikeout = rec[34] != 0;
    f.charset = rec[35];
    f.quality = rec[38];
    f.face = face_from_utf16(rec, 40, 32);
    return true;
}

bool emf_decode_text(emf_bytes rec, emr_text& out) {
    if (rec.size() < 76) return false;
    out.bounds = rect_at(rec, 8);
    out.graphics_mode = gdi_le32(rec, 24);
    out.ex_scale = f32(rec, 28);
    out.ey_scale = f32(rec, 32);
    out.reference = point_at(rec, 36);
    uint32_t n = gdi_le32(rec, 44), off_string = gdi_le32(rec, 48);
    out.options = gdi_le32(rec, 52);
    out.rect = rect_at(rec, 56);
    uint32_t off_dx = gdi_le32(rec, 72);
    // Checked even for an empty string, whose offset must still not lie past the end of the
    // record.
    if (!fits(rec, off_string, n, 2)) return false;
    out.text.clear();
    for (uint32_t i = 0; i < n; ++i)
        out.text.push_back(char16_t(gdi_le16(rec, off_string + size_t(i) * 2)));
    out.dx.clear();
    // An offset of 0 means the record has no spacing, and dx stays empty. Otherwise dx gets one
    // entry per character.
    if (off_dx != 0 && n > 0) {
        // With vertical spacing (0x2000) each character has two values.
        uint64_t per = (out.options & 0x2000) ? 2 : 1;
        // Covers both values of each pair although only the first is kept. For character 2 with
        // vertical spacing the value read is number 4, at off_dx + 16.
        if (!fits(rec, off_dx, uint64_t(n) * per, 4)) return false;
        for (uint32_t i = 0; i < n; ++i)
            out.dx.push_back(i32(rec, off_dx + size_t(i * per) * 4));
    }
    return true;
}

// Clip records carry a mode and have their region data at byte 16; other records are read as
// painted regions, with bounds at 8 and data at 28.
bool emf_decode_region(emf_bytes rec, emr_region& out) {
    uint32_t type = emf_record_type(rec);
    out.has_region = true;
    if (type == EMR_EXTSELECTCLIPRGN) {
        if (rec.size() < 16) return false;
        uint32_t cb = gdi_le32(rec, 8);
        out.mode = gdi_le32(rec, 12);
        // Clip records store no bounds, so old ones in a reused struct are cleared.
        out.bounds = {};
        if (out.mode < GDI_RGN_AND || out.mode > GDI_RGN_COPY) return false;
        // Without region data only the copy mode is meaningful, as the other modes need a region
        // to combine with. The caller must look at has_region to tell this from a region with zero
        // rectangles.
        if (cb == 0) {
            out.has_region = false;
            out.rects.clear();
            return out.mode == GDI_RGN_COPY;
        }
        return read_region(rec, 16, cb, out);
    }
    if (rec.size() < 28) return false;
    out.bounds = rect_at(rec, 8);
    out.mode = 0;
    return read_region(rec, 28, gdi_le32(rec, 24), out);
}

namespace {

// The fields of a bitmap record and where its bitmap lies; false when the
// bitmap is not one that can be read.
bool read_bitmap_record(emf_bytes rec, emr_bitmap& out, emf_dib_ref& ref) {
    if (rec.size() < 80) return false;
    out.bounds = rect_at(rec, 8);
    // Held in 64 bits so that the sums and differences below cannot overflow, whatever the record
    // stores.
    const int64_t x = i32(rec, 24), y = i32(rec, 28), sx = i32(rec, 32), sy = i32(rec, 36);
    const int64_t scx = i32(rec, 40), scy = i32(rec, 44);
    ref = {gdi_le32(rec, 48), gdi_le32(rec, 52), gdi_le32(rec, 56), gdi_le32(rec, 60), gdi_le32(rec, 64)};
    out.rop = gdi_le32(rec, 68);
    const int64_t cx = i32(rec, 72), cy = i32(rec, 76);
    int32_t w = 0, h = 0;
    // A source without width or height is refused. Negative extents pass and yield a rectangle
    // whose right or bottom comes before its left or top.
    if (!emf_dib_fits(rec, ref) || !emf_dib_size(rec, ref, w, h) || scx == 0 || scy == 0) return false;
    // The source rectangle counts from the bitmap's bottom-left corner when
    // its rows are stored bottom first, else from its top-left corner. A
    // source reaching past the bitmap is kept: the transfer takes the part
    // inside it.
    const int64_t rows = h < 0 ? -int64_t(h) : h;
    // For 100 rows stored bottom first, a source with sy = 10 and scy = 30 starts at 100 - 10 - 30
    // = 60 from the top and ends at 90.
    const int64_t top = h > 0 ? rows - sy - scy : sy;
    // Results outside the 32-bit range stop at its ends instead of wrapping to the other side.
    auto clamp = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    out.src = {clamp(sx), clamp(top), clamp(sx + scx), clamp(top + scy)};
    out.dest = {clamp(x), clamp(y), clamp(x + cx), clamp(y + cy)};
    return true;
}

}  // namespace

bool emf_decode_bitmap(emf_bytes rec, emr_bitmap& out) {
    emf_dib_ref ref;
    // The bits are decoded only once the fields and the bitmap's place in the record have been
    // accepted.
    return read_bitmap_record(rec, out, ref) && emf_dib_decode(rec, ref, out.bitmap);
}

bool emf_check_bitmap(emf_bytes rec) {
    emr_bitmap fields;
    return emf_decode_bitmap(rec, fields);
}

// ---- writers ----

void emf_put_header(std::vector<uint8_t>& o, const emf_header& h) {
    size_t at = begin_record(o, EMR_HEADER);
    put_rect(o, h.bounds);
    put_rect(o, h.frame);
    put32(o, EMF_SIGNATURE);
    put32(o, h.version);
    // The totals are written as the caller supplies them. They describe the whole file, not this
    // record, so they must be known or corrected from outside.
    put32(o, h.bytes);
    put32(o, h.records);
    put16(o, h.handles);
    put16(o, 0);
    put32(o, uint32_t(h.description.size()));
    // The text starts right after the full 108-byte header, so the decoder still finds the
    // micrometre size in front of it.
    put32(o, h.description.empty() ? 0 : EMF_HEADER_SIZE);
    put32(o, h.palette_entries);
    puti(o, h.device.cx);
    puti(o, h.device.cy);
    puti(o, h.millimeters.cx);
    puti(o, h.millimeters.cy);
    put32(o, 0);  // no pixel format
    put32(o, 0);
    put32(o, 0);  // not OpenGL
    puti(o, h.micrometers.cx);
    puti(o, h.micrometers.cy);
    for (char16_t c : h.description)
        put16(o, c);
    end_record(o, at);
}

void emf_put_eof(std::vector<uint8_t>& o) {
    size_t at = begin_record(o, EMR_EOF);
    put32(o, 0);
    // An empty palette, its offset, and the record's own size repeated as the last word: 8 + 12 =
    // 20 bytes.
    put32(o, 16);
    put32(o, 20);
    end_record(o, at);
}

void emf_put_value(std::vector<uint8_t>& o, uint32_t type, uint32_t value) {
    size_t at = begin_record(o, type);
    put32(o, value);
    end_record(o, at);
}

void emf_put_point(std::vector<uint8_t>& o, uint32_t type, gdi_point p) {
    size_t at = begin_record(o, type);
    puti(o, p.x);
    puti(o, p.y);
    end_record(o, at);
}

void emf_put_rect(std::vector<uint8_t>& o, uint32_t type, const gdi_rect& r) {
    size_t at = begin_record(o, type);
    put_rect(o, r);
    end_record(o, at);
}

void emf_put_empty(std::vector<uint8_t>& o, uint32_t type) {
    end_record(o, begin_record(o, type));
}

void emf_put_pixel(std::vector<uint8_t>& o, gdi_point p, gdi_color c) {
    size_t at = begin_record(o, EMR_SETPIXELV);
    puti(o, p.x);
    puti(o, p.y);
    put32(o, c & 0xFFFFFF);
    end_record(o, at);
}

void emf_put_arc(std::vector<uint8_t>& o, const emr_arc& a) {
    size_t at = begin_record(o, EMR_ARC);
    put_rect(o, a.box);
    puti(o, a.start.x);
    puti(o, a.start.y);
    puti(o, a.end.x);
    puti(o, a.end.y);
    end_record(o, at);
}

void emf_put_points(std::vector<uint8_t>& o, bool polygon, const emr_points& p) {
    // One point outside the range switches the whole record: 32767 still fits, 32768 makes every
    // point 32-bit. An empty list counts as small.
    bool small = std::all_of(p.points.begin(), p.points.end(), [](gdi_point q) {
        return q.x >= INT16_MIN && q.x <= INT16_MAX && q.y >= INT16_MIN && q.y <= INT16_MAX;
    });
    uint32_t type = polygon ? (small ? EMR_POLYGON16 : EMR_POLYGON) : (small ? EMR_POLYLINE16 : EMR_POLYLINE);
    size_t at = begin_record(o, type);
    put_rect(o, p.bounds);
    put32(o, uint32_t(p.points.size()));
    for (auto q : p.points) {
        if (small) {
            put16(o, uint16_t(int16_t(q.x)));
            put16(o, uint16_t(int16_t(q.y)));
        } else {
            puti(o, q.x);
            puti(o, q.y);
        }
    }
    end_record(o, at);
}

void emf_put_create_pen(std::vector<uint8_t>& o, const emr_create_pen& p) {
    size_t at = begin_record(o, EMR_CREATEPEN);
    put32(o, p.index);
    put32(o, p.pen.style);
    puti(o, p.pen.width);
    // The unused y of the width point; leaving it out would move the colour away from byte 24.
    puti(o, 0);
    put32(o, p.pen.color & 0xFFFFFF);
    end_record(o, at);
}

void emf_put_create_brush(std::vector<uint8_t>& o, const emr_create_brush& b) {
    // Carries no pattern bits. A pattern brush has to go through emf_put_create_mono_brush, since
    // the decoder of this record refuses its style.
    size_t at = begin_record(o, EMR_CREATEBRUSHINDIRECT);
    put32(o, b.index);
    put32(o, b.brush.style);
    put32(o, b.brush.color & 0xFFFFFF);
    put32(o, b.brush.hatch);
    end_record(o, at);
}

void emf_put_create_mono_brush(std::vector<uint8_t>& o, const emr_create_brush& b) {
    // Stands in when the pattern is missing, has no area or holds fewer values than its size
    // needs, so the loop below never reads past the bits and the record still holds a valid 1 by 1
    // bitmap.
    const gdi_pattern empty{1, 1, {1}};
    const gdi_pattern& p = b.brush.pattern && b.brush.pattern->width > 0 && b.brush.pattern->height > 0 &&
                                   b.brush.pattern->bits.size() >=
                                       size_t(b.brush.pattern->width) * size_t(b.brush.pattern->height)
                               ? *b.brush.pattern
                               : empty;
    // One bit per pixel, padded to 32-bit words: a width of 10 takes 4 bytes, a width of 33 takes
    // 8.
    uint32_t stride = ((uint32_t(p.width) + 31) / 32) * 4;
    uint32_t bits = stride * uint32_t(p.height);
    size_t at = begin_record(o, EMR_CREATEMONOBRUSH);
    put32(o, b.index);
    put32(o, 2);  // palette indices: no colour table
    put32(o, 36);
    put32(o, 40);
    put32(o, 76);
    put32(o, bits);
    put32(o, 0);  // the bitmap header starts at byte 36
    put_bitmap_header(o, p.width, p.height, 1, bits);
    for (int32_t r = 0; r < p.height; ++r) {
        int32_t y = p.height - 1 - r;  // bottom row first
        std::vector<uint8_t> row(stride, 0);
        // The leftmost pixel is the highest bit of its byte. Pixel 10 goes into byte 1 with mask
        // 0x80 >> 2 = 0x20. Any nonzero value sets the bit.
        for (int32_t x = 0; x < p.width; ++x)
            if (p.bits[size_t(y) * size_t(p.width) + size_t(x)])
                row[size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
        o.insert(o.end(), row.begin(), row.end());
    }
    end_record(o, at);
}

void emf_put_create_font(std::vector<uint8_t>& o, const emr_create_font& f) {
    size_t at = begin_record(o, EMR_EXTCREATEFONTINDIRECTW);
    put32(o, f.index);
    const gdi_font& l = f.font;
    puti(o, l.height);
    puti(o, l.width);
    puti(o, l.escapement);
    puti(o, l.orientation);
    puti(o, l.weight);
    o.push_back(l.italic);
    o.push_back(l.underline);
    o.push_back(l.strikeout);
    o.push_back(l.charset);
    o.push_back(0);  // output precision
    o.push_back(0);  // clip precision
    o.push_back(l.quality);
    o.push_back(0);  // pitch and family
    // A name that cannot be converted is written as an empty one, and the record is still
    // produced.
    std::u16string face = utf8_to_ucs2(l.face).value_or(u"");
    // Cut to 31 units so that the 32-unit field always ends in a zero.
    face.resize(std::min<size_t>(face.size(), 31));
    for (size_t i = 0; i < 32; ++i)
        put16(o, i < face.size() ? face[i] : 0);
    // The panose form of the extended font: full name, style, version, style
    // size, match, reserved, vendor, culture, panose and padding.
    o.insert(o.end(), 64 * 2 + 32 * 2 + 6 * 4 + 10 + 2, 0);
    end_record(o, at);
}

void emf_put_text(std::vector<uint8_t>& o, const emr_text& t) {
    size_t at = begin_record(o, EMR_EXTTEXTOUTW);
    put_rect(o, t.bounds);
    put32(o, t.graphics_mode);
    put32(o, std::bit_cast<uint32_t>(t.ex_scale));
    put32(o, std::bit_cast<uint32_t>(t.ey_scale));
    puti(o, t.reference.x);
    puti(o, t.reference.y);
    uint32_t n = uint32_t(t.text.size());
    // Bytes of the string after padding, needed early because the spacing offset is stored ahead
    // of the text. Three characters take 6 bytes, rounded to 8, so the spacing starts at 76 + 8 =
    // 84.
    uint32_t string_bytes = (n * 2 + 3) / 4 * 4;
    put32(o, n);
    put32(o, 76);
    put32(o, t.options);
    put_rect(o, t.rect);
    // An empty string gets offset 0, which emf_decode_text reads as no spacing.
    put32(o, n ? 76 + string_bytes : 0);
    for (char16_t c : t.text)
        put16(o, c);
    // Puts the spacing where the offset above says it is; this padding and string_bytes must
    // agree.
    while ((o.size() - at) % 4)
        o.push_back(0);
    // Writes one value per character even when dx is shorter, filling up with 0; surplus entries
    // are dropped.
    for (uint32_t i = 0; i < n; ++i)
        puti(o, i < t.dx.size() ? t.dx[i] : 0);
    end_record(o, at);
}

void emf_put_paint_region(std::vector<uint8_t>& o, const emr_region& r) {
    size_t at = begin_record(o, EMR_PAINTRGN);
    put_rect(o, r.bounds);
    put32(o, uint32_t(32 + r.rects.size() * 16));
    put_region_data(o, r.rects);
    end_record(o, at);
}

void emf_put_clip_region(std::vector<uint8_t>& o, const emr_region& r) {
    size_t at = begin_record(o, EMR_EXTSELECTCLIPRGN);
    // A size of 0 marks a record without a region. emf_decode_region accepts that only with the
    // copy mode, so the mode has to be GDI_RGN_COPY for it to read back.
    put32(o, r.has_region ? uint32_t(32 + r.rects.size() * 16) : 0);
    put32(o, r.mode);
    if (r.has_region) put_region_data(o, r.rects);
    end_record(o, at);
}

// Stores only the pixels inside src, not the whole bitmap. The source rectangle must therefore lie
// within the bitmap, and it is written with origin 0, 0 because the stored part starts there.
void emf_put_bitmap(std::vector<uint8_t>& o, const emr_bitmap& b) {
    int32_t w = b.src.width(), h = b.src.height();
    uint32_t bits = uint32_t(w) * uint32_t(h) * 4;
    size_t at = begin_record(o, EMR_STRETCHDIBITS);
    put_rect(o, b.bounds);
    puti(o, b.dest.left);
    puti(o, b.dest.top);
    puti(o, 0);
    puti(o, 0);
    puti(o, w);
    puti(o, h);
    // The header follows the 80 bytes of fields and takes 40, which puts the bits at byte 120.
    put32(o, 80);
    put32(o, 40);
    put32(o, 120);
    put32(o, bits);
    put32(o, 0);  // RGB colours
    put32(o, b.rop);
    puti(o, b.dest.width());
    puti(o, b.dest.height());
    put_bitmap_header(o, w, h, 32, bits);
    for (int32_t r = 0; r < h; ++r) {
        // Bottom row first, to match the positive height. With src.top = 5 and h = 3 the rows are
        // taken as 7, 6, 5. At 4 bytes per pixel they need no padding.
        int32_t y = b.src.top + h - 1 - r;
        for (int32_t x = 0; x < w; ++x) {
            uint32_t px = b.bitmap.at(b.src.left + x, y);
            o.push_back(uint8_t(px));
            o.push_back(uint8_t(px >> 8));
            o.push_back(uint8_t(px >> 16));
            // The fourth byte is written as 0, so the high byte of the pixel is not kept.
            o.push_back(0);
        }
    }
    end_record(o, at);
}
