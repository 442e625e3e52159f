// The hand-back files of a formula part: the picture (.emf) the worksheet
// draws and, beside it, the placement file (.txt) that tells the worksheet
// which characters the picture holds, in which faces, and where. The
// placement is derived by walking the records of that very picture, so the
// two always agree.
//
// Placement file, one line each, ended by CR LF:
//   "Fndf 0 <face>"        index 0 is the roman face
//   "Rect <w>,<h>"          the first object's size in 0.01 mm
//   "Fndf <index> <face>"   a font created in the picture under that index
//   "Fnrf <index>"          the font selected from now on
//   "Char <code> <l>,<t>,<r>,<b>"  one character: its UTF-16 code and its
//                           box in 96-dpi pixels from the picture's corner
// A face is written as its UTF-16 units, four upper-case hex digits each.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "editors/control/formula_document.h"
#include "platform/emf/emf_records.h"

// The font handle table of one walk: the metafile object indexes of the
// fonts created so far (-1 a freed entry), at most 100. A walk starts with
// one entry, 0, the roman face of the first line.
constexpr int kPlacementMaxFonts = 100;
struct placement_font_table {
    std::vector<int32_t> entries{0};
};

// The context of one walk: the table, the picture's corner in metafile
// units (the frame's top-left) and the lines written so far.
struct placement_walk {
    placement_font_table fonts;
    gdi_point origin{};
    std::string text;
};

// Appends the lines of one metafile record (its bytes, type and size
// included) to the walk. Returns 1 to go on.
int PlacementRecordProc(emf_bytes record, placement_walk& walk);

// The first line of every placement file.
std::string placement_first_line();

// Writes the "Rect" line for the document's first object into `text` and
// records the picture on the reference device (the view's device; none
// when there is no view, and then no picture is made). Returns 1 when a
// picture was recorded, 0 when there was nothing to record, -1 with a
// message when recording failed.
int WritePicture(formula_document& doc, gdi_dc* reference, double scale, std::string& text,
                 std::vector<uint8_t>& picture, std::string& msg);

// The placement lines of a picture after its first two lines, in record
// order. Returns 0, or -1 with the reader's message.
int formula_placement_lines(const std::vector<uint8_t>& picture, std::string& text, std::string& msg);

// Makes both files in memory, writes each to a temporary name beside it and
// renames it into place. Returns 0, or -1 with a message when either file
// cannot be made (neither is then replaced by a half-written one, so the
// caller keeps the document modified and tries again at the next save).
// Without a formula or without a reference device the placement file gets
// its first lines only and no picture is written.
int WriteHandBackFiles(formula_document& doc, gdi_dc* reference, const std::filesystem::path& emf_path,
                       const std::filesystem::path& txt_path, std::string& msg);
