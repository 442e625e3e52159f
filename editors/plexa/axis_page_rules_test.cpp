// The axis page's rules: the corrections while a range or unit length is
// typed, the step lists read and shown, the up-down steps and the school
// type's defaults.
#include "editors/plexa/axis_page_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(AxisPageRules, FieldsAreCorrectedWhileTyped) {
    struct row {
        axis_field field;
        const char* text;
        double other, range;
        int32_t edge;
        std::optional<std::string> out;
    };
    const row rows[] = {
        {axis_field::x_max, "3", -5, 0, 0, std::nullopt},
        {axis_field::x_max, "-7", -5, 0, 0, "-4"},
        {axis_field::x_max, "150", -5, 0, 0, "100"},
        {axis_field::x_max, "-", -5, 0, 0, std::nullopt},
        {axis_field::x_min, "1", 0.5, 0, 0, "-0.5"},
        {axis_field::x_min, "2", 5, 0, 0, "0"},
        {axis_field::x_min, "-120", 5, 0, 0, "-100"},
        {axis_field::y_min, "-", 0.5, 0, 0, std::nullopt},
        {axis_field::x_min, "-", 0.5, 0, 0, "-0.5"},
        // The unit length: the axis must end before 200 mm.
        {axis_field::x_unit, "3", 0, 10, 0, std::nullopt},
        {axis_field::x_unit, "30", 0, 10, 0, "20.000000"},
        {axis_field::x_unit, "0.55", 0, 10, 0, "0.6"},
        {axis_field::x_unit, "0.0", 0, 10, 0, "0.1"},
        {axis_field::x_unit, "12.", 0, 10, 0, "12.0"},
        {axis_field::x_unit, "0", 0, 10, 0, std::nullopt},
        {axis_field::x_unit, "-", 0, 10, 0, "0.1"},
        {axis_field::x_unit, "25.5", 0, 10, 0, "20.0"},
        {axis_field::y_unit, "9", 0, 10, 12000, "8.000000"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(axis_correct_field(r.field, r.text, r.other, r.range, r.edge), r.out);
    }
}

TEST(AxisPageRules, StepListsReadAndShowTheirValues) {
    axis_page_controls c;
    c.tick_x = 11;  // 90°
    ZmAxisRange r = axis_read_controls(c);
    EXPECT_DOUBLE_EQ(r.xTickStep, kZmAxisPi / 2);
    EXPECT_EQ(r.xInDegrees, 1);
    axis_page_controls shown;
    shown.tick_x = 0;
    axis_load_controls(r, shown);
    EXPECT_EQ(shown.tick_x, 11);
    r.xInDegrees = 0;
    axis_load_controls(r, shown);
    EXPECT_EQ(shown.tick_x, 9);  // π/2
    // A step of no list entry leaves the list as it was.
    r.xTickStep = 3;
    r.yGridStep = 3;
    shown.tick_x = 4;
    shown.grid_y = 2;
    axis_load_controls(r, shown);
    EXPECT_EQ(shown.tick_x, 4);
    EXPECT_EQ(shown.grid_y, 2);
    // The imaginary unit and no choice at all.
    c.tick_y = 9;
    c.tick_x = -1;
    r = axis_read_controls(c);
    EXPECT_EQ(r.yImaginary, 1);
    EXPECT_DOUBLE_EQ(r.yTickStep, 2);
    EXPECT_DOUBLE_EQ(r.xTickStep, 0.1);
    axis_load_controls(r, shown);
    EXPECT_EQ(shown.tick_y, 9);
    // Unit lengths of 0 are 0.1 unless read as typed; fields show "%g".
    c.x_unit = "0";
    EXPECT_DOUBLE_EQ(axis_read_controls(c).xScale, 0.1);
    EXPECT_DOUBLE_EQ(axis_read_controls(c, true).xScale, 0);
    r.xFrom = -2.5;
    axis_load_controls(r, shown);
    EXPECT_EQ(shown.x_min, "-2.5");
}

TEST(AxisPageRules, UpDownStepsAndSchoolDefaults) {
    EXPECT_EQ(axis_step_field(axis_field::x_min, "0", 1), "0");
    EXPECT_EQ(axis_step_field(axis_field::x_min, "-5", 1), "-4.9");
    EXPECT_EQ(axis_step_field(axis_field::x_max, "0", -1), "0");
    EXPECT_EQ(axis_step_field(axis_field::x_unit, "0.1", -1), "0.1");
    EXPECT_EQ(axis_step_field(axis_field::y_unit, "5", 1), "5.1");
    axis_page_controls c;
    axis_school_reset(3, c);
    EXPECT_EQ(c.grid_shown, 1);
    EXPECT_EQ(c.frame_shown, 1);
    EXPECT_EQ(c.arrows, 1);
    axis_school_reset(2, c);
    EXPECT_EQ(c.grid_shown, 0);
    EXPECT_EQ(c.arrows, 0);
    EXPECT_EQ(c.show_numbers, 0);
}

}  // namespace
