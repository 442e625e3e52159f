// Little-endian fields of the binary formats the device contexts read and
// write (metafile records, bitmap files). Callers check the bounds first.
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
