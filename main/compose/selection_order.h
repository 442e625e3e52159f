// The selection as positions between composed segments: an end before a
// segment is that segment's index, an end behind it the index after it. The
// view's selection queries and the edit engine's lookups order the two ends
// and ask what lies between them by this one rule.
#pragma once

#include <cstdint>

#include "main/compose/segments.h"

// The position of a selection end: the segment index, one further for an
// end behind the segment (side 2).
inline int selection_position(int index, int side) {
    return side == 2 ? index + 1 : index;
}

// The two ends as ordered positions, first not above last. False, with both
// -1, when either end is unset (an index below 0 or a side below 1).
bool order_selection_ends(int a_index, int a_side, int b_index, int b_side, int& first, int& last);

// 1 when a segment of the kind lies at the positions first up to, not
// including, last (held to the composed array), else 0.
int span_holds_kind(const fcmini_ctx& ctx, int first, int last, int32_t kind);
