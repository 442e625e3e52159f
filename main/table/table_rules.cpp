// The enable rules of the table commands in the table menu, the table
// context menu and the table bar. "In a table" is the caret's place as the
// view reports it; "a range" is a selection with a last segment. Where a
// rule also greys the row and column popups of the menus, the state says
// which.
#include "main/table/table_commands.h"
#include "main/view/caret_format.h"

int TableCommands::caret_in_table() const {
    const fcmini_ctx* ctx = segments();
    if (!ctx || ctx->seg_count <= 0) return -1;
    CaretInfo info;
    CaretContextFlags flags;
    if (GetCaretInfo(*ctx, ctx->caret_rec, ctx->anchor_rec, info, flags) != 0) return -1;
    return flags.in_cell ? 1 : 0;
}

// The rows and columns of the table at the selection, and whether the
// selection is a range.
bool TableCommands::table_at_selection(int& rows, int& columns) const {
    selection_range r;
    selection(r);
    const fseg* rule = seg(FindTableRuleSegment(r.first_index));
    rows = rule ? rule->table.row_count : 0;
    columns = rule ? rule->table.col_count : 0;
    return r.last_index >= 0;
}

TableCommands::menu_state TableCommands::OnUpdateInsertRow() const {
    menu_state s;
    if (caret_in_table() != 1) return s;
    int rows = 0, columns = 0;
    const bool range = table_at_selection(rows, columns);
    s.changed = true;
    s.enabled = rows < kTableRowLimit20 && !range;
    s.grey_insert_popup = !s.enabled && columns >= kTableColumnLimit30;
    return s;
}

TableCommands::menu_state TableCommands::OnUpdateInsertColumn() const {
    menu_state s;
    if (caret_in_table() != 1) return s;
    int rows = 0, columns = 0;
    const bool range = table_at_selection(rows, columns);
    s.changed = true;
    s.enabled = columns < kTableColumnLimit30 && !range;
    s.grey_insert_popup = !s.enabled && rows >= kTableRowLimit20;
    return s;
}

TableCommands::menu_state TableCommands::OnUpdateDeleteRowColumn() const {
    menu_state s;
    if (caret_in_table() != 1) return s;
    int rows = 0, columns = 0;
    s.changed = true;
    s.enabled = !table_at_selection(rows, columns);
    s.grey_insert_popup = s.grey_delete_popup = !s.enabled;
    return s;
}

TableCommands::menu_state TableCommands::OnUpdateMergeCells() const {
    menu_state s;
    s.changed = true;
    s.enabled = false;
    const fcmini_ctx* ctx = segments();
    if (!ctx || ctx->seg_count <= 0 || (env_.editing && !env_.editing())) return s;
    if (!env_.spans_cells || !env_.spans_cells()) return s;
    s.enabled = HasCellSelectionGap(std::min(ctx->anchor_rec.seg, ctx->caret_rec.seg)) == 0;
    return s;
}

TableCommands::menu_state TableCommands::OnUpdateUnmergeCells() const {
    menu_state s;
    s.changed = true;
    s.enabled = false;
    if (caret_in_table() != 1) return s;
    selection_range r;
    selection(r);
    int i = r.first_index;
    while (seg(i) && seg(i)->kind != FSEG_CELL)
        --i;
    const fseg* cell = seg(i);
    s.enabled = cell && (cell->cell.row_span > 1 || cell->cell.col_span > 1);
    return s;
}

TableCommands::menu_state TableCommands::OnUpdateSplitCell() const {
    menu_state s;
    if (caret_in_table() != 1) return s;
    int rows = 0, columns = 0;
    s.changed = true;
    s.enabled = !table_at_selection(rows, columns);
    if (!s.enabled) {
        // The table menu's insert and delete popups go grey with it.
        s.grey_insert_popup = s.grey_delete_popup = true;
    }
    return s;
}

TableCommands::menu_state TableCommands::OnUpdateTableProperties() const {
    menu_state s;
    s.changed = true;
    s.enabled = false;
    if (env_.editing && !env_.editing()) return s;
    const int in_table = caret_in_table();
    s.changed = in_table >= 0;
    if (in_table != 1) return s;
    int rows = 0, columns = 0;
    s.enabled = !table_at_selection(rows, columns);
    return s;
}
