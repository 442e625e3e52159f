#include "main/pdf/pdf_commands.h"

#include <algorithm>
#include <array>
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
    // The names by their first letter: a name is compared with a few only
    // (every line of every page is looked up several times).
    static const auto by_letter = [] {
        std::array<std::vector<int>, 128> t;
        for (int i = 1; i < int(std::size(kNames)); ++i)
            t[std::size_t(kNames[i][0])].push_back(i);
        return t;
    }();
    if (name.empty() || uint8_t(name[0]) >= 128) return CMD_UNKNOWN;
    for (int i : by_letter[uint8_t(name[0])])
        if (kNames[i] == name) return i;
    return CMD_UNKNOWN;
}

bool split_command_line(std::string_view text, std::size_t& pos, std::string_view& name,
                        std::string_view& operands) {
    while (pos < text.size() && (text[pos] == '\r' || text[pos] == '\n'))
        ++pos;
    if (pos >= text.size() || text[pos] == '\0') return false;
    // The line ends at CR, LF or NUL; most bytes are above CR, so one test
    // a byte passes them.
    std::size_t end = pos;
    for (; end < text.size(); ++end) {
        const uint8_t c = uint8_t(text[end]);
        if (c <= '\r' && (c == '\r' || c == '\n' || c == '\0')) break;
    }
    std::string_view line = text.substr(pos, end - pos);
    pos = end;
    std::size_t tab = line.find('\t');
    name = line.substr(0, tab);
    operands = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
    return true;
}

bool read_command_lines(std::string_view text, std::size_t pos, std::vector<page_command>& lines) {
    std::string_view name, operands;
    while (split_command_line(text, pos, name, operands)) {
        page_command c;
        c.code = lookup_command(name);
        c.name_at = uint32_t(name.data() - text.data());
        c.name_size = uint32_t(name.size());
        c.operands_at = operands.empty() ? c.name_at + c.name_size : uint32_t(operands.data() - text.data());
        c.operands_size = uint32_t(operands.size());
        lines.push_back(c);
    }
    return pos >= text.size();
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

namespace {

// value with a fixed number of decimals, as printf and to_chars write it
// (the exact value rounded, ties to even). The page texts hold a number for
// nearly every glyph, so the common case is done in integers; values near
// a tie or too large for that go through to_chars.
char* fixed_decimals(char* buf, char* last, double value, int decimals) {
    static constexpr double kScale[] = {1, 10, 100, 1000, 10000};
    const double t = std::fabs(value) * kScale[decimals];
    const double frac = t - std::floor(t);
    if (t >= 1e8 || std::fabs(frac - 0.5) < 1e-6) {
        auto r = std::to_chars(buf, last, value, std::chars_format::fixed, decimals);
        return r.ec == std::errc{} ? r.ptr : buf;
    }
    auto n = static_cast<uint64_t>(std::llround(t));
    const auto scale = static_cast<uint64_t>(kScale[decimals]);
    char* p = buf;
    if (std::signbit(value)) *p++ = '-';
    p = std::to_chars(p, last, n / scale).ptr;
    *p++ = '.';
    uint64_t f = n % scale;
    for (int k = decimals - 1; k >= 0; --k) {
        p[k] = char('0' + f % 10);
        f /= 10;
    }
    return p + decimals;
}

}  // namespace

std::string fmt2(double value) {
    std::string s;
    append_fmt2(s, value);
    return s;
}

void append_fmt2(std::string& out, double value) {
    if (!std::isfinite(value)) value = 0;
    char buf[64];
    out.append(buf, fixed_decimals(buf, buf + sizeof buf, value, 2));
}

void append_num(std::string& out, double value) {
    if (!std::isfinite(value) || std::fabs(value) > 3.0e38) value = 0;
    // As float_to_str: the single-precision value with four decimals, then
    // trailing zeros and a trailing point stripped.
    char buf[64];
    char* end = fixed_decimals(buf, buf + sizeof buf, double(float(value)), 4);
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
    // Exactly two fields, each a valid number (the commonest operands: every
    // point of a page).
    const std::size_t tab = operands.find('\t');
    if (tab == std::string_view::npos) return false;
    const std::string_view second = operands.substr(tab + 1);
    if (second.find('\t') != std::string_view::npos) return false;
    float x = 0, y = 0;
    if (text_to_float(x, operands.substr(0, tab)) != 1 || text_to_float(y, second) != 1) return false;
    a = x;
    b = y;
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
    out.style = style == "bold"         ? FONT_BOLD
                : style == "italic"     ? FONT_ITALIC
                : style == "bolditalic" ? FONT_BOLD | FONT_ITALIC
                                        : FONT_REGULAR;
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
