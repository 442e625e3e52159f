// Small string and geometry operations shared by the composer, the document
// builder and the rest of the main program. Strings are byte strings (ASCII,
// UTF-8 or Shift-JIS).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// ASCII case changes in place; every other byte stays. Return the length.
std::size_t str_to_lower(std::string& s);
std::size_t str_to_upper(std::string& s);

// A copy with ASCII letters in lower case; every other byte stays.
std::string to_lower_copy(std::string_view s);

// The value of a hexadecimal digit (either case), or -1.
int hex_digit_value(char c);

// True when the text is one or more ASCII digits (and, for eight_digits,
// exactly eight: the form of book and problem ids).
bool all_digits(std::string_view s);
bool eight_digits(std::string_view s);

// The text cut to at most max_bytes bytes without splitting a UTF-8 sequence.
std::string cut_utf8(std::string_view text, std::size_t max_bytes);

// Removes leading and trailing blanks and tabs in place.
void trim_blanks(std::string& s);

// The source with every occurrence of the search text replaced, left to right,
// non-overlapping. An empty search text leaves the text unchanged.
std::string replace_str_all(std::string_view src, std::string_view search, std::string_view replacement);

// The smallest of the four distances from a point to the corners of a
// rectangle, each truncated to an integer. A point inside the rectangle still
// gets the distance to its nearest corner.
int min_corner_distance(int x, int y, int rect_x, int rect_y, int width, int height);
