#include "main/pdf/text_encoding.h"

std::optional<std::u16string> utf8_to_ucs2_strict(std::string_view src, std::string& msg) {
    std::u16string out;
    out.reserve(src.size());
    const auto* p = reinterpret_cast<const unsigned char*>(src.data());
    std::size_t n = src.size(), i = 0;
    while (i < n && p[i] != 0) {
        unsigned b0 = p[i];
        if (b0 < 0x80) {
            out.push_back(static_cast<char16_t>(b0));
            i += 1;
        } else if (b0 >= 0xC0 && b0 <= 0xDF) {
            if (i + 1 >= n || p[i + 1] == 0) break;
            out.push_back(static_cast<char16_t>(((b0 & 0x1F) << 6) | (p[i + 1] & 0x3F)));
            i += 2;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            if (i + 2 >= n || p[i + 1] == 0 || p[i + 2] == 0) break;
            out.push_back(
                static_cast<char16_t>(((b0 & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F)));
            i += 3;
        } else if (b0 >= 0xF0 && b0 <= 0xFD) {
            msg = "This document contains some UCS-4 characters. Can't process.";
            return std::nullopt;
        } else {
            msg = "Broken byte sequence in UTF-8 string!";
            return std::nullopt;
        }
    }
    return out;
}
