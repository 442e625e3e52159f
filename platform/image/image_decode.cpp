#include "platform/image/image_decode.h"

#include <cstring>
#include <fstream>
#include <vector>

#include "platform/image/image_formats.h"

int image_broken(std::string& msg) {
    msg = "Broken image file(image_decode)";
    return -1;
}

int image_unsupported(std::string& msg) {
    msg = "Unsupported image format(image_decode)";
    return -1;
}

bool image_size_ok(int64_t width, int64_t height, std::string& msg) {
    if (width <= 0 || height <= 0) {
        image_broken(msg);
        return false;
    }
    if (width > IMAGE_MAX_PIXELS || height > IMAGE_MAX_PIXELS || width * height > IMAGE_MAX_PIXELS) {
        msg = "Image is too large(image_decode)";
        return false;
    }
    return true;
}

uint32_t image_over_white(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    auto mix = [a](uint32_t c) { return (c * a + 255 * (255 - a) + 127) / 255; };
    return 0xFF000000u | mix(r) << 16 | mix(g) << 8 | mix(b);
}

int image_decode(std::span<const uint8_t> bytes, gdi_bitmap& out, std::string& msg) {
    out = {};
    auto starts = [&bytes](const char* sig, size_t n) {
        return bytes.size() >= n && std::memcmp(bytes.data(), sig, n) == 0;
    };
    int rc;
    if (starts("BM", 2))
        rc = image_decode_bmp(bytes, out, msg);
    else if (starts("\x89PNG\r\n\x1a\n", 8))
        rc = image_decode_png(bytes, out, msg);
    else if (starts("\xFF\xD8\xFF", 3))
        rc = image_decode_jpeg(bytes, out, msg);
    else if (starts("GIF87a", 6) || starts("GIF89a", 6))
        rc = image_decode_gif(bytes, out, msg);
    else {
        msg = "Unknown image format(image_decode)";
        rc = -1;
    }
    if (rc != 0) out = {};
    return rc;
}

int image_load(const std::filesystem::path& path, gdi_bitmap& out, std::string& msg) {
    out = {};
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        msg = "Cannot open image(image_load)";
        return -1;
    }
    in.seekg(0, std::ios::end);
    auto size = in.tellg();
    if (size < 0) {
        msg = "Cannot open image(image_load)";
        return -1;
    }
    if (size_t(size) > IMAGE_MAX_FILE_SIZE) {
        msg = "Image is too large(image_decode)";
        return -1;
    }
    in.seekg(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        msg = "Cannot open image(image_load)";
        return -1;
    }
    return image_decode(bytes, out, msg);
}
