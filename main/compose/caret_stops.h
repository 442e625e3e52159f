// Where the caret may stand on the composed pages, and the lookups the
// hit-testing, the arrow keys and the view's commands share: caret-stop
// kinds, the frame groups that the view's switches hide, the protected
// problem-number, source and icon runs, character-justification (jidori)
// runs, the table or box that holds a segment, the block frame of a
// segment, and the normalisation of a caret record.
//
// Everything works on the composition context after the view has drawn the
// pages: positions are the drawn rectangles (`drawn_x` … in 1/100 pt, with
// the page's top in the page column added to y), nesting depths and line
// indexes that the page drawing writes back. Nothing allocates, nothing
// reports an error; walks stop at the array's end, at end marks and at
// index 0.
#pragma once

#include <cstdint>

#include "main/compose/segments.h"

// The caret's height where a segment gives none (10.5 pt).
constexpr int32_t kDefaultCaretHeight = 1050;

// Move directions of the arrow keys and the key codes the view hands in.
enum : int { CARET_RIGHT = 1, CARET_LEFT = 2, CARET_UP = 3, CARET_DOWN = 4 };
enum : int { KEY_BACKSPACE = 8, KEY_LEFT = 37, KEY_UP = 38, KEY_RIGHT = 39, KEY_DOWN = 40 };

// The segment at i, or null outside the composed array.
const fseg* caret_seg(const fcmini_ctx& ctx, int i);
// The number of composed segments, never more than the array holds.
int caret_seg_count(const fcmini_ctx& ctx);
// The segment at i, which must lie in the composed array.
inline const fseg& caret_at(const fcmini_ctx& ctx, int i) {
    return ctx.segs[size_t(i)];
}
// Whether i lies in the composed array and is a segment of the kind.
bool caret_kind_is(const fcmini_ctx& ctx, int i, int32_t kind);
// Whether the segment at i is a box rule, not the first segment.
inline bool box_rule_at(const fcmini_ctx& segs, int i) {
    return i > 0 && caret_kind_is(segs, i, FSEG_BOX);
}
// The first code unit of a character segment; 0 for every other kind.
int32_t caret_code(const fseg& s);
// The first code unit of the segment at i; 0 outside the composed array and
// for every kind but characters.
int32_t caret_code_at(const fcmini_ctx& ctx, int i);

// 1 for the kinds the caret can stand at (characters, images, boxes,
// tables, formula and figure parts, jidori runs); is_text_stop_kind leaves
// out tables.
int is_caret_stop_kind(int32_t kind);
int is_text_stop_kind(int32_t kind);
// Whether i lies in the composed array and is a segment of a stop kind.
bool caret_stop_at(const fcmini_ctx& ctx, int i);

// A record whose x and y are both 0 is the empty anchor: no selection.
bool caret_anchor_empty(const caret_pos& r);
// The position order (seg, plus 1 after the segment) and the same-place
// test (same seg and side).
int caret_order(const caret_pos& r);
bool caret_same_place(const caret_pos& a, const caret_pos& b);
// A selection exists when the anchor is not empty and stands elsewhere
// than the caret.
bool caret_has_selection(const fcmini_ctx& ctx);

// Copies segment `seg` into the record when it lies in the array; returns
// the record.
caret_pos& caret_copy_segment(caret_pos& r, const fcmini_ctx& ctx);
// A record before a segment becomes the record after the previous stop,
// when that is a stop the caret may take; then the segment copy.
caret_pos& caret_prefer_after(caret_pos& r, const fcmini_ctx& ctx);
// Takes x, y and height from the stop that follows the position (the
// caret is drawn at its left edge); then the segment copy.
caret_pos& caret_refresh_position(caret_pos& r, const fcmini_ctx& ctx);
// The record before segment index at its drawn place, then
// caret_prefer_after. Returns 1.
int caret_before_segment(const fcmini_ctx& ctx, caret_pos& r, int index);
// The record before (side 1) or after (side 2, x at the right edge) a
// segment at its drawn place, with the default height where it has none,
// and its copy; no normalisation.
void caret_place(caret_pos& r, const fcmini_ctx& ctx, int index, int side);

// Frame groups: a frame takes no caret while it is hidden, or while it is
// an explanation frame and "解説表示" is off, or an answer frame and "答表示"
// is off (excluded); header and page-number frames never take one
// (closed); a selection may not reach into print-title and all-answers
// frames from another frame (fixed).
bool frame_is_excluded(const fcmini_ctx& ctx, const fseg& frame);
bool frame_is_closed(const fseg& frame);
bool frame_is_fixed(const fseg& frame);
// The first worksheet frame part (a frame with a type) whose frame number is
// owner; -1 when there is none.
int owner_frame_segment(const fcmini_ctx& ctx, int32_t owner);

// The nearest frame segment at or before i; 0 when there is none (index 0
// is the paper segment).
int frame_at_or_before(const fcmini_ctx& ctx, int i);
// The table cell whose content holds segment i: the cell just before the
// nearest frame segment at or before i; -1 when that frame follows no cell.
int content_cell_of(const fcmini_ctx& ctx, int i);
// Calls visit (index, cell segment) on the cells of a table along their
// links until it returns true; stops at a link outside the array and at a
// segment that is no cell.
template <typename Visit>
void for_each_table_cell(const fcmini_ctx& ctx, const fseg& table, Visit&& visit) {
    const int n = caret_seg_count(ctx);
    int steps = 0;
    for (int k = table.table.first_cell; k > 0 && k < n && steps++ <= n; k = caret_at(ctx, k).cell.next_cell)
        if (caret_at(ctx, k).kind != FSEG_CELL || visit(k, caret_at(ctx, k))) return;
}
// The record before the first stop of a cell's content; 0 when an end mark
// or the array's end comes first, else 1.
int caret_to_cell_start(caret_pos& r, int cell, const fcmini_ctx& ctx);
// The table, box or jidori run whose content holds segment i; 0 for the
// text of a worksheet frame and for a negative index.
int find_enclosing_cell(int i, const fcmini_ctx& ctx);
// The worksheet frame part (a frame with a type) that holds segment i, also
// from inside cells and boxes; 0 for index 0, -1 when there is none.
int find_block_frame(const fcmini_ctx& ctx, int i);

// Problem-number runs (`run_flag` 1), source runs (2) and icon marks (3).
int in_number_run(const fcmini_ctx& ctx, int i);
int is_source_run_start(const fcmini_ctx& ctx, int i);
int is_free_source_run_start(const fcmini_ctx& ctx, int i);
int is_no_caret(const fcmini_ctx& ctx, int i);
// which 0: a source run; which 1: a number run; any other: any run.
int run_flag_is(const fcmini_ctx& ctx, int i, int which);
int number_run_before(const fcmini_ctx& ctx, int i);
int inside_source_run(const fcmini_ctx& ctx, int i);
int is_mark_protected(const fcmini_ctx& ctx, int i);
// which 1: some segment carries a number run; any other: a source run (as
// the composition found them).
int has_run_flag(const fcmini_ctx& ctx, int which);
// Whether the caret may stop at segment i under the runs the worksheet
// holds: with number and source runs on neither, with source runs only on
// the first character of each frame's first source run.
int is_run_admissible(const fcmini_ctx& ctx, int i);
// Left and Up: whether i lies in a number run. Right: i moves past the
// runs and the segments that are no stops; 1.
int skip_run_segments(int key, const fcmini_ctx& ctx, int& i);

// The run flags of the whole array, found once per composition, for a move
// that asks is_run_admissible of many stops.
struct run_presence {
    bool numbers = false, sources = false;
};
run_presence caret_run_presence(const fcmini_ctx& ctx);
int is_run_admissible(const fcmini_ctx& ctx, int i, const run_presence& runs);

// Jidori runs: kind 1 for the run's segment, 2 for one of its characters,
// 3 for the paragraph-end mark behind its last character, 0 else.
int jidori_kind(const fcmini_ctx& ctx, int i, int& kind);
// The run's segment of a kind 1 to 3 position; -1 else.
int jidori_segment_of(const fcmini_ctx& ctx, int i);

// The process-wide jump flag: 1 while a jump command places the caret, so
// that the caret steps over the problem number at the start of a problem.
void set_caret_jump_flag(int flag);
int caret_jump_flag();

// The first segment of a line (same `line_index`) the caret can be pointed
// at: no marks of a problem number and the TAB or "*" behind them, no
// floats; -1 when the line has none.
int line_first_real_stop(const fcmini_ctx& ctx, int line);
// The index one past the segments of a line: the next line, frame or end
// mark after it.
int line_scan_end(const fcmini_ctx& ctx, int line);
// The frame part of a segment: the nearest frame segment before it (or at
// it) with its frame number; -1 when none.
int frame_of_segment(const fcmini_ctx& ctx, int i);

// A pointed segment moved off the marks of a problem number so that the
// caret stands behind the number.
int correct_problem_mark(const fcmini_ctx& ctx, int s);
