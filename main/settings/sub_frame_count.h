// 小問枠数指定: the number of sub-question frames that the four commands on
// an answer sheet's frame table make (add a row above or below, split a
// cell with or without number cells), and the checks its 作成 button makes
// against the room there is: the page column for a new row, the caret's
// cell for a split. A frame takes the number mark's width and, with a
// number cell, the number box's width (2.4 times the small-question number
// size, in whole points).
#pragma once

#include <cstdint>

struct fcmini_ctx;

// Which command asks (none: the dialog only takes the number).
enum : int {
    SUBFRAME_NONE = 0,
    SUBFRAME_ADD_ABOVE = 1,
    SUBFRAME_ADD_BELOW = 2,
    SUBFRAME_SPLIT_INSERT = 3,
    SUBFRAME_SPLIT = 4,
};

// The up-down's range and start value for a command.
struct sub_frame_range {
    int low = 1, high = 15, start = 1;
};
sub_frame_range SubFrameCountRange(int mode);

// A typed count held to 1 .. 99.
int ClampSubFrameCount(int value);

// The number box's width in points for a small-question number size:
// trunc(size x 10) x 24 / 100 in whole numbers (10.5 pt gives 25).
double SubFrameNumberWidth(double shomon_size);

// What the checks measure, in points: the number mark's width, the number
// box, the caret's cell, the page column; and the cell to the left of the
// caret's cell in its row (its width also in millimetres as the commands
// take it: two decimals, plus 0.1).
struct sub_frame_room {
    double mark = 0, gap = 0, cell = 0, column = 0;
    bool has_left = false;
    double left_pt = 0, left_mm = 0;
};

// The cell that holds segment `first` (the selection's first segment) with
// the cell to its left: false when the segment lies in no table cell.
bool MeasureSubFrameCell(const fcmini_ctx& segs, int first, sub_frame_room& room);

// The verdict of 作成: message 0 when the count fits, else the message
// number (353, 354, 355, 356, 273, 274) with the largest count that fits
// for the messages that name one (356, 273). A mark width (and number box)
// of 0 sets no limit.
struct sub_frame_verdict {
    int message = 0;
    int maximum = 0;
};
sub_frame_verdict CheckSubFrameCount(int mode, int count, const sub_frame_room& room);
