/*
 * Checks the size conversions against worked rows, then the size list and the style and colour
 * tables. Inverse functions are run against each other, so a change to one side alone tends to
 * fail here.
 */
#include "editors/figureui/font_choice.h"

#include <gtest/gtest.h>

TEST(FontChoice, SizesHeightsAndTextsGoBothWays) {
    struct row {
        int tenths, dpi;
        int32_t height;
        const char* text;
    } rows[] = {
        {105, 96, -14, "10.5"}, {120, 96, -16, "12"}, {90, 96, -12, "9"}, {100, 600, -83, "10"}, {720, 96, -96, "72"},
    };
    for (const row& r : rows) {
        EXPECT_EQ(zv_font_height_of_size(r.tenths, r.dpi), r.height) << r.tenths;
        EXPECT_EQ(zv_font_size_text(r.tenths), r.text);
        EXPECT_EQ(zv_font_size_of_text(r.text), r.tenths);
    }
    // A height holds whole pixels, so the way back must round: 83 at 600 is 9.96 points, taken as
    // 100.
    EXPECT_EQ(zv_font_size_of_height(-14, 96), 105);
    EXPECT_EQ(zv_font_size_of_height(16, 96), 120);
    EXPECT_EQ(zv_font_size_of_height(-83, 600), 100);
    // "99999" is all digits but exceeds the whole-point limit of 1638.
    for (const char* bad : {"", "abc", "1..2", "-3", "12pt", "99999"})
        EXPECT_EQ(zv_font_size_of_text(bad), 0) << bad;
    EXPECT_EQ(zv_font_size_of_text(" 10.55 "), 105);
}

TEST(FontChoice, TheSizeListRunsFromSixToTwentyFourPointsInHalves) {
    const auto list = zv_font_size_list();
    // (240 - 60) / 5 + 1 entries, both ends included.
    ASSERT_EQ(list.size(), 37u);
    EXPECT_EQ(list.front().text, "6.0");
    EXPECT_EQ(list.back().text, "24.0");
    EXPECT_EQ(list[size_t(zv_font_size_list_index(105))].text, "10.5");
    // 61 is off the half-point step and 250 past the end.
    EXPECT_EQ(zv_font_size_list_index(61), 0);
    EXPECT_EQ(zv_font_size_list_index(250), 0);
}

TEST(FontChoice, StylesAndColours) {
    EXPECT_EQ(zv_font_colours().size(), 16u);
    EXPECT_EQ(zv_font_colours()[0].colour, 0x000000u);
    EXPECT_EQ(zv_font_colours()[9].colour, 0x0000FFu);  // red as 0x00BBGGRR
    EXPECT_EQ(zv_font_colours()[15].colour, 0xFFFFFFu);
    zm_logfont lf;
    for (int style = 0; style < 4; ++style) {
        zv_font_style_apply(style, lf);
        EXPECT_EQ(zv_font_style_of(lf.lfWeight, lf.lfItalic != 0), style);
    }
}
