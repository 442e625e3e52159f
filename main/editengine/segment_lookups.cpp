/*
 * Answers where a character, an object or a table cell sits by walking the composed segments by
 * index, without changing the context. GetSegmentObjectKind classifies one position;
 * FindObjectSegment turns it into the object's segment, GetObjectFrameKind looks at what stands
 * before the frame around that, and FindObjectOwnerFrame goes on to the worksheet frame.
 * CaretTouchesObject and SelectionHasObject put the selection's ends in order before they look
 * between them. Some functions report none as 0 and others as -1, so a caller must test for the
 * value of the one it calls.
 */
#include "main/editengine/segment_lookups.h"

#include <algorithm>

#include "main/compose/caret_stops.h"
#include "main/compose/selection_order.h"
#include "main/editengine/segment_fields.h"

namespace {

const fseg* seg_at(const fcmini_ctx& ctx, int i) {
    return caret_seg(ctx, i);
}

// The nearest frame segment at or before i, walking no lower than index 1;
// 0 when there is none.
int frame_back_from(const fcmini_ctx& ctx, int i) {
    for (int k = i; k >= 1; --k)
        if (caret_kind_is(ctx, k, FSEG_FRAME)) return k;
    return 0;
}

}  // namespace

int FindSegmentByCharId(const fcmini_ctx& ctx, int32_t frame, int32_t moji, int side) {
    const int n = caret_seg_count(ctx);
    if (frame < 1 || moji < 1 || side < 1 || n < 1) return 0;
    // Side 2 steps on by one but stays inside the array: with n = 10 a match at 4 gives 5, while a
    // match at 9 stays 9.
    auto found = [&](int i) { return side == 2 && i + 1 < n ? i + 1 : i; };
    auto matches = [&](int i) {
        const fseg* s = caret_seg(ctx, i);
        return s && s->moji_id == moji && seg_frame_id(*s) == frame;
    };
    // A moji-id names one segment of its frame, and the view names its
    // characters from the segments at its caret and anchor: look there first.
    for (int hint : {ctx.caret_rec.seg, ctx.anchor_rec.seg})
        for (int i = hint - 1; i <= hint + 1; ++i)
            if (i >= 0 && matches(i)) return found(i);
    for (int i = 0; i < n; ++i)
        if (matches(i)) return found(i);
    return 0;
}

int FindSegmentBeforeChar(int32_t frame, const fcmini_ctx& ctx, int32_t moji, int side) {
    // Looked up with side 1 whatever the caller's side is, so side 2 gives the character's own
    // segment here, not the one after it as in FindSegmentByCharId.
    const int i = FindSegmentByCharId(ctx, frame, moji, 1);
    if (side != 1 || moji < 2 || i <= 0) return i;
    const int before = FindSegmentByCharId(ctx, frame, moji - 1, 1);
    return before > 0 ? before : i;
}

int GetSegmentObjectKind(const fcmini_ctx& ctx, int index) {
    const fseg* s = seg_at(ctx, index);
    if (!s) return -1;
    if (s->kind == FSEG_JIDORI) return 1;
    if (s->kind != FSEG_CHAR) return -1;
    if (seg_object_link(*s) > 0) return 2;
    // The link test comes first, so a mark that itself carries a link is kind 2; the bound of 2
    // keeps the segment before it at index 1 or higher.
    if (index >= 2 && seg_is_para_end(*s)) {
        const fseg& prev = ctx.segs[size_t(index - 1)];
        if (prev.kind == FSEG_CHAR && seg_object_link(prev) > 0) return 3;
    }
    return -1;
}

int IsCaretAtObject(const fcmini_ctx& ctx, int index, int side) {
    if (side < 0) return 0;
    const int kind = GetSegmentObjectKind(ctx, index);
    // In a run of two characters the first gives 0 at side 1 and 1 at side 2, the second the
    // reverse; side 0 gives 1 on both.
    if (kind == 2) {
        const fseg& s = ctx.segs[size_t(index)];
        if (side == 1) return seg_object_before(s) < 1 ? 1 : 0;
        if (side == 2) return seg_object_after(s) < 1 ? 1 : 0;
        return 1;
    }
    return kind == 3 && side == 1 ? 1 : 0;
}

int CaretTouchesObject(const fcmini_ctx& ctx) {
    const caret_pos& a = ctx.anchor_rec;
    const caret_pos& c = ctx.caret_rec;
    const bool anchor_unset = a.seg <= 0 && a.side <= 0;
    if (anchor_unset || caret_same_place(a, c)) {
        if (c.seg <= 0) return 0;
        return GetSegmentObjectKind(ctx, selection_position(c.seg, c.side)) != -1 ? 1 : 0;
    }
    int first = 0, last = 0;
    if (!order_selection_ends(a.seg, a.side, c.seg, c.side, first, last)) return 0;
    const int n = caret_seg_count(ctx);
    if (first >= n || last >= n) return 0;
    // The ends are classified on their own because a linked character or the mark behind a run
    // counts even when the run's segment lies outside the span.
    if (GetSegmentObjectKind(ctx, first) != -1 || GetSegmentObjectKind(ctx, last) != -1) return 1;
    return span_holds_kind(ctx, first, last, FSEG_JIDORI);
}

int FindObjectSegment(const fcmini_ctx& ctx, int index) {
    const int kind = GetSegmentObjectKind(ctx, index);
    if (kind == 1) return index;
    if (kind != 2 && kind != 3) return -1;
    // A linked character answers on the first step with its own link; the mark has none and takes
    // the link of the character before it.
    for (int k = index; k >= 1; --k) {
        const fseg& s = ctx.segs[size_t(k)];
        if (s.kind == FSEG_LINE) break;
        if (s.kind == FSEG_CHAR && seg_object_link(s) > 0) return seg_object_link(s);
    }
    return -1;
}

int GetObjectFrameKind(const fcmini_ctx& ctx, int index, int& out) {
    const int object = FindObjectSegment(ctx, index);
    if (object < 1) return 0;
    const int frame = frame_back_from(ctx, object);
    if (frame < 1) return 0;
    // The segment directly in front of a frame tells whose content the frame holds; with neither a
    // cell nor a nested block there, the frame itself is the answer.
    const fseg* before = seg_at(ctx, frame - 1);
    if (before && before->kind == FSEG_CELL) {
        out = frame - 1;
        return 9;
    }
    if (before && before->kind == FSEG_NEST) {
        out = frame - 1;
        const fseg* linked = seg_at(ctx, seg_nest_link(*before));
        return linked ? linked->kind : 0;
    }
    out = frame;
    return 2;
}

int FindObjectOwnerFrame(const fcmini_ctx& ctx, int index, int& out) {
    int at = 0;
    out = -1;
    const int kind = GetObjectFrameKind(ctx, index, at);
    if (kind == 2) {
        out = seg_frame_type(ctx.segs[size_t(at)]) > 0 ? at : -1;
    } else if (kind == 9 || kind == FSEG_BOX) {
        // The content of a cell or a box stands before its block's lines:
        // the block frame is found from the table or box that holds it.
        const int f = find_block_frame(ctx, FindObjectSegment(ctx, index));
        const fseg* frame = caret_seg(ctx, f);
        out = f > 0 && frame && seg_frame_type(*frame) > 0 ? f : -1;
    }
    return out;
}

int IsObjectSelectionRange(const fcmini_ctx& ctx, int p, int q) {
    if (q <= 0) return 0;
    if (p <= 0) {
        if (GetSegmentObjectKind(ctx, q) != 2) return 0;
    } else if (p - q == 1 || q - p == 1) {
        if (!caret_kind_is(ctx, q, FSEG_JIDORI)) return 0;
        int at = 0;
        return GetObjectFrameKind(ctx, q, at) == FSEG_BOX ? 1 : 0;
    } else {
        const int kq = GetSegmentObjectKind(ctx, q), kp = GetSegmentObjectKind(ctx, p);
        if ((kq != 2 && kq != 3) || (kp != 2 && kp != 3)) return 0;
    }
    const int object = FindObjectSegment(ctx, q);
    if (!caret_kind_is(ctx, object, FSEG_JIDORI)) return 0;
    int at = 0;
    return GetObjectFrameKind(ctx, object, at) == FSEG_BOX ? 1 : 0;
}

int SelectionHasObject(const fcmini_ctx& ctx, int a_index, int a_side, int b_index, int b_side) {
    if (a_index < 1 || b_index < 1 || a_side < 1 || b_side < 1) return 0;
    int first = 0, last = 0;
    order_selection_ends(a_index, a_side, b_index, b_side, first, last);
    // A selection of just one boxed object counts as holding none, so this is asked before the
    // scan can report that object.
    if (first == last || IsObjectSelectionRange(ctx, last, first)) return 0;
    const int to = std::min(last, caret_seg_count(ctx));
    // The end is exclusive: first 12 and last 15 look at 12, 13 and 14.
    for (int k = first; k < to; ++k) {
        const fseg& s = ctx.segs[size_t(k)];
        if (s.kind == FSEG_JIDORI || (s.kind == FSEG_CHAR && seg_object_link(s) > 0)) return 1;
    }
    return 0;
}

int IsInTableCell(const fcmini_ctx& ctx, int index, int& cell) {
    const int n = caret_seg_count(ctx);
    // Each round climbs one nested block; the limit on rounds ends the walk even if links lead in
    // a circle.
    for (int steps = 0; steps <= n; ++steps) {
        const fseg* s = seg_at(ctx, index);
        if (index <= 0 || !s || !is_caret_stop_kind(s->kind)) return 0;
        const int frame = frame_back_from(ctx, index);
        if (frame < 1 || seg_frame_type(ctx.segs[size_t(frame)]) > 0) return 0;
        const fseg* before = seg_at(ctx, frame - 1);
        if (!before) return 0;
        if (before->kind == FSEG_CELL) {
            cell = frame - 1;
            return 1;
        }
        if (before->kind != FSEG_NEST) return 0;
        // For a character in a box inside a cell, the first round moves to the segment the box's
        // content is linked to, and the second searches back from there to the cell's frame.
        const int next = seg_nest_link(*before);
        if (next == index) return 0;
        index = next;
    }
    return 0;
}
