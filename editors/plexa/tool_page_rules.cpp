/*
 * Turns slider positions, sizes and typed text into the values the tool pages use, without
 * touching a window or keeping state. The field rules read text through zv_atoi and return a
 * rewrite only when the field must show something other than what was typed. Both font conversions
 * go through zv_mul_div, so they round alike.
 */
#include "editors/plexa/tool_page_rules.h"

#include <algorithm>
#include <cstdlib>

#include "editors/plexa/data_exchange.h"

int zv_mark_size_of_position(int position) {
    return kZvMarkSizes[std::clamp(position, 0, 4)];
}

int zv_mark_position_of_size(int32_t size) {
    for (int i = 0; i < 5; ++i)
        if (kZvMarkSizes[i] == size) return i;
    return -1;
}

int zv_size_button_of(int32_t size) {
    for (int i = 0; i < 8; ++i)
        if (kZvPointSizes[i] == size) return kZvFirstSizeButton + i;
    return 0;
}

int zv_point_icon(int kind, int i) {
    if (kind < 1 || kind > 3 || i < 0 || i > 7) return 0;
    // Each kind has a block of eight icons: kind 2, button 3 gives 160 + 8 + 3 = 171.
    return 160 + 8 * (kind - 1) + i;
}

zv_field_value zv_ratio_term(std::string_view text) {
    const int v = zv_atoi(text);
    if (v < 1) return {1, "1"};
    if (v > 50) return {50, "50"};
    return {v, std::nullopt};
}

zv_field_value zv_polygon_vertices(std::string_view text) {
    const int v = zv_atoi(text);
    if (v == 0) return {5, "5"};
    return {v, std::nullopt};
}

zv_field_value zv_grid_cell_mm(std::string_view text) {
    const int v = zv_atoi(text);
    if (text.size() == 1) {
        if (v > 0) return {v, std::nullopt};
        return {1, "1"};
    }
    if (v >= 1 && v <= 200) return {v, std::nullopt};
    if (v > 200) return {200, "200"};
    return {1, "1"};
}

int32_t zv_mul_div(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return 0;
    // The product of two 32-bit numbers can exceed 32 bits, so it is formed in 64.
    const int64_t p = int64_t(a) * b;
    const int64_t q = c;
    const bool negative = (p < 0) != (q < 0);
    const int64_t ap = p < 0 ? -p : p, aq = q < 0 ? -q : q;
    // Adding half the divisor to the magnitudes rounds halves up, and the sign put back afterwards
    // makes that away from zero: 10 x 96 / 72 is (960 + 36) / 72 = 13.
    const int64_t r = (ap + aq / 2) / aq;
    return int32_t(negative ? -r : r);
}

int32_t zv_font_height_to_device(int32_t points, int dpi) {
    return -zv_mul_div(-points, dpi, 72);
}

int32_t zv_font_height_to_points(int32_t device, int dpi) {
    return -zv_mul_div(-device, 72, dpi);
}

bool zv_number_line_bound_ready(std::string_view text) {
    return !text.empty() && text != "-";
}

bool zv_number_line_unit_ready(std::string_view text) {
    return !text.empty() && text.back() != '.';
}

bool zv_number_line_interval_ready(std::string_view text) {
    return !text.empty() && text != "0" && text.back() != '.';
}

std::string zv_first_character(std::string_view sjis) {
    if (sjis.empty()) return {};
    // A plain char may be signed, and bytes from 0x80 up would then compare as negative.
    const auto b = uint8_t(sjis[0]);
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    // A lead byte with nothing after it is returned alone.
    return std::string(sjis.substr(0, lead && sjis.size() > 1 ? 2 : 1));
}
