// The face names of the original system's fonts, which worksheets, styles and
// formulas name, and the installed free fonts that stand for them. This table
// is the one place of that mapping: the composer's font lists and the PDF
// export both resolve through it.
#pragma once

#include <span>
#include <string_view>

enum class alias_list {
    japanese,  // listed among the Japanese faces (name language Japanese)
    latin,     // listed among the Latin faces (name language English)
    none,      // not a composer face (dialog fonts); resolved on request only
};

struct face_alias {
    std::string_view face;        // the name a document uses
    std::string_view targets[2];  // full names of the installed fonts, first found wins
    alias_list list;
};

// Every alias, in a fixed order.
std::span<const face_alias> face_aliases();

// The alias of a face name, or none.
const face_alias* find_face_alias(std::string_view face);
