#include "main/table/table_segments.h"

#include <algorithm>

int32_t GetFrameWidth(const fcmini_ctx& segs, int32_t frame_id) {
    const int n = std::min<int>(segs.seg_count, int(segs.segs.size()));
    for (int i = 1; i < n; ++i) {
        const fseg& s = segs.segs[std::size_t(i)];
        if (fseg_base_kind(s.kind) != FSEG_FRAME || s.owner_frame != frame_id) continue;
        const int32_t before = fseg_base_kind(segs.segs[std::size_t(i - 1)].kind);
        if (before == FSEG_CELL || before == FSEG_NEST) continue;
        return s.width;
    }
    return 0;
}

int frame_segment_at_or_before(const fcmini_ctx& segs, int i) {
    for (i = std::min(i, std::min<int>(segs.seg_count, int(segs.segs.size())) - 1); i >= 0; --i)
        if (fseg_base_kind(segs.segs[std::size_t(i)].kind) == FSEG_FRAME) return i;
    return -1;
}
