// The parts of a sample book's problems: formula parts (the formula part
// file the control opens, read from the formula's text as MathML, and the
// picture and character placement text the composer reads beside it, drawn
// with the program's own metafile recorder), figure parts (the picture and the text
// with its zoom and school lines) and images (a bar chart as a 24-bit BMP).
// Drawings are recorded in 0.01 mm with y down the page, as the formula and
// figure editors record theirs.
#pragma once

#include <filesystem>
#include <string>

#include "tools/vnpkg_book.h"

// Gives a formula part its size from its text (the figures and images carry
// theirs).
void measure_vnpkg_part(vnpkg_part& part);

// The markup that places the part in a paragraph: a mobj element for a
// formula, a dobj for a figure, a figure element for an image (sizes in
// 1/100 pt or points).
std::string vnpkg_part_markup(const vnpkg_part& part);

// Writes a file of the package's scratch tree (no flush to the disk: only
// the finished package is written atomically). 0, or -1 with a message.
int write_scratch_file(const std::filesystem::path& path, std::string_view bytes, std::string& msg);

// Writes the part's files into the folder: "<name>.zqe" (the formula part
// file the control opens), "<name>.emf" and "<name>.txt" of a formula,
// "<name>.emf" and "<name>.txt" of a figure, or the image file. 0, or -1 with a message.
int write_vnpkg_part(const vnpkg_part& part, const std::filesystem::path& folder, std::string& msg);
