#include "main/view/border_line.h"

#include <gtest/gtest.h>

#include "platform/gdi/gdi_trace_dc.h"

namespace {

std::vector<std::string> draw(int style, gdi_point a, gdi_point b, double dpi = 96) {
    gdi_device_caps caps;
    caps.dpi_x = dpi;
    gdi_trace_dc dc(caps);
    DrawBorderLine(style, a, b, dc, gdi_rgb(255, 0, 0));
    EXPECT_EQ(dc.pen(), gdi_pen{});  // the device context gets its pen back
    return dc.lines;
}

}  // namespace

TEST(DrawBorderLine, StylesByCode) {
    using v = std::vector<std::string>;
    EXPECT_EQ(draw(0, {0, 0}, {10, 0}), (v{"line 0,0 10,0 pen=0/1/ff0000"}));
    EXPECT_EQ(draw(1, {0, 0}, {10, 0}), (v{"line 0,0 10,0 pen=0/5/ff0000"}));
    EXPECT_EQ(draw(3, {0, 0}, {10, 0}), (v{"line 0,0 10,0 pen=2/1/ff0000"}));
    EXPECT_EQ(draw(5, {0, 0}, {10, 0}), (v{"line 0,0 10,0 pen=1/1/ff0000"}));
    EXPECT_TRUE(draw(4, {0, 0}, {10, 0}).empty());
    EXPECT_TRUE(draw(9, {0, 0}, {10, 0}).empty());
}

TEST(DrawBorderLine, DoubleLinesLieThreePointsApart) {
    using v = std::vector<std::string>;
    struct {
        double dpi;
        gdi_point a, b;
        v lines;
    } cases[] = {
        {96, {0, 0}, {10, 0}, {"line 0,0 10,0 pen=0/1/ff0000", "line 0,4 10,4 pen=0/1/ff0000"}},
        {120, {0, 0}, {10, 0}, {"line 0,0 10,0 pen=0/1/ff0000", "line 0,5 10,5 pen=0/1/ff0000"}},
        {144, {0, 0}, {10, 0}, {"line 0,0 10,0 pen=0/1/ff0000", "line 0,6 10,6 pen=0/1/ff0000"}},
        // Right to left: the second stroke above; a point: to its left.
        {96, {10, 0}, {0, 0}, {"line 10,0 0,0 pen=0/1/ff0000", "line 10,-4 0,-4 pen=0/1/ff0000"}},
        {96, {5, 5}, {5, 5}, {"line 5,5 5,5 pen=0/1/ff0000", "line 1,5 1,5 pen=0/1/ff0000"}},
        // Vertical lines: downwards to the left, upwards to the right.
        {96, {0, 0}, {0, 10}, {"line 0,0 0,10 pen=0/1/ff0000", "line -4,0 -4,10 pen=0/1/ff0000"}},
        {96, {0, 10}, {0, 0}, {"line 0,10 0,0 pen=0/1/ff0000", "line 4,10 4,0 pen=0/1/ff0000"}},
        // Slanted: two strokes beside the line, not the line itself.
        {96, {0, 0}, {10, 10}, {"line 0,0 6,10 pen=0/1/ff0000", "line 4,0 10,10 pen=0/1/ff0000"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(draw(2, c.a, c.b, c.dpi), c.lines) << c.dpi << " " << c.a.x << "," << c.a.y;
}
