#include "platform/emf/emf_dib.h"

#include <bit>
#include <limits>
#include <vector>

#include "platform/gdi/gdi_bytes.h"
#include "platform/image/image_decode.h"
#include "platform/image/image_rle.h"

namespace {

// Compressions of an info header.
enum : uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_JPEG = 4, BI_PNG = 5, BI_ALPHABITFIELDS = 6 };

// A field of `count` bytes at `offset` lies within the record (64-bit
// arithmetic: both come from the file).
bool within(emf_bytes rec, uint64_t offset, uint64_t count) {
    return offset <= rec.size() && count <= rec.size() - offset;
}

// The header's fields, once found within the record.
struct dib_header {
    size_t at = 0;         // the header in the record
    uint32_t size = 0;     // 12 for a core header, 40 or more for an info header
    int64_t width = 0;
    int64_t height = 0;    // as stored
    uint32_t bpp = 0;
    uint32_t compression = BI_RGB;
    uint64_t colours = 0;  // entries of the colour table
    size_t table_at = 0;
    uint32_t entry = 4;    // bytes of a table entry (3 in core headers)
    uint32_t masks[4] = {};
    bool has_masks = false;
    uint64_t rows() const { return height < 0 ? uint64_t(-height) : uint64_t(height); }
    uint64_t stride() const { return ((uint64_t(width) * bpp + 31) / 32) * 4; }
};

bool read_header(emf_bytes rec, const emf_dib_ref& d, dib_header& h) {
    if (d.cb_bmi < 12 || !within(rec, d.off_bmi, d.cb_bmi)) return false;
    h.at = d.off_bmi;
    h.size = gdi_le32(rec, h.at);
    if (h.size == 12) {
        h.width = gdi_le16(rec, h.at + 4);
        h.height = gdi_le16(rec, h.at + 6);
        h.bpp = gdi_le16(rec, h.at + 10);
        h.entry = 3;
    } else {
        if (h.size < 40 || h.size > d.cb_bmi) return false;
        h.width = int32_t(gdi_le32(rec, h.at + 4));
        h.height = int32_t(gdi_le32(rec, h.at + 8));
        h.bpp = gdi_le16(rec, h.at + 14);
        h.compression = gdi_le32(rec, h.at + 16);
        h.colours = gdi_le32(rec, h.at + 32);
    }
    if (h.size > d.cb_bmi) return false;
    h.table_at = h.at + h.size;
    if (h.compression == BI_BITFIELDS || h.compression == BI_ALPHABITFIELDS) {
        const uint32_t n = h.compression == BI_ALPHABITFIELDS ? 4 : 3;
        // The masks are in the header from its fourth version on, else they
        // follow it.
        const bool inside = h.size >= 40 + 4 * n;
        const size_t masks_at = inside ? h.at + 40 : h.table_at;
        if (!inside) {
            if (uint64_t(h.size) + 4 * n > d.cb_bmi) return false;
            h.table_at += 4 * n;
        }
        for (uint32_t i = 0; i < n; ++i)
            h.masks[i] = gdi_le32(rec, masks_at + 4 * i);
        if (inside && h.size >= 56) h.masks[3] = gdi_le32(rec, h.at + 52);
        h.has_masks = true;
    }
    return true;
}

// Whether the header is of a form the decoder reads.
bool form_known(const dib_header& h) {
    if (h.width <= 0 || h.height == 0 || h.height == std::numeric_limits<int32_t>::min()) return false;
    switch (h.compression) {
        case BI_RGB:
            return h.bpp == 1 || h.bpp == 4 || h.bpp == 8 || h.bpp == 16 || h.bpp == 24 || h.bpp == 32;
        case BI_RLE8:
            return h.bpp == 8;
        case BI_RLE4:
            return h.bpp == 4;
        case BI_BITFIELDS:
        case BI_ALPHABITFIELDS:
            return h.bpp == 16 || h.bpp == 32;
        case BI_JPEG:
        case BI_PNG:
            return true;
    }
    return false;
}

// ... and of a size a picture may have.
bool readable(const dib_header& h) {
    return form_known(h) && h.width * int64_t(h.rows()) <= EMF_MAX_BITMAP_PIXELS;
}

bool uncompressed(const dib_header& h) {
    return h.compression == BI_RGB || h.compression == BI_BITFIELDS || h.compression == BI_ALPHABITFIELDS;
}

// The colour table, as opaque pixels; entries the record lacks are black.
std::vector<uint32_t> colour_table(emf_bytes rec, const emf_dib_ref& d, const dib_header& h) {
    std::vector<uint32_t> table;
    if (h.bpp > 8) return table;
    uint64_t n = h.colours && h.colours <= 256 ? h.colours : (uint64_t(1) << h.bpp);
    table.assign(size_t(uint64_t(1) << h.bpp), 0xFF000000u);
    const uint64_t end = uint64_t(d.off_bmi) + d.cb_bmi;
    for (uint64_t i = 0; i < n && i < table.size(); ++i) {
        const uint64_t at = h.table_at + i * h.entry;
        if (at + 3 > end) break;
        table[size_t(i)] = gdi_bgr_pixel(rec, size_t(at));
    }
    return table;
}

// A channel of a masked pixel scaled to 8 bits.
uint32_t channel(uint32_t px, uint32_t mask) {
    if (!mask) return 0;
    const int shift = std::countr_zero(mask);
    const uint32_t bits = uint32_t(std::popcount(mask));
    const uint32_t v = (px & mask) >> shift;
    const uint32_t max = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    return max ? uint32_t((uint64_t(v) * 255 + max / 2) / max) : 0;
}

void decode_rows(emf_bytes rec, const emf_dib_ref& d, const dib_header& h, gdi_bitmap& out, bool keep_alpha) {
    const std::vector<uint32_t> table = colour_table(rec, d, h);
    uint32_t rm = 0x7C00, gm = 0x03E0, bm = 0x001F, am = 0;
    if (h.bpp == 32) rm = 0xFF0000, gm = 0xFF00, bm = 0xFF, am = 0xFF000000;
    if (h.has_masks) rm = h.masks[0], gm = h.masks[1], bm = h.masks[2], am = h.masks[3];
    const int32_t w = int32_t(h.width), rows = int32_t(h.rows());
    const uint64_t stride = h.stride();
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t y = h.height > 0 ? rows - 1 - r : r;
        const size_t row = size_t(d.off_bits + uint64_t(r) * stride);
        for (int32_t x = 0; x < w; ++x) {
            uint32_t px = 0xFF000000u;
            switch (h.bpp) {
                case 1:
                case 4:
                case 8:
                    px = table[gdi_dib_index(rec, row, size_t(x), h.bpp)];
                    break;
                case 24:
                    px = gdi_bgr_pixel(rec, row + size_t(x) * 3);
                    break;
                case 16:
                case 32: {
                    const uint32_t v = h.bpp == 16 ? gdi_le16(rec, row + size_t(x) * 2) : gdi_le32(rec, row + size_t(x) * 4);
                    const uint32_t a = keep_alpha && am ? channel(v, am) : 0xFF;
                    px = a << 24 | channel(v, rm) << 16 | channel(v, gm) << 8 | channel(v, bm);
                    break;
                }
            }
            out.at(x, y) = px;
        }
    }
}

}  // namespace

bool emf_dib_fits(emf_bytes rec, const emf_dib_ref& d) {
    if (!within(rec, d.off_bmi, d.cb_bmi) || !within(rec, d.off_bits, d.cb_bits)) return false;
    dib_header h;
    if (!read_header(rec, d, h) || !form_known(h) || !uncompressed(h)) return true;
    // 64-bit: a width of 2^31 pixels of 32 bits makes a stride of 2^33.
    const uint64_t stride = h.stride(), rows = h.rows();
    return rows == 0 || stride <= d.cb_bits / rows;
}

bool emf_dib_size(emf_bytes rec, const emf_dib_ref& d, int32_t& width, int32_t& height) {
    dib_header h;
    if (!read_header(rec, d, h) || !readable(h)) return false;
    width = int32_t(h.width);
    height = int32_t(h.height);
    return true;
}

bool emf_dib_decode(emf_bytes rec, const emf_dib_ref& d, gdi_bitmap& out, bool keep_alpha) {
    dib_header h;
    if (!read_header(rec, d, h) || !readable(h) || !within(rec, d.off_bits, d.cb_bits)) return false;
    if (d.usage != 0 && h.bpp <= 8) return false;  // palette indexes name no colour here
    if (h.compression == BI_JPEG || h.compression == BI_PNG) {
        std::string msg;
        gdi_bitmap picture;
        if (image_decode(rec.subspan(d.off_bits, d.cb_bits), picture, msg) != 0) return false;
        out = std::move(picture);
        return true;
    }
    if (uncompressed(h)) {
        if (h.stride() * h.rows() > d.cb_bits) return false;
        out = gdi_bitmap(int32_t(h.width), int32_t(h.rows()));
        decode_rows(rec, d, h, out, keep_alpha);
        return true;
    }
    out = gdi_bitmap(int32_t(h.width), int32_t(h.rows()), keep_alpha ? 0u : 0xFF000000u);
    const std::vector<uint32_t> table = colour_table(rec, d, h);
    // Pixels the runs skip keep the fill: nothing in an alpha-blended
    // picture, else the table's first colour.
    if (!keep_alpha) std::fill(out.pixels.begin(), out.pixels.end(), table[0]);
    image_play_rle(rec.subspan(d.off_bits, d.cb_bits), h.compression == BI_RLE4, table, h.height > 0, out);
    return true;
}
