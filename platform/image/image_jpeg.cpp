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
    // 0 decoding, 1 broken, 2 unsupported, 3 too large.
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
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
        outcome = 2;
    } else if (!image_size_ok(cinfo.image_width, cinfo.image_height, msg)) {
        outcome = 3;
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
    if (outcome == 2) return image_unsupported(msg);
    if (outcome == 3) return -1;
    return 0;
}
