// The symbol faces that other programs' pictures and documents name (the
// faces of check marks, arrows and chart marks, and the Greek and
// mathematical signs of the symbol character set), of which the program
// carries its own copies for a machine that lacks them: each code of such a
// copy draws its Unicode equivalent (resources/fonts/symbol_glyphs.tsv), so
// that the page and the PDF show the same signs. This table is the one place
// of their names; the font build makes the files it names.
#pragma once

#include <span>
#include <string_view>

struct symbol_face {
    std::string_view face;  // the face name, as the font's family name
    std::string_view file;  // the program's copy, in its fonts folder
};

// Every symbol face the program stands in for.
std::span<const symbol_face> symbol_faces();

// The program's copy of a face (its name compared without regard to ASCII
// case, as face names are) when the machine has no font of that family; null
// for any other face, and for a face the machine has.
const symbol_face* symbol_face_standing_in(std::string_view face);

// The face a text of the symbol character set is drawn in when the machine
// has no font of the face it names and the program stands in for none:
// the face of the set's signs, as the platform's font mapper takes it.
constexpr std::string_view kSymbolSetFace = "Symbol";
