// The segment builder: turns the composed lines of a frame, cell or nested
// block into segments appended to the array: the frame segment, per line a
// line segment, its objects, underline runs and one segment per character.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "main/compose/compose_state.h"
#include "main/compose/line_compose.h"
#include "main/compose/segments.h"

// Where the next segment goes.
struct seg_cursor {
    std::vector<fseg>* segs = nullptr;
    int index = 0;
};

// Appends the segments of the composed lines at the cursor. end_mark 1 closes
// a nested list with FSEG_END; caret_stop 1 makes every character a caret
// stop. Returns 0, or -1 with a message.
int build_segments(seg_cursor& cursor, const line_buffer& lines, compose_state& state, int writing_mode,
                   int capacity, int end_mark, const colour_rec* background, int32_t frame_no,
                   int32_t problem_id, int hidden, int32_t original_flg, fcmini_ctx& ctx, int caret_stop,
                   std::string& msg);
