// Stepping into a boxed text (kakomi) by the arrow keys.
#include "main/compose/caret_nav.h"

namespace {

bool is_paragraph_mark(const fseg& s) {
    return s.kind == FSEG_CHAR && s.chr.codes[0] == kParaEndMark;
}

}  // namespace

int EnterBoxAtCaret(caret_pos& r, const fcmini_ctx& ctx, int direction) {
    if (!caret_anchor_empty(ctx.anchor_rec)) return 0;
    const int n = caret_seg_count(ctx);
    if (ctx.caret_rec.seg > n) return 0;
    const int at = ctx.caret_rec.side == 2 ? ctx.caret_rec.seg + 1 : ctx.caret_rec.seg;
    const fseg* box = caret_seg(ctx, at);
    if (!box || box->kind != FSEG_BOX || box->drawn_x + box->drawn_w < ctx.caret_rec.x) return 0;
    if (box->anchor >= n) return 0;

    // The box's text is the nested layout its `anchor` names; a stop that
    // heads a nested layout of its own is passed by into that layout. The
    // walk is bounded by the array size against looping links.
    int j = box->anchor;
    for (int steps = 0; steps <= n && j >= 0 && j < n; ++steps) {
        const fseg& s = ctx.segs[size_t(j)];
        if (s.kind == FSEG_END) return 1;
        if (is_caret_stop_kind(s.kind) && s.no_caret != 1) {
            if (s.anchor > 0) {
                j = s.anchor;
                continue;
            }
            if (direction == CARET_RIGHT) {
                caret_place(r, ctx, j, 1);
                return 1;
            }
            if (!is_paragraph_mark(s)) caret_place(r, ctx, j, 2);
        }
        ++j;
    }
    return 0;
}
