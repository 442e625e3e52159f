#include "main/compose/compose_state.h"

#include <charconv>

#include "main/text/text_helpers.h"

int register_key(compose_state& state, std::string_view key) {
    for (std::size_t i = 0; i < state.keys.size(); ++i)
        if (state.keys[i].text == key) {
            ++state.keys[i].uses;
            return static_cast<int>(i);
        }
    if (state.keys.size() >= kMaxStyleKeys || key.size() > kMaxStyleKeyText) return -1;
    state.keys.push_back({1, std::string(key)});
    return static_cast<int>(state.keys.size()) - 1;
}

std::string format_colour_key(const colour_rec& colour) {
    std::string s = std::to_string(colour.model);
    for (int32_t c : colour.c) {
        s += '_';
        s += std::to_string(c);
    }
    return s;
}

std::string black_colour_key() {
    colour_rec black;
    black.model = 1;
    return format_colour_key(black);
}

int parse_colour(colour_rec& colour, std::string_view text) {
    colour = colour_rec{};
    if (!text.empty() && text[0] == '#') {
        if (text.size() != 7) return -1;
        int v[6];
        for (int i = 0; i < 6; ++i)
            if ((v[i] = hex_digit_value(text[i + 1])) < 0) return -1;
        colour.model = 1;
        for (int i = 0; i < 3; ++i)
            colour.c[i] = v[2 * i] * 16 + v[2 * i + 1];
        return 0;
    }
    int32_t parts[4];
    int n = 0;
    std::size_t pos = 0;
    for (;;) {
        std::size_t comma = text.find(',', pos);
        std::string_view piece = text.substr(pos, comma == std::string_view::npos ? comma : comma - pos);
        if (n == 4 || piece.empty()) return -1;
        for (char c : piece)
            if (c < '0' || c > '9') return -1;
        auto r = std::from_chars(piece.data(), piece.data() + piece.size(), parts[n]);
        if (r.ec != std::errc()) return -1;
        ++n;
        if (comma == std::string_view::npos) break;
        pos = comma + 1;
    }
    if (n < 3) return -1;
    colour.model = n == 3 ? 1 : 2;
    for (int i = 0; i < n; ++i)
        colour.c[i] = parts[i];
    return 0;
}
