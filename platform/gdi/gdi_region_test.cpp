#include "platform/gdi/gdi_region.h"

#include <gtest/gtest.h>

TEST(GdiRegion, PolygonHoldsTheUnitsWhoseCentresAreInside) {
    // A square's edges on the grid: left and top columns in, right and bottom out.
    gdi_point square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    gdi_region r = gdi_region_from_polygon(square, GDI_ALTERNATE);
    EXPECT_EQ(r.bounding_box(), (gdi_rect{0, 0, 10, 10}));
    EXPECT_EQ(r.rects().size(), 1u);
    // A right triangle: row y holds the units whose centre x + 0.5 lies left
    // of 10 - (y + 0.5); the last row holds none.
    gdi_point tri[] = {{0, 0}, {10, 0}, {0, 10}};
    gdi_region t = gdi_region_from_polygon(tri, GDI_ALTERNATE);
    EXPECT_TRUE(t.contains(0, 8));
    EXPECT_FALSE(t.contains(0, 9));
    EXPECT_TRUE(t.contains(8, 0));
    EXPECT_FALSE(t.contains(9, 1));
    EXPECT_FALSE(t.contains(5, 5));
}

TEST(GdiRegion, FillModesDifferInTheCentreOfAStar) {
    // A five-pointed star drawn in one stroke: its centre is covered twice.
    gdi_point star[] = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
    EXPECT_FALSE(gdi_region_from_polygon(star, GDI_ALTERNATE).contains(50, 50));
    EXPECT_TRUE(gdi_region_from_polygon(star, GDI_WINDING).contains(50, 50));
    EXPECT_TRUE(gdi_region_from_polygon(star, GDI_ALTERNATE).contains(50, 10));
}

TEST(GdiRegion, Combinations) {
    gdi_region a({0, 0, 10, 10}), b({5, 5, 15, 15});
    struct {
        int mode;
        gdi_point in, out;
        size_t rects;
    } cases[] = {
        {GDI_RGN_AND, {7, 7}, {2, 2}, 1},    {GDI_RGN_OR, {12, 12}, {12, 2}, 3},
        {GDI_RGN_XOR, {2, 2}, {7, 7}, 4},    {GDI_RGN_DIFF, {2, 7}, {7, 7}, 2},
        {GDI_RGN_COPY, {2, 2}, {12, 12}, 1},
    };
    for (const auto& c : cases) {
        gdi_region r = gdi_region_combine(a, b, c.mode);
        EXPECT_TRUE(r.contains(c.in.x, c.in.y)) << c.mode;
        EXPECT_FALSE(r.contains(c.out.x, c.out.y)) << c.mode;
        EXPECT_EQ(r.rects().size(), c.rects) << c.mode;
    }
    // Adjacent equal bands merge back into one rectangle.
    gdi_region u = gdi_region_combine(gdi_region({0, 0, 10, 5}), gdi_region({0, 5, 10, 10}), GDI_RGN_OR);
    EXPECT_EQ(u, gdi_region({0, 0, 10, 10}));
    EXPECT_TRUE(gdi_region_combine(a, a, GDI_RGN_DIFF).empty());
}

TEST(GdiRegion, DegenerateAndHugePolygonsStayBounded) {
    gdi_point line[] = {{0, 0}, {10, 10}};
    EXPECT_TRUE(gdi_region_from_polygon(line, GDI_ALTERNATE).empty());
    gdi_point flat[] = {{0, 5}, {10, 5}, {20, 5}};
    EXPECT_TRUE(gdi_region_from_polygon(flat, GDI_ALTERNATE).empty());
    // Upright edges are filled band by band, not row by row; rows beyond
    // 2^24 units are cut off.
    gdi_point huge[] = {{0, -2000000000}, {3, -2000000000}, {3, 2000000000}, {0, 2000000000}};
    gdi_region h = gdi_region_from_polygon(huge, GDI_ALTERNATE);
    EXPECT_EQ(h.bounding_box(), (gdi_rect{0, -(1 << 24), 3, 1 << 24}));
    EXPECT_EQ(h.rects().size(), 1u);
}

TEST(GdiRegion, FromRectangles) {
    // In region order: taken as bands, touching spans joined.
    gdi_rect ordered[] = {{0, 0, 5, 2}, {5, 0, 8, 2}, {10, 0, 12, 2}, {0, 2, 12, 4}};
    gdi_region r = gdi_region::from_rects(ordered);
    EXPECT_EQ(r.rects(), (std::vector<gdi_rect>{{0, 0, 8, 2}, {10, 0, 12, 2}, {0, 2, 12, 4}}));
    // Overlapping, in any order: the union.
    gdi_rect loose[] = {{5, 5, 15, 15}, {0, 0, 10, 10}, {3, 3, 3, 9}};
    EXPECT_EQ(gdi_region::from_rects(loose),
              gdi_region_combine(gdi_region({0, 0, 10, 10}), gdi_region({5, 5, 15, 15}), GDI_RGN_OR));
    // Very many overlapping rectangles are refused rather than swept.
    std::vector<gdi_rect> many;
    for (int i = 0; i < 20001; ++i)
        many.push_back({0, 20001 - i, 10, 40000});
    EXPECT_TRUE(gdi_region::from_rects(many).empty());
}
