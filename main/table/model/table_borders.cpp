// Border line types of `TableModel`: the table's outer sides, the sides of
// a row block or a column block, and one cell with the neighbours facing
// it. A merged cell's borders are its master's; a negative line type leaves
// a side as it is.
#include <algorithm>

#include "main/table/model/table_model.h"

namespace {

// The number of further columns a master covers, 0 for a plain or covered cell, so that start plus
// span is the last column: a master in column 1 with two covered cells ends in column 3.
int horizontal_span(const CCellEdit* c) {
    return c && c->IsHorizontalMaster() ? int(c->horizontalList.size()) : 0;
}
int vertical_span(const CCellEdit* c) {
    return c && c->IsVerticalMaster() ? int(c->verticalList.size()) : 0;
}

// The vertical step must come first. A cell in a lower row of a merged rectangle has no horizontal
// master of its own; its vertical master in the first row leads on to the top-left cell.
CCellEdit* root_of(CCellEdit* c) {
    return c ? c->GetVerticalMaster()->GetHorizontalMaster() : nullptr;
}

// Null is accepted so that callers may ask for neighbours beyond the table's edge without
// checking.
void set(CCellEdit* c, int side, int32_t type) {
    if (c) c->SetBorder(side, type);
}

}  // namespace

void TableModel::SetOuterBorders(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const int rows_n = GetRowCount(), cols = GetColumnCount();
    if (rows_n == 0 || cols == 0) return;
    // A merged cell on the edge is reached once for each row it spans and gets the same type each
    // time, so the repetition does no harm.
    for (int r = 0; r < rows_n; ++r) {
        set(root_of(cell(r, 0)), BORDER_LEFT, left);
        set(root_of(cell(r, cols - 1)), BORDER_RIGHT, right);
    }
    for (int c = 0; c < cols; ++c) {
        set(root_of(cell(0, c)), BORDER_TOP, top);
        set(root_of(cell(rows_n - 1, c)), BORDER_BOTTOM, bottom);
    }
}

void TableModel::SetRowBorders(int column, int row, int32_t top, int32_t right, int32_t bottom, int32_t left) {
    const CCellEdit* at = cell(row, column);
    if (!at) return;
    const int s = int(at->GetVerticalCoveredCount());
    // The block runs over the rows the given cell's merge takes up: row 1 with two covered cells
    // gives rows 1 to 3.
    const int last_row = row + s, last_column = GetColumnCount() - 1;
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c <= last_column; ++c) {
            CCellEdit* x = cell(r, c);
            // Covered cells are passed over because their master, met at its own position, carries
            // the borders for the whole merge.
            if (!x || x->IsVerticallyCovered() || x->IsHorizontallyCovered()) continue;
            const int end_row = r + vertical_span(x), end_column = c + horizontal_span(x);
            // Both cells at a block edge are set, since each holds its own copy of the shared
            // line. For rows 1 to 3, a cell starting in row 4 takes the bottom type on its top,
            // and one ending in row 0 takes the top type on its bottom.
            if (r == row) set(x, BORDER_TOP, top);
            if (r == last_row + 1) set(x, BORDER_TOP, bottom);
            if (end_row == last_row) set(x, BORDER_BOTTOM, bottom);
            if (end_row == row - 1) set(x, BORDER_BOTTOM, top);
            if (r >= row && r <= last_row) {
                if (c == 0) set(x, BORDER_LEFT, left);
                if (end_column == last_column) set(x, BORDER_RIGHT, right);
            }
        }
}

// Neighbours left of the block are the cells ending in the column before
// it, neighbours right of it the cells beginning in the column after it.
void TableModel::SetColumnBorders(int row, int column, int32_t top, int32_t right, int32_t bottom, int32_t left) {
    const CCellEdit* at = cell(row, column);
    if (!at) return;
    // Column 1 with one covered cell gives a block of columns 1 and 2.
    const int h = int(at->GetHorizontalCoveredCount());
    const int last_column = column + h, last_row = GetRowCount() - 1;
    for (int r = 0; r <= last_row; ++r)
        for (int c = 0; c < GetColumnCount(); ++c) {
            CCellEdit* x = cell(r, c);
            if (!x || x->IsHorizontallyCovered() || x->IsVerticallyCovered()) continue;
            const int end_row = r + vertical_span(x), end_column = c + horizontal_span(x);
            if (c == column) set(x, BORDER_LEFT, left);
            if (end_column == column - 1) set(x, BORDER_RIGHT, left);
            if (end_column == last_column) set(x, BORDER_RIGHT, right);
            if (c == last_column + 1) set(x, BORDER_LEFT, right);
            // Only cells that start inside the block get the table's top and bottom lines; the
            // neighbours are changed on the side facing the block alone.
            if (c >= column && c <= last_column) {
                if (r == 0) set(x, BORDER_TOP, top);
                if (end_row == last_row) set(x, BORDER_BOTTOM, bottom);
            }
        }
}

void TableModel::SetCellBorders(int row, int column, const int32_t (&types)[BORDER_COUNT]) {
    CCellEdit* x = root_of(cell(row, column));
    int r0 = row, c0 = column;
    // find_cell moves r0 and c0 from the given position to the top-left cell of the merge, which
    // the spans below are counted from.
    if (!x || !find_cell(x, r0, c0)) return;
    const int r1 = r0 + vertical_span(x), c1 = c0 + horizontal_span(x);
    // Each neighbour gets the type on its opposite side: the cell above takes the top type as its
    // bottom. With a merge of several columns there may be several neighbours, so the whole edge
    // is walked.
    for (int c = c0; c <= c1; ++c) {
        set(root_of(cell(r0 - 1, c)), BORDER_BOTTOM, types[BORDER_TOP]);
        set(root_of(cell(r1 + 1, c)), BORDER_TOP, types[BORDER_BOTTOM]);
    }
    for (int r = r0; r <= r1; ++r) {
        set(root_of(cell(r, c0 - 1)), BORDER_RIGHT, types[BORDER_LEFT]);
        set(root_of(cell(r, c1 + 1)), BORDER_LEFT, types[BORDER_RIGHT]);
    }
    // This runs over all seven entries, so the diagonals are set too; they have no neighbour to
    // keep in step.
    for (int side = 0; side < BORDER_COUNT; ++side)
        x->SetBorder(side, types[side]);
}
