#include "main/view/rules.h"

#include <gtest/gtest.h>

#include "main/view/cell_borders.h"
#include "platform/gdi/gdi_trace_dc.h"

namespace {

using lines = std::vector<std::string>;

struct Rules : ::testing::Test {
    fcmini_ctx ctx;
    FCAccess access{&ctx};
    page_view view;
    gdi_trace_dc dc;

    // One rule in 1/100 pt; 75 is one pixel at zoom 1.
    lines rule(int style, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        dc.lines.clear();
        dc.select_pen({GDI_PS_SOLID, view.line_unit, 0});
        DrawRuleLine(dc, access, view, style, x0, y0, x1, y1);
        return dc.lines;
    }
    lines dashes(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int style, int direction, float zoom) {
        dc.lines.clear();
        DrawDashedLine(dc, x0, y0, x1, y1, style, direction, zoom);
        EXPECT_EQ(dc.pen(), gdi_pen{});  // the pen is given back
        return dc.lines;
    }
};

TEST_F(Rules, SingleDoubleAndWavyRules) {
    EXPECT_EQ(rule(RULE_SINGLE, 0, 750, 1500, 750), (lines{"line 0,10 20,10 pen=0/1/000000"}));
    EXPECT_EQ(rule(RULE_DOUBLE, 0, 750, 1500, 750),
              (lines{"line 0,9 20,9 pen=0/1/000000", "line 0,11 20,11 pen=0/1/000000"}));
    view.line_unit = 2;
    EXPECT_EQ(rule(RULE_DOUBLE, 750, 0, 750, 1500),
              (lines{"line 8,0 8,20 pen=0/2/000000", "line 12,0 12,20 pen=0/2/000000"}));
    view.line_unit = 1;
    EXPECT_EQ(rule(RULE_WAVY, 0, 750, 1200, 750),
              (lines{"polyline 0,10 2,8 4,10 6,12 8,10 10,8 12,10 14,12 pen=0/1/000000"}));
    EXPECT_TRUE(rule(RULE_WAVY, 0, 750, 225, 750).empty());  // shorter than two line units
    EXPECT_TRUE(rule(9, 0, 750, 1500, 750).empty());
}

TEST_F(Rules, DottedAndDashedRulesRunAlongTheRule) {
    const char* black = " pen=0/1/000000";
    auto h = [&](int a, int b, int y) {
        return "line " + std::to_string(a) + "," + std::to_string(y) + " " + std::to_string(b) + "," +
               std::to_string(y) + black;
    };
    auto v = [&](int x, int a, int b) {
        return "line " + std::to_string(x) + "," + std::to_string(a) + " " + std::to_string(x) + "," +
               std::to_string(b) + black;
    };
    EXPECT_EQ(rule(RULE_DOTTED, 0, 750, 675, 750), (lines{h(0, 2, 10), h(4, 6, 10), h(8, 9, 10)}));
    EXPECT_EQ(rule(RULE_DASHED, 0, 750, 1725, 750), (lines{h(0, 9, 10), h(11, 20, 10), h(22, 23, 10)}));
    // A vertical rule of either style: the same dashes down the page.
    EXPECT_EQ(rule(RULE_DOTTED, 750, 0, 750, 675), (lines{v(10, 0, 2), v(10, 4, 6), v(10, 8, 9)}));
    EXPECT_EQ(rule(RULE_DASHED, 750, 0, 750, 1500), (lines{v(10, 0, 9), v(10, 11, 20)}));
}

TEST_F(Rules, DashLengthsFollowTheZoom) {
    // At 200 % dots and gaps are 4 pixels; ends given the other way round
    // draw the same dashes.
    lines expected{"line 0,5 4,5 pen=0/1/000000", "line 8,5 12,5 pen=0/1/000000"};
    EXPECT_EQ(dashes(0, 5, 12, 5, DASH_SHORT, DASH_HORIZONTAL, 2.0f), expected);
    EXPECT_EQ(dashes(12, 5, 0, 5, DASH_SHORT, DASH_HORIZONTAL, 2.0f), expected);
    EXPECT_EQ(dashes(0, 0, 30, 0, DASH_LONG, DASH_HORIZONTAL, 2.0f),
              (lines{"line 0,0 18,0 pen=0/1/000000", "line 22,0 30,0 pen=0/1/000000"}));
    // Slanted lines are one stroke of a styled pen.
    EXPECT_EQ(dashes(0, 0, 10, 10, DASH_LONG, DASH_ANY, 1.0f), (lines{"line 0,0 10,10 pen=1/1/000000"}));
    EXPECT_EQ(dashes(0, 0, 10, 10, DASH_SHORT, DASH_ANY, 1.0f), (lines{"line 0,0 10,10 pen=2/1/000000"}));
}

TEST_F(Rules, FrameBoxesSplitAtThePageNumber) {
    view.paper_width = 120000;
    auto box = [&](int32_t x, int32_t pen_width) {
        dc.lines.clear();
        DrawFrameBox(view, dc, x, 750, 1500, 150000, pen_width, 255, 0, 0, GDI_PS_SOLID);
        return dc.lines;
    };
    const char* red = " pen=0/1/ff0000";
    // No page number: one box.
    EXPECT_EQ(box(750, 1), (lines{std::string("polyline 10,10 30,10 30,2010 10,2010 10,10") + red}));
    // Running more than 1050 pixels into the page-number area from the left
    // half: cut there and continued at the top of the right column.
    view.nombre_top = 60000;  // 800 pixels
    EXPECT_EQ(box(750, 1), (lines{std::string("polyline 814,97 834,97 834,800 814,800 814,97") + red,
                                  std::string("polyline 10,10 30,10 30,800 10,800 10,10") + red}));
    // From the right half: only cut.
    EXPECT_EQ(box(61500, 1), (lines{std::string("polyline 820,10 840,10 840,800 820,800 820,10") + red}));
    // Less than 1050 pixels into it: only cut, whatever the half.
    view.nombre_top = 105000;  // 1400 pixels
    EXPECT_EQ(box(750, 2), (lines{"polyline 10,10 30,10 30,1400 10,1400 10,10 pen=0/2/ff0000",
                                  "line 10,9 10,10 pen=0/2/ff0000"}));
}

TEST_F(Rules, BlockBrackets) {
    dc.lines.clear();
    DrawBlockBracket(view, dc, 750, 750, 1500, 1500, 0, 0, 255, false, false);
    const char* blue = " pen=0/1/0000ff";
    EXPECT_EQ(dc.lines, (lines{std::string("line 10,10 10,30") + blue, std::string("line 10,10 14,10") + blue,
                               std::string("line 10,30 14,30") + blue}));
    dc.lines.clear();
    DrawBlockBracket(view, dc, 750, 750, 1500, 1500, 0, 0, 255, true, true);
    EXPECT_EQ(dc.lines, (lines{std::string("line 10,10 10,31") + blue}));
}

TEST(IntersectLines, CrossingsOfBordersAndDiagonals) {
    EXPECT_EQ(IntersectLines({0, 5}, {100, 5}, {0, 0}, {10, 10}), (gdi_point{5, 5}));
    EXPECT_EQ(IntersectLines({2, 0}, {2, 100}, {0, 40}, {40, 0}), (gdi_point{2, 38}));
    EXPECT_EQ(IntersectLines({0, 0}, {10, 0}, {0, 3}, {10, 3}), (gdi_point{0, 3}));  // parallel
}

}  // namespace
