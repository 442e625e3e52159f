/*
 * Lays out grids of formula boxes and draws the rules of a table. The cells have no list of their
 * own: they are the leading children of the construct in row-major order, so child order, column
 * count and row count must agree at all times. Layout runs in steps: PrepareContent measures the
 * cells and places them from a zero corner, GetContentSize reports the result, and PlaceContent
 * shifts the cells into their final place and sets size and baseline. Caret moves turn a child
 * into its index and step by one cell or by one row.
 */
#include "editors/formula/formula_matrix.h"

#include <algorithm>

#include "editors/formula/formula_class_record.h"
#include "editors/formula/formula_store.h"

FORMULA_CLASS_RECORD(CNfMatrix, &CNfParentheses::klass, 100);
FORMULA_CLASS_RECORD(CNfTable, &CNfMatrix::klass, 100);
FORMULA_CLASS_RECORD(CNfPluralFormula, &CNfMatrix::klass, 100);

namespace {

// Gaps between the columns and between the rows of a grid.
constexpr int32_t kColumnGap = 250;
constexpr int32_t kRowGap = 80;

// Walks the sibling links and stops at the last child when the index is too large, so null comes
// back only for an empty container.
CEPart* child_at(const CEContainer* c, int64_t index) {
    CEPart* p = c->FirstChild();
    if (!p) return nullptr;
    for (int64_t i = 0; i < index && p->GetNext(); ++i)
        p = p->GetNext();
    return p;
}

// The sums are made in 64 bits and clamped afterwards, so a large offset cannot overflow a 32-bit
// coordinate.
gdi_rect moved(const gdi_rect& r, int32_t dx, int32_t dy) {
    return {formula_clamp(int64_t(r.left) + dx), formula_clamp(int64_t(r.top) + dy),
            formula_clamp(int64_t(r.right) + dx), formula_clamp(int64_t(r.bottom) + dy)};
}

int64_t cell_count(int32_t columns, int32_t rows) {
    return int64_t(columns) * int64_t(rows);
}

// The parameters are 64 bits wide so that the product of two int counts cannot overflow before it
// is compared with the limit.
bool counts_allowed(int64_t columns, int64_t rows) {
    return columns >= 1 && rows >= 1 && columns * rows <= kFormulaMaxCells;
}

}  // namespace

// ---- CNfMatrix ----

int CNfMatrix::CreateCells(int columns, int rows, int level) {
    if (!counts_allowed(columns, rows)) return 0;
    columns_ = columns;
    rows_ = rows;
    int r = Init(level);
    if (r != 1) return r;
    // Init has already made cell 0, so the loop starts at 1; a 3 by 2 grid adds five boxes here.
    for (int64_t i = 1; i < cell_count(columns, rows); ++i) {
        CNfContainer* cell = nullptr;
        r = AddBox(cell, level);
        if (r != 1) return r;
    }
    return 1;
}

CEPart* CNfMatrix::GetCell(int column, int row) {
    // Only the final index is bounded, not the column. In a 2 by 2 matrix column 2 of row 0 is
    // index 2, the first cell of row 1, and index 5 ends at the end mark.
    return child_at(this, std::max<int64_t>(0, int64_t(column) + int64_t(row) * columns_));
}

std::vector<CEPart*> CNfMatrix::Cells() const {
    std::vector<CEPart*> cells;
    int64_t n = cell_count(columns_, rows_);
    for (CEPart* p = FirstChild(); p && p != EndMark() && int64_t(cells.size()) < n; p = p->GetNext())
        cells.push_back(p);
    return cells;
}

void CNfMatrix::serialize(arc_archive& ar) {
    CNfParentheses::serialize(ar);
    ar.i32(columns_);
    ar.i32(rows_);
    // The counts name the cells the child list holds, before the end mark.
    if (ar.is_loading() &&
        (!counts_allowed(columns_, rows_) || cell_count(columns_, rows_) != int64_t(ChildCount()) - 1))
        ar.fail(arc_fault::bad_count, "Cell counts of a matrix");
}

bool CNfMatrix::AfterLoad() {
    // The base class works on inner_ while the grid counts from the first child, so both must be
    // the same box.
    if (!CNfParentheses::AfterLoad() || inner_ != FirstChild()) return false;
    for (CEPart* cell : Cells())
        if (!cell->is_kind_of(CNfContainer::klass)) return false;
    return true;
}

// A column is as wide as its widest cell and a row as high as its highest. Cells never returns
// more than columns × rows parts, which keeps the row index inside row_heights_.
void CNfMatrix::MeasureGrid() {
    column_widths_.assign(size_t(std::max(columns_, 0)), 0);
    row_heights_.assign(size_t(std::max(rows_, 0)), 0);
    if (column_widths_.empty() || row_heights_.empty()) return;
    std::vector<CEPart*> cells = Cells();
    for (size_t i = 0; i < cells.size(); ++i) {
        size_t c = i % column_widths_.size(), r = i / column_widths_.size();
        column_widths_[c] = std::max(column_widths_[c], cells[i]->GetSize().cx);
        row_heights_[r] = std::max(row_heights_[r], cells[i]->GetSize().cy);
    }
}

void CNfMatrix::PrepareContent(gdi_dc*, CECharacterAttribute**) {
    MeasureGrid();
    // Starting one gap below zero cancels the gap added after the last column or row: widths 400
    // and 300 give -250 + 650 + 550 = 950.
    int64_t w = -kColumnGap, h = -kRowGap;
    for (int32_t cw : column_widths_)
        w += cw + kColumnGap;
    for (int32_t rh : row_heights_)
        h += rh + kRowGap;
    grid_width_ = formula_clamp(w);
    grid_height_ = formula_clamp(h);
    std::vector<CEPart*> cells = Cells();
    // Only the low four bits of the alignment choose horizontal centring; vertically a cell is
    // centred in its row whatever the alignment.
    bool centred = (alignment_ & 0xF) == 1;
    int64_t y = 0;
    for (size_t r = 0, i = 0; r < row_heights_.size(); ++r) {
        int64_t x = 0;
        for (size_t c = 0; c < column_widths_.size() && i < cells.size(); ++c, ++i) {
            gdi_size s = cells[i]->GetSize();
            int32_t dx = centred ? (column_widths_[c] - s.cx) / 2 : 0;
            int32_t dy = s.cy < row_heights_[r] ? (row_heights_[r] - s.cy) / 2 : 0;
            int32_t left = formula_clamp(x + dx), top = formula_clamp(y + dy);
            // Setting the rectangle afresh drops the shift of an earlier PlaceContent, which moves
            // the cells relative to where they stand and would otherwise add up.
            cells[i]->SetRect(
                {left, top, formula_clamp(int64_t(left) + s.cx), formula_clamp(int64_t(top) + s.cy)});
            x += column_widths_[c] + kColumnGap;
        }
        y += row_heights_[r] + kRowGap;
    }
}

void CNfMatrix::GetContentSize(gdi_size& size) {
    size = {grid_width_, grid_height_};
}

void CNfMatrix::PlaceContent(gdi_dc*, const gdi_size&) {
    // The cells make room for the left bracket, whose width must be known by now.
    int32_t l = left_cell_.width();
    std::vector<CEPart*> cells = Cells();
    for (CEPart* cell : cells)
        cell->SetRect(moved(cell->GetCellRect(), l, 0));
    // The baseline: the middle row's, or between the two middle rows
    // lowered by a third of the character height.
    int32_t ascent = 0;
    // The last cell of a row stands for the whole row; with 3 columns, row 1 is represented by
    // index 5. Null means the child list ends before it.
    auto last_of_row = [&](int32_t row) -> CEPart* {
        int64_t i = int64_t(row) * columns_ + columns_ - 1;
        return i >= 0 && i < int64_t(cells.size()) ? cells[size_t(i)] : nullptr;
    };
    if (rows_ % 2 == 1) {
        if (CEPart* c = last_of_row((rows_ - 1) / 2))
            ascent = formula_clamp(int64_t(c->GetCellRect().top) + c->GetOrigin().y);
    } else {
        CEPart *upper = last_of_row(rows_ / 2 - 1), *lower = last_of_row(rows_ / 2);
        if (upper && lower) {
            int32_t h0 = SymbolHeight();
            // With the upper top at 0, the lower bottom at 900 and a symbol height of 300, the
            // midpoint 450 becomes (900 - 200 + 0) / 2 = 350.
            ascent = formula_clamp(
                (int64_t(lower->GetCellRect().bottom) - (2 * h0 / 3) + upper->GetCellRect().top) / 2);
        }
    }
    origin_ = {0, ascent};
    size_ = {formula_clamp(int64_t(l) + right_cell_.width() + grid_width_), grid_height_};
}

namespace {

int index_of(const std::vector<CEPart*>& cells, const CEPart* child) {
    auto it = std::find(cells.begin(), cells.end(), child);
    return it == cells.end() ? -1 : int(it - cells.begin());
}

}  // namespace

CEPart* CNfMatrix::PartLeftOf(CEPart* child) {
    std::vector<CEPart*> cells = Cells();
    int i = index_of(cells, child);
    // Covers the first cell as well as a child that is no cell, for which the index is -1.
    if (i <= 0) return formula_before_construct(this);
    return formula_end_of(cells[size_t(i - 1)]);
}

CEPart* CNfMatrix::PartRightOf(CEPart* child) {
    std::vector<CEPart*> cells = Cells();
    int i = index_of(cells, child);
    if (i < 0 || i + 1 >= int(cells.size())) return formula_after_construct(this);
    return formula_start_of(cells[size_t(i + 1)]);
}

CEPart* CNfMatrix::PartAbove(CEPart* child) {
    std::vector<CEPart*> cells = Cells();
    int i = index_of(cells, child);
    // The whole first row leaves the construct, and so does index -1.
    if (i < columns_) return formula_before_construct(this);
    return formula_start_of(cells[size_t(i - columns_)]);
}

CEPart* CNfMatrix::PartBelow(CEPart* child) {
    std::vector<CEPart*> cells = Cells();
    int i = index_of(cells, child);
    // In a 3 by 2 grid, index 1 goes down to 4, while index 4 would give 7 and leaves the
    // construct.
    if (i < 0 || int64_t(i) + columns_ >= int64_t(cells.size())) return formula_after_construct(this);
    return formula_start_of(cells[size_t(i + columns_)]);
}

// ---- CNfTable ----

CNfTable::CNfTable(int kind) : kind_(kind) {
    SetGlyphs(0, 0, 0, 0);
}

int CNfTable::CreateCells(int columns, int rows, int level) {
    int r = CNfMatrix::CreateCells(columns, rows, level);
    // One flag per cell, in the same row-major order as the cells.
    if (r == 1) flags_.assign(size_t(cell_count(columns_, rows_)), 0);
    return r;
}

void CNfTable::serialize(arc_archive& ar) {
    CNfMatrix::serialize(ar);
    size_t n = size_t(cell_count(columns_, rows_));
    // Done before the version test, so that a table stored without flags still has a clear one for
    // each cell.
    if (ar.is_loading()) flags_.assign(n, 0);
    // The kind and the diagonals came with format version 105.
    if (formula_archive_version(ar) < 105) return;
    ar.i32(kind_);
    // Each flag takes four bytes in the archive, so the count is held against the bytes left
    // before the block is read.
    if (ar.is_loading() && n > ar.bytes_left() / 4) ar.fail(arc_fault::bad_count, "Cell flags of a table");
    // When storing, this pads a short list with zeros, so the block has one entry per cell.
    flags_.resize(n, 0);
    ar.i32_block(flags_.data(), n);
}

bool CNfTable::FindCell(const CEPart* part, int& column, int& row) const {
    int i = index_of(Cells(), part);
    if (i < 0 || columns_ < 1) return false;
    column = i % columns_;
    row = i / columns_;
    return true;
}

void CNfTable::SetCellDiagonal(int column, int row, int value) {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return;
    size_t i = size_t(int64_t(row) * columns_ + column);
    // A table read from an older document gets its flags, all clear, here.
    if (flags_.size() != size_t(cell_count(columns_, rows_)))
        flags_.assign(size_t(cell_count(columns_, rows_)), 0);
    if (value == 0 || value == 1)
        flags_[i] = value;
    else if (value == -1)
        flags_[i] = flags_[i] == 1 ? 0 : 1;
}

int CNfTable::CellDiagonal(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return 0;
    size_t i = size_t(int64_t(row) * columns_ + column);
    // A missing flag reads as no diagonal.
    return i < flags_.size() ? flags_[i] : 0;
}

void CNfTable::GetContentSize(gdi_size& size) {
    // The extra 12 is the strip that Draw takes off again at the bottom of a ruled table.
    size = {grid_width_, formula_clamp(int64_t(grid_height_) + 12)};
}

void CNfTable::PlaceContent(gdi_dc* dc, const gdi_size& size) {
    if (kind_ == kTablePlain) {
        CNfMatrix::PlaceContent(dc, size);
        return;
    }
    // Half a column gap beside the grid and half a row gap above it.
    for (CEPart* cell : Cells())
        cell->SetRect(moved(cell->GetCellRect(), kColumnGap / 2, kRowGap / 2));
    size_ = {formula_clamp(int64_t(grid_width_) + kColumnGap),
             formula_clamp(int64_t(grid_height_) + 12 + kRowGap)};
    origin_ = {0, size_.cy / 2};
}

bool CNfTable::Draw(gdi_dc* dc, CECharacterAttribute** current) {
    bool ok = CNfParentheses::Draw(dc, current);
    if (kind_ == kTablePlain) return ok;
    // Measured again so that the rules follow the present cell sizes.
    MeasureGrid();
    gdi_rect r;
    GetRect(r);
    // Above the strip lies the grid plus one row gap, so b equals the last running sum of the
    // rows. The frame's bottom line sits 6 higher, half the pen width, so that its lower edge
    // meets b.
    int32_t b = r.bottom - 12;
    gdi_pen old = dc->select_pen({GDI_PS_SOLID, 12, GetColour()});
    gdi_point frame[5] = {
        {r.left, r.top}, {r.right, r.top}, {r.right, b - 6}, {r.left, b - 6}, {r.left, r.top}};
    dc->polyline(frame);
    // The boundaries: the running sums of the columns and rows with their
    // gaps, each rule in the middle of a gap.
    std::vector<int32_t> xs{0}, ys{0};
    for (int32_t cw : column_widths_)
        xs.push_back(formula_clamp(int64_t(xs.back()) + cw + kColumnGap));
    for (int32_t rh : row_heights_)
        ys.push_back(formula_clamp(int64_t(ys.back()) + rh + kRowGap));
    auto vertical = [&](int32_t x) {
        dc->move_to(x, r.top);
        dc->line_to(x, b);
    };
    // The first and last sums are skipped because the frame covers them; a one-column table
    // therefore gets no double rule.
    for (size_t c = 1; c + 1 < xs.size(); ++c) {
        int32_t x = formula_clamp(int64_t(r.left) + xs[c]);
        if (kind_ == kTableDoubleRule && c == 1) {
            vertical(x - 25);
            vertical(x + 25);
        } else {
            vertical(x);
        }
    }
    for (size_t w = 1; w + 1 < ys.size(); ++w) {
        int32_t y = formula_clamp(int64_t(r.top) + ys[w]);
        dc->move_to(r.left, y);
        dc->line_to(r.right, y);
    }
    for (int row = 0; row < rows_; ++row)
        for (int col = 0; col < columns_; ++col)
            if (CellDiagonal(col, row) == 1) {
                // The diagonal runs from the upper right to the lower left corner of the ruled
                // cell, gap halves included.
                dc->move_to(formula_clamp(int64_t(r.left) + xs[size_t(col) + 1]),
                            formula_clamp(int64_t(r.top) + ys[size_t(row)]));
                dc->line_to(formula_clamp(int64_t(r.left) + xs[size_t(col)]),
                            formula_clamp(int64_t(r.top) + ys[size_t(row) + 1]));
            }
    // The caller's pen goes back before the return.
    dc->select_pen(old);
    return ok;
}

// ---- CNfPluralFormula ----

CNfPluralFormula::CNfPluralFormula() {
    SetGlyphs(0xAB, 0, 0xC7, 0);
    columns_ = 1;
    rows_ = 2;
    // Zero turns off the centring in PrepareContent, so equations of different widths share a left
    // edge.
    alignment_ = 0;
}

int CNfPluralFormula::InitWithRows(int rows, int level) {
    // CreateCells replaces the row count set by the constructor and refuses counts below 1.
    return CreateCells(1, rows, level);
}

CEPart* CNfPluralFormula::GetChild(int index) const {
    // A negative position gives the first equation, and a position equal to the row count gives
    // the end mark.
    return child_at(this, std::max(0, index));
}
