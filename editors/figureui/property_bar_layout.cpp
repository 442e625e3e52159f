/*
 * Decides which pages of a bar show, stacks them from the top and works out how the bar scrolls.
 * zv_offer_pages sets the visibility that zv_stack_pages reads, so pages are offered before they
 * are stacked. The height the stack returns serves as the content height of zv_lay_out_bar.
 */
#include "editors/figureui/property_bar_layout.h"

#include <algorithm>
#include <cmath>

void zv_offer_pages(zv_bar_pages& bar, const std::vector<int>& list, const std::function<int(int)>& answer) {
    for (int index : list) {
        zv_bar_page& page = bar.pages[index];
        page.placed = false;
        // A page that does not exist is not asked about and keeps its old visible flag.
        if (!page.exists)
            continue;
        page.visible = answer(index) != 0;
    }
}

int zv_stack_pages(zv_bar_pages& bar) {
    for (auto& page : bar.pages)
        page.placed = false;
    int y = 0;
    auto place = [&](int index) {
        zv_bar_page& page = bar.pages[index];
        // The placed test lets a page named in both lists take space once, at its first position.
        if (!page.exists || !page.visible || page.placed)
            return;
        page.x = 0;
        page.y = y;
        page.placed = true;
        y += page.height;
    };
    for (int index : bar.selection)
        place(index);
    for (int index : bar.controller)
        place(index);
    return y;
}

int zv_bar_header_height(int logical_dpi) {
    return static_cast<int>(std::lround(56.0 * logical_dpi / 96.0));
}

zv_bar_scroll zv_lay_out_bar(int content_height, int available_height, int logical_dpi, int scroll_position) {
    zv_bar_scroll s;
    s.needed = content_height + zv_bar_header_height(logical_dpi);
    s.page = available_height;
    if (available_height >= s.needed) {
        s.scrolled_back = scroll_position;
        s.position = 0;
        return s;
    }
    s.shown = true;
    s.range_max = s.needed - 1;
    // With 556 needed and 300 available, range_max is 555 and the last position 256, where the
    // view ends exactly with the content.
    s.position = std::clamp(scroll_position, 0, std::max(0, s.range_max - s.page + 1));
    return s;
}

int zv_scroll_target(zv_scroll_code code, int position, int range_max, int page, int track) {
    const int last = std::max(0, range_max - page + 1);
    int target = position;
    switch (code) {
    case zv_scroll_code::line_up:
        if (position > 0)
            target = position - 5;
        break;
    case zv_scroll_code::line_down:
        if (position <= range_max - page)
            target = position + 5;
        break;
    case zv_scroll_code::page_up:
    case zv_scroll_code::top:
        target = 0;
        break;
    case zv_scroll_code::page_down:
    case zv_scroll_code::bottom:
        target = range_max - page;
        break;
    case zv_scroll_code::thumb_track:
    case zv_scroll_code::thumb_position:
        target = track;
        break;
    case zv_scroll_code::end_scroll:
        break;
    }
    // Steps may overshoot: a line up from 3 gives -2, held to 0 here.
    return std::clamp(target, 0, last);
}
