#include "platform/emf/emf_player.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/emf/emf_recorder.h"
#include "platform/gdi/gdi_trace_dc.h"
#include "platform/gdi/qt/qt_dc.h"
#include "platform/gdi/qt/qt_test_support.h"

namespace {

constexpr int kW = 240, kH = 160;

// A small picture of everything a formula or a figure draws, in pixels.
void scene(gdi_dc& dc) {
    dc.set_bk_mode(GDI_TRANSPARENT);
    dc.select_pen({GDI_PS_SOLID, 3, gdi_rgb(200, 0, 0)});
    dc.select_brush({GDI_BS_SOLID, gdi_rgb(0, 160, 0), 0, {}});
    dc.rectangle(10, 10, 70, 50);
    dc.select_brush({GDI_BS_NULL, 0, 0, {}});
    dc.ellipse(80, 10, 150, 60);
    dc.select_pen({});
    dc.arc(160, 10, 230, 70, 230, 40, 160, 40);
    dc.move_to(10, 70);
    dc.line_to(230, 70);  // a fraction bar
    gdi_point root[] = {{10, 110}, {16, 104}, {24, 130}, {34, 84}, {120, 84}};
    dc.polyline(root);
    dc.select_pen({GDI_PS_NULL, 0, 0});
    dc.select_brush({GDI_BS_SOLID, gdi_rgb(0, 0, 200), 0, {}});
    gdi_point tri[] = {{200, 90}, {230, 150}, {170, 150}};
    dc.polygon(tri);
    dc.fill_rect({130, 100, 160, 120}, {GDI_BS_HATCHED, 0, GDI_HS_CROSS, {}});
    dc.save_dc();
    dc.intersect_clip_rect(40, 90, 100, 150);
    gdi_font f;
    f.face = "IPAMincho";
    f.height = -28;
    dc.select_font(f);
    dc.set_text_color(gdi_rgb(0, 0, 0));
    dc.set_text_align(GDI_TA_BASELINE);
    dc.text_out(40, 125, u"x²＋数");
    dc.restore_dc(-1);
    dc.set_pixel(5, 150, gdi_rgb(255, 0, 255));
}

struct picture {
    emf_file file;
    gdi_bitmap direct{kW, kH};
};

picture record_scene() {
    gdi_qt_test_app();
    picture p;
    gdi_qt_dc direct(p.direct);
    scene(direct);
    // The frame covers the bitmap exactly, so playing it into the bitmap's
    // rectangle maps the units back onto the same pixels.
    gdi_rect frame{0, 0, int32_t(std::lround(kW * EMF_UNITS_PER_PIXEL)),
                   int32_t(std::lround(kH * EMF_UNITS_PER_PIXEL))};
    emf_recorder rec(&frame, &direct);
    scene(rec);
    std::string msg;
    EXPECT_EQ(emf_read(rec.finish(), p.file, msg), 0) << msg;
    return p;
}

// Pixels whose colour differs clearly.
int differing(const gdi_bitmap& a, const gdi_bitmap& b) {
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        uint32_t x = a.pixels[i], y = b.pixels[i];
        for (int s = 0; s < 24; s += 8)
            if (std::abs(int((x >> s) & 0xFF) - int((y >> s) & 0xFF)) > 96) {
                ++n;
                break;
            }
    }
    return n;
}

}  // namespace

TEST(EmfPlayer, PlaysBackAsDrawnDirectly) {
    picture p = record_scene();
    gdi_bitmap played(kW, kH);
    gdi_qt_dc dc(played);
    std::string msg;
    ASSERT_EQ(emf_play(p.file, dc, {0, 0, kW, kH}, msg), 0) << msg;
    int ink = 0;
    for (uint32_t px : p.direct.pixels)
        ink += px != 0xFFFFFFFF;
    ASSERT_GT(ink, 2000);
    // Rounding to metafile units and back may move an edge by a pixel.
    EXPECT_LT(differing(p.direct, played), ink / 50) << "of " << ink;
    EXPECT_EQ(played.at(5, 150), 0xFFFF00FFu);
    // The clip of the text held inside the picture only.
    EXPECT_EQ(gdi_ink_box(played).right, gdi_ink_box(p.direct).right);
}

TEST(EmfPlayer, StretchesTheFrameOntoTheRectangleAndRestoresTheDevice) {
    picture p = record_scene();
    gdi_bitmap played(kW, kH);
    gdi_qt_dc dc(played);
    dc.select_pen({GDI_PS_DOT, 0, gdi_rgb(1, 2, 3)});
    dc.set_text_color(gdi_rgb(4, 5, 6));
    dc.intersect_clip_rect(0, 0, kW, kH);
    std::string msg;
    ASSERT_EQ(emf_play(p.file, dc, {100, 80, 100 + kW / 2, 80 + kH / 2}, msg), 0) << msg;
    gdi_rect ink = gdi_ink_box(played);
    gdi_rect full = gdi_ink_box(p.direct);
    EXPECT_NEAR(ink.left, 100 + full.left / 2, 1);
    EXPECT_NEAR(ink.top, 80 + full.top / 2, 1);
    EXPECT_NEAR(ink.right, 100 + full.right / 2, 2);
    EXPECT_EQ(dc.pen(), (gdi_pen{GDI_PS_DOT, 0, gdi_rgb(1, 2, 3)}));
    EXPECT_EQ(dc.text_color(), gdi_rgb(4, 5, 6));
    EXPECT_EQ(dc.clip_box(), (gdi_rect{0, 0, kW, kH}));
    EXPECT_EQ(dc.save_level(), 0);
}

TEST(EmfPlayer, RefusesAnEmptyFrame) {
    gdi_qt_test_app();
    gdi_rect frame{5, 5, 5, 50};
    emf_recorder rec(&frame);
    rec.rectangle(0, 0, 1, 1);
    emf_file f;
    std::string msg;
    ASSERT_EQ(emf_read(rec.finish(), f, msg), 0) << msg;
    gdi_bitmap b(10, 10);
    gdi_qt_dc dc(b);
    EXPECT_EQ(emf_play(f, dc, {0, 0, 10, 10}, msg), -1);
    EXPECT_EQ(msg, "Metafile has an empty frame(emf_play)");
}

TEST(EmfPlayer, RestoreCountsOutsideTheSavedStatesAreIgnored) {
    gdi_rect frame{0, 0, 1000, 1000};
    emf_recorder rec(&frame);
    rec.save_dc();
    rec.rectangle(0, 0, 10, 10);
    rec.restore_dc(-1);
    emf_file f;
    std::string msg;
    ASSERT_EQ(emf_read(rec.finish(), f, msg), 0) << msg;
    size_t restore = 0;
    for (size_t i = 0; i < f.records.size(); ++i)
        if (f.records[i].type == EMR_RESTOREDC) restore = f.records[i].offset;
    ASSERT_GT(restore, 0u);
    for (uint32_t count : {0x80000000u, 0x7FFFFFFFu, 0u, 2u, uint32_t(-2), uint32_t(-1)}) {
        for (int i = 0; i < 4; ++i)
            f.bytes[restore + 8 + size_t(i)] = uint8_t(count >> (8 * i));
        gdi_trace_dc dc;
        EXPECT_EQ(emf_play(f, dc, {0, 0, 100, 100}, msg), 0) << count;
        EXPECT_EQ(dc.save_level(), 0) << count;
    }
}
