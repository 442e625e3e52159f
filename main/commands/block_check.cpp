/*
 * Decides whether content may be inserted at the caret or over the selection, reading the composed
 * segment array without changing it. `CBlockCheck` answers the single questions about cells, boxes
 * and the receiving frame; the three state functions at the end combine its answers with what
 * `ReadSelection` reports. They apply the shared refusals first, leave the state unchanged when
 * the caret could not be read, and only then look at the segment kind under the caret. The array's
 * order matters: nested text follows the cell or nested block that opens it, so its container is
 * found by walking backwards.
 */
#include "main/commands/block_check.h"

#include <algorithm>
#include <vector>

#include "main/commands/command_selection.h"
#include "main/compose/caret_stops.h"
#include "main/compose/frame_types.h"
#include "main/editengine/run_selection.h"
#include "main/editengine/segment_lookups.h"
#include "main/view/caret_format.h"
#include "main/view/view_state.h"

namespace {

// An index without a segment gives 0, which matches none of the kinds tested here, so callers may
// pass -1 or an end they have not checked.
int32_t kind_at(const fcmini_ctx& segs, int i) {
    const fseg* s = caret_seg(segs, i);
    return s ? fseg_base_kind(s->kind) : 0;
}

// The segment the selection starts at: the anchor's with a selection, else
// the caret's.
int selection_start_segment(const fcmini_ctx& segs) {
    return HasSelection(segs) ? segs.anchor_rec.seg : segs.caret_rec.seg;
}

// The box (kind 6) that holds the nested text of a nested block, or null.
bool nest_holds_box_text(const fcmini_ctx& segs, const fseg& nest) {
    return kind_at(segs, nest.nest.object_index) == FSEG_BOX;
}

// The count is tested first so that an empty composition never reaches `GetCaretInfo`; a failed
// read counts as not in a cell.
bool caret_in_cell(const fcmini_ctx& segs) {
    CaretInfo info;
    CaretContextFlags flags;
    return segs.seg_count > 0 && GetCaretInfo(segs, segs.caret_rec, segs.anchor_rec, info, flags) == 0 &&
           flags.in_cell == 1;
}

bool is_text_kind(int32_t k) {
    switch (k) {
        case FSEG_LINE:
        case FSEG_CHAR:
        case FSEG_IMAGE:
        case FSEG_BOX:
        case FSEG_FORMULA:
        case FSEG_FIGURE:
        case FSEG_JIDORI:
            return true;
        default:
            return false;
    }
}

insert_state state_of(bool enabled) {
    return enabled ? insert_state::enable : insert_state::disable;
}

// What the rules read once: the normalised selection and the caret's
// information.
struct rule_input {
    command_selection sel;
    bool read = false;  // the caret's information could be read
};

rule_input read_rule_input(const fcmini_ctx& segs) {
    rule_input in;
    in.sel = ReadSelection(segs);
    in.read = in.sel.caret_read;
    return in;
}

// Steps 1 and 2 of every insert rule: not at an object, a frame that takes
// content, no Select All, a selection within one frame.
bool refused_at_start(const CBlockCheck& check, const fcmini_ctx& segs, const selection_range& r,
                      const insert_rule_view& view) {
    // This refusal and the next come before the test for a readable caret in the callers, so a
    // refused place gives disable and not unchanged.
    if (r.first_index >= 1 && IsCaretAtObject(segs, r.first_index, r.first_side)) return true;
    if (check.CheckCaretFrameForInsert() == 1 || view.select_all == 1) return true;
    // `CheckCaretFrameForInsert` looks only at the frame where the selection starts, so a
    // selection running from a problem into another frame has to be caught here. If either end has
    // no segment, the comparison is skipped.
    if (HasSelection(segs)) {
        const fseg* a = caret_seg(segs, segs.anchor_rec.seg);
        const fseg* c = caret_seg(segs, segs.caret_rec.seg);
        if (a && c && a->owner_frame != c->owner_frame) return true;
    }
    return false;
}

// Step 5 of the text rule: in running text, refused across cells unless
// nothing is selected, and beside a box.
insert_state text_flow_state(const CBlockCheck& check, const selection_range& r) {
    if (check.IsRangeFreeOfCells(r.first_index, r.last_index) == 0 && r.last_index != -1)
        return insert_state::disable;
    // With last at -1 the range is empty, no box is found and the result is enable.
    return state_of(check.RangeHasKind6Segment(r.first_index, r.last_index) != 1);
}

}  // namespace

// The segments and the problem array are held by reference and pointer, not copied: both must
// outlive the object, and later changes to them show in its answers. Null problems count as none
// placed.
CBlockCheck::CBlockCheck(const fcmini_ctx& segs, block_segment_fn lookup, const mondai_array* problems,
                         int32_t work_mode)
    : segs_(segs), lookup_(std::move(lookup)), problems_(problems), work_mode_(work_mode) {}

int CBlockCheck::IsRangeFreeOfCells(int first, int last) const {
    int cells = 0;
    if (first != last && last != -1) {
        // The ends are put in order and clamped to the array: first 9 and last 4 among 7 segments
        // walk 4 to 6.
        const int from = std::max(std::min(first, last), 0), to = std::min(std::max(first, last), caret_seg_count(segs_) - 1);
        for (int i = from; i <= to; ++i)
            if (kind_at(segs_, i) == FSEG_CELL) ++cells;
    }
    // A table's cells can lie before the text that precedes the table segment, so the walk from
    // that text to the table may meet none of them. The table's own `first_cell` shows that cells
    // are involved.
    if (HasSelection(segs_) && kind_at(segs_, last) == FSEG_TABLE && last > 0 && caret_in_cell(segs_)) {
        const int cell = segs_.segs[std::size_t(last)].table.first_cell;
        if (cell >= 0 && cell < last && kind_at(segs_, cell) == FSEG_CELL) return 0;
    }
    return cells == 0 ? 1 : 0;
}

// Walks back from each end to the nearest container. The two walks differ: the first passes frames
// without a type, the second stops at any frame. Text in a box directly behind such a frame
// therefore gives 1 as first but 0 as last. Segment 0 is not examined, and a negative end skips
// its walk.
int CBlockCheck::IsInKind6Frame(int first, int last) const {
    if (first < 0 && last < 0) return 0;
    // From the first end, frames without a type (frames inside nested text)
    // are passed over.
    for (int i = std::min(first, caret_seg_count(segs_) - 1); i > 0; --i) {
        const fseg& s = segs_.segs[std::size_t(i)];
        const int32_t k = fseg_base_kind(s.kind);
        if ((k == FSEG_FRAME && s.frame.frame_type > 0) || k == FSEG_CELL) break;
        if (k == FSEG_NEST) {
            if (nest_holds_box_text(segs_, s)) return 1;
            // A nested block that is no box ends only this walk; the other end can still give 1.
            break;
        }
    }
    for (int i = std::min(last, caret_seg_count(segs_) - 1); i > 0; --i) {
        const fseg& s = segs_.segs[std::size_t(i)];
        const int32_t k = fseg_base_kind(s.kind);
        if (k == FSEG_FRAME || k == FSEG_CELL) return 0;
        if (k == FSEG_NEST) return nest_holds_box_text(segs_, s) ? 1 : 0;
    }
    return 0;
}

// Unlike `IsRangeFreeOfCells`, a reversed range is not put in order but gives 0.
int CBlockCheck::RangeHasKind6Segment(int first, int last) const {
    if (first > last) return 0;
    for (int i = std::max(first, 0); i <= last && i < caret_seg_count(segs_); ++i)
        if (kind_at(segs_, i) == FSEG_BOX) return 1;
    return 0;
}

// Without a segment at the selection start the block id asked for is 0.
fseg CBlockCheck::SelectionBlock() const {
    const fseg* s = caret_seg(segs_, selection_start_segment(segs_));
    return CaretBlockSegment(segs_, lookup_, s ? s->owner_frame : 0);
}

int CBlockCheck::CheckCaretFrameForInsert() const {
    const fseg block = SelectionBlock();
    const int32_t type = block.frame.frame_type;
    // A hidden frame, or one without a problem, goes on to the heading test below, which refuses
    // it unless its type is one of the two headings.
    if (type > 0 && block.frame.mondai_id > 0 && block.frame.hidden == 0) return 0;
    if (type != FRAME_PTHEADER && type != FRAME_ZENKAITO) return 1;
    int placed = 0;
    if (problems_) {
        // The distinct print positions 0 .. n - 1 the entries hold.
        const int32_t n = std::max<int32_t>(problems_->count, 0);
        // Positions outside 0 to n - 1 are ignored and repeats count once: with a count of 2,
        // positions 0, 0 and 5 give one placed.
        std::vector<bool> seen(std::size_t(n), false);
        for (const Mondai& m : problems_->entries) {
            const int32_t p = m.print_position;
            if (p >= 0 && p < n && !seen[std::size_t(p)]) {
                seen[std::size_t(p)] = true;
                ++placed;
            }
        }
    }
    // The condition groups as (placed or answer-sheet mode) ? 0 : 1.
    return placed > 0 || work_mode_ == WORK_MODE_ANSWER_SHEET ? 0 : 1;
}

int CBlockCheck::IsCaretInOrdinaryFrame() const {
    const int32_t type = SelectionBlock().frame.frame_type;
    return type == FRAME_UNKNOWN || type == FRAME_ZENKAITO || type == FRAME_PTHEADER ? 0 : 1;
}

int32_t CBlockCheck::GetFrameWidth(int32_t frame_id) const {
    // The `::` is needed: the member's name hides the free function inside the class.
    return ::GetFrameWidth(segs_, frame_id);
}

namespace {

// The frame segment of the frame id at the top level: the composer writes
// a frame's nested content (cells, boxes, jidori runs) before the frame's
// own segment, each opened by a frame segment of the same id behind the
// cell or nested block.
bool block_check_top_level_frame(const fcmini_ctx& segs, int i, int32_t frame_id) {
    const fseg& s = segs.segs[std::size_t(i)];
    if (fseg_base_kind(s.kind) != FSEG_FRAME || s.owner_frame != frame_id) return false;
    // Segment 0 has nothing before it and so passes as top level.
    const int32_t before = i > 0 ? fseg_base_kind(segs.segs[std::size_t(i - 1)].kind) : 0;
    return before != FSEG_CELL && before != FSEG_NEST;
}

int top_level_frame_segment(const fcmini_ctx& segs, int32_t frame_id) {
    const int n = caret_seg_count(segs);
    // The composition's index of its frame segments, when it is the array's
    // (every entry a frame segment): a walk over the frames, not over every
    // segment of the worksheet.
    const std::vector<int32_t>& index = segs.frame_segs;
    // Only the last entry is held against the segment count, so the entries must ascend. One entry
    // that is no frame discards the whole index in favour of the full walk.
    const bool indexed = !index.empty() && index.back() < n &&
                         std::all_of(index.begin(), index.end(), [&](int32_t i) {
                             return i >= 0 && fseg_base_kind(segs.segs[std::size_t(i)].kind) == FSEG_FRAME;
                         });
    if (indexed) {
        for (const int32_t i : index)
            if (block_check_top_level_frame(segs, i, frame_id)) return i;
        // A miss in a usable index is final, so the index must list all frame segments.
        return -1;
    }
    for (int i = 0; i < n; ++i)
        if (block_check_top_level_frame(segs, i, frame_id)) return i;
    return -1;
}

}  // namespace

fseg CaretBlockSegment(const fcmini_ctx& segs, const block_segment_fn& lookup, int32_t block_id) {
    // A set lookup has the last word; the array is not searched even if it returns an empty block.
    if (lookup) return lookup(block_id);
    const int i = top_level_frame_segment(segs, block_id);
    return i >= 0 ? segs.segs[std::size_t(i)] : empty_block_segment();
}

int CheckCaretFrameForInsert(const fcmini_ctx& segs, const block_segment_fn& lookup, const mondai_array& problems,
                             int32_t work_mode) {
    return CBlockCheck(segs, lookup, &problems, work_mode).CheckCaretFrameForInsert();
}

int32_t GetFrameWidth(const fcmini_ctx& segs, int32_t frame_id) {
    const int i = top_level_frame_segment(segs, frame_id);
    return i >= 0 ? segs.segs[std::size_t(i)].width : 0;
}

insert_state InsertTextFileState(const CBlockCheck& check, const fcmini_ctx& segs, const insert_rule_view& view) {
    const rule_input in = read_rule_input(segs);
    const selection_range& r = in.sel.range;
    if (refused_at_start(check, segs, r, view)) return insert_state::disable;
    if (!in.read) return insert_state::unchanged;
    if (check.IsInKind6Frame(r.first_index, r.last_index) == 1 || SelectionHasFlaggedRun(segs))
        return insert_state::disable;
    const int32_t k = in.sel.caret.kind;
    // Text marked as nested is left to the cell test below, so a caret in a table cell can still
    // be accepted.
    if (is_text_kind(k) && in.sel.flags.in_nested == 0) return text_flow_state(check, r);
    if (in.sel.flags.in_cell == 1) return state_of(check.IsRangeFreeOfCells(r.first_index, r.last_index) == 1);
    return state_of(k == FSEG_TABLE);
}

insert_state InsertTableState(const CBlockCheck& check, const fcmini_ctx& segs, const insert_rule_view& view) {
    const rule_input in = read_rule_input(segs);
    const selection_range& r = in.sel.range;
    if (refused_at_start(check, segs, r, view)) return insert_state::disable;
    if (!in.read) return insert_state::unchanged;
    if (SelectionHasFlaggedRun(segs)) return insert_state::disable;
    // Stricter than the text-file rule: cells, nested text and the table segment itself are all
    // refused, so a table does not go into another table. Boxed text needs no separate
    // `IsInKind6Frame` call.
    if (!is_text_kind(in.sel.caret.kind) || in.sel.flags.in_cell == 1 || in.sel.flags.in_nested == 1)
        return insert_state::disable;
    return text_flow_state(check, r);
}

insert_state FormulaEditState(const CBlockCheck& check, const fcmini_ctx& segs, const insert_rule_view& view) {
    // Tested before anything is read, so a mode without editing gives disable even when the caret
    // could not be read.
    if (view.editing_enabled == 0) return insert_state::disable;
    const rule_input in = read_rule_input(segs);
    const selection_range& r = in.sel.range;
    if (refused_at_start(check, segs, r, view)) return insert_state::disable;
    if (!in.read) return insert_state::unchanged;
    if (check.IsInKind6Frame(r.first_index, r.last_index) == 1 || SelectionHasFlaggedRun(segs))
        return insert_state::disable;
    const int32_t k = in.sel.caret.kind;
    const bool selection = HasSelection(segs);
    if (is_text_kind(k) && in.sel.flags.in_nested == 0) {
        const insert_state s = text_flow_state(check, r);
        // Goes beyond the text-file rule: a selection ending on a table is refused when its anchor
        // has side 1, even if `text_flow_state` allowed it.
        if (selection && kind_at(segs, r.last_index) == FSEG_TABLE && segs.anchor_rec.side == 1)
            return insert_state::disable;
        return s;
    }
    if (in.sel.flags.in_cell == 1) return state_of(check.IsRangeFreeOfCells(r.first_index, r.last_index) == 1);
    // On the table segment itself the text-file rule always enables; here the caret needs side 2,
    // or a selection whose caret segment is not behind the anchor's. Caret segment 5 with anchor
    // segment 8 passes, the reverse only with side 2.
    if (k == FSEG_TABLE)
        return state_of(segs.caret_rec.side == 2 || (selection && segs.caret_rec.seg <= segs.anchor_rec.seg));
    return insert_state::disable;
}
