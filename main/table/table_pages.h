// The logic of the four pages of the table property dialog over their page
// records: the table page (placement, text flow, indent, margins, outer
// borders), the row page (the borders around the caret row block), the
// column page (the caret column's width and borders) and the cell page
// (alignments, paddings and the six lines of the caret cell). The windows
// (main/table/ui) copy their controls into these records and call the
// operations; the operations read and write the attached `TableModel` and
// store the table into the worksheet through the editing commands, showing
// the page's message and going back to the worksheet as it was when the
// composition fails.
//
// Each page keeps the line types being edited beside a copy of the caret
// cell's composed segment: the working lines, the saved lines to go back
// to, and a map of the sides on which the cells of the block disagree.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "main/compose/segments.h"
#include "main/format/paragraph_attr.h"
#include "main/table/model/table_model.h"

class CEditCommands;

// The side keys of the mixed-sides map.
enum : int { SIDE_KEY_TOP = 1, SIDE_KEY_RIGHT = 3, SIDE_KEY_BOTTOM = 5, SIDE_KEY_LEFT = 7 };
// The lines of a page cell, in the order of the segment's edge fields.
enum : int { LINE_TOP = 0, LINE_RIGHT, LINE_BOTTOM, LINE_LEFT, LINE_RISING, LINE_FALLING, LINE_COUNT };

// The cell a page edits: the composed segment (its row and column numbers
// name the cell) and the six line types.
struct table_page_cell {
    fseg segment{};
    int32_t lines[LINE_COUNT] = {0, 0, 0, 0, 0, 0};
};

// One item of the line-style list: its line type and label.
struct line_style_item {
    int32_t type = 0;
    std::string label;
};

// What the pages need of the program around them.
struct table_page_env {
    CEditCommands* commands = nullptr;  // the worksheet's editing commands
    // An OK box of message n with its fields filled.
    std::function<void(int number, const std::vector<std::string>& args)> message;
    // The composed segments (the cell page's uniform-padding test).
    const fcmini_ctx* segments = nullptr;
    // The base character size of the worksheet (points; negative unset).
    double base_char_size = -1;
};

// `CTableMainFrame`'s state.
struct table_page_base {
    table_page_cell working, saved;
    int show_diagonals = 0;
    int modified = 0;
    int side_used = 0;
    int apply_from_button = 1;
    TableModel* table = nullptr;
    int lower_width = 0, frame_width = 0;  // points
    std::map<int, int> mixed;
    // The line-style list and its current selection (-1 none).
    std::vector<line_style_item> styles;
    int selection = -1;

    // The caret cell, 0-based.
    int row() const { return working.segment.cell.row_no - 1; }
    int column() const { return working.segment.cell.col_no - 1; }
};

// The line-style list from the option list "table_line_type" (entries
// "type|label"); the default index is selected when it is valid.
void FillLineStyles(table_page_base& page, const std::vector<std::string>& entries, int default_index);
// `SetCellSegment`: the cell becomes the working and the saved cell.
void SetCellSegment(table_page_base& page, const table_page_cell& cell);
// The working cell of a composed cell segment: its four rules and two
// diagonals as line types.
table_page_cell PageCellOf(const fseg& segment);
int IsSideMixed(const table_page_base& page, int key);
// The line type of the list's selected item; 0 (none) without a selection.
int32_t PickedLineType(const table_page_base& page);
// `PickTopLine` and its twins (side LINE_TOP … LINE_LEFT): the picked type,
// or none when the side already has it; the side's mixed flag cleared.
void PickSideLine(table_page_base& page, int side);
// The diagonal buttons of the cell page (LINE_RISING, LINE_FALLING).
void PickDiagonalLine(table_page_base& page, int diagonal);
// The sides of border preset p (0 … 10) set on the working cell and their
// mixed flags cleared; a higher number changes no side.
void SetPresetLines(table_page_base& page, int preset);
// The base's restore: the saved cell back when a table is attached.
void RestorePageBase(table_page_base& page);

// --- The table page (`CTableProperty`).
enum : int { PLACE_LEFT = 0, PLACE_CENTER = 1, PLACE_RIGHT = 2 };
struct table_page_state : table_page_base {
    double indent = 0;
    table_page_cell caret;  // the caret cell segment, a copy of its own
    std::u16string alignText;
    double topMargin = 0, bottomMargin = 0, leftMargin = 0, rightMargin = 0;
    int placement = PLACE_CENTER;
    bool wrap = false;  // "する" checked
};
// The page's state when it opens on the attached table: indent, align
// text, placement and wrap.
void OpenTablePage(table_page_state& page);
int GetAlignCode(const table_page_state& page);
int GetTableAlignCode(const table_page_state& page);
std::u16string GetMarginText(const table_page_state& page);
void RestoreTablePage(table_page_state& page);
void LoadTablePage(table_page_state& page);
// 1 applied, 0 refused (its message shown) or rolled back.
int ApplyTablePage(table_page_state& page, const table_page_env& env);

// --- The row page (`CTableRowProperty`).
struct row_page_state : table_page_base {};
// The side buttons are off when the caret row crosses a vertical merge.
bool RowPageSidesEnabled(const row_page_state& page);
void LoadRowPage(row_page_state& page);
int ApplyRowPage(row_page_state& page, const table_page_env& env);

// --- The column page (`CTableColProperty`).
struct column_page_state : table_page_base {
    double width = 0;  // mm
    // The spin's range.
    double low = 0, high = 100;
};
double MinimumColumnWidth(const table_page_env& env);
bool ColumnPageSidesEnabled(const column_page_state& page);
void RestoreColumnPage(column_page_state& page);
void LoadColumnPage(column_page_state& page, const table_page_env& env);
int ApplyColumnPage(column_page_state& page, const table_page_env& env);

// --- The cell page (`CTableCellProperty`).
struct cell_page_state : table_page_base {
    int left = 0, right = 0, center = 0;
    int top = 0, bottom = 0, middle = 0;
    CParagraphAttr paragraph;
    double topPadding = 0, bottomPadding = 0, leftPadding = 0, rightPadding = 0;
    int wholeTable = 0;
    bool paragraphs_read = false;  // the caret cell's paragraphs were parsed
};
void SetAlignRadios(cell_page_state& page, std::u16string_view name);
void SetVAlignRadios(cell_page_state& page, std::u16string_view name);
int GetCellAlignCode(const cell_page_state& page);
double GetPadding(const cell_page_state& page, int index);
int HasUniformPadding(const cell_page_state& page, const table_page_env& env);
// The page opening: diagonals shown, the horizontal radios from the caret
// cell's paragraphs, the whole-table flag.
void OpenCellPage(cell_page_state& page, const table_page_env& env);
void RestoreCellPage(cell_page_state& page, const table_page_env& env);
void LoadCellPage(cell_page_state& page);
int ApplyCellPage(cell_page_state& page, const table_page_env& env);

// The border preset of the table bar applied to the cell page without its
// window: the sides set, the page applied as a preset (borders only).
int ApplyBorderPreset(cell_page_state& page, int preset, const table_page_env& env);

// The whole set the dialog holds, in tab order.
struct table_page_set {
    table_page_state table;
    row_page_state row;
    column_page_state column;
    cell_page_state cell;
};
// `SetCaretCellSegment`, `SetPageWidths` and `AttachTable` of the dialog.
void SetCaretCellSegment(table_page_set& pages, const fseg& segment);
void SetPageWidths(table_page_set& pages, double lower, double frame);
void AttachTable(table_page_set& pages, TableModel* model, const table_page_env& env);
// The properties command's hand-over before the dialog opens: the caret
// cell to every page, the widths, the top-left cell to the table page, the
// table attached and every page restored from it.
void PreparePages(table_page_set& pages, const fseg& caret_cell, const fseg& top_left, double frame_width,
                  TableModel* model, const table_page_env& env);

// The pages by tab index (0 table, 1 row, 2 column, 3 cell).
table_page_base* PageAt(table_page_set& pages, int index);
int ApplyPageAt(table_page_set& pages, int index, const table_page_env& env);
void RestorePageAt(table_page_set& pages, int index, const table_page_env& env);
void LoadPageAt(table_page_set& pages, int index, const table_page_env& env);
// The answers to "[M0227] 変更内容を適用します。よろしいですか？" (the
// message box's values).
enum : int { PAGE_ANSWER_CANCEL = 2, PAGE_ANSWER_YES = 6, PAGE_ANSWER_NO = 7 };
// Leaving the page at index for another tab: a modified page asks (ask
// gives the answer); Yes applies it (a refused apply stays), No restores its
// stored values, Cancel stays. 1 the dialog may switch, 0 it stays.
int LeavePage(table_page_set& pages, int index, const std::function<int()>& ask, const table_page_env& env);
