#include "main/pdf/face_meanings.h"

#include <algorithm>
#include <string>

#include "platform/gdi/gdi_font_engine.h"

char32_t face_glyph_meaning(std::string_view face, uint16_t code) {
    const face_meaning* begin = kFaceMeanings;
    const face_meaning* end = kFaceMeanings + kFaceMeaningCount;
    const face_meaning* f =
        std::lower_bound(begin, end, face, [](const face_meaning& m, std::string_view n) { return m.face < n; });
    if (f == end || f->face != face) return 0;
    int byte = -1;
    if (f->symbol) {
        if (code >= 0xF000 && code <= 0xF0FF) byte = code - 0xF000;
        else if (code <= 0xFF) byte = code;
    } else if (code <= 0x7F || (code >= 0xA0 && code <= 0xFF)) {
        byte = code;
    } else {
        // The Windows Latin byte of a character of the code page's bytes
        // 0x80 to 0x9F.
        for (int b = 0x80; b < 0xA0 && byte < 0; ++b)
            if (gdi_decode_bytes(std::string(1, char(b)), GDI_ANSI_CHARSET) == std::u16string(1, char16_t(code))) byte = b;
    }
    for (; byte >= 0 && f != end && f->face == face; ++f)
        if (f->byte == byte) return f->character;
    return 0;
}
