/*
 * Turns the view's anchor and caret into one ordered range of segment indexes and answers
 * questions about the selection from the segments' run flags and character codes. Each test gets
 * its range from GetSelectionSegmentRange first and answers 0 when that fails.
 */
#include "main/editengine/run_selection.h"

#include <algorithm>
#include <utility>

namespace {

const fseg& at(const fcmini_ctx& ctx, int i) {
    return ctx.segs[std::size_t(i)];
}

bool line_end(const fcmini_ctx& ctx, int i) {
    const fseg& s = at(ctx, i);
    return s.kind == FSEG_CHAR && s.chr.codes[0] == kParaEndMark;
}

template <typename Test>
int any_in_range(const fcmini_ctx& ctx, Test&& test) {
    int a = 0, b = 0;
    if (GetSelectionSegmentRange(ctx, a, b) == 0 || a >= b) return 0;
    for (int i = a; i < b; ++i)
        if (test(at(ctx, i))) return 1;
    return 0;
}

}  // namespace

int GetSelectionSegmentRange(const fcmini_ctx& ctx, int& first, int& last) {
    const caret_pos& p = ctx.anchor_rec;
    const caret_pos& q = ctx.caret_rec;
    if (p.seg < 0 || q.seg < 0 || p.side < 1 || q.side < 1) return 0;
    // An anchor at segment 4, side 2, and a caret at segment 2, side 1, give 5 and 2, swapped to
    // the range [2, 5).
    int a = p.seg + (p.side == 2 ? 1 : 0);
    int b = q.seg + (q.side == 2 ? 1 : 0);
    if (a > b) std::swap(a, b);
    const int n = std::min(ctx.seg_count, int(ctx.segs.size()));
    // The last index must name a real segment too, because SelectionWithinRun reads the segment at
    // b.
    if (a >= n || b >= n) return 0;
    first = a;
    last = b;
    return 1;
}

int SelectionWithinRun(const fcmini_ctx& ctx, int32_t flag) {
    int a = 0, b = 0;
    if (GetSelectionSegmentRange(ctx, a, b) == 0) return 0;
    if (at(ctx, a).run_flag != flag) return 0;
    if (at(ctx, b).run_flag == flag) return 1;
    int r = 0;
    if (!line_end(ctx, b)) {
        r = b >= 3 && line_end(ctx, b - 1) && at(ctx, b - 2).run_flag == flag ? 1 : 0;
        if (b < 2) return r;
    }
    // b is at least 1 here: with b at 0 the first segment is also the last, and its flag has
    // already returned 1.
    return at(ctx, b - 1).run_flag == flag ? 1 : r;
}

int SelectionHasFlaggedRun(const fcmini_ctx& ctx) {
    return any_in_range(ctx, [](const fseg& s) { return s.run_flag > 0; });
}

int SelectionHasTab(const fcmini_ctx& ctx) {
    return any_in_range(ctx, [](const fseg& s) { return s.kind == FSEG_CHAR && s.chr.codes[0] == 9; });
}
