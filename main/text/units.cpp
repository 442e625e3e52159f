/*
 * Turns length, number and paper texts into integers of 1/100 point, and converts decimals
 * independently of the program's locale. A length goes through parse_length, which splits it into
 * sign, digits and unit, has parse_number read the digits as thousandths and parse_unit find the
 * code, then scales, cuts to hundredths and puts the sign back. Page sizes take the same route for
 * texts with a star. No state is kept between calls apart from the C locale that c_strtod creates
 * once.
 */
#include "main/text/units.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include <locale.h>

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Accumulates a run of decimal digits; false on overflow past limit.
bool add_digits(int64_t& v, std::string_view digits, int64_t limit) {
    for (char c : digits) {
        // Tests before multiplying, so v * 10 + digit stays within limit. With limit 25 and v 2,
        // digit 5 passes as 20 / 10 is 2, while 6 fails as 19 / 10 is 1.
        if (v > (limit - (c - '0')) / 10) return false;
        v = v * 10 + (c - '0');
    }
    return true;
}

constexpr struct {
    const char* name;
    int32_t width, height;
} kStylePapers[] = {
    {"A3", 84207, 119081}, {"B4", 72866, 103204}, {"A4", 59541, 84207},
    {"B5", 51602, 72866},  {"A5", 41962, 59541},  {"B6", 36291, 51602},
};

void apply_orientation(page_size& size, int orientation) {
    if (orientation == 2) std::swap(size.width, size.height);
}

}  // namespace

double c_strtod(const std::string& s) {
    static locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return strtod_l(s.c_str(), nullptr, c_locale);
}

int32_t c_atoi(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r')))
        ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    int64_t v = 0;
    for (; i < s.size() && is_digit(s[i]); ++i) {
        v = v * 10 + (s[i] - '0');
        // Held at 2147483648, one above the largest int32, so long digit runs cannot overflow
        // int64 and a minus sign can still reach -2147483648; without a minus sign the test after
        // the loop takes the one off.
        if (v > int64_t(std::numeric_limits<int32_t>::max()) + 1)
            v = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    }
    if (neg) v = -v;
    if (v > std::numeric_limits<int32_t>::max()) v = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

int32_t style_number_to_int(double value) {
    // std::clamp hands NaN back, as its comparisons are false, and casting that to an integer is
    // undefined.
    if (std::isnan(value)) return 0;
    return static_cast<int32_t>(std::clamp(value, double(INT32_MIN), double(INT32_MAX)));
}

int parse_number(int64_t& value, std::string_view text) {
    std::size_t dot = text.find('.');
    std::string_view whole = text.substr(0, dot);
    std::string_view frac = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
    for (char c : whole)
        if (!is_digit(c)) return -1;
    for (char c : frac)
        if (!is_digit(c)) return -1;  // a second "." lands here too
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    int64_t v = 0;
    if (!add_digits(v, whole, kMax / 1000)) return -1;
    // Missing fraction digits count as 0 and those past the third are ignored: "10.5" gives 500
    // and so 10500, "1.23456" gives 234 and so 1234.
    int64_t f = 0;
    for (std::size_t i = 0; i < 3; ++i)
        f = f * 10 + (i < frac.size() ? frac[i] - '0' : 0);
    value = v * 1000 + f;
    return 0;
}

int parse_unit(std::string_view name) {
    static constexpr struct {
        const char* name;
        int code;
    } kUnits[] = {{"px", UNIT_PX}, {"pt", UNIT_PT}, {"pc", UNIT_PC}, {"in", UNIT_IN},
                  {"mm", UNIT_MM}, {"q", UNIT_Q},   {"cm", UNIT_CM}, {"em", UNIT_EM},
                  {"zw", UNIT_EM}, {"en", UNIT_EN}, {"hw", UNIT_EN}};
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    for (const auto& u : kUnits)
        if (lower == u.name) return u.code;
    return -1;
}

int32_t parse_length(std::string_view text, int32_t font_size, std::string_view default_unit) {
    // The sign comes off here because parse_number refuses one, and because the roundings below
    // work on a magnitude.
    bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    std::size_t n = 0;
    while (n < text.size() && (is_digit(text[n]) || text[n] == '.'))
        ++n;
    std::string_view number = text.substr(0, n);
    std::string_view unit = text.substr(n);
    // Digits may be missing too: "pt" leaves an empty number, which parse_number reads as 0.
    if (unit.empty()) unit = default_unit;

    int64_t v = 0;
    if (parse_number(v, number) != 0) return -1;
    int code = parse_unit(unit);
    if (code < 0) return -1;

    // Thousandths of a point, computed wide enough that no text can overflow.
    __int128 t = v, f = font_size;
    // t is in thousandths of the text's unit and becomes thousandths of a point. 10.5px: 10500 *
    // 1000 + 666 over 1333 is 7877, which ends as 787; 7.5mm: 7500 * 1417 + 250 over 500 is 21255,
    // which ends as 2125.
    switch (code) {
        case UNIT_PX:
            t = (t * 1000 + 666) / 1333;
            break;
        case UNIT_PT:
            break;
        case UNIT_PC:
            t = t * 12;
            break;
        case UNIT_IN:
            t = t * 72;
            break;
        case UNIT_MM:
            t = (t * 1417 + 250) / 500;
            break;
        case UNIT_CM:
            t = (t * 1417 + 25) / 50;
            break;
        case UNIT_Q:
            t = (t * 1417 + 250) / 2000;
            break;
        case UNIT_EM:
            // font_size is in hundredths, so the product is divided by 100: 2em at 1050 is 1050 *
            // 2000 / 100 = 21000 thousandths, or 21 pt. The en case divides by 200 for half of
            // that.
            if (f != 0) t = (f * t + 50) / 100;
            break;
        case UNIT_EN:
            if (f != 0) t = (f * t + 100) / 200;
            break;
    }
    t /= 10;
    if (negative) t = -t;
    if (t < std::numeric_limits<int32_t>::min() || t > std::numeric_limits<int32_t>::max()) return -1;
    return static_cast<int32_t>(t);
}

int get_page_size(page_size& size, std::string_view paper, int orientation) {
    size = {};
    bool known = false;
    for (const auto& p : kStylePapers) {
        if (paper == p.name) {
            size = {p.width, p.height};
            known = true;
            break;
        }
    }
    if (!known) {
        std::size_t star = paper.find('*');
        if (star != std::string_view::npos) {
            int32_t w = parse_length(paper.substr(0, star), 0, "px");
            // Zero and the -1 of a malformed width both end with a size of 0 x 0; a good width
            // with a bad height keeps the width: "800*" gives 60015 x 0.
            if (w > 0) {
                size.width = w;
                int32_t h = parse_length(paper.substr(star + 1), 0, "px");
                if (h > 0) size.height = h;
            }
        } else {
            size = {59500, 84200};
        }
    }
    apply_orientation(size, orientation);
    return 0;
}

void get_paper_size(page_size& size, std::string_view paper, int orientation) {
    // A4 is set first and replaced on a match, so pixel texts such as "800*600" also give A4 here.
    size = {59541, 84207};
    for (const auto& p : kStylePapers)
        if (paper == p.name) size = {p.width, p.height};
    apply_orientation(size, orientation);
}

namespace {

// The common text "[-]digits[.digits]" of at most 15 digits: the digits as
// an integer and the power of ten below them are both exact in a double, so
// one division rounds to the nearest double as from_chars does. False for
// any other text.
bool read_short_decimal(std::string_view text, double& value) {
    static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::size_t i = 0;
    // Reads the first character unchecked: the caller must have ruled out an empty text.
    const bool negative = text[0] == '-';
    if (negative) ++i;
    uint64_t digits = 0;
    int count = 0, decimals = -1;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (c < '0' || c > '9' || ++count > 15) return false;
        digits = digits * 10 + uint64_t(c - '0');
        if (decimals >= 0) ++decimals;
    }
    // A point needs digits on both sides here; the other forms go the long way.
    if (count == 0 || decimals == 0 || (decimals > 0 && count == decimals)) return false;
    // "10.25" has digits 1025 and decimals 2, giving 1025 / 100.
    const double v = decimals > 0 ? double(digits) / kTens[decimals] : double(digits);
    value = negative ? -v : v;
    return true;
}

}  // namespace

int text_to_float(float& value, std::string_view text) {
    if (text.empty()) return 0;
    if (double v = 0; read_short_decimal(text, v)) {
        value = static_cast<float>(v);
        return 1;
    }
    for (char c : text)
        if (!is_digit(c) && c != '.' && c != '-') return 0;
    // Digits, points and minus signs only: from_chars reads what strtod
    // would (0 where it reads nothing), without a copy of the text.
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    value = static_cast<float>(v);
    return 1;
}

std::string float_to_str(float value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::fixed, 4);
    std::string s(buf, r.ec == std::errc{} ? r.ptr : buf);
    // 12 prints as "12.0000", loses its zeros and then its point. The zeros end at the point, so
    // 10 does not become 1.
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}

namespace {

// Converts piece by piece into values, so after -1 it holds the pieces read before the failure. An
// empty text is one empty piece, and a separator at the end adds another: split_ints turns "" into
// one 0, where split_floats fails.
template <typename T, typename Convert>
int split_values(std::vector<T>& values, std::string_view text, int max_count, char separator,
                 Convert convert) {
    values.clear();
    std::size_t pos = 0;
    for (;;) {
        std::size_t end = text.find(separator, pos);
        std::string_view piece =
            text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        if (static_cast<int>(values.size()) >= max_count) return -1;
        T v{};
        if (!convert(v, piece)) return -1;
        values.push_back(v);
        if (end == std::string_view::npos) return static_cast<int>(values.size());
        pos = end + 1;
    }
}

}  // namespace

int split_floats(std::vector<float>& values, std::string_view text, int max_count, char separator) {
    return split_values(values, text, max_count, separator,
                        [](float& v, std::string_view piece) { return text_to_float(v, piece) == 1; });
}

int split_ints(std::vector<int32_t>& values, std::string_view text, int max_count, char separator) {
    return split_values(values, text, max_count, separator, [](int32_t& v, std::string_view piece) {
        v = c_atoi(piece);
        return true;
    });
}
