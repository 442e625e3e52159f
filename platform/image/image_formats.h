// The decoders of the picture formats, behind image_decode. Each returns 0,
// or -1 with its message.
#pragma once

#include <span>
#include <string>

#include "platform/image/image_decode.h"

int image_decode_bmp(std::span<const uint8_t> bytes, gdi_bitmap& out, std::string& msg);
int image_decode_png(std::span<const uint8_t> bytes, gdi_bitmap& out, std::string& msg);
int image_decode_jpeg(std::span<const uint8_t> bytes, gdi_bitmap& out, std::string& msg);
int image_decode_gif(std::span<const uint8_t> bytes, gdi_bitmap& out, std::string& msg);

// Shared messages and checks.
int image_broken(std::string& msg);
int image_unsupported(std::string& msg);
// Whether a picture of this size may be decoded; sets the message if not.
bool image_size_ok(int64_t width, int64_t height, std::string& msg);
// A pixel with alpha laid over white, as 0xFFRRGGBB.
uint32_t image_over_white(uint32_t r, uint32_t g, uint32_t b, uint32_t a);
