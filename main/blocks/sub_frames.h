// The four commands on the sub-question frames of an answer sheet's frame
// table (a large problem's answer field; in the horizontal layout each
// frame is a number cell followed by an answer cell): a new row of n frames
// above or below the caret's row, the caret's cell split into n frames
// with number cells, or into n cells of equal width without them. Each
// body changes the table loaded into a `TableModel` (the caret cell at
// row, column, 0-based) and puts the caret marker into the cell the caret
// goes to; the caller stores and composes the model. Widths are
// millimetres.
#pragma once

#include <cstdint>
#include <string>

class TableModel;

// What the bodies need besides the table: the count and the number box
// that 小問枠数指定 left, the cell to the left of the caret's cell, and the
// fonts of the new cells' texts.
struct sub_frame_request {
    int32_t row = 0, column = 0;  // the caret cell
    int32_t count = 0;            // n
    double number_width_pt = 0;   // the number box (points)
    int32_t left_is_cell = 0;     // a cell to the left in the caret's row
    double left_width_mm = 0;     // its width, as the dialog left it
    // The answer-sheet style's small-question number size (the number box
    // of a split without a left cell).
    double shomon_size = 0;
    // The problem-number font of the document's style (number cells) and
    // the formatting bar's font (the answer cells of a new row).
    std::string number_font;
    double number_size = 10.5;
    std::string answer_font;
    double answer_size = 10.5;
};

// The limits.
constexpr int kSubFramesPerRow = 30;
constexpr int kSubFrameFirstRowCells = 50;
constexpr int kSubFrameTableRows = 20;

// The visible cells of a row (free cells and the masters of horizontal
// merges): `VisibleCellColumn` the column of the k-th, `VisibleCellOrdinal`
// the place of the cell that holds a column; -1 when there is none.
int VisibleCellColumn(const TableModel& t, int row, int k);
int VisibleCellOrdinal(const TableModel& t, int row, int column);
int VisibleCellCount(const TableModel& t, int row);

// The cell texts of new cells: a centred number cell, a left-aligned
// answer cell, and the two-line answer cell of a new row.
std::u16string SubFrameNumberText(const std::string& font, double size);
std::u16string SubFrameAnswerText(const std::string& font, double size);
std::u16string SubFrameTwoLineAnswerText(const std::string& font, double size);

// The bodies: 0 when the model was changed (the caret marker placed), else
// the message that refuses the command with the model left unchanged: 359
// (more than 30 cells in the row), 381 (more than 50 cells in the first
// row), 234 (more than 20 rows, the add commands).
int SplitSubQuestionFrame(TableModel& t, const sub_frame_request& r);
int SplitInsertSubQuestionFrame(TableModel& t, const sub_frame_request& r);
int AddSubQuestionFrameAbove(TableModel& t, const sub_frame_request& r);
int AddSubQuestionFrameBelow(TableModel& t, const sub_frame_request& r);
