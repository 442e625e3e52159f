#include "main/view/caret_model.h"

#include <algorithm>

#include "main/compose/selection_order.h"
#include "main/view/scaled_layouts.h"
#include "main/view/view_state.h"

namespace {

// The line segment an end stands on (the line of its segment); -1 when the
// segment was not drawn on a line.
int line_of(const caret_pos& r, const fcmini_ctx& ctx) {
    const fseg* s = caret_seg(ctx, r.seg);
    if (!s) return -1;
    const fseg* line = caret_seg(ctx, s->line_index);
    return line && line->kind == FSEG_LINE ? s->line_index : -1;
}

// Calls visit (index, segment) on the text-bearing segments of a line in
// array order until it returns true.
template <typename Visit>
void for_line_stops(const fcmini_ctx& ctx, int line, Visit&& visit) {
    if (line < 0) return;
    const int end = line_scan_end(ctx, line);
    for (int i = line + 1; i < end; ++i) {
        const fseg& s = ctx.segs[size_t(i)];
        if (s.line_index == line && is_text_bearing(s.kind) && visit(i, s)) return;
    }
}

// The two ends in document order; later is null when there is no
// selection (an empty first end, or both ends at one place).
struct ordered_ends {
    const caret_pos* earlier;
    const caret_pos* later;
};

ordered_ends order_ends(const caret_pos& a, const caret_pos& b, const fcmini_ctx& ctx) {
    if (caret_anchor_empty(a) || (a.x == b.x && a.y == b.y && a.side == b.side)) return {&b, nullptr};
    const int la = line_of(a, ctx), lb = line_of(b, ctx);
    if (la < lb || (la == lb && a.x < b.x)) return {&a, &b};
    return {&b, &a};
}

// A segment that a problem number's marks are drawn over stands at the
// same x as the mark's neighbour: the selection begins at that neighbour.
int past_overlay(const fcmini_ctx& ctx, int i) {
    const fseg* next = caret_seg(ctx, i + 1);
    if (next && is_text_bearing(next->kind) && next->drawn_x == ctx.segs[size_t(i)].drawn_x &&
        (is_no_caret(ctx, i - 1) || is_no_caret(ctx, i - 2)))
        return i + 1;
    return i;
}

// The first segment of the selection on the earlier end's line.
void first_segment(const caret_pos& e, const fcmini_ctx& ctx, selection_range& out) {
    const int32_t x = e.x;
    const int line = line_of(e, ctx);
    int fallback = -1, first = -1;
    bool found = false;
    const int n = caret_seg_count(ctx);
    for_line_stops(ctx, line, [&](int i, const fseg& s) {
        const int32_t d = s.drawn_x;
        const bool apart = s.line_obj_attr > 0;
        const bool match = (x <= d && !apart) || d + 1 == x || (x <= d && apart && s.kind == FSEG_TABLE);
        if (!match) {
            fallback = i;
            return false;
        }
        if (s.kind != FSEG_TABLE || s.line_obj_attr != 2) {
            first = past_overlay(ctx, i);
            found = true;
            return true;
        }
        // A table taken as one unit is passed over: the selection begins
        // behind it unless a later stop of the line matches.
        int j = i + 1;
        while (j < n) {
            const fseg& t = ctx.segs[size_t(j)];
            if (!(t.line_index == line && is_text_bearing(t.kind)) || t.drawn_x >= x) break;
            ++j;
        }
        first = j;
        found = true;
        return false;
    });
    if (found) {
        out.first_index = first;
        out.first_side = 1;
    } else {
        out.first_index = fallback;
        out.first_side = 2;
    }
}

// The right edge of a stop as the end of a selection compares it: a
// character just before a source run reaches over its spacing.
int32_t selection_right_edge(const fcmini_ctx& ctx, int i) {
    const fseg& s = ctx.segs[size_t(i)];
    int32_t r = s.drawn_x + s.drawn_w;
    const fseg* next = caret_seg(ctx, i + 1);
    if (s.kind == FSEG_CHAR && s.anchor <= 0 && s.run_flag < 1 && next && next->kind == FSEG_CHAR &&
        next->anchor <= 0 && next->run_flag == 2)
        r += s.chr.x_shift;
    return r;
}

bool moves_on_inside(const fseg& s) {
    return s.float_side == 2 &&
           (s.kind == FSEG_TABLE || s.kind == FSEG_IMAGE || s.kind == FSEG_FORMULA || s.kind == FSEG_FIGURE);
}

// The last segment of the selection on the later end's line.
void last_segment(const caret_pos& e, const fcmini_ctx& ctx, selection_range& out) {
    const int32_t x = e.x;
    const bool marks_shown = (ctx.edit_marks & EDIT_MARK_PARAGRAPH) != 0;
    const int n = caret_seg_count(ctx);
    int last = -1, side = 2;
    for_line_stops(ctx, line_of(e, ctx), [&](int i, const fseg& s) {
        const int32_t r = selection_right_edge(ctx, i);
        if (x < r) {
            // The end lies inside this segment.
            if (s.line_obj_attr < 1 || (s.kind == FSEG_TABLE && s.line_obj_attr == 1)) {
                if (last < 0) {
                    last = i;
                    side = 1;
                }
            } else if (moves_on_inside(s)) {
                last = i;
                side = 1;
                for (int j = i + 1; j < n; ++j) {
                    const fseg& t = ctx.segs[size_t(j)];
                    if (t.kind == FSEG_PEN || t.kind == FSEG_COLUMN_RULE) continue;
                    const int32_t right = t.drawn_x + t.drawn_w;
                    if (x <= right) {
                        last = j;
                        side = x < right ? 1 : 2;
                        break;
                    }
                }
            } else {
                last = i;
                side = 1;
            }
            return true;
        }
        last = i;
        side = 2;
        return !marks_shown && r == x;
    });
    out.last_index = last;
    out.last_side = side;
}

// The ends ordered by segment index: the later is the one with the larger.
void ends_by_index(const caret_pos& a, const caret_pos& b, int& earlier, int& later) {
    earlier = std::min(a.seg, b.seg);
    later = std::max(a.seg, b.seg);
}

}  // namespace

selection_range NormalizeSelection(const caret_pos& a, const caret_pos& b, const fcmini_ctx& ctx) {
    selection_range out;
    if (caret_seg_count(ctx) < 1) return out;
    const ordered_ends ends = order_ends(a, b, ctx);
    int table = 0;
    if (ends.later && IsSingleTableSelection(*ends.earlier, *ends.later, ctx, table)) {
        out.first_index = out.last_index = table;
        out.first_side = out.last_side = 1;
        return out;
    }
    first_segment(*ends.earlier, ctx, out);
    if (ends.later) last_segment(*ends.later, ctx, out);
    return out;
}

selection_range NormalizeTypedSelection(const caret_pos& a, const caret_pos& b, int split_caret,
                                        const fcmini_ctx& ctx) {
    selection_range out;
    if (caret_seg_count(ctx) < 1) return out;
    if (a.x == b.x && a.y == b.y && a.side != b.side && split_caret == 1) {
        out.first_index = out.last_index = a.seg;
        out.first_side = 1;
        out.last_side = 2;
        return out;
    }
    const ordered_ends ends = order_ends(a, b, ctx);
    // Stops before the end's x, and objects set apart from the flow, are
    // passed at both ends.
    auto passed = [](const fseg& s, int32_t x) { return s.drawn_x < x || s.line_obj_attr > 0; };
    int fallback = -1;
    for_line_stops(ctx, line_of(*ends.earlier, ctx), [&](int i, const fseg& s) {
        if (passed(s, ends.earlier->x)) {
            fallback = i;
            return false;
        }
        out.first_index = past_overlay(ctx, i);
        out.first_side = 1;
        return true;
    });
    if (out.first_index < 0) {
        out.first_index = fallback;
        out.first_side = 2;
    }
    if (!ends.later) return out;
    int last_passed = -1, other = -1;
    for_line_stops(ctx, line_of(*ends.later, ctx), [&](int i, const fseg& s) {
        if (passed(s, ends.later->x)) {
            last_passed = i;
            return false;
        }
        other = i;
        return true;
    });
    if (last_passed >= 0) {
        out.last_index = last_passed;
        out.last_side = 2;
    } else if (other >= 0) {
        out.last_index = other;
        out.last_side = 1;
    }
    return out;
}

int IsSingleTableSelection(const caret_pos& a, const caret_pos& b, const fcmini_ctx& ctx, int& index) {
    if (caret_anchor_empty(a) || caret_anchor_empty(b) || (a.x == b.x && a.y == b.y && a.side == b.side))
        return 0;
    const int lo = std::min(caret_order(a), caret_order(b)), hi = std::max(caret_order(a), caret_order(b));
    const fseg* t = caret_seg(ctx, lo);
    if (!t || t->kind != FSEG_TABLE || t->line_obj_attr != 2) return 0;
    for (int k = lo + 1; k < hi; ++k)
        if (!IsOverlaySegment(k, ctx)) return 0;
    index = lo;
    return 1;
}

int IsOverlaySegment(int i, const fcmini_ctx& ctx) {
    if (i < 0 || !caret_seg(ctx, i)) return 0;
    if (is_no_caret(ctx, i)) return 1;
    const int32_t code = caret_code_at(ctx, i);
    if (is_no_caret(ctx, i - 1)) {
        if (code == u'\t') return 1;
        if (code == u'*') {
            // A "*" after the closing bracket of the number.
            switch (caret_code_at(ctx, i - 1)) {
                case 0x3011:
                case 0xFF3D:
                case 0xFF09:
                case 0x3015:
                case 0x300B:
                case u')':
                case u']':
                    return 1;
                default:
                    return 0;
            }
        }
    }
    return is_no_caret(ctx, i - 2) && caret_code_at(ctx, i - 1) == u'*' && code == u'\t' ? 1 : 0;
}

int IsCharUnderRule(const fcmini_ctx& ctx, int index, int side) {
    const fseg* s = caret_seg(ctx, index);
    if (!s) return 0;
    const int line = s->line_index;
    const fseg* l = caret_seg(ctx, line);
    if (!l || l->kind != FSEG_LINE) return 0;
    // The underlines of a line follow its line segment.
    const int end = line_scan_end(ctx, line);
    for (int k = line + 1; k < end; ++k) {
        const fseg& rule = ctx.segs[size_t(k)];
        if (rule.kind != FSEG_PEN) continue;
        const int32_t x0 = rule.x, x1 = rule.x + rule.width;
        if (x0 <= s->x && (side == 1 ? s->x <= x1 : s->x < x1)) return 1;
    }
    return 0;
}

int32_t GetLineAlign(const fcmini_ctx& ctx, int index) {
    const fseg* s = caret_seg(ctx, index);
    if (!s) return 0;
    const fseg* line = caret_seg(ctx, s->line_index);
    return line && line->kind == FSEG_LINE ? line->line.align_used : 0;
}

int GetVerticalPosition(const fcmini_ctx& ctx, int index) {
    const fseg* s = caret_seg(ctx, index);
    if (!s || s->kind != FSEG_CHAR || caret_code(*s) == kParaEndMark) return 0;
    return s->chr.shift_y < 0 ? 1 : s->chr.shift_y > 0 ? 2 : 0;
}

int SelectionContainsKind(const fcmini_ctx& ctx, int32_t kind, const caret_pos& anchor,
                          const caret_pos& caret) {
    const selection_range sel = NormalizeSelection(anchor, caret, ctx);
    if (sel.last_index < 0 || sel.last_index == sel.first_index) {
        const fseg* s = caret_seg(ctx, sel.first_index);
        return s && s->kind == kind ? 0 : -1;
    }
    const int from = selection_position(sel.first_index, sel.first_side);
    const int to = selection_position(sel.last_index, sel.last_side);
    return span_holds_kind(ctx, from, to, kind) ? 0 : -1;
}

int GetSelectionCellState(const fcmini_ctx& ctx, const caret_pos& a, const caret_pos& b) {
    int earlier = 0, later = 0;
    ends_by_index(a, b, earlier, later);
    const int f = frame_at_or_before(ctx, later);
    if (f < 1) return -1;
    const fseg& before = ctx.segs[size_t(f - 1)];
    if (f > earlier) return before.kind == FSEG_CELL && earlier < f - 1 ? 0 : -1;
    // No frame between the ends: the frame that holds both decides.
    return before.kind == FSEG_CELL ? 0 : -1;
}

int GetSelectionNestedHead(const fcmini_ctx& ctx, const caret_pos& a, const caret_pos& b) {
    int earlier = 0, later = 0;
    ends_by_index(a, b, earlier, later);
    int f = frame_at_or_before(ctx, later);
    if (f <= earlier) f = frame_at_or_before(ctx, earlier);
    const fseg* head = caret_seg(ctx, f - 1);
    return f >= 1 && head && head->kind == FSEG_NEST ? f - 1 : -1;
}
