#include "platform/gdi/gdi_region.h"

#include <gtest/gtest.h>

#include <algorithm>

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

// Polygons built inside a window: the whole region cut to the window, for
// random polygons of slanted and upright edges under both fill rules and
// windows inside, across and beside them, of one rectangle or of pieces down
// the rows; windows nest.
TEST(GdiRegion, PolygonsBuiltInsideAWindowAreTheWholeRegionCutToIt) {
    uint64_t s = 99;
    auto next = [&](int32_t lo, int32_t hi) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return lo + int32_t((s >> 33) % uint64_t(hi - lo + 1));
    };
    for (int trial = 0; trial < 150; ++trial) {
        std::vector<gdi_point> poly;
        for (int i = next(3, 9); i-- > 0;) {
            // Some vertices share a column with the one before: upright edges.
            if (!poly.empty() && next(0, 3) == 0)
                poly.push_back({poly.back().x, next(-100, 600)});
            else
                poly.push_back({next(-100, 600), next(-100, 600)});
        }
        const int fill = trial % 2 ? GDI_WINDING : GDI_ALTERNATE;
        const gdi_region whole = gdi_region_from_polygon(poly, fill);
        const int32_t l = next(-150, 600), t = next(-150, 600);
        const gdi_rect window{l, t, l + next(0, 450), t + next(0, 450)};
        gdi_region cut;
        {
            gdi_region_window only(window);
            cut = gdi_region_from_polygon(poly, fill);
        }
        ASSERT_EQ(cut, gdi_region_combine(whole, gdi_region(window), GDI_RGN_AND)) << "trial " << trial;
        EXPECT_EQ(gdi_region_from_polygon(poly, fill), whole) << "the window ends with its scope";
        // A window of pieces down the rows, some apart, some touching.
        std::vector<gdi_rect> pieces;
        for (int32_t top = next(-150, 300); pieces.size() < 6 && top < 700; top += next(0, 40)) {
            const int32_t left = next(-150, 600), bottom = top + next(1, 120);
            pieces.push_back({left, top, left + next(0, 300), bottom});
            top = bottom;
        }
        gdi_region in_pieces;
        {
            gdi_region_window only(pieces);
            in_pieces = gdi_region_from_polygon(poly, fill);
        }
        ASSERT_EQ(in_pieces, gdi_region_combine(whole, gdi_region::from_rects(pieces), GDI_RGN_AND))
            << "trial " << trial;
    }
    const gdi_point square[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    gdi_region_window outer({0, 0, 50, 50});
    {
        gdi_region_window inner({40, 40, 60, 60});
        EXPECT_EQ(gdi_region_from_polygon(square, GDI_ALTERNATE), gdi_region({40, 40, 60, 60}));
        gdi_region_window none({10, 10, 10, 90});
        EXPECT_TRUE(gdi_region_from_polygon(square, GDI_ALTERNATE).empty());
    }
    EXPECT_EQ(gdi_region_from_polygon(square, GDI_ALTERNATE), gdi_region({0, 0, 50, 50}));
}

namespace {

// Regions combined slab by slab, each slab's spans by sorting both lists'
// edges and asking each edge whether it lies inside either: the reference
// the one walk along both regions must agree with.
gdi_region combine_by_sorting(const gdi_region& a, const gdi_region& b, int mode) {
    if (mode == GDI_RGN_COPY) return a;
    auto spans_at = [](const gdi_region& r, int32_t y) -> std::vector<int32_t> {
        for (const auto band : r.bands())
            if (band.top <= y && y < band.bottom) return {band.spans.begin(), band.spans.end()};
        return {};
    };
    auto inside = [](const std::vector<int32_t>& s, int32_t x) {
        return ((std::upper_bound(s.begin(), s.end(), x) - s.begin()) & 1) != 0;
    };
    std::vector<int32_t> ys;
    for (const gdi_region* r : {&a, &b})
        for (const auto& band : r->bands()) {
            ys.push_back(band.top);
            ys.push_back(band.bottom);
        }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::vector<gdi_region::band> out;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        const std::vector<int32_t> sa = spans_at(a, ys[i]);
        const std::vector<int32_t> sb = spans_at(b, ys[i]);
        std::vector<int32_t> xs(sa);
        xs.insert(xs.end(), sb.begin(), sb.end());
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        std::vector<int32_t> spans;
        bool open = false;
        for (size_t k = 0; k + 1 < xs.size(); ++k) {
            const bool ia = inside(sa, xs[k]), ib = inside(sb, xs[k]);
            const bool in = mode == GDI_RGN_AND ? ia && ib
                            : mode == GDI_RGN_OR ? ia || ib
                            : mode == GDI_RGN_XOR ? ia != ib
                                                  : ia && !ib;
            if (in != open) {
                spans.push_back(xs[k]);
                open = in;
            }
        }
        if (open) spans.push_back(xs.back());
        if (!spans.empty()) out.push_back({ys[i], ys[i + 1], std::move(spans)});
    }
    return gdi_region::from_bands(std::move(out));
}

}  // namespace

// Every mode over random regions of polygons and rectangles (overlapping,
// touching, apart, nested, empty) agrees with the slab-by-slab reference,
// and so do the questions whether two regions meet and one covers the other.
TEST(GdiRegion, CombiningAgreesWithTheSlabBySlabReference) {
    uint64_t s = 4242;
    auto next = [&](int32_t lo, int32_t hi) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return lo + int32_t((s >> 33) % uint64_t(hi - lo + 1));
    };
    auto random_region = [&] {
        gdi_region r;
        for (int n = next(0, 3); n-- > 0;) {
            gdi_region piece;
            if (next(0, 1) == 0) {
                const int32_t l = next(0, 200), t = next(0, 200);
                piece = gdi_region(gdi_rect{l, t, l + next(0, 120), t + next(0, 120)});
            } else {
                std::vector<gdi_point> poly;
                for (int i = next(3, 6); i-- > 0;)
                    poly.push_back({next(0, 300), next(0, 300)});
                piece = gdi_region_from_polygon(poly, GDI_WINDING);
            }
            r = combine_by_sorting(r, piece, next(0, 1) ? GDI_RGN_OR : GDI_RGN_XOR);
        }
        return r;
    };
    // Some pairs are a region of many rows and a small one among them, moved
    // down into a's rows: the bands of a above and below the small one stay
    // as they are, and a band of the result may join them.
    auto small_among = [&](const gdi_region& a) {
        if (a.empty()) return a;
        gdi_region r = gdi_region(gdi_rect{next(0, 250), 0, next(250, 300), next(1, 6)});
        if (next(0, 1) == 0)
            r = combine_by_sorting(r, gdi_region(gdi_rect{next(0, 300), 0, 300, next(1, 3)}), GDI_RGN_XOR);
        const gdi_rect box = a.bounding_box();
        r.offset(0, next(box.top - 3, box.bottom));
        return r;
    };
    for (int trial = 0; trial < 160; ++trial) {
        const gdi_region a = random_region();
        const gdi_region b = trial >= 100 ? small_among(a) : trial % 7 == 0 ? a : random_region();
        for (int mode : {GDI_RGN_AND, GDI_RGN_OR, GDI_RGN_XOR, GDI_RGN_DIFF, GDI_RGN_COPY})
            ASSERT_EQ(gdi_region_combine(a, b, mode), combine_by_sorting(a, b, mode))
                << "trial " << trial << " mode " << mode;
        EXPECT_EQ(gdi_region_meets(a, b), !combine_by_sorting(a, b, GDI_RGN_AND).empty()) << "trial " << trial;
        EXPECT_EQ(gdi_region_covers(a, b), combine_by_sorting(b, a, GDI_RGN_DIFF).empty()) << "trial " << trial;
    }
}
