// The two formatting bars as data: the character bar's buttons (toolbar
// 193) and the paragraph bar's (toolbar 225) with their separators, the
// tool tips of the character bar by the program's string ids, and the size
// list.
#pragma once

#include <string>
#include <vector>

enum : int {
    CMD_FORMAT_LABEL_JAPANESE = 32891,
    CMD_FORMAT_JFONT = 32889,
    CMD_FORMAT_LABEL_WESTERN = 32890,
    CMD_FORMAT_LFONT = 32951,
    CMD_FORMAT_SIZE = 32952,
    CMD_FORMAT_COLOUR = 33083,
    CMD_FORMAT_BOLD = 32953,
    CMD_FORMAT_UNDERLINE = 32954,
    CMD_FORMAT_ITALIC = 32955,
    CMD_FORMAT_SUPERSCRIPT = 32956,
    CMD_FORMAT_SUBSCRIPT = 32957,
    CMD_FORMAT_BORDER_TOGGLE = 33084,
    CMD_FORMAT_ENCLOSED_BAR = 33278,
    CMD_FORMAT_JUSTIFY_BAR = 33325,
    CMD_ALIGN_LEFT = 32969,
    CMD_ALIGN_CENTRE = 32970,
    CMD_ALIGN_RIGHT = 32971,
    CMD_ALIGN_JUSTIFY = 32972,
    CMD_VALIGN_TOP = 33229,
    CMD_VALIGN_MIDDLE = 33230,
    CMD_VALIGN_BOTTOM = 33231,
    CMD_INDENT_DECREASE = 33232,
    CMD_INDENT_INCREASE = 33233,
    CMD_SPACE_BEFORE_INCREASE = 33234,
    CMD_SPACE_BEFORE_DECREASE = 33235,
    CMD_SPACE_AFTER_INCREASE = 33236,
    CMD_SPACE_AFTER_DECREASE = 33237,
};

// Left to right; 0 is a separator.
const std::vector<int>& character_bar_buttons();
const std::vector<int>& paragraph_bar_buttons();

// The string id and text of a character bar button's tool tip (string id 0
// and empty for the others).
struct format_tip {
    int string_id = 0;
    std::string text;
};
format_tip character_bar_tip(int command);

// "6" … "48", 18 entries.
const std::vector<std::string>& font_size_list();
// A size as the handlers record it: rounded down to one decimal.
float recorded_size(double points);
