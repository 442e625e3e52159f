// `TableCommands`, the table editor's command object: the row and column
// commands, merge, split and unmerge, the table properties, the table-mode
// cut, copy and clear, the table-mode variants of the formatting bars'
// commands and the cell border drag. The main window holds one, the
// worksheet view another (for the border drag).
//
// Every command finds the table and the cell at the selection in the
// composed segments, loads the table from the marked worksheet into a
// fresh `TableModel`, changes it, and ends with the table command ending:
// the model stored, the edit markers removed, the text stored, filed for
// undo and composed by the editing commands (`CEditCommands::ApplyEdit`),
// which show the command's message and go back to the worksheet as it was
// when the composition fails; then the selection's Shift rule and the caret
// scrolled into view. A table that cannot be marked or loaded, or that the
// edit leaves inconsistent, ends the command with nothing changed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "main/editengine/edit_context.h"
#include "main/format/paragraph_attr.h"
#include "main/format/typing_format.h"
#include "main/table/model/table_model.h"
#include "main/view/caret_model.h"

class CEditCommands;
struct table_page_set;

// What the property dialog gets before it opens: the cell segments, the
// widths and the loaded table (table_pages.h); the caller runs the dialog
// over them.
struct table_property_request {
    fseg caret_cell;  // the composed segment of the cell at the selection
    fseg top_left;    // the table's top-left cell segment
    double frame_width = 0;  // points
    TableModel* table = nullptr;
};

// The view's table-cell settings: the font new and emptied cells take (the
// last table command's) and the caret cell of the running command.
struct table_cell_settings {
    table_cell_font font;
    int32_t caret_row = 0, caret_column = 0;  // 1-based
};

struct table_commands_env {
    CEditCommands* commands = nullptr;  // the main window's editing commands and their document
    table_cell_settings* cells = nullptr;
    TypingFormat* format = nullptr;  // the view's format state: pending size, style switches, colour
    // Brings the editing commands' document level with the view.
    std::function<void()> sync;
    // The formatting bar's boxes: the texts of their selected items (empty
    // when none is selected).
    std::function<std::string()> japanese_box, latin_box, size_box;
    // The view allows editing (`m_bEditEnabled`).
    std::function<bool()> editing;
    // The selection's ends lie in different cells of one table.
    std::function<bool()> spans_cells;
    std::function<bool()> shift_held;
    std::function<void()> scroll_caret;
    // The whole view drawn again (the removal of a whole table).
    std::function<void()> full_redraw;
    // The split dialog, run modally: true with the columns and rows after
    // OK.
    std::function<bool(int& columns, int& rows)> ask_split;
    // The property dialog: run with the request (preset < 0), or the
    // border preset applied to its cell page without showing it.
    std::function<void(const table_property_request& request, int preset)> properties;
    // The page x (1/100 pt) of a client x of the view, for the border drag.
    std::function<int32_t(int client_x)> page_x;
    // The fragment of table cells put on the clipboard (the text clipboard
    // block of the editing commands): 0 put, -1 refused after its message.
    std::function<int(const fcmini_edit_ctx& edit, const std::string& fragment)> put_fragment;
};

// The message of a failed recomposition by command.
enum : int {
    TABLE_MSG_ROW_ABOVE = 341,
    TABLE_MSG_ROW_BELOW = 342,
    TABLE_MSG_COLUMN_LEFT = 343,
    TABLE_MSG_COLUMN_RIGHT = 344,
    TABLE_MSG_DELETE_ROW = 345,
    TABLE_MSG_DELETE_COLUMN = 346,
    TABLE_MSG_MERGE = 347,
    TABLE_MSG_SPLIT = 348,
    TABLE_MSG_UNMERGE = 349,
    TABLE_MSG_BORDER_DRAG = 350,
    TABLE_MSG_REMOVE_TABLE = 317,
    TABLE_MSG_HEIGHT_LIMIT = 234,
    TABLE_MSG_WIDTH_LIMIT = 233,
    TABLE_MSG_SPLIT_COLUMNS = 358,
    TABLE_MSG_COMPOSE = 115,
    TABLE_MSG_DELETE = 97,
};

// The table limits the commands keep.
constexpr int kTableRowLimit20 = 20;
constexpr int kTableColumnLimit30 = 30;

class TableCommands {
  public:
    void attach(const table_commands_env& env) { env_ = env; }
    const table_commands_env& env() const { return env_; }

    // --- The frame (table_commands.cpp).
    // Fills the edit context from the selection, marks the document and
    // loads the table that holds the selection start. 0; -1 when there is
    // no selection, the marking fails or the table cannot be loaded.
    int LoadTableAtSelection(TableModel& model);
    // The same for the table of a composed segment.
    int LoadTableAtSegment(TableModel& model, int segment);
    int FindTableRuleSegment(int segment) const;
    int GetSelectedCellRange(int& first_column, int& first_row, int& last_column, int& last_row) const;
    void CaptureToolbarFont();
    int HasCellSelectionGap(int segment) const;
    // The caret cell of the structural commands (a cell segment), or -1.
    int FindCaretCell(int first) const;
    // The new-cell font of the structural commands: the Japanese font box
    // and the size box.
    void TakeNewCellFont();

    // --- Enable rules (table_rules.cpp), each as the menus show it.
    struct menu_state {
        bool enabled = true;
        bool changed = false;  // false: the rule leaves the state as it is
        bool grey_insert_popup = false, grey_delete_popup = false;
    };
    menu_state OnUpdateInsertRow() const;
    menu_state OnUpdateInsertColumn() const;
    menu_state OnUpdateDeleteRowColumn() const;
    menu_state OnUpdateMergeCells() const;
    menu_state OnUpdateUnmergeCells() const;
    menu_state OnUpdateSplitCell() const;
    menu_state OnUpdateTableProperties() const;

    // --- Rows and columns (row_column_commands.cpp).
    void InsertTableRowAbove();
    void InsertTableRowBelow();
    void InsertTableColumnLeft();
    void InsertTableColumnRight();
    void DeleteTableRows();
    void DeleteTableColumns();

    // --- Cells (cell_commands.cpp).
    void MergeTableCells();
    void SplitTableCell();
    void UnmergeTableCells();
    void ShowTableProperties(int preset);

    // --- Table-mode cut, copy and clear (cell_clipboard.cpp): 1 done.
    int CutTableCells();
    int CopyTableCells();
    int ClearTableCells();
    int CopyCellsToClipboard(TableModel* model, int first_column, int first_row, int last_column, int last_row);

    // --- Table-mode formatting (cell_format.cpp).
    void ApplyCellParagraphAlign(int code);
    void ApplyCellVerticalAlign(int code);
    void StepCellIndent(int direction);
    void StepCellSpacing1(int direction);
    void StepCellSpacing2(int direction);
    void ApplyCellFontAttribute(int attribute);
    void ApplyCellCharStyle(int style, int underline_kind);
    static int GetCharStyleMarkup(int style, int kind, std::u16string& prefix, std::u16string& start,
                                  std::u16string& end);
    int CellHasCharStyle(int row, int rule, int column, int style) const;
    int CellIsUnderlined(int rule, int column, int row) const;

    // --- The border drag (border_drag.cpp).
    void FinishCellBorderDrag(int cell, int press_x, int press_y, int release_x, int release_y);

    // The table command ending: 1 stored and composed. selection_rule: the
    // selection's Shift rule (the formatting variants leave the selection
    // to the main window).
    int FinishTableCommand(TableModel& model, int fail_message, bool selection_rule = true);

    fcmini_edit_ctx editCtx;
    CParagraphAttr paragraph;

  private:
    fcmini_ctx* segments() const;
    const fseg* seg(int i) const;
    // The ordered selection; false without a first segment.
    bool selection(selection_range& r) const;
    void fill_edit_context(const selection_range& r);
    int load_marked(TableModel& model);
    int commit_text(std::string& text, int fail_message, bool selection_rule);
    // The caret cell's row and column (0-based) and the table's rule
    // segment of a structural command; false when there is none.
    bool caret_cell(int& row, int& column, int& rule) const;
    // -1 when the caret's place cannot be read, else 1 in a table cell.
    int caret_in_table() const;
    bool table_at_selection(int& rows, int& columns) const;
    int remove_whole_table();
    void insert_column(bool right);
    void step_cells(int which, int direction);
    int cell_clipboard_command(int command);
    int find_cell_segment(int rule, int row, int column) const;
    // The opening of the formatting variants: the toolbar's font taken, the
    // selected cells and the table loaded; false when there is nothing to
    // format.
    bool open_cells(TableModel& model, int& first_column, int& first_row, int& last_column, int& last_row);

    table_commands_env env_;
};
