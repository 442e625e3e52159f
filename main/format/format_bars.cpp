/*
 * Supplies the fixed tables behind the character and paragraph bars, plus the cut of a point size
 * to tenths. The list functions return references to function-local statics, built on the first
 * call and shared by later callers.
 */
#include "main/format/format_bars.h"

#include <cmath>

const std::vector<int>& character_bar_buttons() {
    static const std::vector<int> b = {CMD_FORMAT_LABEL_JAPANESE, CMD_FORMAT_JFONT,       CMD_FORMAT_LABEL_WESTERN,
                                       CMD_FORMAT_LFONT,          CMD_FORMAT_SIZE,        CMD_FORMAT_COLOUR,
                                       CMD_FORMAT_BOLD,           CMD_FORMAT_UNDERLINE,   CMD_FORMAT_ITALIC,
                                       CMD_FORMAT_SUPERSCRIPT,    CMD_FORMAT_SUBSCRIPT,   CMD_FORMAT_BORDER_TOGGLE,
                                       CMD_FORMAT_ENCLOSED_BAR,   CMD_FORMAT_JUSTIFY_BAR};
    return b;
}

const std::vector<int>& paragraph_bar_buttons() {
    // A 0 stands between groups and is no command, so code walking this list must handle it apart
    // from the CMD_ values.
    static const std::vector<int> b = {CMD_ALIGN_LEFT,   CMD_ALIGN_CENTRE,          CMD_ALIGN_RIGHT,
                                       CMD_ALIGN_JUSTIFY, CMD_VALIGN_TOP,           CMD_VALIGN_MIDDLE,
                                       CMD_VALIGN_BOTTOM, 0,                        CMD_INDENT_DECREASE,
                                       CMD_INDENT_INCREASE, 0,                      CMD_SPACE_BEFORE_INCREASE,
                                       CMD_SPACE_BEFORE_DECREASE, 0,                CMD_SPACE_AFTER_INCREASE,
                                       CMD_SPACE_AFTER_DECREASE};
    return b;
}

format_tip character_bar_tip(int command) {
    switch (command) {
        case CMD_FORMAT_BOLD: return {200, "ボールド"};
        case CMD_FORMAT_UNDERLINE: return {202, "下線"};
        case CMD_FORMAT_ITALIC: return {203, "イタリック"};
        case CMD_FORMAT_SUPERSCRIPT: return {212, "上付き"};
        case CMD_FORMAT_SUBSCRIPT: return {213, "下付き"};
        case CMD_FORMAT_BORDER_TOGGLE: return {593, "枠囲み"};
        case CMD_FORMAT_ENCLOSED_BAR: return {655, "囲い文字"};
        case CMD_FORMAT_JUSTIFY_BAR: return {707, "文字の均等割付"};
        // The labels, font, size and colour entries of the character bar end here too, with a
        // default-made tip.
        default: return {};
    }
}

const std::vector<std::string>& font_size_list() {
    // Ascending by number, not as strings: "10" follows "9", so a text-ordered search would fail.
    static const std::vector<std::string> sizes = {"6",  "7",  "8",  "9",  "10", "10.5", "11", "12", "14",
                                                   "16", "18", "20", "22", "24", "26", "28",   "36", "48"};
    return sizes;
}

// Cuts down instead of rounding: 7.58 becomes 75.8 tenths, then 75, giving 7.5. The small addend
// keeps a product like 146.9999999 tenths at 14.7, not 14.6.
float recorded_size(double points) {
    // A hair above the tenth, so that 10.5 read from text stays 10.5.
    return float(std::floor(points * 10.0 + 1e-6) / 10.0);
}
