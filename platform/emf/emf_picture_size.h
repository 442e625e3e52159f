// The size at which a metafile picture is loaded as an image on the 96-dpi
// screen: its frame rectangle (0.01 mm) taken at the resolution of the
// header's reference device (its pixels over its millimetres, from the
// micrometres where the header gives them), as the platform loads any
// picture, whoever wrote it. A chart drawn for a 1280 x 1024 pixel screen of
// 320 x 256 mm with a frame of 123 x 63 mm is 492 x 252 pixels.
//
// Our own recorder's reference device is the exception: it declares 100 of
// its pixels to the millimetre so that its frame holds the records' own
// units (1/47.037 pt, EMF_UNITS_PER_PIXEL of them to a screen pixel), and a
// formula picture recorded 192 x 96 pixels large comes back as 192 x 96.
#pragma once

#include <cstdint>

#include "platform/emf/emf_reader.h"
#include "platform/emf/emf_records.h"

constexpr int32_t EMF_SCREEN_DPI = 96;

// Whether the header names our recorder's reference device (100 pixels to
// the millimetre on both axes): its records are then in the frame's units.
bool emf_is_recorder_header(const emf_header& header);

// Whether a picture is one of our own editors' (formula and figure parts):
// our recorder's reference device, and only the records of emf_records.h.
// Such pictures are played and converted to PDF as they always were.
bool emf_is_recorder_picture(const emf_file& file);

// The picture's width and height in screen pixels: true, or false when the
// header names no reference device or an empty frame.
bool emf_picture_pixels(const emf_header& header, int32_t& width, int32_t& height);

// The frame rectangle's width and height in 0.01 mm (right minus left,
// bottom minus top), as figure sizes are measured: true, or false for an
// empty or inverted frame.
bool emf_frame_size(const emf_header& header, int32_t& width, int32_t& height);
