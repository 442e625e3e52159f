// The property bar's visibility, stacking and scrolling.
#include <gtest/gtest.h>

#include "editors/figureui/property_bar_layout.h"

namespace {

// Pages 0..3: 0 and 1 are selection pages, 1, 2 and 3 controller pages
// (1 stands in both lists), heights 100, 40, 30, 20.
zv_bar_pages four_pages() {
    // A y of -1 can't come from stacking, which starts at 0, so a page that still has it
    // afterwards was not moved.
    zv_bar_pages bar;
    for (int h : {100, 40, 30, 20})
        bar.pages.push_back({.exists = true, .visible = false, .placed = false, .width = 150, .height = h, .x = 0, .y = -1});
    bar.selection = {0, 1};
    // The tool list runs 3, 1, 2, not in index order, so a stacking that followed page indices
    // would give other positions.
    bar.controller = {3, 1, 2};
    return bar;
}

}  // namespace

// Page 1 is asked twice, and the later answer decides. In the last case the selection hides it and
// the tool shows it, yet it stands at 100, right below page 0, and page 2 follows at 100 + 40 =
// 140, for a height of 170.
TEST(PropertyBarLayout, ShownPagesStackInListOrderAPageInBothListsOnceAtItsSelectionPlace) {
    struct {
        const char* what;
        std::vector<int> selection_answers;   // per selection page
        // In the order of the controller list, so {1, 0, 1} shows pages 3 and 2 and hides page 1.
        std::vector<int> controller_answers;  // per controller page
        std::vector<int> shown_y;             // -1: hidden and not moved
        int height;
    } cases[] = {
        {"nothing shown", {0, 0}, {0, 0, 0}, {-1, -1, -1, -1}, 0},
        {"empty selection: tool pages move up", {0, 0}, {1, 0, 1}, {-1, -1, 20, 0}, 50},
        {"page in both lists", {1, 1}, {1, 1, 0}, {0, 100, -1, 140}, 160},
        {"shown by the tool only keeps its selection place", {1, 0}, {0, 1, 1}, {0, 100, 140, -1}, 170},
    };
    for (const auto& c : cases) {
        zv_bar_pages bar = four_pages();
        // The answers are used up in the order of asking, whatever index is passed, so a list
        // asked out of order would also fail. The counter must start again for the second list.
        size_t i = 0;
        zv_offer_pages(bar, bar.selection, [&](int) { return c.selection_answers[i++]; });
        i = 0;
        zv_offer_pages(bar, bar.controller, [&](int) { return c.controller_answers[i++]; });
        EXPECT_EQ(zv_stack_pages(bar), c.height) << c.what;
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(bar.pages[p].visible ? bar.pages[p].y : -1, c.shown_y[p]) << c.what << " page " << p;
            // The placed mark must be set for the shown pages alone; a mark left over on a hidden
            // page would fail here.
            EXPECT_EQ(bar.pages[p].placed, c.shown_y[p] >= 0) << c.what << " page " << p;
        }
    }
}

// Page 3 heads the controller list but gets no question, so two are asked. Pages 1 and 2 stack to
// 40 + 30 = 70; page 0 was not offered and keeps its initial hidden state.
TEST(PropertyBarLayout, AnAbsentPageIsNeverAskedNorShown) {
    zv_bar_pages bar = four_pages();
    bar.pages[3].exists = false;
    int asked = 0;
    zv_offer_pages(bar, bar.controller, [&](int) { ++asked; return 1; });
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(bar.pages[3].visible);
    EXPECT_EQ(zv_stack_pages(bar), 70);
    EXPECT_EQ(bar.pages[3].y, -1);
}

// At 96 dpi the header takes 56, so content of 344 fills 400 exactly and 345 needs 401, giving
// range_max 400. When the content fits again, the old position of 35 comes back as scrolled_back.
// When it still doesn't fit, a position of 500 is cut to 655 - 400 + 1 = 256.
TEST(PropertyBarLayout, TheScrollBarShowsOnlyWhenTheContentDoesNotFit) {
    EXPECT_EQ(zv_bar_header_height(96), 56);
    EXPECT_EQ(zv_bar_header_height(144), 84);
    struct {
        int content, available, dpi, position;
        bool shown;
        int range_max, page, new_position, scrolled_back;
    } cases[] = {
        {300, 400, 96, 0, false, 0, 400, 0, 0},
        {344, 400, 96, 35, false, 0, 400, 0, 35},   // fits exactly again: back to the top
        {345, 400, 96, 0, true, 400, 400, 0, 0},    // one pixel too tall
        {600, 400, 96, 100, true, 655, 400, 100, 0},
        {600, 400, 144, 20, true, 683, 400, 20, 0},
        {600, 400, 96, 500, true, 655, 400, 256, 0},  // the content shrank under the position
    };
    for (const auto& c : cases) {
        zv_bar_scroll s = zv_lay_out_bar(c.content, c.available, c.dpi, c.position);
        EXPECT_EQ(s.shown, c.shown) << c.content << "/" << c.available;
        EXPECT_EQ(s.range_max, c.range_max) << c.content << "/" << c.available;
        EXPECT_EQ(s.page, c.page) << c.content << "/" << c.available;
        EXPECT_EQ(s.position, c.new_position) << c.content << "/" << c.available;
        EXPECT_EQ(s.scrolled_back, c.scrolled_back) << c.content << "/" << c.available;
    }
}

// Page down and bottom land on 255, while line steps and the thumb can reach 256. The track value
// counts for the two thumb codes only, and end_scroll leaves the position as it is.
TEST(PropertyBarLayout, ScrollRequestsMoveByFivePixelLinesWithinTheRange) {
    // range 0..655, page 400: the last position is 256.
    struct {
        zv_scroll_code code;
        int position, track, target;
    } cases[] = {
        {zv_scroll_code::line_down, 0, 0, 5},
        {zv_scroll_code::line_down, 250, 0, 255},
        {zv_scroll_code::line_down, 255, 0, 256},  // the last step stops at the end
        {zv_scroll_code::line_down, 256, 0, 256},
        {zv_scroll_code::line_up, 10, 0, 5},
        {zv_scroll_code::line_up, 3, 0, 0},        // never above the top
        {zv_scroll_code::line_up, 0, 0, 0},
        {zv_scroll_code::page_up, 120, 0, 0},
        {zv_scroll_code::top, 120, 0, 0},
        {zv_scroll_code::page_down, 0, 0, 255},
        {zv_scroll_code::bottom, 0, 0, 255},
        {zv_scroll_code::thumb_track, 0, 77, 77},
        {zv_scroll_code::thumb_position, 0, 999, 256},
        {zv_scroll_code::end_scroll, 42, 0, 42},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zv_scroll_target(c.code, c.position, 655, 400, c.track), c.target)
            << static_cast<int>(c.code) << " from " << c.position;
}
