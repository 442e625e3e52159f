// What the table commands read of the composed segments beside the cells:
// the frame that holds a segment and its width.
#pragma once

#include <cstdint>

#include "main/commands/block_check.h"
#include "main/compose/segments.h"

// The nearest frame segment at or before segment i, or -1.
int frame_segment_at_or_before(const fcmini_ctx& segs, int i);
