// The grid of the statistics pages (class intervals, frequencies, data):
// a table whose operations are the grid control's that those pages call,
// by name. Rows and columns count from 0 including the fixed (heading)
// ones; at most one fixed row (the heading row, which stays in place while
// the cells scroll) and one fixed column. Widths are in twips (1/1440
// inch) and the current cell's place is given in twips from the grid's
// top left. Texts are the program's (UTF-8 through QString). Alignment
// codes are the control's: 0-2 left (top, centre, bottom), 3-5 centre,
// 6-8 right, 9 general.
#pragma once

#include <QTableWidget>
#include <map>

#include "platform/gdi/gdi_types.h"

class ZvMsFlexGrid : public QTableWidget {
  public:
    explicit ZvMsFlexGrid(QWidget* parent = nullptr);

    int GetRows() const;
    void SetRows(int rows);
    int GetCols() const;
    void SetCols(int cols);
    int GetFixedRows() const { return fixed_rows_; }
    void SetFixedRows(int rows);
    int GetFixedCols() const { return fixed_cols_; }
    void SetFixedCols(int cols);

    // The first scrolling row and column in view; setting one brings it to
    // the top (left) edge.
    int GetTopRow() const;
    void SetTopRow(int row);
    int GetLeftCol() const;
    void SetLeftCol(int col);
    // The current cell.
    int GetRow() const { return row_; }
    void SetRow(int row);
    int GetCol() const { return col_; }
    void SetCol(int col);
    // The current cell's place and size, in twips.
    int GetCellLeft() const;
    int GetCellTop() const;
    int GetCellWidth() const;
    int GetCellHeight() const;

    QString GetTextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);
    // Moves a row to another position (the rows between shift up or down).
    void SetRowPosition(int row, int position);
    bool GetRowIsVisible(int row) const;
    bool GetColIsVisible(int col) const;

    void SetColWidth(int col, int twips);
    int GetColWidth(int col) const;
    void SetColAlignment(int col, int code);
    void SetFixedAlignment(int col, int code);
    // Text colours (0x00BBGGRR) of the cells and of the fixed cells.
    void SetForeColor(gdi_color colour);
    void SetForeColorFixed(gdi_color colour);
    QFont GetFont() const { return font(); }
    // Off during a bulk change, on afterwards (which repaints).
    void SetRedraw(bool on);
    bool GetRedraw() const { return redraw_; }

    // The screen's pixels per inch the twips are converted with.
    int PixelsPerInch() const;

  private:
    QTableWidgetItem* Cell(int row, int col, bool make) const;
    void EnsureHeadings();
    QRect CellRect(int row, int col) const;
    void ApplyAlignment(QTableWidgetItem* item, int code) const;
    void ApplyFixedColour(QTableWidgetItem* item) const;
    int ToTwips(int pixels) const;

    int fixed_rows_ = 1;
    int fixed_cols_ = 1;
    int row_ = 1;
    int col_ = 1;
    bool redraw_ = true;
    QColor fixed_colour_;
    std::map<int, int> alignments_;
    std::map<int, int> fixed_alignments_;
};
