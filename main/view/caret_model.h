// The selection of the worksheet view as the editing commands, the keys,
// paste, the dialogs and the toolbars need it: the two caret records of the
// composition context (the anchor, where the selection began, and the
// caret) turned into a first and a last segment in the document's order,
// each with a side, and the small predicates over the selection and the
// segments at it.
//
// The records and segments are those of the composition engine
// (main/compose/caret_stops.h), read after the pages were drawn: the ends
// are compared by the lines and x positions the page drawing wrote back. A
// stop set apart from the text flow is one whose `line_obj_attr` is above 0
// (2 for a table the selection takes as one unit), a selection end inside
// an object whose `float_side` is 2 moves on to the segment after it, the
// marks of a problem number (`no_caret` 1) are drawn over the segment that
// follows them, and the nested layout a character or box owns hangs from its
// `anchor`.
#pragma once

#include <cstdint>

#include "main/compose/caret_stops.h"

// A selection in document order. first_side 1: the selection begins
// before the first segment, 2 after it; last_side likewise; last_index is
// -1 when there is no selection.
struct selection_range {
    int first_index = -1;
    int first_side = 2;
    int last_index = -1;
    int last_side = 2;
};

// The selection between two caret records, a first (usually the anchor)
// and a second (the caret); a caller that only wants the caret's position
// passes an anchor of (0, 0). A selection ending at a character's right
// edge stops there while the paragraph marks are hidden (the context's
// `edit_marks`).
selection_range NormalizeSelection(const caret_pos& a, const caret_pos& b, const fcmini_ctx& ctx);

// The ends as typed text replaces them: with the view's split-caret flag,
// two records at one place on either side of a segment select that
// segment; otherwise objects set apart from the flow are left out at both
// ends.
selection_range NormalizeTypedSelection(const caret_pos& a, const caret_pos& b, int split_caret,
                                        const fcmini_ctx& ctx);

// 1 with the table's index when the selection is exactly one table that
// the selection takes as one unit, with nothing but problem-number marks
// beside it; else 0.
int IsSingleTableSelection(const caret_pos& a, const caret_pos& b, const fcmini_ctx& ctx, int& index);

// 1 when segment i belongs to the marks of a problem number: a mark drawn
// over the next segment, or the TAB, "*" or "*" and TAB behind one.
int IsOverlaySegment(int i, const fcmini_ctx& ctx);

// 1 when an underline of the segment's line covers its composed x (the
// right end included for side 1), else 0.
int IsCharUnderRule(const fcmini_ctx& ctx, int index, int side);
// The paragraph alignment of the segment's line; 0 without a line.
int32_t GetLineAlign(const fcmini_ctx& ctx, int index);
// 1 for a raised (superscript) character, 2 for a lowered (subscript)
// one, 0 for any other segment and for paragraph marks.
int GetVerticalPosition(const fcmini_ctx& ctx, int index);
// 0 when a segment of the kind lies in the selection, -1 otherwise.
int SelectionContainsKind(const fcmini_ctx& ctx, int32_t kind, const caret_pos& anchor,
                          const caret_pos& caret);
// 0 when both ends lie in one table cell's content, or the later end in a
// cell and the earlier before that cell; -1 otherwise.
int GetSelectionCellState(const fcmini_ctx& ctx, const caret_pos& a, const caret_pos& b);
// The nested-layout head (kind 10) whose layout holds the later end, or -1.
int GetSelectionNestedHead(const fcmini_ctx& ctx, const caret_pos& a, const caret_pos& b);
