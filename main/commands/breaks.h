// 段区切り (33239) and ページ区切り (33085): a break at the caret, made by
// typing a line feed with a break request set, which the typing path turns
// into a paragraph split followed by "<cbreak />" or "<pgbreak />" (or a
// break behind the frame when the caret stands on the paragraph end of a
// frame that an ordinary block follows).
#pragma once

#include <cstdint>

#include "main/commands/block_check.h"

struct worksheet_view_state;

enum : int { BREAK_COLUMN = 0, BREAK_PAGE = 1 };

// `PrepareBreakRequest`: sets the request of the kind in the view state
// (1 a paragraph split, 2 behind the frame of a paragraph-end mark that an
// ordinary block follows) and returns 1; 0 when no break can go there (a
// paragraph end with only header, all-answers and page-number frames
// after it).
int PrepareBreakRequest(const fcmini_ctx& segs, worksheet_view_state& view, int kind);

// The update rule of either command: disabled at an object (the selection
// start for a column break, the caret for a page break), in a table cell,
// outside an ordinary frame of a placed problem, in a nested frame, after
// Select All, across frames or over a flagged run; else enabled unless a box
// lies in the selection.
insert_state BreakState(const CBlockCheck& check, const fcmini_ctx& segs, int32_t select_all, int kind);
