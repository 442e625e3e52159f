#include "main/view/page_cache.h"

#include <gtest/gtest.h>

namespace {

// A full render of count pages at the zoom: pages 1 … N cached.
page_cache rendered(int count, float zoom) {
    page_cache c;
    c.reset(count);
    const int n = page_cache_limit(zoom);
    for (int p = 1; p <= std::min(n, count); ++p) c.set_cached(p, true);
    return c;
}

void apply(page_cache& c, const page_demand_plan& plan) {
    for (int p : plan.drop) c.set_cached(p, false);
    for (int p = plan.first; p <= plan.last; ++p) c.set_cached(p, true);
}

}  // namespace

TEST(PageCache, LimitByZoomAndDisplayShift) {
    const struct {
        float zoom;
        int limit;
    } cases[] = {{1.0f, 100}, {2.0f, 25}, {5.0f, 4}, {10.0f, 3}, {0.5f, 100}, {0.0f, 100}, {3.0f, 11}};
    for (const auto& c : cases) EXPECT_EQ(page_cache_limit(c.zoom), c.limit) << c.zoom;
    EXPECT_EQ(page_display_shift(1, 0.5f), 15);
    EXPECT_EQ(page_display_shift(1, 1.0f), 0);
    EXPECT_EQ(page_display_shift(2, 0.5f), 0);
    EXPECT_EQ(page_column_top(3, 84200), 2 * (84200 + 300));
}

TEST(PageCache, OnDemandWindowMovesAndKeepsItsWidth) {
    page_cache c = rendered(40, 2.0f);
    EXPECT_EQ(c.cached_count(), 25);
    page_demand_plan plan = c.plan_on_demand(30);
    EXPECT_EQ(plan.first, 26);
    EXPECT_EQ(plan.last, 30);
    EXPECT_EQ(plan.drop, (std::vector<int>{1, 2, 3, 4, 5}));
    apply(c, plan);
    EXPECT_EQ(c.min_cached(), 6);
    EXPECT_EQ(c.max_cached(), 30);
    EXPECT_EQ(c.cached_count(), 25);
    // Back to page 1: the window moves down to 1 … 25.
    plan = c.plan_on_demand(1);
    EXPECT_EQ(plan.first, 1);
    EXPECT_EQ(plan.last, 5);
    apply(c, plan);
    EXPECT_EQ(c.min_cached(), 1);
    EXPECT_EQ(c.max_cached(), 25);
    // Further on: the overlapping part stays.
    plan = c.plan_on_demand(40);
    EXPECT_EQ(plan.first, 26);
    EXPECT_EQ(plan.last, 40);
    EXPECT_EQ(plan.drop.size(), 15u);
    apply(c, plan);
    EXPECT_EQ(c.min_cached(), 16);
    // No overlap: the whole window moves.
    page_cache far = rendered(80, 2.0f);
    plan = far.plan_on_demand(60);
    EXPECT_EQ(plan.first, 36);
    EXPECT_EQ(plan.last, 60);
    EXPECT_EQ(plan.drop.size(), 25u);
    // Beyond the rendered count nothing is planned.
    EXPECT_EQ(c.plan_on_demand(41).last, -1);
}

TEST(PageArea, CentredColumnClampedScrollAndVisiblePages) {
    page_area_geometry g;
    g.area_left = 12;
    g.area_top = 44;
    g.area_right = 1012;
    g.area_bottom = 744;
    g.page_width = 59500;
    g.page_height = 84200;
    g.page_count = 3;
    g.zoom = 1.0f;
    g.scroll_y = 1000000;
    layout_page_area(g);
    const int page_px = 59500 * 4 / 300;  // 793
    EXPECT_EQ(g.column_width, page_px);
    EXPECT_EQ(g.scroll_x, 0);
    EXPECT_EQ(g.scroll_y, g.column_height - 700);
    EXPECT_NEAR(g.page_left - g.area_left, (1000 - page_px) / 2, 1);
    const auto pages = ListVisiblePages(g);
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages.back().page, 3);
    EXPECT_NEAR(pages.back().dst_bottom, g.area_bottom, 1);
    // The problem view is not centred; 300 % on a small screen starts at the left.
    g.display_state = 1;
    layout_page_area(g);
    EXPECT_EQ(g.page_left, g.area_left);
    g.display_state = 2;
    g.zoom = 3.0f;
    g.scroll_y = 0;
    layout_page_area(g);
    EXPECT_EQ(g.page_left, g.area_left);
    // The point under the mouse in the page column.
    int32_t px = 0, py = 0;
    ASSERT_TRUE(screen_to_column(g, g.page_left + 40, g.page_top + 80, px, py));
    EXPECT_EQ(px, 1000);
    EXPECT_EQ(py, 2000);
}

TEST(PageArea, RulerTicksFromThePageEdge) {
    const auto ticks = ruler_ticks(100, 0, 200, 1.0f);
    ASSERT_GT(ticks.size(), 11u);
    EXPECT_EQ(ticks[0].pos, 100);
    EXPECT_EQ(ticks[0].length, 10);
    EXPECT_EQ(ticks[5].length, 7);
    EXPECT_EQ(ticks[1].length, 4);
    EXPECT_EQ(ticks[10].pos, 100 + 37);  // 10 mm
    EXPECT_EQ(ticks[10].length, 10);
    EXPECT_TRUE(ruler_ticks(100, 150, 120, 1.0f).empty());
}

TEST(PageCache, StalePagesStayHeldUntilDrawn) {
    page_cache c;
    c.reset(40);
    for (int p = 1; p <= 25; ++p) c.set_stale(p);
    c.set_cached(3, true);
    const struct {
        int page;
        bool held, current;
    } cases[] = {{1, true, false}, {3, true, true}, {25, true, false}, {26, false, false}, {0, false, false}, {41, false, false}};
    for (const auto& k : cases) {
        EXPECT_EQ(c.cached(k.page), k.held) << k.page;
        EXPECT_EQ(c.current(k.page), k.current) << k.page;
    }
    EXPECT_EQ(c.cached_count(), 25);
    EXPECT_EQ(c.min_cached(), 1);
    EXPECT_EQ(c.max_cached(), 25);
    // The window of held pages moves as a window of drawn ones does.
    const page_demand_plan plan = c.plan_on_demand(30);
    EXPECT_EQ(plan.first, 26);
    EXPECT_EQ(plan.last, 30);
    EXPECT_EQ(plan.drop, (std::vector<int>{1, 2, 3, 4, 5}));
    c.set_cached(2, false);
    EXPECT_FALSE(c.cached(2));
}
