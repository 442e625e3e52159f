// `TableModel`, one worksheet table as the table commands, the table
// property pages and the cell formatting commands edit it: loaded from the
// marked text of the worksheet (the table around the "<rep-s />" marker),
// changed through the operations below, and stored back as the same text
// with the table written anew. It is built on the stack by each command and
// never kept between commands.
//
// The cells are held row by row, one `CCellEdit` a column (the covered
// cells of merges are cells of their own), with one width a column in
// millimetres. Invariants: every row has as many cells as the first row;
// the width array has one entry a column; merges are consistent (masters,
// lists and flags, cell_edit.h). `Validate` checks them: a table read from
// another teacher's worksheet or a paste may break them, and a command
// then stores nothing.
//
// Table markup (written without line breaks):
//   <table colsep="1" rowsep="1" align=… text-wrap=… [table-align=…] indent=…
//     indent-left=… [margin=…] ><tgroup colsep="1" rowsep="1" cols="N" >
//   <colspec colname="i" colnum="i" colwidth="W.WWpt" /> … <tbody valign="top">
//   <row><entry …>cell text</entry>…</row> … </tbody></tgroup></table>
// A merged master writes namest/nameend (horizontal) and morerows
// (vertical); covered cells write nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "main/table/model/cell_edit.h"

// One master whose merge a resize rebuilds: its first and last column and
// row (0-based).
struct _CellDescription {
    int column = 0, row = 0, lastColumn = 0, lastRow = 0;
};

// Millimetres and points: 1 mm is 2.835 pt.
inline double table_mm_to_pt(double mm) {
    return mm * 283.5 / 100.0;
}
inline double table_pt_to_mm(double pt) {
    return pt / 283.5 * 100.0;
}

class TableModel {
  public:
    // font: the table-cell font new and emptied cells take (null: the
    // default font).
    explicit TableModel(const table_cell_font* font = nullptr) : font_(font) {}
    ~TableModel();
    TableModel(const TableModel&) = delete;
    TableModel& operator=(const TableModel&) = delete;

    // --- Markup (table_markup.cpp).
    // Reads the table around the first "<rep-s />" of the marked text. 0;
    // -1 when the text holds no table around a marker or the table breaks
    // the invariants (the model is then not to be stored).
    int Load(const std::u16string& marked);
    // The text with the model's table in place of the one read (without
    // rows or columns: the table removed, "<caret />" where it stood). 0.
    int Store(std::u16string& out);
    // 0 when the invariants hold, else -1 with the first broken one.
    // loaded: also the limits of the markup as read (every row span within
    // the table, a column count above 0).
    int Validate(std::string& msg, bool loaded = false) const;

    // The steps of Load and Store.
    int SplitFrameText(const std::u16string& text);
    void ParseTable();
    void ParseTableHead();
    void ParseColumnWidths(const std::u16string& tgroup);
    void ParseRows();
    void ParseRow(const std::u16string& row);
    void ParseEntrySpans(const std::u16string& entry, CCellEdit* cell, std::vector<CCellEdit*>& row);
    void FindParagraphTag();
    std::u16string BuildTableHead() const;
    std::u16string BuildRows() const;
    std::u16string BuildEntry(int row, int column) const;
    void ClearRows();

    // --- Access.
    int GetColumnCount() const;
    int GetRowCount() const { return int(rows.size()); }
    CCellEdit* cell(int row, int column) const;
    // The cell's 0-based row and column, false when it is not in the table.
    bool find_cell(const CCellEdit* c, int& row, int& column) const;
    double width(int column) const;
    double GetCellWidth(int row, int column) const;
    double SetColumnWidth(int column, double width);
    double GetTotalWidth() const;
    void NormalizeColumns();
    std::u16string GetAlignText() const;
    std::u16string GetTableAlignText() const;
    void SetAlignFromText(std::u16string_view value);
    void SetTableAlignFromText(std::u16string_view value);
    void SetFrameFromText(std::u16string_view value);
    std::u16string GetIndentText() const;
    std::u16string GetIndentLeftText() const;
    void SetMarginFromText(const std::u16string& margin);
    void EnsureCaretInCell(int row, int column);
    int IsFollowedByParagraph() const;
    int IsTableLastInParagraph() const;

    // --- Rows and columns (table_rows.cpp).
    int InsertRowAbove(int row);
    int InsertRowBelow(int row);
    int InsertColumnLeft(int column, int row, double width);
    int InsertColumnRight(int column, int row, double width);
    int DeleteRow(int row);
    int DeleteColumn(int column);
    void RemoveRow(int row);
    int LinkHorizontalMerge(int column, int row, int count);
    int ClearCellTexts(int first_column, int first_row, int last_column, int last_row);
    void SetCellPaddings(double top, double right, double bottom, double left, int row, int column);

    // --- Merging and splitting (table_merge.cpp).
    int MergeCells(int first_column, int first_row, int last_column, int last_row);
    int UnmergeCell(int column, int row);
    int SplitCellGrid(int row, int columns, int column, int rows_count);
    int SplitCell(int parts, int column, int row);
    int SplitFirstCell(int parts, int row);
    int SplitCellRows(int parts, int column, int row);

    // --- Widths (table_widths.cpp).
    double SetCellWidth(int column, int row, double width);
    void MoveCellEdge(int row, int column, double distance);
    int EdgeMoveNeedsCellResize(int row, int column, double distance) const;
    void MoveColumnBoundary(int column, double distance);
    int ResizeCell(int column, int row, double distance);
    int ResizeCellWithinBlock(int column, int row, double distance);
    void SplitColumn(int column, double part);

    // --- Borders (table_borders.cpp).
    void SetOuterBorders(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void SetRowBorders(int column, int row, int32_t top, int32_t right, int32_t bottom, int32_t left);
    void SetColumnBorders(int row, int column, int32_t top, int32_t right, int32_t bottom, int32_t left);
    void SetCellBorders(int row, int column, const int32_t (&types)[BORDER_COUNT]);

    // The fields, in order.
    std::vector<std::vector<CCellEdit*>> rows;
    std::vector<double> columnWidths;
    std::vector<std::u16string> entryTags;
    int32_t columnCount = 0;  // tgroup `cols` as read
    int32_t textAlign = 2;    // 1 justify, 2 left, 3 right, 4 center
    int32_t tableAlign = 4;   // 2 left, 3 right, 4 center
    int32_t frameFlag = 0;
    double indent = 0.0, indentLeft = 0.0;
    std::u16string marginText;
    double margin[4] = {0.0, 0.0, 0.0, 0.0};
    int32_t textWrap = 0;
    std::u16string wholeText, textBefore, textAfter, headMarkup, rowsMarkup;
    std::u16string paragraphTag;
    int32_t pendingVerticalMerge = 0;
    int32_t pendingVerticalSpan = 0;

  private:
    CCellEdit* new_cell() const;
    // The place of the master of the merged cell at row and column.
    void to_root(int& row, int& column) const;
    // The cell's extent: first and last row and column of its merge, for a
    // master or a free cell.
    void extent(int row, int column, int& last_row, int& last_column) const;
    int resize(int column, int row, double distance, bool snap);
    // A column behind column e whose cells continue the merges of column
    // e, except in the rows of part_root (a cell being split), where the
    // new column begins a part of its own.
    void insert_column_behind(int e, const CCellEdit* part_root);

    const table_cell_font* font_ = nullptr;
    // The table markup Load cut out of the text.
    std::u16string markup_;
    // Load found markup the model cannot hold (a span past the table).
    std::string loadError_;
};
