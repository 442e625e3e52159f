// The property bar's page bookkeeping without its windows: which pages
// show, how the shown pages stack top to bottom, how much room the header
// and the stacked pages need, and where the 5-pixel line scrolling of the
// bar lands.
//
// The bar keeps two ordered lists over one page table: the selection pages,
// offered every selection change, and the controller pages, offered every
// tool change. A page may stand in both lists; it is then stacked once, at
// its place among the selection pages.
#pragma once

#include <functional>
#include <vector>

struct zv_bar_page {
    bool exists = true;  // its window was made; an absent one never shows
    bool visible = false;
    bool placed = false;
    int width = 0, height = 0;  // the page's own client size
    int x = 0, y = 0;           // where the stacking put it
};

struct zv_bar_pages {
    std::vector<zv_bar_page> pages;
    std::vector<int> selection;   // indices into pages, in list order
    std::vector<int> controller;  // indices into pages, in list order
};

// Asks each page of a list (answer(index) nonzero: shown) and clears its
// placed mark; an absent page is asked nothing and stays hidden.
void zv_offer_pages(zv_bar_pages& bar, const std::vector<int>& list, const std::function<int(int)>& answer);

// Stacks the visible pages from y = 0: the selection pages, then the
// controller pages not placed yet. Hidden pages do not move. Returns the
// stacked height.
int zv_stack_pages(zv_bar_pages& bar);

// The height the header with the buttons needs at a screen resolution.
int zv_bar_header_height(int logical_dpi);

// The scroll bar for content of height h in a bar of an available height.
struct zv_bar_scroll {
    bool shown = false;    // the vertical scroll bar is needed
    int needed = 0;        // header plus content
    int range_max = 0;     // range 0 .. needed - 1
    int page = 0;          // the available height
    int position = 0;      // the scroll position after the layout
    int scrolled_back = 0; // pixels the content moves back down (fits again)
};
zv_bar_scroll zv_lay_out_bar(int content_height, int available_height, int logical_dpi, int scroll_position);

enum class zv_scroll_code { line_up, line_down, page_up, page_down, top, bottom, thumb_track, thumb_position, end_scroll };

// The scroll position a scroll request moves to. Lines move 5 pixels; the
// position never leaves 0 .. range_max - page + 1, the range a scroll bar
// can show.
int zv_scroll_target(zv_scroll_code code, int position, int range_max, int page, int track);
