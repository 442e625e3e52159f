// The rules of the tool pages of the property bar as plain functions: the
// mark sizes of the size slider, the point sizes of the size buttons, how
// the ratio, vertex-count and cell-size fields are rewritten as the teacher
// types, font heights between points and a device's units, and the
// half-typed values of the number-line page that wait until complete.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// ---- the mark size slider ----
inline constexpr int kZvMarkSizes[] = {300, 400, 600, 900, 1300};
// The size of a slider position (0 to 4; others clamp).
int zv_mark_size_of_position(int position);
// The position of a size, or -1 when the size is not one of the five.
int zv_mark_position_of_size(int32_t size);

// ---- the point and spray size buttons (1042 to 1049) ----
inline constexpr int kZvFirstSizeButton = 1042;
inline constexpr int kZvPointSizes[] = {38, 50, 80, 120, 150, 190, 250, 300};
// The button of a size, or 0 when the size has none.
int zv_size_button_of(int32_t size);
// The icon of button i (0 to 7) for a point kind (1 black, 2 white, 3
// cross); 0 for another kind.
int zv_point_icon(int kind, int i);

// A field's value after a change, and the text that replaces the field's
// when the page rewrites it (none: the text stays).
struct zv_field_value {
    int value = 0;
    std::optional<std::string> rewrite;
};

// A ratio term m or n: read as atoi does, then kept within 1 to 50 (the
// up-down's range; an emptied field or "0" becomes "1").
zv_field_value zv_ratio_term(std::string_view text);
// The regular polygon's vertex count: atoi; 0 (an empty field) becomes 5.
zv_field_value zv_polygon_vertices(std::string_view text);
// The grid cell in millimetres: a single character is its digit, "0"
// becoming "1"; a longer or empty text is its number within 1 to 200, 0
// becoming "1" and more than 200 "200".
zv_field_value zv_grid_cell_mm(std::string_view text);

// MulDiv: a·b / c rounded half away from zero, as the platform's does; 0
// for c = 0.
int32_t zv_mul_div(int32_t a, int32_t b, int32_t c);
// A font height in points (negative, as the figures store it) on a device
// of so many pixels per inch, and back.
int32_t zv_font_height_to_device(int32_t points, int dpi);
int32_t zv_font_height_to_points(int32_t device, int dpi);

// ---- the number-line page ----
// A bound can be applied: neither empty nor a lone "-".
bool zv_number_line_bound_ready(std::string_view text);
// The unit length can be applied: not empty and not ending in ".".
bool zv_number_line_unit_ready(std::string_view text);
// The tick interval can be applied: not empty, not "0", not ending in ".".
bool zv_number_line_interval_ready(std::string_view text);
// The guide letter kept when the field is left: the first character (both
// bytes of a double-byte one).
std::string zv_first_character(std::string_view sjis);
