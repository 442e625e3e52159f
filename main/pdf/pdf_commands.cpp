#include "main/pdf/pdf_commands.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "main/text/text_helpers.h"
#include "main/text/units.h"

namespace {

constexpr std::string_view kNames[] = {
    "",          "gsave",         "grestore",  "translate",       "scale",      "setfont",      "moveto",
    "place",     "show",          "ashow",     "setlinewidth",    "lineto",     "rectangle",    "setrgbcolor",
    "setrgbcolor2", "frectangle", "polygon",   "ellipse",         "arc",        "setdash",      "paintrect",
    "setgray",   "setlinecap",    "setlinejoin", "pathto",        "stroke",     "setmiterlimit", "newpath",
    "rmoveto",   "rpathto",       "rlineto",   "closepath",       "fill",       "setbrushpattern",
    "paintrgn",  "fill2",         "cliprect",  "rotate",          "comment",
};

}  // namespace

int lookup_command(std::string_view name) {
    for (int i = 1; i < int(std::size(kNames)); ++i)
        if (kNames[i] == name) return i;
    return CMD_UNKNOWN;
}

bool split_command_line(std::string_view text, std::size_t& pos, std::string_view& name,
                        std::string_view& operands) {
    while (pos < text.size() && (text[pos] == '\r' || text[pos] == '\n'))
        ++pos;
    if (pos >= text.size() || text[pos] == '\0') return false;
    std::size_t end = text.find_first_of(std::string_view("\r\n\0", 3), pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end;
    std::size_t tab = line.find('\t');
    name = line.substr(0, tab);
    operands = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
    return true;
}

std::string_view command_field(std::string_view operands, int n) {
    std::size_t start = 0;
    for (int i = 0; i < n; ++i) {
        std::size_t tab = operands.find('\t', start);
        if (tab == std::string_view::npos) return {};
        start = tab + 1;
    }
    return operands.substr(start, operands.find('\t', start) - start);
}

std::string fmt2(double value) {
    if (!std::isfinite(value)) value = 0;
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
    return std::string(buf, r.ec == std::errc{} ? r.ptr : buf);
}

void append_num(std::string& out, double value) {
    if (!std::isfinite(value) || std::fabs(value) > 3.0e38) value = 0;
    // As float_to_str: the single-precision value with four decimals, then
    // trailing zeros and a trailing point stripped.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, double(float(value)), std::chars_format::fixed, 4);
    char* end = r.ec == std::errc{} ? r.ptr : buf;
    if (std::find(buf, end, '.') != end) {
        while (end > buf && end[-1] == '0')
            --end;
        if (end > buf && end[-1] == '.') --end;
    }
    out.append(buf, end);
}

std::string cmd_num(double value) {
    std::string s;
    append_num(s, value);
    return s;
}

bool parse_numbers(std::string_view operands, int n, std::vector<float>& out) {
    return split_floats(out, operands, n, '\t') == n;
}

bool parse_pair(std::string_view operands, float& a, float& b) {
    std::vector<float> v;
    if (!parse_numbers(operands, 2, v)) return false;
    a = v[0];
    b = v[1];
    return true;
}

bool parse_place(std::string_view operands, place_operands& out) {
    std::vector<std::string_view> f;
    std::size_t start = 0;
    while (true) {
        std::size_t tab = operands.find('\t', start);
        f.push_back(operands.substr(start, tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    if (f.size() != 4) return false;
    if (text_to_float(out.w, f[0]) != 1 || text_to_float(out.h, f[1]) != 1) return false;
    out.file = std::string(f[2]);
    out.flag = f[3] == "1";
    return true;
}

void parse_setfont(std::string_view operands, setfont_operands& out) {
    out = {};
    out.name = std::string(command_field(operands, 0));
    std::string_view size = command_field(operands, 1);
    std::size_t comma = size.find(',');
    float v = 0;
    if (text_to_float(v, size.substr(0, comma)) == 1) out.size = v;
    if (comma != std::string_view::npos && text_to_float(v, size.substr(comma + 1)) == 1) out.half_width = v;
    std::string style = to_lower_copy(command_field(operands, 2));
    out.style = style == "bold" ? FONT_BOLD : style == "italic" ? FONT_ITALIC : FONT_REGULAR;
    std::string_view mode = command_field(operands, 3);
    out.mode = !mode.empty() && (mode[0] == 'v' || mode[0] == 'V') ? WRITING_VERTICAL : WRITING_HORIZONTAL;
}

void parse_polygon(std::string_view operands, polygon_operands& out) {
    out = {};
    out.style = c_atoi(command_field(operands, 0));
    int32_t n = c_atoi(command_field(operands, 1));
    if (n < 2) return;
    // The point fields follow the count.
    std::size_t start = 0;
    for (int i = 0; i < 2; ++i) {
        start = operands.find('\t', start);
        if (start == std::string_view::npos) return;
        ++start;
    }
    std::vector<float> xy;
    for (int32_t k = 0; k < 2 * n; ++k) {
        std::size_t tab = operands.find('\t', start);
        float v = 0;
        if (text_to_float(v, operands.substr(start, tab - start)) != 1) return;
        xy.push_back(v);
        if (tab == std::string_view::npos) {
            if (k + 1 < 2 * n) return;
            break;
        }
        start = tab + 1;
    }
    out.xy = std::move(xy);
}

bool is_emf_file(std::string_view file) {
    std::size_t dot = file.rfind('.');
    if (dot == std::string_view::npos) return false;
    std::string_view ext = file.substr(dot + 1);
    return to_lower_copy(ext.substr(0, ext.find('\t'))) == "emf";
}

std::string command_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\t' && c != '\r' && c != '\n') out += c;
    return out;
}
