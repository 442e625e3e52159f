// The answer-column list of the answer-print page as a model without a
// window: one row per large problem of the answer sheet with its number,
// its label (at most 3 half-width units: a character above U+00FF counts
// 2), its number of sub-questions (0 to 100) and the sub-question boxes per
// row (1 to 15). While fewer than 100 rows exist the last row is the
// trailing empty row that typing turns into a real one. The rows reach a
// print's layout only through StoreToRecord; the grid window mirrors this
// model and forwards its edits, keys and spin steps here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "main/document/print_table.h"
#include "main/settings/settings_messages.h"

constexpr int kAnswerGridRows = 100;
constexpr int kLabelUnits = 3;
enum : int { COL_NUMBER = 0, COL_LABEL = 1, COL_COUNT = 2, COL_PER_ROW = 3, kAnswerGridColumns = 4 };

struct answer_grid_row {
    std::u16string number, label, count, per_row;
    const std::u16string& cell(int column) const;
    std::u16string& cell(int column);
};

struct answer_column_grid {
    std::vector<answer_grid_row> rows;
    int current_row = -1, current_column = COL_LABEL;
    bool normalise_next = false;  // the next stored value is normalised first
    // Set by the window: the main window is closing (no messages).
    bool closing = false;
};

// `LabelWidth`, `TruncateLabel`, `LabelFits`.
int LabelWidth(std::u16string_view text);
std::u16string TruncateLabel(std::u16string_view text);
bool LabelFits(std::u16string_view text);

// The decimal value of a cell text (0 when it is no number).
int32_t cell_value(const std::u16string& text);
// `CSolutionColGrid::IsRowEmpty`: label and both counts empty.
bool IsRowEmpty(const answer_column_grid& grid, int row);
// The rows a layout takes: all but the trailing empty row (all 100 when
// the last of 100 is not empty).
int written_rows(const answer_column_grid& grid);

void FillFromRecord(answer_column_grid& grid, const PrintRecord* record);
void StoreToRecord(const answer_column_grid& grid, PrintRecord* record);
// 1 when every written row keeps its limits; else the first fault's
// message (none while closing) and 0.
int Validate(answer_column_grid& grid, const settings_ui& ui);

void AppendRow(answer_column_grid& grid);
void InitRow(answer_column_grid& grid, int row);
void RenumberRows(answer_column_grid& grid);
void CopyRow(answer_column_grid& grid, int from, int to);
void InsertRow(answer_column_grid& grid);
void MoveRowUp(answer_column_grid& grid);
void MoveRowDown(answer_column_grid& grid);
// "1行削除": the current row removed, a trailing row added when 99 rows
// remain and the last is not empty, the rows renumbered.
void DeleteCurrentRow(answer_column_grid& grid);
// "全て削除" after the question: one row (1, empty, 0, 1) and the trailing row.
void ResetGrid(answer_column_grid& grid);

// `CSolutionColGrid::SpinStep`: one step up (direction > 0) or down in a
// count cell between low and high; a step in the trailing row makes it real.
void SpinStep(answer_column_grid& grid, int row, int column, int direction);
// The keystroke filter of an edit: whether the character may go into the
// edit's text (selection start and length given) in the column; an accepted
// key in the trailing row makes it real.
bool VerifyKey(answer_column_grid& grid, int row, int column, char16_t key, const std::u16string& text,
               int selection_start, int selection_length);
// A finished edit: the normalise flag is raised when the text breaks its
// column's limit.
void EditFinished(answer_column_grid& grid, int column, const std::u16string& text, bool cancelled);
// A value stored into a cell, normalised while the flag is raised.
void SetCellValue(answer_column_grid& grid, int row, int column, std::u16string text);
// A character typed outside an edit: true when it starts an edit of the
// current cell (the trailing row made real first).
bool StartEditWithChar(answer_column_grid& grid, char16_t key);
// Tab and Enter: the next (or with Shift the previous) cell.
void MoveByKey(answer_column_grid& grid, bool back);

// The enabled state of the page's row buttons.
struct answer_row_buttons {
    bool insert = false, up = false, down = false, remove = false;
};
answer_row_buttons UpdateButtons(const answer_column_grid& grid);
