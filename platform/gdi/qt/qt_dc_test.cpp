#include "platform/gdi/qt/qt_dc.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>

#include "platform/gdi/qt/qt_test_support.h"
#include "tests/support/fixtures.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kRed = 0xFFFF0000;

class QtDc : public ::testing::Test {
  protected:
    void SetUp() override { gdi_qt_test_app(); }
};

}  // namespace

TEST_F(QtDc, LinesAndFiguresFollowThePixelRules) {
    gdi_bitmap b(40, 30);
    {
        gdi_qt_dc dc(b);
        dc.move_to(2, 2);
        dc.line_to(10, 2);  // pixels 2 to 9
        dc.select_pen({GDI_PS_SOLID, 0, gdi_rgb(255, 0, 0)});
        dc.select_brush({GDI_BS_SOLID, 0, 0, {}});
        dc.rectangle(2, 5, 8, 11);  // outline 2..7 x 5..10, black inside
        dc.select_pen({GDI_PS_NULL, 0, 0});
        dc.rectangle(12, 5, 18, 11);  // without a pen one pixel smaller: 12..16 x 5..9
        dc.ellipse(20, 5, 30, 15);
    }
    EXPECT_EQ(b.at(2, 2), kBlack);
    EXPECT_EQ(b.at(9, 2), kBlack);
    EXPECT_EQ(b.at(10, 2), kWhite);
    EXPECT_EQ(b.at(2, 5), kRed);
    EXPECT_EQ(b.at(7, 10), kRed);
    EXPECT_EQ(b.at(8, 10), kWhite);
    EXPECT_EQ(b.at(4, 7), kBlack);
    gdi_bitmap crop(b.width, b.height);
    for (int y = 0; y < b.height; ++y)
        for (int x = 11; x < 19; ++x)
            crop.at(x, y) = b.at(x, y);
    EXPECT_EQ(gdi_ink_box(crop), (gdi_rect{12, 5, 17, 10}));
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            crop.at(x, y) = x >= 19 ? b.at(x, y) : kWhite;
    gdi_rect e = gdi_ink_box(crop);
    EXPECT_GE(e.left, 20);
    EXPECT_LE(e.right, 29);
    EXPECT_GE(e.top, 5);
    EXPECT_LE(e.bottom, 14);
}

TEST_F(QtDc, XorTwiceRestoresAndNotInverts) {
    gdi_bitmap b(30, 30);
    gdi_qt_dc dc(b);
    dc.select_brush({GDI_BS_SOLID, gdi_rgb(10, 200, 30), 0, {}});
    dc.rectangle(0, 0, 20, 20);
    gdi_bitmap before = b;
    dc.set_rop2(GDI_R2_XORPEN);
    dc.select_pen({GDI_PS_DOT, 0, gdi_rgb(128, 128, 128)});
    dc.select_brush({GDI_BS_NULL, 0, 0, {}});
    for (int pass = 0; pass < 2; ++pass) {
        dc.rectangle(5, 5, 25, 25);
        dc.move_to(0, 29);
        dc.line_to(29, 0);
        if (pass == 0) {
            EXPECT_NE(b.pixels, before.pixels);
        }
    }
    EXPECT_EQ(b.pixels, before.pixels);
    dc.set_rop2(GDI_R2_NOT);
    dc.select_pen({});
    dc.move_to(0, 25);
    dc.line_to(30, 25);
    EXPECT_EQ(b.at(3, 25), kBlack);
    EXPECT_EQ(b.at(3, 10) & 0xFFFFFF, 0x0AC81Eu);
}

// The selection highlight: the highlight colour is filled into a copy of the
// page and the page's pixels are combined into it by AND, so the text stays
// dark and the paper takes the colour.
TEST_F(QtDc, AndTransferKeepsTextDarkOnTheHighlight) {
    gdi_bitmap page(20, 10);
    page.at(5, 5) = kBlack;
    gdi_bitmap work = page;
    gdi_qt_dc dc(work);
    dc.fill_rect({0, 0, 10, 10}, {GDI_BS_SOLID, gdi_rgb(167, 176, 201), 0, {}});
    dc.bit_blt(0, 0, 10, 10, page, 0, 0, GDI_SRCAND);
    EXPECT_EQ(work.at(5, 5), kBlack);
    EXPECT_EQ(work.at(2, 2), gdi_color_to_pixel(gdi_rgb(167, 176, 201)));
    EXPECT_EQ(work.at(15, 2), kWhite);
}

TEST_F(QtDc, ClipLimitsDrawingUntilRestored) {
    gdi_bitmap b(20, 20);
    gdi_qt_dc dc(b);
    gdi_brush black{GDI_BS_SOLID, 0, 0, {}};
    dc.save_dc();
    dc.intersect_clip_rect(5, 5, 15, 15);
    dc.exclude_clip_rect(8, 8, 10, 10);
    dc.fill_rect({0, 0, 20, 20}, black);
    EXPECT_EQ(gdi_ink_box(b), (gdi_rect{5, 5, 15, 15}));
    EXPECT_EQ(b.at(9, 9), kWhite);
    dc.restore_dc(-1);
    dc.fill_rect({0, 0, 2, 2}, black);
    EXPECT_EQ(b.at(0, 0), kBlack);
}

TEST_F(QtDc, MappingModesScaleTheDrawing) {
    gdi_bitmap b(200, 200);
    gdi_qt_dc dc(b);
    dc.set_map_mode(GDI_MM_HIMETRIC);
    dc.set_viewport_org(0, 200);
    dc.select_brush({GDI_BS_SOLID, 0, 0, {}});
    dc.select_pen({GDI_PS_NULL, 0, 0});
    dc.rectangle(0, 2540, 2540, 0);  // one inch, y up from the bottom
    gdi_rect box = gdi_ink_box(b);
    EXPECT_EQ(box.width(), 95);  // a null pen leaves the last pixel row and column
    EXPECT_EQ(box.bottom, 199);
}

TEST_F(QtDc, PenStylesAndWidths) {
    gdi_bitmap b(40, 20);
    gdi_qt_dc dc(b);
    dc.select_pen({GDI_PS_DOT, 0, 0});
    dc.move_to(0, 2);
    dc.line_to(40, 2);
    // Three on, three off.
    std::string row;
    for (int x = 0; x < 12; ++x)
        row += b.at(x, 2) == kBlack ? '#' : '.';
    EXPECT_EQ(row, "###...###...");
    // A wide dotted pen draws solid, five pixels across.
    dc.select_pen({GDI_PS_DOT, 5, 0});
    dc.move_to(5, 12);
    dc.line_to(35, 12);
    for (int x = 10; x < 30; ++x)
        EXPECT_EQ(b.at(x, 12), kBlack) << x;
    int rows = 0;
    for (int y = 5; y < 20; ++y)
        rows += b.at(20, y) == kBlack;
    EXPECT_EQ(rows, 5);
}

TEST_F(QtDc, PolygonFillModes) {
    gdi_point star[] = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
    for (int mode : {GDI_ALTERNATE, GDI_WINDING}) {
        gdi_bitmap b(100, 100);
        gdi_qt_dc dc(b);
        dc.select_pen({GDI_PS_NULL, 0, 0});
        dc.select_brush({GDI_BS_SOLID, 0, 0, {}});
        dc.set_poly_fill_mode(mode);
        dc.polygon(star);
        EXPECT_EQ(b.at(50, 50), mode == GDI_WINDING ? kBlack : kWhite);
        EXPECT_EQ(b.at(50, 15), kBlack);
    }
}

TEST_F(QtDc, HatchAndPatternBrushes) {
    gdi_bitmap b(16, 16);
    gdi_qt_dc dc(b);
    dc.set_bk_mode(GDI_TRANSPARENT);
    dc.fill_rect({0, 0, 16, 8}, {GDI_BS_HATCHED, gdi_rgb(255, 0, 0), GDI_HS_VERTICAL, {}});
    EXPECT_EQ(b.at(0, 3), kRed);
    EXPECT_EQ(b.at(8, 3), kRed);
    EXPECT_EQ(b.at(3, 3), kWhite);
    // Pattern pixels 0 take the text colour, 1 the background colour.
    auto pat = std::make_shared<gdi_pattern>(gdi_pattern{2, 1, {0, 1}});
    dc.set_text_color(gdi_rgb(255, 0, 0));
    dc.set_bk_color(gdi_rgb(0, 0, 0));
    dc.fill_rect({0, 8, 16, 16}, {GDI_BS_PATTERN, 0, 0, pat});
    EXPECT_EQ(b.at(0, 10), kRed);
    EXPECT_EQ(b.at(1, 10), kBlack);
}

TEST_F(QtDc, TextSitsOnItsBaselineAtTheFontsEmHeight) {
    gdi_bitmap b(200, 120);
    gdi_qt_dc dc(b);
    gdi_font f;
    f.face = "IPAMincho";
    f.height = -40;
    dc.select_font(f);
    dc.set_bk_mode(GDI_TRANSPARENT);
    dc.set_text_align(GDI_TA_BASELINE);
    dc.set_text_color(gdi_rgb(0, 0, 255));
    dc.text_out(10, 80, u"国");
    gdi_rect ink = gdi_ink_box(b);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 50);
    EXPECT_GE(ink.top, 80 - 40);
    EXPECT_LE(ink.bottom, 80 + 8);
    EXPECT_GT(ink.height(), 25);
    EXPECT_EQ(b.at((ink.left + ink.right) / 2, (ink.top + ink.bottom) / 2) & 0xFF, 0xFFu);  // blue ink
    // Full-width characters advance one em, Latin ones half an em in this
    // fixed-pitch face; the metrics are the face's own.
    EXPECT_EQ(dc.text_extent(u"国国").cx, 80);
    EXPECT_EQ(dc.text_extent(u"i").cx, 20);
    gdi_text_metrics tm = dc.text_metrics();
    EXPECT_EQ(tm.height, tm.ascent + tm.descent);
    EXPECT_GE(tm.height, 40);
    EXPECT_NEAR(tm.ascent, 35, 3);
    // An opaque background fills the cell behind the text.
    gdi_bitmap o(100, 60);
    gdi_qt_dc odc(o);
    odc.select_font(f);
    odc.set_bk_color(gdi_rgb(255, 0, 0));
    odc.text_out(0, 0, u"i");
    EXPECT_EQ(o.at(1, 1), kRed);
}

// Text is drawn from glyph runs shaped once per font and text: the pixels
// are those of the painter drawing each character as a text at the same
// whole-pixel places, fallback faces, surrogate pairs, bold and slanted
// faces and colours included, however often a text is drawn again.
TEST_F(QtDc, ShapedTextDrawsTheGlyphsThePainterDraws) {
    const std::u16string text = u"国語の問題、Abc xyz 123。∮√½é\U0001D400\u2603あ";
    struct face_case {
        const char* face;
        int32_t height, weight;
        bool italic;
        gdi_color colour;
    };
    for (const face_case& c : {face_case{"IPAMincho", -14, 400, false, 0}, {"IPAMincho", -21, 700, false, gdi_rgb(200, 0, 0)},
                               {"IPAGothic", -13, 400, true, gdi_rgb(0, 0, 255)}, {"DejaVu Sans", -17, 400, false, 0}}) {
        SCOPED_TRACE(c.face);
        gdi_font f;
        f.face = c.face;
        f.height = c.height;
        f.weight = c.weight;
        f.italic = c.italic;
        gdi_bitmap drawn(640, 60), painted(640, 60);
        {
            gdi_qt_dc dc(drawn);
            dc.select_font(f);
            dc.set_bk_mode(GDI_TRANSPARENT);
            dc.set_text_align(GDI_TA_BASELINE);
            dc.set_text_color(c.colour);
            // Twice: the second time from the shaped runs held.
            for (int pass = 0; pass < 2; ++pass) dc.text_out(3, 20 + 25 * pass, text);
        }
        // The painter's own text drawing, character by character where the
        // device context puts them.
        gdi_device_font df;
        df.font = f;
        df.height = f.height;
        const gdi_qt_font_engine::entry& e = gdi_qt_default_font_engine().lookup(df);
        std::vector<double> advances;
        gdi_qt_default_font_engine().advances(df, text, advances);
        {
            QImage image(reinterpret_cast<uchar*>(painted.pixels.data()), painted.width, painted.height,
                         painted.width * 4, QImage::Format_RGB32);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setRenderHint(QPainter::TextAntialiasing, true);
            p.setFont(e.font);
            p.setPen(QColor(gdi_red(c.colour), gdi_green(c.colour), gdi_blue(c.colour)));
            for (int pass = 0; pass < 2; ++pass) {
                double cum = 0;
                for (size_t i = 0; i < text.size(); ++i) {
                    const size_t n = text[i] >= 0xD800 && text[i] <= 0xDBFF ? 2 : 1;
                    p.drawText(QPointF(3 + std::round(cum), 20 + 25 * pass), QString::fromUtf16(text.data() + i, qsizetype(n)));
                    for (size_t k = 0; k < n; ++k) cum += advances[i + k];
                    i += n - 1;
                }
            }
        }
        EXPECT_NE(gdi_ink_box(drawn), gdi_rect{});
        int differ = 0;
        for (size_t k = 0; k < drawn.pixels.size(); ++k) differ += drawn.pixels[k] != painted.pixels[k];
        EXPECT_EQ(differ, 0);
    }
}

TEST_F(QtDc, BitmapsStretchPixelsAndCompatibleDevicesDraw) {
    gdi_bitmap src(2, 1);
    src.at(1, 0) = kBlack;
    gdi_bitmap b(20, 10);
    gdi_qt_dc dc(b);
    dc.stretch_blt(0, 0, 20, 10, src, 0, 0, 2, 1, GDI_SRCCOPY);
    EXPECT_EQ(b.at(9, 5), kWhite);
    EXPECT_EQ(b.at(10, 5), kBlack);
    EXPECT_EQ(dc.set_pixel(3, 3, gdi_rgb(255, 0, 0)), gdi_rgb(255, 0, 0));
    EXPECT_EQ(dc.get_pixel(3, 3), gdi_rgb(255, 0, 0));
    EXPECT_EQ(dc.get_pixel(30, 3), GDI_CLR_INVALID);
    gdi_bitmap off(4, 4);
    auto mem = dc.create_compatible_dc(off);
    ASSERT_TRUE(mem);
    mem->pat_blt(0, 0, 4, 4, GDI_BLACKNESS);
    EXPECT_EQ(off.at(3, 3), kBlack);
    // A bitmap of no size takes the drawing and keeps nothing.
    gdi_bitmap none(0, 0);
    gdi_qt_dc empty(none);
    empty.rectangle(0, 0, 10, 10);
    empty.text_out(0, 0, u"x");
    EXPECT_EQ(empty.get_pixel(0, 0), GDI_CLR_INVALID);
}

namespace {

// The faces of the original documents resolve onto installed font files.
class file_resolver : public gdi_face_resolver {
  public:
    bool resolve(std::string_view face, gdi_face_target& out) override {
        ++calls;
        if (face != "ＭＳ 明朝") return false;
        out.file = kIpaMinchoPath;
        return true;
    }
    int calls = 0;
};

}  // namespace

TEST_F(QtDc, FacesResolveThroughTheResolver) {
    file_resolver resolver;
    gdi_qt_font_engine fonts(&resolver);
    gdi_bitmap b(120, 60);
    gdi_qt_dc dc(b, &fonts);
    gdi_font f;
    f.face = "ＭＳ 明朝";
    f.height = -30;
    dc.select_font(f);
    EXPECT_EQ(dc.text_extent(u"国a").cx, 45);
    dc.set_bk_mode(GDI_TRANSPARENT);
    dc.text_out(0, 0, u"国");
    EXPECT_FALSE(gdi_ink_box(b).empty());
    EXPECT_EQ(fonts.lookup(dc.device_font()).font.family(), "IPAMincho");
    dc.text_out(40, 0, u"国");
    EXPECT_EQ(resolver.calls, 1);  // looked up once per face
    // Rotated text runs up the page from its reference point.
    gdi_bitmap r(80, 80);
    gdi_qt_dc rdc(r, &fonts);
    f.escapement = 900;
    rdc.select_font(f);
    rdc.set_bk_mode(GDI_TRANSPARENT);
    rdc.set_text_align(GDI_TA_BASELINE);
    rdc.text_out(40, 70, u"国国");
    gdi_rect ink = gdi_ink_box(r);
    EXPECT_LE(ink.right, 42);
    EXPECT_GT(ink.height(), 45);
    EXPECT_LE(ink.bottom, 71);
}

// Texts handed over together (a page's characters of one font) give the
// pixels of the same texts drawn one by one: into a bitmap and on a
// caller's painter, whose state comes back; glyphs that overlap, fallback
// faces, surrogate pairs, an underlined face and an opaque background
// (both drawn text by text) included.
TEST_F(QtDc, TextsDrawnTogetherGiveThePixelsOfEachDrawnInTurn) {
    const std::u16string chars = u"国語の問題、Abc xyz 123。∮√½é\U0001D400\u2603あ";
    std::vector<std::u16string> pieces;
    for (size_t i = 0; i < chars.size(); ++i) {
        const size_t n = chars[i] >= 0xD800 && chars[i] <= 0xDBFF ? 2 : 1;
        pieces.push_back(chars.substr(i, n));
        i += n - 1;
    }
    pieces.push_back(u"二文字");
    struct face_case {
        const char* face;
        int32_t height;
        bool underline;
        int bk_mode;
        int32_t step;  // less than the em: neighbours overlap
    };
    for (const face_case& c : {face_case{"IPAMincho", -16, false, GDI_TRANSPARENT, 11},
                               {"IPAGothic", -21, false, GDI_TRANSPARENT, 21}, {"DejaVu Sans", -15, true, GDI_TRANSPARENT, 9},
                               {"IPAMincho", -14, false, GDI_OPAQUE, 12}}) {
        SCOPED_TRACE(c.face);
        gdi_font f;
        f.face = c.face;
        f.height = c.height;
        f.underline = c.underline;
        std::vector<gdi_text_at> texts;
        for (size_t k = 0; k < pieces.size(); ++k)
            texts.push_back({int32_t(3 + c.step * int32_t(k)), int32_t(24 + (k % 3)), pieces[k]});
        const auto set_up = [&](gdi_dc& dc) {
            dc.select_font(f);
            dc.set_bk_mode(c.bk_mode);
            dc.set_bk_color(gdi_rgb(255, 255, 0));
            dc.set_text_align(GDI_TA_BASELINE);
            dc.set_text_color(gdi_rgb(0, 90, 200));
        };
        gdi_bitmap one_by_one(480, 40), together(480, 40), on_painter(480, 40);
        {
            gdi_qt_dc dc(one_by_one);
            set_up(dc);
            for (const gdi_text_at& t : texts) dc.text_out(t.x, t.y, t.text);
        }
        {
            gdi_qt_dc dc(together);
            set_up(dc);
            dc.text_out_each(texts);
        }
        {
            QImage target(reinterpret_cast<uchar*>(on_painter.pixels.data()), on_painter.width, on_painter.height,
                          on_painter.width * 4, QImage::Format_RGB32);
            QPainter p(&target);
            p.setPen(QColor(1, 2, 3));
            p.setCompositionMode(QPainter::CompositionMode_Multiply);
            {
                gdi_qt_dc dc(p, gdi_qt_device_caps(target));
                set_up(dc);
                dc.text_out_each(texts);
            }
            EXPECT_EQ(p.pen().color(), QColor(1, 2, 3));
            EXPECT_EQ(p.compositionMode(), QPainter::CompositionMode_Multiply);
        }
        EXPECT_NE(gdi_ink_box(one_by_one), gdi_rect{});
        int differ = 0, differ_painter = 0;
        for (size_t k = 0; k < one_by_one.pixels.size(); ++k) {
            differ += together.pixels[k] != one_by_one.pixels[k];
            differ_painter += on_painter.pixels[k] != one_by_one.pixels[k];
        }
        EXPECT_EQ(differ, 0);
        EXPECT_EQ(differ_painter, 0);
    }
}

// The one-pixel solid lines across and down are filled as the pixels their
// stroke sets: both ways, of one pixel, of none, partly outside the bitmap,
// under a clip; the other pens and mixes are stroked as before.
TEST_F(QtDc, StraightThinLinesSetThePixelsTheirStrokeSets) {
    struct line_case {
        gdi_point from, to;
    };
    const line_case lines[] = {{{3, 4}, {30, 4}}, {{30, 8}, {3, 8}}, {{5, 2}, {5, 25}}, {{9, 25}, {9, 2}},
                               {{12, 12}, {13, 12}}, {{14, 14}, {14, 14}}, {{-5, 20}, {6, 20}}, {{20, 28}, {20, 45}},
                               {{2, 27}, {31, 27}}};
    const struct {
        const char* name;
        gdi_pen pen;
        int rop2;
        bool clipped;
    } pens[] = {{"solid", {GDI_PS_SOLID, 0, gdi_rgb(200, 0, 0)}, GDI_R2_COPYPEN, false},
                {"solid clipped", {GDI_PS_SOLID, 1, 0}, GDI_R2_COPYPEN, true},
                {"dotted", {GDI_PS_DOT, 0, 0}, GDI_R2_COPYPEN, false},
                {"xor", {GDI_PS_SOLID, 0, gdi_rgb(255, 255, 255)}, GDI_R2_XORPEN, false},
                {"wide", {GDI_PS_SOLID, 3, 0}, GDI_R2_COPYPEN, false}};
    for (const auto& pc : pens) {
        SCOPED_TRACE(pc.name);
        gdi_bitmap drawn(36, 32), stroked(36, 32);
        for (gdi_bitmap* b : {&drawn, &stroked})
            for (int y = 0; y < b->height; ++y)
                for (int x = 0; x < b->width; ++x) b->at(x, y) = (x + y) % 3 ? 0xFFFFFFFFu : 0xFF3060A0u;
        {
            gdi_qt_dc dc(drawn);
            if (pc.clipped) dc.intersect_clip_rect(4, 3, 26, 26);
            dc.select_pen(pc.pen);
            dc.set_rop2(pc.rop2);
            for (const line_case& l : lines) {
                dc.move_to(l.from.x, l.from.y);
                dc.line_to(l.to.x, l.to.y);
            }
        }
        {
            // The stroke of each line as a path, as the device strokes the
            // other lines.
            gdi_qt_dc dc(stroked);
            if (pc.clipped) dc.intersect_clip_rect(4, 3, 26, 26);
            dc.select_pen(pc.pen);
            dc.set_rop2(pc.rop2);
            for (const line_case& l : lines) {
                const gdi_point three[3] = {l.from, l.to, l.to};
                dc.polyline(three);
            }
        }
        int differ = 0;
        for (size_t k = 0; k < drawn.pixels.size(); ++k) differ += drawn.pixels[k] != stroked.pixels[k];
        EXPECT_EQ(differ, 0);
    }
}

// An ellipse two pixels tall and many wide, as a chart's flat marks drawn
// small, is a closed run of pixels in a one-pixel pen, with no gaps along
// its length, on the pixels its box's edges pass over as paper's hairline.
TEST_F(QtDc, FlatEllipsesInAThinPenAreUnbroken) {
    gdi_bitmap b(80, 20);
    {
        gdi_qt_dc dc(b);
        dc.select_brush({GDI_BS_NULL, 0, 0, {}});
        dc.ellipse(2, 8, 72, 10);
    }
    const gdi_rect ink = gdi_ink_box(b);
    EXPECT_GE(ink.left, 2);
    EXPECT_LE(ink.right, 73);
    EXPECT_GE(ink.top, 8);
    EXPECT_LE(ink.bottom, 11);
    for (int x = ink.left; x < ink.right; ++x) {
        int dark = 0;
        for (int y = 0; y < b.height; ++y)
            dark += b.at(x, y) == kBlack;
        EXPECT_GT(dark, 0) << "column " << x;
    }
    EXPECT_LE(ink.left, 3);
    EXPECT_GE(ink.right, 71);
}

// A chart's curve drawn as polygons about a pixel wide, a segment steep and
// one shallow of a real chart in hundredths of a millimetre, at its size and
// at half of it: each keeps a pixel in every row and column it crosses, as
// paper draws it unbroken.
TEST_F(QtDc, ThinPolygonsAreUnbrokenLines) {
    const std::vector<gdi_point> segments[] = {
        {{3010, 5325}, {4324, 8217}, {4312, 8223}, {4300, 8229}, {2986, 5337}, {2998, 5331}},
        {{1695, 3349}, {3009, 5324}, {2998, 5331}, {2987, 5338}, {1673, 3363}, {1684, 3356}},
        {{9522, 9940}, {10835, 10096}, {10834, 10109}, {10832, 10123}, {9520, 9967}, {9521, 9953}}};
    for (int per_inch : {96, 48}) {
        for (const auto& points : segments) {
            SCOPED_TRACE(testing::Message()
                         << per_inch << " pixels an inch, from " << points[0].x << ", " << points[0].y);
            gdi_bitmap b(440, 420);
            {
                gdi_qt_dc dc(b);
                dc.set_map_mode(GDI_MM_ANISOTROPIC);
                dc.set_window_ext(2540, 2540);
                dc.set_viewport_ext(per_inch, per_inch);
                dc.select_brush({GDI_BS_SOLID, 0, 0, {}});
                dc.select_pen({GDI_PS_NULL, 0, 0});
                dc.polygon(points);
            }
            const gdi_rect ink = gdi_ink_box(b);
            ASSERT_GT(ink.width(), 0);
            for (int y = ink.top; y < ink.bottom; ++y) {
                int dark = 0;
                for (int x = 0; x < b.width; ++x)
                    dark += b.at(x, y) != kWhite;
                EXPECT_GT(dark, 0) << "row " << y;
            }
            for (int x = ink.left; x < ink.right; ++x) {
                int dark = 0;
                for (int y = 0; y < b.height; ++y)
                    dark += b.at(x, y) != kWhite;
                EXPECT_GT(dark, 0) << "column " << x;
            }
            // As long as the segment, from end to end.
            const double from_x = points[0].x * per_inch / 2540.0, to_x = points[1].x * per_inch / 2540.0;
            EXPECT_LE(ink.left, int(from_x) + 1);
            EXPECT_GE(ink.right, int(to_x) - 1);
        }
    }
}
