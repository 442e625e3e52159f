// PNG pictures for the PDF: libpng's reader with no transformation, the
// samples read at their stored depth and turned into pixels by the export's
// rules, laid over white.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>

#include "main/pdf/pdf_images.h"
#include "platform/image/image_formats.h"

namespace {

struct png_source {
    std::span<const uint8_t> bytes;
    std::size_t pos = 0;
};

void read_source(png_structp png, png_bytep out, png_size_t n) {
    auto* s = static_cast<png_source*>(png_get_io_ptr(png));
    if (n > s->bytes.size() - s->pos) png_error(png, "cut");
    std::memcpy(out, s->bytes.data() + s->pos, n);
    s->pos += n;
}

void quiet(png_structp, png_const_charp) {}

uint32_t pixel(uint32_t r, uint32_t g, uint32_t b) {
    return 0xFF000000u | r << 16 | g << 8 | b;
}

uint32_t over_white(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if (a == 0) return pixel(255, 255, 255);
    if (a == 255) return pixel(r, g, b);
    auto mix = [a](uint32_t c) { return c * a / 255 + (255 - a); };
    return pixel(mix(r), mix(g), mix(b));
}

// A grey sample of a PNG as the export draws it: below 240 its high four
// bits, from 240 white.
uint32_t grey_level(uint32_t v) {
    return v >= 240 ? 255 : (v & 0xF0);
}

}  // namespace

namespace {

// What libpng reads; kept out of the frame that its error jump returns to.
struct png_read {
    std::vector<std::vector<uint8_t>> rows;
    std::vector<uint32_t> palette;
    std::vector<png_bytep> ptrs;
    std::string msg;
    png_uint_32 w = 0, h = 0;
    int depth = 0, type = 0;
};

// Messages are made outside the frame of the error jump.
[[gnu::noinline]] void set_message(png_read* out, int what, int value) {
    if (what == 0) out->msg = "Insufficient memory to process(load_png_picture)";
    if (what == 1) out->msg = "Unknown file format(PNG)";
    if (what == 2) out->msg = "bitdepth=" + std::to_string(value) + "は，4,8,16ビットタイプ以外は処理できません";
    if (what == 3) out->msg = "4ビットタイプ画像でcolorType=" + std::to_string(value) + "の画像は処理できません";
}

[[gnu::noinline]] void keep_rows(png_read* out, std::size_t rowbytes) {
    out->rows.assign(out->h, std::vector<uint8_t>(rowbytes));
    for (auto& r : out->rows)
        out->ptrs.push_back(r.data());
}

[[gnu::noinline]] void keep_colour(png_read* out, uint32_t c) {
    out->palette.push_back(c);
}

[[gnu::noinline]] bool size_ok(png_read* out) {
    return image_size_ok(out->w, out->h, out->msg);
}

bool read_png(png_source* src, png_read* out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quiet, quiet);
    if (!png) {
        set_message(out, 0, 0);
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (out->msg.empty()) set_message(out, 1, 0);
        return false;
    }
    png_set_read_fn(png, src, read_source);
    png_read_info(png, info);
    out->w = png_get_image_width(png, info);
    out->h = png_get_image_height(png, info);
    out->depth = png_get_bit_depth(png, info);
    out->type = png_get_color_type(png, info);
    if (!size_ok(out)) png_error(png, "size");
    if (out->depth != 1 && out->depth != 4 && out->depth != 8 && out->depth != 16) {
        set_message(out, 2, out->depth);
        png_error(png, "depth");
    }
    if (out->depth == 4 && out->type != PNG_COLOR_TYPE_PALETTE) {
        set_message(out, 3, out->type);
        png_error(png, "type");
    }
    // The palette with its transparency laid over white.
    if (out->type == PNG_COLOR_TYPE_PALETTE) {
        png_colorp plte = nullptr;
        int n = 0;
        png_get_PLTE(png, info, &plte, &n);
        png_bytep trns = nullptr;
        int nt = 0;
        if (png_get_valid(png, info, PNG_INFO_tRNS)) png_get_tRNS(png, info, &trns, &nt, nullptr);
        for (int i = 0; i < n; ++i)
            keep_colour(out, over_white(plte[i].red, plte[i].green, plte[i].blue, i < nt ? trns[i] : 255));
    }
    keep_rows(out, png_get_rowbytes(png, info));
    png_read_image(png, out->ptrs.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

int load_png_picture(std::span<const uint8_t> bytes, gdi_bitmap& out, std::string& msg) {
    static const uint8_t sig[4] = {0x89, 'P', 'N', 'G'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), sig, 4) != 0) return 1;
    png_source src{bytes, 0};
    auto rd = std::make_unique<png_read>();
    if (!read_png(&src, rd.get())) {
        msg = rd->msg;
        return -1;
    }
    const png_uint_32 w = rd->w, h = rd->h;
    const int depth = rd->depth, type = rd->type;
    const std::vector<uint32_t>& palette = rd->palette;
    const auto& rows = rd->rows;

    const int channels = type == PNG_COLOR_TYPE_GRAY ? 1 : type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                         : type == PNG_COLOR_TYPE_RGB ? 3 : type == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 1;
    const int step = depth == 16 ? 2 : 1;
    out = gdi_bitmap(int32_t(w), int32_t(h));
    for (png_uint_32 y = 0; y < h; ++y) {
        const uint8_t* r = rows[y].data();
        for (png_uint_32 x = 0; x < w; ++x) {
            uint32_t px;
            if (type == PNG_COLOR_TYPE_PALETTE) {
                unsigned idx = depth == 8 ? r[x] : depth == 4 ? (r[x / 2] >> (x % 2 ? 0 : 4)) & 15
                                                              : (r[x / 8] >> (7 - x % 8)) & 1;
                px = idx < palette.size() ? palette[idx] : pixel(0, 0, 0);
            } else if (depth == 1) {
                px = (r[x / 8] >> (7 - x % 8)) & 1 ? pixel(255, 255, 255) : pixel(0, 0, 0);
            } else {
                const uint8_t* s = r + std::size_t(x) * channels * step;
                auto sample = [&](int c) { return uint32_t(s[c * step]); };  // the high byte of 16-bit samples
                if (channels <= 2) {
                    uint32_t g = grey_level(sample(0));
                    px = channels == 2 ? over_white(g, g, g, sample(1)) : pixel(g, g, g);
                } else {
                    px = channels == 4 ? over_white(sample(0), sample(1), sample(2), sample(3))
                                       : pixel(sample(0), sample(1), sample(2));
                }
            }
            out.at(int32_t(x), int32_t(y)) = px;
        }
    }
    return 0;
}
