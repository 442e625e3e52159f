// Pictures of the worksheet (BMP, JPEG, GIF and PNG files of the problem
// parts and the marker pictures) decoded into bitmaps for drawing. Pictures
// with transparency are laid over white, as the page draws them. Files come
// from packages and outside programs: every size and count is checked.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/gdi/gdi_types.h"

// Largest picture decoded, in pixels.
constexpr int64_t IMAGE_MAX_PIXELS = int64_t(1) << 26;
// Largest picture file read, in bytes.
constexpr size_t IMAGE_MAX_FILE_SIZE = size_t(256) << 20;

// Decodes by the file's signature. Returns 0, or -1 with a message:
//   "Unknown image format(image_decode)"
//   "Unsupported image format(image_decode)"
//   "Broken image file(image_decode)"
//   "Image is too large(image_decode)"
int image_decode(std::span<const uint8_t> bytes, gdi_bitmap& out, std::string& msg);
// The same from a file; also "Cannot open image(image_load)".
int image_load(const std::filesystem::path& path, gdi_bitmap& out, std::string& msg);

// The bytes of a picture file. Only a regular file is read (a link to one is
// followed); a folder, a pipe or a device standing at the name is refused at
// once, never waited on. 0, -1 when it cannot be opened or read, -2 when it
// holds more than limit bytes.
int picture_file_bytes(const std::filesystem::path& path, size_t limit, std::vector<uint8_t>& bytes);
