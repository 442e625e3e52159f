#include "platform/image/image_rle.h"

void image_play_rle(std::span<const uint8_t> bits, bool four, std::span<const uint32_t> table, bool bottom_up,
                    gdi_bitmap& out) {
    const int64_t w = out.width, rows = out.height;
    const unsigned mask = four ? 15 : 255;
    const size_t end = bits.size();
    size_t at = 0;
    int64_t x = 0, r = 0;
    auto put = [&](unsigned index) {
        index &= mask;
        if (x < w && r < rows && index < table.size())
            out.at(int32_t(x), int32_t(bottom_up ? rows - 1 - r : r)) = table[index];
        ++x;
    };
    while (at + 2 <= end && r < rows) {
        const unsigned n = bits[at], v = bits[at + 1];
        at += 2;
        if (n > 0) {
            for (unsigned i = 0; i < n && x < w; ++i)
                put(four ? (i % 2 ? v & 15 : v >> 4) : v);
        } else if (v == 0) {
            x = 0;
            ++r;
        } else if (v == 1) {
            break;
        } else if (v == 2) {
            if (at + 2 > end) break;
            x += bits[at];
            r += bits[at + 1];
            at += 2;
        } else {
            const size_t bytes = four ? (v + 1) / 2 : v;
            if (at + bytes > end) break;
            for (unsigned i = 0; i < v; ++i)
                put(four ? (i % 2 ? bits[at + i / 2] & 15 : bits[at + i / 2] >> 4) : bits[at + i]);
            at += (bytes + 1) & ~size_t(1);
        }
    }
}
