#include "main/document/records/scrambler.h"

#include <cstdio>

#include "main/text/text_file.h"
#include "platform/files/file_io.h"
#include "platform/text/encoding.h"

const int32_t scramble_table[94] = {
    47, 95, 74,  64,  71,  43, 38,  98,  36,  121, 60,  37, 82,  100, 102, 76,  40, 39,  72,
    67, 85, 54,  120, 65,  83, 106, 119, 109, 79,  123, 34, 63,  108, 73,  110, 68, 107, 78,
    52, 87, 94,  125, 58,  84, 104, 80,  61,  116, 42,  66, 101, 32,  51,  50,  88, 33,  112,
    55, 56, 115, 99,  86,  48, 103, 113, 96,  111, 77,  81, 53,  57,  124, 70,  69, 117, 114,
    97, 92, 90,  59,  122, 46, 62,  118, 75,  35,  89,  49, 44,  41,  45,  105, 91, 93,
};

namespace {

constexpr int kEscape = '~';

}  // namespace

int scramble_char(int x, std::size_t& counter) {
    int i = 0;
    while (i < 94 && scramble_table[i] != x)
        ++i;
    int y = int((std::size_t(i) + counter) % 94) + 32;
    ++counter;
    return y;
}

int unscramble_char(int y, std::size_t& counter) {
    long long k = (static_cast<long long>(y) - static_cast<long long>(counter % 94) - 32) % 94;
    if (k < 0) k += 94;
    ++counter;
    return scramble_table[k];
}

int scramble_text(std::string_view text, std::string& bytes) {
    std::optional<std::u16string> units = utf8_to_ucs2(text);
    if (!units) {
        std::fputs("Can't convert to UCS2 string.\n", stderr);
        return -1;
    }
    bytes.clear();
    bytes.reserve(units->size() * 4);
    std::size_t counter = 0;
    for (char16_t u : *units) {
        if (u >= 32 && u <= 125) {
            bytes += char(scramble_char(u, counter) - 31);
        } else {
            bytes += char(kEscape - 31);
            bytes += char(scramble_char((u >> 10) + 32, counter) - 31);
            bytes += char(scramble_char(((u >> 5) & 31) + 32, counter) - 31);
            bytes += char(scramble_char((u & 31) + 32, counter) - 31);
        }
    }
    return 0;
}

void unscramble_text(std::string_view raw, std::string& text) {
    std::u16string units;
    units.reserve(raw.size());
    std::size_t counter = 0;
    for (std::size_t i = 0; i < raw.size();) {
        int b = (static_cast<unsigned char>(raw[i]) + 31) & 0xFF;
        if (b == kEscape) {
            if (raw.size() - i < 4) break;
            int v[3];
            for (int k = 0; k < 3; ++k)
                v[k] =
                    unscramble_char((static_cast<unsigned char>(raw[i + 1 + k]) + 31) & 0xFF, counter) - 32;
            units += char16_t((v[0] << 10) | (v[1] << 5) | v[2]);
            i += 4;
        } else {
            units += char16_t(unscramble_char(b, counter));
            ++i;
        }
    }
    text = ucs2_to_utf8(units);
}

int write_scrambled_text(std::string_view text, const std::filesystem::path& path) {
    std::string bytes, msg;
    if (scramble_text(text, bytes) != 0) return -1;
    if (write_file_atomic(path, bytes, msg) != 0) {
        std::fprintf(stderr, "Can't open \"%s\" as output.\n", path.string().c_str());
        return -1;
    }
    return 0;
}

int read_scrambled_text(const std::filesystem::path& path, std::string& text) {
    std::string raw, newline, msg;
    int bom = 0;
    if (read_text_file(raw, path, newline, bom, msg) != 0) {
        std::fprintf(stderr, "%s\n", msg.c_str());
        return -1;
    }
    unscramble_text(raw, text);
    return 0;
}
