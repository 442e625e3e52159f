/*
 * Tests the correction of typed sizes and the contents of the palette page table. The first test
 * gives each typed text a fresh mark, while the second carries one mark through several calls to
 * show how the check ignores its own change. The last walks the controls of each listed page and
 * compares them with the page's size and expected button count.
 */
#include "editors/formula/input/palette_pages.h"

#include <gtest/gtest.h>

#include <set>

TEST(SizeBoxes, TypedSizesAreCorrectedAsTheBoxesRulesSay) {
    struct row {
        int box;
        const char* typed;
        const char* sent;
    };
    // The same text can fare differently by box: "15" is cut to "10" in 2210 but stands in 2213,
    // whose range goes up to 20. "00" stands because the minimum is tested for one-character texts
    // only.
    const row rows[] = {
        {2210, "0", "4"},   {3108, "1", "4"},  {2210, "15", "10"}, {2213, "15", "15"}, {2213, "25", "20"},
        {2214, "12", "4"},  {2103, "00", "00"}, {2103, "", ""},     {2209, "3", "3"},   {3104, "10", "10"},
        {3106, "11", "10"}, {2103, "9", "9"},  {3108, "2", "2"},
    };
    for (const row& r : rows) {
        const zv_size_box* box = zv_find_size_box(r.box);
        ASSERT_NE(box, nullptr) << r.box;
        std::string text = r.typed;
        int mark = 0;
        EXPECT_TRUE(zv_check_size_box(*box, text, mark)) << r.box << " " << r.typed;
        EXPECT_EQ(text, r.sent) << r.box << " " << r.typed;
        // The mark must be set exactly when the text was changed.
        EXPECT_EQ(mark, std::string(r.typed) != r.sent) << r.box << " " << r.typed;
    }
    EXPECT_EQ(zv_find_size_box(2200), nullptr);
}

TEST(SizeBoxes, TheChangeTheCheckMakesIsSentOnce) {
    const zv_size_box* box = zv_find_size_box(2210);
    std::string text = "15";
    int mark = 0, sent = 0;
    if (zv_check_size_box(*box, text, mark)) ++sent;  // the typed text
    if (zv_check_size_box(*box, text, mark)) ++sent;  // the box's own change to "10"
    // The second call only cleared the mark, so it did not count.
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(text, "10");
    EXPECT_EQ(mark, 0);
    // "10" is within the range and the mark is clear, so this call sends the text unchanged.
    if (zv_check_size_box(*box, text, mark)) ++sent;  // the next real change
    EXPECT_EQ(sent, 2);
}

TEST(PalettePages, EveryPageHasItsButtonsOnceAndInsideItsTemplate) {
    struct row {
        const char* page;
        int program;
        int buttons;
    };
    const row rows[] = {
        {"ZvNumSymbolMath", 0, 61},      {"ZvNumSymbolFigure", 0, 28},       {"ZvNumNumericString", 0, 26},
        {"ZvNumSymbolMathEx", 0, 10},    {"ZvNumSymbolMathJunior", 0, 34},   {"ZvNumSymbolFigureJunior", 0, 20},
        {"ZvNumSymbolSience", 0, 53},    {"ZvNumSymbolMathSience", 0, 25},   {"ZvNumSymbolFigureSience", 0, 16},
        {"ZvNumSymbolUnitSience", 0, 47}, {"ZvNumAlpabet", 0, 52},           {"ZvNumString", 0, 48},
        {"ZvNumMarkSheet", 0, 64},       {"ZvNumSymbolMath", 1, 55},         {"ZvNumSymbolFigure", 1, 28},
        {"ZvNumNumericString", 1, 15},   {"ZvNumSymbolMathEx", 1, 8},        {"ZvNumSymbolMathJunior", 1, 33},
        {"ZvNumSymbolFigureJunior", 1, 20},
    };
    for (const row& r : rows) {
        const zv_palette_page* page = zv_find_palette_page(r.page, r.program);
        // Stops the test on a missing page, since the pointer is followed below.
        ASSERT_NE(page, nullptr) << r.page;
        int buttons = 0;
        std::set<int> ids;
        for (const zv_palette_control& c : zv_palette_page_controls(*page)) {
            // Size boxes, up-down controls and check boxes stay out of the count.
            if (c.kind == kZvPaletteIconButton || c.kind == kZvPaletteTextButton) ++buttons;
            // Group boxes and statics share id 0, so they would fail the test for repeated ids.
            if (c.id) {
                EXPECT_TRUE(ids.insert(c.id).second) << r.page << " " << c.id;
            }
            if (r.program == 0) {  // the figure editor's copies keep the places of their pages
                EXPECT_LE(c.x + c.width, page->width) << r.page << " " << c.id;
                EXPECT_LE(c.y + c.height, page->height) << r.page << " " << c.id;
            }
        }
        EXPECT_EQ(buttons, r.buttons) << r.page;
    }
    // The figure editor's pages lack what they lack.
    const zv_palette_page* figure = zv_find_palette_page("ZvNumSymbolMath", 1);
    for (const zv_palette_control& c : zv_palette_page_controls(*figure))
        EXPECT_TRUE(c.id != 2514 && c.id != 3380) << c.id;
    EXPECT_EQ(figure->template_id, 195);
    EXPECT_EQ(zv_find_palette_page("ZvNumSymbolMathEx", 1)->template_id, 539);
}
