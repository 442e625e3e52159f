// The rules of the axis settings page: the values its controls stand for
// (step lists, visibility lists, the check boxes), read into an axis
// settings record and shown from one; the corrections of the range and
// unit-length fields while the teacher types, the up-down steps, and the
// school type's defaults. The page window holds only the controls.
#pragma once

#include <optional>
#include <string>

#include "editors/figure/graphs/axis.h"

// What the page's controls hold, as plain values.
struct axis_page_controls {
    int show_numbers = 0, show_ticks = 0, arrows = 1, letters = 1;
    int axis_colour_index = 0, tick_colour_index = 0, grid_colour_index = 0, frame_colour_index = 0;
    gdi_color axis_colour = 0, tick_colour = 0, grid_colour = 0, frame_colour = 0;
    int grid_shown = 0, frame_shown = 0;  // 0 "表示", 1 "非表示"; -1 nothing chosen
    // Step list positions. The ticks start at 1, as the grid does: with the
    // first range of -5 to 5 the multiples of 5 lie only on the edges,
    // where no tick or number is drawn, and the first axes would show none.
    int grid_x = 3, grid_y = 3, tick_x = 3, tick_y = 3;
    std::string x_min = "-5", x_max = "5", y_min = "-5", y_max = "5", x_unit = "5", y_unit = "5";
    std::string x_caption = "x", y_caption = "y";
};

// The six numeric fields.
enum class axis_field { x_min, x_max, y_min, y_max, x_unit, y_unit };

// The number of a field's text as the C library's atof reads it.
double axis_atof(const std::string& text);
// "%g", "%f" and "%.1f" of a number.
std::string axis_format_g(double v);
std::string axis_format_f(double v);
std::string axis_format_1(double v);

// The item texts of the step lists.
const std::vector<const char*>& axis_grid_x_items();
const std::vector<const char*>& axis_grid_y_items();
const std::vector<const char*>& axis_tick_x_items();
const std::vector<const char*>& axis_tick_y_items();

// The record the controls give (unit lengths of 0 are 0.1 unless asked
// for as typed).
ZmAxisRange axis_read_controls(const axis_page_controls& c, bool units_as_typed = false);
// The controls showing a record: a step that is no entry of its list
// leaves that list as it was.
void axis_load_controls(const ZmAxisRange& r, axis_page_controls& c);

// The text a field is corrected to while it is typed, or none. `other` is
// the field's partner (the maximum of a minimum and the reverse); for a
// unit length `range` is |minimum| + |maximum| of its axis and `edge` the
// left (x) or top (y) edge of the selected axis (0 without one).
std::optional<std::string> axis_correct_field(axis_field f, const std::string& text, double other, double range = 0,
                                              int32_t edge = 0);
// An up-down step (delta > 0 up) of a field's text: the new text.
std::string axis_step_field(axis_field f, const std::string& text, int delta);

// The school type's defaults for a new axis: visibility and check boxes.
void axis_school_reset(int school_type, axis_page_controls& c);
