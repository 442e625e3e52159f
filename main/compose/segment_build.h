// The segment builder: turns the composed lines of a frame, cell or nested
// block into segments appended to the array: the frame segment, per line a
// line segment, the float beside it, its objects, underline runs and one
// segment per character, with boxes and justified runs linked to the
// characters they hold.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "main/compose/char_array.h"
#include "main/compose/compose_state.h"
#include "main/compose/line_compose.h"
#include "main/compose/segments.h"

// Where the next segment goes.
struct seg_cursor {
    std::vector<fseg>* segs = nullptr;
    int index = 0;
};

// The frame segment's place and size.
struct frame_box {
    int32_t x = 0, y = 0, width = 0, height = 0;
};

// Appends the segments of the composed lines at the cursor. end_mark 1 closes
// a nested list with FSEG_END; caret_stop 1 makes every character a caret
// stop. Returns 0, or -1 with a message.
int build_segments(seg_cursor& cursor, line_buffer& lines, compose_ctx& cc, int writing_mode, int capacity,
                   int end_mark, const frame_box& box, const colour_rec* background, int32_t frame_no,
                   int32_t problem_id, int hidden, int32_t original_flg, int caret_stop, std::string& msg);

// Writes the table segment of a table record at the position and size and
// sets the rules of its cells. Returns 0, or -1 with a message.
int build_table_segment(seg_cursor& cursor, compose_state& state, int32_t x, int32_t y, int32_t width,
                        int32_t height, const char_rec& table, int capacity, std::string& msg);

// Writes the underline runs of one line. Returns 0, or -1 with a message.
int build_underlines(seg_cursor& cursor, const line_buffer& lines, const line_rec& line, compose_ctx& cc,
                     int capacity, std::string& msg);

// The number after ":" and before "_" of a key (";b:00012345_frm001,…"), 0
// when there is none.
int32_t key_number(std::string_view key);
