/*
 * Measures a logical page and its scroll steps on a device, then derives the zoomed sizes from
 * those stored base sizes. Each zoom multiplies the base sizes afresh, so truncation does not
 * build up over repeated zooms.
 */
#include "editors/figureui/scale_view_sizes.h"

#include <algorithm>
#include <cstdlib>

#include "editors/tools/core/general_controller.h"
#include "platform/gdi/gdi_dc.h"

void zv_set_scaled_scroll_sizes(zv_scale_sizes& s, gdi_dc& screen, int mode, int32_t width, int32_t height,
                                int32_t extra_width, gdi_size page, gdi_size line) {
    s.logical_total = {width + extra_width, height};
    s.map_mode = mode;
    const int saved = screen.save_dc();
    screen.set_map_mode(mode);
    // The origin is converted too and subtracted below, so only distances count.
    gdi_point points[4] = {{0, 0}, {s.logical_total.cx, s.logical_total.cy}, {page.cx, page.cy}, {line.cx, line.cy}};
    screen.lp_to_dp(points);
    screen.restore_dc(saved);
    // Metric modes give negative device heights; the sizes are lengths.
    auto size_of = [&](const gdi_point& p) {
        return gdi_size{std::abs(p.x - points[0].x), std::abs(p.y - points[0].y)};
    };
    gdi_size total = size_of(points[1]), dpage = size_of(points[2]), dline = size_of(points[3]);
    // The test is on the logical step, so a given step that measures 0 pixels stays 0. The page
    // comes first because the line default divides it: a total of 794 gives 79, then 7.
    if (page.cx == 0) dpage.cx = total.cx / 10;
    if (page.cy == 0) dpage.cy = total.cy / 10;
    if (line.cx == 0) dline.cx = dpage.cx / 10;
    if (line.cy == 0) dline.cy = dpage.cy / 10;
    s.base_total = total;
    s.base_page = dpage;
    s.base_line = dline;
    // Passing the stored factor back keeps the zoom and refreshes the device sizes.
    zv_set_view_scale(s, s.scale);
}

bool zv_set_view_scale(zv_scale_sizes& s, float factor) {
    const bool changed = factor != s.scale;
    s.scale = factor;
    auto times = [&](int32_t v) { return int32_t(float(v) * factor); };
    s.total = {std::max(int32_t(1), times(s.base_total.cx)), std::max(int32_t(1), times(s.base_total.cy))};
    s.page = {times(s.base_page.cx), times(s.base_page.cy)};
    s.line = {times(s.base_line.cx), times(s.base_line.cy)};
    return changed;
}

float zv_zoom_of_command(int id) {
    return zc_zoom_of_command(uint32_t(id), true);
}
