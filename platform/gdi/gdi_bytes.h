// Little-endian fields of the binary formats the device contexts read and
// write (metafile records, bitmap files), and the pixels of the rows of
// device-independent bitmaps. Callers check the bounds first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

inline uint32_t gdi_le32(std::span<const uint8_t> b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
inline uint16_t gdi_le16(std::span<const uint8_t> b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}

// An opaque pixel (0xAARRGGBB) from blue, green and red bytes: the colour
// table entries and the 24- and 32-bit pixels of a bitmap.
inline uint32_t gdi_bgr_pixel(std::span<const uint8_t> b, size_t at) {
    return 0xFF000000u | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 1]) << 8 | b[at];
}

// The colour index of pixel x of a 1-, 4- or 8-bit row starting at byte
// `row` (the leftmost pixel in the high bits).
inline unsigned gdi_dib_index(std::span<const uint8_t> b, size_t row, size_t x, unsigned bpp) {
    size_t bit = x * bpp;
    return (b[row + bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
}
