// What the table commands read of the composed segments beside the cells:
// the frame that holds a segment and its width.
#pragma once

#include <cstdint>

#include "main/compose/segments.h"

// `GetFrameWidth`: the width (1/100 pt) of the frame of that id, read from
// its first composed frame segment in the text flow (not a cell's or a
// nested block's, which carry the same id); 0 when there is none.
int32_t GetFrameWidth(const fcmini_ctx& segs, int32_t frame_id);
// The nearest frame segment at or before segment i, or -1.
int frame_segment_at_or_before(const fcmini_ctx& segs, int i);
