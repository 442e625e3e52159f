// The arithmetic of a print job without a printer: the paper and
// orientation a print style presets, the device scale, pen width unit and
// origin from the printer's resolution and printable-area offset, the pages
// of a chosen range, and the label each problem of the print-every-problem
// job carries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "main/search/records/mondai.h"

// The papers a style names: "B5" and "B4" are the JIS sizes, any name but
// the five is A4.
enum print_paper : int { PAPER_A4 = 0, PAPER_JIS_B5, PAPER_JIS_B4, PAPER_A3, PAPER_A5 };

struct print_preset {
    print_paper paper = PAPER_A4;
    bool landscape = false;
};

// The preset of a style's paper name and orientation field (2 landscape).
print_preset PrintPresetOf(std::string_view paper_name, int32_t orientation);

// How a printer of r dots per inch draws the layout.
struct print_geometry {
    float scale = 1.0f;  // r / 96
    int32_t line_unit = 1;  // (r + 100) / 200, at least 1
    // The printable area's offset in 1/100 pt, rounded, with its sign
    // turned: the origin the pages are drawn at.
    int32_t origin_x = 0, origin_y = 0;
};

// The geometry from the horizontal resolution and the physical offsets of
// the printable area in device dots. A resolution below 1 counts as 96.
print_geometry PrintGeometryOf(int32_t dpi, int32_t offset_x, int32_t offset_y);

// The pages 1 … count that a range from … to (both inclusive, clamped to
// the page count) prints, in order.
std::vector<int> PrintedPages(int count, int from, int to);

// The label of a problem in the print-every-problem job: "(" number ")"
// title "[" folder "]" second text "[" code "]" name three times; every
// "[]" left by an empty field is removed and every "°" becomes "゜".
std::string PrintAllLabel(const Mondai& m);

// The job name of every print.
constexpr const char* kPrintJobName = "VARNO印刷ジョブ";
