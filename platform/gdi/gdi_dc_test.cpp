#include "platform/gdi/gdi_dc.h"

#include <gtest/gtest.h>

#include "platform/gdi/gdi_trace_dc.h"

namespace {

std::string last(const gdi_trace_dc& dc) {
    return dc.lines.empty() ? "" : dc.lines.back();
}

}  // namespace

TEST(GdiMapping, ModesScaleAndFlip) {
    gdi_device_caps caps;  // 96 dpi, true millimetres
    caps.width_px = 800;
    caps.height_px = 600;
    gdi_trace_dc dc(caps);
    dc.move_to(0, 0);
    struct {
        int mode;
        int32_t x, y;
        double dx, dy;
    } cases[] = {
        {GDI_MM_TEXT, 10, 20, 10, 20},      {GDI_MM_HIMETRIC, 2540, -2540, 96, 96},  // one inch, y up
        {GDI_MM_LOMETRIC, 254, 0, 96, 0},   {GDI_MM_LOENGLISH, 100, -50, 96, 48},
        {GDI_MM_HIENGLISH, 1000, 0, 96, 0}, {GDI_MM_TWIPS, 1440, -720, 96, 48},
    };
    for (const auto& c : cases) {
        dc.set_map_mode(c.mode);
        gdi_pointf d = dc.to_device(c.x, c.y);
        EXPECT_NEAR(d.x, c.dx, 1e-6) << c.mode;
        EXPECT_NEAR(d.y, c.dy, 1e-6) << c.mode;
    }
    // The formula view's mapping: 0.01 mm, then the free mode with the y
    // extent turned, so that y grows down the page.
    dc.set_map_mode(GDI_MM_HIMETRIC);
    gdi_size ext = dc.window_ext();
    dc.set_map_mode(GDI_MM_ANISOTROPIC);
    dc.set_window_ext(ext.cx, -ext.cy);
    EXPECT_NEAR(dc.to_device(2540, 2540).y, 96, 0.05);
    EXPECT_NEAR(dc.to_device(2540, 2540).x, 96, 0.05);
    // Isotropic keeps the axes equal: the larger scale gives way.
    dc.set_map_mode(GDI_MM_ISOTROPIC);
    dc.set_window_ext(100, 100);
    dc.set_viewport_ext(400, 200);
    EXPECT_NEAR(dc.to_device(100, 100).x, 200, 1e-6);
    EXPECT_NEAR(dc.to_device(100, 100).y, 200, 1e-6);
    // Origins.
    dc.set_map_mode(GDI_MM_TEXT);
    dc.set_window_org(10, 10);
    dc.set_viewport_org(100, 0);
    gdi_point p[] = {{10, 10}};
    dc.lp_to_dp(p);
    EXPECT_EQ(p[0], (gdi_point{100, 0}));
    dc.dp_to_lp(p);
    EXPECT_EQ(p[0], (gdi_point{10, 10}));
}

TEST(GdiDc, SaveAndRestoreLevels) {
    gdi_trace_dc dc;
    dc.set_text_color(1);
    EXPECT_EQ(dc.save_dc(), 1);
    dc.set_text_color(2);
    EXPECT_EQ(dc.save_dc(), 2);
    dc.set_text_color(3);
    EXPECT_EQ(dc.save_dc(), 3);
    dc.set_text_color(4);
    EXPECT_TRUE(dc.restore_dc(-1));
    EXPECT_EQ(dc.text_color(), 3u);
    EXPECT_TRUE(dc.restore_dc(1));
    EXPECT_EQ(dc.text_color(), 1u);
    EXPECT_EQ(dc.save_level(), 0);
    EXPECT_FALSE(dc.restore_dc(-1));
    EXPECT_FALSE(dc.restore_dc(0));
}

TEST(GdiDc, WideDashedPensDrawSolid) {
    gdi_trace_dc dc;
    struct {
        gdi_pen pen;
        uint32_t drawn;
    } cases[] = {
        {{GDI_PS_DOT, 0, 0}, GDI_PS_DOT},           {{GDI_PS_DASH, 1, 0}, GDI_PS_DASH},
        {{GDI_PS_DASH, 2, 0}, GDI_PS_SOLID},        {{GDI_PS_DASHDOTDOT, 5, 0}, GDI_PS_SOLID},
        {{GDI_PS_INSIDEFRAME, 3, 0}, GDI_PS_SOLID},
    };
    for (const auto& c : cases) {
        dc.select_pen(c.pen);
        EXPECT_EQ(dc.effective_pen_style(), c.drawn) << c.pen.style << "/" << c.pen.width;
    }
}

TEST(GdiDc, LinesAndFiguresReachTheDevice) {
    gdi_trace_dc dc;
    dc.set_map_mode(GDI_MM_ANISOTROPIC);
    dc.set_window_ext(10, 10);
    dc.set_viewport_ext(20, 30);
    dc.move_to(1, 1);
    dc.line_to(5, 1);
    EXPECT_EQ(last(dc), "line 2,3 10,3 pen=0/0/000000");
    EXPECT_EQ(dc.current_position(), (gdi_point{5, 1}));
    dc.select_pen({GDI_PS_SOLID, 2, gdi_rgb(255, 0, 0)});
    dc.rectangle(0, 0, 10, 10);
    EXPECT_EQ(last(dc), "rectangle 0,0 20,30 brush=0/ffffff pen=0/4/ff0000");
    dc.select_pen({GDI_PS_NULL, 0, 0});
    dc.line_to(6, 6);
    EXPECT_EQ(last(dc), "rectangle 0,0 20,30 brush=0/ffffff pen=0/4/ff0000");
    // A pen drawn inside the frame keeps its width within the box.
    dc.select_pen({GDI_PS_INSIDEFRAME, 2, 0});
    dc.ellipse(0, 0, 10, 10);
    EXPECT_EQ(last(dc), "ellipse 2,2 18,28 brush=0/ffffff pen=0/4/000000");
}

TEST(GdiDc, PathsCollectFiguresUntilDrawn) {
    gdi_trace_dc dc;
    dc.begin_path();
    dc.move_to(0, 0);
    dc.line_to(10, 0);
    dc.line_to(10, 10);
    dc.close_figure();
    dc.rectangle(20, 20, 30, 30);
    EXPECT_TRUE(dc.lines.empty());
    EXPECT_FALSE(dc.fill_path());  // not ended yet
    dc.end_path();
    dc.set_poly_fill_mode(GDI_WINDING);
    EXPECT_TRUE(dc.stroke_and_fill_path());
    ASSERT_EQ(dc.lines.size(), 3u);
    EXPECT_EQ(dc.lines[0],
              "polygons winding [0,0 10,0 10,10] [20,20 30,20 30,30 20,30] brush=0/ffffff pen=none");
    EXPECT_EQ(dc.lines[1], "closed-polyline 0,0 10,0 10,10 pen=0/0/000000");
    EXPECT_FALSE(dc.stroke_path());  // the path was consumed
    dc.begin_path();
    dc.rectangle(0, 0, 4, 2);
    dc.end_path();
    auto r = dc.path_to_region();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->bounding_box(), (gdi_rect{0, 0, 4, 2}));
}

TEST(GdiDc, TextIsPlacedByItsAlignment) {
    gdi_trace_dc dc;
    gdi_font f;
    f.face = "IPAMincho";
    f.height = -100;  // an em of 100: ascent 88, descent 12 in the simple engine
    dc.select_font(f);
    dc.text_out(0, 0, u"ab");
    EXPECT_EQ(last(dc), "text 0,88 \"ab\" em=100 advance=100 color=000000");
    struct {
        uint32_t align;
        const char* line;
    } cases[] = {
        {GDI_TA_BASELINE | GDI_TA_LEFT, "text 200,300 \"あb\" em=100 advance=150 color=000000"},
        {GDI_TA_BOTTOM | GDI_TA_RIGHT, "text 50,288 \"あb\" em=100 advance=150 color=000000"},
        {GDI_TA_TOP | GDI_TA_CENTER, "text 125,388 \"あb\" em=100 advance=150 color=000000"},
    };
    for (const auto& c : cases) {
        dc.set_text_align(c.align);
        dc.text_out(200, 300, u"あb");
        EXPECT_EQ(last(dc), c.line);
    }
    EXPECT_EQ(dc.text_extent(u"あb"), (gdi_size{150, 100}));
    gdi_text_metrics tm = dc.text_metrics();
    EXPECT_EQ(tm.ascent, 88);
    EXPECT_EQ(tm.height, 100);
    // A cell height counts ascent and descent.
    f.height = 50;
    dc.select_font(f);
    EXPECT_EQ(dc.text_metrics().height, 50);
    // The current position moves on by the text's advance.
    f.height = -100;
    dc.select_font(f);
    dc.set_text_align(GDI_TA_UPDATECP | GDI_TA_BASELINE);
    dc.move_to(10, 10);
    dc.text_out(999, 999, u"ab");
    EXPECT_EQ(last(dc), "text 10,10 \"ab\" em=100 advance=100 color=000000");
    EXPECT_EQ(dc.current_position(), (gdi_point{110, 10}));
    // Spacing given by the caller replaces the font's advances.
    dc.set_text_align(GDI_TA_TOP);
    int32_t dx[] = {30, 40};
    dc.ext_text_out(0, 0, 0, nullptr, u"ab", dx);
    EXPECT_EQ(last(dc), "text 0,88 \"ab\" em=100 advance=70 color=000000");
}

TEST(GdiDc, ByteTextDecodesByCharset) {
    gdi_trace_dc dc;
    // "数式" in code page 932, then a half-width katakana and a lone lead byte.
    EXPECT_EQ(dc.decode_bytes("\x90\x94\x8E\xAE\xB1\x81"), u"数式\uFF71\u3013");
    gdi_font sym;
    sym.charset = GDI_SYMBOL_CHARSET;
    dc.select_font(sym);
    EXPECT_EQ(dc.decode_bytes("\x41\xE0"), u"\uF041\uF0E0");
    EXPECT_EQ(dc.text_metrics().charset, GDI_SYMBOL_CHARSET);
    // The Windows Latin code page: 0xA1 is itself, 0x80 the euro sign, 0x81
    // (undefined) keeps its value.
    gdi_font latin;
    latin.charset = GDI_ANSI_CHARSET;
    dc.select_font(latin);
    EXPECT_EQ(dc.decode_bytes("\xA1\x80\x81\x41"), u"\u00A1\u20AC\u0081A");
    // A font of the default set takes the set the engine realises for its
    // face (code page 932 for an engine without font files).
    dc.select_font(gdi_font{});
    EXPECT_EQ(dc.text_metrics().charset, GDI_SHIFTJIS_CHARSET);
    EXPECT_EQ(dc.decode_bytes("\x82\xA0"), u"あ");
}

TEST(GdiDc, ClipFollowsTheMapping) {
    gdi_device_caps caps;
    caps.width_px = 200;
    caps.height_px = 100;
    gdi_trace_dc dc(caps);
    EXPECT_EQ(dc.clip_box(), (gdi_rect{0, 0, 200, 100}));
    dc.set_map_mode(GDI_MM_ANISOTROPIC);
    dc.set_window_ext(1, 1);
    dc.set_viewport_ext(2, 2);
    EXPECT_EQ(dc.intersect_clip_rect(10, 10, 20, 20), 2);
    EXPECT_EQ(last(dc), "clip 20,20 40,40");
    EXPECT_EQ(dc.clip_box(), (gdi_rect{10, 10, 20, 20}));
    dc.save_dc();
    EXPECT_EQ(dc.exclude_clip_rect(10, 10, 15, 20), 2);
    EXPECT_EQ(dc.clip_box(), (gdi_rect{15, 10, 20, 20}));
    dc.restore_dc(-1);
    EXPECT_EQ(dc.clip_box(), (gdi_rect{10, 10, 20, 20}));
    EXPECT_EQ(dc.intersect_clip_rect(100, 100, 110, 110), 1);
    dc.select_clip_region(nullptr);
    EXPECT_EQ(last(dc), "clip none");
    EXPECT_FALSE(dc.clip());
}

TEST(GdiDc, StretchBltTransfersOnlyTheSourceInsideTheBitmap) {
    gdi_trace_dc dc;
    gdi_bitmap b(10, 10);
    EXPECT_TRUE(dc.stretch_blt(0, 0, 40, 40, b, -5, -5, 20, 20, GDI_SRCCOPY));
    EXPECT_EQ(last(dc), "blt 10,10 30,30 from 0,0 10,10 rop=" + std::to_string(GDI_SRCCOPY));
    EXPECT_FALSE(dc.stretch_blt(0, 0, 40, 40, b, 20, 20, 5, 5, GDI_SRCCOPY));
    EXPECT_FALSE(dc.stretch_blt(0, 0, 4, 4, b, 0, 0, 5, 5, 0x12345678));
    EXPECT_TRUE(dc.pat_blt(0, 0, 4, 4, GDI_DSTINVERT));
    EXPECT_EQ(last(dc), "fill 0,0 4,4 brush=0/000000 rop2=6");
}
