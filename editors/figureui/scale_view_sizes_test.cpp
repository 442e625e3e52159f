// The zoomable view's sizes: measured on a 96-dpi screen, the defaults of
// the steps, the total never below 1, the zoom kept across a page change,
// and the zoom commands' factors.
#include <gtest/gtest.h>

#include "editors/figureui/scale_view_sizes.h"
#include "platform/gdi/gdi_trace_dc.h"

TEST(ScaleViewSizes, TheControlsPageAtItsZoom) {
    gdi_trace_dc screen;
    zv_scale_sizes s;
    zv_set_scaled_scroll_sizes(s, screen, GDI_MM_HIMETRIC, kZvControlPage.cx, kZvControlPage.cy);
    // 210 mm × 297 mm at 96 per inch.
    EXPECT_NEAR(s.base_total.cx, 794, 1);
    EXPECT_NEAR(s.base_total.cy, 1123, 1);
    EXPECT_EQ(s.base_page.cx, s.base_total.cx / 10);
    EXPECT_EQ(s.base_line.cy, s.base_page.cy / 10);
    EXPECT_FALSE(zv_set_view_scale(s, 1.0f));  // the same factor: no repaint
    EXPECT_TRUE(zv_set_view_scale(s, kZvControlZoom));
    EXPECT_EQ(s.total.cx, 2 * s.base_total.cx);
    // A new page keeps the zoom.
    zv_set_scaled_scroll_sizes(s, screen, GDI_MM_HIMETRIC, kZvChildPage.cx, kZvChildPage.cy);
    EXPECT_EQ(s.scale, 2.0f);
    EXPECT_EQ(s.total.cy, int32_t(float(s.base_total.cy) * 2.0f));
    EXPECT_NEAR(s.base_total.cy, 189, 1);
}

TEST(ScaleViewSizes, TinyZoomsKeepATotalOfOne) {
    gdi_trace_dc screen;
    zv_scale_sizes s;
    zv_set_scaled_scroll_sizes(s, screen, GDI_MM_HIMETRIC, 1000, 1000, 0, {}, {50, 0});
    zv_set_view_scale(s, 0.001f);
    EXPECT_EQ(s.total.cx, 1);
    EXPECT_EQ(s.total.cy, 1);
    EXPECT_EQ(s.page.cx, 0);
    EXPECT_EQ(s.line.cx, 0);
    // A given line step is measured, not defaulted; the extra width widens
    // the page.
    zv_set_scaled_scroll_sizes(s, screen, GDI_MM_HIMETRIC, 1000, 1000, 1000, {}, {2540, 0});
    EXPECT_EQ(s.base_line.cx, 96);
    EXPECT_EQ(s.logical_total.cx, 2000);
}

TEST(ScaleViewSizes, ZoomCommands) {
    struct {
        int id;
        float factor;
    } cases[] = {{32823, 0.3f}, {32818, 0.5f}, {32819, 1.0f}, {32817, 2.0f},
                 {32820, 3.0f}, {32821, 4.0f}, {32822, 5.0f}, {32824, 0.0f}};
    for (const auto& c : cases)
        EXPECT_EQ(zv_zoom_of_command(c.id), c.factor) << c.id;
}
