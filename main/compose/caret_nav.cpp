#include "main/compose/caret_nav.h"

#include <algorithm>
#include <cstdlib>

#include "main/compose/hit_testing.h"

namespace {

bool free_stop_at(const fcmini_ctx& ctx, int i) {
    const fseg* s = caret_seg(ctx, i);
    return s && is_caret_stop_kind(s->kind) && s->no_caret != 1;
}

// Every move ends here: the position after the previous stop where one
// exists, drawn at the left edge of the stop that follows it.
void settle(caret_pos& r, const fcmini_ctx& ctx) {
    caret_prefer_after(r, ctx);
    caret_refresh_position(r, ctx);
    if (r.height == 0) r.height = kDefaultCaretHeight;
}

// Whether the lines of a segment's frame take the caret: not hidden, not in
// an explanation or answer group whose display is off, not a header or
// page-number frame. Through containers, the content of a cell or box is
// judged by the worksheet frame that holds the table or box. The last
// frame judged is kept, as consecutive lines mostly share it.
class frame_admission {
  public:
    frame_admission(const fcmini_ctx& ctx, bool through) : ctx_(ctx), through_(through) {}

    bool admitted(int i) {
        const fseg& s = caret_at(ctx_, i);
        const bool content = s.nest_depth > 0;
        if (s.owner_frame != owner_ || content != content_) {
            owner_ = s.owner_frame;
            content_ = content;
            const int f = through_ ? find_block_frame(ctx_, i) : frame_of_segment(ctx_, i);
            const fseg* frame = caret_seg(ctx_, f);
            excluded_ = frame && frame->kind == FSEG_FRAME && frame_is_excluded(ctx_, *frame);
            closed_ = frame && frame->kind == FSEG_FRAME && frame_is_closed(*frame);
        }
        return !excluded_ && !closed_;
    }
    bool closed() const { return closed_; }

  private:
    const fcmini_ctx& ctx_;
    const bool through_;
    int32_t owner_ = -1;
    bool content_ = false;
    bool excluded_ = false, closed_ = false;
};

// The last stop of a line left of x that passes the test (floats left
// out); the scan ends at the first such stop at or right of x.
template <typename Test>
int last_stop_left(const fcmini_ctx& ctx, int line, int32_t x, Test&& test) {
    int p = -1;
    const int end = line_scan_end(ctx, line);
    for (int i = line + 1; i < end; ++i) {
        const fseg& s = caret_at(ctx, i);
        if (s.line_index != line || !is_caret_stop_kind(s.kind) || s.line_obj_attr >= 1 || !test(i)) continue;
        if (s.drawn_x >= x) break;
        p = i;
    }
    return p;
}

// A table set apart from the text flow (a float) in the line.
int float_table_in_line(const fcmini_ctx& ctx, int line) {
    const int end = line_scan_end(ctx, line);
    for (int i = line + 1; i < end; ++i)
        if (caret_at(ctx, i).line_index == line && caret_at(ctx, i).kind == FSEG_TABLE &&
            caret_at(ctx, i).line_obj_attr > 0)
            return i;
    return -1;
}

// The last character of a jidori run's text that stands for a character
// of the document.
int last_run_character(const fcmini_ctx& ctx, int run) {
    const int n = caret_seg_count(ctx);
    int found = run;
    for (int j = std::max(caret_at(ctx, run).anchor, 0); j < n; ++j) {
        const fseg& s = caret_at(ctx, j);
        if (s.kind == FSEG_END) break;
        if (s.kind != FSEG_CHAR) continue;
        if (s.moji_id != 0) found = j;
        if (s.chr.object_link > 0 && s.chr.object_first > 0 && s.chr.object_last > 0) break;
    }
    return found;
}

// The previous line of the Left move (step 6 b to d). Returns -1 when the
// search finds none, with closed telling whether the last frame it judged
// was a closed one.
int previous_line(const fcmini_ctx& ctx, int line, int32_t depth, int container, bool& closed) {
    frame_admission frames(ctx, false);
    closed = false;
    for (int i = std::min(line, caret_seg_count(ctx)) - 1; i > 0; --i) {
        const fseg& s = caret_at(ctx, i);
        if (s.kind != FSEG_LINE || s.nest_depth != depth) continue;
        if (find_enclosing_cell(i, ctx) != container) continue;
        const bool ok = frames.admitted(i);
        closed = frames.closed();
        if (ok && line_first_real_stop(ctx, i) >= 0) return i;
    }
    return -1;
}

int32_t caret_x_of(const fcmini_ctx& ctx) {
    return ctx.caret_rec.x;
}

int cell_line_step_at(int i, const fcmini_ctx& ctx, int direction, int32_t x) {
    const int table = find_enclosing_cell(i, ctx);
    const fseg* t = caret_seg(ctx, table);
    const fseg* self = caret_seg(ctx, i);
    if (!t || !self) return table;
    const int n = caret_seg_count(ctx);
    const int32_t owner = self->owner_frame;
    const int k = self->line_index;
    const fseg* kl = caret_seg(ctx, k);
    if (!kl) return table;
    const bool up = direction == CARET_UP;
    int taken = -1;
    for (int j = up ? i - 1 : i + 1; j > 0 && j < n; j += up ? -1 : 1) {
        const fseg& l = caret_at(ctx, j);
        if (l.kind != FSEG_LINE) continue;
        const int c2 = find_enclosing_cell(j, ctx);
        if (c2 != table) {
            if (c2 > 0 && caret_kind_is(ctx, c2, FSEG_TABLE)) break;
            continue;
        }
        if (l.owner_frame != owner || (up ? l.line_index >= k : l.line_index <= k)) continue;
        if (up ? l.drawn_y >= kl->drawn_y : l.drawn_y <= kl->drawn_y) continue;
        int cell = j - 1;
        while (cell > 0 && caret_at(ctx, cell).kind != FSEG_CELL)
            --cell;
        if (cell <= 0) continue;
        const int32_t left = t->drawn_x + caret_at(ctx, cell).x;
        if (kl->drawn_x >= left && kl->drawn_x < left + caret_at(ctx, cell).width) {
            taken = j;
            break;
        }
    }
    if (taken < 0) return table;
    int best = -1;
    int distance = 0;
    const int end = line_scan_end(ctx, taken);
    for (int j = taken + 1; j < end; ++j) {
        const fseg& s = caret_at(ctx, j);
        if (s.line_index != taken || !is_text_stop_kind(s.kind) || s.line_obj_attr >= 1) continue;
        const int d = std::abs(s.drawn_x - x);
        if (best < 0 || d < distance) {
            best = j;
            distance = d;
        }
    }
    return best >= 0 ? best : table;
}

// Up and Down inside a table cell (step 2 of the vertical move).
void vertical_in_table(caret_pos& r, int direction, fcmini_ctx& ctx) {
    int start = r.seg;
    if (caret_at(ctx, r.seg).nest_depth >= 2) {
        int last_nest = -1;
        for (int k = r.seg; k >= 0; --k) {
            const int32_t kind = caret_at(ctx, k).kind;
            if (kind == FSEG_END || kind == FSEG_PAPER) break;
            if (kind == FSEG_NEST) last_nest = k;
        }
        if (last_nest >= 0 && caret_seg(ctx, caret_at(ctx, last_nest).nest.object_index))
            start = caret_at(ctx, last_nest).nest.object_index;
    }
    if (content_cell_of(ctx, start) < 0) return;
    const int t = cell_line_step_at(start, ctx, direction, r.x);
    if (t > 0) {
        caret_place(r, ctx, t, 1);
        caret_prefer_after(r, ctx);
        // Leaving the table upwards or downwards from its edge row.
        if (caret_at(ctx, r.seg).kind == FSEG_TABLE) caret_move_vertical(r, direction, ctx);
    }
    widen_selection_over_tables(ctx, r, ctx.anchor_rec);
}

// A stop Up and Down may land on: no problem-number run, no float, a
// source run only at the start of a frame's first run.
bool vertical_candidate(const fcmini_ctx& ctx, int i) {
    const fseg& s = caret_at(ctx, i);
    if (!is_caret_stop_kind(s.kind) || s.line_obj_attr == 1 || s.line_obj_attr == 2 || s.run_flag == 1)
        return false;
    if (s.no_caret == 2 && s.nest_depth == 1) return false;
    if (s.run_flag == 2) return is_source_run_start(ctx, i) && !number_run_before(ctx, i);
    return true;
}

// The line of the last stop before line L at depth D that the caret may
// take going up: the walk goes back from L to the first such stop (whether
// a stop qualifies depends on the stop and its frame alone).
int line_above(const fcmini_ctx& ctx, int line, int32_t depth) {
    frame_admission frames(ctx, true);
    for (int i = std::min(line, caret_seg_count(ctx)) - 1; i >= 1; --i) {
        const fseg& s = caret_at(ctx, i);
        if (!is_caret_stop_kind(s.kind) || s.nest_depth != depth || s.run_flag == 1) continue;
        if (!frames.admitted(i)) continue;
        bool take;
        if (s.run_flag == 2)
            take = is_source_run_start(ctx, i) || (!number_run_before(ctx, i) && !inside_source_run(ctx, i));
        else
            take = !is_mark_protected(ctx, i);
        if (take) return s.line_index;
    }
    return -1;
}

int line_below(const fcmini_ctx& ctx, int line, int32_t depth) {
    frame_admission frames(ctx, true);
    const int n = caret_seg_count(ctx);
    for (int i = line + 1; i < n; ++i) {
        const fseg& s = caret_at(ctx, i);
        if (s.kind != FSEG_LINE || s.nest_depth != depth || !frames.admitted(i)) continue;
        if (line_first_real_stop(ctx, i) >= 0) return i;
    }
    return -1;
}

}  // namespace

int caret_settle_back(caret_pos& r, fcmini_ctx& ctx) {
    const int n = caret_seg_count(ctx);
    if (r.seg <= 0 || r.seg >= n) return 0;
    int container = find_enclosing_cell(r.seg, ctx);
    int line = caret_at(ctx, r.seg).line_index;
    const run_presence runs = caret_run_presence(ctx);
    const bool anchor_empty = caret_anchor_empty(ctx.anchor_rec);
    const fseg& here = caret_at(ctx, r.seg);
    const bool at_float_table = r.side == 1 && here.kind == FSEG_TABLE && here.line_obj_attr > 0;
    auto admissible = [&](int i) { return is_run_admissible(ctx, i, runs) != 0; };

    int p = at_float_table ? -1 : last_stop_left(ctx, line, r.x, admissible);
    if (p >= 0 && caret_at(ctx, p).kind == FSEG_JIDORI && anchor_empty) p = last_run_character(ctx, p);
    if (p >= 0) {
        int q = p;
        const bool gap = p > 1 && caret_at(ctx, p - 2).no_caret == 1 &&
                         caret_code(caret_at(ctx, p - 1)) == u' ' && caret_code(caret_at(ctx, p)) == u'\t';
        if (skip_run_segments(KEY_LEFT, ctx, q) || gap) p = -1;
    }
    if (p < 0 && anchor_empty && caret_kind_is(ctx, container, FSEG_BOX)) {
        caret_place(r, ctx, container, 1);
        settle(r, ctx);
        return 1;
    }
    if (p < 0 && anchor_empty && container > 0 && caret_kind_is(ctx, container, FSEG_JIDORI) &&
        caret_at(ctx, container).no_caret != 1) {
        // Out of the run's text: on the run's own line, left of the run.
        caret_place(r, ctx, container, 1);
        line = caret_at(ctx, container).line_index;
        const int run = container;
        container = find_enclosing_cell(run, ctx);
        p = last_stop_left(ctx, line, r.x, [&](int i) {
            return caret_at(ctx, i).run_flag <= 0 || is_source_run_start(ctx, i);
        });
    }

    if (p < 0 || (caret_at(ctx, p).no_caret == 1 && !is_source_run_start(ctx, p))) {
        if (!at_float_table) {
            const int ft = float_table_in_line(ctx, line);
            if (ft > 0) {
                caret_place(r, ctx, ft, 1);
                caret_enter_table(r, ctx, CARET_LEFT);
                caret_copy_segment(r, ctx);
                return 0;
            }
        }
        bool closed = false;
        const int prev = previous_line(ctx, line, caret_at(ctx, r.seg).nest_depth, container, closed);
        if (prev < 0) {
            if (!closed && caret_kind_is(ctx, container, FSEG_TABLE)) {
                if (!anchor_empty) return 0;
                caret_place(r, ctx, container, 1);
                settle(r, ctx);
                return 1;
            }
        } else {
            const int end = line_scan_end(ctx, prev);
            for (int i = prev + 1; i < end; ++i) {
                const fseg& s = caret_at(ctx, i);
                if (s.line_index != prev || !is_caret_stop_kind(s.kind) || !admissible(i)) continue;
                caret_place(r, ctx, i, 1);
                caret_prefer_after(r, ctx);
                int j = -1;
                if (jidori_step_left(ctx.current_key, r, ctx, j)) caret_place(r, ctx, j, 1);
                if (caret_kind_is(ctx, container, FSEG_TABLE) && s.no_caret == 2) {
                    settle(r, ctx);
                    return 0;
                }
            }
        }
    } else {
        caret_place(r, ctx, p, 1);
    }

    // Before the first character of a jidori run: before the run.
    int kind = 0;
    if (ctx.current_key != KEY_BACKSPACE && r.side == 1 && jidori_kind(ctx, r.seg, kind) == 2 &&
        caret_at(ctx, r.seg).chr.object_first > 0) {
        r.seg = caret_at(ctx, r.seg).chr.object_link;
        r.side = 1;
        caret_copy_segment(r, ctx);
    }
    if (r.height == 0) {
        if (const fseg* s = caret_seg(ctx, r.seg)) {
            r.height = s->drawn_h;
            r.y = s->drawn_y;
        }
    }
    settle(r, ctx);
    return 0;
}

void caret_settle_forward(caret_pos& r, fcmini_ctx& ctx) {
    const int n = caret_seg_count(ctx);
    if (r.seg < 1 || r.seg >= n) return;
    const int container = find_enclosing_cell(r.seg, ctx);
    const int line = caret_at(ctx, r.seg).line_index;
    int32_t depth = caret_at(ctx, r.seg).nest_depth;
    const fseg& here = caret_at(ctx, r.seg);
    const bool at_float_table = r.side == 1 && here.kind == FSEG_TABLE && here.line_obj_attr > 0;
    const bool anchored = !caret_anchor_empty(ctx.anchor_rec);

    int target = -1, last = -1;
    bool after_last = false;
    const int end = line_scan_end(ctx, line);
    for (int i = line + 1; i < end && target < 0; ++i) {
        const fseg& s = caret_at(ctx, i);
        if (s.line_index != line || !is_caret_stop_kind(s.kind) || s.line_obj_attr >= 1) continue;
        int j = -1;
        if (jidori_step_right(r, ctx, i, j))
            target = j;
        else if ((s.drawn_x > r.x && s.no_caret != 1) || (s.drawn_x == r.x && is_source_run_start(ctx, i)) ||
                 (at_float_table && s.no_caret != 1))
            target = i;
        else
            last = i;
    }
    if (target >= 0 && caret_at(ctx, target).nest_depth == 1 && caret_at(ctx, target).no_caret == 2)
        target = next_cell_stop(target, ctx);

    if (target < 0 && caret_kind_is(ctx, container, FSEG_BOX)) {
        if (anchored) return settle(r, ctx);
        if (!free_stop_at(ctx, container + 1)) {
            caret_place(r, ctx, container, 1);
        } else {
            // Out of the box: the position after it.
            caret_place(r, ctx, container, 2);
            return settle(r, ctx);
        }
    }
    if (target < 0) {
        int run = container;
        if (caret_kind_is(ctx, container, FSEG_TABLE)) {
            for (int k = r.seg - 1; k >= 0; --k) {
                const fseg& s = caret_at(ctx, k);
                if (s.kind == FSEG_END || s.kind == FSEG_PAPER) break;
                if (s.kind == FSEG_NEST && s.nest.nest_kind == 3) {
                    if (s.nest.object_index != 0) run = s.nest.object_index;
                    break;
                }
            }
        }
        if (run > 0 && caret_kind_is(ctx, run, FSEG_JIDORI)) {
            const caret_pos& a = ctx.anchor_rec;
            if (anchored && !(a.x == r.x && a.y == r.y)) return settle(r, ctx);
            const fseg* after = caret_seg(ctx, run + 1);
            if (!free_stop_at(ctx, run + 1)) {
                caret_place(r, ctx, run, 1);
            } else if (after->kind == FSEG_CHAR && caret_code(*after) != kParaEndMark) {
                caret_place(r, ctx, run + 1, 2);
                return settle(r, ctx);
            } else {
                caret_place(r, ctx, run, 1);
                depth = caret_at(ctx, r.seg).nest_depth;
            }
        }
    }
    if (target < 0 && last > 0 && last + 1 < n) {
        // At the end of a wrapped line: first after its last character.
        const fseg& next = caret_at(ctx, last + 1);
        const fseg& before = caret_at(ctx, last - 1);
        const bool later_line = next.kind == FSEG_LINE || next.line_index > line;
        if (later_line && before.kind != FSEG_LINE && r.x < before.drawn_x + before.drawn_w) {
            target = last;
            after_last = true;
        }
    }
    if (target < 0) {
        frame_admission frames(ctx, true);
        for (int i = r.seg + 1; i < n; ++i) {
            const fseg& s = caret_at(ctx, i);
            if (s.kind != FSEG_LINE || s.nest_depth > depth) continue;
            const int c2 = find_enclosing_cell(i, ctx);
            if (caret_kind_is(ctx, container, FSEG_TABLE) && c2 > 0 && c2 != container &&
                caret_kind_is(ctx, c2, FSEG_TABLE))
                continue;
            if (caret_kind_is(ctx, c2, FSEG_BOX) || !frames.admitted(i)) continue;
            const bool leaving =
                (caret_kind_is(ctx, container, FSEG_TABLE) && c2 == 0) ||
                (caret_kind_is(ctx, container, FSEG_BOX) && (c2 == 0 || caret_kind_is(ctx, c2, FSEG_TABLE)));
            if (leaving) {
                if (anchored) return settle(r, ctx);
                if (caret_at(ctx, container).line_obj_attr < 1) {
                    caret_place(r, ctx, container, 2);
                    return settle(r, ctx);
                }
                if (caret_at(ctx, container).line_index == i) {
                    caret_to_char_index(r, i, 1, ctx);
                    return settle(r, ctx);
                }
                continue;
            }
            if (is_mark_protected(ctx, i)) continue;
            caret_to_char_index(r, i, 0, ctx);
            return settle(r, ctx);
        }
        return settle(r, ctx);
    }
    caret_place(r, ctx, target, after_last ? 2 : 1);
    if (after_last) r.height = kDefaultCaretHeight;
    settle(r, ctx);
}

void caret_move_vertical(caret_pos& r, int direction, fcmini_ctx& ctx) {
    if (r.seg <= 0 || r.seg >= caret_seg_count(ctx)) return;
    const int container = find_enclosing_cell(r.seg, ctx);
    if (caret_kind_is(ctx, container, FSEG_BOX)) return;
    if (caret_kind_is(ctx, container, FSEG_TABLE)) {
        vertical_in_table(r, direction, ctx);
        return settle(r, ctx);
    }
    const fseg& from = caret_at(ctx, container > 0 ? container : r.seg);
    const int target_line = direction == CARET_UP ? line_above(ctx, from.line_index, from.nest_depth)
                                                  : line_below(ctx, from.line_index, from.nest_depth);
    if (target_line <= 0) return settle(r, ctx);

    int nearest = -1, last = -1;
    int distance = 0;
    bool any_right = false;
    const int end = line_scan_end(ctx, target_line);
    for (int i = target_line + 1; i < end; ++i) {
        if (caret_at(ctx, i).line_index != target_line || !vertical_candidate(ctx, i)) continue;
        const int d = std::abs(caret_at(ctx, i).drawn_x - r.x);
        if (caret_at(ctx, i).drawn_x >= r.x) any_right = true;
        if (nearest < 0 || d < distance) {
            nearest = i;
            distance = d;
        }
        last = i;
    }
    if (nearest < 0) {
        caret_to_char_index(r, target_line, 0, ctx);
        return settle(r, ctx);
    }
    const int target = any_right ? nearest : last;
    if (caret_at(ctx, target).no_caret != 1 || is_free_source_run_start(ctx, target))
        caret_place(r, ctx, target, 1);
    settle(r, ctx);
}

int cell_line_step(int i, const fcmini_ctx& ctx, int direction) {
    return cell_line_step_at(i, ctx, direction, caret_x_of(ctx));
}

int next_cell_stop(int i, const fcmini_ctx& ctx) {
    const fseg* self = caret_seg(ctx, i);
    if (!self) return i;
    const int n = caret_seg_count(ctx);
    for (int j = i + 1; j < n; ++j) {
        const fseg& s = caret_at(ctx, j);
        if (is_caret_stop_kind(s.kind) && s.no_caret != 1 && s.nest_depth == 1 &&
            s.owner_frame == self->owner_frame)
            return j;
    }
    for (int j = i + 1; j < n; ++j)
        if (caret_at(ctx, j).kind == FSEG_TABLE) return j;
    return i;
}

int caret_enter_table(caret_pos& r, fcmini_ctx& ctx, int direction) {
    const int n = caret_seg_count(ctx);
    if (!caret_anchor_empty(ctx.anchor_rec) || r.seg < 0 || r.seg >= n) return 0;
    const int t = r.side == 2 ? r.seg + 1 : r.seg;
    const fseg* table = caret_seg(ctx, t);
    if (!table || table->kind != FSEG_TABLE || r.x > table->drawn_x + table->drawn_w) return 0;
    int cell = table->table.first_cell;
    if (direction == CARET_LEFT) {
        for (int steps = 0; cell > 0 && cell < n && caret_at(ctx, cell).cell.next_cell > 0 && steps <= n;
             ++steps)
            cell = caret_at(ctx, cell).cell.next_cell;
    }
    if (!caret_kind_is(ctx, cell, FSEG_CELL)) return 0;
    int stop = -1;
    for (int j = cell + 1; j < n; ++j) {
        const fseg& s = caret_at(ctx, j);
        if (s.kind == FSEG_END) break;
        if (!is_caret_stop_kind(s.kind) || s.no_caret == 1 || s.line_obj_attr >= 1) continue;
        stop = j;
        if (direction != CARET_LEFT) break;
    }
    if (stop < 0) return 0;
    caret_place(r, ctx, stop, 1);
    settle(r, ctx);
    return 1;
}

int caret_skip_source_run(int key, caret_pos& r, const fcmini_ctx& ctx, int seg_before, int side_before) {
    if (key != KEY_RIGHT || r.seg != seg_before || r.side != side_before) return 1;
    const int n = caret_seg_count(ctx);
    int t = r.seg;
    if (r.side == 2 && t + 1 < n) ++t;
    if (!caret_seg(ctx, t) || caret_at(ctx, t).run_flag != 2) return 1;
    while (t < n && caret_at(ctx, t).run_flag > 0 && caret_at(ctx, t).no_caret >= 1)
        ++t;
    r.seg = t - 1;
    r.side = 2;
    caret_refresh_position(r, ctx);
    return 1;
}

int jidori_step_right(const caret_pos& r, const fcmini_ctx& ctx, int i, int& out) {
    int kind = 0;
    if (!caret_anchor_empty(ctx.anchor_rec) || jidori_kind(ctx, i, kind) == 0) return 0;
    if (kind == 1 && caret_at(ctx, i).drawn_x > r.x) return 0;
    const int n = caret_seg_count(ctx);
    for (int j = kind == 1 ? std::max(caret_at(ctx, i).anchor, 0) : i; j < n; ++j) {
        const fseg& s = caret_at(ctx, j);
        if (s.kind == FSEG_END) break;
        if (s.kind != FSEG_CHAR) continue;
        if (s.chr.object_first > 0 && s.chr.object_last > 0) return 0;
        if (s.drawn_x <= r.x) continue;
        int k = j;
        if (caret_code(s) == kParaEndMark && j > 0) k = caret_at(ctx, j - 1).chr.object_link + 1;
        while (k < n - 1 && !caret_stop_at(ctx, k))
            ++k;
        out = k;
        return 1;
    }
    return 0;
}

int jidori_step_left(int key, const caret_pos& r, const fcmini_ctx& ctx, int& out) {
    if (key != KEY_LEFT || !caret_anchor_empty(ctx.anchor_rec)) return 0;
    const int t = r.side == 2 ? r.seg + 1 : r.seg;
    if (!caret_kind_is(ctx, t, FSEG_JIDORI) || caret_stop_at(ctx, t + 1)) return 0;
    out = caret_at(ctx, t).jidori.last_char;
    return 1;
}
