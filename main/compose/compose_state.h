// The composer's state of one run of fcmini_make_fsegs: the style-key table,
// the used-font table, the position of the next frame and the per-frame
// values every step shares. It is cleared at the start of the run; what
// outlives the run is copied into fcmini_ctx.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "main/compose/fonts.h"

// Style keys name colours, images and the marks of floating parts and
// wrapped tables; segments refer to them by index.
constexpr int kMaxStyleKeys = 1000;
constexpr std::size_t kMaxStyleKeyText = 151;

struct style_key_entry {
    int32_t uses = 0;
    std::string text;
};

// Nesting levels 1 to 9 (0 is not used).
constexpr int kComposeLevels = 10;

struct compose_state {
    std::vector<style_key_entry> keys;  // at most kMaxStyleKeys
    std::vector<used_font> fonts;       // at most kMaxUsedFonts
    int32_t cur_x = 0, cur_y = 0;       // where the next frame goes
    int32_t level_width[kComposeLevels] = {};
    int32_t level_height[kComposeLevels] = {};
    int32_t cur_frame_seg = 0;
    int32_t cur_frame_type = 0;
    int32_t cur_seq = 0;
    int32_t cur_frame_height = 0;
    int32_t nombre_mode = 0, nombre_page = 0, nombre_first_page = 0;
    int32_t line_limit = 0;  // a frame reached the line limit and was cut
    int32_t icon_mark_a = 0, icon_mark_b = 0;
    // The runs the page composition's array holds, as its frames' entries
    // tell them: bit 1 problem-number runs, bit 2 source runs; -1 unknown.
    int32_t run_flags = -1;
    std::string folder;  // the marker folder of the context
};

// A colour: model 1 RGB, 2 CMYK, then four components.
struct colour_rec {
    int32_t model = 0;
    int32_t c[4] = {0, 0, 0, 0};
};

// The index of the key, appended when new; -1 when the table already holds
// kMaxStyleKeys keys or the text is longer than kMaxStyleKeyText bytes (a
// cut key could name another image).
int register_key(compose_state& state, std::string_view key);

// "%d_%d_%d_%d_%d": model and the four components.
std::string format_colour_key(const colour_rec& colour);
// The key of black.
std::string black_colour_key();

// Accepts "#" and six hex digits (model 1), or three (model 1) or four
// (model 2) comma-separated decimal numbers of digits only. Returns 0, or -1
// with the record cleared.
int parse_colour(colour_rec& colour, std::string_view text);
