/*
 * Decides whether a page or column break may go in at the caret, and records where it goes as a
 * request in the view state. BreakState only reads the segments to give the command's state, while
 * PrepareBreakRequest writes the request field of the chosen kind and inserts nothing itself.
 */
#include "main/commands/breaks.h"

#include "main/commands/command_selection.h"
#include "main/compose/caret_stops.h"
#include "main/compose/frame_types.h"
#include "main/document/records/view_state.h"
#include "main/editengine/run_selection.h"
#include "main/editengine/segment_lookups.h"
#include "main/view/caret_format.h"

// Returns 0 with the request field untouched only when the selection starts on a paragraph end and
// no later frame qualifies; a start without a segment falls through to the paragraph request.
int PrepareBreakRequest(const fcmini_ctx& segs, worksheet_view_state& view, int kind) {
    int32_t& request = kind == BREAK_PAGE ? view.page_break_request : view.column_break_request;
    const command_selection sel = ReadSelection(segs);
    const int start = sel.range.first_index;
    const fseg* s = caret_seg(segs, start);
    if (s && fseg_base_kind(s->kind) == FSEG_CHAR && caret_code(*s) == kParaEndMark) {
        // On a paragraph end the break goes behind the frame, when an
        // ordinary block follows.
        for (int i = start; i < caret_seg_count(segs); ++i) {
            const fseg& f = caret_at(segs, i);
            if (fseg_base_kind(f.kind) != FSEG_FRAME || f.frame.frame_type <= 0) continue;
            const int32_t t = f.frame.frame_type;
            if (t == FRAME_HEADER || t == FRAME_ZENKAITO || t == FRAME_NOMBRE) continue;
            // A frame segment with the same owner_frame is still the caret's own frame, so it
            // cannot count as the block that follows.
            if (f.owner_frame == s->owner_frame) continue;
            request = BREAK_REQUEST_FRAME;
            return 1;
        }
        return 0;
    }
    request = BREAK_REQUEST_PARAGRAPH;
    return 1;
}

insert_state BreakState(const CBlockCheck& check, const fcmini_ctx& segs, int32_t select_all, int kind) {
    const command_selection sel = ReadSelection(segs);
    // A column break is judged at the selection's start, a page break at the caret, which may be
    // the selection's other end.
    const int at = kind == BREAK_COLUMN ? sel.range.first_index : segs.caret_rec.seg;
    const int side = kind == BREAK_COLUMN ? sel.range.first_side : segs.caret_rec.side;
    if (at >= 1 && IsCaretAtObject(segs, at, side)) return insert_state::disable;
    // This comes after the object test, so a caret at an object disables the command even when the
    // caret could not be read.
    if (!sel.caret_read) return insert_state::unchanged;
    const CaretContextFlags& flags = sel.flags;
    if (flags.in_cell == 1 || check.CheckCaretFrameForInsert() != 0 || check.IsCaretInOrdinaryFrame() == 0 ||
        flags.in_nested == 1 || select_all == 1)
        return insert_state::disable;
    if (HasSelection(segs)) {
        const fseg* a = caret_seg(segs, segs.anchor_rec.seg);
        const fseg* c = caret_seg(segs, segs.caret_rec.seg);
        // A selection may not span two frames; if either end has no segment, the checks below
        // decide alone.
        if (a && c && a->owner_frame != c->owner_frame) return insert_state::disable;
    }
    if (SelectionHasFlaggedRun(segs)) return insert_state::disable;
    return check.RangeHasKind6Segment(sel.range.first_index, sel.range.last_index) == 1 ? insert_state::disable
                                                                                      : insert_state::enable;
}
