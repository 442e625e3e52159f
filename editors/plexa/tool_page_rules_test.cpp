/*
 * Checks the tool page rules by calling them directly with sizes, typed text and heights, with no
 * page or window involved. The cases sit mostly at the edges: the last slider position, sizes
 * without a button, empty fields, and numbers just inside and outside a range.
 */
#include "editors/plexa/tool_page_rules.h"

#include <gtest/gtest.h>

TEST(ToolPageRules, MarkSizesAndPointSizeButtons) {
    // Going from position to size and back must give the same position, which also requires that
    // the five sizes differ.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(zv_mark_position_of_size(zv_mark_size_of_position(i)), i);
    }
    EXPECT_EQ(zv_mark_size_of_position(4), 1300);
    EXPECT_EQ(zv_mark_position_of_size(500), -1);
    // 120 is the fourth size, index 3, so its button is 1042 + 3.
    EXPECT_EQ(zv_size_button_of(120), 1045);
    EXPECT_EQ(zv_size_button_of(300), 1049);
    EXPECT_EQ(zv_size_button_of(100), 0);
    EXPECT_EQ(zv_point_icon(2, 3), 171);
    EXPECT_EQ(zv_point_icon(3, 7), 183);
    EXPECT_EQ(zv_point_icon(4, 0), 0);
}

TEST(ToolPageRules, FieldsRewrittenAsTheTeacherTypes) {
    struct row {
        // Holding the rule as a function pointer lets one table drive three functions.
        zv_field_value (*rule)(std::string_view);
        const char* text;
        int value;
        const char* rewrite;  // null: the text stays
    } rows[] = {
        {zv_ratio_term, "", 1, "1"},        {zv_ratio_term, "0", 1, "1"},
        {zv_ratio_term, "7", 7, nullptr},   {zv_ratio_term, "50", 50, nullptr},
        // Past the up-down's range, and past int: the term stays 50.
        {zv_ratio_term, "51", 50, "50"},    {zv_ratio_term, "99999999999", 50, "50"},
        {zv_ratio_term, "-3", 1, "1"},      {zv_polygon_vertices, "", 5, "5"},
        {zv_polygon_vertices, "7", 7, nullptr}, {zv_grid_cell_mm, "0", 1, "1"},
        {zv_grid_cell_mm, "9", 9, nullptr}, {zv_grid_cell_mm, "250", 200, "200"},
        {zv_grid_cell_mm, "", 1, "1"},      {zv_grid_cell_mm, "15", 15, nullptr},
        {zv_grid_cell_mm, "200", 200, nullptr},
    };
    for (const row& r : rows) {
        const zv_field_value v = r.rule(r.text);
        EXPECT_EQ(v.value, r.value) << r.text;
        EXPECT_EQ(v.rewrite.has_value(), r.rewrite != nullptr) << r.text;
        // Both are tested first, so a mismatch already reported above does not dereference an
        // empty optional or a null pointer.
        if (r.rewrite && v.rewrite) EXPECT_EQ(*v.rewrite, r.rewrite);
    }
}

TEST(ToolPageRules, FontHeightsRoundAsMulDiv) {
    // 960 / 72 is 13.33 and gives 13, and 13 x 72 / 96 is 9.75 and gives 10, so this height
    // survives the round trip.
    EXPECT_EQ(zv_font_height_to_device(-10, 96), -13);
    EXPECT_EQ(zv_font_height_to_points(-13, 96), -10);
    EXPECT_EQ(zv_font_height_to_device(-9, 96), -12);
    // -1.5 goes to -2, away from zero, where plain integer division would give -1.
    EXPECT_EQ(zv_mul_div(-3, 1, 2), -2);
    EXPECT_EQ(zv_mul_div(5, 1, 0), 0);
}

TEST(ToolPageRules, HalfTypedNumberLineValuesWait) {
    EXPECT_FALSE(zv_number_line_bound_ready(""));
    EXPECT_FALSE(zv_number_line_bound_ready("-"));
    EXPECT_TRUE(zv_number_line_bound_ready("-1"));
    EXPECT_FALSE(zv_number_line_unit_ready("2."));
    EXPECT_TRUE(zv_number_line_unit_ready("2.5"));
    EXPECT_FALSE(zv_number_line_interval_ready("0"));
    EXPECT_TRUE(zv_number_line_interval_ready("0.5"));
    EXPECT_EQ(zv_first_character("ab"), "a");
    EXPECT_EQ(zv_first_character("\x82\x60\x82\x61"), "\x82\x60");
    EXPECT_EQ(zv_first_character(""), "");
}
