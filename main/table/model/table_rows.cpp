// Inserting and deleting rows and columns of `TableModel`, and the cell
// texts and paddings of a rectangle. A new row or column continues every
// merge it falls into; elsewhere its cells copy the neighbour's format and
// take the border the neighbour shows towards them.
#include <algorithm>

#include "main/table/model/table_model.h"

namespace {

// In millimetres. It holds for a column inserted before an existing one, not for one appended at
// the right end.
constexpr double kInsertedColumnMinimum = 3.0;

// The last cell of the master's list (null for an empty list).
const CCellEdit* last_listed(const std::vector<CCellEdit*>& list) {
    // The list holds the covered cells without their master, in table order, so its last entry is
    // the far end of the merge.
    return list.empty() ? nullptr : list.back();
}

// A clone of the cell with the default text.
CCellEdit* blank_clone(const CCellEdit* c) {
    // The caller owns the clone until it stands in `rows`; `RemoveRow` and `DeleteColumn` delete
    // the cells from there.
    CCellEdit* n = c->Clone();
    n->SetDefaultText();
    return n;
}

}  // namespace

// Returns the new row count, or 0 when the row doesn't exist.
int TableModel::InsertRowBelow(int r) {
    if (r < 0 || r >= GetRowCount()) return 0;
    std::vector<CCellEdit*> added;
    const std::vector<CCellEdit*>& row = rows[std::size_t(r)];
    for (CCellEdit* q : row) {
        const CCellEdit* root = q->GetVerticalMaster();
        CCellEdit* n = nullptr;
        // The merge goes on below q unless q is the last cell it covers. For a cell over rows 0
        // and 1, inserting below row 0 extends the merge, and inserting below row 1 gives a free
        // cell.
        if (q->verticallyMerged && (root->verticalList.empty() || last_listed(root->verticalList) != q)) {
            n = q->CloneCoveredBelow();
        } else if (root->IsHorizontallyCovered() && !added.empty()) {
            // The new row gets a horizontal merge of its own, with the new cell to the left as its
            // start: below "G < I" comes ". < .".
            added.back()->horizontallyMerged = 1;
            n = added.back()->CloneCoveredRight();
        } else {
            n = blank_clone(q);
            // Both sides of the shared edge show the same border.
            n->SetBorder(BORDER_TOP, q->borders[BORDER_BOTTOM]);
        }
        added.push_back(n);
    }
    // Inserted only after the loop, because `row` refers into `rows` and an insertion can move its
    // elements.
    rows.insert(rows.begin() + r + 1, std::move(added));
    return GetRowCount();
}

// A master in row r doesn't count as covered, so a row above it stays outside its merge.
int TableModel::InsertRowAbove(int r) {
    if (r < 0 || r >= GetRowCount()) return 0;
    std::vector<CCellEdit*> added;
    for (CCellEdit* q : rows[std::size_t(r)]) {
        CCellEdit* n = nullptr;
        if (q->IsVerticallyCovered()) {
            // The merge grows by a row above q: the new cell stands before
            // q in the master's list.
            CCellEdit* m = q->verticalMaster;
            n = blank_clone(m);
            m->AddVerticallyCoveredBefore(n, q);
        } else if (q->GetVerticalMaster()->IsHorizontallyCovered() && !added.empty()) {
            added.back()->horizontallyMerged = 1;
            n = added.back()->CloneCoveredRight();
        } else {
            n = blank_clone(q);
            n->SetBorder(BORDER_BOTTOM, q->borders[BORDER_TOP]);
        }
        added.push_back(n);
    }
    rows.insert(rows.begin() + r, std::move(added));
    return GetRowCount();
}

// The result is 0 on every path and tells nothing about success.
int TableModel::InsertColumnRight(int column, int row, double w) {
    CCellEdit* at = cell(row, column);
    if (!at) return 0;
    // Steps over the columns a merged cell covers: from "G" in column 0 with one covered cell, k
    // is 1.
    const int k = at->IsHorizontalMaster() ? column + int(at->horizontalList.size()) : column;
    if (k >= GetColumnCount()) return 0;
    CCellEdit* above = nullptr;
    for (std::vector<CCellEdit*>& cells : rows) {
        CCellEdit* c = cells[std::size_t(k)];
        CCellEdit* n = nullptr;
        // `above` is the new cell of the previous row, so rows must be walked from top to bottom.
        // Beside a cell covered from above, the new column continues a vertical merge of its own.
        if (above && c->IsVerticallyCovered()) {
            above->verticallyMerged = 1;
            n = above->CloneCoveredBelow();
            n->SetDefaultText();
        } else {
            n = blank_clone(c);
            n->SetBorder(BORDER_LEFT, c->borders[BORDER_RIGHT]);
            const CCellEdit* root = c->GetHorizontalMaster();
            // Only a merge that reaches beyond column k takes the new cell in; one ending at k
            // leaves it free.
            if (c->horizontallyMerged && last_listed(root->horizontalList) != c && !root->horizontalList.empty()) {
                c->AddHorizontallyCovered(n);
                // Within a block merged both ways, the new cell must carry the vertical merge as
                // well.
                if (c->verticallyMerged) n->verticallyMerged = 1;
                if (c->IsVerticalMaster()) n->spanCount = root->spanCount;
            }
        }
        cells.insert(cells.begin() + k + 1, n);
        above = n;
    }
    if (w == 0) w = GetCellWidth(row, column);
    if (k + 1 >= int(columnWidths.size()))
        columnWidths.push_back(w);
    else
        columnWidths.insert(columnWidths.begin() + k + 1, std::max(w, kInsertedColumnMinimum));
    return 0;
}

// The new column becomes column k. A merge beginning at k stays to its right, while one that
// crosses into k grows by a column.
int TableModel::InsertColumnLeft(int k, int row, double w) {
    if (!cell(row, k)) return 0;
    CCellEdit* above = nullptr;
    for (std::vector<CCellEdit*>& cells : rows) {
        CCellEdit* c = cells[std::size_t(k)];
        CCellEdit* n = nullptr;
        if (above && c->IsVerticallyCovered()) {
            above->verticallyMerged = 1;
            n = above->CloneCoveredBelow();
            n->SetDefaultText();
        } else {
            n = blank_clone(c);
            n->SetBorder(BORDER_RIGHT, c->borders[BORDER_LEFT]);
            if (c->IsHorizontallyCovered()) {
                // Left of a covered cell the merge takes the new column in.
                c->horizontalMaster->AddHorizontallyCoveredBefore(n, c);
                if (c->verticallyMerged) n->verticallyMerged = 1;
                if (c->IsVerticalMaster()) n->spanCount = c->horizontalMaster->spanCount;
            }
        }
        cells.insert(cells.begin() + k, n);
        above = n;
    }
    if (w == 0) w = GetCellWidth(row, k + 1);
    if (k <= int(columnWidths.size()))
        columnWidths.insert(columnWidths.begin() + k, std::max(w, kInsertedColumnMinimum));
    return 0;
}

// `count` is the number of covered cells, so a cell over two columns needs 1. Each cell is linked
// through its left neighbour, which is why the first is made a master beforehand and the loop runs
// left to right.
int TableModel::LinkHorizontalMerge(int column, int row, int count) {
    CCellEdit* first = cell(row, column);
    if (!first || count <= 0) return 0;
    first->horizontallyMerged = 1;
    first->horizontalMaster = nullptr;
    for (int j = column + 1; j <= column + count; ++j)
        if (CCellEdit* c = cell(row, j)) cell(row, j - 1)->AddHorizontallyCovered(c);
    return 0;
}

// Returns the row count, which is unchanged when the row doesn't exist.
int TableModel::DeleteRow(int r) {
    if (r < 0 || r >= GetRowCount()) return GetRowCount();
    pendingVerticalMerge = 0;
    pendingVerticalSpan = 0;
    const int n = int(rows[std::size_t(r)].size());
    for (int i = 0; i < n; ++i) {
        CCellEdit* q = cell(r, i);
        if (!q) continue;
        // The rows that come to meet must agree on their edge, so the lower one takes the upper
        // one's bottom border. The first and last row have no such pair.
        const CCellEdit* up = cell(r - 1, i);
        if (CCellEdit* down = cell(r + 1, i); up && down)
            down->GetVerticalMaster()->SetBorder(BORDER_TOP, up->GetVerticalMaster()->borders[BORDER_BOTTOM]);
        if (!q->verticallyMerged) continue;
        // The rows the merge covers below this one.
        const std::vector<CCellEdit*>& list = q->GetVerticalMaster()->verticalList;
        const auto at = std::find(list.begin(), list.end(), q);
        // Each merged column overwrites these two fields; `RemoveRow` uses them only in a table of
        // one column, where there is just one candidate.
        pendingVerticalMerge = 1;
        // The master isn't in its own list, so all entries lie below it. For a covered cell only
        // the entries behind it count: the last one gives 0.
        pendingVerticalSpan = q->IsVerticalMaster() ? int(list.size()) : int(list.end() - at) - 1;
        // Read before the release below, which changes the links of q.
        const bool horizontal_master = q->IsHorizontalMaster();
        const int span = int(q->horizontalList.size());
        q->ReleaseVerticalMerge();
        // The merge's width is carried to the row below, whose cell becomes an empty master over
        // the same columns.
        if (horizontal_master) {
            if (CCellEdit* below = cell(r + 1, i); below && span > 0) {
                below->SetDefaultText();
                LinkHorizontalMerge(i, r + 1, span);
            }
        }
    }
    RemoveRow(r);
    return GetRowCount();
}

// Deletes cells without unlinking them, so merges through the row must be released first, as
// `DeleteRow` does.
void TableModel::RemoveRow(int r) {
    if (r < 0 || r >= GetRowCount()) return;
    if (GetColumnCount() == 1 && pendingVerticalMerge) {
        // The one column's merged cell goes whole.
        const int last = std::min(GetRowCount() - 1, r + pendingVerticalSpan);
        // From the bottom up, so the erasures don't shift the rows still to go.
        for (int k = last; k > r; --k) {
            for (CCellEdit* c : rows[std::size_t(k)])
                delete c;
            rows.erase(rows.begin() + k);
        }
    }
    pendingVerticalMerge = 0;
    pendingVerticalSpan = 0;
    for (CCellEdit* c : rows[std::size_t(r)])
        delete c;
    rows.erase(rows.begin() + r);
}

int TableModel::DeleteColumn(int k) {
    if (k < 0 || k >= GetColumnCount()) return 0;
    for (int r = GetRowCount() - 1; r >= 0; --r) {
        std::vector<CCellEdit*>& cells = rows[std::size_t(r)];
        if (k >= int(cells.size())) continue;
        CCellEdit* left = cell(r, k - 1);
        CCellEdit* right = cell(r, k + 1);
        // Inside a single merge there is no edge between left and right, so no border is carried
        // over.
        if (left && right && left->GetHorizontalMaster() != right->GetHorizontalMaster())
            right->GetHorizontalMaster()->SetBorder(BORDER_LEFT, left->GetHorizontalMaster()->borders[BORDER_RIGHT]);
        CCellEdit* c = cells[std::size_t(k)];
        // Both links go before the delete, or a master's list would keep a pointer to the deleted
        // cell.
        c->ReleaseVerticalMerge();
        c->ReleaseHorizontalMerge();
        delete c;
        cells.erase(cells.begin() + k);
    }
    if (k < int(columnWidths.size())) columnWidths.erase(columnWidths.begin() + k);
    return 0;
}

// Both ends of the range are included, places without a cell are skipped, and a reversed range
// clears nothing.
int TableModel::ClearCellTexts(int first_column, int first_row, int last_column, int last_row) {
    for (int r = first_row; r <= last_row; ++r)
        for (int c = first_column; c <= last_column; ++c)
            if (CCellEdit* x = cell(r, c)) x->SetDefaultText();
    return 0;
}

// The row comes before the column here, unlike in `InsertColumnRight`. Only the cell at that place
// changes, not the master of its merge.
void TableModel::SetCellPaddings(double top, double right, double bottom, double left, int row, int column) {
    CCellEdit* x = cell(row, column);
    if (!x) return;
    x->padding[0] = top;
    x->padding[1] = right;
    x->padding[2] = bottom;
    x->padding[3] = left;
}
