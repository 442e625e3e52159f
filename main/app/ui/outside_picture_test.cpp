// A picture of another program inserted as a teacher inserts one (画像 at
// the caret of the main window): a metafile measured by its reference
// device, and the page drawing it as its program showed it.
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>

#include "main/app/ui/block_window_test_support.h"
#include "main/app/ui/insert_wiring.h"
#include "platform/files/files_test_support.h"
#include "platform/emf/emf_sample_writer.h"

namespace {

using namespace block_window_support;

// A chart-like picture of 48 x 24 pixels for a 96-dpi screen: a red bar
// drawn in a mapping whose y axis points up, under a world transform.
std::vector<uint8_t> outside_chart() {
    emf_test::writer w;
    w.value(EMR_SETMAPMODE, GDI_MM_ANISOTROPIC);
    w.point(EMR_SETWINDOWEXTEX, 480, -240);
    w.point(EMR_SETVIEWPORTEXTEX, 48, 24);
    w.point(EMR_SETWINDOWORGEX, 0, 240);
    w.xform(EMR_SETWORLDTRANSFORM, 1, 0, 0, 1, 0, 0);
    w.fill_with(emf_test::kRed);
    w.rect(EMR_RECTANGLE, 40, 20, 440, 220);
    std::vector<uint8_t> bytes = w.finish();
    // The frame of 12.7 x 6.35 mm on a screen of 1920 x 1080 pixels of
    // 508 x 285.75 mm (96 dpi).
    auto set = [&bytes](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    set(32, 1270);
    set(36, 635);
    set(72, 1920);
    set(76, 1080);
    set(80, 508);
    set(84, 286);
    set(100, 508000);
    set(104, 285750);
    return bytes;
}

}  // namespace

TEST(OutsidePicture, AMetafileGoesInAtItsSizeAndIsDrawnAsItsProgramShowedIt) {
    scratch_folder files{"outside_picture"};
    const fs::path chart = files.root / "chart.emf";
    {
        const std::vector<uint8_t> bytes = outside_chart();
        std::ofstream out(chart, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    sheet_window w(MONDAITHENKAITO, 3, 30);
    w.caret_in(FRAME_MONDAI, 2);
    ASSERT_EQ(InsertImageAt(w.frame(), chart), 1);
    // 48 x 24 pixels of 0.75 pt.
    EXPECT_NE(w.text().find("<figure src=\"chart.emf\" width=\"36.000000pt\" height=\"18.000000pt\""),
              std::string::npos)
        << w.text();
    w.view().repaint();
    QApplication::processEvents();
    const QImage shot = w.view().grab().toImage();
    // The bar: red, within the picture's place, with the page around it.
    QRect red;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60) red |= QRect(x, y, 1, 1);
        }
    ASSERT_FALSE(red.isEmpty()) << "the picture's bar is drawn";
    // The bar fills 40/48 of the picture across and 20/24 down, at any zoom.
    EXPECT_NEAR(double(red.width()) / red.height(), (400.0 / 480) / (200.0 / 240) * 2, 0.25);
    w.s.app.ExitInstance();
}

// Pictures of scanners and print tools (a run-length bitmap of each depth,
// a CMYK JPEG) go in without a word and are drawn in their colours.
TEST(OutsidePicture, RunLengthBitmapsAndCmykPhotosGoInAndAreDrawn) {
    const fs::path folder = fs::path(VARNO_SOURCE_DIR) / "tests" / "fixtures" / "pictures";
    for (const char* name : {"b-rle8.bmp", "b-rle4.bmp", "j-cmyk.jpg"}) {
        sheet_window w(MONDAITHENKAITO, 3, 30);
        w.caret_in(FRAME_MONDAI, 2);
        w.s.rec.clear();
        ASSERT_EQ(InsertImageAt(w.frame(), folder / name), 1) << name;
        EXPECT_TRUE(w.s.rec.numbers().empty()) << name << testing::PrintToString(w.s.rec.numbers());
        EXPECT_NE(w.text().find(std::string("<figure src=\"") + name), std::string::npos) << w.text();
        w.view().repaint();
        QApplication::processEvents();
        const QImage shot = w.view().grab().toImage();
        int blue = 0, red = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c.blue() > 170 && c.red() < 110 && c.green() < 150) ++blue;
                if (c.red() > 180 && c.green() < 130 && c.blue() < 130) ++red;
            }
        EXPECT_GT(blue, 50) << name;
        EXPECT_GT(red, 50) << name;
        w.s.app.ExitInstance();
    }
}
