#include "main/text/messages.h"

#include <algorithm>

namespace {

bool four_digits(std::string_view s) {
    return s.size() == 4 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int digits_value(std::string_view s) {
    int n = 0;
    for (char c : s)
        n = n * 10 + (c - '0');
    return n;
}

}  // namespace

std::string_view message_text(int number) {
    const message_entry* end = message_table + message_table_size;
    const message_entry* it = std::lower_bound(message_table, end, number,
                                               [](const message_entry& e, int n) { return e.number < n; });
    if (it == end || it->number != number) return {};
    return it->text;
}

int message_number(std::string_view text) {
    if (text.size() == 5 && text[0] == 'M' && four_digits(text.substr(1)))
        return digits_value(text.substr(1));
    if (text.size() >= 7 && text.starts_with("[M") && text[6] == ']' && four_digits(text.substr(2, 4)))
        return digits_value(text.substr(2, 4));
    return -1;
}

std::string message_for_display(std::string_view text) {
    if (text.size() == 5) {
        const int n = message_number(text);
        if (n >= 0 && !message_text(n).empty()) return std::string(message_text(n));
    }
    return std::string(text);
}

std::string format_message(int number, std::initializer_list<std::string_view> args) {
    const std::string_view text = message_text(number);
    std::string out;
    out.reserve(text.size());
    auto arg = args.begin();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == 's' || text[i + 1] == 'd') &&
            arg != args.end()) {
            out.append(*arg++);
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}
