// Recognisers of a problem number mark typed as plain markup at the start of
// a frame text, one per shape the worksheet builder writes: a numeral in
// brackets (three font elements around the brackets and the digits), in a
// double box (`kakomi frame="double"`) and enclosed in a symbol (`enc`).
// Each returns 1 with the UTF-16 indexes of the mark's first and last
// character when the text begins with a mark of its shape, else 0. The end
// is the character before the next tag behind the mark's last font element.
#pragma once

#include <string_view>

int find_bracket_number_mark(std::u16string_view text, int& start, int& end);
int find_boxed_number_mark(std::u16string_view text, int& start, int& end);
int find_enclosed_number_mark(std::u16string_view text, int& start, int& end);
