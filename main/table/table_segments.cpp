/*
 * Scans back from the index, first clamped to both segment counts, until a frame turns up.
 */
#include "main/table/table_segments.h"

#include <algorithm>

int frame_segment_at_or_before(const fcmini_ctx& segs, int i) {
    for (i = std::min(i, std::min<int>(segs.seg_count, int(segs.segs.size())) - 1); i >= 0; --i)
        if (fseg_base_kind(segs.segs[std::size_t(i)].kind) == FSEG_FRAME) return i;
    return -1;
}
