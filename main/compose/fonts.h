// Fonts of one composition and character widths. The composer measures every
// character itself from the font files, or from the width tables built from
// the program's own publisher fonts, and decides per character whether the
// Japanese or the Latin font of the current style sets it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// One glyph's metrics, sorted by ascending code within a table.
struct width_entry {
    uint16_t code = 0;
    int16_t metric2 = 0;  // second metric of the table (left side bearing); the width lookup does not use it
    int16_t advance = 0;  // advance width in font units
    uint8_t extra[8] = {};
};

// An entry of the installed-font lists (Japanese faces and Latin faces),
// built once at start-up.
struct installed_font {
    std::string path;  // font file path, UTF-8
    std::string face;  // face name, UTF-8, at most 100 bytes
    int32_t index = 0;  // collection index within the file
    int32_t value2 = 0;  // 0 for the publisher's fonts
};

// Capacity of the used-font table of one composition; the 51st distinct font
// falls back to entry 0.
constexpr int kMaxUsedFonts = 50;

// An entry of the used-font table of one composition. Width tables are loaded
// on the first width request and never reloaded.
struct used_font {
    int32_t use_count = 0;
    std::string key;   // the font file path, or "_font1" … "_font11" for a publisher font
    std::string face;  // face name
    int32_t index = 0;  // collection index
    int32_t units_per_em = 0;
    std::vector<width_entry> h_widths;
    bool h_loaded = false;
    bool used_horizontal = false;
    std::vector<width_entry> v_widths;
    bool v_loaded = false;
    bool used_vertical = false;
    bool v_failed = false;
};
