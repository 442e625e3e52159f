// The pictures of a sample book's problems, drawn with the program's own
// metafile recorder: formula parts (the picture and the character placement
// text the composer reads beside it), figure parts (the picture and the text
// with its zoom and school lines) and images (a bar chart as a 24-bit BMP).
// Drawings are recorded in 0.01 mm with y down the page, as the formula and
// figure editors record theirs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/vnpkg_book.h"

// One drawing command of a figure part, in points from the picture's
// top-left corner: line x1 y1 x2 y2, rect l t r b, circle cx cy r, ellipse
// l t r b, polyline x y x y …, dot x y, text x y TEXT (the text's top-left
// corner; the rest of the line is the text, UTF-8). The figure model's own
// figures, which the editors' documents carry: axis l t x-from x-to y-from
// y-to mm-a-unit (an xy axis with a tick at each unit, its arrows and its
// letters), then on it graph FORMULA (y = the formula, in the formula
// notation of tools/formula_notation.h) and graphpoint x y NAME (a named
// point at the axis's coordinates, with its guides to the axes when it is
// on neither); boxplot l t w h minimum step v v v v v … (the data and its
// lying box plot, its scale from the minimum in steps).
struct vnpkg_figure_command {
    std::string op;
    std::vector<double> v;
    std::string text;
};

// The farthest a figure part's number reaches from the picture's corner
// (points, about 3.5 m either way): far beyond any page, and well inside the
// drawings' coordinates once in 0.01 mm.
constexpr double kVnpkgFigureReach = 10000;

// The start of a formula part's text written in the formula notation
// (tools/formula_notation.h) rather than as plain characters.
constexpr std::string_view kVnpkgFormulaNotation = "math ";

// Points as the drawings' 0.01 mm, rounded (within the reach above).
int32_t vnpkg_himetric(double points);

// Reads the commands of a figure part (lines of the description, "#" lines
// and blank ones skipped). 0, or -1 with "The figure NAME has a short …",
// "… an unknown command …", a word where a number goes, a polyline's lone
// coordinate or a number beyond the reach.
int read_vnpkg_figure(const std::string& name, const std::vector<std::string>& commands,
                      std::vector<vnpkg_figure_command>& out, std::string& msg);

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

// Writes the part's files into the folder: "<name>.emf" and "<name>.txt"
// drawn from the description, or the image file. 0, or -1 with a message.
// (The package tool writes formula and figure parts as the editors keep
// them, with their documents, through vnpkg_sources::write_part; packages
// written without it carry the drawn pictures only.)
int write_vnpkg_part(const vnpkg_part& part, const std::filesystem::path& folder, std::string& msg);
