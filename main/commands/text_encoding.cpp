/*
 * Judges a text's encoding from its bytes alone. The score functions each scan for one encoding
 * and give a negative value at the first byte that rules it out. The two decisions at the end ask
 * them in a fixed order: marks and escapes of other encodings, then ASCII, then UTF-8, and
 * Shift-JIS against EUC-JP last.
 */
#include "main/commands/text_encoding.h"

#include <cstdint>

namespace {

// Plain char may be signed; without the cast, bytes above 0x7F could compare as negative.
uint8_t at(std::string_view t, std::size_t i) {
    return static_cast<uint8_t>(t[i]);
}

bool starts(std::string_view t, std::string_view prefix) {
    return t.substr(0, prefix.size()) == prefix;
}

// The byte-order marks of UTF-32 and UTF-16, and ISO-2022-JP's escapes.
bool wide_or_iso(std::string_view t) {
    using namespace std::string_view_literals;
    // The sv suffix keeps the zero bytes in these literals; as C strings they would end at the
    // first one.
    if (t.size() >= 4 && (starts(t, "\x00\x00\xFE\xFF"sv) || starts(t, "\xFF\xFE\x00\x00"sv))) return true;
    if (t.size() >= 2 && (starts(t, "\xFE\xFF"sv) || starts(t, "\xFF\xFE"sv))) return true;
    return IsIso2022JpText(t) > 0;
}

}  // namespace

// An empty text gives 1.0, so both decisions accept it.
double IsAsciiText(std::string_view t) {
    for (std::size_t i = 0; i < t.size(); ++i)
        if (at(t, i) == 0 || at(t, i) > 0x7F) return -1.0;
    return 1.0;
}

double Utf8Score(std::string_view t) {
    for (std::size_t p = 0; p < t.size();) {
        const uint8_t b = at(t, p);
        // The lead byte sets the sequence length: E3 81 82 gives n = 3 and two continuation bytes
        // to check. C0 and C1 are refused with the stray continuation bytes; five- and six-byte
        // forms are accepted.
        int n;
        if (b < 0x80) n = 1;
        else if (b < 0xC2) return -1.0;
        else if (b < 0xE0) n = 2;
        else if (b < 0xF0) n = 3;
        else if (b < 0xF8) n = 4;
        else if (b < 0xFC) n = 5;
        else if (b < 0xFE) n = 6;
        else return -1.0;
        if (b == 0) return -1.0;
        if (p + std::size_t(n) > t.size()) return -1.0;
        for (int k = 1; k < n; ++k) {
            const uint8_t c = at(t, p + std::size_t(k));
            if (c == 0 || (c & 0xC0) != 0x80) return -1.0;
        }
        p += std::size_t(n);
    }
    using namespace std::string_view_literals;
    return t.size() >= 3 && starts(t, "\xEF\xBB\xBF"sv) ? 1.5 : 0.5;
}

double IsIso2022JpText(std::string_view t) {
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        const uint8_t b = at(t, i);
        if (b == 0 || b > 0x7F) return -1.0;
        if (b == 0x1B && (t[i + 1] == '$' || t[i + 1] == '(')) return 1.0;
    }
    return -1.0;
}

double EucJpScore(std::string_view t) {
    double score = 1.0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const uint8_t b = at(t, i);
        if (b == 0) return -1.0;
        if (b <= 0x7F) continue;
        if (b >= 0xA1 && b <= 0xFE && i + 1 < t.size()) {
            const uint8_t c = at(t, i + 1);
            if (c < 0xA1 || c > 0xFE) return -1.0;
            ++i;
        } else if (b == 0x8E && i + 1 < t.size()) {
            const uint8_t c = at(t, i + 1);
            if (c < 0xA1 || c > 0xDF) return -1.0;
            ++i;
            // Two such pairs leave 0.9 * 0.9 = 0.81.
            score *= 0.9;
        } else if (b == 0x8F && i + 2 < t.size()) {
            const uint8_t c = at(t, i + 1), d = at(t, i + 2);
            if (c < 0xA1 || c > 0xFE || d < 0xA1 || d > 0xFE) return -1.0;
            i += 2;
            score *= 0.9;
        }
    }
    return score;
}

double ShiftJisScore(std::string_view t) {
    double score = 1.0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const uint8_t b = at(t, i);
        if (b == 0) return -1.0;
        if (b <= 0x7F) continue;
        // A single-byte half-width katakana, valid but penalised, because the same bytes often
        // form EUC-JP pairs.
        if (b >= 0xA1 && b <= 0xDF) {
            score *= 0.9;
            continue;
        }
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        if (!lead || i + 1 >= t.size()) return -1.0;
        const uint8_t c = at(t, i + 1);
        if (!((c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC))) return -1.0;
        ++i;
    }
    return score;
}

int IsUtf8Text(std::string_view t) {
    if (wide_or_iso(t)) return 0;
    if (IsAsciiText(t) > 0) return 1;
    return Utf8Score(t) > 0 ? 1 : 0;
}

int IsShiftJisText(std::string_view t) {
    if (wide_or_iso(t)) return 0;
    if (IsAsciiText(t) > 0) return 1;
    if (Utf8Score(t) > 0) return 0;
    const double s = ShiftJisScore(t), e = EucJpScore(t);
    // B1 B2 scores 0.81 as Shift-JIS and 1.0 as EUC-JP, so it is refused. E0 A1 scores 1.0 as
    // both, and the tie goes to Shift-JIS.
    return s > 0 && (e <= 0 || s >= e) ? 1 : 0;
}
