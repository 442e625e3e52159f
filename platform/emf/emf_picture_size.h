// The size at which a metafile picture is loaded as an image on the 96-dpi
// screen: its frame rectangle taken at the header's reference-device
// resolution, in the pixels our recorder draws in (EMF_UNITS_PER_PIXEL
// reference-device pixels to a screen pixel). A formula picture recorded
// 192 x 96 pixels large comes back as 192 x 96.
#pragma once

#include <cstdint>

#include "platform/emf/emf_records.h"

constexpr int32_t EMF_SCREEN_DPI = 96;

// The picture's width and height in screen pixels: true, or false when the
// header names no reference device or an empty frame.
bool emf_picture_pixels(const emf_header& header, int32_t& width, int32_t& height);

// The frame rectangle's width and height in 0.01 mm (right minus left,
// bottom minus top), as figure sizes are measured: true, or false for an
// empty or inverted frame.
bool emf_frame_size(const emf_header& header, int32_t& width, int32_t& height);
