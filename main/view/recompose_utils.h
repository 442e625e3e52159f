// Small routines of the worksheet view over the composed segments and the
// two caret records (the anchor and the caret) of the composition context:
// ordering selection ends, the selection across lines, the squeezed owner of
// a nested layout, and the steps the caret restoration after a redraw runs
// (the hidden-frame rule, the text-block placement, the box-selection repair).
// They read the drawn places the page drawing wrote back, so they run after
// the pages were drawn.
#pragma once

#include <cstdint>

#include "main/compose/caret_stops.h"

// `OrderIndexPair`: low := high := a when a = b; else the smaller and the
// larger, with high - 1 when both sides are equal. 0, or -1 when a or b is
// -1.
int OrderIndexPair(int a, int b, int& low, int& high, int side_a, int side_b);
// `OrderSelectionEnds`: an end with side 2 counts as the next index; low and
// high ordered, both sides 1. 1, or 0 for a negative a, a side below 1 or
// an end beyond the count.
int OrderSelectionEnds(int a, int b, int side_b, int side_a, int count, int& low, int& high, int& low_side,
                       int& high_side);
// `OrderSelectionAtFlaggedRuns`: when an end touches a problem-number or
// source run, the caret goes on the low end and the anchor on the high end,
// both side 1. 1, or 0 when the ends cannot be ordered.
int OrderSelectionAtFlaggedRuns(fcmini_ctx& ctx);
// `SelectionSpansLines`: 1 when the selection's segments do not all lie on
// the line of its first segment.
int SelectionSpansLines(const fcmini_ctx& ctx);
// `FindSqueezedOwner`: the character or box whose squeezed nested layout
// holds the segment (a character with a nested layout is its own). 1 with
// it, else 0.
int FindSqueezedOwner(int index, const fcmini_ctx& ctx, int& owner);
// `IsFrameAfterNestedHead`: 1 when the frame that holds segment i directly
// follows a nested-layout head.
int IsFrameAfterNestedHead(const fcmini_ctx& ctx, int i);
// The next caret stop after segment i in its list; -1 when an end mark or
// the array's end comes first.
int next_caret_stop(const fcmini_ctx& ctx, int i);
// The caret record put on segment s: index, copy, drawn place, the height
// 1050 where the segment has none, the side.
void put_caret_on(caret_pos& r, const fcmini_ctx& ctx, int s, int side);

// 1 when the worksheet frame that holds segment i is hidden by the view's
// switches: an explanation frame while explanations are hidden, an answer
// frame while answers are hidden.
int in_hidden_group(const fcmini_ctx& ctx, int i, int explanations_hidden, int answers_hidden);
// The first text-bearing segment after the first print-title or all-answers
// frame; -1 when there is none.
int first_text_after_title(const fcmini_ctx& ctx);

// `ApplyHiddenFrameRule`: when the caret's (or else the anchor's) frame is
// hidden, both records are cleared and the caret goes on the first text
// after the first print title or all-answers heading (side 1). 1 when it
// was moved.
int ApplyHiddenFrameRule(fcmini_ctx& ctx, int explanations_hidden, int answers_hidden);
// `PlaceCaretInNextTextBlock`: from a caret in a print title, page number or
// all-answers frame (or anywhere when nothing carries the caret mark), the
// caret goes after the first character of the next text frame, whose caret
// mark is set. 1 when it was moved.
int PlaceCaretInNextTextBlock(fcmini_ctx& ctx);
// `RepairBoxSelection`: after a format command inside a box, each end is put
// back on the segment of the box line that matches its kind and x.
int RepairBoxSelection(fcmini_ctx& ctx);
