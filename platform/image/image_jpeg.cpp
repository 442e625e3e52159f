// JPEG files through libjpeg-turbo; its errors come back by a long jump out
// of the library, before any object of ours needs destroying on the way.
#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include "platform/image/image_formats.h"

namespace {

struct jpeg_failure {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

void on_error(j_common_ptr cinfo) {
    auto* f = reinterpret_cast<jpeg_failure*>(cinfo->err);
    std::longjmp(f->jump, 1);
}

void no_output(j_common_ptr) {}

// Every scan of a progressive file passes over the whole picture, so a small
// file of many scans would hold the decoder for minutes. Encoders write a
// dozen or so; more than this is refused as broken.
constexpr int JPEG_MAX_SCANS = 100;

void check_scans(j_common_ptr cinfo) {
    if (cinfo->is_decompressor &&
        reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > JPEG_MAX_SCANS)
        cinfo->err->error_exit(cinfo);
}

}  // namespace

int image_decode_jpeg(std::span<const uint8_t> bytes, gdi_bitmap& out, std::string& msg) {
    jpeg_decompress_struct cinfo;
    jpeg_failure failure;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = check_scans;
    cinfo.err = jpeg_std_error(&failure.mgr);
    failure.mgr.error_exit = on_error;
    failure.mgr.output_message = no_output;
    // 0 decoding, 3 too large.
    volatile int outcome = 0;
    if (setjmp(failure.jump)) {
        jpeg_destroy_decompress(&cinfo);
        out = {};
        return image_broken(msg);
    }
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    const bool four_inks = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    if (!image_size_ok(cinfo.image_width, cinfo.image_height, msg)) {
        outcome = 3;
    } else if (four_inks) {
        // Print tools write the inks inverted (0 full ink) and say so with
        // their APP14 marker; without it 255 is full ink.
        cinfo.out_color_space = JCS_CMYK;
        jpeg_start_decompress(&cinfo);
        out = gdi_bitmap(int32_t(cinfo.output_width), int32_t(cinfo.output_height));
        // The row of inks comes from the library's pool, which its
        // destroy frees on either way out.
        JSAMPARRAY inks = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                     cinfo.output_width * 4, 1);
        const bool inverted = cinfo.saw_Adobe_marker;
        while (cinfo.output_scanline < cinfo.output_height) {
            uint32_t* px = &out.pixels[size_t(cinfo.output_scanline) * out.width];
            jpeg_read_scanlines(&cinfo, inks, 1);
            const JSAMPLE* ink = inks[0];
            for (size_t x = 0; x < size_t(out.width); ++x) {
                uint32_t c = ink[4 * x], m = ink[4 * x + 1], y = ink[4 * x + 2], k = ink[4 * x + 3];
                if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
                auto light = [k](uint32_t v) { return (v * k + 127) / 255; };
                px[x] = 0xFF000000u | light(c) << 16 | light(m) << 8 | light(y);
            }
        }
        jpeg_finish_decompress(&cinfo);
    } else {
        cinfo.out_color_space = JCS_EXT_BGRX;
        jpeg_start_decompress(&cinfo);
        out = gdi_bitmap(int32_t(cinfo.output_width), int32_t(cinfo.output_height));
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = reinterpret_cast<JSAMPROW>(&out.pixels[size_t(cinfo.output_scanline) * out.width]);
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        for (auto& p : out.pixels)
            p |= 0xFF000000u;
    }
    jpeg_destroy_decompress(&cinfo);
    if (outcome == 3) return -1;
    return 0;
}
