/*
 * Reads numbers from field text in two ways. zv_atoi and zv_atof take what they can from the start
 * of the text and fall back to 0, while zv_parse_int and zv_parse_double accept only a whole field
 * and leave the output alone on failure. zv_data_exchange strings the strict reads and range
 * checks together and remembers the first failure, after which each further call returns false at
 * once.
 */
#include "editors/plexa/data_exchange.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>

namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view skip_space(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && is_space(text[i]))
        ++i;
    return text.substr(i);
}

// Spaces and tabs only, as the class library's field reads allow after the
// number.
bool only_blanks(std::string_view rest) {
    for (char c : rest)
        if (c != ' ' && c != '\t') return false;
    return true;
}

// The longest number at the start (a sign allowed before it); the count of
// bytes it takes, 0 for none.
size_t read_number(std::string_view text, double& out) {
    // from_chars accepts no plus sign, so the sign is taken off here and applied at the end.
    size_t sign = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        sign = 1;
    }
    const char* first = text.data() + sign;
    const char* last = text.data() + text.size();
    double value = 0;
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (end == first) return 0;
    if (ec == std::errc::result_out_of_range) value = value == 0 ? 0.0 : HUGE_VAL;
    out = negative ? -value : value;
    // Counted from the start of the text, sign included: "-2.5 " gives 4, and the caller checks
    // what follows.
    return size_t(end - text.data());
}

std::string format_bound(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

}  // namespace

int zv_atoi(std::string_view text) {
    text = skip_space(text);
    bool negative = false;
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Held one past INT_MAX at each digit, so a long row of digits can't overflow, and
        // -2147483648 can still be reached. "99999999999" ends as 2147483647.
        if (value > int64_t(INT_MAX) + 1) value = int64_t(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return int(value);
}

double zv_atof(std::string_view text) {
    double value = 0;
    return read_number(skip_space(text), value) ? value : 0.0;
}

bool zv_parse_int(std::string_view text, int& out) {
    // Skips only spaces and tabs, so a leading line break makes the field invalid here, though
    // zv_atoi would pass over it.
    while (!text.empty() && (text[0] == ' ' || text[0] == '\t'))
        text.remove_prefix(1);
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Marks where the digits must begin, so an empty field or a sign alone is refused.
    const size_t digits = i;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > int64_t(INT_MAX) + 1) return false;
    }
    if (i == digits || !only_blanks(text.substr(i))) return false;
    if (negative) value = -value;
    // 2147483648 gets through the loop because it is valid with a minus sign; without one it is
    // refused here.
    if (value > INT_MAX || value < INT_MIN) return false;
    out = int(value);
    return true;
}

bool zv_parse_double(std::string_view text, double& out) {
    while (!text.empty() && (text[0] == ' ' || text[0] == '\t'))
        text.remove_prefix(1);
    double value = 0;
    const size_t used = read_number(text, value);
    // from_chars also reads "inf" and "nan", which the finiteness test turns away.
    if (used == 0 || !only_blanks(text.substr(used)) || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// Relies on the message holding both placeholders, since replace throws when find comes back
// empty-handed. Bounds 0 and 100 give "0 から 100 までの…".
std::string zv_range_message(double low, double high) {
    std::string text = kZvMsgParseRange;
    const size_t one = text.find("%1");
    text.replace(one, 2, format_bound(low));
    const size_t two = text.find("%2");
    text.replace(two, 2, format_bound(high));
    return text;
}

// Returns false so that a failing read can record the error and return in one statement.
bool zv_data_exchange::Fail(int at, std::string text) {
    failed_ = true;
    field = at;
    message = std::move(text);
    return false;
}

bool zv_data_exchange::Int(int at, std::string_view text, int& value) {
    if (failed_) return false;
    int v = 0;
    if (!zv_parse_int(text, v)) return Fail(at, kZvMsgParseInt);
    value = v;
    return true;
}

bool zv_data_exchange::Double(int at, std::string_view text, double& value) {
    if (failed_) return false;
    double v = 0;
    if (!zv_parse_double(text, v)) return Fail(at, kZvMsgParseReal);
    value = v;
    return true;
}

// Bounds are inclusive. The earlier failure is tested first, so a value left over from a failed
// read is not judged and the first message stays.
bool zv_data_exchange::IntRange(int at, int value, int low, int high) {
    if (failed_) return false;
    if (value < low || value > high) return Fail(at, zv_range_message(low, high));
    return true;
}

bool zv_data_exchange::DoubleRange(int at, double value, double low, double high) {
    if (failed_) return false;
    // Written as a negated test so that NaN, which fails both comparisons, is refused too.
    if (!(value >= low && value <= high)) return Fail(at, zv_range_message(low, high));
    return true;
}
