// Small operations over the UTF-16 markup texts of the edit engine's helpers:
// conversion from the engine's UTF-8, searches that answer with an index or
// -1, replacement, trimming and locale-independent fixed-point numbers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The UTF-16 form of a UTF-8 text; ok is cleared (and the result empty) when
// the text is not UTF-8 of the one- to three-byte forms.
std::u16string to_wide(std::string_view utf8, bool* ok = nullptr);
std::string to_utf8(std::u16string_view wide);

// Index of the first occurrence at or after from, or -1 (also for a from
// outside the text).
int wfind(std::u16string_view text, std::u16string_view what, int from = 0);
int wfind(std::u16string_view text, char16_t what, int from = 0);

// The start index of the last occurrence of the substring that starts before
// the position, or -1.
int ReverseFindBefore(std::u16string_view text, int position, std::u16string_view substring);

// Replaces every occurrence, left to right, resuming behind each replacement.
// Returns the number of replacements.
int wreplace_all(std::u16string& text, std::u16string_view from, std::u16string_view to);

// The text without white space (blank, tab, CR, LF, VT, FF) at both ends.
std::u16string trim_white(std::u16string_view text);

// The number printed as "%.<precision>f" in the "C" locale.
std::string fixed_str(double value, int precision);
std::u16string fixed_wstr(double value, int precision);

// The leading decimal integer of a text, as the C library's atoi reads it:
// leading white space and one sign allowed, reading stops at the first
// non-digit; 0 when there are no digits. Saturates at the int range.
int leading_int(std::u16string_view text);
int leading_int(std::string_view text);
// The longest prefix of the text that the C library's atof reads as a
// number in the C locale, after leading white space: sign, digits, a point,
// digits and an exponent of "e", "E", "d" or "D"; 0 without digits.
double leading_double(std::u16string_view text);
