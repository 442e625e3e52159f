// The sizes of formula objects after a font change: the main window renders
// the formula parts of the changed range again at the new character size
// and hands in the new part sizes (the formula object size table); the font
// update writes them into the `mobj` elements of its text with the old and
// new character size.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One re-rendered formula part: its new width and height (in the units of
// fw and fh), its composed segment, its problem id and its frame number
// (from 1), which name the part "%08d_frm%03d".
struct formula_size_entry {
    int32_t width = 0, height = 0;
    int32_t segment = 0;
    int32_t problem_id = 0;
    int32_t frame_no = 0;
};

struct formula_size_table {
    std::vector<formula_size_entry> entries;
    float new_size = 0.0f;  // the new character size in points
};

// Every mobj element of the text whose part has an entry (the first entry
// whose part name occurs in the element's stretch up to the next "<mobj")
// gets fw and fh of the entry, bef-size the old cr-size and cr-size the new
// size ("%.1f"); an element without cr-size gets fw and fh only.
void UpdateFormulaObjectSizes(std::string& text, const formula_size_table& table);

// The characters between the two double quotes that follow the first
// occurrence of the name anywhere in the text replaced by the value; no
// change when either quote is missing.
void SetAttributeValue(std::string_view name, std::string& text, std::string_view value);

// The part number of a formula part file ("frm003.zqe" gives 2): the decimal
// number from position 3 less 1; -1 for a name of 8 characters or fewer or
// without a digit there.
int ParsePartFileNumber(std::u16string_view name);
