/*
 * Counts text in half-width units, outside printable ASCII by the number of bytes a character
 * takes in code page 932.
 */
#include "main/format/char_units.h"

#include "platform/text/encoding.h"

bool is_halfwidth_kana(char16_t c) {
    return c >= 0xFF61 && c <= 0xFF9F;
}

int char_width_units(char16_t c) {
    if (c >= 0x20 && c < 0x7F) return 1;
    // These are not sent to the converter; each half of a surrogate pair counts 2, so a pair
    // counts 4.
    if (c == 0 || (c >= 0xD800 && c <= 0xDFFF)) return 2;
    const char16_t one[1] = {c};
    const std::string bytes = ucs2_to_sjis(std::u16string_view(one, 1));
    // A character reference ("&#…;") stands for a character the code page
    // lacks.
    return bytes.size() == 1 ? 1 : 2;
}

int text_width_units(std::u16string_view text) {
    int n = 0;
    for (char16_t c : text)
        n += char_width_units(c);
    return n;
}

std::u16string prefix_within_units(std::u16string_view text, int limit) {
    int n = 0;
    std::size_t k = 0;
    for (; k < text.size(); ++k) {
        n += char_width_units(text[k]);
        // The character that crosses the limit is left out whole: with limit 3, two full-width
        // characters keep one.
        if (n > limit) break;
    }
    return std::u16string(text.substr(0, k));
}
