// Patterned lines (the pattern running on across vertices, gaps widening
// with the pen), fills of polygons, the background grid and its snapping,
// and the page background read through the picture decoder.
#include "editors/figure/figure_draw.h"

#include <fstream>

#include "editors/figure/figure_dib.h"
#include "editors/figure/figure_grid.h"
#include "editors/figure/figure_test_support.h"
#include "platform/gdi/gdi_trace_dc.h"

namespace {

// The "line" records of a trace, as "x1,y1 x2,y2".
std::vector<std::string> segments(const gdi_trace_dc& dc) {
    std::vector<std::string> out;
    for (const auto& l : dc.lines)
        if (l.starts_with("line ")) out.push_back(l.substr(5, l.find(" pen=") - 5));
    return out;
}

std::vector<std::string> lines_of(int style, int32_t width, std::vector<gdi_point> pts) {
    gdi_trace_dc dc;
    ZpDraw::DrawStyledPolyline(&dc, pts.data(), int(pts.size()), style, width);
    return segments(dc);
}

class FigureDraw : public FigureTest {};

}  // namespace

TEST_F(FigureDraw, PatternsRunOnAcrossTheVertices) {
    const struct {
        const char* name;
        int style;
        int32_t width;
        std::vector<gdi_point> points;
        std::vector<std::string> segments;
    } cases[] = {
        // A dash of 125 cut at 100 goes on for 25 on the next segment.
        {"dash over a corner", 2, 0, {{0, 0}, {100, 0}, {100, 400}},
         {"0,0 100,0", "100,0 100,25", "100,100 100,225", "100,300 100,400"}},
        // Dots of 50 with gaps of 50 plus the width.
        {"dots of a wide pen", 3, 20, {{0, 0}, {300, 0}}, {"0,0 50,0", "120,0 170,0", "240,0 290,0"}},
        {"dash-dot", 4, 0, {{0, 0}, {600, 0}}, {"0,0 300,0", "350,0 400,0", "450,0 600,0"}},
        {"dash-dot-dot", 5, 0, {{0, 0}, {700, 0}}, {"0,0 300,0", "350,0 400,0", "450,0 500,0", "550,0 700,0"}},
        {"a segment of no length", 2, 0, {{5, 5}, {5, 5}}, {"5,5 5,5"}},
    };
    for (auto& c : cases)
        EXPECT_EQ(lines_of(c.style, c.width, c.points), c.segments) << c.name;
    // Style 1 draws as style 0; unknown styles draw nothing.
    gdi_point pts[3] = {{0, 0}, {100, 0}, {100, 100}};
    gdi_trace_dc solid0, solid1, none;
    ZpDraw::DrawStyledPolyline(&solid0, pts, 3, 0, 25);
    ZpDraw::DrawStyledPolyline(&solid1, pts, 3, 1, 25);
    ZpDraw::DrawStyledPolyline(&none, pts, 3, 6, 25);
    EXPECT_EQ(solid0.lines, solid1.lines);
    EXPECT_FALSE(solid0.lines.empty());
    EXPECT_TRUE(none.lines.empty());
}

TEST_F(FigureDraw, PolygonsAreFilledWhateverTheirLineStyle) {
    gdi_point pts[3] = {{0, 0}, {1000, 0}, {0, 1000}};
    gdi_trace_dc dc;
    dc.select_brush(zm_solid_brush(0x00FF00));
    ZpDraw::DrawStyledPolygon(&dc, pts, 3, 6, 25);
    ASSERT_EQ(dc.lines.size(), 1u);
    EXPECT_TRUE(dc.lines[0].starts_with("polygon")) << dc.lines[0];
    EXPECT_NE(dc.lines[0].find("brush=0/00ff00 pen=none"), std::string::npos) << dc.lines[0];
    // The closing edge is drawn too.
    gdi_trace_dc outline;
    outline.select_brush(zm_null_brush());
    ZpDraw::DrawStyledPolygon(&outline, pts, 3, 1, 25);
    EXPECT_EQ(segments(outline), (std::vector<std::string>{"0,0 1000,0", "1000,0 0,1000", "0,1000 0,0"}));
}

TEST_F(FigureDraw, PatternBrushesHoldTheDocumentBitmaps) {
    gdi_brush b;
    ASSERT_TRUE(zp_pattern_brush(562, b));
    ASSERT_NE(b.pattern, nullptr);
    EXPECT_EQ(b.style, GDI_BS_PATTERN);
    // AA: ink, background, ink ... from the left.
    EXPECT_EQ(b.pattern->bits[0], 1);
    EXPECT_EQ(b.pattern->bits[1], 0);
    EXPECT_EQ(b.pattern->bits[8], 0);  // 55 on the second row
    for (int id : {0, 556, 574})
        EXPECT_FALSE(zp_pattern_brush(id, b)) << id;
    // Other ids fill solid.
    EXPECT_EQ(zm_fill_brush(0x123456, 999, false).style, GDI_BS_SOLID);
}

TEST_F(FigureDraw, TheGridSpansThePageAndSnapsWithAlt) {
    figure_test_view view;
    zm_set_view(&view);
    ZpBackGroundGrid grid;
    gdi_trace_dc hidden;
    grid.Draw(&hidden);
    EXPECT_TRUE(hidden.lines.empty());
    grid.SetVisible(true);
    EXPECT_EQ(view.invalidated.size(), 1u);
    grid.SetSpacing(10);
    EXPECT_EQ(view.invalidated.size(), 1u);  // no change, no repaint
    gdi_trace_dc dc;
    grid.Draw(&dc);
    std::vector<std::string> s = segments(dc);
    ASSERT_EQ(s.size(), 21u + 30u);
    EXPECT_EQ(s[0], "0,0 0,30000");
    EXPECT_EQ(s[20], "20000,0 20000,30000");
    EXPECT_EQ(s[21], "0,0 21000,0");
    grid.SetLineType(1);
    gdi_trace_dc dots;
    grid.Draw(&dots);
    EXPECT_EQ(dots.lines.size(), 21u * 30u);
    EXPECT_EQ(grid.Snap(1530, 2999), (gdi_point{1530, 2999}));
    view.alt = true;
    EXPECT_EQ(grid.Snap(1530, 2999), (gdi_point{1000, 2000}));
    grid.SetSpacing(0);
    EXPECT_EQ(grid.Snap(1530, 2999), (gdi_point{1530, 2999}));
    gdi_trace_dc none;
    grid.Draw(&none);
    EXPECT_TRUE(none.lines.empty());
}

TEST_F(FigureDraw, ThePageBackgroundTakesOnlyWholePictures) {
    auto dir = std::filesystem::path(VARNO_BINARY_DIR) / "test_tmp" / "figure_draw";
    std::filesystem::create_directories(dir);
    // A 2 x 1 bitmap file, 24 bits, a blue and a red pixel.
    std::vector<uint8_t> bmp = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0,
                                1,   0,   0,  0, 1, 0, 24, 0, 0, 0, 0, 0, 8, 0, 0,  0, 0, 0, 0, 0, 0, 0,
                                0,   0,   0,  0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0};
    auto write = [&](const char* name, const std::vector<uint8_t>& b) {
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
        return dir / name;
    };
    CZpDIB dib;
    ASSERT_EQ(dib.LoadFile(write("ok.bmp", bmp)), 1);
    EXPECT_EQ(dib.Bitmap().width, 2);
    auto wrong = bmp;
    wrong[0] = 'X';
    EXPECT_EQ(dib.LoadFile(write("wrong.bmp", wrong)), 0);
    EXPECT_TRUE(dib.IsEmpty());
    auto huge = bmp;
    huge[18] = huge[19] = huge[20] = 0x7F;  // a width the bytes cannot hold
    EXPECT_EQ(dib.LoadFile(write("huge.bmp", huge)), 0);
    EXPECT_EQ(dib.LoadFile(dir / "missing.bmp"), 0);
    gdi_trace_dc dc;
    EXPECT_FALSE(dib.DrawStretched(&dc, {0, 0, 100, 100}, GDI_SRCCOPY));
    // Stored and read back through the archive.
    ASSERT_EQ(dib.LoadFile(dir / "ok.bmp"), 1);
    std::vector<uint8_t> stored;
    {
        arc_archive ar(&stored, zm_registry());
        dib.Serialize(ar);
    }
    CZpDIB back;
    arc_archive in(stored, zm_registry());
    back.Serialize(in);
    EXPECT_EQ(back.Bitmap().pixels, dib.Bitmap().pixels);
    EXPECT_TRUE(back.DrawStretched(&dc, {0, 0, 100, 100}, GDI_SRCCOPY));
    stored.resize(30);
    arc_archive cut(stored, zm_registry());
    EXPECT_THROW(back.Serialize(cut), arc_error);
}

TEST_F(FigureDraw, ALinePastWhatShowsDrawsTheDashesThatShow) {
    // A dash of 125 and a gap of 75 from a start 1 km off the page to a
    // point on it: only the dashes within a drawing's width of the page are
    // drawn, each where the pattern from the far start puts it.
    const gdi_point far{-100000000, 1000}, near{1000, 1000};
    gdi_trace_dc dc;
    ZpDraw::DrawStyledLine(&dc, far.x, far.y, near.x, near.y, 2, 0);
    const std::vector<std::string> pieces = segments(dc);
    ASSERT_FALSE(pieces.empty());
    EXPECT_LT(pieces.size(), 300u);
    for (const std::string& p : pieces) {
        const int64_t x = std::stoll(p);
        EXPECT_GE(x, -42000 - 200) << p;
        EXPECT_EQ((x - far.x) % 200, 0) << p;
    }
    EXPECT_EQ(pieces.back(), "1000,1000 1000,1000");
    // Within a device's clip box: a line across a kilometre draws the
    // dashes of the box, and the pattern goes on after it as though all
    // were drawn (50 into a dash at the end).
    gdi_trace_dc clipped;
    clipped.intersect_clip_rect(0, 0, 5000, 5000);
    Drawer_DashLine across(0);
    across.DrawSegment(&clipped, 0, 100, 100000050, 100);
    const std::vector<std::string> shown = segments(clipped);
    ASSERT_EQ(shown.size(), 26u);
    for (size_t k = 0; k < shown.size(); ++k)
        EXPECT_EQ(shown[k], std::to_string(200 * k) + ",100 " + std::to_string(200 * k + 125) + ",100");
    EXPECT_EQ(across.State(), 1);
    EXPECT_NEAR(across.Remaining(), 75, 1e-3);
}
