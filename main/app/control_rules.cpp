#include "main/app/control_rules.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>

#include "main/text/units.h"
#include "platform/text/encoding.h"

namespace {

// Trailing zeros and then a trailing point, when the text has a point.
std::string trim_fraction(std::string s) {
    if (s.find('.') == std::string::npos) return s;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// printf in the C locale's number form: the program's locale may write a
// decimal comma.
std::string c_format(const char* format, double v) {
    char buf[400];
    std::snprintf(buf, sizeof buf, format, v);
    std::string s = buf;
    const char point = std::localeconv()->decimal_point[0];
    if (point != '.') std::replace(s.begin(), s.end(), point, '.');
    return s;
}

}  // namespace

int weighted_length(std::u16string_view text) {
    int w = 0;
    for (char16_t c : text) w += c > 0xFF ? 2 : 1;
    return w;
}

std::u16string CutToLimit(std::u16string_view text, int limit) {
    int w = 0;
    std::size_t n = 0;
    for (; n < text.size(); ++n) {
        const int a = text[n] > 0xFF ? 2 : 1;
        if (w + a > limit) break;
        w += a;
    }
    return std::u16string(text.substr(0, n));
}

bool edit_accepts_char(int limit, int current_weighted, char16_t c, int repeat) {
    if (limit <= 0 || c == 8) return true;
    const int a = c < 256 ? repeat : 2 * repeat;
    return limit >= current_weighted + a;
}

ctrl_key_action ctrl_key_rule(int key_letter) {
    if (key_letter == 'C') return CTRL_KEY_COPY;
    if (key_letter == 'V') return CTRL_KEY_PASTE;
    return CTRL_KEY_SWALLOW;
}

bool num_edit_accepts(const num_edit_rules& rules, std::u16string_view text, int selection_start, char16_t c) {
    const bool control = c < 32;
    const bool digit = c >= u'0' && c <= u'9';
    if (!(control || digit || (c == u'-' && rules.negative_allowed) || (c == u'.' && rules.decimals > 0)))
        return false;
    if (text.empty()) return true;
    const std::size_t dot = text.find(u'.');
    if (c == u'.' && (dot != std::u16string_view::npos || selection_start == 0)) return false;
    if (c == u'-' && (text.find(u'-') != std::u16string_view::npos || selection_start != 0)) return false;
    if (c == 8) return true;
    if (dot != std::u16string_view::npos && selection_start > int(dot)) {
        const int places_after = int(text.size() - dot - 1);
        if (selection_start > int(dot) + rules.decimals) return false;
        if (selection_start < int(text.size()) && places_after >= rules.decimals) return false;
    }
    return true;
}

std::string num_format_value(double value, int decimals) {
    char format[32];
    std::snprintf(format, sizeof format, "%%.%df", std::clamp(decimals, 0, 20));
    return c_format(format, value);
}

double num_read_value(std::string_view text) {
    const double v = c_strtod(std::string(text));
    return std::isfinite(v) ? v : 0.0;
}

void num_spin_update_range(num_spin& spin) {
    if (spin.step == 0.0) return;
    const double n = std::fabs((spin.maximum - spin.minimum) / spin.step);
    spin.positions = int(std::min(n, 32767.0));
}

int num_spin_position(const num_spin& spin, double v) {
    if (spin.minimum == spin.maximum) return 0;
    if (v < spin.minimum) return 0;
    if (v > spin.maximum) return spin.positions;
    return int((v - spin.minimum) / (spin.maximum - spin.minimum) * spin.positions + 0.5);
}

double num_spin_step(const num_spin& spin, double value, int delta) {
    double v = value + delta * spin.step;
    const double below = std::max(std::fabs(std::max(v, spin.minimum)) * 1e-9, 1e-9);
    const double above = std::max(std::fabs(std::max(v, spin.maximum)) * 1e-9, 1e-9);
    if (spin.minimum - v > below) v = spin.wraps ? spin.maximum : spin.minimum;
    else if (v - spin.maximum > above) v = spin.wraps ? spin.minimum : spin.maximum;
    return v;
}


std::string num_spin_text(const num_spin& spin, double v) {
    if (!spin.format.empty()) return c_format(spin.format.c_str(), v);
    if (spin.decimals < 0) return c_format("%g", v);
    char format[32];
    const bool exponent = c_format("%g", v).find('e') != std::string::npos;
    std::snprintf(format, sizeof format, exponent ? "%%.%de" : "%%.%df", std::clamp(spin.decimals, 0, 20));
    std::string text = c_format(format, v);
    if (!spin.trim_zeros) return text;
    if (exponent) {
        const std::size_t e = text.find('e');
        return trim_fraction(text.substr(0, e)) + text.substr(e);
    }
    return trim_fraction(text);
}

int check_table_counts(std::string_view columns_text, std::string_view rows_text, int& columns, int& rows) {
    columns = c_atoi(columns_text);
    rows = c_atoi(rows_text);
    if (columns > 30 || rows > 20) return 169;
    if (columns_text == "0" || rows_text == "0") return 140;
    if (columns_text.empty()) return -1;
    return 0;
}

int check_label(std::u16string_view label) {
    return label.size() > 20 ? 191 : 0;
}

const std::vector<width_layout>& width_layouts() {
    static const std::vector<width_layout> layouts = {
        {"B4 縦 2段組 : 110mm", 31131}, {"B4 横 2段組 : 164mm", 46300}, {"B4 横 3段組 : 106mm", 30166},
        {"A4 縦 1段組 : 180mm", 51037}, {"A4 縦 2段組 : 86mm", 24468},  {"A4 横 1段組 : 267mm", 75703},
        {"A4 横 2段組 : 130mm", 36801}, {"A3 横 1段組 : 420mm", 119081}, {"A3 横 3段組 : 125mm", 35459},
    };
    return layouts;
}

int line_width_index(int32_t width) {
    const auto& l = width_layouts();
    for (std::size_t i = 0; i < l.size(); ++i)
        if (l[i].width == width) return int(i) + 1;
    return 4;
}

int checked_guide(int line_index, int guide_position) {
    const auto& l = width_layouts();
    if (line_index < 1 || line_index > int(l.size()) || guide_position < 1 || guide_position > int(l.size()))
        return guide_position < 0 ? 0 : guide_position;
    const uint32_t line = uint32_t(l[size_t(line_index - 1)].width);
    const uint32_t guide = uint32_t(l[size_t(guide_position - 1)].width);
    return line < guide ? 0 : guide_position;
}

int width_guide_x(int page_left, int32_t guide_width, float zoom, int scroll_x) {
    const int x = page_left + pt100_to_pixel(guide_width + 4252, zoom) - scroll_x;
    return x > page_left ? x : -1;
}

bool DDV_MinMaxDoubleMsg(const settings_ui& ui, bool saving, double value, double minimum, double maximum,
                         const std::string& field, const std::string& range) {
    if (!saving || (value >= minimum && value <= maximum)) return true;
    ui.show(226, {field, range});
    return false;
}
