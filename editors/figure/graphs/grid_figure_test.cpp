// The grid: whole cells from the top-left corner, lines and crossings,
// the line under the pointer in two passes (dashes followed at the line
// width), copies, the stored form and the grids a document may not hold.
#include "editors/figure/graphs/grid_figure.h"
#include "editors/figure/shapes/shapes_test_support.h"

namespace {

class FigureGrids : public ShapesTest {
  protected:
    void SetUp() override {
        ShapesTest::SetUp();
        figure_register_all();
    }
};

std::unique_ptr<ZmGrid> grid(int32_t l, int32_t t, int32_t r, int32_t b, int32_t spacing = 1000) {
    auto g = std::make_unique<ZmGrid>();
    EXPECT_TRUE(g->SetGrid(l, t, r, b, spacing));
    return g;
}

// The lines a trace holds, as "x1,y1 x2,y2".
std::vector<std::string> lines_of(const std::vector<std::string>& trace) {
    std::vector<std::string> out;
    for (const std::string& l : trace)
        if (l.starts_with("line ")) out.push_back(l.substr(5, l.find(" pen=") - 5));
    return out;
}

}  // namespace

TEST_F(FigureGrids, WholeCellsFromTheTopLeftCorner) {
    auto g = grid(1000, 2000, 6500, 5200);
    EXPECT_EQ(g->Centre(), (gdi_point{3750, 3600}));
    EXPECT_EQ(g->LocalRect(), (gdi_rect{-2750, -1600, 2750, 1600}));
    EXPECT_EQ(g->CellsAcross(), 5);
    EXPECT_EQ(g->CellsDown(), 3);
    // Four horizontal lines, then six vertical ones, over 5,000 by 3,000.
    EXPECT_EQ(lines_of(trace(*g, kZmRenderScreen)),
              (std::vector<std::string>{"1000,2000 6000,2000", "1000,3000 6000,3000", "1000,4000 6000,4000",
                                        "1000,5000 6000,5000", "1000,2000 1000,5000", "2000,2000 2000,5000",
                                        "3000,2000 3000,5000", "4000,2000 4000,5000", "5000,2000 5000,5000",
                                        "6000,2000 6000,5000"}));
    EXPECT_EQ(g->BoundingRect(), (gdi_rect{975, 1975, 6025, 5025}));
    // Every crossing snaps, column by column.
    ASSERT_EQ(g->Vertices().size(), 24u);
    EXPECT_EQ(g->Vertices()[0], (gdi_point{1000, 2000}));
    EXPECT_EQ(g->Vertices()[1], (gdi_point{1000, 3000}));
    EXPECT_EQ(g->Vertices()[23], (gdi_point{6000, 5000}));
    // The corners in the other order give the same grid.
    auto other = grid(6500, 5200, 1000, 2000);
    EXPECT_EQ(other->LocalRect(), g->LocalRect());
    EXPECT_EQ(other->Centre(), g->Centre());
}

TEST_F(FigureGrids, LessThanOneCellDrawsNothing) {
    auto g = grid(0, 0, 900, 5000);
    EXPECT_TRUE(trace(*g, kZmRenderScreen).empty());
    EXPECT_TRUE(g->Vertices().empty());
    EXPECT_EQ(g->BoundingRect(), (gdi_rect{}));
    // Spacings that give no grid, or one of millions of lines, change nothing.
    auto kept = grid(0, 0, 5000, 5000);
    for (int32_t spacing : {0, -1000, 1})
        EXPECT_FALSE(kept->SetGrid(0, 0, 100000, 100000, spacing)) << spacing;
    EXPECT_EQ(kept->Spacing(), 1000);
    EXPECT_EQ(kept->CellsAcross(), 5);
    // 5,000 lines across is the most.
    EXPECT_TRUE(kept->SetGrid(0, 0, 4999 * 20, 100, 20));
    EXPECT_FALSE(kept->SetGrid(0, 0, 5000 * 20, 100, 20));
}

TEST_F(FigureGrids, TheLineUnderThePointerHorizontalFirst) {
    auto g = grid(1000, 1000, 4000, 3000);
    struct row {
        gdi_point at;
        int hit;
        std::vector<gdi_point> ends;
    } rows[] = {
        {{1500, 2000}, 1, {{1000, 2000}, {4000, 2000}}},
        {{3000, 2500}, 1, {{3000, 1000}, {3000, 3000}}},
        // A crossing belongs to the horizontal line.
        {{2000, 2000}, 1, {{1000, 2000}, {4000, 2000}}},
        // 0.8 mm beside a line: the 2 mm pass.
        {{1500, 2080}, 1, {{1000, 2000}, {4000, 2000}}},
        {{1500, 2500}, 0, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.at.x << "," << r.at.y);
        std::vector<gdi_point> ends;
        EXPECT_EQ(g->HitPart(r.at.x, r.at.y, ends), r.hit);
        EXPECT_EQ(ends, r.ends);
    }
    // Dashed: a gap of the first line is missed at the line width and found
    // by the 2 mm pen.
    g->SetLineStyle(2);
    g->SetLineWidth(50);
    ZmFigure& f = *g;
    // The dash pattern from (1000, 2000): 125 drawn, then 125 blank.
    EXPECT_EQ(f.HitTestOutline(1060, 2000), 1);
    EXPECT_EQ(f.HitTestOutline(1190, 2000), 0);
    std::vector<gdi_point> ends;
    EXPECT_EQ(g->HitPart(1190, 2000, ends), 1);
    EXPECT_EQ(ends, (std::vector<gdi_point>{{1000, 2000}, {4000, 2000}}));
}

TEST_F(FigureGrids, HighlightedAtAPointOnlyThatLineIsRed) {
    auto g = grid(1000, 1000, 4000, 3000);
    std::vector<gdi_point> ends;
    ASSERT_EQ(g->HitPart(3000, 2500, ends), 1);
    g->SetHighlight(1);
    gdi_trace_dc dc;
    g->Draw(&dc);
    int red = 0;
    for (const std::string& l : dc.lines)
        red += l.find("ff0000") != std::string::npos;
    EXPECT_EQ(red, 1);
    EXPECT_NE(dc.lines.back().find("line 3000,1000 3000,3000"), std::string::npos) << dc.lines.back();
}

TEST_F(FigureGrids, ACopyIsUnturnedWithNewAttributes) {
    auto g = grid(1000, 1000, 4000, 3000, 500);
    g->SetLineColor(0x0000FF);
    g->Rotate(2500, 2000, 30.0f);
    std::unique_ptr<ZmObject> copy(g->Duplicate(g.get()));
    auto* c = dynamic_cast<ZmGrid*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Matrix(), ZpMath::TranslationMatrix(2500, 2000));
    EXPECT_EQ(c->Spacing(), 500);
    EXPECT_EQ(c->LineColour(), 0u);
    EXPECT_EQ(c->Vertices().size(), 7u * 5u);
}

TEST_F(FigureGrids, StoredAndRefused) {
    auto* g = new ZmGrid;
    g->SetGrid(1000, 1000, 4000, 3000, 500);
    g->Move(250, 0);
    std::vector<uint8_t> bytes = store({g});
    loaded_group back;
    std::string msg;
    ASSERT_EQ(load(back, bytes, msg), 0) << msg;
    auto* got = dynamic_cast<ZmGrid*>(back.GetChildAt(0));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->Vertices().front(), (gdi_point{1250, 1000}));
    EXPECT_EQ(store({got}), bytes);
    // The spacing is the last word of the record.
    size_t at = find_i32(bytes, 500);
    ASSERT_NE(at, std::string::npos);
    auto with_spacing = [&](uint32_t spacing) {
        std::vector<uint8_t> b = bytes;
        for (int i = 0; i < 4; ++i)
            b[at + size_t(i)] = uint8_t(spacing >> (8 * i));
        return b;
    };
    // No spacing, a negative one; a spacing of one unit over a rectangle
    // 10,000 wide (more than 5,000 lines across); the record cut.
    std::vector<uint8_t> wide = with_spacing(1);
    size_t right = at - 16;  // the rectangle, then the centre, then the spacing
    wide[right] = 0x10, wide[right + 1] = 0x27, wide[right + 2] = 0, wide[right + 3] = 0;
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(at) + 2);
    db().AddObject(grid(0, 0, 2000, 2000).release(), 0);
    for (const auto& bad : {with_spacing(0), with_spacing(0xFFFFFC18u), wide, cut})
        expect_refused(bad);
    delete g;
}
