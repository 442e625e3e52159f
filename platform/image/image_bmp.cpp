// Windows bitmap files: the core and info headers and their later versions,
// 1-, 4- and 8-bit palettes, 16-, 24- and 32-bit pixels, uncompressed, with
// bit-field masks or, for the 4- and 8-bit palettes, run-length compressed.
#include <bit>
#include <vector>

#include "platform/gdi/gdi_bytes.h"
#include "platform/image/image_formats.h"
#include "platform/image/image_rle.h"

namespace {

// A channel of a masked pixel scaled to 8 bits.
uint32_t channel(uint32_t px, uint32_t mask) {
    if (!mask) return 0;
    int shift = std::countr_zero(mask);
    uint32_t bits = uint32_t(std::popcount(mask));
    uint32_t v = (px & mask) >> shift;
    uint32_t max = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    return max ? uint32_t((uint64_t(v) * 255 + max / 2) / max) : 0;
}

}  // namespace

int image_decode_bmp(std::span<const uint8_t> b, gdi_bitmap& out, std::string& msg) {
    if (b.size() < 26) return image_broken(msg);
    uint32_t off_bits = gdi_le32(b, 10), hsize = gdi_le32(b, 14);
    if (hsize != 12 && (hsize < 40 || hsize > 124)) return image_broken(msg);
    if (b.size() < 14 + uint64_t(hsize)) return image_broken(msg);
    int64_t w, h;
    uint32_t bpp, compression = 0, used = 0;
    bool core = hsize == 12;
    if (core) {
        w = gdi_le16(b, 18);
        h = gdi_le16(b, 20);
        bpp = gdi_le16(b, 24);
    } else {
        w = int32_t(gdi_le32(b, 18));
        h = int32_t(gdi_le32(b, 22));
        bpp = gdi_le16(b, 28);
        compression = gdi_le32(b, 30);
        used = gdi_le32(b, 46);
    }
    bool top_down = h < 0;
    if (top_down) h = -h;
    if (!image_size_ok(w, h, msg)) return -1;
    // 1 and 2: eight- and four-bit run lengths.
    if (compression > 3) return image_unsupported(msg);
    if ((compression == 1 && bpp != 8) || (compression == 2 && bpp != 4)) return image_broken(msg);
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return image_unsupported(msg);
    if (compression == 3 && bpp != 16 && bpp != 32) return image_broken(msg);

    // Masks of the 16- and 32-bit pixels.
    uint32_t rm = 0x7C00, gm = 0x03E0, bm = 0x001F;
    if (bpp == 32) rm = 0xFF0000, gm = 0xFF00, bm = 0xFF;
    size_t table_at = 14 + hsize;
    if (compression == 3) {
        size_t at = hsize >= 52 ? 54 : table_at;
        if (b.size() < at + 12) return image_broken(msg);
        rm = gdi_le32(b, at), gm = gdi_le32(b, at + 4), bm = gdi_le32(b, at + 8);
        if (hsize < 52) table_at += 12;
    }
    std::vector<uint32_t> palette;
    if (bpp <= 8) {
        uint64_t n = used ? used : (1u << bpp);
        size_t entry = core ? 3 : 4;
        if (n > 256 || table_at + n * entry > b.size()) return image_broken(msg);
        for (uint64_t i = 0; i < n; ++i)
            palette.push_back(gdi_bgr_pixel(b, table_at + i * entry));
    }
    if (compression == 1 || compression == 2) {
        if (off_bits > b.size()) return image_broken(msg);
        // Indexes past a short palette are black, as in the uncompressed
        // rows; pixels the runs skip keep the palette's first colour.
        palette.resize(size_t(1) << bpp, 0xFF000000u);
        out = gdi_bitmap(int32_t(w), int32_t(h), palette[0]);
        image_play_rle(b.subspan(off_bits), compression == 2, palette, !top_down, out);
        return 0;
    }
    uint64_t stride = (uint64_t(w) * bpp + 31) / 32 * 4;
    if (off_bits > b.size() || stride * uint64_t(h) > b.size() - off_bits) return image_broken(msg);

    out = gdi_bitmap(int32_t(w), int32_t(h));
    for (int64_t r = 0; r < h; ++r) {
        int64_t y = top_down ? r : h - 1 - r;
        size_t row = off_bits + size_t(r) * stride;
        for (int64_t x = 0; x < w; ++x) {
            uint32_t px;
            if (bpp <= 8) {
                unsigned idx = gdi_dib_index(b, row, size_t(x), bpp);
                px = idx < palette.size() ? palette[idx] : 0xFF000000;
            } else if (bpp == 24) {
                px = gdi_bgr_pixel(b, row + size_t(x) * 3);
            } else {
                uint32_t v = bpp == 16 ? gdi_le16(b, row + size_t(x) * 2) : gdi_le32(b, row + size_t(x) * 4);
                px = 0xFF000000u | channel(v, rm) << 16 | channel(v, gm) << 8 | channel(v, bm);
            }
            out.at(int32_t(x), int32_t(y)) = px;
        }
    }
    return 0;
}
