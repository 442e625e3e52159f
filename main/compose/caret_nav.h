// The arrow keys over the composed pages: Left, Right, Up and Down move the
// caret along the lines in reading order (across columns and pages), past
// the frames the view hides, into and out of tables and boxes, over
// problem-number and source runs and character-justification (jidori)
// runs; with Shift they widen the selection between the anchor and the
// caret by the worksheet's rules (whole jidori runs, whole tables from
// outside, rectangles of cells inside a table, nothing into a print-title
// or all-answers frame from another frame).
//
// Every move ends with caret_prefer_after and caret_refresh_position unless
// said otherwise, and with the default height when the record has none. The
// moves read the view's switches from the context (`show_explanation`,
// `show_answers`, `current_key`) and run after the pages were drawn.
#pragma once

#include "main/compose/caret_stops.h"

// The Left move. Returns 1 when the caret left a box or a table to the
// position before it, else 0.
int caret_settle_back(caret_pos& r, fcmini_ctx& ctx);
// The Right move.
void caret_settle_forward(caret_pos& r, fcmini_ctx& ctx);
// The Up (CARET_UP) and Down (CARET_DOWN) moves: to the line before or
// after in reading order, at the stop nearest to the caret's x.
void caret_move_vertical(caret_pos& r, int direction, fcmini_ctx& ctx);

// While a selection is anchored in a table cell and the caret lies in a
// cell: an arrow moves the caret to the neighbouring cell's first stop.
// Returns 0 when it moved, 1 at the table's edge (nothing moves), 2 when it
// does not apply (the ordinary move follows).
int caret_move_cell(caret_pos& r, int direction, fcmini_ctx& ctx);
// Without a selection, before a table: Right (CARET_RIGHT) into its first
// cell, Left (CARET_LEFT) into its last cell's last stop. 1 when entered.
int caret_enter_table(caret_pos& r, fcmini_ctx& ctx, int direction);
// Without a selection, at a boxed text (the caret's segment, or the one
// after it on side 2, a box whose right edge is not left of the caret):
// Right (CARET_RIGHT) puts the record before the box text's first stop,
// Left (CARET_LEFT) after its last stop other than a paragraph mark. 1 when
// the record was set or the box text's end was reached, else 0.
int EnterBoxAtCaret(caret_pos& r, const fcmini_ctx& ctx, int direction);
// The stop of a vertical step inside a table: in the line above or below
// within the same cell column, the stop nearest to the caret's x; the
// table's own index when the column has no further line.
int cell_line_step(int i, const fcmini_ctx& ctx, int direction);
// The next stop inside the same table content as segment i, else the next
// table, else i.
int next_cell_stop(int i, const fcmini_ctx& ctx);

// After a Right key that did not move the caret: the caret goes past the
// source run that follows it. Returns 1.
int caret_skip_source_run(int key, caret_pos& r, const fcmini_ctx& ctx, int seg_before, int side_before);

// Jidori runs while moving without a selection: the stop a Right step
// reaches inside or behind the run at or after segment i, and the last
// character a Left step reaches at a run that ends its line. 1 when out was
// set.
int jidori_step_right(const caret_pos& r, const fcmini_ctx& ctx, int i, int& out);
int jidori_step_left(int key, const caret_pos& r, const fcmini_ctx& ctx, int& out);
// With a selection: Left puts ends standing on a run's characters onto the
// run; Right moves an anchor on a run's character before the run and the
// caret with it. Returns 1.
int snap_selection_to_jidori(int key, fcmini_ctx& ctx);

// A selection that reaches a table from outside holds the whole table; two
// ends in different tables stand before their tables. 1 when an end moved.
int widen_selection_over_tables(fcmini_ctx& ctx, caret_pos& caret, caret_pos& anchor);
// Clears, or marks from the anchor's and the caret's cells, the rectangle
// of selected cells (`cell_selected`).
void clear_cell_selection(fcmini_ctx& ctx);
void select_table_cells(fcmini_ctx& ctx);
// 1 when the selection reaches from one block frame into a zenkaito or
// ptheader frame; the view then takes back the move.
int sel_crosses_fixed_frame(const fcmini_ctx& ctx, const caret_pos& anchor, const caret_pos& caret);
// For a zenkaito or ptheader frame part at index, the record on the frame's
// first character. 0 for an index below 1, else 1.
int caret_into_fixed_frame(const fcmini_ctx& ctx, caret_pos& r, int index);

// One arrow key as the worksheet view handles it: key KEY_LEFT, KEY_RIGHT,
// KEY_UP or KEY_DOWN, with or without Shift, in the order the moves rely
// on: the anchor cleared or set, the cell move, the key's move, the fixed
// frame refusal, and the marked cells. The view's current key is 37 while
// Left is handled.
void caret_arrow_key(fcmini_ctx& ctx, int key, int shift);
