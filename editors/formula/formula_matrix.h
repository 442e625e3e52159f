// Matrices, tables and simultaneous equations: a grid of boxes, rows by
// columns, laid out with fixed gaps (250 between columns, 80 between rows)
// and enclosed in brackets. A table is a matrix without brackets whose grid
// can be ruled, with a double rule after the first column and a diagonal
// in any cell; the brace of simultaneous equations is a one-column matrix
// with a curly brace on the left and its rows at the left edge. The cells
// are the construct's children in row-major order before its end mark; the
// first cell is the inner box of the bracket construct.
#pragma once

#include <vector>

#include "editors/formula/formula_bracket.h"

// The most cells a matrix or a table may have: the grid a page can show,
// and the bound a stored or read grid is held to.
constexpr int kFormulaMaxCells = 10000;

class CNfMatrix : public CNfParentheses {
    FORMULA_CLASS(CNfMatrix)
  public:
    void serialize(arc_archive& ar) override;
    bool AfterLoad() override;
    CEPart* PartLeftOf(CEPart* child) override;
    CEPart* PartRightOf(CEPart* child) override;
    CEPart* PartAbove(CEPart* child) override;
    CEPart* PartBelow(CEPart* child) override;
    void PrepareContent(gdi_dc* dc, CECharacterAttribute** current) override;
    void GetContentSize(gdi_size& size) override;
    void PlaceContent(gdi_dc* dc, const gdi_size& size) override;

    // Sets the counts and makes the cells, the first by Init. Returns 1,
    // the failing Init's result, or 0 for counts below 1 or beyond
    // kFormulaMaxCells cells.
    virtual int CreateCells(int columns, int rows, int level);
    // The child at column + row × columns; none without children, the last
    // child beyond the list.
    virtual CEPart* GetCell(int column, int row);

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    int Alignment() const { return alignment_; }
    int32_t GridWidth() const { return grid_width_; }
    int32_t GridHeight() const { return grid_height_; }
    // The widths of the columns and the heights of the rows of the last
    // layout.
    const std::vector<int32_t>& ColumnWidths() const { return column_widths_; }
    const std::vector<int32_t>& RowHeights() const { return row_heights_; }

    // The cells in row-major order, at most columns × rows of them.
    std::vector<CEPart*> Cells() const;

  protected:
    // Measures the column widths and row heights from the cells.
    void MeasureGrid();
    int32_t columns_ = 2;
    int32_t rows_ = 2;
    int32_t alignment_ = 1;
    int32_t grid_width_ = 0;
    int32_t grid_height_ = 0;
    std::vector<int32_t> column_widths_, row_heights_;
};

// Table kinds: no rules, a ruled grid, a ruled grid with a double rule
// after the first column.
enum : int { kTablePlain = 0, kTableRuled = 1, kTableDoubleRule = 2 };

class CNfTable : public CNfMatrix {
    FORMULA_CLASS(CNfTable)
  public:
    CNfTable() : CNfTable(kTablePlain) {}
    explicit CNfTable(int kind);
    void serialize(arc_archive& ar) override;
    bool Draw(gdi_dc* dc, CECharacterAttribute** current) override;
    void GetContentSize(gdi_size& size) override;
    void PlaceContent(gdi_dc* dc, const gdi_size& size) override;
    int CreateCells(int columns, int rows, int level) override;

    // The column and row of a cell; false when the part is none of them.
    bool FindCell(const CEPart* part, int& column, int& row) const;
    // 0 or 1 sets the diagonal of a cell, -1 toggles it; a cell outside
    // the grid and other values change nothing.
    void SetCellDiagonal(int column, int row, int value);
    int CellDiagonal(int column, int row) const;
    int Kind() const { return kind_; }

  private:
    int32_t kind_ = kTablePlain;
    std::vector<int32_t> flags_;
};

class CNfPluralFormula : public CNfMatrix {
    FORMULA_CLASS(CNfPluralFormula)
  public:
    CNfPluralFormula();
    // One equation box per row.
    virtual int InitWithRows(int rows, int level);
    // The child at a 0-based position: none without children, the last
    // child beyond the list.
    CEPart* GetChild(int index) const;
};
