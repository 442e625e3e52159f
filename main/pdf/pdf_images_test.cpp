// Pictures for the PDF: PNG layouts by the export's rules (each laid over
// white), the layouts it refuses with their messages, and the palette made
// of a picture.
#include <gtest/gtest.h>

#include "main/pdf/pdf_images.h"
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

TEST(PdfImages, PngLayoutsAreReadByTheExportsRules) {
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
        // A 1-bit palette keeps its colours.
        {"palette 1", png_file(3, 1, 1, 3, rgb_palette, "", rows_of({bytes({0x40})})), {0xFF0000, 0x00FF00, 0xFF0000}},
        {"grey 1", png_file(2, 1, 1, 0, "", "", rows_of({bytes({0x80})})), {0xFFFFFF, 0x000000}},
        // Grey keeps its high four bits below 240; 240 and above are white.
        {"grey 8", png_file(3, 1, 8, 0, "", "", rows_of({bytes({200, 245, 17})})), {0xC0C0C0, 0xFFFFFF, 0x101010}},
        {"grey 16", png_file(2, 1, 16, 0, "", "", rows_of({bytes({200, 9, 245, 0})})), {0xC0C0C0, 0xFFFFFF}},
        {"grey with alpha", png_file(2, 1, 8, 4, "", "", rows_of({bytes({200, 0, 200, 255})})), {0xFFFFFF, 0xC0C0C0}},
        {"rgb 8", png_file(1, 1, 8, 2, "", "", rows_of({bytes({10, 20, 30})})), {0x0A141E}},
        {"rgb 16", png_file(1, 1, 16, 2, "", "", rows_of({bytes({10, 1, 20, 2, 30, 3})})), {0x0A141E}},
        // Alpha 128 over red gives (255, 127, 127); alpha 0 white.
        {"rgba 8", png_file(2, 1, 8, 6, "", "", rows_of({bytes({255, 0, 0, 128, 0, 0, 0, 0})})), {0xFF7F7F, 0xFFFFFF}},
        {"rgba 16", png_file(1, 1, 16, 6, "", "", rows_of({bytes({255, 0, 0, 0, 0, 0, 128, 0})})), {0xFF7F7F}},
    };
    for (const row& r : rows) {
        const std::vector<uint8_t> data(r.png.begin(), r.png.end());
        gdi_bitmap image;
        std::string msg;
        ASSERT_EQ(load_png_picture(data, image, msg), 0) << r.what << ": " << msg;
        ASSERT_EQ(image.width, int32_t(r.pixels.size())) << r.what;
        for (std::size_t x = 0; x < r.pixels.size(); ++x)
            EXPECT_EQ(image.at(int32_t(x), 0) & 0xFFFFFF, r.pixels[x]) << r.what << " pixel " << x;
    }
}

TEST(PdfImages, PngLayoutsTheExportCannotTakeAreRefused) {
    struct row {
        std::string png;
        int result;
        const char* message;
    } rows[] = {
        {png_file(4, 1, 2, 3, bytes({0, 0, 0}), "", rows_of({bytes({0})})), -1,
         "bitdepth=2は，4,8,16ビットタイプ以外は処理できません"},
        {png_file(2, 1, 4, 0, "", "", rows_of({bytes({0x12})})), -1, "4ビットタイプ画像でcolorType=0の画像は処理できません"},
        {"GIF89a", 1, ""},
    };
    for (const row& r : rows) {
        const std::vector<uint8_t> data(r.png.begin(), r.png.end());
        gdi_bitmap image;
        std::string msg;
        EXPECT_EQ(load_png_picture(data, image, msg), r.result) << r.message;
        EXPECT_EQ(msg, r.message);
    }
    // Cut anywhere before its end chunk, a PNG fails without a crash.
    const std::string png = png_file(3, 1, 8, 3, bytes({255, 0, 0}), "", rows_of({bytes({0, 0, 0})}));
    for (std::size_t cut = 8; cut + 12 < png.size(); ++cut) {
        const std::vector<uint8_t> data(png.begin(), png.begin() + long(cut));
        gdi_bitmap image;
        std::string msg;
        EXPECT_EQ(load_png_picture(data, image, msg), -1) << cut;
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
