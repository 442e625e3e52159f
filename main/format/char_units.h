// Character widths in half-width units, as the enclosed-character and the
// justification dialogs count them: a half-width character (one byte in
// code page 932: ASCII and the half-width katakana) is 1, every other
// character 2, so that one full-width character fills what two half-width
// digits fill. A character code page 932 does not hold counts 2.
#pragma once

#include <string>
#include <string_view>

// The units of one UTF-16 unit.
int char_width_units(char16_t c);
// The sum over a text.
int text_width_units(std::u16string_view text);
// The longest prefix whose units do not exceed the limit.
std::u16string prefix_within_units(std::u16string_view text, int limit);
// True for the half-width katakana (U+FF61 to U+FF9F), which are single
// bytes in code page 932 but are drawn in the full-width font.
bool is_halfwidth_kana(char16_t c);
