// PNG files through libpng's simplified reader, laid over white.
#include <png.h>

#include <cstring>
#include <vector>

#include "platform/image/image_formats.h"

int image_decode_png(std::span<const uint8_t> bytes, gdi_bitmap& out, std::string& msg) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) return image_broken(msg);
    if (!image_size_ok(img.width, img.height, msg)) {
        png_image_free(&img);
        return -1;
    }
    img.format = PNG_FORMAT_BGRA;
    std::vector<uint8_t> px(size_t(PNG_IMAGE_SIZE(img)));
    if (!png_image_finish_read(&img, nullptr, px.data(), 0, nullptr)) {
        png_image_free(&img);
        return image_broken(msg);
    }
    out = gdi_bitmap(int32_t(img.width), int32_t(img.height));
    for (size_t i = 0; i < out.pixels.size(); ++i) {
        const uint8_t* p = &px[i * 4];
        out.pixels[i] = image_over_white(p[2], p[1], p[0], p[3]);
    }
    return 0;
}
