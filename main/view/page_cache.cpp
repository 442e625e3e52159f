#include "main/view/page_cache.h"

#include <algorithm>
#include <cmath>

#include "platform/text/encoding.h"

int page_cache_limit(float zoom) {
    if (!(zoom > 0.0f)) return kMaxRenderedPages;
    const double n = std::floor(100.0 / (double(zoom) * double(zoom)));
    return int(std::clamp(n, 3.0, double(kMaxRenderedPages)));
}

int32_t page_column_top(int n, int32_t page_height) {
    return int32_t(int64_t(n - 1) * (int64_t(page_height) + kPageGap));
}

int page_display_shift(int display_state, float zoom) {
    if (display_state != 1 || !(zoom < 1.0f)) return 0;
    return int((1.0 - double(zoom)) * 30.0);
}

void page_cache::reset(int count) {
    states_.assign(size_t(std::clamp(count, 0, kMaxRenderedPages)), kNotHeld);
}

void page_cache::resize(int count) {
    states_.resize(size_t(std::clamp(count, 0, kMaxRenderedPages)), kNotHeld);
}

bool page_cache::cached(int n) const {
    return n >= 1 && n <= count() && states_[size_t(n - 1)] != 0;
}

bool page_cache::current(int n) const {
    return n >= 1 && n <= count() && states_[size_t(n - 1)] == kCurrent;
}

void page_cache::set_cached(int n, bool cached) {
    if (n >= 1 && n <= count()) states_[size_t(n - 1)] = cached ? kCurrent : kNotHeld;
}

void page_cache::set_stale(int n) {
    if (n >= 1 && n <= count()) states_[size_t(n - 1)] = kStale;
}

int page_cache::min_cached() const {
    for (int n = 1; n <= count(); ++n)
        if (cached(n)) return n;
    return 0;
}

int page_cache::max_cached() const {
    for (int n = count(); n >= 1; --n)
        if (cached(n)) return n;
    return 0;
}

int page_cache::cached_count() const {
    return int(std::count_if(states_.begin(), states_.end(), [](uint8_t v) { return v != kNotHeld; }));
}

page_demand_plan page_cache::plan_on_demand(int n) const {
    page_demand_plan plan;
    if (n < 1 || n > count()) return plan;
    const int lo = min_cached(), hi = max_cached(), width = hi - lo;
    auto drop_range = [&](int a, int b) {
        for (int k = a; k <= b; ++k)
            if (cached(k)) plan.drop.push_back(k);
    };
    if (lo == 0 || (n >= lo && n <= hi)) {
        plan.first = plan.last = n;
    } else if (n < lo) {
        if (n + width < lo) {
            plan.first = n;
            plan.last = n + width;
            drop_range(lo, hi);
        } else {
            plan.first = n;
            plan.last = lo - 1;
            for (int k = hi; k >= n + width + 1; --k)
                if (cached(k)) plan.drop.push_back(k);
        }
    } else {
        if (n - width > hi) {
            plan.first = n - width;
            plan.last = n;
            drop_range(lo, hi);
        } else {
            plan.first = hi + 1;
            plan.last = n;
            drop_range(lo, n - width - 1);
        }
    }
    plan.last = std::min(plan.last, count());
    plan.first = std::max(plan.first, 1);
    return plan;
}

namespace {

// The rounded pixel length of the page area: (v × z + 37) / 75.
int rounded_pixels(double scaled) {
    return int((scaled + 37.0) / 75.0);
}

}  // namespace

void layout_page_area(page_area_geometry& g) {
    const double z = g.zoom;
    const int64_t column_h = g.page_count > 0 ? int64_t(g.page_height + kPageGap) * g.page_count - kPageGap : 0;
    g.column_width = pt100_to_pixel(g.page_width, g.zoom);
    g.column_height = int(std::min<int64_t>(int64_t(double(column_h) * z * 4.0 / 300.0), INT32_MAX / 2));
    const int area_w = g.area_right - g.area_left, area_h = g.area_bottom - g.area_top;
    g.scroll_y = area_h >= g.column_height ? 0 : std::clamp(g.scroll_y, 0, g.column_height - area_h);
    g.scroll_x = area_w >= g.column_width ? 0 : std::clamp(g.scroll_x, 0, g.column_width - area_w);
    double offset = 0.0;
    if (g.display_state != 1) offset = std::max(0.0, (double(area_w) * 75.0 - double(g.page_width) * z) / 2.0);
    g.page_left = g.area_left + rounded_pixels(offset);
    g.page_top = g.area_top;
    g.page_right = g.page_left + rounded_pixels(double(g.page_width) * z);
    g.page_bottom = g.page_top + rounded_pixels(double(column_h) * z);
}

std::vector<visible_page> ListVisiblePages(const page_area_geometry& g) {
    std::vector<visible_page> pages;
    if (g.page_width <= 0 || g.page_height <= 0) return pages;
    const int page_w = pt100_to_pixel(g.page_width, g.zoom), page_h = pt100_to_pixel(g.page_height, g.zoom);
    const int view_top = g.scroll_y, view_bottom = g.scroll_y + (g.area_bottom - g.area_top);
    const int left = g.page_left - g.scroll_x;
    const int clip_left = std::max(left, g.area_left), clip_right = std::min(left + page_w, g.area_right);
    if (clip_right <= clip_left) return pages;
    for (int n = 1; n <= std::min(g.page_count, kMaxRenderedPages); ++n) {
        const int top = pt100_to_pixel(page_column_top(n, g.page_height), g.zoom);
        if (top >= view_bottom) break;
        if (top + page_h <= view_top) continue;
        visible_page v;
        v.page = n;
        const int vis_top = std::max(top, view_top), vis_bottom = std::min(top + page_h, view_bottom);
        v.src_left = clip_left - left;
        v.src_right = clip_right - left;
        v.src_top = vis_top - top;
        v.src_bottom = vis_bottom - top;
        v.dst_left = clip_left;
        v.dst_right = clip_right;
        v.dst_top = g.page_top + vis_top - view_top;
        v.dst_bottom = g.page_top + vis_bottom - view_top;
        pages.push_back(v);
    }
    return pages;
}

bool screen_to_column(const page_area_geometry& g, int x, int y, int32_t& px, int32_t& py) {
    if (!(g.zoom > 0.0f)) return false;
    const int cx = x - (g.page_left - g.scroll_x);
    const int cy = y - g.page_top + g.scroll_y;
    if (cx < 0 || cx > pt100_to_pixel(g.page_width, g.zoom)) return false;
    px = pixel_to_pt100(cx, g.zoom);
    py = pixel_to_pt100(cy, g.zoom);
    return true;
}

std::vector<ruler_tick> ruler_ticks(int origin, int start, int end, float zoom) {
    std::vector<ruler_tick> ticks;
    if (!(zoom > 0.0f)) return ticks;
    // Ticks closer than three pixels run into a black comb: at small zooms
    // only every 5th, 10th, 50th or 100th millimetre is marked, and the
    // lengths step with the marked unit.
    const double millimetre = double(zoom) * 3.7905;
    static constexpr struct {
        int every, base;
    } units[] = {{1, 1}, {5, 1}, {10, 10}, {50, 10}, {100, 100}};
    int every = 1000, base = 100;
    for (const auto& u : units)
        if (millimetre * u.every >= 3.0) {
            every = u.every;
            base = u.base;
            break;
        }
    for (int m = 0;; m += every) {
        const int pos = origin + int(millimetre * m);
        if (pos > end || m > 100000) break;
        if (pos < start) continue;
        ticks.push_back({pos, m % (10 * base) == 0 ? 10 : m % (5 * base) == 0 ? 7 : 4});
    }
    return ticks;
}
