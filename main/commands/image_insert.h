// `InsertImage`, the body of "画像" (insert a picture): the chosen JPEG, PNG,
// GIF, BMP or EMF file measured (its pixels at 96 dpi, a metafile by its
// header), sized to the frame or the table cell and to the room left on the
// page, copied into the part folder of the caret's problem (or print head)
// under a free name, and put at the selection as a figure element naming
// that copy; the worksheet is then committed through the editing commands'
// frame. The copy is made first, under exactly the name the element
// carries; when it cannot be made, or the edit or its composition fails,
// nothing is left of it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "main/commands/insert_env.h"

struct page_style;

// `ReadImageBitmapInfo`: the picture's pixel size; true when it loads and
// its bitmap (4 bytes a pixel) stays within 130,000,000 bytes.
bool ReadImageBitmapInfo(const std::filesystem::path& path, int32_t& width, int32_t& height);

// What the sizing reads of the page: lengths in 1/100 pt, margins in mm.
struct image_room {
    int32_t paper_height = 0;          // P
    float margin_top = 0, margin_bottom = 0;  // T, B (mm)
    int32_t reserve = 0;               // R
    int32_t spacing = 0;               // D
    int32_t line_bottom = 0;           // y_b
    int32_t frame_width = 0;           // L
    int32_t columns = 1;
    int32_t head_limit = -1;           // the page's own limit under a print head, -1 none
    int32_t cell_width = -1;           // the table cell's width, -1 outside cells
    int32_t cell_row_space = -1;       // S of a cell, -1 none
};

// The size to place a picture of that many pixels at (points, "%.6f" by the
// caller): stage A fitted to the frame (or cell) and the room on the page,
// stage B to the table cell.
void FitImageSize(int32_t pixel_width, int32_t pixel_height, const image_room& room, double& width_pt,
                  double& height_pt);

// The file name a picture takes in the folder: its own name with `"<>&`
// made "_" (as the worksheet's element names it, after a round trip through
// code page 932), or "%03d_" and that name for the first number free.
std::string FreeImageName(const std::filesystem::path& folder, const std::string& chosen_name);

// The command over the chosen file: 1 inserted and composed; 0 otherwise
// (its message shown).
int InsertImage(const insert_command_env& env, const std::filesystem::path& path);
