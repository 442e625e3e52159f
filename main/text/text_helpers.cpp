#include "main/text/text_helpers.h"

#include <cmath>

std::size_t str_to_lower(std::string& s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    return s.size();
}

std::size_t str_to_upper(std::string& s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
    return s.size();
}

std::string to_lower_copy(std::string_view s) {
    std::string t(s);
    str_to_lower(t);
    return t;
}

bool all_digits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

bool eight_digits(std::string_view s) {
    return s.size() == 8 && all_digits(s);
}

std::string cut_utf8(std::string_view text, std::size_t max_bytes) {
    if (text.size() <= max_bytes) return std::string(text);
    std::size_t end = max_bytes;
    // Step back over continuation bytes to the start of the cut character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end));
}

int hex_digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void trim_blanks(std::string& s) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t b = 0, e = s.size();
    while (b < e && blank(s[b]))
        ++b;
    while (e > b && blank(s[e - 1]))
        --e;
    s.erase(e);
    s.erase(0, b);
}

std::string replace_str_all(std::string_view src, std::string_view search, std::string_view replacement) {
    if (search.empty()) return std::string(src);
    std::string out;
    out.reserve(src.size());
    std::size_t pos = 0;
    for (;;) {
        std::size_t hit = src.find(search, pos);
        if (hit == std::string_view::npos) break;
        out.append(src, pos, hit - pos);
        out.append(replacement);
        pos = hit + search.size();
    }
    out.append(src, pos);
    return out;
}

int min_corner_distance(int x, int y, int rect_x, int rect_y, int width, int height) {
    auto dist = [&](double cx, double cy) {
        double dx = x - cx, dy = y - cy;
        return static_cast<int>(std::sqrt(dx * dx + dy * dy));
    };
    double right = double(rect_x) + width, bottom = double(rect_y) + height;
    int d = dist(rect_x, rect_y);
    d = std::min(d, dist(right, rect_y));
    d = std::min(d, dist(rect_x, bottom));
    d = std::min(d, dist(right, bottom));
    return d;
}
