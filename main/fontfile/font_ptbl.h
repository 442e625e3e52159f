// The proportional glyph table of one font: the metrics of every character
// whose advance is not the full em, for horizontal or vertical setting. The
// composer measures characters with it; a character that is not in the table
// is one em wide (or high).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "main/fontfile/font_file.h"

// One glyph's metrics, sorted by ascending code within a table.
struct width_entry {
    uint16_t code = 0;
    int16_t metric2 = 0;  // second metric of the table (left side bearing); the width lookup does not use it
    int16_t advance = 0;  // advance width in font units
    uint8_t extra[8] = {};
};

struct ptbl_entry {
    uint16_t code = 0;                                   // UTF-16 code unit
    uint16_t advance = 0;                                // advance width or height, font units
    int16_t side_bearing = 0;                            // left or top side bearing
    int16_t x_min = 0, y_min = 0, x_max = 0, y_max = 0;  // from glyf; 0 for CFF outlines
};

// Directions of open_ptbl and read_font_widths.
constexpr int kPtblVertical = 1;
constexpr int kPtblHorizontal = 2;

// Builds the table of the font at a collection index of a file, in the order
// of the font's Unicode (3,1) or Shift-JIS (3,2) format 4 cmap, with Shift-JIS
// codes turned into UTF-16. Stores the font's unitsPerEm. Returns the number of
// records, or -1 with the message ("Can't open \"%s\" as input.", the
// collection index, a missing table, a version, the cmap's format, more than
// capacity records); a font without a (3,1) or (3,2) cmap fails with an empty
// message.
int open_ptbl(std::vector<ptbl_entry>& table, int capacity, int direction, const std::string& path, int index,
              int& units_per_em, std::string& msg);

// The worker of open_ptbl on an open file and its table directory.
int make_ptbl(std::vector<ptbl_entry>& table, int capacity, int direction, font_file& file,
              const table_dir& dir, int& units_per_em, std::string& msg);

// open_ptbl as the composer's width table: code, side bearing, advance and
// the glyph box in the eight further bytes, sorted by code.
int read_font_widths(std::vector<width_entry>& table, int capacity, int direction, const std::string& path,
                     int index, int& units_per_em, std::string& msg);
