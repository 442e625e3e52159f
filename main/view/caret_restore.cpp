/*
 * Runs through a fixed chain of cases and leaves at the first that applies: editing off, a pending
 * placement request, a caret moved out of a hidden frame, a live selection, and otherwise the
 * caret home at the document's mark. The ends of a selection are found by comparing the segment
 * copies in the old records with the new array, since the old indices no longer hold. The two
 * records in the context are rewritten in place. The returned bits tell the caller what is left to
 * do, and a hide bit set at the start is carried through each later return.
 */
#include "main/view/caret_restore.h"

#include <algorithm>

#include "main/compose/caret_stops.h"
#include "main/compose/hit_testing.h"
#include "main/view/recompose_utils.h"

namespace {

// A selection is present when the anchor is set and stands elsewhere.
bool selection_present(const fcmini_ctx& ctx) {
    const caret_pos& a = ctx.anchor_rec;
    // Drawn places are compared, not segments: two records at one point, such as after one
    // character and before the next, make no selection. An anchor at 0,0 counts as not set.
    return (a.x != 0 || a.y != 0) && (a.x != ctx.caret_rec.x || a.y != ctx.caret_rec.y);
}

// The segment i matches the old record by frame, character id and kind. The
// characters of a nested layout carry their own ids in the frame's text, as
// every other character does.
bool matches_by_id(const fcmini_ctx& ctx, int i, const caret_pos& old) {
    const fseg& s = ctx.segs[size_t(i)];
    return s.owner_frame == old.seg_copy.owner_frame && s.moji_id == old.seg_copy.moji_id &&
           s.kind == old.seg_copy.kind;
}

bool matches_by_chars(const fseg& s, const caret_pos& old) {
    if (s.kind != FSEG_CHAR) return true;
    // The count is the old copy's, held to 0 to 5. A count of 0 compares nothing and so matches.
    const int n = std::clamp(old.seg_copy.chr.char_count, 0, 5);
    return std::equal(s.chr.codes, s.chr.codes + n, old.seg_copy.chr.codes);
}

// Finds one end again: true when the last segment that matched by id and
// kind also matched by characters; the record is moved there.
bool find_end(fcmini_ctx& ctx, caret_pos& r, const caret_pos& old) {
    const int n = caret_seg_count(ctx);
    int last_id = -1;
    bool last_chars = false;
    // The scan does not stop at a match, so the last one by id decides. If segment 12 matches in
    // full and segment 30 by id only, the record has moved to 12 but the result is false. The
    // comparison uses old because r changes on the way.
    for (int i = 0; i < n; ++i) {
        if (!matches_by_id(ctx, i, old)) continue;
        last_id = i;
        last_chars = matches_by_chars(ctx.segs[size_t(i)], old);
        if (!last_chars) continue;
        // Side 2 means after the character; the record is turned into side 1 of the next stop. A
        // caret after "計" comes back as one before "算".
        const int index = old.side == 2 ? next_caret_stop(ctx, i) : i;
        if (index >= 0) {
            put_caret_on(r, ctx, index, 1);
        } else {
            r.side = 1;
            if (r.height == 0) r.height = kDefaultCaretHeight;
        }
    }
    return last_id >= 0 && last_chars;
}

// The nested-layout head before the frame that holds an end on side 1, or -1.
int nested_head_of(const fcmini_ctx& ctx, const caret_pos& r) {
    if (r.side != 1) return -1;
    // Walks back to the nearest frame segment; the head, if there is one, stands directly before
    // it. A frame at 40 with a head at 39 gives 39. Reaching index 0 means no frame was found.
    int f = r.seg;
    while (f > 0 && !caret_kind_is(ctx, f, FSEG_FRAME)) --f;
    return f > 0 && caret_kind_is(ctx, f - 1, FSEG_NEST) ? f - 1 : -1;
}

// Used when an end of the selection is lost. It scans the whole array, without regard to copied or
// hidden frames, and leaves the caret record alone when no segment is marked.
void first_marked_caret(fcmini_ctx& ctx) {
    const int n = caret_seg_count(ctx);
    for (int i = 0; i < n; ++i) {
        const fseg& s = ctx.segs[size_t(i)];
        if (s.caret_mark != 1) continue;
        caret_pos& c = ctx.caret_rec;
        c.seg = i;
        c.seg_copy = s;
        c.x = s.drawn_x;
        c.y = s.drawn_y;
        c.side = 1;
        c.height = s.drawn_h;
        if (c.height == 0) c.height = kDefaultCaretHeight;
        return;
    }
}

// The first segment from index 0 on marked as the caret's that passes the
// test, or -1. The frames the last composition copied hold no mark (the copy
// clears them) and are passed over, unless anywhere (a mark was set since).
template <class Test>
int first_caret_mark(const fcmini_ctx& ctx, bool anywhere, Test test) {
    const int n = caret_seg_count(ctx);
    // Shared with scan_to, which moves it on: each stretch is scanned once, and after a hit i is
    // the segment found.
    int i = 0;
    const auto scan_to = [&](int end) {
        for (end = std::min(end, n); i < end; ++i)
            if (ctx.segs[size_t(i)].caret_mark == 1 && test(i)) return true;
        return false;
    };
    if (!anywhere) {
        for (const frame_info_entry& e : ctx.frames) {
            // Entries that are not copies, are empty or start before i are ignored, so i never
            // moves back. A copied frame at 10 to 19 makes the scan cover 0 to 9 and go on at 20.
            if (e.state != 2 || e.first_seg < i || e.last_seg < e.first_seg) continue;
            if (scan_to(e.first_seg)) return i;
            i = e.last_seg + 1;
        }
    }
    return scan_to(n) ? i : -1;
}

// Step 8: the caret where the composed document marks it.
int caret_home(fcmini_ctx& ctx, caret_restore_view& view, int text_block_placed) {
    int result = RESTORE_SYNC_TOOLBAR;
    caret_pos r;
    const int i = first_caret_mark(ctx, text_block_placed != 0, [&](int k) {
        // A mark inside a hidden explanation or answer does not count; the search goes on to the
        // next one.
        return !in_hidden_group(ctx, k, view.explanations_hidden, view.answers_hidden);
    });
    if (i >= 0) {
        const fseg& s = ctx.segs[size_t(i)];
        r.seg = i;
        r.x = s.drawn_x;
        r.y = s.drawn_y;
        r.height = s.drawn_h;
        r.side = text_block_placed ? 0 : 1;
        caret_copy_segment(r, ctx);
        caret_prefer_after(r, ctx);
        caret_refresh_position(r, ctx);
    }
    const fseg* next = caret_seg(ctx, r.seg + 1);
    // When no mark was found r.seg is still 0, so these two are segments 1 and 0.
    const fseg* at = caret_seg(ctx, r.seg);
    const bool next_is_mark = next && caret_code(*next) == kParaEndMark;
    // An end of paragraph follows and the height is still 0, so the caret is measured from the
    // segment before it. At a stop drawn at 300 and 120 wide it goes to 420; at anything else it
    // goes to the left edge with the default height.
    if (at && next_is_mark && r.height == 0) {
        if (is_caret_stop_kind(at->kind)) {
            r.height = at->drawn_h;
            r.x = at->drawn_x + at->drawn_w;
        } else {
            r.height = kDefaultCaretHeight;
            r.x = at->drawn_x;
        }
        r.y = at->drawn_y;
    }
    // Nothing has given a place yet, so the start of the first editable line is taken, if the
    // sheet has body lines.
    if (r.x == 0 && r.y == 0 && !next_is_mark && count_body_lines(ctx) > 0) {
        const int line = nth_editable_line(0, ctx);
        if (line > 0) caret_to_char_index(r, line, 0, ctx);
    }
    ctx.anchor_rec = caret_pos();
    if (r.height == 0) r.height = kDefaultCaretHeight;
    // A record still at zero has nowhere to stand. The caret is hidden and the old caret record
    // stays, though the anchor is already cleared.
    if (r.seg == 0 && r.x == 0 && r.y == 0) result |= RESTORE_HIDE_CARET;
    else ctx.caret_rec = r;
    // A backspace flag left set would keep the next redraw from restoring a selection.
    view.backspace = 0;
    view.select_all = 0;
    view.selecting = 0;
    return result;
}

}  // namespace

int IsInKind6Frame(const fcmini_ctx& ctx, const caret_pos& r) {
    // The enclosing object can also be a table cell; only a character box counts.
    const int box = find_enclosing_cell(r.seg, ctx);
    return box > 0 && caret_kind_is(ctx, box, FSEG_BOX) ? 1 : 0;
}

int RestoreCaretAfterRedraw(fcmini_ctx& ctx, caret_restore_view& view, const caret_restore_hooks& hooks) {
    int result = 0;
    // Taken before the steps below move or clear the records.
    const bool selection = selection_present(ctx);
    // Without the hook editing counts as allowed. The restoration goes on either way, so the
    // records are current even while the caret is hidden.
    if (hooks.can_edit_in_print && !hooks.can_edit_in_print()) result |= RESTORE_HIDE_CARET;
    if (!view.editing) {
        // An open search for insertion still needs the place in the records.
        if (view.search_link != 5) {
            ctx.caret_rec = caret_pos();
            ctx.anchor_rec = caret_pos();
        }
        return result;
    }
    // The request goes before any restoring. Its flag is cleared even without a hook, so that it
    // is handled once.
    if (view.placement_pending) {
        if (hooks.place_in_block) hooks.place_in_block(view.placement_block);
        view.placement_pending = 0;
        return result | RESTORE_SCROLL_CARET | RESTORE_RERENDER;
    }
    if (ApplyHiddenFrameRule(ctx, view.explanations_hidden, view.answers_hidden)) return result;
    const int text_block_placed = view.text_block == 1 ? PlaceCaretInNextTextBlock(ctx) : 0;
    // After a deletion the old ends are not looked for; the caret goes to the document's mark
    // instead.
    if (selection && !view.backspace && !view.forward_delete) {
        if (view.last_format_code >= 0 && view.last_format_code <= 4 &&
            (IsInKind6Frame(ctx, ctx.anchor_rec) || IsInKind6Frame(ctx, ctx.caret_rec))) {
            if (view.last_format_code == 1) RepairBoxSelection(ctx);
            return result;
        }
        // Copies, because find_end writes into the record while it still compares with the old
        // one.
        const caret_pos old_caret = ctx.caret_rec, old_anchor = ctx.anchor_rec;
        const bool caret_found = find_end(ctx, ctx.caret_rec, old_caret);
        const bool anchor_found = find_end(ctx, ctx.anchor_rec, old_anchor);
        if (caret_found && anchor_found) {
            if (in_hidden_group(ctx, ctx.caret_rec.seg, view.explanations_hidden, view.answers_hidden) ||
                in_hidden_group(ctx, ctx.anchor_rec.seg, view.explanations_hidden, view.answers_hidden)) {
                // Falls through with the selection kept when there is no text after the title.
                const int target = first_text_after_title(ctx);
                if (target >= 0) {
                    put_caret_on(ctx.caret_rec, ctx, target, 1);
                    ctx.anchor_rec = caret_pos();
                    return result;
                }
            }
            const int caret_head = nested_head_of(ctx, ctx.caret_rec);
            const int anchor_head = nested_head_of(ctx, ctx.anchor_rec);
            // Only when exactly one end is nested: a caret in a boxed text with the anchor outside
            // moves onto the box's own segment. With both ends nested the selection stays inside.
            if ((caret_head >= 0) != (anchor_head >= 0)) {
                const int head = caret_head >= 0 ? caret_head : anchor_head;
                caret_pos& end = caret_head >= 0 ? ctx.caret_rec : ctx.anchor_rec;
                const int owner = ctx.segs[size_t(head)].nest.object_index;
                if (head > 0 && owner > 0) put_caret_on(end, ctx, owner, 1);
            }
            return result;
        }
        // At least one end was not found again, so the selection is dropped.
        ctx.anchor_rec = caret_pos();
        first_marked_caret(ctx);
        return result;
    }
    return result | caret_home(ctx, view, text_block_placed);
}
