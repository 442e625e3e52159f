// The view's selection as copy, cut and paste read it: the ordered ends,
// whether a selection exists, what GetCaretInfo reports for the caret, and
// the character format at a segment.
#pragma once

#include <cstdint>
#include <string>

#include "main/view/caret_format.h"
#include "main/view/caret_model.h"

struct command_selection {
    selection_range range;
    bool has_selection = false;
    CaretInfo caret;
    CaretContextFlags flags;
    bool caret_read = false;  // the caret's information could be read
};

// `HasSelection`: the anchor is set and stands elsewhere than the caret.
bool HasSelection(const fcmini_ctx& segs);
// The ordered ends (the caret alone without a selection) and the caret's
// information.
command_selection ReadSelection(const fcmini_ctx& segs);

// The table cell that holds segment i (the cell's frame segment; through a
// box or jidori run inside the cell), 0 outside every table.
int TableCellOfSegment(const fcmini_ctx& segs, int i);
// 1 when a range from segment first to segment last cuts a table: one end
// inside a cell and the other outside it or in another cell (an end on the
// table's own segment takes the table whole and cuts nothing), else 0.
int RangeCutsTableCell(const fcmini_ctx& segs, int first, int last);

// The last character segment with a character id in the nested block that
// the character segment at index carries (an enclosed character's inner
// text), or -1 when it carries none: a range ending on such a character
// ends there, so that the block is taken whole.
int LastCharOfCarriedNest(const fcmini_ctx& segs, int index);

// The nested frame (a text box) whose content holds segment first: its head
// (0 when first is in none), its first line and end mark, the number of its
// segments from the line's second on that are no end mark, and the
// character that carries it (-1 when none names it).
struct nested_frame_span {
    int head = 0, line = 0, end = 0, count = 0, carrier = -1;
    // The range from first to last covers the whole content.
    bool whole(int first, int last) const { return head > 0 && first == line + 1 && last == end - 1; }
};
nested_frame_span NestedFrameOf(const fcmini_ctx& segs, int first);

// The font of the first character segment at or after index (its name in
// the font table, its size in points, its colour as "%d,%d,%d"); false when
// there is none before the end of the array.
struct character_font {
    std::string name;
    float size = 0.0f;
    std::string colour;
};
bool FindCharacterFont(const fcmini_ctx& segs, int index, character_font& font);
