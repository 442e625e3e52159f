// Merging, unmerging and splitting the cells of `TableModel`. A merged
// rectangle is built as the top-left cell mastering the rest of the first
// row and each first-row cell mastering its column below, so that every
// column of the rectangle spans the same rows.
#include <algorithm>

#include "main/table/model/table_model.h"

namespace {

constexpr double kSplitPartMinimum = 3.0;

int table_merge_horizontal_span(const CCellEdit* c) {
    return c && c->IsHorizontalMaster() ? int(c->horizontalList.size()) : 0;
}
int table_merge_vertical_span(const CCellEdit* c) {
    return c && c->IsVerticalMaster() ? int(c->verticalList.size()) : 0;
}

// A cell leaves the merges it is covered in (not the ones it masters).
void leave_covering_merges(CCellEdit* c) {
    if (c->IsHorizontallyCovered()) c->ReleaseHorizontalMerge();
    if (c->IsVerticallyCovered()) c->ReleaseVerticalMerge();
}

}  // namespace

void TableModel::extent(int row, int column, int& last_row, int& last_column) const {
    const CCellEdit* x = cell(row, column);
    last_row = row + table_merge_vertical_span(x);
    last_column = column + table_merge_horizontal_span(x);
}

int TableModel::MergeCells(int a, int i, int e, int l) {
    e = std::min(e, GetColumnCount() - 1);
    l = std::min(l, GetRowCount() - 1);
    if (a < 0 || i < 0 || a > e || i > l) return 0;
    // The range grows over the merges its cells master.
    const int given_e = e, given_l = l;
    for (int r = i; r <= given_l; ++r)
        for (int c = a; c <= given_e; ++c) {
            int lr = 0, lc = 0;
            extent(r, c, lr, lc);
            e = std::max(e, lc);
            l = std::max(l, lr);
        }
    e = std::min(e, GetColumnCount() - 1);
    l = std::min(l, GetRowCount() - 1);
    CCellEdit* master = cell(i, a);
    if (!master) return 0;
    // A range whose top-left cell is covered by a merge from outside
    // starts a merge of its own.
    leave_covering_merges(master);
    const auto set_master_flags = [&] {
        if (a < e) {
            master->horizontallyMerged = 1;
            master->horizontalMaster = nullptr;
        }
        if (i < l) {
            master->verticallyMerged = 1;
            master->verticalMaster = nullptr;
        }
    };
    set_master_flags();
    for (int j = a; j <= e; ++j) {
        CCellEdit* t = cell(i, j);
        if (t->GetHorizontalMaster() != master) {
            if (t->FindObjectTags() == 0) master->text += t->text;
            if (t->IsHorizontalMaster()) t->ReleaseHorizontalMerge();
            leave_covering_merges(t);
            cell(i, j - 1)->AddHorizontallyCovered(t);
        }
        for (int k = i + 1; k <= l; ++k) {
            CCellEdit* h = cell(k, j);
            if (h->FindObjectTags() == 0) master->text += h->text;
            h->ReleaseHorizontalMerge();
            h->ReleaseVerticalMerge();
            t->verticallyMerged = 1;
            t->verticalMaster = nullptr;
            cell(k - 1, j)->AddVerticallyCovered(h);
        }
    }
    set_master_flags();
    int32_t types[BORDER_COUNT];
    std::copy(std::begin(master->borders), std::end(master->borders), std::begin(types));
    SetCellBorders(i, a, types);
    return 0;
}

void TableModel::to_root(int& row, int& column) const {
    if (const CCellEdit* x = cell(row, column)) find_cell(x->GetVerticalMaster()->GetHorizontalMaster(), row, column);
}

// A covered cell unmerges, or splits, the merged cell it lies in.
int TableModel::UnmergeCell(int column, int row) {
    if (!cell(row, column)) return 0;
    to_root(row, column);
    int last_row = 0, last_column = 0;
    extent(row, column, last_row, last_column);
    for (int r = std::min(last_row, GetRowCount() - 1); r >= row; --r)
        for (int c = std::min(last_column, GetColumnCount() - 1); c >= column; --c)
            if (CCellEdit* x = cell(r, c)) {
                x->ReleaseVerticalMerge();
                x->ReleaseHorizontalMerge();
            }
    return 0;
}

int TableModel::SplitCellGrid(int row, int columns, int column, int rows_count) {
    if (!cell(row, column)) return 0;
    to_root(row, column);
    if (columns > 1) SplitCell(columns, column, row);
    if (rows_count > 1) {
        int j = column;
        for (int k = 0; k < std::max(columns, 1) && cell(row, j); ++k) {
            SplitCellRows(rows_count, j, row);
            j += 1 + table_merge_horizontal_span(cell(row, j));
        }
    }
    return 0;
}

int TableModel::SplitFirstCell(int parts, int row) {
    return SplitCell(parts, 0, row);
}

void TableModel::insert_column_behind(int e, const CCellEdit* part_root) {
    CCellEdit* above = nullptr;
    for (std::vector<CCellEdit*>& cells : rows) {
        CCellEdit* x = cells[std::size_t(e)];
        CCellEdit* n = x->Clone();
        n->SetDefaultText();
        if (above && x->IsVerticallyCovered()) {
            delete n;
            above->verticallyMerged = 1;
            n = above->CloneCoveredBelow();
            n->SetDefaultText();
        } else if (x == part_root) {
            // The split cell's own part begins in the new column.
            if (x->horizontallyMerged) {
                x->AddHorizontallyCovered(n);
                n->SplitHorizontalMerge();
            }
            if (x->IsVerticalMaster()) n->verticallyMerged = 1;
        } else {
            // Every other row spans the new boundary.
            n->SetBorder(BORDER_LEFT, x->borders[BORDER_RIGHT]);
            x->horizontallyMerged = 1;
            x->AddHorizontallyCovered(n);
            if (x->IsVerticalMaster()) n->verticallyMerged = 1;
        }
        cells.insert(cells.begin() + e + 1, n);
        above = n;
    }
}

int TableModel::SplitCell(int parts, int c, int r) {
    to_root(r, c);
    double w = GetCellWidth(r, c);
    if (!(w > 0)) return 0;
    int e = c, remaining = parts;
    while (remaining - 1 > 0 && w > 0) {
        CCellEdit* t = cell(r, e);
        if (!t || e >= int(columnWidths.size())) break;
        double g = w / remaining;
        const double h = width(e);
        if (!t->GetHorizontalMaster()->horizontalList.empty() && int(g) >= int(h - 0.5)) {
            // The part ends at the column boundary: the merge is cut there.
            t->ReleaseHorizontalMerge();
            SetColumnWidth(e, width(e));
            g = h;
        } else {
            insert_column_behind(e, t->GetVerticalMaster());
            columnWidths[std::size_t(e)] = std::max(g, kSplitPartMinimum);
            columnWidths.insert(columnWidths.begin() + e + 1, std::max(h - g, 0.1));
        }
        w -= g;
        ++e;
        --remaining;
    }
    if (w < width(e)) SetColumnWidth(e, w);
    return 0;
}

int TableModel::SplitCellRows(int parts, int c, int r) {
    to_root(r, c);
    CCellEdit* x = cell(r, c);
    if (!x || parts <= 1) return 0;
    CCellEdit* v = x->GetVerticalMaster();
    int vr = r, vc = c;
    find_cell(v, vr, vc);
    const int span = table_merge_horizontal_span(v);
    int left = parts - 1;
    const int s = int(v->verticalList.size());
    if (x->verticallyMerged && s > 0) {
        // The merge's own rows first: every step-th row begins a part.
        const int step = s < parts ? 1 : (s + 1) / parts;
        for (int idx = step; idx <= s && left > 0; idx += step, --left) {
            const int row = vr + idx;
            for (int j = vc; j <= vc + span; ++j)
                if (CCellEdit* y = cell(row, j)) y->SplitVerticalMerge();
            if (span > 0) LinkHorizontalMerge(vc, row, span);
        }
    }
    for (; left > 0; --left) {
        std::vector<CCellEdit*> added;
        for (int j = 0; j < GetColumnCount(); ++j) {
            CCellEdit* y = cell(r, j);
            CCellEdit* n = nullptr;
            if (j >= vc && j <= vc + span) {
                n = y->Clone();
                n->SetDefaultText();
            } else {
                // The rest of the row grows by the new row.
                y->GetVerticalMaster()->verticallyMerged = 1;
                y->IncrementSpan();
                n = y->CloneCoveredBelow();
            }
            added.push_back(n);
        }
        rows.insert(rows.begin() + r + 1, std::move(added));
        if (span > 0) LinkHorizontalMerge(vc, r + 1, span);
    }
    return 0;
}
