// Tab and Shift+Tab in a table cell, as a teacher filling a table expects
// them of a word processor: the caret goes to the next (or previous) cell,
// row by row along the table's cells, and stands at the end of that cell's
// text, so that what she types next is added to it. Tab in the table's last
// cell puts the caret behind the table; Shift+Tab in its first cell leaves
// the caret where it is, in the table she is filling. Outside a table the
// keys move nothing. Only the caret moves: the worksheet is not changed.
#pragma once

#include "main/compose/segments.h"

enum : int {
    CELL_TAB_OUTSIDE = 0,  // the caret stands in no table cell
    CELL_TAB_MOVED = 1,    // the caret went to another cell or behind the table
    CELL_TAB_STAYED = 2,   // Shift+Tab in the first cell
};

// The cell whose content holds segment i (the innermost, also from inside
// a box or a nested layout standing in the cell); -1 when there is none.
int cell_holding(const fcmini_ctx& ctx, int i);

// Moves the caret (the anchor cleared) from the cell that holds it to the
// next cell (back: the previous one); one of the values above.
int caret_tab_cell(fcmini_ctx& ctx, bool back);
