/*
 * Answers the caret code's questions about the flat segment array: where the caret may stop, which
 * frame, table or run holds a segment, and how a position is written. The nesting is found by
 * walking back to the nearest frame and looking at the segment before it, where a cell or nest
 * segment links to the owner. A position is a segment plus a side, 1 before it and 2 after it,
 * with its coordinates and a copy of the segment. Lookups through caret_seg accept any index, so
 * neighbours can be asked for without a range check. Apart from the jump flag, all state belongs
 * to the caller.
 */
#include "main/compose/caret_stops.h"

#include <algorithm>

#include "main/compose/frame_types.h"

namespace {

// One value for the whole program, not one per ctx; the setter reduces it to 0 or 1.
int g_jump_flag = 0;

int run_flag_of(const fcmini_ctx& ctx, int i) {
    const fseg* s = caret_seg(ctx, i);
    return s ? s->run_flag : 0;
}

int no_caret_of(const fcmini_ctx& ctx, int i) {
    const fseg* s = caret_seg(ctx, i);
    return s ? s->no_caret : 0;
}

}  // namespace

// The pointer leads into ctx.segs itself, so do not keep it across a change of that array.
const fseg* caret_seg(const fcmini_ctx& ctx, int i) {
    if (i < 0 || i >= caret_seg_count(ctx)) return nullptr;
    return &ctx.segs[size_t(i)];
}

// The smaller of the two sizes is the limit, so a count of 60 over an array of 50 gives 50 and
// loops stay inside the array.
int caret_seg_count(const fcmini_ctx& ctx) {
    return std::min<int>(ctx.seg_count, int(ctx.segs.size()));
}

bool caret_kind_is(const fcmini_ctx& ctx, int i, int32_t kind) {
    const fseg* s = caret_seg(ctx, i);
    return s && s->kind == kind;
}

int32_t caret_code(const fseg& s) {
    return s.kind == FSEG_CHAR && s.chr.char_count > 0 ? s.chr.codes[0] : 0;
}

int32_t caret_code_at(const fcmini_ctx& ctx, int i) {
    const fseg* s = caret_seg(ctx, i);
    return s ? caret_code(*s) : 0;
}

// Judges the kind alone. A segment of a stop kind may still have no_caret set, which callers must
// test themselves where it matters.
int is_caret_stop_kind(int32_t kind) {
    switch (kind) {
        case FSEG_CHAR:
        case FSEG_IMAGE:
        case FSEG_BOX:
        case FSEG_TABLE:
        case FSEG_FORMULA:
        case FSEG_FIGURE:
        case FSEG_JIDORI:
            return 1;
        default:
            return 0;
    }
}

int is_text_stop_kind(int32_t kind) {
    return kind != FSEG_TABLE && is_caret_stop_kind(kind);
}

bool caret_stop_at(const fcmini_ctx& ctx, int i) {
    const fseg* s = caret_seg(ctx, i);
    return s && is_caret_stop_kind(s->kind);
}

// Emptiness is read from the coordinates, not from seg, so a live anchor needs a nonzero x or y.
bool caret_anchor_empty(const caret_pos& r) {
    return r.x == 0 && r.y == 0;
}

// Gives the index of the segment the caret stands before: side 2 of 7 and side 1 of 8 both give 8.
int caret_order(const caret_pos& r) {
    return r.side == 2 ? r.seg + 1 : r.seg;
}

// Compares the stored form, not the order, so side 2 of 7 and side 1 of 8 count as different
// places. caret_prefer_after brings such pairs to one form.
bool caret_same_place(const caret_pos& a, const caret_pos& b) {
    return a.seg == b.seg && a.side == b.side;
}

bool caret_has_selection(const fcmini_ctx& ctx) {
    return !caret_anchor_empty(ctx.anchor_rec) && !caret_same_place(ctx.anchor_rec, ctx.caret_rec);
}

caret_pos& caret_copy_segment(caret_pos& r, const fcmini_ctx& ctx) {
    if (const fseg* s = caret_seg(ctx, r.seg)) r.seg_copy = *s;
    return r;
}

// Turns side 1 of 8 into side 2 of 7 when 7 is a stop the caret may take. The coordinates stay
// those of 8, so a caret at the start of a line is still drawn there.
caret_pos& caret_prefer_after(caret_pos& r, const fcmini_ctx& ctx) {
    if (r.side == 1) {
        const fseg* prev = caret_seg(ctx, r.seg - 1);
        if (prev && is_caret_stop_kind(prev->kind) && prev->no_caret != 1) {
            r.seg -= 1;
            r.side = 2;
        }
    }
    return caret_copy_segment(r, ctx);
}

caret_pos& caret_refresh_position(caret_pos& r, const fcmini_ctx& ctx) {
    // For side 2 the coordinates come from the next segment, which matches what caret_prefer_after
    // leaves. If that segment is no usable stop, the old coordinates stay and only the copy is
    // renewed.
    const int t = r.side == 1 ? r.seg : r.side == 2 ? r.seg + 1 : -1;
    const fseg* s = caret_seg(ctx, t);
    if (s && is_caret_stop_kind(s->kind) && s->no_caret != 1) {
        r.x = s->drawn_x;
        r.y = s->drawn_y;
        r.height = s->drawn_h != 0 ? s->drawn_h : kDefaultCaretHeight;
    }
    return caret_copy_segment(r, ctx);
}

// The coordinates are taken from index before caret_prefer_after may move seg to index - 1, so
// they still belong to index.
int caret_before_segment(const fcmini_ctx& ctx, caret_pos& r, int index) {
    if (const fseg* s = caret_seg(ctx, index)) {
        r.x = s->drawn_x;
        r.y = s->drawn_y;
        r.height = s->drawn_h;
    }
    r.seg = index;
    r.side = 1;
    caret_prefer_after(r, ctx);
    return 1;
}

// An index out of range leaves r untouched. The side is kept as asked, without the change that
// caret_before_segment may make.
void caret_place(caret_pos& r, const fcmini_ctx& ctx, int index, int side) {
    const fseg* s = caret_seg(ctx, index);
    if (!s) return;
    r.seg = index;
    r.side = side;
    r.x = side == 2 ? s->drawn_x + s->drawn_w : s->drawn_x;
    r.y = s->drawn_y;
    r.height = s->drawn_h != 0 ? s->drawn_h : kDefaultCaretHeight;
    r.seg_copy = *s;
}

bool frame_is_excluded(const fcmini_ctx& ctx, const fseg& frame) {
    if (frame.frame.hidden == 1) return true;
    const int32_t t = frame.frame.frame_type;
    if (ctx.show_explanation == 0 && is_explanation_frame(t)) return true;
    return ctx.show_answers == 0 && is_answer_frame(t);
}

bool frame_is_closed(const fseg& frame) {
    return frame.frame.frame_type == FRAME_HEADER || frame.frame.frame_type == FRAME_NOMBRE;
}

bool frame_is_fixed(const fseg& frame) {
    return is_title_or_all_answers(frame.frame.frame_type);
}

// Frames of type 0, which serve as cell and nested content, are passed over; the first match wins.
int owner_frame_segment(const fcmini_ctx& ctx, int32_t owner) {
    const int n = caret_seg_count(ctx);
    for (int i = 1; i < n; ++i) {
        const fseg& s = ctx.segs[size_t(i)];
        if (s.kind == FSEG_FRAME && s.frame.frame_type > 0 && s.owner_frame == owner) return i;
    }
    return -1;
}

// A result of 0 means that no frame was found, so callers test for a value above 0.
int frame_at_or_before(const fcmini_ctx& ctx, int i) {
    int f = std::min(i, caret_seg_count(ctx) - 1);
    while (f > 0 && ctx.segs[size_t(f)].kind != FSEG_FRAME)
        --f;
    return std::max(f, 0);
}

// Works only for text directly in the cell: inside a nested run the nearest frame follows a nest
// segment, and the result is -1.
int content_cell_of(const fcmini_ctx& ctx, int i) {
    const int f = frame_at_or_before(ctx, i);
    return f > 0 && caret_kind_is(ctx, f - 1, FSEG_CELL) ? f - 1 : -1;
}

// Fails with r unchanged if the content ends before a stop. A lone paragraph-end mark is enough,
// as it is a character segment.
int caret_to_cell_start(caret_pos& r, int cell, const fcmini_ctx& ctx) {
    const int n = caret_seg_count(ctx);
    for (int j = cell + 1; j < n; ++j) {
        const fseg& s = ctx.segs[size_t(j)];
        if (s.kind == FSEG_END) return 0;
        if (!is_caret_stop_kind(s.kind)) continue;
        caret_place(r, ctx, j, 1);
        return 1;
    }
    return 0;
}

// Despite the name, the result is the index of the table, box or jidori run around i, or 0 for
// none. For text at 50 with its frame at 45 and a cell at 44 whose table_index is 30, it is 30.
// The step limit ends the loop even if the links form a ring.
int find_enclosing_cell(int i, const fcmini_ctx& ctx) {
    if (i < 0) return 0;
    const int n = caret_seg_count(ctx);
    for (int steps = 0; steps <= n; ++steps) {
        const int f = frame_at_or_before(ctx, i);
        if (f <= 0) return 0;
        const fseg& p = ctx.segs[size_t(f - 1)];
        if (p.kind == FSEG_CELL) return p.cell.table_index;
        if (p.kind != FSEG_NEST) return 0;
        const int t = p.nest.object_index;
        const fseg* target = caret_seg(ctx, t);
        if (!target) return 0;
        if (target->kind == FSEG_BOX) return t;
        if (p.nest.nest_kind == 3) {
            // The content of a jidori run: the cell that holds the run, or
            // the run itself when it stands in a frame's text.
            for (int k = t - 1; k >= 0; --k) {
                const int32_t kind = ctx.segs[size_t(k)].kind;
                if (kind == FSEG_CELL) return ctx.segs[size_t(k)].cell.table_index;
                if (kind == FSEG_END || kind == FSEG_PAPER) return t;
            }
            return t;
        }
        // Ruby, enclosed characters and the like: their owner decides.
        if (t == i) return 0;
        i = t;
    }
    return 0;
}

// Gives 0 for segment 0 and -1 when no frame precedes i. A frame with a nonzero type is itself the
// answer; one of type 0 is followed outward through its cell or nest. If that walk finds nothing,
// the inner frame is returned.
int find_block_frame(const fcmini_ctx& ctx, int i) {
    if (i == 0) return 0;
    const int n = caret_seg_count(ctx);
    const int f = frame_at_or_before(ctx, i);
    if (f <= 0) return -1;
    const fseg& frame = ctx.segs[size_t(f)];
    if (frame.frame.frame_type != 0) return f;
    const fseg* before = caret_seg(ctx, f - 1);
    if (!before || (before->kind != FSEG_NEST && before->kind != FSEG_CELL)) return f;
    // Out of cell and box content: from the table or the owner of the
    // content back to the worksheet frame that holds it.
    int j = before->kind == FSEG_CELL ? before->cell.table_index : before->nest.object_index;
    for (int steps = 0; j > 0 && steps <= n; ++steps) {
        const fseg* s = caret_seg(ctx, j);
        if (!s) break;
        if (s->kind == FSEG_FRAME) {
            if (s->frame.frame_type > 0) return j;
            const fseg* p = caret_seg(ctx, j - 1);
            if (p && p->kind == FSEG_CELL) {
                // Goes on from before the table, so the cells that precede this one are not walked
                // through.
                j = p->cell.table_index - 1;
                continue;
            }
            if (p && p->kind == FSEG_NEST && p->nest.object_index > j) {
                j = p->nest.object_index - 1;
                continue;
            }
        }
        --j;
    }
    return f;
}

int in_number_run(const fcmini_ctx& ctx, int i) {
    return i >= 0 && run_flag_of(ctx, i) == 1;
}

// One segment that is no stop may lie in between, such as a line. With the run at 30, a line at 29
// and plain text at 28, 30 is a start; if 28 also has flag 2, the run merely continues over the
// line break.
int is_source_run_start(const fcmini_ctx& ctx, int i) {
    if (run_flag_of(ctx, i) != 2 || i < 2) return 0;
    int before = i - 1;
    if (!caret_stop_at(ctx, before)) {
        if (i < 3) return 0;
        before = i - 2;
    }
    return run_flag_of(ctx, before) < 1;
}

int is_free_source_run_start(const fcmini_ctx& ctx, int i) {
    return is_source_run_start(ctx, i) && !number_run_before(ctx, i);
}

int is_no_caret(const fcmini_ctx& ctx, int i) {
    return no_caret_of(ctx, i) == 1;
}

int run_flag_is(const fcmini_ctx& ctx, int i, int which) {
    const int f = run_flag_of(ctx, i);
    // The selector differs from the flag values: 0 asks for flag 2, 1 asks for flag 1, and
    // anything else for any flag above 0.
    if (which == 0) return f == 2;
    if (which == 1) return f == 1;
    return f > 0;
}

int number_run_before(const fcmini_ctx& ctx, int i) {
    for (int k = std::min(i, caret_seg_count(ctx) - 1); k > 0; --k) {
        const fseg& s = ctx.segs[size_t(k)];
        if (s.kind == FSEG_FRAME) break;
        if (s.run_flag == 1) return 1;
    }
    return 0;
}

// The nearest stop before i must belong to a source run too, so the first segment of a run does
// not count as inside.
int inside_source_run(const fcmini_ctx& ctx, int i) {
    if (run_flag_of(ctx, i) != 2) return 0;
    for (int k = std::min(i, caret_seg_count(ctx)) - 1; k >= 1; --k)
        if (caret_stop_at(ctx, k)) return run_flag_of(ctx, k) == 2;
    return 0;
}

int is_mark_protected(const fcmini_ctx& ctx, int i) {
    const fseg* s = caret_seg(ctx, i);
    if (!s) return 0;
    return (s->kind == FSEG_LINE && s->line.icon_line == 1) || s->run_flag == 3;
}

int has_run_flag(const fcmini_ctx& ctx, int which) {
    return (which == 1 ? ctx.has_number_runs : ctx.has_source_runs) ? 1 : 0;
}

run_presence caret_run_presence(const fcmini_ctx& ctx) {
    return {ctx.has_number_runs, ctx.has_source_runs};
}

int is_run_admissible(const fcmini_ctx& ctx, int i) {
    return is_run_admissible(ctx, i, caret_run_presence(ctx));
}

// With both kinds of run present, any flagged segment is refused; with numbers alone, only flag 1
// is. With sources alone, flag 2 passes only at the start of the first run: for runs starting at
// 30 and 60 in one frame, 30 gives 1, but 60 gives 0 because the walk back meets the first run.
int is_run_admissible(const fcmini_ctx& ctx, int i, const run_presence& runs) {
    const int f = run_flag_of(ctx, i);
    if (runs.numbers && runs.sources) return f > 0 ? 0 : 1;
    if (runs.sources) {
        if (f != 2 || i < 2) return 1;
        if (!is_source_run_start(ctx, i)) return 0;
        // Only the frame's (or the nested block's) first source run.
        for (int k = i - 1; k > 0; --k) {
            const int32_t kind = ctx.segs[size_t(k)].kind;
            if (kind == FSEG_FRAME || kind == FSEG_NEST) break;
            if (ctx.segs[size_t(k)].run_flag == 2) return 0;
        }
        return 1;
    }
    if (runs.numbers) return f == 1 ? 0 : 1;
    return 1;
}

// LEFT and UP only report whether i is in a number run. RIGHT moves i past flagged segments and
// those that are no stops, needs i to be 0 or more, and can leave it equal to the count, so check
// it before use.
int skip_run_segments(int key, const fcmini_ctx& ctx, int& i) {
    if (key == KEY_LEFT || key == KEY_UP) return in_number_run(ctx, i);
    if (key == KEY_RIGHT) {
        const int n = caret_seg_count(ctx);
        while (i < n && (ctx.segs[size_t(i)].run_flag > 0 || !is_caret_stop_kind(ctx.segs[size_t(i)].kind)))
            ++i;
    }
    return 1;
}

int jidori_kind(const fcmini_ctx& ctx, int i, int& kind) {
    kind = 0;
    const fseg* s = caret_seg(ctx, i);
    if (!s) return 0;
    if (s->kind == FSEG_JIDORI) {
        kind = 1;
    } else if (s->kind == FSEG_CHAR && s->chr.object_link >= 1) {
        // Kind 3 is the paragraph-end mark right behind a run's last character; the link is then
        // read from i - 1.
        kind = 2;
    } else if (i >= 2 && s->kind == FSEG_CHAR && caret_code(*s) == kParaEndMark) {
        const fseg& prev = ctx.segs[size_t(i - 1)];
        if (prev.kind == FSEG_CHAR && prev.chr.object_link >= 1) kind = 3;
    }
    return kind;
}

int jidori_segment_of(const fcmini_ctx& ctx, int i) {
    int k = 0;
    switch (jidori_kind(ctx, i, k)) {
        case 1:
            return i;
        case 2:
            return ctx.segs[size_t(i)].chr.object_link;
        case 3:
            return ctx.segs[size_t(i - 1)].chr.object_link;
        default:
            return -1;
    }
}

void set_caret_jump_flag(int flag) {
    g_jump_flag = flag != 0 ? 1 : 0;
}

int caret_jump_flag() {
    return g_jump_flag;
}

// The result is exclusive: the next line, frame or end, or the segment count. Callers scan from
// line + 1 up to it.
int line_scan_end(const fcmini_ctx& ctx, int line) {
    const int n = caret_seg_count(ctx);
    int i = std::max(line + 1, 0);
    for (; i < n; ++i) {
        const int32_t k = fseg_base_kind(ctx.segs[size_t(i)].kind);
        if (k == FSEG_LINE || k == FSEG_FRAME || k == FSEG_END || k == FSEG_ARRAY_END) break;
    }
    return i;
}

int line_first_real_stop(const fcmini_ctx& ctx, int line) {
    const int end = line_scan_end(ctx, line);
    for (int i = line + 1; i < end; ++i) {
        const fseg& s = ctx.segs[size_t(i)];
        if (s.line_index != line || !is_caret_stop_kind(s.kind) || s.no_caret == 1 || s.line_obj_attr > 0)
            continue;
        // The TAB, or "*" and TAB, behind the marks of a problem number.
        const int32_t code = caret_code(s);
        if (code == u'\t' && no_caret_of(ctx, i - 1) == 1) continue;
        if (code == u'\t' && caret_code_at(ctx, i - 1) == u'*' && no_caret_of(ctx, i - 2) == 1) continue;
        if (code == u'*' && no_caret_of(ctx, i - 1) == 1 && caret_code_at(ctx, i + 1) == u'\t') continue;
        return i;
    }
    return -1;
}

// Frames with another owner_frame are passed over, so nested content between i and its own frame
// does not mislead the walk.
int frame_of_segment(const fcmini_ctx& ctx, int i) {
    const fseg* s = caret_seg(ctx, i);
    if (!s) return -1;
    for (int k = i; k > 0; --k) {
        const fseg& f = ctx.segs[size_t(k)];
        if (f.kind == FSEG_FRAME && f.owner_frame == s->owner_frame) return k;
    }
    return -1;
}

// The steps run in order, each on the s left by the one before. With marks at 20 and 21, "*" at 22
// and TAB at 23, a start at 20 is carried to 22 by the first loop and to 24 by the last test. With
// the TAB at 22 instead, the result is 23.
int correct_problem_mark(const fcmini_ctx& ctx, int s) {
    const int n = caret_seg_count(ctx);
    while (s < n - 1 && (no_caret_of(ctx, s) == 1 || !caret_stop_at(ctx, s)))
        ++s;
    // The first loop can halt on the last segment even if it is no stop; this one then backs up to
    // a stop.
    while (s > 0 && !caret_stop_at(ctx, s))
        --s;
    auto forward = [&](int by) { s = std::min(s + by, n - 1); };
    if (s > 0 && no_caret_of(ctx, s - 1) == 1 &&
        (caret_code_at(ctx, s - 1) == u'A' || caret_code_at(ctx, s - 1) == u'B'))
        forward(2);
    if (s > 0 && caret_code_at(ctx, s) == u'\t' &&
        (no_caret_of(ctx, s - 1) == 1 || caret_code_at(ctx, s - 1) == u'*'))
        forward(1);
    if (s > 0 && no_caret_of(ctx, s - 1) == 1 && caret_code_at(ctx, s) == u'*') forward(2);
    return s;
}
