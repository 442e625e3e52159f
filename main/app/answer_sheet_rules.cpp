/*
 * Works out from the caret's place in the segment array whether an answer-field command or the
 * paragraph properties can run. The helpers look segments up through one bounds check that gives
 * null, and then kind 0, for an index that leads nowhere, so such a lookup ends as "no cell", "no
 * table" or "no frame". The command rules combine these lookups with the caret flags the caller
 * passes in, and the context is only read.
 */
#include "main/app/answer_sheet_rules.h"

#include "main/app/clipboard_commands.h"
#include "main/compose/caret_stops.h"
#include "main/view/caret_model.h"

namespace {

// Both limits count: seg_count can be larger than the array while a composition is pending or has
// failed.
const fseg* at(const fcmini_ctx& ctx, int i) {
    return i >= 0 && i < ctx.seg_count && std::size_t(i) < ctx.segs.size() ? &ctx.segs[std::size_t(i)] : nullptr;
}

int32_t kind(const fcmini_ctx& ctx, int i) {
    const fseg* s = at(ctx, i);
    return s ? fseg_base_kind(s->kind) : 0;
}

// Index 0 is not tried, so a hit is above 0 and -1 means none. The walk does not stop where a
// table ends: text after a table still finds that table's last cell, which is why the command
// rules also ask for in_cell.
int caret_cell(const fcmini_ctx& ctx) {
    for (int i = ctx.caret_rec.seg; i > 0; --i)
        if (kind(ctx, i) == FSEG_CELL) return i;
    return -1;
}

// The rows of the caret's table (0 outside a table).
int32_t caret_table_rows(const fcmini_ctx& ctx) {
    const fseg* cell = at(ctx, caret_cell(ctx));
    const fseg* table = cell ? at(ctx, cell->cell.table_index) : nullptr;
    return table && fseg_base_kind(table->kind) == FSEG_TABLE ? table->table.row_count : 0;
}

bool range_has_box(const fcmini_ctx& ctx) {
    if (!caret_has_selection(ctx)) return false;
    const selection_range r = NormalizeSelection(ctx.anchor_rec, ctx.caret_rec, ctx);
    for (int i = r.first_index; i >= 0 && i <= r.last_index; ++i)
        if (kind(ctx, i) == FSEG_BOX) return true;
    return false;
}

}  // namespace

int32_t CaretFrameType(const fcmini_ctx& ctx) {
    const int f = FindOwnerFrameSegment(ctx, ctx.caret_rec.seg);
    const fseg* s = at(ctx, f);
    return s && fseg_base_kind(s->kind) == FSEG_FRAME ? s->frame.frame_type : 0;
}

int CellsInCaretRow(const fcmini_ctx& ctx) {
    const int c = caret_cell(ctx);
    if (c < 0) return 0;
    const fseg& cell = ctx.segs[std::size_t(c)];
    int n = 0;
    // Goes over the whole array and matches by table index and row number, so the caret's own cell
    // is counted too.
    for (int i = 0; i < caret_seg_count(ctx); ++i) {
        const fseg& s = ctx.segs[std::size_t(i)];
        if (fseg_base_kind(s.kind) == FSEG_CELL && s.cell.table_index == cell.cell.table_index &&
            s.cell.row_no == cell.cell.row_no)
            ++n;
    }
    return n;
}

bool AnswerCommandEnabled(int command, const answer_rule_input& in, const fcmini_ctx& ctx) {
    const CaretContextFlags f = in.flags ? *in.flags : CaretContextFlags{};
    const bool sheet_view = in.display_state == 2 || in.display_state == 3;
    const int32_t type = CaretFrameType(ctx);
    switch (command) {
        case 33257: {
            if (!in.editing || f.spans_frames || range_has_box(ctx)) return false;
            // An object beside the caret matters only without a selection.
            if (!caret_has_selection(ctx) && f.touches_object) return false;
            if (type == 0 || type == 4 || type == 20) return false;
            return !f.at_table && !f.in_cell && !f.in_nested;
        }
        case 33258:
        // 19 rows pass and 20 do not. The caret_cell test is needed because a caret with no cell
        // has 0 rows, which alone would pass the limit.
        case 33259: return in.editing && sheet_view && type != 20 && f.in_cell && !SelectionSpansTableCells(ctx) &&
                           caret_cell(ctx) > 0 && caret_table_rows(ctx) < 20;
        case 33260:
        // The limit is per row: 29 cells can still be split, 30 cannot.
        case 33261: return in.editing && sheet_view && type != 20 && f.in_cell && !SelectionSpansTableCells(ctx) &&
                           CellsInCaretRow(ctx) < 30;
        case 33081: {
            const selection_range r = NormalizeSelection(ctx.anchor_rec, ctx.caret_rec, ctx);
            if (caret_has_selection(ctx) && kind(ctx, r.first_index) == FSEG_TABLE) return false;
            return in.editing && !f.in_cell && !f.at_table && !in.whole_block;
        }
        // Ids without a rule here stay enabled, so a caller may ask about other commands too.
        default: return true;
    }
}
