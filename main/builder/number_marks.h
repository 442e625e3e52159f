// Problem number marks: a numeral in brackets, in a double box, or inside a
// square or circle, written as a short run of frame-text markup (font
// elements switching between the bracket font and the digit font, the
// brackets, the digits, an enclosure or a double box). The number style
// code is the print style's daimon-num (large problems) or shomon-num
// (sub-questions):
//
//   1 【1】  2 ［1］  3 （1）  4 〔1〕  5 《1》  6 (1)  7 [1]  (6 and 7 take
//   the digit font for the brackets)  8 □  9 ■ with white digits
//   10 double box  11 ○  0 and 12 or above: as 1
//
// The recognisers of a mark typed at the start of a frame text are in
// main/editengine/number_mark_find.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "main/editengine/number_mark_find.h"
#include "main/editengine/number_source_runs.h"

struct Mondai;

// The mark of a problem: sets the problem's number_blank (1 while numbers are
// text; the mark then shows a hyphen), takes its source number instead of
// the running number when use_source_number is 1, and returns out.
std::string& make_mondai_number(Mondai& problem, std::string& out, int32_t running, std::string_view asterisk,
                                std::u16string_view style_code, std::u16string_view bracket_font,
                                std::u16string_view digit_font, float size, int32_t use_source_number,
                                const run_flags& flags);

// The mark of a number (1 to 999; any other shows "-") in the number run of
// the print (an asterisk text adds "*"); bare while numbers are text.
// Returns out.
std::string& make_problem_number_mark(std::string_view asterisk, std::u16string_view style_code,
                                      std::string& out, int32_t number, std::u16string_view bracket_font,
                                      std::u16string_view digit_font, float size, const run_flags& flags);

// The mark of a number text (escaped, used as given), without asterisk or
// number run and with name-first font elements. Returns out.
std::string& make_number_mark_xml(std::u16string_view style_code, std::u16string_view bracket_font,
                                  std::string& out, std::string_view number_text,
                                  std::u16string_view digit_font, float size);
// make_number_mark_xml on a private copy of the number text.
std::string& format_number_mark(std::u16string_view style_code, std::u16string_view bracket_font,
                                std::string& out, std::string_view number_text,
                                std::u16string_view digit_font, float size);

// Appends text to buffer at index count (the buffer grows as needed),
// advances count and returns it.
int append_wide(int& count, std::u16string_view text, std::u16string& buffer);
