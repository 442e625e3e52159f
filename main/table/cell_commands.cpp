// The cell commands: merging the selected cells, splitting the caret cell
// into columns and rows, releasing its merge, and the table properties
// (the dialog, or a border preset of the table bar applied to its cell
// page).
#include "main/commands/edit_commands.h"
#include "main/table/table_commands.h"
#include "main/table/table_segments.h"

namespace {

constexpr int kSplitColumnsLimit = 31;
constexpr int kSplitRowsLimit = 21;

}  // namespace

void TableCommands::MergeTableCells() {
    if (env_.sync) env_.sync();
    selection_range r;
    if (!selection(r)) return;
    int a = 0, i = 0, e = 0, l = 0;
    if (GetSelectedCellRange(a, i, e, l) == 0) return;
    TakeNewCellFont();
    TableModel m(env_.cells ? &env_.cells->font : nullptr);
    if (LoadTableAtSelection(m) != 0) return;
    m.MergeCells(a, i, e, l);
    m.EnsureCaretInCell(i, a);
    FinishTableCommand(m, TABLE_MSG_MERGE);
}

void TableCommands::SplitTableCell() {
    TableModel m(env_.cells ? &env_.cells->font : nullptr);
    if (LoadTableAtSelection(m) != 0) return;
    selection_range r;
    selection(r);
    int k = r.first_index <= 0 ? 0 : r.first_index;
    while (k > 0 && seg(k)->kind != FSEG_CELL)
        --k;
    int columns = 0, rows = 0;
    if (!env_.ask_split || !env_.ask_split(columns, rows)) return;
    if (m.GetColumnCount() + columns > kSplitColumnsLimit) {
        env_.commands->ShowMessage(TABLE_MSG_SPLIT_COLUMNS);
        return;
    }
    if (m.GetRowCount() + rows > kSplitRowsLimit) {
        env_.commands->ShowMessage(TABLE_MSG_HEIGHT_LIMIT);
        return;
    }
    if (const fseg* cell = seg(k); cell && cell->kind == FSEG_CELL) {
        m.SplitCellGrid(cell->cell.row_no - 1, columns, cell->cell.col_no - 1, rows);
        m.EnsureCaretInCell(cell->cell.row_no - 1, cell->cell.col_no - 1);
    }
    FinishTableCommand(m, TABLE_MSG_SPLIT);
}

void TableCommands::UnmergeTableCells() {
    TakeNewCellFont();
    TableModel m(env_.cells ? &env_.cells->font : nullptr);
    if (LoadTableAtSelection(m) != 0) return;
    selection_range r;
    selection(r);
    int k = r.first_index <= 0 ? 0 : r.first_index;
    while (k > 0 && seg(k)->kind != FSEG_CELL)
        --k;
    const fseg* cell = seg(k);
    if (!cell || cell->kind != FSEG_CELL) return;
    m.UnmergeCell(cell->cell.col_no - 1, cell->cell.row_no - 1);
    m.EnsureCaretInCell(cell->cell.row_no - 1, cell->cell.col_no - 1);
    FinishTableCommand(m, TABLE_MSG_UNMERGE);
}

void TableCommands::ShowTableProperties(int preset) {
    if (env_.sync) env_.sync();
    selection_range r;
    if (!selection(r) || !env_.properties) return;
    table_property_request request;
    request.frame_width = GetFrameWidth(*segments(), seg(r.first_index)->owner_frame) / 100.0;
    const fseg* cell = seg(FindCaretCell(r.first_index));
    if (!cell) return;
    request.caret_cell = *cell;
    const fseg* rule = seg(cell->cell.table_index);
    const fseg* top_left = rule && rule->kind == FSEG_TABLE ? seg(rule->table.first_cell) : nullptr;
    request.top_left = top_left ? *top_left : *cell;
    TableModel m(env_.cells ? &env_.cells->font : nullptr);
    if (LoadTableAtSelection(m) != 0) return;
    request.table = &m;
    env_.properties(request, preset);
}
