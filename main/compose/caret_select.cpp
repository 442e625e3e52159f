// The selection rules of the arrow keys: moves between table cells while a
// selection is anchored in a cell, whole jidori runs and tables, the marked
// rectangle of cells, the refusal of selections into fixed frames, and the
// order in which the view applies them to one key.
#include <algorithm>

#include "main/compose/caret_line_keys.h"
#include "main/compose/caret_nav.h"
#include "main/compose/frame_types.h"

namespace {

// A stop the caret takes inside a cell; the paragraph-end mark that closes
// the cell's text is the cell's end, not a stop before it.
bool cell_text_stop(const fseg& s) {
    return is_caret_stop_kind(s.kind) && s.no_caret != 1;
}

// The walk starts just behind the caret: at seg - 1 for side 1, at seg itself for side 2. With the
// cell at 9, its frame at 10, a line at 11 and the caret before 12, it passes 11 and 10 and meets
// the cell, so the answer is true. After 12 it meets that stop first and gives false.
bool at_cell_start(const fcmini_ctx& ctx, const caret_pos& r) {
    for (int k = std::min(caret_order(r), caret_seg_count(ctx)) - 1; k >= 0; --k) {
        if (caret_at(ctx, k).kind == FSEG_CELL) return true;
        if (cell_text_stop(caret_at(ctx, k))) return false;
    }
    return false;
}

// Looks forward from the segment the caret stands before. The paragraph-end mark is passed over,
// so a caret right before it counts as at the end.
bool at_cell_end(const fcmini_ctx& ctx, const caret_pos& r) {
    const int n = caret_seg_count(ctx);
    for (int k = std::max(caret_order(r), 0); k < n; ++k) {
        const fseg& s = caret_at(ctx, k);
        if (s.kind == FSEG_END) return true;
        if (cell_text_stop(s) && caret_code(s) != kParaEndMark) return false;
    }
    return false;
}

void place_before(caret_pos& r, const fcmini_ctx& ctx, int i) {
    caret_place(r, ctx, i, 1);
}

void place_after_table(caret_pos& r, const fcmini_ctx& ctx, int t) {
    const fseg& s = caret_at(ctx, t);
    r.seg = t;
    r.side = 2;
    r.x = s.drawn_x + s.width;
    r.y = s.drawn_y;
    r.height = s.drawn_h;
    caret_copy_segment(r, ctx);
}

// The view's test of a caret that stands at a picture or at a formula or
// figure part (where its keys start an edit of the part instead).
bool caret_at_object(const fcmini_ctx& ctx, const caret_pos& r) {
    const fseg* s = caret_seg(ctx, r.side == 2 ? r.seg + 1 : r.seg);
    return s && (s->kind == FSEG_IMAGE || s->kind == FSEG_FORMULA || s->kind == FSEG_FIGURE);
}

}  // namespace

// Returns 2 when the key is no cell move and ordinary motion must go on, 1 when the table's edge
// stops it with r unchanged, and 0 when r now stands at the first stop of the target cell.
int caret_move_cell(caret_pos& r, int direction, fcmini_ctx& ctx) {
    const caret_pos& anchor = ctx.anchor_rec;
    if (caret_anchor_empty(anchor)) return 2;
    const int anchor_cell = content_cell_of(ctx, anchor.seg), caret_cell = content_cell_of(ctx, r.seg);
    if (anchor_cell < 0 || caret_cell < 0) return 2;
    // Inside the anchor's own cell, only LEFT at its start and RIGHT at its end leave it. Once the
    // caret is in another cell, all four arrows move by whole cells.
    if (anchor_cell == caret_cell && !(direction == CARET_LEFT && at_cell_start(ctx, r)) &&
        !(direction == CARET_RIGHT && at_cell_end(ctx, r)))
        return 2;
    const fseg* table = caret_seg(ctx, caret_at(ctx, anchor_cell).cell.table_index);
    if (!table || table->kind != FSEG_TABLE) return 2;
    const fseg_cell& c = caret_at(ctx, caret_cell).cell;
    int32_t row = c.row_no, col = c.col_no;
    switch (direction) {
        case CARET_LEFT:
            if (col <= 1) return 1;
            // One step back is enough, because the target is matched against the range a cell
            // covers: from column 4 the target is 3, and a cell at column 2 with span 2 takes it.
            --col;
            break;
        case CARET_RIGHT:
            // The span is added to clear a merged cell: from column 3 with span 2 the target is
            // column 5, which a table of 4 columns refuses with 1.
            col += c.col_span;
            if (col > table->table.col_count) return 1;
            break;
        case CARET_UP:
            if (row <= 1) return 1;
            --row;
            break;
        default:
            row += c.row_span;
            if (row > table->table.row_count) return 1;
            break;
    }
    // Stays 2 when no cell covers the target or the covering cell has no stop, so the key falls
    // back to ordinary motion.
    int result = 2;
    for_each_table_cell(ctx, *table, [&](int k, const fseg& cell) {
        const fseg_cell& cl = cell.cell;
        if (row < cl.row_no || row > cl.row_no + cl.row_span - 1 || col < cl.col_no ||
            col > cl.col_no + cl.col_span - 1)
            return false;
        if (caret_to_cell_start(r, k, ctx)) result = 0;
        return true;
    });
    return result;
}

// Kind 2 is a character in a run's content, and its object_link names the run's own segment. LEFT
// lifts either end out to that segment, keeping side and coordinates; RIGHT looks at the anchor
// alone. The result is 1 whether or not anything changed.
int snap_selection_to_jidori(int key, fcmini_ctx& ctx) {
    caret_pos& anchor = ctx.anchor_rec;
    caret_pos& caret = ctx.caret_rec;
    if (caret_anchor_empty(anchor)) return 1;
    int kind = 0;
    if (key == KEY_LEFT) {
        for (caret_pos* r : {&caret, &anchor})
            if (jidori_kind(ctx, r->seg, kind) == 2) {
                r->seg = caret_at(ctx, r->seg).chr.object_link;
                caret_copy_segment(*r, ctx);
            }
    } else if (key == KEY_RIGHT && jidori_kind(ctx, anchor.seg, kind) == 2) {
        const int run = caret_at(ctx, anchor.seg).chr.object_link;
        anchor.seg = run;
        anchor.side = 1;
        anchor.x = caret_at(ctx, run).drawn_x;
        caret_copy_segment(anchor, ctx);
        // The caret joins the anchor before the run, so that a settling step forward in
        // caret_arrow_key starts from the run's segment and not from within its text.
        caret = anchor;
    }
    return 1;
}

int widen_selection_over_tables(fcmini_ctx& ctx, caret_pos& caret, caret_pos& anchor) {
    if (caret_anchor_empty(anchor) || caret_same_place(anchor, caret)) return 0;
    const int a = find_enclosing_cell(anchor.seg, ctx), b = find_enclosing_cell(caret.seg, ctx);
    // find_enclosing_cell can also give a box or a jidori run, so the kind is checked before the
    // index counts as a table.
    const bool a_table = a > 0 && caret_kind_is(ctx, a, FSEG_TABLE),
               b_table = b > 0 && caret_kind_is(ctx, b, FSEG_TABLE);
    if (a_table && b_table) {
        if (a == b) return 0;
        caret_before_segment(ctx, anchor, a);
        caret_before_segment(ctx, caret, b);
        return 1;
    }
    // One end in a table, the other outside it: the end in the table goes
    // after the table when the other lies before it, else before it.
    auto whole_table = [&](caret_pos& inside, const caret_pos& other, int table) {
        // With the outside end at order 5 and the table at 20, the inside end goes to side 2 of
        // 20; with the outside end at 30 it goes before 20. Either way the whole table lies
        // between the ends.
        if (caret_order(other) < table)
            place_after_table(inside, ctx, table);
        else
            caret_before_segment(ctx, inside, table);
        return 1;
    };
    if (a_table) return whole_table(anchor, caret, a);
    if (b_table) return whole_table(caret, anchor, b);
    return 0;
}

// Visits only the recorded range, so a cell_selected flag set without mark_cell may stay on. The
// clamps keep the loop inside the array if it has become shorter since the marking.
void clear_cell_selection(fcmini_ctx& ctx) {
    const int last = std::min(ctx.marked_cells_last, caret_seg_count(ctx) - 1);
    for (int i = std::max(ctx.marked_cells_first, 0); i <= last; ++i)
        if (ctx.segs[size_t(i)].kind == FSEG_CELL) ctx.segs[size_t(i)].cell_selected = 0;
    ctx.marked_cells_first = 0;
    ctx.marked_cells_last = -1;
}

namespace {

void mark_cell(fcmini_ctx& ctx, int index) {
    ctx.segs[size_t(index)].cell_selected = 1;
    // First above last is the empty range that clear_cell_selection leaves. Marks may then come in
    // any order: 12 followed by 8 gives 8 to 12.
    if (ctx.marked_cells_first > ctx.marked_cells_last) {
        ctx.marked_cells_first = ctx.marked_cells_last = index;
        return;
    }
    ctx.marked_cells_first = std::min(ctx.marked_cells_first, index);
    ctx.marked_cells_last = std::max(ctx.marked_cells_last, index);
}

}  // namespace

// Reads both ends from ctx, so they must be final when it runs. With no anchor, or one at the
// caret's x and y, the rectangle starts as the caret's own cell.
void select_table_cells(fcmini_ctx& ctx) {
    clear_cell_selection(ctx);
    const caret_pos& caret = ctx.caret_rec;
    const caret_pos& anchor = ctx.anchor_rec;
    const int cc = content_cell_of(ctx, caret.seg);
    if (cc < 0) return;
    const int32_t r1 = caret_at(ctx, cc).cell.row_no, c1 = caret_at(ctx, cc).cell.col_no;
    int32_t r2 = r1, c2 = c1;
    if (!caret_anchor_empty(anchor) && !(anchor.x == caret.x && anchor.y == caret.y)) {
        r2 = c2 = 0;
        // Starts no higher than the count less 2, because k + 1 is read too. If no cell is found,
        // r2 and c2 stay 0, which the check below takes as nothing to mark.
        for (int k = std::min(anchor.seg, caret_seg_count(ctx) - 2); k > 0; --k)
            if (caret_at(ctx, k).kind == FSEG_CELL && caret_at(ctx, k + 1).kind == FSEG_FRAME) {
                r2 = caret_at(ctx, k).cell.row_no;
                c2 = caret_at(ctx, k).cell.col_no;
                break;
            }
    }
    if (r1 == 0 || c1 == 0 || r2 == 0 || c2 == 0) return;
    const fseg* table = caret_seg(ctx, caret_at(ctx, cc).cell.table_index);
    if (!table || table->kind != FSEG_TABLE) return;
    int32_t top = std::min(r1, r2), bottom = std::max(r1, r2);
    int32_t left = std::min(c1, c2), right = std::max(c1, c2);
    // Cells that reach beyond the rectangle widen it, until a walk over the
    // cells widens it no more.
    for (bool grown = true; grown;) {
        grown = false;
        for_each_table_cell(ctx, *table, [&](int k, const fseg& cell) {
            const fseg_cell& cl = cell.cell;
            const int32_t last_row = cl.row_no + cl.row_span - 1, last_col = cl.col_no + cl.col_span - 1;
            const bool row_in =
                (cl.row_no >= top && cl.row_no <= bottom) || (last_row >= top && last_row <= bottom);
            const bool col_in =
                (cl.col_no >= left && cl.col_no <= right) || (last_col >= left && last_col <= right);
            if (!row_in || !col_in) return false;
            mark_cell(ctx, k);
            // A rectangle of columns 1 to 2 that meets a cell at column 2 with span 2 grows to
            // column 3. Another walk is then needed, since cells passed before may now lie inside.
            // Earlier marks stay valid because the rectangle never shrinks.
            if (cl.row_no < top || last_row > bottom || cl.col_no < left || last_col > right) {
                top = std::min(top, cl.row_no);
                bottom = std::max(bottom, last_row);
                left = std::min(left, cl.col_no);
                right = std::max(right, last_col);
                grown = true;
                return true;
            }
            return false;
        });
    }
}

// Each end is first taken out to its block frame, and a selection within one such frame is
// accepted, fixed or not. Otherwise both end frames count too: with ends in frames 10 and 40, a
// fixed frame at 10, 25 or 40 refuses the selection.
int sel_crosses_fixed_frame(const fcmini_ctx& ctx, const caret_pos& anchor, const caret_pos& caret) {
    if (caret_anchor_empty(anchor) || caret_same_place(anchor, caret)) return 0;
    const int a = find_block_frame(ctx, caret.seg), b = find_block_frame(ctx, anchor.seg);
    if (a == b && a > 0) return 0;
    const int hi = std::min(std::max(a, b), caret_seg_count(ctx) - 1);
    for (int k = std::max(std::min(a, b), 0); k <= hi; ++k)
        if (caret_at(ctx, k).kind == FSEG_FRAME && frame_is_fixed(caret_at(ctx, k))) return 1;
    return 0;
}

// A result of 1 does not mean that r moved: it is also given for a frame that is not fixed and
// when no character follows.
int caret_into_fixed_frame(const fcmini_ctx& ctx, caret_pos& r, int index) {
    if (index < 1) return 0;
    const fseg* f = caret_seg(ctx, index);
    if (!f || f->kind != FSEG_FRAME || !frame_is_fixed(*f)) return 1;
    for (int j = index; j < caret_seg_count(ctx); ++j)
        if (caret_at(ctx, j).kind == FSEG_CHAR) {
            place_before(r, ctx, j);
            return 1;
        }
    return 1;
}

// With Shift, an empty anchor is set at the old caret before any move. The cell move is tried
// first, and only its result 2 lets ordinary motion run. The marking of cells comes last, when the
// caret has its final place.
void caret_arrow_key(fcmini_ctx& ctx, int key, int shift) {
    caret_pos& caret = ctx.caret_rec;
    caret_pos& anchor = ctx.anchor_rec;
    if (!shift)
        anchor = caret_pos{};
    else if (caret_anchor_empty(anchor))
        anchor = caret;
    const caret_pos saved = caret;
    ctx.current_key = key == KEY_LEFT ? KEY_LEFT : 0;
    const int direction = key == KEY_LEFT    ? CARET_LEFT
                          : key == KEY_RIGHT ? CARET_RIGHT
                          : key == KEY_UP    ? CARET_UP
                                             : CARET_DOWN;

    const int cell_move = caret_move_cell(caret, direction, ctx);
    if (key == KEY_LEFT) snap_selection_to_jidori(KEY_LEFT, ctx);
    if (cell_move == 2) {
        if (key == KEY_LEFT) {
            // LEFT moves first and then asks whether the new place opens into a box or table;
            // while there is a selection, neither is entered.
            const int left_container = caret_settle_back(caret, ctx);
            if (!caret_has_selection(ctx) && left_container != 1 &&
                !EnterBoxAtCaret(caret, ctx, CARET_LEFT) && !caret_at_object(ctx, caret))
                caret_enter_table(caret, ctx, CARET_LEFT);
        } else if (key == KEY_RIGHT) {
            // Read at the starting place, before the caret is handed to the entering calls. At an
            // object, or after an entry, the settling step is left out.
            const bool object = caret_at_object(ctx, caret);
            int entered = 0;
            if (!caret_has_selection(ctx)) {
                entered = EnterBoxAtCaret(caret, ctx, CARET_RIGHT);
                if (!entered && !object) entered = caret_enter_table(caret, ctx, CARET_RIGHT);
            }
            snap_selection_to_jidori(KEY_RIGHT, ctx);
            if (!object && !entered) caret_settle_forward(caret, ctx);
            caret_skip_source_run(KEY_RIGHT, caret, ctx, saved.seg, saved.side);
        } else {
            caret_move_vertical(caret, direction, ctx);
        }
    }
    // Only the caret goes back. The anchor keeps what this key made of it, so the next Shift key
    // goes on from there.
    if (sel_crosses_fixed_frame(ctx, anchor, caret)) caret = saved;
    select_table_cells(ctx);
    ctx.current_key = 0;
}

namespace {

// The line segment of the line that holds the caret's segment, or -1.
int line_of_caret(const fcmini_ctx& ctx, const caret_pos& r) {
    if (r.seg < 1 || r.seg >= caret_seg_count(ctx)) return -1;
    for (int k = r.seg; k > 0; --k) {
        const int32_t kind = fseg_base_kind(caret_at(ctx, k).kind);
        if (kind == FSEG_LINE) return k;
        // A frame or an end met before a line means there is no line to work on, and the edge keys
        // then do nothing.
        if (kind == FSEG_FRAME || kind == FSEG_END) return -1;
    }
    return -1;
}

// A stop of the line the edge keys may take: no marks of a problem number
// or a source, nothing the caret skips, no float.
bool line_edge_stop(const fcmini_ctx& ctx, int i) {
    const fseg& s = caret_at(ctx, i);
    if (!is_caret_stop_kind(s.kind) || s.no_caret == 1 || s.run_flag != 0 || s.line_obj_attr > 0) return false;
    // The TAB, or "*" and TAB, behind the marks of a problem number.
    const int32_t code = caret_code(s);
    const auto marks_at = [&](int k) { return k > 0 && (caret_at(ctx, k).no_caret == 1 || caret_at(ctx, k).run_flag == 1); };
    // With marks at 20, "*" at 21 and TAB at 22, this test refuses 22 and the next one refuses 21,
    // so the search goes on to 23.
    if (code == u'\t' && (marks_at(i - 1) || (caret_code_at(ctx, i - 1) == u'*' && marks_at(i - 2)))) return false;
    if (code == u'*' && marks_at(i - 1) && caret_code_at(ctx, i + 1) == u'\t') return false;
    return true;
}

}  // namespace

// Returns 1 when the caret or the anchor changed place. Both early returns come before the anchor
// is touched, so a selection survives when no line or stop is found. Any key but KEY_HOME acts as
// the End key.
int caret_line_edge_key(fcmini_ctx& ctx, int key, int shift) {
    caret_pos& caret = ctx.caret_rec;
    caret_pos& anchor = ctx.anchor_rec;
    const caret_pos saved = caret, saved_anchor = anchor;
    const int line = line_of_caret(ctx, caret);
    if (line < 0) return 0;
    const int end = line_scan_end(ctx, line);
    int first = -1, last = -1;
    for (int i = line + 1; i < end; ++i) {
        if (!line_edge_stop(ctx, i)) continue;
        if (first < 0) first = i;
        last = i;
    }
    if (first < 0) return 0;
    if (!shift)
        anchor = caret_pos{};
    else if (caret_anchor_empty(anchor))
        anchor = caret;
    // The caret goes before a paragraph-end mark but after any other last stop, since no text
    // follows the mark.
    if (key == KEY_HOME)
        caret_place(caret, ctx, first, 1);
    else
        caret_place(caret, ctx, last, caret_code_at(ctx, last) == kParaEndMark ? 1 : 2);
    if (sel_crosses_fixed_frame(ctx, anchor, caret)) caret = saved;
    select_table_cells(ctx);
    return caret_same_place(caret, saved) && caret_same_place(anchor, saved_anchor) ? 0 : 1;
}
