#include "main/pdf/font_fallback.h"

#include <algorithm>

#include "main/fontfile/font_file.h"
#include "main/pdf/pdf_file.h"
#include "platform/fonts/font_config.h"

int cmap_glyphs_of(const pdf_font_use& font, std::vector<uint16_t>& glyphs, std::string& msg) {
    glyphs.assign(font.chars.size(), 0);
    mapped_file mapped;
    if (mapped.open(font.path, msg) < 0) return -1;
    font_file file;
    file.open_bytes(mapped.bytes(), font.path.string());
    std::vector<uint32_t> offsets;
    const int n = read_collection_header(file, offsets, std::size_t(std::max(font.face_index, 0)) + 1);
    if (font.face_index < 0 || font.face_index >= n || std::size_t(font.face_index) >= offsets.size()) {
        msg = "Invalid directory index(file=\"" + font.path.string() + "\", directory index=" +
              std::to_string(font.face_index) + ")";
        return -1;
    }
    table_dir dir;
    if (read_table_dir_pdf(file, offsets[std::size_t(font.face_index)], dir, msg) < 0) return -1;
    const int cmap_at = find_table(dir, "cmap");
    if (cmap_at < 0) {
        msg = "\"cmap\" doesn't exist";
        return -1;
    }
    cmap_table cmap;
    if (read_cmap(file, dir.entries[std::size_t(cmap_at)], cmap, msg) < 0) return -1;
    const auto e = std::find_if(cmap.encodings.begin(), cmap.encodings.end(),
                                [](const cmap_encoding& c) { return c.platform_id == 3 && c.encoding_id <= 2; });
    // A font without a Unicode, Shift-JIS or symbol cmap has no glyph for any
    // character.
    if (e == cmap.encodings.end() || get_be16(cmap.data, e->offset) != 4) return 0;
    cmap_format4 sub;
    if (read_cmap_format4(cmap, e->offset, sub, msg) < 0) return -1;
    for (std::size_t k = 1; k < font.chars.size(); ++k) {
        const used_char& c = font.chars[k];
        // The key of the character in the encoding, as the subsetters look it up.
        const uint32_t key = e->encoding_id == 1 ? c.code : e->encoding_id == 2 ? c.ansi_code : (c.code | 0xF000u);
        const auto seg = std::lower_bound(sub.end_code.begin(), sub.end_code.end(), key) - sub.end_code.begin();
        glyphs[k] = sub.glyph(std::size_t(seg), key);
    }
    return 0;
}

namespace {

// Whether a character is drawn at all (the content only advances past
// blanks and tabs).
bool drawn(uint16_t code) {
    return code >= 0x20 && code != u' ' && code != 0xA0 && code != 0x3000;
}

// The used font of a face, added behind the others when there is none.
int font_of_face(std::vector<pdf_font_use>& fonts, const std::vector<pdf_font_entry>& dir, const fc_face& face,
                 std::string& msg) {
    for (std::size_t k = 0; k < fonts.size(); ++k)
        if (fonts[k].path == face.file && fonts[k].face_index == face.index) return int(k);
    const auto e = std::find_if(dir.begin(), dir.end(), [&](const pdf_font_entry& d) {
        return d.path == face.file && d.index == face.index;
    });
    if (e == dir.end()) return -1;
    if (int(fonts.size()) >= kMaxPdfFonts) {
        msg = "Too many fonts to process(make_codelist)";
        return -2;
    }
    pdf_font_use u;
    u.font_name = e->name;
    use_font_entry(u, *e, dir);
    u.chars.assign(1, used_char{});
    fonts.push_back(std::move(u));
    return int(fonts.size()) - 1;
}

}  // namespace

int add_fallback_fonts(std::vector<pdf_font_use>& fonts, const std::vector<pdf_font_entry>& dir, std::string& msg) {
    const std::size_t count = fonts.size();
    std::vector<uint16_t> glyphs;
    for (std::size_t k = 0; k < count; ++k) {
        if (cmap_glyphs_of(fonts[k], glyphs, msg) < 0) return -1;
        for (std::size_t i = 1; i < glyphs.size(); ++i) {
            const uint16_t code = fonts[k].chars[i].code;
            if (glyphs[i] != 0 || !drawn(code)) continue;
            fc_face face;
            if (!fc_fallback_face(fonts[k].path.string(), fonts[k].face_index, code, face)) continue;
            const int f = font_of_face(fonts, dir, face, msg);
            if (f == -2) return -1;
            if (f < 0 || std::size_t(f) == k) continue;
            pdf_font_use& to = fonts[std::size_t(f)];
            if (std::none_of(to.chars.begin() + 1, to.chars.end(), [&](const used_char& c) { return c.code == code; })) {
                if (to.count() >= kMaxUsedChars) {
                    msg = "Too many characters are used(Font name=\"" + to.font_name + "\")";
                    return -1;
                }
                used_char c = fonts[k].chars[i];
                c.glyph = c.vertical = 0;
                to.chars.push_back(c);
            }
            fonts[k].fallbacks.push_back({code, f});
        }
    }
    // Characters added to a font keep the code order the subsetters expect.
    for (pdf_font_use& f : fonts)
        std::stable_sort(f.chars.begin() + 1, f.chars.end(),
                         [](const used_char& a, const used_char& b) { return a.code < b.code; });
    return 0;
}
