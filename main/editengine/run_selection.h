// Selection tests over the composed runs: whether the view's selection lies
// in a problem-number or source run, touches any run, or holds a tab, read
// from the composed segments' run flags (no document text involved). The
// view's right-button handler picks the number or source run menu with
// SelectionWithinRun; the enablers of the insertion, formatting, border box,
// spacing and enclosed-character commands ask the others.
#pragma once

#include "main/compose/segments.h"

// The selection's ends (the anchor and the caret record) as a half-open
// segment range [first, last): each index one further when its side is 2,
// ordered. 1 with the range, 0 when an index is below 0, a side below 1 or
// an end lies at or behind the segment count.
int GetSelectionSegmentRange(const fcmini_ctx& ctx, int& first, int& last);

// 1 when the selection starts in a run of the flag (1 number, 2 source) and
// ends inside it, directly behind its last character, or behind the line
// end that closes the run's paragraph; else 0.
int SelectionWithinRun(const fcmini_ctx& ctx, int32_t flag);

// 1 when a segment of the range carries a run flag; 0 for an empty range.
int SelectionHasFlaggedRun(const fcmini_ctx& ctx);

// 1 when a segment of the range is a tab character; 0 for an empty range.
int SelectionHasTab(const fcmini_ctx& ctx);
