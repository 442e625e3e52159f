/*
 * Puts the two ends of a selection in order and looks for a kind of segment between them, treating
 * the span as half-open, so that equal ends hold nothing.
 */
#include "main/compose/selection_order.h"

#include <algorithm>

#include "main/compose/caret_stops.h"

bool order_selection_ends(int a_index, int a_side, int b_index, int b_side, int& first, int& last) {
    first = last = -1;
    if (a_index < 0 || b_index < 0 || a_side < 1 || b_side < 1) return false;
    const int a = selection_position(a_index, a_side), b = selection_position(b_index, b_side);
    first = std::min(a, b);
    last = std::max(a, b);
    return true;
}

int span_holds_kind(const fcmini_ctx& ctx, int first, int last, int32_t kind) {
    // Both bounds are held to the composed array, so unset ends of -1 scan nothing.
    const int to = std::min(last, caret_seg_count(ctx));
    for (int k = std::max(first, 0); k < to; ++k)
        if (ctx.segs[size_t(k)].kind == kind) return 1;
    return 0;
}
