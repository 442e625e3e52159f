#include "platform/image/image_decode.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/gdi/qt/qt_test_support.h"

namespace {

using bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// A 4 x 3 test picture: red, green, blue and black across the top row, white
// below, with one half-transparent red pixel at (1, 2).
QImage sample_image() {
    QImage img(4, 3, QImage::Format_ARGB32);
    img.fill(Qt::white);
    img.setPixel(0, 0, qRgb(255, 0, 0));
    img.setPixel(1, 0, qRgb(0, 255, 0));
    img.setPixel(2, 0, qRgb(0, 0, 255));
    img.setPixel(3, 0, qRgb(0, 0, 0));
    img.setPixel(1, 2, qRgba(255, 0, 0, 128));
    return img;
}

bytes encode(const QImage& img, const char* format, int quality = -1) {
    QByteArray data;
    QBuffer buf(&data);
    buf.open(QIODevice::WriteOnly);
    EXPECT_TRUE(img.save(&buf, format, quality));
    return bytes(data.begin(), data.end());
}

// A progressive JPEG with its last scan written again `repeats` times: each
// scan makes the decoder pass over the whole picture once more.
bytes progressive_jpeg(const QImage& img, int repeats) {
    QByteArray data;
    QBuffer buf(&data);
    buf.open(QIODevice::WriteOnly);
    QImageWriter writer(&buf, "JPEG");
    writer.setProgressiveScanWrite(true);
    EXPECT_TRUE(writer.write(img));
    bytes b(data.begin(), data.end());
    // Entropy-coded data never holds a marker, so the last start-of-scan
    // marker begins the last scan, which ends at the end-of-picture marker.
    size_t last = 0;
    for (size_t i = 2; i + 1 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xDA) last = i;
    EXPECT_GT(last, 0u);
    bytes scan(b.begin() + long(last), b.end() - 2);
    for (int i = 0; i < repeats; ++i)
        b.insert(b.end() - 2, scan.begin(), scan.end());
    return b;
}

void put32(bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// A bitmap file by hand: header size 40 (or 12), the given depth and
// compression, palette and rows as given.
bytes bmp(int32_t w, int32_t h, uint16_t bpp, uint32_t compression, const bytes& extra, const bytes& rows,
          uint32_t hsize = 40) {
    bytes b(14 + hsize, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 14, hsize);
    if (hsize == 12) {
        b[18] = uint8_t(w);
        b[19] = uint8_t(w >> 8);
        b[20] = uint8_t(h);
        b[21] = uint8_t(h >> 8);
        b[22] = 1;
        b[24] = uint8_t(bpp);
    } else {
        put32(b, 18, uint32_t(w));
        put32(b, 22, uint32_t(h));
        b[26] = 1;
        b[28] = uint8_t(bpp);
        put32(b, 30, compression);
        if (bpp <= 8) put32(b, 46, uint32_t(extra.size() / 4));  // colours used
    }
    b.insert(b.end(), extra.begin(), extra.end());
    put32(b, 10, uint32_t(b.size()));
    b.insert(b.end(), rows.begin(), rows.end());
    put32(b, 2, uint32_t(b.size()));
    return b;
}

int write_gif(GifFileType* gif, const GifByteType* data, int n) {
    auto* out = static_cast<bytes*>(gif->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

// A GIF of a 3 x 4 picture at (1, 1) on a 5 x 6 screen; colour 2 is
// transparent.
bytes gif(bool interlace) {
    bytes out;
    int err = 0;
    GifFileType* g = EGifOpen(&out, write_gif, &err);
    GifColorType colors[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}};
    ColorMapObject* map = GifMakeMapObject(4, colors);
    EGifPutScreenDesc(g, 5, 6, 2, 0, map);
    GraphicsControlBlock gcb{0, false, 0, 2};
    GifByteType ext[4];
    size_t n = EGifGCBToExtension(&gcb, ext);
    EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, int(n), ext);
    EGifPutImageDesc(g, 1, 1, 3, 4, interlace, nullptr);
    GifPixelType rows[4][3] = {{0, 1, 2}, {3, 3, 3}, {1, 1, 1}, {2, 0, 2}};
    // Interlaced rows are written in pass order: 0, then 2, then 1 and 3.
    int order[4] = {0, 1, 2, 3};
    if (interlace) order[1] = 2, order[2] = 1;
    for (int i = 0; i < 4; ++i)
        EGifPutLine(g, rows[order[i]], 3);
    EGifCloseFile(g, &err);
    GifFreeMapObject(map);
    return out;
}

class ImageDecode : public ::testing::Test {
  protected:
    void SetUp() override { gdi_qt_test_app(); }
    gdi_bitmap decode(const bytes& b, int expect = 0) {
        gdi_bitmap out;
        std::string msg;
        EXPECT_EQ(image_decode(b, out, msg), expect) << msg;
        last_msg = msg;
        return out;
    }
    std::string last_msg;
};

}  // namespace

TEST_F(ImageDecode, QtWrittenFormatsDecode) {
    for (const char* format : {"PNG", "BMP"}) {
        gdi_bitmap b = decode(encode(sample_image(), format));
        ASSERT_EQ(b.width, 4) << format;
        ASSERT_EQ(b.height, 3) << format;
        EXPECT_EQ(b.at(0, 0), 0xFFFF0000u) << format;
        EXPECT_EQ(b.at(1, 0), 0xFF00FF00u) << format;
        EXPECT_EQ(b.at(2, 0), 0xFF0000FFu) << format;
        EXPECT_EQ(b.at(3, 0), 0xFF000000u) << format;
        EXPECT_EQ(b.at(0, 2), 0xFFFFFFFFu) << format;
    }
    // A transparent pixel lies over white.
    gdi_bitmap png = decode(encode(sample_image(), "PNG"));
    EXPECT_NEAR(int(png.at(1, 2) >> 8 & 0xFF), 127, 2);
    EXPECT_EQ(png.at(1, 2) >> 16 & 0xFF, 0xFFu);
    QImage big(64, 48, QImage::Format_RGB32);
    big.fill(qRgb(0, 0, 255));
    gdi_bitmap jpg = decode(encode(big, "JPEG", 95));
    ASSERT_EQ(jpg.width, 64);
    EXPECT_GT(jpg.at(30, 20) & 0xFF, 0xF0u);
    EXPECT_LT(jpg.at(30, 20) >> 16 & 0xFF, 0x10u);
    gdi_bitmap progressive = decode(progressive_jpeg(big, 0));
    ASSERT_EQ(progressive.width, 64);
    EXPECT_GT(progressive.at(30, 20) & 0xFF, 0xF0u);
}

TEST_F(ImageDecode, BitmapVariants) {
    // 8-bit palette, top-down (negative height), rows padded to 4 bytes.
    bytes pal = {0, 0, 255, 0, 255, 0, 0, 0};  // red, blue
    gdi_bitmap b = decode(bmp(3, -2, 8, 0, pal, {0, 1, 0, 0, 1, 1, 0, 0}));
    EXPECT_EQ(b.at(0, 0), 0xFFFF0000u);
    EXPECT_EQ(b.at(1, 0), 0xFF0000FFu);
    EXPECT_EQ(b.at(0, 1), 0xFF0000FFu);
    // 1-bit with the core header's three-byte palette, bottom row first.
    b = decode(bmp(2, 2, 1, 0, {0, 0, 0, 255, 255, 255}, {0x80, 0, 0, 0, 0x40, 0, 0, 0}, 12));
    EXPECT_EQ(b.at(0, 1), 0xFFFFFFFFu);
    EXPECT_EQ(b.at(1, 1), 0xFF000000u);
    EXPECT_EQ(b.at(1, 0), 0xFFFFFFFFu);
    // 16-bit 5-6-5 through bit-field masks.
    bytes masks(12);
    put32(masks, 0, 0xF800);
    put32(masks, 4, 0x07E0);
    put32(masks, 8, 0x001F);
    b = decode(bmp(2, 1, 16, 3, masks, {0x00, 0xF8, 0x1F, 0x00}));
    EXPECT_EQ(b.at(0, 0), 0xFFFF0000u);
    EXPECT_EQ(b.at(1, 0), 0xFF0000FFu);
    // A compression of neither rows nor runs is not taken.
    decode(bmp(2, 1, 8, 4, pal, {0, 0, 0, 0}), -1);
    EXPECT_EQ(last_msg, "Unsupported image format(image_decode)");
}

// Run lengths, bottom line first: runs, a literal stretch padded to a word,
// a jump, line ends and the end, in eight and four bits; the pixels a jump
// or a line end skips keep the palette's first colour, runs past the line
// are dropped.
TEST_F(ImageDecode, RunLengthBitmaps) {
    bytes pal = {255, 255, 255, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};  // white, red, green, blue
    const uint32_t W = 0xFFFFFFFFu, R = 0xFFFF0000u, G = 0xFF00FF00u, B = 0xFF0000FFu;
    struct {
        const char* what;
        uint16_t bpp;
        uint32_t compression;
        bytes bits;
        std::vector<uint32_t> rows;  // top row first, 4 x 3
    } cases[] = {
        {"rle8",
         8,
         1,
         {2, 1, 0, 3, 2, 3, 1, 0,  // bottom: run of 2 red, literal green blue red (padded)
          0, 0,                    // line end
          0, 2, 1, 1,              // jump one right, one up: the middle line stays white
          1, 3, 9, 1,              // top, from x = 1: blue, then a run past the line
          0, 1},
         {W, B, R, R, W, W, W, W, R, R, G, B}},
        {"rle4",
         4,
         2,
         {4, 0x12, 0, 0,            // bottom: red green red green
          0, 3, 0x31, 0x20, 0, 0,   // middle: literal blue red green, padded
          3, 0x33, 0, 1},           // top: three blue, then the end
         {B, B, B, W, B, R, G, W, R, G, R, G}},
    };
    for (const auto& c : cases) {
        gdi_bitmap b = decode(bmp(4, 3, c.bpp, c.compression, pal, c.bits));
        ASSERT_EQ(b.width, 4) << c.what;
        ASSERT_EQ(b.height, 3) << c.what;
        EXPECT_EQ(b.pixels, c.rows) << c.what;
    }
    // A run-length bitmap of a depth that has none is broken; bits cut short
    // leave the rest of the picture its first colour.
    decode(bmp(4, 3, 24, 1, {}, {}), -1);
    EXPECT_EQ(last_msg, "Broken image file(image_decode)");
    gdi_bitmap cut = decode(bmp(4, 3, 8, 1, pal, {4, 1}));
    EXPECT_EQ(cut.at(0, 2), R);
    EXPECT_EQ(cut.at(0, 0), W);
}

// Files of print and scanning tools, read as Qt's own readers read them:
// run-length bitmaps exactly, a CMYK JPEG (inverted inks, Adobe's marker)
// within the rounding of the two conversions.
TEST_F(ImageDecode, FilesOfOtherProgramsDecodeAsQtReadsThem) {
    const fs::path folder = fs::path(VARNO_SOURCE_DIR) / "tests" / "fixtures" / "pictures";
    for (const char* name : {"b-rle8.bmp", "b-rle4.bmp", "j-cmyk.jpg"}) {
        std::string msg;
        gdi_bitmap ours;
        ASSERT_EQ(image_load(folder / name, ours, msg), 0) << name << ": " << msg;
        QImage theirs(QString::fromStdString((folder / name).string()));
        ASSERT_FALSE(theirs.isNull()) << name;
        theirs = theirs.convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(ours.width, theirs.width()) << name;
        ASSERT_EQ(ours.height, theirs.height()) << name;
        const int slack = name[0] == 'j' ? 3 : 0;
        int worst = 0;
        for (int y = 0; y < theirs.height(); ++y)
            for (int x = 0; x < theirs.width(); ++x) {
                const QRgb t = theirs.pixel(x, y);
                const uint32_t o = ours.at(x, y);
                worst = std::max({worst, std::abs(int(o >> 16 & 0xFF) - qRed(t)),
                                  std::abs(int(o >> 8 & 0xFF) - qGreen(t)), std::abs(int(o & 0xFF) - qBlue(t))});
            }
        EXPECT_LE(worst, slack) << name;
    }
}

TEST_F(ImageDecode, GifFirstPictureOnItsScreen) {
    for (bool interlace : {false, true}) {
        gdi_bitmap b = decode(gif(interlace));
        ASSERT_EQ(b.width, 5);
        ASSERT_EQ(b.height, 6);
        EXPECT_EQ(b.at(0, 0), 0xFFFFFFFFu) << interlace;  // outside the picture
        EXPECT_EQ(b.at(1, 1), 0xFFFF0000u) << interlace;
        EXPECT_EQ(b.at(2, 1), 0xFF00FF00u) << interlace;
        EXPECT_EQ(b.at(3, 1), 0xFFFFFFFFu) << interlace;  // transparent
        EXPECT_EQ(b.at(1, 2), 0xFF000000u) << interlace;
        EXPECT_EQ(b.at(1, 3), 0xFF00FF00u) << interlace;
        EXPECT_EQ(b.at(2, 4), 0xFFFF0000u) << interlace;
    }
}

TEST_F(ImageDecode, MalformedFilesAreRefused) {
    bytes png = encode(sample_image(), "PNG");
    QImage big(64, 48, QImage::Format_RGB32);
    big.fill(Qt::gray);
    bytes jpg = encode(big, "JPEG");
    bytes bm = encode(sample_image(), "BMP");
    bytes gf = gif(false);
    auto cut = [](bytes b, size_t n) {
        b.resize(n);
        return b;
    };
    // PNG dimensions in the header chunk, with its checksum mended.
    bytes huge_png = png;
    for (int i : {16, 20}) {
        huge_png[size_t(i)] = 0, huge_png[size_t(i) + 1] = 0, huge_png[size_t(i) + 2] = 0x40,
        huge_png[size_t(i) + 3] = 0;
    }
    uint32_t crc = uint32_t(crc32(0, huge_png.data() + 12, 17));
    for (int i = 0; i < 4; ++i)
        huge_png[29 + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
    // JPEG frame dimensions.
    bytes huge_jpg = jpg;
    for (size_t i = 2; i + 8 < huge_jpg.size(); ++i)
        if (huge_jpg[i] == 0xFF && huge_jpg[i + 1] == 0xC0) {
            huge_jpg[i + 5] = huge_jpg[i + 7] = 0x40;  // 16384 x 16384
            huge_jpg[i + 6] = huge_jpg[i + 8] = 0x00;
            break;
        }
    bytes huge_bmp = bm;
    put32(huge_bmp, 18, 100000);
    put32(huge_bmp, 22, 100000);
    bytes rows_bmp = bm;
    put32(rows_bmp, 22, 3000);  // more rows than the file holds
    bytes pal_bmp = bmp(2, 1, 8, 0, {}, {0, 0, 0, 0});
    put32(pal_bmp, 46, 255);  // a palette longer than the file
    bytes huge_gif_screen = gf;
    huge_gif_screen[6] = huge_gif_screen[7] = huge_gif_screen[8] = huge_gif_screen[9] = 0xFF;
    bytes huge_gif_picture = gf;
    for (size_t i = 13 + 12; i + 9 < huge_gif_picture.size(); ++i)
        if (huge_gif_picture[i] == 0x2C) {  // the picture's descriptor
            huge_gif_picture[i + 5] = huge_gif_picture[i + 6] = huge_gif_picture[i + 7] =
                huge_gif_picture[i + 8] = 0xFF;
            break;
        }
    struct {
        const char* what;
        bytes b;
        const char* msg;
    } cases[] = {
        {"unknown", {'G', 'I', 'F', '8', '8', 'a'}, "Unknown image format(image_decode)"},
        {"png cut", cut(png, png.size() / 2), "Broken image file(image_decode)"},
        {"png huge", huge_png, "Image is too large(image_decode)"},
        {"jpeg cut", cut(jpg, 40), "Broken image file(image_decode)"},
        {"jpeg huge", huge_jpg, "Image is too large(image_decode)"},
        {"jpeg many scans", progressive_jpeg(big, 120), "Broken image file(image_decode)"},
        {"bmp header cut", cut(bm, 20), "Broken image file(image_decode)"},
        {"bmp huge", huge_bmp, "Image is too large(image_decode)"},
        {"bmp rows", rows_bmp, "Broken image file(image_decode)"},
        {"bmp palette", pal_bmp, "Broken image file(image_decode)"},
        {"gif cut", cut(gf, gf.size() - 8), "Broken image file(image_decode)"},
        {"gif huge screen", huge_gif_screen, "Image is too large(image_decode)"},
        {"gif huge picture", huge_gif_picture, "Image is too large(image_decode)"},
    };
    for (const auto& c : cases) {
        gdi_bitmap out;
        std::string msg;
        EXPECT_EQ(image_decode(c.b, out, msg), -1) << c.what;
        EXPECT_EQ(msg, c.msg) << c.what;
        EXPECT_TRUE(out.pixels.empty()) << c.what;
    }
    gdi_bitmap out;
    std::string msg;
    EXPECT_EQ(image_load("/nonexistent/mondai.gif", out, msg), -1);
    EXPECT_EQ(msg, "Cannot open image(image_load)");
}
