// The formula editor's preferences from section "Settings" of the module's
// profile: read when the formula editing tool is made, never written. A
// school type other than 2, 3 or 4 is taken as 3, a side space outside 0 to
// 6 as 0; the other values are taken as read.
#pragma once

#include <filesystem>
#include <string>

// The last-used format of the blank frames.
struct zs_blank_frame_format {
    std::string name;  // UTF-8
    int display_type = 10;
    int top = 0, bottom = 0, left = 0, right = 0;
    int equal_top_bottom = 0, equal_left_right = 0;
};

struct zs_editor_settings {
    int two_byte_font_type = 2;
    int school_type = 3;
    int side_space = 0;
    int font_size = 105;
    int lines_margin = 0;
    int convert = 1;
    int capital_alphabet_italic = 0;
    zs_blank_frame_format blank_frame;
};

zs_editor_settings zs_read_editor_settings(const std::filesystem::path& profile);
