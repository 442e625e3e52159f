/*
 * Converts text between UTF-8, 16-bit units and Shift-JIS, and adds small helpers for 16-bit
 * strings, bounded appends and layout lengths. UTF-8 reaches Shift-JIS by way of 16-bit units:
 * utf8_decode produces them and sjis_bytes_of turns each one into bytes. The way back splits the
 * bytes into codes, looks each code up in cp932_table and encodes the units found there. Broken
 * Shift-JIS becomes the geta mark on that route, while sjis_to_ucs2_strict gives up instead. No
 * state survives a call; the two code page tables are only read.
 */
#include "platform/text/encoding.h"

#include <algorithm>
#include <charconv>

// On a fault, out keeps the units decoded before it, so callers must look at the result before
// using out.
utf8_fault utf8_decode(std::string_view src, std::u16string& out) {
    out.clear();
    // Each unit uses up at least one source byte, so this reservation is enough for any input.
    out.reserve(src.size());
    const auto* p = reinterpret_cast<const unsigned char*>(src.data());
    std::size_t n = src.size(), i = 0;
    while (i < n && p[i] != 0) {
        unsigned b0 = p[i];
        if (b0 < 0x80) {
            out.push_back(static_cast<char16_t>(b0));
            i += 1;
        } else if (b0 >= 0xC0 && b0 <= 0xDF) {
            // The length test has to come first, as it guards the read of p[i + 1]. Leaving the
            // loop here still ends in UTF8_OK.
            if (i + 1 >= n || p[i + 1] == 0) break;
            out.push_back(static_cast<char16_t>(((b0 & 0x1F) << 6) | (p[i + 1] & 0x3F)));
            i += 2;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            if (i + 2 >= n || p[i + 1] == 0 || p[i + 2] == 0) break;
            // E3 81 82 gives 0x3000 | 0x40 | 0x02 = 0x3042.
            out.push_back(
                static_cast<char16_t>(((b0 & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F)));
            i += 3;
        } else if (b0 >= 0xF0 && b0 <= 0xFD) {
            return UTF8_BEYOND_16_BITS;
        } else {
            return UTF8_BROKEN;  // 0x80-0xBF in lead position, 0xFE, 0xFF
        }
    }
    return UTF8_OK;
}

std::optional<std::u16string> utf8_to_ucs2(std::string_view src) {
    std::u16string out;
    if (utf8_decode(src, out) != UTF8_OK) return std::nullopt;
    return out;
}

namespace {

// Surrogates must be replaced before this call, since a value such as 0xD83D would simply be
// written as three bytes.
void put_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool is_high_surrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool is_low_surrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// The Shift-JIS bytes that ucs2_to_sjis writes for one character: a single
// byte, a double-byte code, or a decimal character reference. Returns the
// number of bytes written into out (at most 8: "&#65535;").
std::size_t sjis_bytes_of(char16_t c, char out[8]) {
    uint16_t code;
    // These cases are settled before the table is asked. U+9AD9 needs that: its code 0xFBFC lies
    // in the range that the default branch turns into a reference.
    switch (c) {
        case 0x00A0:
            code = 0x20;
            break;
        case 0x30FB:
            code = 0x8145;
            break;
        case 0x25CB:
            code = 0x819B;
            break;
        case 0x25EF:
            code = 0x81FC;
            break;
        case 0x9AD9:
            code = 0xFBFC;
            break;
        case 0x00A5:
            code = 0x5C;
            break;
        default:
            if (c < 0x80) {
                code = c;
            } else {
                code = cp932_lowest_code[c];
                if (code == 0 || (code >= 0xED40 && code <= 0xFCFF)) {
                    out[0] = '&';
                    out[1] = '#';
                    // A 16-bit value has at most five digits, which fill out[2] to out[6] and
                    // leave out[7] for the semicolon. U+00E9 is 233 and gives the six bytes of
                    // "&#233;".
                    auto r = std::to_chars(out + 2, out + 7, static_cast<unsigned>(c));
                    *r.ptr++ = ';';
                    return static_cast<std::size_t>(r.ptr - out);
                }
            }
    }
    if (code >= 256) {
        out[0] = static_cast<char>(code >> 8);
        out[1] = static_cast<char>(code & 0xFF);
        return 2;
    }
    out[0] = static_cast<char>(code);
    return 1;
}

}  // namespace

std::string ucs2_to_utf8(std::u16string_view src) {
    std::string out;
    // Three bytes per unit is the upper bound: a surrogate pair takes four bytes for its two
    // units.
    out.reserve(src.size() * 3);
    for (std::size_t i = 0; i < src.size() && src[i] != 0; ++i) {
        char16_t u = src[i];
        if (is_high_surrogate(u) && i + 1 < src.size() && is_low_surrogate(src[i + 1])) {
            // For D83D DE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The low half is then
            // skipped by the extra increment.
            char32_t c = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(src[i + 1]) - 0xDC00);
            put_utf8(out, c);
            ++i;
        } else if (is_high_surrogate(u) || is_low_surrogate(u)) {
            put_utf8(out, 0xFFFD);
        } else {
            put_utf8(out, u);
        }
    }
    return out;
}

std::string sjis_to_utf8(std::string_view sjis) {
    std::u16string codes = sjis_to_codes(sjis);
    // One code becomes one unit, so the string is rewritten in place. A 16-bit code cannot index
    // past the 65536 entries.
    for (char16_t& u : codes)
        u = cp932_table[u];
    return ucs2_to_utf8(codes);
}

std::optional<std::u16string> sjis_to_ucs2_strict(std::string_view sjis) {
    std::u16string out;
    out.reserve(sjis.size());
    const auto* p = reinterpret_cast<const unsigned char*>(sjis.data());
    for (std::size_t i = 0; i < sjis.size(); ++i) {
        const unsigned b = p[i];
        // A zero byte passes through here as an ordinary character; unlike sjis_to_codes, this
        // function reads to the end of the view.
        if (b < 0x80) {
            out.push_back(static_cast<char16_t>(b));
            continue;
        }
        if (b >= 0xA1 && b <= 0xDF) {
            out.push_back(cp932_table[b]);
            continue;
        }
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        if (!lead || i + 1 >= sjis.size()) return std::nullopt;
        const unsigned t = p[i + 1];
        if (t < 0x40 || t > 0xFC || t == 0x7F) return std::nullopt;
        const unsigned code = (b << 8) | t;
        // 0x8540 decodes to the filler U+30FB, whose lowest code is 0x8145, so it is refused;
        // 0x8145 itself passes.
        const char16_t u = cp932_table[code];
        // The table's fillers stand for undefined codes, except at the codes
        // that define those characters themselves.
        if ((u == 0x30FB || u == 0x3013) && cp932_lowest_code[u] != code) return std::nullopt;
        out.push_back(u);
        ++i;
    }
    return out;
}

std::string ucs2_to_sjis(std::u16string_view src, std::size_t capacity) {
    std::string out;
    // Without this return, capacity - 1 would wrap round to the largest size and remove the limit.
    if (capacity == 0) return out;
    std::size_t room = capacity - 1;
    out.reserve(std::min(room, src.size() * 2));
    char bytes[8];
    for (char16_t c : src) {
        if (c == 0) break;
        std::size_t n = sjis_bytes_of(c, bytes);
        // Stopping, rather than skipping to a shorter character, keeps the output a prefix of the
        // full conversion. With capacity 4 the room is 3, enough for "a" and one double-byte
        // character.
        if (out.size() + n > room) break;
        out.append(bytes, n);
    }
    return out;
}

// A capacity that is too small shortens the text and is not reported; none stands for malformed
// UTF-8 alone.
std::optional<std::string> utf8_to_sjis(std::string_view src, std::size_t capacity) {
    auto ucs2 = utf8_to_ucs2(src);
    if (!ucs2) return std::nullopt;
    return ucs2_to_sjis(*ucs2, capacity);
}

std::string codes_to_sjis(std::u16string_view codes) {
    std::string out;
    out.reserve(codes.size() * 2);
    for (char16_t u : codes) {
        if (u == 0) break;
        if (u == 1) continue;
        if (u >= 256) out.push_back(static_cast<char>(u >> 8));
        out.push_back(static_cast<char>(u & 0xFF));
    }
    return out;
}

std::size_t ucs2_len(const char16_t* s) {
    std::size_t n = 0;
    while (s[n] != 0)
        ++n;
    return n;
}

// dst needs room for ucs2_len(src) + 1 units, because the test comes after the copy and so the
// terminator is copied too.
char16_t* ucs2_cpy(char16_t* dst, const char16_t* src) {
    std::size_t i = 0;
    do {
        dst[i] = src[i];
    } while (src[i++] != 0);
    return dst;
}

int ucs2_cmp(const char16_t* left, const char16_t* right) {
    std::size_t i = 0;
    // Only left is tested for its end: if right ends first, its zero differs from left's unit and
    // stops the loop.
    while (left[i] != 0 && left[i] == right[i])
        ++i;
    if (left[i] == right[i]) return 0;
    return static_cast<uint16_t>(left[i]) < static_cast<uint16_t>(right[i]) ? -1 : 1;
}

long append_str(std::string& buffer, std::size_t capacity, std::string_view text) {
    if (buffer.size() + text.size() > capacity) return -1;
    buffer.append(text);
    return static_cast<long>(buffer.size());
}

// The expressions are evaluated in single precision, as the layout has always
// rounded them, so that pixel positions stay the same everywhere.
int pt100_to_pixel(int length, float zoom) {
    // An inch is 7200 hundredths of a point and 96 pixels, hence 4 / 300: 1050 at zoom 1.0 gives
    // 14. The length becomes a float in the first product, so the chain is not integer arithmetic.
    return static_cast<int>(length * zoom * 4 / 300);
}
int pixel_to_pt100(int pixels, float zoom) {
    // The zoom divides here, so it must not be zero.
    return static_cast<int>(pixels * 300.0f / (zoom * 4));
}
float pt100_to_pixel_f(float length, float zoom) {
    return length * zoom * 4 / 300;
}
float pixel_to_pt100_f(float pixels, float zoom) {
    return pixels * 300 / (zoom * 4);
}

std::u16string sjis_to_codes(std::string_view sjis) {
    std::u16string out;
    out.reserve(sjis.size());
    const auto* p = reinterpret_cast<const unsigned char*>(sjis.data());
    std::size_t n = sjis.size();
    for (std::size_t i = 0; i < n && p[i] != 0;) {
        unsigned b = p[i];
        // Lead bytes run up to 0xFE here, but only to 0xFC in sjis_to_ucs2_strict.
        bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFE);
        if (lead) {
            // A missing trail byte is read as 0, which fails the range test and takes the geta
            // branch.
            unsigned t = i + 1 < n ? p[i + 1] : 0;
            if (t >= 0x40 && t <= 0xFC && t != 0x7F) {
                out.push_back(static_cast<char16_t>((b << 8) | t));
                i += 2;
            } else {
                // The byte after a broken lead is read again as a character of its own: 82 20
                // gives 0x81AC and then 0x0020.
                out.push_back(0x81AC);
                i += 1;
            }
        } else {
            out.push_back(static_cast<char16_t>(b));
            i += 1;
        }
    }
    return out;
}
