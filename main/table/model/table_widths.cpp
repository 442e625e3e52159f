// Cell widths and column boundaries of `TableModel`: a cell set to a width,
// a boundary moved by a distance for every row, and a cell resized within
// the block of merged cells around its right edge.
#include <algorithm>
#include <cmath>

#include "main/table/model/table_model.h"

namespace {

int table_widths_horizontal_span(const CCellEdit* c) {
    return c && c->IsHorizontalMaster() ? int(c->horizontalList.size()) : 0;
}

// A merge rebuilt by a resize: its place, its kind, and the text and
// borders its master carried.
struct rebuilt_merge {
    _CellDescription d;
    int side = 0;  // 1 ends at the moved edge, 2 begins behind it, 0 neither
    std::u16string text, borders;
};

}  // namespace

double TableModel::SetCellWidth(int column, int row, double w) {
    CCellEdit* x = cell(row, column);
    if (!x) return 0.0;
    if (!x->horizontallyMerged) return SetColumnWidth(column, w);
    int mr = row, mc = column;
    find_cell(x->GetHorizontalMaster(), mr, mc);
    const int last = mc + table_widths_horizontal_span(x->GetHorizontalMaster());
    const double old = GetCellWidth(row, column);
    for (int j = mc; j <= last; ++j) {
        // A merged cell of no width shares the new one evenly.
        const double scaled = old > 0 ? width(j) * w / old : w / (last - mc + 1);
        SetColumnWidth(j, scaled);
    }
    return GetCellWidth(row, column);
}

int TableModel::EdgeMoveNeedsCellResize(int row, int column, double d) const {
    const CCellEdit* x = cell(row, column);
    if (!x) return 0;
    const int k = column + table_widths_horizontal_span(x);
    if (d < 0) return x->horizontallyMerged && width(k) - 1 < std::fabs(d) ? 1 : 0;
    const CCellEdit* right = cell(row, k + 1);
    return right && right->horizontallyMerged && width(k + 1) - 1 < std::fabs(d) ? 1 : 0;
}

void TableModel::MoveColumnBoundary(int k, double d) {
    if (k >= 0 && k < int(columnWidths.size())) SetColumnWidth(k, width(k) + d);
    if (k + 1 >= 0 && k + 1 < int(columnWidths.size())) SetColumnWidth(k + 1, width(k + 1) - d);
}

void TableModel::MoveCellEdge(int row, int column, double d) {
    // Before the first column only the table's left edge moves.
    if (column < 0) {
        MoveColumnBoundary(-1, d);
        return;
    }
    const CCellEdit* x = cell(row, column);
    if (!x) return;
    if (EdgeMoveNeedsCellResize(row, column, d))
        ResizeCellWithinBlock(column, row, d);
    else
        MoveColumnBoundary(column + table_widths_horizontal_span(x), d);
}

int TableModel::ResizeCell(int column, int row, double d) {
    return resize(column, row, d, true);
}

int TableModel::ResizeCellWithinBlock(int column, int row, double d) {
    return resize(column, row, d, false);
}

void TableModel::SplitColumn(int column, double part) {
    if (column < 0 || column >= GetColumnCount() || column >= int(columnWidths.size())) return;
    const double w = width(column);
    insert_column_behind(column, nullptr);
    columnWidths[std::size_t(column)] = std::max(part, 0.1);
    columnWidths.insert(columnWidths.begin() + column + 1, std::max(w - part, 0.1));
}

// The right edge of the cell moves to its width plus d while the right
// neighbour's right edge stays: every merge of the rows and columns the
// two cells span is taken apart, a column is split where the new edge
// falls inside one, and the merges are built again with the ones ending at
// the edge ending at the new edge and the ones beginning behind it
// beginning behind the new edge. A cell without a right neighbour takes
// the new width as it is.
int TableModel::resize(int c, int r, double d, bool snap) {
    CCellEdit* x = cell(r, c);
    if (!x) return 1;
    const double target = GetCellWidth(r, c) + d;
    int mr = r, mc = c;
    find_cell(x->GetVerticalMaster()->GetHorizontalMaster(), mr, mc);
    int m_last_row = 0, k = 0;
    extent(mr, mc, m_last_row, k);
    if (k + 1 >= GetColumnCount()) {
        SetCellWidth(c, r, target);
        return 1;
    }
    int nr = r, nc = k + 1;
    find_cell(cell(r, k + 1)->GetVerticalMaster()->GetHorizontalMaster(), nr, nc);
    int n_last_row = 0, n_last_column = 0;
    extent(nr, nc, n_last_row, n_last_column);
    const int r0 = std::min(mr, nr), r1 = std::max(m_last_row, n_last_row);
    const int c0 = mc, c1 = n_last_column;

    // The merges of the block, and how far the edge may go: every merge
    // ending at it keeps a column, every one beginning behind it too.
    std::vector<rebuilt_merge> merges;
    int min_edge = c0, max_edge = c1 - 1;
    for (int row = r0; row <= r1; ++row)
        for (int j = c0; j <= c1; ++j) {
            const CCellEdit* y = cell(row, j);
            if (!y || y->IsHorizontallyCovered() || y->IsVerticallyCovered()) continue;
            rebuilt_merge m;
            m.d.column = j;
            m.d.row = row;
            extent(row, j, m.d.lastRow, m.d.lastColumn);
            if (m.d.lastColumn == k && j <= k) {
                m.side = 1;
                min_edge = std::max(min_edge, j);
            } else if (j == k + 1) {
                m.side = 2;
                m.text = y->text;
                m.borders = y->GetBorderText();
                max_edge = std::min(max_edge, m.d.lastColumn - 1);
            }
            merges.push_back(std::move(m));
        }
    // The new edge lies after column min_edge - 1 and before the end of
    // column max_edge + 1 (which a split can share).
    double lo = 0.1, hi = -0.1, sum = 0;
    for (int j = c; j <= std::min(max_edge + 1, c1); ++j) {
        if (j == min_edge) lo = sum + 0.1;
        sum += width(j);
    }
    hi = sum - 0.1;
    if (lo > hi) return 1;
    const double t = std::clamp(target, lo, hi);

    for (const rebuilt_merge& m : merges)
        UnmergeCell(m.d.column, m.d.row);
    int edge = c1 - 1, split = -1;
    sum = 0;
    for (int j = c; j <= c1; ++j) {
        sum += width(j);
        if (snap && std::fabs(sum - t) < 0.1) {
            edge = j;
            break;
        }
        if (sum > t) {
            SplitColumn(j, t - (sum - width(j)));
            // The block's own rows keep the new column free for the merges
            // built again below.
            for (int row = r0; row <= r1; ++row)
                UnmergeCell(j, row);
            edge = split = j;
            break;
        }
    }
    for (rebuilt_merge& m : merges) {
        _CellDescription& e = m.d;
        const int old_column = e.column;
        if (split >= 0) {
            if (e.column > split) ++e.column;
            if (e.lastColumn >= split) ++e.lastColumn;
        }
        if (m.side == 1) e.lastColumn = edge;
        if (m.side == 2) {
            // The right merge's text and borders move to its new first cell.
            const int moved_from = split >= 0 && old_column > split ? old_column + 1 : old_column;
            e.column = edge + 1;
            if (CCellEdit* from = cell(e.row, moved_from); from && moved_from != e.column) from->SetDefaultText();
            if (CCellEdit* to = cell(e.row, e.column)) {
                to->text = m.text;
                to->SetBorderText(m.borders);
            }
        }
    }
    for (const rebuilt_merge& m : merges)
        if (m.d.lastColumn > m.d.column || m.d.lastRow > m.d.row)
            MergeCells(m.d.column, m.d.row, m.d.lastColumn, m.d.lastRow);
    return 1;
}
