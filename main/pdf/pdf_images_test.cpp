// Pictures for the PDF: PNG layouts as the page draws them (each laid over
// white), and the palette made of a picture.
#include <gtest/gtest.h>

#include <fstream>

#include "main/pdf/pdf_images.h"
#include "tests/support/fixtures.h"
#include "tests/support/png_chunks.h"

namespace {

std::string rows_of(const std::vector<std::string>& rows) {
    std::string s;
    for (const std::string& r : rows)
        s += '\0' + r;
    return s;
}

std::string bytes(std::initializer_list<int> v) {
    std::string s;
    for (int b : v)
        s += char(b);
    return s;
}

// Pictures are read as the page draws them: every PNG layout (2-bit and
// 4-bit grey ones too, grey in all its levels), each laid over white.
TEST(PdfImages, PngLayoutsAreReadAsThePageDrawsThem) {
    test_folder scratch("pdf_images_png");
    const std::string rgb_palette = bytes({255, 0, 0, 0, 255, 0, 0, 0, 255});
    struct row {
        const char* what;
        std::string png;
        std::vector<uint32_t> pixels;  // the first row, 0xRRGGBB
    } rows[] = {
        // tRNS shorter than the palette: green half transparent, blue opaque.
        {"palette 8 with tRNS", png_file(3, 1, 8, 3, rgb_palette, bytes({255, 128}), rows_of({bytes({0, 1, 2})})),
         {0xFF0000, 0x7FFF7F, 0x0000FF}},
        {"palette 4", png_file(3, 1, 4, 3, rgb_palette, "", rows_of({bytes({0x12, 0x00})})), {0x00FF00, 0x0000FF, 0xFF0000}},
        {"palette 2", png_file(3, 1, 2, 3, rgb_palette, "", rows_of({bytes({0x18})})), {0xFF0000, 0x00FF00, 0x0000FF}},
        {"palette 1", png_file(3, 1, 1, 3, rgb_palette, "", rows_of({bytes({0x40})})), {0xFF0000, 0x00FF00, 0xFF0000}},
        {"grey 1", png_file(2, 1, 1, 0, "", "", rows_of({bytes({0x80})})), {0xFFFFFF, 0x000000}},
        {"grey 4", png_file(2, 1, 4, 0, "", "", rows_of({bytes({0x0F})})), {0x000000, 0xFFFFFF}},
        // Every grey level is kept.
        {"grey 8", png_file(3, 1, 8, 0, "", "", rows_of({bytes({200, 245, 17})})), {0xC8C8C8, 0xF5F5F5, 0x111111}},
        {"grey with alpha", png_file(2, 1, 8, 4, "", "", rows_of({bytes({200, 0, 200, 255})})), {0xFFFFFF, 0xC8C8C8}},
        {"rgb 8", png_file(1, 1, 8, 2, "", "", rows_of({bytes({10, 20, 30})})), {0x0A141E}},
        // Alpha 128 over red and alpha 0 over white.
        {"rgba 8", png_file(2, 1, 8, 6, "", "", rows_of({bytes({255, 0, 0, 128, 0, 0, 0, 0})})), {0xFF7F7F, 0xFFFFFF}},
    };
    for (const row& r : rows) {
        const std::filesystem::path path = scratch.root / "picture.png";
        std::ofstream(path, std::ios::binary) << r.png;
        gdi_bitmap image;
        std::string msg;
        ASSERT_EQ(load_pdf_image(path, image, msg), 0) << r.what << ": " << msg;
        ASSERT_EQ(image.width, int32_t(r.pixels.size())) << r.what;
        for (std::size_t x = 0; x < r.pixels.size(); ++x) {
            const uint32_t p = image.at(int32_t(x), 0) & 0xFFFFFF;
            // Alpha blending rounds either way by a level.
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(int((p >> shift) & 0xFF), int((r.pixels[x] >> shift) & 0xFF), 1) << r.what << " pixel " << x;
        }
    }
    // What the page cannot draw gives the loader's message.
    for (const std::string& bad : {std::string("GIF89a"), png_file(3, 1, 8, 3, bytes({255, 0, 0}), "", "")}) {
        const std::filesystem::path path = scratch.root / "bad.png";
        std::ofstream(path, std::ios::binary) << bad;
        gdi_bitmap image;
        std::string msg;
        EXPECT_EQ(load_pdf_image(path, image, msg), -1);
        EXPECT_EQ(msg, "Unknown file format(" + path.string() + ")");
    }
}

TEST(PdfImages, APaletteIsSortedDescendingByBlueGreenRed) {
    gdi_bitmap image(3, 1);
    image.at(0, 0) = 0xFF0000FF;  // blue
    image.at(1, 0) = 0xFFFF0000;  // red
    image.at(2, 0) = 0xFF00FF00;  // green
    std::vector<uint32_t> palette;
    std::vector<uint8_t> indices;
    ASSERT_EQ(make_palette_image(image, palette, indices), 3);
    // Packed as blue x 65536 + green x 256 + red.
    EXPECT_EQ(palette, (std::vector<uint32_t>{0xFF0000, 0x00FF00, 0x0000FF}));
    EXPECT_EQ(indices, (std::vector<uint8_t>{0, 2, 1}));
    EXPECT_EQ(pdf_escape_palette_byte(')'), "\\)");
    EXPECT_EQ(pdf_escape_palette_byte(1), "\\001");
}

}  // namespace
