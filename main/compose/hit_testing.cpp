/*
 * Turns a point, or a line and a stop count, into a caret record over the context's flat array of
 * segments. A click passes through three stages, the jump between cells of a drag begun in a
 * table, the choice of a line and the choice of a stop in that line, and a stage can end the
 * search without a position. The line stage also hands on the index of the last header frame it
 * saw. The selection anchor in the context is shared state: it steers the first two stages, and
 * the last may move it so that a jidori run is selected whole, which is why the context is passed
 * there as non-const.
 */
#include "main/compose/hit_testing.h"

#include <algorithm>
#include <cstdlib>

#include "main/compose/caret_nav.h"
#include "main/compose/frame_types.h"
#include "main/text/text_helpers.h"

namespace {

// The starting distance of the nearest searches. A candidate must be strictly nearer than this to
// be taken at all.
constexpr int kFarAway = 10000000;

struct area {
    int32_t x, y, w, h;
};

// Inside tests include the edges; a segment that was never drawn (its
// drawn rectangle all 0) contains no point.
bool contains(const area& r, int32_t px, int32_t py) {
    if (r.x == 0 && r.y == 0 && r.w == 0 && r.h == 0) return false;
    return r.x <= px && px <= r.x + r.w && r.y <= py && py <= r.y + r.h;
}

area drawn_area(const fseg& s) {
    return {s.drawn_x, s.drawn_y, s.drawn_w, s.drawn_h};
}

// Tables and boxes are hit by their drawn place and composed size.
area placed_area(const fseg& s) {
    return {s.drawn_x, s.drawn_y, s.width, s.height};
}

// A cell lies at its table's drawn place plus its own position.
area cell_area(const fseg& table, const fseg& cell) {
    return {table.drawn_x + cell.x, table.drawn_y + cell.y, cell.width, cell.height};
}

int corner_distance(int32_t px, int32_t py, const area& r) {
    return min_corner_distance(px, py, r.x, r.y, r.w, r.h);
}

// A drag that began in a table cell: the caret jumps from cell start to
// cell start. Returns 0 or 1 as hit_test_caret does, or -1 when the
// ordinary hit-test takes over (no such drag, or the point in the anchor's
// own cell).
int hit_from_anchor_cell(caret_pos& r, int32_t px, int32_t py, const fcmini_ctx& ctx) {
    const int n = caret_seg_count(ctx);
    const int anchor_cell = content_cell_of(ctx, ctx.anchor_rec.seg - 1);
    if (anchor_cell < 0) return -1;
    const fseg* table = caret_seg(ctx, caret_at(ctx, anchor_cell).cell.table_index);
    if (!table || table->kind != FSEG_TABLE) return -1;

    // The table's cells along their links; a link of 0 is a broken chain.
    auto walk = [&](auto&& visit) -> int {
        // The visitor answers with a negative number to go on; 0 or more ends the walk and becomes
        // its result. A broken chain gives 0, and a chain that runs out without an answer gives
        // -2. The step count ends a chain that loops back on itself after n + 1 cells.
        int steps = 0;
        for (int k = table->table.first_cell; k != -1 && steps++ <= n;) {
            const fseg* c = caret_seg(ctx, k);
            if (k == 0 || !c || c->kind != FSEG_CELL) return 0;
            const int r = visit(k, *c);
            if (r >= 0) return r;
            k = c->cell.next_cell;
        }
        return -2;
    };

    if (contains(placed_area(*table), px, py)) {
        // The value 2 marks the anchor's own cell and is turned into -1 below, so the ordinary
        // hit-test can place the caret inside that cell. Since edges count as inside, a point on
        // the border of two cells goes to the one that comes first in the chain.
        const int r1 = walk([&](int k, const fseg& c) -> int {
            if (!contains(cell_area(*table, c), px, py)) return -1;
            if (k == anchor_cell) return 2;
            return caret_to_cell_start(r, k, ctx);
        });
        if (r1 == 2) return -1;
        return r1 < 0 ? 0 : r1;
    }

    // Outside the table: the row and column of the nearest edge, the other
    // coordinate from the cells beside the point.
    const area t = placed_area(*table);
    // 0 means the coordinate is still open. With a table from x 100 to 300 and y 100 to 200, the
    // point (250, 50) fixes row 1 and leaves the column open, while (350, 50) lies off a corner
    // and fixes both, so no walk is needed to complete them.
    int32_t row = py <= t.y ? 1 : py >= t.y + t.h ? table->table.row_count : 0;
    int32_t col = px <= t.x ? 1 : px >= t.x + t.w ? table->table.col_count : 0;
    const bool row_open = row == 0, col_open = col == 0;
    if (row_open || col_open) {
        // The visitor never ends the walk itself, so a result of 0 can only mean a broken chain.
        // On a border shared by two cells the higher row or column number wins, because each match
        // must exceed the value held so far.
        if (walk([&](int, const fseg& c) -> int {
                const area a = cell_area(*table, c);
                if (row_open && a.y <= py && py <= a.y + a.h && c.cell.row_no > row) row = c.cell.row_no;
                if (col_open && a.x <= px && px <= a.x + a.w && c.cell.col_no > col) col = c.cell.col_no;
                return -1;
            }) == 0)
            return 0;
    }
    const int r2 = walk([&](int k, const fseg& c) -> int {
        const fseg_cell& cl = c.cell;
        // Spans let a merged cell answer for every row and column it covers: row_no 1 with
        // row_span 2 matches rows 1 and 2. When no cell covers the pair, the walk gives -2 and the
        // result is 0.
        if (row < cl.row_no || row > cl.row_no + cl.row_span - 1) return -1;
        if (col < cl.col_no || col > cl.col_no + cl.col_span - 1) return -1;
        return caret_to_cell_start(r, k, ctx);
    });
    return r2 < 0 ? 0 : r2;
}

// The last line of a box's content.
int box_content_line(int box, const fcmini_ctx& ctx, bool& off_array) {
    const int n = caret_seg_count(ctx);
    int best = -1;
    int j = ctx.segs[size_t(box)].anchor;
    for (int steps = 0; steps <= n; ++steps) {
        // Leaving the array is reported apart from a plain -1, which just means that the content
        // held no line. The caller gives up on the first and searches on after the second.
        if (j < 0 || j >= n) {
            off_array = true;
            return -1;
        }
        const fseg& s = ctx.segs[size_t(j)];
        if (s.kind == FSEG_LINE) best = s.line_index;
        if (s.kind == FSEG_END) break;
        // A positive anchor on a segment other than a line is followed as a link. The line found
        // before the jump is dropped, so the result comes from the stretch after the last jump.
        // The step limit ends links that form a circle.
        if (s.anchor > 0 && s.kind != FSEG_LINE) {
            j = s.anchor;
            best = -1;
            continue;
        }
        ++j;
    }
    return best;
}

// State that the stages of the line search share: best is the settled line, nearest with distance
// is the fallback while no line contains the point, and header is the segment index of the last
// header frame. Of two candidates equally far away the earlier one stays.
struct line_search {
    int best = -1;
    int nearest = -1;
    int distance = kFarAway;
    int header = 0;

    void candidate(int i, int d) {
        if (d < distance) {
            distance = d;
            nearest = i;
        }
    }
};

// A table under the point (Phase B step 2): the line of the cell under the
// point, or the nearest line wholly inside that cell. false when the table
// gives no line.
bool table_line(int t, int32_t px, int32_t py, const fcmini_ctx& ctx, line_search& ls) {
    const fseg& table = ctx.segs[size_t(t)];
    const int n = caret_seg_count(ctx);
    for_each_table_cell(ctx, table, [&](int k, const fseg& c) {
        const area ca = cell_area(table, c);
        if (!contains(ca, px, py)) return false;
        // A cell's content runs up to the next cell, or up to the table's own segment when no
        // later cell follows. A cell at 10 whose next cell is 14 is searched from 11 to 13; a last
        // cell at 14 of a table at 18 is searched from 15 to 17.
        const int end = c.cell.next_cell > k ? c.cell.next_cell : t;
        for (int j = k + 1; j < end && j < n; ++j) {
            const fseg& l = ctx.segs[size_t(j)];
            if (l.kind != FSEG_LINE || l.nest_depth != 1) continue;
            const area la = drawn_area(l);
            if (contains(la, px, py)) {
                ls.best = j;
                break;
            }
            // A line that sticks out of the cell can still be hit directly above, but does not
            // compete as the nearest one.
            if (la.x >= ca.x && la.y >= ca.y && la.x + la.w <= ca.x + ca.w && la.y + la.h <= ca.y + ca.h)
                ls.candidate(j, corner_distance(px, py, la));
        }
        return ls.best >= 0;
    });
    if (ls.best < 0) ls.best = ls.nearest;
    return ls.best >= 0;
}

// Phase B: the line under the point, or the nearest one. -1 for none,
// -2 for "no position" (the caller returns 0).
int line_under_point(int32_t px, int32_t py, const fcmini_ctx& ctx, line_search& ls) {
    const int n = caret_seg_count(ctx);
    const caret_pos& anchor = ctx.anchor_rec;
    const caret_pos& caret = ctx.caret_rec;
    const bool anchor_empty = caret_anchor_empty(anchor);
    // 0 stands for no enclosing container, which is why the test on anchor_box below also asks for
    // i > 0.
    const int anchor_box = anchor_empty ? 0 : find_enclosing_cell(anchor.seg, ctx);
    const bool anchor_at_caret = anchor.x == caret.x && anchor.y == caret.y;
    for (int i = 0; i < n; ++i) {
        const fseg& s = ctx.segs[size_t(i)];
        // Without an anchor the box under the point counts. With one, the box that holds the
        // anchor counts wherever the point is, so a drag begun in a box stays in its text. If
        // several boxes match, the last one decides.
        if (s.kind == FSEG_BOX && s.no_caret != 1 &&
            ((anchor_empty && contains(placed_area(s), px, py)) || (anchor_box == i && i > 0))) {
            bool off_array = false;
            const int line = box_content_line(i, ctx, off_array);
            if (off_array) return -2;
            ls.best = line;
        }
        // Tables are tried while no box has given a line. An anchor that differs from the caret
        // and lies outside the table keeps the search out of its cells, and the lines at depth 0
        // are searched instead.
        if (ls.best == -1 && s.kind == FSEG_TABLE && contains(placed_area(s), px, py) &&
            (anchor_empty || anchor_at_caret || contains(placed_area(s), anchor.x, anchor.y))) {
            // A table that is entered but offers no line ends the whole search; the point does not
            // fall through to the lines around the table.
            if (!table_line(i, px, py, ctx, ls)) return -2;
        }
        if (s.kind == FSEG_FRAME && s.frame.frame_type == FRAME_HEADER) ls.header = i;
    }
    if (ls.best != -1) return ls.best;
    // Starting at the last header frame leaves out the lines before it. The first loop has to run
    // to its end for this index to be final.
    for (int i = ls.header; i < n; ++i) {
        const fseg& s = ctx.segs[size_t(i)];
        if (s.kind == FSEG_FRAME && frame_is_excluded(ctx, s)) {
            // Passes over the excluded frame up to the first segment with a positive next; the
            // step of the for loop then moves beyond that segment.
            while (i < n && ctx.segs[size_t(i)].next <= 0)
                ++i;
            continue;
        }
        // The page number is composed with kinds above 100; a point on it
        // is in a frame that takes no caret.
        if (s.kind == FSEG_NOMBRE_BASE + FSEG_LINE && contains(drawn_area(s), px, py)) return -2;
        // Lines nested in boxes and tables were dealt with above. A line without a real stop is
        // left out, since no caret could be put on it.
        if (s.kind != FSEG_LINE || s.nest_depth != 0 || line_first_real_stop(ctx, i) < 0) continue;
        const area la = drawn_area(s);
        if (contains(la, px, py)) {
            ls.best = i;
            return i;
        }
        ls.candidate(i, corner_distance(px, py, la));
    }
    ls.best = ls.nearest;
    return ls.best;
}

// The middle of a stop as the pointing compares it: a justified character
// is moved by its extra space.
int32_t shifted_x(const fseg& s) {
    if (s.kind == FSEG_CHAR && s.chr.pair_class > 0 && s.chr.x_shift != 0) return s.drawn_x + s.chr.x_shift;
    return s.drawn_x;
}

// The stop of a jidori run under the point: walking back over the run's
// characters from its end, the first character the point lies right of.
// -1 when the walk finds none.
int jidori_hit(const fseg& j, int32_t px, const fcmini_ctx& ctx) {
    // Going backwards, the first character that starts at or left of the point is the one under
    // it. The test k > j.anchor keeps the walk within the run.
    for (int k = j.jidori.after_last; k > j.anchor && k > 0; --k) {
        const fseg* c = caret_seg(ctx, k);
        if (!c) continue;
        if (c->kind == FSEG_LINE) return -1;
        if (c->kind != FSEG_CHAR || c->drawn_x > px) continue;
        const fseg* prev = caret_seg(ctx, k - 1);
        if (caret_code(*c) == kParaEndMark) return prev ? prev->chr.object_link + 1 : -1;
        const int32_t into = px - c->drawn_x;
        const fseg* after = caret_seg(ctx, k + 1);
        // Past its middle the character is left behind and the next segment is returned. With a
        // drawn width of 400 and a point 250 into it, the result is k + 1. If the paragraph end
        // mark follows, the result is the segment after the one that the character links to.
        if (into > c->drawn_w / 2)
            return after && caret_code(*after) == kParaEndMark ? c->chr.object_link + 1 : k + 1;
        if (into > c->chr.char_width)
            return after && after->chr.object_last > 0 ? c->chr.object_link + 1 : k + 1;
        return k;
    }
    return -1;
}

// Phase C step 3: the stop of line L nearest to the point, with its side.
int nearest_stop(int line, int32_t px, const fcmini_ctx& ctx, int& side) {
    int nearest = -1;
    int distance = kFarAway;
    side = 1;
    const int end = line_scan_end(ctx, line);
    for (int i = line + 1; i < end; ++i) {
        const fseg& s = ctx.segs[size_t(i)];
        if (s.line_index != line || !is_caret_stop_kind(s.kind)) continue;
        // Segments with line_obj_attr set are passed over, except tables, which are stops of their
        // line in their own right.
        if (s.line_obj_attr >= 1 && s.kind != FSEG_TABLE) continue;
        // The start of a source run is let through although it takes no caret, so that a click
        // there still finds a stop to start from.
        if (s.no_caret == 1 && !is_source_run_start(ctx, i)) continue;
        // The right edge is excluded, so a point exactly there is left to the comparison by
        // middles.
        if (s.kind == FSEG_JIDORI && s.drawn_x <= px && px < s.drawn_x + s.drawn_w) {
            // A point on the run's left edge stands before the run.
            const int k = px == s.drawn_x ? i : jidori_hit(s, px, ctx);
            // When the walk through the run finds nothing, the best stop so far is returned
            // together with its side, which was set when it was chosen.
            if (k < 0) return nearest;
            side = 1;
            return k;
        }
        const int32_t m = shifted_x(s) + s.drawn_w / 2;
        // A character at x 100 with width 40 has its middle at 120. A point at 130 is 10 away and
        // to the right of it, so side becomes 2, behind the character; a point at 110 gives side
        // 1. On equal distances the earlier stop stays.
        const int d = std::abs(px - m);
        if (d < distance) {
            distance = d;
            nearest = i;
            side = m < px ? 2 : 1;
        }
    }
    return nearest;
}

// An explanation or answer frame of the stop's frame number at or before it
// while its display is off.
bool in_switched_off_frame(int i, const fcmini_ctx& ctx) {
    const int32_t owner = ctx.segs[size_t(i)].owner_frame;
    // Frames are matched by their frame number, not by nesting, so the scan starts at the first
    // segment and takes in each frame segment up to the stop that carries the same number.
    for (int k = 0; k <= i; ++k) {
        const fseg& f = ctx.segs[size_t(k)];
        if (f.kind != FSEG_FRAME || f.owner_frame != owner) continue;
        if (ctx.show_explanation == 0 && f.frame.frame_type == FRAME_KAITO) return true;
        if (ctx.show_answers == 0 && f.frame.frame_type == FRAME_KOTAE) return true;
    }
    return false;
}

// Puts the record on the run as a whole: side 1 at its left edge, side 2 one composed width
// further right. If j names no segment, the record stays as it was.
void jidori_place(caret_pos& r, const fcmini_ctx& ctx, int j, int side) {
    const fseg* s = caret_seg(ctx, j);
    if (!s) return;
    r.seg_copy = *s;
    r.seg = j;
    r.side = side;
    r.y = s->drawn_y;
    r.x = s->drawn_x + (side == 2 ? s->width : 0);
}

// The position in the line (Phase C) of hit_test_caret.
int hit_in_line(caret_pos& r, int best, int header, int32_t px, fcmini_ctx& ctx) {
    const int n = caret_seg_count(ctx);
    // best serves both as a segment index and as a line_index, so the two must agree for a line
    // segment.
    const fseg& line = ctx.segs[size_t(best)];
    const int end = line_scan_end(ctx, best);
    for (int i = best; i < end; ++i) {
        const fseg& s = ctx.segs[size_t(i)];
        // A nested stop under the point with no_caret 2 is settled at once. The caret is drawn at
        // the place of the segment before it, while the record refers to the stop itself, and none
        // of the snapping below is applied.
        if (s.nest_depth == 1 && s.line_index == best && is_caret_stop_kind(s.kind) && s.drawn_x <= px &&
            px <= s.drawn_x + s.drawn_w && s.no_caret == 2 && i >= header && i > 0) {
            const fseg& prev = ctx.segs[size_t(i - 1)];
            r.x = prev.drawn_x;
            r.y = prev.drawn_y;
            r.height = line.height;
            r.seg = i;
            caret_copy_segment(r, ctx);
            return 1;
        }
    }
    const int frame = owner_frame_segment(ctx, line.owner_frame);
    if (frame >= 0 && frame_is_closed(ctx.segs[size_t(frame)])) return 0;

    int side = 1;
    int nearest = nearest_stop(line.line_index, px, ctx, side);
    if (nearest < 0 || nearest >= n) return 0;
    const int corrected = correct_problem_mark(ctx, nearest);
    // The side was worked out for the stop that has just been left, so it is no guide for the
    // corrected one; the caret goes before that.
    if (corrected != nearest) side = 1;
    nearest = corrected;
    if (in_switched_off_frame(nearest, ctx)) return 0;

    const fseg& s = ctx.segs[size_t(nearest)];
    r.x = shifted_x(s);
    r.y = s.drawn_y;
    r.seg = nearest;
    if (side == 2) {
        // The caret has no place behind a paragraph end mark, so a point to the right of it still
        // gives the position before it.
        if (caret_code(s) == kParaEndMark) {
            side = 1;
        } else {
            r.x += s.drawn_w;
        }
    } else if (caret_code(s) == kParaEndMark && nearest > 0 &&
               ctx.segs[size_t(nearest - 1)].kind == FSEG_LINE) {
        // An empty line: the caret at the line's start.
        const fseg& l = ctx.segs[size_t(nearest - 1)];
        if (l.drawn_w < r.x) r.x = l.drawn_x;
    }
    r.side = side;
    r.seg_copy = s;

    // Without a selection just the caret is moved off the edge of a run. With one, both ends are
    // looked at and the anchor in the context may change too, so a caller that wants the old
    // anchor has to keep it.
    if (caret_anchor_empty(ctx.anchor_rec)) {
        int inside = 0;
        snap_off_jidori(ctx, r, 1, inside);
    } else {
        widen_selection_over_jidori(ctx, r);
    }
    // Comes after the jidori step because it compares the caret's final segment with the anchor.
    // From here on r.seg may differ from nearest, whereas s is still the stop chosen by the point.
    widen_anchor_table(ctx, r, ctx.anchor_rec);

    if (s.drawn_h < 1) {
        if (const fseg* at = caret_seg(ctx, r.seg)) {
            r.x = r.side == 1 ? at->drawn_x + at->drawn_w : at->drawn_x;
            r.y = at->drawn_y;
            r.height = at->drawn_h;
        }
    } else {
        r.height = s.drawn_h;
    }
    caret_prefer_after(r, ctx);
    if (r.side == 2) {
        const fseg* after = caret_seg(ctx, r.seg + 1);
        // A position behind a segment is kept when the next segment can take the caret; otherwise
        // the record is settled forward.
        if (!after || !is_caret_stop_kind(after->kind) || after->no_caret == 1) caret_settle_forward(r, ctx);
    }
    caret_refresh_position(r, ctx);
    if (r.height == 0) r.height = kDefaultCaretHeight;
    return 1;
}

// A record before segment j at its drawn place; an undrawn segment takes
// its place from the end of the character before it.
void place_counted(caret_pos& r, int j, const fcmini_ctx& ctx, bool refresh) {
    const fseg& s = ctx.segs[size_t(j)];
    r.x = s.drawn_x;
    r.y = s.drawn_y;
    r.height = s.drawn_h;
    r.seg = j;
    r.side = 1;
    // A drawn place of 0, 0 is read as not drawn. If the character before it is drawn at x 700
    // with width 120, the caret goes to 820 and takes that character's y and height. This path
    // returns before the refresh, which would work from the undrawn segment again.
    if (s.drawn_x == 0 && s.drawn_y == 0) {
        const fseg* prev = caret_seg(ctx, j - 1);
        const fseg& from = prev && prev->kind == FSEG_CHAR ? *prev : s;
        r.x = prev && prev->kind == FSEG_CHAR ? prev->drawn_x + prev->drawn_w : s.drawn_x;
        r.y = from.drawn_y;
        r.height = from.drawn_h;
        if (r.height == 0) r.height = kDefaultCaretHeight;
        caret_copy_segment(r, ctx);
        return;
    }
    caret_prefer_after(r, ctx);
    if (refresh) caret_refresh_position(r, ctx);
}

}  // namespace

int hit_test_caret(caret_pos& r, int32_t px, int32_t py, fcmini_ctx& ctx) {
    if (caret_seg_count(ctx) < 1) return 0;
    // Must come first: any result but -1 is final, so a drag out of a cell never reaches the
    // search by lines.
    const int from_cell = hit_from_anchor_cell(r, px, py, ctx);
    if (from_cell >= 0) return from_cell;
    line_search ls;
    const int best = line_under_point(px, py, ctx, ls);
    if (best < 0 || best >= caret_seg_count(ctx)) return 0;
    return hit_in_line(r, best, ls.header, px, ctx);
}

void caret_to_char_index(caret_pos& r, int line, int n, const fcmini_ctx& ctx) {
    const int count = caret_seg_count(ctx);
    if (line < 0 || line >= count) return;
    const int end = line_scan_end(ctx, line);
    int c = 0, last = -1;
    for (int i = line; i < end; ++i) {
        const fseg& s = ctx.segs[size_t(i)];
        if (s.line_index != line || !is_caret_stop_kind(s.kind)) continue;
        const int32_t code = caret_code(s);
        // Segments without a character code are left out of the count when they take no caret.
        // Those with a code are counted even then, as in a problem number, and are passed over
        // after the count: n 0 on a line that begins with 【 ends on the text behind the number.
        if (code == 0 && s.kind != FSEG_TABLE && (s.line_obj_attr > 0 || s.no_caret == 1)) continue;
        if (c == n) {
            int j = i;
            if (code != 0 && caret_jump_flag() == 1) {
                // Over the problem number at the start of a problem.
                while (j < count - 1 &&
                       (ctx.segs[size_t(j)].no_caret != 0 ||
                        (caret_code(ctx.segs[size_t(j)]) == u'*' && ctx.segs[size_t(j - 1)].no_caret != 0)))
                    ++j;
                place_counted(r, j, ctx, false);
            } else if (code != 0) {
                skip_run_segments(KEY_RIGHT, ctx, j);
                // If the skipping runs off the array, the caret stays at the stop that was
                // counted.
                if (j >= count) j = i;
                place_counted(r, j, ctx, true);
            } else {
                caret_place(r, ctx, i, 1);
                caret_prefer_after(r, ctx);
            }
            if (r.height == 0) r.height = kDefaultCaretHeight;
            return;
        }
        last = i;
        ++c;
    }
    if (c == 0) {
        const fseg& l = ctx.segs[size_t(line)];
        // A nested line without stops, or an index that is no line segment, leaves the record
        // unchanged.
        if (l.kind == FSEG_LINE && l.nest_depth == 0) caret_place(r, ctx, line, 0);
        return;
    }
    // Reached when n is not below the number of counted stops: with 4 stops and n 99, last is the
    // fourth one.
    const fseg& s = ctx.segs[size_t(last)];
    r.x = s.drawn_x + (ctx.edit_marks == 0 ? s.drawn_w : 0);
    r.y = s.drawn_y;
    r.height = s.drawn_h != 0 ? s.drawn_h : kDefaultCaretHeight;
    r.seg = last;
    r.side = 1;
    caret_prefer_after(r, ctx);
    caret_refresh_position(r, ctx);
}

int count_body_lines(const fcmini_ctx& ctx) {
    const int n = caret_seg_count(ctx);
    int lines = 0;
    for (int i = 0; i < n; ++i)
        lines += ctx.segs[size_t(i)].kind == FSEG_LINE && ctx.segs[size_t(i)].nest_depth == 0;
    return lines;
}

int nth_editable_line(int n, const fcmini_ctx& ctx) {
    const int count = caret_seg_count(ctx);
    int seen = 0;
    // No frame has been looked up yet. The lookup is repeated when the owner changes, and lines
    // that follow with the same owner reuse the answer.
    int32_t owner = -1;
    bool editable = true;
    for (int i = 0; i < count; ++i) {
        const fseg& s = ctx.segs[size_t(i)];
        if (s.kind != FSEG_LINE || s.nest_depth != 0) continue;
        if (s.owner_frame != owner) {
            owner = s.owner_frame;
            const int f = owner_frame_segment(ctx, owner);
            const int32_t t = f >= 0 ? ctx.segs[size_t(f)].frame.frame_type : 0;
            editable = t != FRAME_HEADER && t != FRAME_ZENKAITO && t != FRAME_NOMBRE;
        }
        // The counter advances on editable lines alone. After two header lines, n 0 gives the
        // third line. A line whose frame is not found has type 0 and counts as editable.
        if (editable && seen++ == n) return s.line_index;
    }
    return -1;
}

int snap_off_jidori(const fcmini_ctx& ctx, caret_pos& r, int apply, int& inside) {
    inside = 0;
    int kind = 0;
    jidori_kind(ctx, r.seg, kind);
    if (kind != 2 && kind != 3) return 0;
    const int j = jidori_segment_of(ctx, r.seg);
    if (!caret_seg(ctx, j)) return 0;
    int side = 2;
    if (kind == 2) {
        // In a run of two characters, the place before the first moves to side 1 of the run and
        // the place behind the second to side 2. Between them neither flag fits the side, so
        // inside is set and nothing moves. A run of one character carries both flags and gives
        // side 2.
        const fseg_char& c = ctx.segs[size_t(r.seg)].chr;
        const bool first = c.object_first > 0, last = c.object_last > 0;
        if (first && last)
            side = 2;
        else if (first && r.side == 1)
            side = 1;
        else if (last && r.side == 2)
            side = 2;
        else {
            inside = 1;
            return 0;
        }
    }
    if (apply) jidori_place(r, ctx, j, side);
    return 1;
}

int widen_selection_over_jidori(fcmini_ctx& ctx, caret_pos& caret) {
    caret_pos& anchor = ctx.anchor_rec;
    if (caret_anchor_empty(anchor)) return 0;
    int caret_in = 0, anchor_in = 0;
    snap_off_jidori(ctx, caret, 1, caret_in);
    snap_off_jidori(ctx, anchor, 1, anchor_in);
    if (!caret_in && !anchor_in) return 0;
    // The orders are taken after both snaps, since snapping may have changed either record.
    const int cp = caret_order(caret), ap = caret_order(anchor);
    if (caret_in && anchor_in) {
        if (cp == ap) return 0;
        // These are references to the real records, so the anchor in the context is moved too. The
        // later end goes behind its run and the earlier one before its run, which covers both when
        // the ends lie in the same run or in two different ones.
        caret_pos& later = cp > ap ? caret : anchor;
        caret_pos& earlier = cp > ap ? anchor : caret;
        const int j = jidori_segment_of(ctx, later.seg);
        jidori_place(later, ctx, j, 2);
        jidori_place(earlier, ctx, j, 1);
    } else if (caret_in) {
        const int j = jidori_segment_of(ctx, caret.seg);
        // The caret goes to the far side of the run as seen from the anchor. With the run at 20,
        // an anchor at 15 gives side 2 and an anchor at 30 gives side 1, so the run is inside the
        // selection either way.
        jidori_place(caret, ctx, j, j < ap ? 1 : 2);
    } else {
        const int j = jidori_segment_of(ctx, anchor.seg);
        // With the caret before the run, the anchor goes before the segment that follows it: a run
        // at 20 and a caret at 15 put the anchor before 21.
        if (cp < j)
            caret_place(anchor, ctx, j + 1, 1);
        else
            caret_place(anchor, ctx, anchor.side == 1 ? j - 1 : j, 1);
    }
    return 1;
}

int widen_anchor_table(const fcmini_ctx& ctx, caret_pos& caret, const caret_pos& anchor) {
    if (caret_anchor_empty(anchor) || caret_same_place(anchor, caret)) return 0;
    // With side 2 the anchor stands behind its own segment, so that segment is the table; with
    // side 1 it is the one before.
    const int t = anchor.side == 2 ? anchor.seg : anchor.seg - 1;
    const fseg* s = caret_seg(ctx, t);
    // The test t > 0 matters because 0 is also the answer of find_enclosing_cell for a segment in
    // no container.
    if (s && s->kind == FSEG_TABLE && t > 0 && find_enclosing_cell(caret.seg, ctx) == t)
        caret_place(caret, ctx, t, 1);
    return 0;
}
