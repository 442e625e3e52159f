// What the glyphs of the publisher faces stand for: the character each
// fixed code of a face shows (a formula symbol at a byte of a symbol face, a
// Greek letter at a Windows Latin code of a roman face), by which the PDF's
// ToUnicode maps copy them out as what they show.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct face_meaning {
    const char* face;
    bool symbol;   // a symbol face, drawn through its (3,0) cmap at U+F000 + byte
    uint8_t byte;  // the code the face is drawn with
    char32_t character;
};

// Sorted by face and byte (generated from the font builder's tables).
extern const face_meaning kFaceMeanings[];
extern const std::size_t kFaceMeaningCount;

// The character a code shown in a publisher face stands for: the code's
// byte (its low byte for a symbol face's U+F000 + byte, its Windows Latin
// byte for a roman face) looked up in the face's glyphs. 0 for a face or
// code the table does not hold.
char32_t face_glyph_meaning(std::string_view face, uint16_t code);
