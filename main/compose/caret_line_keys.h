// Home and End over the composed lines, as the worksheet view handles them.
#pragma once

#include "main/compose/segments.h"

// The key codes the view hands in.
enum : int { KEY_END = 35, KEY_HOME = 36 };

// Home (KEY_HOME) and End (KEY_END), with or without Shift: the caret to the
// first stop of its composed line (past a problem number and the marks
// behind it) or behind the line's last character (before its paragraph-end
// mark), inside a table cell along the cell's line; Shift widens the
// selection as the arrows do, never into a fixed frame. 1 when the caret or
// the anchor moved.
int caret_line_edge_key(fcmini_ctx& ctx, int key, int shift);
