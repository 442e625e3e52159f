// Hit-testing and caret placement over the drawn pages: a mouse point (in
// 1/100 pt of the page column, as the view converts it) becomes a caret
// position on the composed segments, and the caret can be put on the n-th
// stop of a line (after a composition, a jump or a block command). The
// caret and the selection anchor are `caret_pos` records of the context;
// the rules of where a caret may stand are in caret_stops.h.
#pragma once

#include <cstdint>

#include "main/compose/caret_stops.h"

// Sets r to the position under the point: the line under (or nearest to)
// the point, the stop nearest to it by the middle of the stops, behind any
// problem number; while the anchor lies in a table cell, the first stop of
// the cell under the point. Returns 1, or 0 when the point maps to no
// position the caret may take (r may then be partly written: callers keep
// a copy).
int hit_test_caret(caret_pos& r, int32_t px, int32_t py, fcmini_ctx& ctx);

// Puts r on the n-th (0-based) stop of the line whose `line_index` is line;
// past the last stop, before the last one; on a line without stops, on the
// line itself (side 0).
void caret_to_char_index(caret_pos& r, int line, int n, const fcmini_ctx& ctx);

// The number of line segments of worksheet frames (nesting depth 0), and the
// line index of the n-th of them outside header, all-answers and page-number
// frames (-1 when there is none): where the view puts the caret on the first
// paint after a composition.
int count_body_lines(const fcmini_ctx& ctx);
int nth_editable_line(int n, const fcmini_ctx& ctx);

// A position on a character of a jidori run moved before or after the run
// when it stands at the run's edge (apply 1; apply 0 only tells). inside is
// set to 1 when the position lies within the run and stays. Returns 1 when
// the record was (or would be) moved.
int snap_off_jidori(const fcmini_ctx& ctx, caret_pos& r, int apply, int& inside);
// With an anchor: both ends snapped, and a run that one end lies inside is
// taken into the selection whole. Returns 1 when the selection was adjusted.
int widen_selection_over_jidori(fcmini_ctx& ctx, caret_pos& caret);
// With a selection whose anchor stands just after a table that holds the
// caret, the caret goes before that table. Returns 0.
int widen_anchor_table(const fcmini_ctx& ctx, caret_pos& caret, const caret_pos& anchor);
