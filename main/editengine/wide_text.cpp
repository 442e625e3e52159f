/*
 * Converts, searches, replaces, trims and parses the engine's UTF-16 texts without consulting the
 * process locale. Conversions go through the platform's encoding functions, and searches turn the
 * library's npos into -1 so that callers can work with plain int positions. The two integer
 * readers share one template, and the wide number printer widens what the narrow one prints.
 * Nothing here keeps state between calls.
 */
#include "main/editengine/wide_text.h"

#include <charconv>
#include <climits>

#include "platform/text/encoding.h"

// Without ok, a failed conversion and an empty input give the same empty result, so a caller that
// must tell them apart has to pass it.
std::u16string to_wide(std::string_view utf8, bool* ok) {
    auto wide = utf8_to_ucs2(utf8);
    if (ok) *ok = wide.has_value();
    return wide ? std::move(*wide) : std::u16string();
}

std::string to_utf8(std::u16string_view wide) {
    return ucs2_to_utf8(wide);
}

int wfind(std::u16string_view text, std::u16string_view what, int from) {
    // A from equal to the length is let through: an ordinary search finds nothing there, while an
    // empty search text is found at that index.
    if (from < 0 || static_cast<std::size_t>(from) > text.size()) return -1;
    std::size_t hit = text.find(what, static_cast<std::size_t>(from));
    return hit == std::u16string_view::npos ? -1 : static_cast<int>(hit);
}

int wfind(std::u16string_view text, char16_t what, int from) {
    return wfind(text, std::u16string_view(&what, 1), from);
}

// Only the start of a match has to lie before the position; its end may reach past it. In "abab",
// "ab" before position 3 gives 2, although that match ends at 4, and before position 2 it gives 0.
int ReverseFindBefore(std::u16string_view text, int position, std::u16string_view substring) {
    if (position <= 0 || substring.empty()) return -1;
    std::size_t last = static_cast<std::size_t>(position) - 1;
    if (last >= text.size()) last = text.size() - 1;
    std::size_t hit = text.rfind(substring, last);
    return hit == std::u16string_view::npos ? -1 : static_cast<int>(hit);
}

// Matches don't overlap and inserted text isn't searched again: in "aaa", replacing "aa" by "b"
// gives "ba" and returns 1. An empty search text would match without advancing, hence the early
// return of 0.
int wreplace_all(std::u16string& text, std::u16string_view from, std::u16string_view to) {
    if (from.empty()) return 0;
    // One pass into a new string: replacing in place would move the rest of
    // the text at every match.
    std::size_t pos = text.find(from);
    if (pos == std::u16string::npos) return 0;
    int count = 0;
    std::u16string out;
    out.reserve(text.size());
    std::size_t done = 0;
    for (; pos != std::u16string::npos; pos = text.find(from, done)) {
        out.append(text, done, pos - done);
        out.append(to);
        done = pos + from.size();
        ++count;
    }
    out.append(text, done, std::u16string::npos);
    text = std::move(out);
    return count;
}

namespace {

bool is_white(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

template <typename Char>
int leading_int_of(std::basic_string_view<Char> text) {
    std::size_t i = 0;
    while (i < text.size() && is_white(static_cast<char16_t>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Clamping at each digit keeps long digit runs from overflowing. The limit is one above
        // INT_MAX so that "-2147483648" still reaches INT_MIN; a positive value is cut back to
        // INT_MAX below.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}

}  // namespace

std::u16string trim_white(std::u16string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && is_white(text[b]))
        ++b;
    while (e > b && is_white(text[e - 1]))
        --e;
    return std::u16string(text.substr(b, e - b));
}

std::string fixed_str(double value, int precision) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, precision);
    // A number whose digits don't fit the buffer comes out as "0".
    if (r.ec != std::errc()) return "0";
    return std::string(buf, r.ptr);
}

std::u16string fixed_wstr(double value, int precision) {
    std::string s = fixed_str(value, precision);
    return std::u16string(s.begin(), s.end());
}

int leading_int(std::u16string_view text) {
    return leading_int_of(text);
}

int leading_int(std::string_view text) {
    return leading_int_of(text);
}

double leading_double(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    std::string number;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        // A plus sign is skipped but not copied, since std::from_chars accepts only a leading
        // minus.
        if (text[i] == u'-') number += '-';
        ++i;
    }
    std::size_t digits = 0;
    auto take_digits = [&] {
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
            number += static_cast<char>(text[i++]);
            ++digits;
        }
    };
    take_digits();
    if (i < text.size() && text[i] == u'.') {
        number += '.';
        ++i;
        take_digits();
    }
    if (digits == 0) return 0.0;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
        // The exponent is read ahead and joined only if it has digits: "2d3" becomes "2e3" and
        // gives 2000, while "2e+" stays 2.
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) exponent += static_cast<char>(text[j++]);
        std::size_t first = j;
        while (j < text.size() && text[j] >= u'0' && text[j] <= u'9')
            exponent += static_cast<char>(text[j++]);
        if (j > first) number += exponent;
    }
    double value = 0;
    std::from_chars(number.data(), number.data() + number.size(), value);
    return value;
}
