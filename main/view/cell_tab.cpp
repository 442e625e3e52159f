#include "main/view/cell_tab.h"

#include "main/compose/caret_stops.h"

namespace {

// The last stop of a cell's own text (its last paragraph's end mark), not
// of the boxes or tables that stand in it; -1 when the cell has none.
int last_stop_of_cell(const fcmini_ctx& ctx, int cell) {
    const int n = caret_seg_count(ctx);
    int depth = 0, stop = -1;
    for (int j = cell + 1; j < n; ++j) {
        const fseg& s = caret_at(ctx, j);
        if (s.kind == FSEG_NEST || s.kind == FSEG_CELL) {
            ++depth;
            continue;
        }
        if (s.kind == FSEG_END) {
            if (depth-- == 0) break;
            continue;
        }
        if (depth == 0 && is_caret_stop_kind(s.kind) && s.no_caret != 1 && s.line_obj_attr < 1) stop = j;
    }
    return stop;
}

// The cells of a table in their order (row by row), and where the one
// given stands among them: its predecessor and successor (-1 for none).
struct cell_neighbours {
    int previous = -1, next = -1;
    bool found = false;
};

cell_neighbours neighbours_of(const fcmini_ctx& ctx, const fseg& table, int cell) {
    cell_neighbours out;
    int before = -1;
    for_each_table_cell(ctx, table, [&](int k, const fseg&) {
        if (out.found) {
            out.next = k;
            return true;
        }
        if (k == cell) {
            out.found = true;
            out.previous = before;
        }
        before = k;
        return false;
    });
    return out;
}

}  // namespace

int cell_holding(const fcmini_ctx& ctx, int i) {
    const int n = caret_seg_count(ctx);
    for (int steps = 0; i > 0 && i < n && steps <= n; ++steps) {
        const int f = frame_at_or_before(ctx, i);
        const fseg* head = caret_seg(ctx, f - 1);
        if (f <= 0 || !head) return -1;
        if (head->kind == FSEG_CELL) return f - 1;
        if (head->kind != FSEG_NEST) return -1;
        // A nested layout stands where its owner stands.
        const int owner = head->nest.object_index;
        if (owner <= 0 || owner == i) return -1;
        i = owner;
    }
    return -1;
}

int caret_tab_cell(fcmini_ctx& ctx, bool back) {
    caret_pos& r = ctx.caret_rec;
    const int cell = cell_holding(ctx, r.seg);
    if (cell < 0) return CELL_TAB_OUTSIDE;
    const int table = caret_at(ctx, cell).cell.table_index;
    const fseg* t = caret_seg(ctx, table);
    if (!t || t->kind != FSEG_TABLE) return CELL_TAB_OUTSIDE;
    const cell_neighbours around = neighbours_of(ctx, *t, cell);
    if (!around.found) return CELL_TAB_OUTSIDE;
    const int target = back ? around.previous : around.next;
    if (target < 0 && back) return CELL_TAB_STAYED;
    const int stop = target >= 0 ? last_stop_of_cell(ctx, target) : -1;
    if (target >= 0 && stop < 0) return CELL_TAB_STAYED;
    ctx.anchor_rec = caret_pos();
    if (stop >= 0) {
        caret_place(r, ctx, stop, 1);
        caret_prefer_after(r, ctx);
        caret_refresh_position(r, ctx);
        if (r.height == 0) r.height = kDefaultCaretHeight;
    } else {
        // Behind the table, where Right leaves its last cell.
        caret_place(r, ctx, table, 2);
    }
    return CELL_TAB_MOVED;
}
