// Lengths of the composition engine and the main program's layout: signed
// 32-bit integers in 1/100 point (10.5 pt is 1050; A4 is 59541 x 84207).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Unit codes of length texts.
enum : int {
    UNIT_PX = 1,
    UNIT_PT = 2,
    UNIT_PC = 3,
    UNIT_IN = 4,
    UNIT_MM = 5,
    UNIT_CM = 6,
    UNIT_Q = 7,
    UNIT_EM = 8,  // also "zw"
    UNIT_EN = 9,  // also "hw"
};

struct page_size {
    int32_t width = 0;
    int32_t height = 0;
};

// A length text ("10.5pt", "-7.5mm", "2em") in 1/100 point. An empty unit
// means default_unit; em and en count from font_size (1/100 pt), or as points
// when it is 0. Returns -1 for a malformed number, an unknown unit or a value
// outside 32 bits (note that -1 is also the length of -0.01pt).
int32_t parse_length(std::string_view text, int32_t font_size, std::string_view default_unit);

// A decimal number without sign ("10.5", ".5", "12") in thousandths; digits
// after the third fraction digit are dropped. Returns 0, or -1 when the text
// is not such a number or its value does not fit in 64 bits.
int parse_number(int64_t& value, std::string_view text);

// The unit code of a unit name (ASCII case folded), or -1.
int parse_unit(std::string_view name);

// The page size of a print style's paper name ("A4", "B5", "800*600" in
// pixels); unknown names give 59500 x 84200. Orientation 2 is landscape.
// Always returns 0.
int get_page_size(page_size& size, std::string_view paper, int orientation);

// The page size of a named paper for the settings dialogs and the view; any
// name it does not know is A4.
void get_paper_size(page_size& size, std::string_view paper, int orientation);

// Returns 1 and stores the value, or 0 (value untouched) for an empty text or
// one with a character outside "0123456789.-".
int text_to_float(float& value, std::string_view text);

// The C library's decimal-to-float conversion (leading blanks, a sign, as
// much as forms a number; 0 when nothing does) in the "C" locale, whatever
// the locale of the program (Qt sets it from the environment).
double c_strtod(const std::string& s);

// The C library's decimal-to-integer conversion: blanks, a sign, the leading
// digits; 0 when there are none. Saturates at the 32-bit range.
int32_t c_atoi(std::string_view s);

// A style number (already scaled to its unit) cut toward zero to an integer,
// held to the int32 range; 0 for a value that is not a number. A style file
// may hold any number, and a conversion out of range has no defined result.
int32_t style_number_to_int(double value);

// "%.4f" without trailing zeros or a trailing point: 10.5, 12, 0.125.
std::string float_to_str(float value);

// Split a text at a separator into at most max_count numbers. Returns the count,
// or -1 for more pieces than max_count or (floats only) a piece that is not a
// number, an empty piece included. Integer pieces convert their leading digits,
// 0 when there are none.
int split_floats(std::vector<float>& values, std::string_view text, int max_count, char separator);
int split_ints(std::vector<int32_t>& values, std::string_view text, int max_count, char separator);
