// The glyphs of a face that a played picture's text is exported in: the
// character map and the advances of the font file the face resolves to, as
// the PDF's subset reads them. A text without spacing advances by the
// face's own widths, as on the screen; a text of glyph numbers is shown by
// the characters that name those glyphs in the file, so that the subset
// carries them and the page shows the glyphs the screen draws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct emf_face_glyphs {
    double units_per_em = 0;  // 0 when the file could not be read
    uint16_t glyph_count = 0;
    // The encoding of the character map read: 1 Unicode, 0 symbol (U+F000 +
    // byte); the glyphs of another encoding are not named by characters.
    int encoding = -1;
    std::vector<uint16_t> glyph_of_code;  // 65,536 entries, 0 for a character the font lacks
    std::vector<uint16_t> code_of_glyph;  // per glyph, the lowest character naming it, 0 for none
    std::vector<uint16_t> advances;       // per glyph, in font units

    bool valid() const { return units_per_em > 0; }
    // The glyph of a character, a symbol font's also by its byte (U+F000 +
    // byte, as the subset looks a character up); 0 for none.
    uint16_t glyph(char16_t c) const;
    // The advance of a glyph per em; negative for a number the file lacks.
    double advance_per_em(uint32_t glyph) const;
};

// Reads the tables of face `index` of a font file (head, maxp, hhea, hmtx and
// the first Windows Unicode, Shift-JIS or symbol cmap of format 4, the one
// the subset reads). False, with out invalid, when the file or a table cannot
// be read.
bool emf_read_face_glyphs(const std::string& path, int index, emf_face_glyphs& out);
