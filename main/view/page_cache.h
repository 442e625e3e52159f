// The bookkeeping of the worksheet view's page cache, without the pictures:
// which pages hold their drawn bitmaps, how many may be held at a zoom, where
// the pages stand in the page column, and which pages an on-demand render
// draws and drops. The view keeps one bitmap per page next to this record.
// A page held in the cache is current (its bitmap shows the composition) or
// stale (held, but drawn again before its pixels are used): a full render
// after a recomposition only marks the held pages stale, so that what it
// costs is what the pages shown cost; the drawn places of all segments come
// from a places pass, which draws nothing.
//
// Pages are stacked in one column 300 (1/100 pt) apart; at most 100 are
// rendered. The cached pages of an on-demand render form a window [min, max]
// whose width stays the same as it moves.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kMaxRenderedPages = 100;
constexpr int32_t kPageGap = 300;

// N = trunc(100 / zoom²), held to 3 … 100; 100 for a zoom that is not
// positive.
int page_cache_limit(float zoom);
// The top of page n (1-based) in the page column: (n - 1) × (height + 300).
int32_t page_column_top(int n, int32_t page_height);
// The vertical display shift (pixels): in the problem view (display state 1)
// below zoom 1, trunc((1 - zoom) × 30); otherwise 0.
int page_display_shift(int display_state, float zoom);

// What an on-demand render of one page does: draw pages first … last (none
// when last < first) and drop the pages listed.
struct page_demand_plan {
    int first = 0, last = -1;
    std::vector<int> drop;
};

class page_cache {
  public:
    // A full render of count pages (at most 100): every page uncached.
    void reset(int count);
    // The same pages with pages added or taken at the end (at most 100):
    // the pages kept keep their states, the new ones are uncached.
    void resize(int count);
    int count() const { return int(states_.size()); }
    // Held in the cache, current or stale.
    bool cached(int n) const;
    // Held, and its bitmap shows the current composition.
    bool current(int n) const;
    // Held (current) or dropped.
    void set_cached(int n, bool cached);
    // Held, to be drawn before its pixels are used.
    void set_stale(int n);
    // The smallest and largest cached page; both 0 when none is cached.
    int min_cached() const;
    int max_cached() const;
    int cached_count() const;
    // The plan for page n (1 … count) that is not cached.
    page_demand_plan plan_on_demand(int n) const;

  private:
    enum : uint8_t { kNotHeld = 0, kCurrent = 1, kStale = 2 };
    std::vector<uint8_t> states_;
};

// One page in the visible part of the page area: its number (1-based), the
// part of its bitmap to show and where it goes on the screen (pixels,
// left/top inclusive, right/bottom exclusive).
struct visible_page {
    int page = 0;
    int src_left = 0, src_top = 0, src_right = 0, src_bottom = 0;
    int dst_left = 0, dst_top = 0, dst_right = 0, dst_bottom = 0;
};

// The geometry of the page area for one paint (`CDocArea::Paint`).
struct page_area_geometry {
    // Input: the area (pixels), the page size (1/100 pt), page count, zoom,
    // display state and the scroll position (clamped here).
    int area_left = 0, area_top = 0, area_right = 0, area_bottom = 0;
    int32_t page_width = 0, page_height = 0;
    int page_count = 0;
    float zoom = 1.0f;
    int display_state = 2;
    int scroll_x = 0, scroll_y = 0;
    // Output: the page column's size (pixels) and the page rectangle: the
    // column placed in the area (centred unless the problem view shows),
    // before scrolling.
    int column_width = 0, column_height = 0;
    int page_left = 0, page_top = 0, page_right = 0, page_bottom = 0;
};

// Clamps the scroll position and places the page rectangle.
void layout_page_area(page_area_geometry& g);
// `ListVisiblePages`: the pages that lie in the visible part of the column
// (at most 100), in page order, each with the bitmap part shown and its place
// on the screen (scroll taken off).
std::vector<visible_page> ListVisiblePages(const page_area_geometry& g);
// The page column point (1/100 pt) under a screen point of the page area,
// for hit-testing; false outside the pages' horizontal extent.
bool screen_to_column(const page_area_geometry& g, int x, int y, int32_t& px, int32_t& py);

// The ticks of a ruler: tick m at origin + trunc(zoom × 3.7905 × m) pixels,
// 10 long at multiples of 10, 7 at multiples of 5, else 4; ticks before start
// are skipped and the list ends at end. Where millimetres lie closer than
// three pixels only every 5th (10th, 50th, 100th) is given, the lengths
// counted in tens of the marked unit from 10 mm on.
struct ruler_tick {
    int pos = 0;
    int length = 0;
};
std::vector<ruler_tick> ruler_ticks(int origin, int start, int end, float zoom);
