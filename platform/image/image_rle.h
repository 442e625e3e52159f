// The run-length bits of palette bitmaps (BI_RLE8 and BI_RLE4), shared by the
// bitmap files and the bitmaps of metafile records.
#pragma once

#include <cstdint>
#include <span>

#include "platform/gdi/gdi_types.h"

// Plays the runs into `out`, which is already the bitmap's size and fill:
// runs of one index (in RLE4 two indexes alternating), literal stretches
// padded to a word, line ends, jumps and the end of the bitmap. The first
// line of the bits is the bottom one when `bottom_up`. Pixels the runs skip
// keep the fill; runs past a line's end or the last line are dropped, and
// bits that end early leave the rest as it is. `table` holds 16 (RLE4) or
// 256 (RLE8) colours.
void image_play_rle(std::span<const uint8_t> bits, bool four, std::span<const uint32_t> table, bool bottom_up,
                    gdi_bitmap& out);
