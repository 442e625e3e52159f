#include "main/view/recompose_utils.h"

#include <algorithm>

#include "main/compose/frame_types.h"

int OrderIndexPair(int a, int b, int& low, int& high, int side_a, int side_b) {
    low = high = -1;
    if (a == -1 || b == -1) return -1;
    if (a == b) {
        low = high = a;
    } else {
        low = std::min(a, b);
        high = std::max(a, b);
        if (side_a == side_b) --high;
    }
    return low == -1 || high == -1 ? -1 : 0;
}

int OrderSelectionEnds(int a, int b, int side_b, int side_a, int count, int& low, int& high, int& low_side,
                       int& high_side) {
    if (a < 0 || side_a < 1 || side_b < 1) return 0;
    const int ea = side_a == 2 ? a + 1 : a, eb = side_b == 2 ? b + 1 : b;
    const int lo = std::min(ea, eb), hi = std::max(ea, eb);
    if (lo >= count || hi >= count) return 0;
    low = lo;
    high = hi;
    low_side = high_side = 1;
    return 1;
}

int OrderSelectionAtFlaggedRuns(fcmini_ctx& ctx) {
    caret_pos& anchor = ctx.anchor_rec;
    caret_pos& caret = ctx.caret_rec;
    if (anchor.seg <= -1 || caret_anchor_empty(anchor)) return 1;
    auto flagged = [&](int i) {
        const fseg* s = caret_seg(ctx, i);
        return s && (s->run_flag == 1 || s->run_flag == 2);
    };
    if (!flagged(caret.seg) && !flagged(anchor.seg)) return 1;
    int low = 0, high = 0, ls = 0, hs = 0;
    if (OrderSelectionEnds(anchor.seg, caret.seg, caret.side, anchor.side, caret_seg_count(ctx), low, high, ls, hs) ==
            0 ||
        caret.seg < 0)
        return 0;
    put_caret_on(caret, ctx, low, 1);
    put_caret_on(anchor, ctx, high, 1);
    return 1;
}

int SelectionSpansLines(const fcmini_ctx& ctx) {
    const caret_pos& a = ctx.anchor_rec;
    const caret_pos& c = ctx.caret_rec;
    if (caret_anchor_empty(a) || (a.x == c.x && a.y == c.y)) return 0;
    if (a.seg < 0 || c.seg < 0 || a.side < 1 || c.side < 1) return 0;
    int lo = a.side == 2 ? a.seg + 1 : a.seg, hi = c.side == 2 ? c.seg + 1 : c.seg;
    if (lo > hi) std::swap(lo, hi);
    const int n = caret_seg_count(ctx);
    if (lo >= n || hi >= n) return 0;
    if (hi > 0 && ctx.segs[size_t(hi - 1)].kind == FSEG_LINE) --hi;
    if (lo >= hi) return 0;
    const int32_t line = ctx.segs[size_t(lo)].line_index;
    for (int k = lo; k < hi; ++k)
        if (ctx.segs[size_t(k)].line_index != line) return 1;
    return 0;
}

int FindSqueezedOwner(int index, const fcmini_ctx& ctx, int& owner) {
    const fseg* s = caret_seg(ctx, index);
    if (!s) return 0;
    if (s->kind == FSEG_CHAR && s->anchor > 0 && caret_kind_is(ctx, s->anchor, FSEG_NEST)) {
        owner = index;
        return 1;
    }
    const int f = frame_at_or_before(ctx, index);
    if (f <= 1) return 0;
    const fseg& head = ctx.segs[size_t(f - 1)];
    // An enclosed character's layout is squeezed into its owner (`enc_flag`).
    if (head.kind == FSEG_NEST && head.nest.enc_flag == 1 && caret_seg(ctx, head.nest.object_index)) {
        owner = head.nest.object_index;
        return 1;
    }
    return 0;
}

int IsFrameAfterNestedHead(const fcmini_ctx& ctx, int i) {
    const int f = frame_at_or_before(ctx, std::max(i, 0));
    return f >= 1 && caret_kind_is(ctx, f - 1, FSEG_NEST) ? 1 : 0;
}

int next_caret_stop(const fcmini_ctx& ctx, int i) {
    const int n = caret_seg_count(ctx);
    for (int k = i + 1; k < n; ++k) {
        const int32_t kind = ctx.segs[size_t(k)].kind;
        if (kind == FSEG_END || kind == FSEG_ARRAY_END) return -1;
        if (is_caret_stop_kind(kind)) return k;
    }
    return -1;
}

void put_caret_on(caret_pos& r, const fcmini_ctx& ctx, int s, int side) {
    const fseg* seg = caret_seg(ctx, s);
    if (!seg) return;
    r.seg = s;
    r.seg_copy = *seg;
    r.x = seg->drawn_x;
    r.y = seg->drawn_y;
    r.height = seg->drawn_h > 0 ? seg->drawn_h : kDefaultCaretHeight;
    r.side = side;
}

int in_hidden_group(const fcmini_ctx& ctx, int i, int explanations_hidden, int answers_hidden) {
    const int f = find_block_frame(ctx, i);
    if (f <= 0) return 0;
    const int32_t t = ctx.segs[size_t(f)].frame.frame_type;
    return (explanations_hidden && is_explanation_frame(t)) || (answers_hidden && is_answer_frame(t)) ? 1 : 0;
}

int first_text_after_title(const fcmini_ctx& ctx) {
    const int n = caret_seg_count(ctx);
    int k = 1;
    for (; k < n; ++k) {
        const fseg& s = ctx.segs[size_t(k)];
        if (s.kind == FSEG_FRAME && is_title_or_all_answers(s.frame.frame_type)) break;
    }
    for (; k < n; ++k)
        if (is_caret_stop_kind(ctx.segs[size_t(k)].kind)) return k;
    return -1;
}

int ApplyHiddenFrameRule(fcmini_ctx& ctx, int explanations_hidden, int answers_hidden) {
    const bool caret_hidden = in_hidden_group(ctx, ctx.caret_rec.seg, explanations_hidden, answers_hidden);
    const bool anchor_hidden = !caret_anchor_empty(ctx.anchor_rec) &&
                               in_hidden_group(ctx, ctx.anchor_rec.seg, explanations_hidden, answers_hidden);
    if (!caret_hidden && !anchor_hidden) return 0;
    const int target = first_text_after_title(ctx);
    if (target < 0) return 0;
    ctx.anchor_rec = caret_pos();
    ctx.caret_rec = caret_pos();
    put_caret_on(ctx.caret_rec, ctx, target, 1);
    return 1;
}

int PlaceCaretInNextTextBlock(fcmini_ctx& ctx) {
    if (ctx.caret_rec.seg <= 0) return 0;
    const int n = caret_seg_count(ctx);
    const int f = frame_at_or_before(ctx, ctx.caret_rec.seg);
    const int32_t t = f > 0 ? ctx.segs[size_t(f)].frame.frame_type : 0;
    if (t != FRAME_PTHEADER && t != FRAME_NOMBRE && t != FRAME_ZENKAITO) {
        for (int k = 0; k < n; ++k)
            if (ctx.segs[size_t(k)].caret_mark == 1) return 0;
    }
    int k = ctx.caret_rec.seg;
    for (; k < n; ++k)
        if (ctx.segs[size_t(k)].kind == FSEG_FRAME && ctx.segs[size_t(k)].frame.frame_type == FRAME_TEXT) break;
    for (; k < n; ++k) {
        if (ctx.segs[size_t(k)].kind == FSEG_CHAR) {
            ctx.segs[size_t(k)].caret_mark = 1;
            ctx.view_caret_marks.push_back(k);
            put_caret_on(ctx.caret_rec, ctx, k, 2);
            return 1;
        }
    }
    return 0;
}

int RepairBoxSelection(fcmini_ctx& ctx) {
    caret_pos& c = ctx.caret_rec;
    caret_pos& a = ctx.anchor_rec;
    const int ci = c.side == 2 ? c.seg + 1 : c.seg, ai = a.side == 2 ? a.seg + 1 : a.seg;
    const int start = std::min(ci, ai);
    if (start <= 0) return 0;
    int line = start;
    while (line > 0 && !caret_kind_is(ctx, line, FSEG_LINE)) --line;
    if (line <= 0) return 0;
    const int n = caret_seg_count(ctx);
    int end = line + 1;
    while (end < n && ctx.segs[size_t(end)].kind != FSEG_END) ++end;
    if (end >= n) return 0;
    const caret_pos old_c = c, old_a = a;
    bool caret_done = false, anchor_done = false;
    auto matches = [&](const fseg& s, const caret_pos& r) {
        if (s.kind != r.seg_copy.kind) return false;
        return r.side == 1 ? s.x == r.seg_copy.x : s.x > r.seg_copy.x;
    };
    for (int s = line + 1; s < end; ++s) {
        const fseg& seg = ctx.segs[size_t(s)];
        if (!caret_done && matches(seg, old_c) && s > 0) {
            put_caret_on(c, ctx, s, 1);
            caret_done = true;
        }
        if (!anchor_done && matches(seg, old_a) && s > 0) {
            put_caret_on(a, ctx, s, 1);
            anchor_done = true;
        }
    }
    return 0;
}
