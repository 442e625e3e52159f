/*
 * Checks the metafile record writers, decoders, validity checks and picture reader against each
 * other. Records are written to a byte vector, decoded back and compared, so no stored pictures
 * are needed. The reader tests start from sample(), a picture of five records in 208 bytes; they
 * overwrite fields at fixed byte offsets with set32(), or put one more record before the end with
 * with_record(). Those offsets rest on the size and order of sample()'s records, so a change there
 * shifts them. Counts and offsets that leave a record must fail the read, while values merely out
 * of range must not.
 */
#include "platform/emf/emf_records.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/emf/emf_reader.h"

namespace {

// Hands over the vector's pointer and length, so the vector must outlive the view; build a new
// view after each append, which may move the buffer.
emf_bytes whole(const std::vector<uint8_t>& v) {
    return {v.data(), v.size()};
}

}  // namespace

TEST(EmfRecords, RoundTrips) {
    std::vector<uint8_t> b;
    emr_points poly{{-5, -5, 40000, 10}, {{-5, 3}, {7, -5}, {40000, 10}}};
    // One coordinate, 40000, exceeds 32767, which forces the 32-bit form for the whole record.
    emf_put_points(b, true, poly);
    EXPECT_EQ(emf_record_type(whole(b)), EMR_POLYGON);  // beyond 16 bits
    emr_points back;
    ASSERT_TRUE(emf_decode_points(whole(b), back));
    EXPECT_EQ(back.points, poly.points);

    // The writers append, which sample() relies on, so the buffer is emptied before each new
    // record.
    b.clear();
    // The rectangle in poly still reaches 40000 from the case above, so the 16-bit type expected
    // here shows that the points alone decide the form. -32768 is the lowest value that fits.
    poly.points = {{-5, 3}, {7, -32768}};
    emf_put_points(b, false, poly);
    EXPECT_EQ(emf_record_type(whole(b)), EMR_POLYLINE16);
    ASSERT_TRUE(emf_decode_points(whole(b), back));
    EXPECT_EQ(back.points, poly.points);  // negative 16-bit values keep their sign

    b.clear();
    emr_create_font f;
    f.index = 3;
    // A face name outside ASCII makes the comparison of the fonts also cover the conversion of the
    // name to the record's 16-bit text and back.
    f.font.face = "ＭＳ 明朝";
    f.font.height = -470;
    f.font.weight = 700;
    f.font.italic = true;
    f.font.charset = GDI_SHIFTJIS_CHARSET;
    emf_put_create_font(b, f);
    EXPECT_EQ(b.size(), 332u);  // the panose form of the logical font
    emr_create_font fb;
    ASSERT_TRUE(emf_decode_create_font(whole(b), fb));
    EXPECT_EQ(fb.index, 3u);
    EXPECT_EQ(fb.font, f.font);

    b.clear();
    emr_text t;
    t.reference = {100, 200};
    t.text = u"x²";
    // One advance for each 16-bit unit of the text: "²" is a single unit, so two entries are
    // right.
    t.dx = {30, 40};
    t.ex_scale = t.ey_scale = 1;
    emf_put_text(b, t);
    emr_text tb;
    ASSERT_TRUE(emf_decode_text(whole(b), tb));
    EXPECT_EQ(tb.text, t.text);
    EXPECT_EQ(tb.dx, t.dx);
    EXPECT_EQ(tb.reference, t.reference);
    // The first character sits at byte 76, where the placement file reads it.
    EXPECT_EQ(b[76] | b[77] << 8, 'x');

    b.clear();
    auto pat = std::make_shared<gdi_pattern>();
    // A width of 10 is no multiple of 8, so each packed row has unused bits at its end. The set
    // pixels, one byte each here, are (0, 0), (3, 1) and (9, 2): the first, one in the middle row
    // and the last.
    pat->width = 10;
    pat->height = 3;
    pat->bits.assign(30, 0);
    pat->bits[0] = pat->bits[13] = pat->bits[29] = 1;
    emr_create_brush mono{5, {GDI_BS_PATTERN, 0, 0, pat}};
    emf_put_create_mono_brush(b, mono);
    EXPECT_EQ(b[36] | b[37] << 8, 40);  // the bitmap header at byte 36, bits at 76
    emr_create_brush mb;
    ASSERT_TRUE(emf_decode_create_mono_brush(whole(b), mb));
    ASSERT_TRUE(mb.brush.pattern);
    EXPECT_EQ(*mb.brush.pattern, *pat);

    b.clear();
    emr_region rg{{0, 0, 9, 9}, 0, true, {{0, 0, 5, 5}, {5, 5, 10, 10}}};
    emf_put_paint_region(b, rg);
    emr_region rb;
    ASSERT_TRUE(emf_decode_region(whole(b), rb));
    EXPECT_EQ(rb.rects, rg.rects);

    b.clear();
    emr_bitmap bm;
    bm.bitmap = gdi_bitmap(3, 2, 0xFF112233);
    bm.bitmap.at(2, 1) = 0xFFABCDEF;
    // The source leaves out column 0, and what comes back is just the part used: 2 pixels wide,
    // with the marked pixel moved from (2, 1) to (1, 1) and the source rectangle restarted at 0.
    bm.src = {1, 0, 3, 2};
    bm.dest = {10, 10, 50, 30};
    bm.rop = GDI_SRCCOPY;
    emf_put_bitmap(b, bm);
    emr_bitmap bb;
    ASSERT_TRUE(emf_decode_bitmap(whole(b), bb));
    EXPECT_EQ(bb.bitmap.width, 2);
    EXPECT_EQ(bb.bitmap.at(1, 1), 0xFFABCDEFu);
    EXPECT_EQ(bb.dest, bm.dest);
    EXPECT_EQ(bb.src, (gdi_rect{0, 0, 2, 2}));
}

namespace {

// A small valid picture: header, a create-pen and a select, a polygon, end.
std::vector<uint8_t> sample() {
    // The body is built first because the header must state the size of the whole picture.
    std::vector<uint8_t> body;
    emf_put_create_pen(body, {1, {GDI_PS_SOLID, 0, 0}});
    emf_put_value(body, EMR_SELECTOBJECT, 1);
    emf_put_points(body, true, {{0, 0, 10, 10}, {{0, 0}, {10, 0}, {10, 10}}});
    emf_put_eof(body);
    emf_header h;
    h.frame = {0, 0, 10, 10};
    h.device = {100, 100};
    h.millimeters = {1, 1};
    // Entry 0 of the handle table belongs to the picture itself, so one pen at index 1 needs a
    // table of 2.
    h.handles = 2;
    std::vector<uint8_t> out;
    // This first header just reserves its space; its final size field is known once the body has
    // been added.
    emf_put_header(out, h);
    size_t header_size = out.size();
    out.insert(out.end(), body.begin(), body.end());
    h.bytes = uint32_t(out.size());
    h.records = 5;
    std::vector<uint8_t> hdr;
    emf_put_header(hdr, h);
    // Overwriting in place needs both headers to be equally long, or the body behind would be hit
    // or left shifted.
    std::copy(hdr.begin(), hdr.end(), out.begin());
    EXPECT_EQ(hdr.size(), header_size);
    return out;
}

// Stores x with its lowest byte first, as metafiles do: 0x01020304 becomes 04 03 02 01. The four
// bytes must already exist, since nothing here grows the vector.
void set32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i)
        v[at + size_t(i)] = uint8_t(x >> (8 * i));
}

// sample() with one more record before its end record.
std::vector<uint8_t> with_record(std::vector<uint8_t> rec) {
    auto v = sample();
    // The end record takes the last 20 bytes.
    size_t at = v.size() - 20;
    v.insert(v.begin() + long(at), rec.begin(), rec.end());
    // The total size at byte 48 must follow the insertion. The record count stays at 5 although
    // there are now six, which the reader accepts in the tests of values out of range.
    set32(v, 48, uint32_t(v.size()));
    return v;
}

}  // namespace

TEST(EmfReader, ReadsAValidPicture) {
    emf_file f;
    std::string msg;
    ASSERT_EQ(emf_read(sample(), f, msg), 0) << msg;
    ASSERT_EQ(f.records.size(), 5u);
    EXPECT_EQ(f.records[3].type, EMR_POLYGON16);
    EXPECT_EQ(f.header.frame, (gdi_rect{0, 0, 10, 10}));
    // Bytes after the picture's own size are not read.
    auto extra = sample();
    extra.insert(extra.end(), {1, 2, 3});
    EXPECT_EQ(emf_read(extra, f, msg), 0) << msg;
}

TEST(EmfReader, RefusesMalformedPictures) {
    // Offsets of sample()'s records: the header takes 108 bytes, the pen 28, the selection 12 and
    // the polygon 40, so the polygon starts at 148 and the end record at 188.
    const size_t pen = 108, select = pen + 28, poly = select + 12, eof = poly + 40;
    (void)pen;
    struct tc {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
        const char* msg;
    };
    const std::string broken_poly = "Broken metafile record at byte " + std::to_string(poly) + "(emf_read)";
    // The last five cases spoil the polygon. Its count at byte 24 is multiplied by 4 bytes a
    // point: 0x40000001 gives 2^32 + 4, which wraps to 4 in 32 bits, and 4 points need 28 + 16 =
    // 44 bytes of a 40-byte record.
    std::vector<tc> cases = {
        {"empty", [](auto& v) { v.clear(); }, "Not an enhanced metafile(emf_read)"},
        {"signature", [](auto& v) { v[40] = 'X'; }, "Not an enhanced metafile(emf_read)"},
        {"header size", [](auto& v) { set32(v, 4, 84); }, "Broken metafile header(emf_read)"},
        {"header beyond file", [](auto& v) { set32(v, 4, 4000); }, "Broken metafile header(emf_read)"},
        {"zero device", [](auto& v) { set32(v, 72, 0); }, "Broken metafile header(emf_read)"},
        {"no handles", [](auto& v) { v[56] = v[57] = 0; }, "Broken metafile header(emf_read)"},
        {"description outside",
         [](auto& v) {
             // A description of 1000 characters starting at byte 108 begins where the header ends
             // and runs past the whole file.
             set32(v, 60, 1000);
             set32(v, 64, 108);
         },
         "Broken metafile header(emf_read)"},
        {"size beyond file", [](auto& v) { set32(v, 48, uint32_t(v.size() + 4)); },
         "Metafile is truncated(emf_read)"},
        {"cut in a record",
         [](auto& v) {
             v.resize(poly + 20);
             // The old size of 208 would itself exceed the 168 bytes left, which is the case
             // above; cleared, it leaves the cut polygon to be found.
             set32(v, 48, 0);
         },
         "Metafile is truncated(emf_read)"},
        {"no end record",
         [](auto& v) {
             v.resize(eof);
             // The stated size is made to match, so that the absent end record is all that is
             // wrong.
             set32(v, 48, uint32_t(v.size()));
         },
         "Metafile is truncated(emf_read)"},
        {"record size not in words", [](auto& v) { set32(v, poly + 4, 41); }, ""},
        {"record size zero", [](auto& v) { set32(v, poly + 4, 0); }, ""},
        {"huge point count", [](auto& v) { set32(v, poly + 24, 0x40000001); }, ""},
        {"point count past the record", [](auto& v) { set32(v, poly + 24, 4); }, ""},
        {"a second header", [](auto& v) { set32(v, poly, EMR_HEADER); }, ""},
    };
    for (const auto& c : cases) {
        auto v = sample();
        c.spoil(v);
        emf_file f;
        std::string msg;
        EXPECT_EQ(emf_read(v, f, msg), -1) << c.what;
        if (*c.msg) {
            EXPECT_EQ(msg, c.msg) << c.what;
        } else {
            EXPECT_EQ(msg, broken_poly) << c.what;
        }
        // The pen and the selection before the polygon are sound, yet a failed read must not leave
        // them behind.
        EXPECT_TRUE(f.records.empty()) << c.what;
    }
}

TEST(EmfReader, RefusesRecordsWhoseInnerCountsOverflow) {
    // Each record is valid in size but holds a count or offset that points
    // outside it; the picture around it is sample()'s.
    auto with = with_record;
    std::vector<std::pair<const char*, std::vector<uint8_t>>> cases;
    {
        std::vector<uint8_t> r;
        emr_text t;
        t.text = u"ab";
        t.dx = {1, 2};
        emf_put_text(r, t);
        auto huge = r;
        // Two bytes a character give 0xFFFFFFFE; with the string's offset of 76 added, a 32-bit
        // sum wraps to 74 and would seem to fit.
        set32(huge, 44, 0x7FFFFFFF);  // character count
        cases.push_back({"text count", huge});
        auto off = r;
        set32(off, 48, 0xFFFFFFF0);  // string offset
        cases.push_back({"text offset", off});
        auto dx = r;
        // Two advances of 4 bytes each would start exactly where the record ends.
        set32(dx, 72, uint32_t(r.size()));  // spacing offset at the end
        cases.push_back({"text spacing", dx});
    }
    {
        std::vector<uint8_t> r;
        emf_put_paint_region(r, {{0, 0, 1, 1}, 0, true, {{0, 0, 1, 1}}});
        auto n = r;
        // At 16 bytes a rectangle this is 2^32, or 0 in 32 bits.
        set32(n, 36, 0x10000000);  // rectangle count
        cases.push_back({"region count", n});
        auto cb = r;
        // Added to the 28 bytes before the region data, this wraps to 27.
        set32(cb, 24, 0xFFFFFFFF);  // region size
        cases.push_back({"region size", cb});
    }
    {
        std::vector<uint8_t> r;
        emr_bitmap bm;
        bm.bitmap = gdi_bitmap(2, 2);
        bm.src = {0, 0, 2, 2};
        bm.dest = {0, 0, 2, 2};
        emf_put_bitmap(r, bm);
        auto w = r;
        set32(w, 84, 100000);  // width: the bits no longer fit
        cases.push_back({"bitmap width", w});
        auto big = r;
        set32(big, 84, 0x10000);
        // The product of the two sides is 0 in 32 bits, so it must be formed in a wider type or
        // bounded first.
        set32(big, 88, 0x10000);  // 2^32 pixels
        cases.push_back({"bitmap pixels", big});
        auto off = r;
        set32(off, 56, 0xFFFFFFFC);  // bits offset
        cases.push_back({"bitmap offset", off});
    }
    {
        std::vector<uint8_t> r;
        emf_put_create_mono_brush(r, {1, {GDI_BS_PATTERN, 0, 0, nullptr}});
        auto cut = r;
        set32(cut, 28, 0x7FFFFFF0);  // the bits' size past the record
        cases.push_back({"pattern bits", cut});
    }
    for (auto& [what, rec] : cases) {
        emf_file f;
        std::string msg;
        EXPECT_EQ(emf_read(with(rec), f, msg), -1) << what;
        // The text tells a refused record from a refused header or a truncated picture, which
        // would also return -1.
        EXPECT_NE(msg.find("Broken metafile record"), std::string::npos) << what << ": " << msg;
    }
}

TEST(EmfReader, ReadsPicturesWhoseRecordsHoldValuesOutOfRange) {
    // Values no device takes refuse no picture: the player passes over such
    // a record (or clips it), as the platform plays it. The decoders still
    // refuse what they cannot take.
    auto with = with_record;
    std::vector<std::pair<const char*, std::vector<uint8_t>>> cases;
    {
        auto v = sample();
        set32(v, 108 + 8, 0);
        cases.push_back({"pen index 0", v});
        v = sample();
        // The table holds 2 entries, so 2 is the first index past it.
        set32(v, 108 + 8, 2);
        cases.push_back({"pen index beyond the table", v});
        v = sample();
        set32(v, 108 + 28 + 8, 7);
        cases.push_back({"selection beyond the table", v});
    }
    std::vector<uint8_t> src, bpp, wide;
    {
        emr_bitmap bm;
        bm.bitmap = gdi_bitmap(2, 2);
        bm.src = {0, 0, 2, 2};
        bm.dest = {0, 0, 2, 2};
        emf_put_bitmap(src, bm);
        // The source starts before the bitmap at (-2, -2) and ends past it.
        set32(src, 32, uint32_t(-2));
        set32(src, 36, uint32_t(-2));
        // Six wide from -2 ends at 4, which gives the rectangle (-2, -2, 4, 4) expected below.
        set32(src, 40, 6);
        set32(src, 44, 6);
        cases.push_back({"bitmap source", with(src)});
        emf_put_create_mono_brush(bpp, {1, {GDI_BS_PATTERN, 0, 0, nullptr}});
        // The bit depth sits 14 bytes into the bitmap header, which starts at byte 36.
        bpp[36 + 14] = 8;
        cases.push_back({"pattern depth", with(bpp)});
        // A pattern far larger than a tile, its bits all present.
        auto big = std::make_shared<gdi_pattern>(gdi_pattern{300, 300, std::vector<uint8_t>(90000, 0)});
        emf_put_create_mono_brush(wide, {1, {GDI_BS_PATTERN, 0, 0, big}});
        cases.push_back({"pattern size", with(wide)});
    }
    for (auto& [what, v] : cases) {
        emf_file f;
        std::string msg;
        EXPECT_EQ(emf_read(v, f, msg), 0) << what << ": " << msg;
    }
    emr_bitmap b;
    ASSERT_TRUE(emf_decode_bitmap(whole(src), b));
    EXPECT_EQ(b.src, (gdi_rect{-2, -2, 4, 4})) << "kept past the bitmap";
    emr_create_brush cb;
    EXPECT_FALSE(emf_decode_create_mono_brush(whole(bpp), cb));
    EXPECT_FALSE(emf_decode_create_mono_brush(whole(wide), cb));
}

TEST(EmfRecords, BitmapChecksAgreeWithTheDecoders) {
    // Every 32-bit field of the records and their bitmap headers, set to
    // values that do and do not fit: the checks accept what the decoders
    // decode and nothing else.
    std::vector<uint8_t> bitmap;
    emr_bitmap bm;
    bm.bitmap = gdi_bitmap(3, 2, 0xFF112233);
    bm.src = {0, 0, 3, 2};
    bm.dest = {0, 0, 3, 2};
    emf_put_bitmap(bitmap, bm);
    std::vector<uint8_t> brush;
    auto pat = std::make_shared<gdi_pattern>(gdi_pattern{8, 8, std::vector<uint8_t>(64, 1)});
    emf_put_create_mono_brush(brush, {1, {GDI_BS_PATTERN, 0, 0, pat}});
    const uint32_t values[] = {0, 1, 2, 3, 4, 8, 24, 32, 40, 0xFFFFFFFF, 0x80000000, 0x10000};
    int accepted = 0, refused = 0;
    // Starts at 8 to leave the record's type and size alone; each record takes part only while the
    // field lies inside it.
    for (size_t at = 8; at + 4 <= 124; at += 4) {
        for (uint32_t value : values) {
            if (at + 4 <= bitmap.size()) {
                auto r = bitmap;
                set32(r, at, value);
                emr_bitmap out;
                const bool decoded = emf_decode_bitmap(whole(r), out);
                EXPECT_EQ(emf_check_bitmap(whole(r)), decoded) << "bitmap byte " << at << " = " << value;
                (decoded ? accepted : refused) += 1;
            }
            if (at + 4 <= brush.size()) {
                auto r = brush;
                set32(r, at, value);
                emr_create_brush out;
                uint32_t index = 0;
                const bool decoded = emf_decode_create_mono_brush(whole(r), out);
                EXPECT_EQ(emf_check_create_mono_brush(whole(r), index), decoded)
                    << "brush byte " << at << " = " << value;
                if (decoded) {
                    // The index is compared on success only, since a refusal promises no value for
                    // it.
                    EXPECT_EQ(index, out.index);
                }
                (decoded ? accepted : refused) += 1;
            }
        }
    }
    // Guards against a sweep in which both sides agree merely because they refuse, or accept,
    // nearly everything.
    EXPECT_GT(accepted, 50);
    EXPECT_GT(refused, 50);
}
