// The device-independent bitmaps that metafile records carry ([MS-WMF]
// DeviceIndependentBitmap): a core or info header (any later version), a
// colour table for the palette bitmaps, and the bits, in every form the
// pictures of other programs use: 1-, 4- and 8-bit palettes, 16-, 24- and
// 32-bit pixels, bit-field masks, 4- and 8-bit run lengths, and JPEG and PNG
// pictures in place of the bits. The header and bits are located by offsets
// and sizes of the record; nothing in them is trusted.
#pragma once

#include <cstdint>

#include "platform/emf/emf_records.h"

// Where a record keeps a bitmap: header (with its colour table) and bits.
struct emf_dib_ref {
    uint32_t off_bmi = 0;
    uint32_t cb_bmi = 0;
    uint32_t off_bits = 0;
    uint32_t cb_bits = 0;
    uint32_t usage = 0;  // 0: the table holds colours; 1: palette indexes
};

// Whether the record holds a bitmap at all (a header size of 0 means none).
inline bool emf_dib_present(const emf_dib_ref& d) {
    return d.cb_bmi != 0;
}

// The layout check of the reader: the header and the bits lie within the
// record, and a header of a form that is read finds all its bits there.
bool emf_dib_fits(emf_bytes rec, const emf_dib_ref& d);

// The bitmap's width and height as stored (negative height: top row
// first); false when there is no readable header.
bool emf_dib_size(emf_bytes rec, const emf_dib_ref& d, int32_t& width, int32_t& height);

// Decodes the bitmap, top row first. Pixels are 0xAARRGGBB: with
// keep_alpha the alpha of 32-bit pixels stays as stored (an alpha-blended
// picture's premultiplied alpha) and pixels that run-length bits skip are
// 0; otherwise every pixel is opaque. False for a form that is not read or
// a bitmap larger than EMF_MAX_BITMAP_PIXELS.
bool emf_dib_decode(emf_bytes rec, const emf_dib_ref& d, gdi_bitmap& out, bool keep_alpha = false);
