#include "main/view/doc_area_draw.h"

#include <algorithm>

#include "main/compose/caret_stops.h"
#include "main/compose/frame_types.h"
#include "main/view/caret_model.h"
#include "main/view/rules.h"
#include "main/view/scaled_layouts.h"

namespace {

bool on_page(const fseg& s, int page) {
    return s.view_mark == page && s.drawn_w >= 0 && s.drawn_h > 0;
}

bool has_selection(const fcmini_ctx& ctx) {
    const caret_pos& a = ctx.anchor_rec;
    return !caret_anchor_empty(a) && (a.x != ctx.caret_rec.x || a.y != ctx.caret_rec.y);
}

// The cells of one table holding the two ends, or -1.
int common_table(const fcmini_ctx& ctx) {
    const int ca = content_cell_of(ctx, ctx.anchor_rec.seg), cc = content_cell_of(ctx, ctx.caret_rec.seg);
    if (ca < 0 || cc < 0 || ca == cc) return -1;
    const int32_t ta = ctx.segs[size_t(ca)].cell.table_index, tc = ctx.segs[size_t(cc)].cell.table_index;
    return ta == tc ? ta : -1;
}

}  // namespace

std::vector<area_rect> SelectionHighlightRects(const fcmini_ctx& ctx, int page) {
    std::vector<area_rect> rects;
    if (!has_selection(ctx)) return rects;
    const int table = common_table(ctx);
    if (table > 0) {
        const int caret_cell = content_cell_of(ctx, ctx.caret_rec.seg);
        for_each_table_cell(ctx, ctx.segs[size_t(table)], [&](int k, const fseg& cell) {
            if (cell.cell_selected == 1 && on_page(cell, page))
                rects.push_back({cell.drawn_x, cell.drawn_y, cell.drawn_x + cell.drawn_w, cell.drawn_y + cell.drawn_h,
                                 k == caret_cell ? kCaretCellColour : kSelectionColour});
            return false;
        });
        return rects;
    }
    const selection_range sel = NormalizeSelection(ctx.anchor_rec, ctx.caret_rec, ctx);
    if (sel.first_index < 0 || sel.last_index < sel.first_index) return rects;
    const int from = sel.first_index + (sel.first_side == 2 ? 1 : 0);
    const int to = sel.last_index + (sel.last_side == 2 ? 1 : 0);  // exclusive
    const bool across_frames = find_block_frame(ctx, from) != find_block_frame(ctx, std::max(from, to - 1));
    area_rect cur{};
    bool open = false;
    int32_t line = -1;
    auto flush = [&] {
        if (open) rects.push_back(cur);
        open = false;
    };
    const int n = caret_seg_count(ctx);
    const int depth0 = caret_seg(ctx, from) ? ctx.segs[size_t(std::min(from, n - 1))].nest_depth : 0;
    for (int i = std::max(from, 0); i < std::min(to, n); ++i) {
        const fseg& s = ctx.segs[size_t(i)];
        if (across_frames && s.nest_depth > depth0) continue;  // nested layouts and cells: taken with their owner
        if (!is_text_bearing(s.kind) && s.kind != FSEG_TABLE) continue;
        if (s.line_obj_attr > 0 && s.kind != FSEG_TABLE) continue;  // set apart from the text flow
        if (s.kind == FSEG_IMAGE && s.owner_frame == 0) continue;
        if (!on_page(s, page)) continue;
        if (IsOverlaySegment(i, ctx) || s.line_index != line) {
            flush();
            line = s.line_index;
        }
        const area_rect r{s.drawn_x, s.drawn_y, s.drawn_x + s.drawn_w, s.drawn_y + s.drawn_h, kSelectionColour};
        if (!open) {
            cur = r;
            open = true;
        } else {
            cur.left = std::min(cur.left, r.left);
            cur.top = std::min(cur.top, r.top);
            cur.right = std::max(cur.right, r.right);
            cur.bottom = std::max(cur.bottom, r.bottom);
        }
    }
    flush();
    return rects;
}

std::vector<area_rect> ObjectMarkerRects(const fcmini_ctx& ctx, int page) {
    std::vector<area_rect> rects;
    const int n = caret_seg_count(ctx);
    auto is_part = [](int32_t kind) { return kind == FSEG_FORMULA || kind == FSEG_FIGURE || kind == FSEG_IMAGE; };
    auto mark = [&](int i) {
        const fseg* s = caret_seg(ctx, i);
        if (!s || !is_part(s->kind) || !on_page(*s, page)) return;
        const int box = find_enclosing_cell(i, ctx);
        if (box > 0 && caret_kind_is(ctx, box, FSEG_BOX)) return;  // inside a character box
        rects.push_back({s->drawn_x, s->drawn_y + s->drawn_h, s->drawn_x + s->drawn_w, s->drawn_y + s->drawn_h,
                         kObjectMarkerColour});
    };
    if (ctx.caret_rec.seg <= 0 || n == 0) return rects;
    if (!has_selection(ctx)) {
        mark(ctx.caret_rec.side == 1 ? ctx.caret_rec.seg - 1 : ctx.caret_rec.seg);
        return rects;
    }
    const selection_range sel = NormalizeSelection(ctx.anchor_rec, ctx.caret_rec, ctx);
    const int from = sel.first_index + (sel.first_side == 2 ? 1 : 0);
    const int to = sel.last_index + (sel.last_side == 2 ? 1 : 0);
    for (int i = std::max(from, 0); i < std::min(to, n); ++i) {
        const int cell = content_cell_of(ctx, i);
        if (cell >= 0 && ctx.segs[size_t(cell)].cell_selected != 1) continue;
        mark(i);
    }
    return rects;
}

block_class block_class_of(int32_t t) {
    switch (t) {
    case FRAME_MONDAI:
    case FRAME_B_QU_HEADER:
    case FRAME_B_QU_FOOTER:
    case FRAME_S_QU_HEADER:
    case FRAME_S_QU_FOOTER: return BLOCK_QUESTION;
    case FRAME_TEXT:
    case FRAME_ZENKAITO:
    case FRAME_PTHEADER: return BLOCK_TEXT_TITLE;
    default: return is_explanation_frame(t) || is_answer_frame(t) ? BLOCK_EXPLANATION_ANSWER : BLOCK_OTHER;
    }
}

gdi_color block_colour(block_class c, bool strong) {
    switch (c) {
    case BLOCK_QUESTION: return strong ? gdi_rgb(0, 102, 255) : gdi_rgb(153, 204, 255);
    case BLOCK_EXPLANATION_ANSWER: return strong ? gdi_rgb(255, 0, 255) : gdi_rgb(255, 204, 255);
    case BLOCK_TEXT_TITLE: return strong ? gdi_rgb(51, 204, 0) : gdi_rgb(204, 255, 153);
    default: return gdi_rgb(192, 192, 192);
    }
}

std::vector<block_part> BuildFramePosMap(const fcmini_ctx& ctx, int page, int first, int end) {
    std::vector<block_part> parts;
    const int n = end < 0 ? caret_seg_count(ctx) : std::min(end, caret_seg_count(ctx));
    for (int i = std::max(1, first); i < n; ++i) {
        const fseg& f = ctx.segs[size_t(i)];
        if (fseg_base_kind(f.kind) != FSEG_FRAME || f.frame.frame_type <= 0 || f.nest_depth != 0 ||
            f.view_mark != page || f.frame.hidden == 1)
            continue;
        const block_class cls = block_class_of(f.frame.frame_type);
        if (cls == BLOCK_OTHER || f.frame.mondai_id == 0) continue;
        const int32_t left = f.drawn_x - 300, right = f.drawn_x + f.drawn_w + 300;
        block_part* last = parts.empty() ? nullptr : &parts.back();
        if (last && last->mondai_id == f.frame.mondai_id && last->small_number == f.frame.seq && last->cls == cls &&
            last->right >= left && last->left <= right) {
            last->left = std::min(last->left, left);
            last->right = std::max(last->right, right);
            last->bottom = std::max(last->bottom, f.drawn_y + f.drawn_h);
            last->last_frame = i;
            last->continues_to = f.frame.continued != 0;
            continue;
        }
        block_part p;
        p.mondai_id = f.frame.mondai_id;
        p.small_number = f.frame.seq;
        p.cls = cls;
        p.left = left;
        p.right = right;
        p.top = f.drawn_y;
        p.bottom = f.drawn_y + f.drawn_h;
        p.first_frame = p.last_frame = i;
        p.continues_to = f.frame.continued != 0;
        parts.push_back(p);
    }
    // A block whose previous piece lies on another page or column continues
    // from it: the same problem, number and class as the last piece before.
    for (block_part& p : parts) {
        for (int k = p.first_frame - 1; k > 0; --k) {
            const fseg& f = ctx.segs[size_t(k)];
            if (fseg_base_kind(f.kind) != FSEG_FRAME || f.frame.frame_type <= 0 || f.nest_depth != 0) continue;
            p.continued_from = f.frame.mondai_id == p.mondai_id && f.frame.seq == p.small_number &&
                               block_class_of(f.frame.frame_type) == p.cls && f.frame.continued != 0;
            break;
        }
    }
    return parts;
}

namespace {

// The frames of the selection's blocks, [lo, hi]; lo 0 or less for none.
std::pair<int, int> selected_blocks(const fcmini_ctx& ctx) {
    const int caret_block = find_block_frame(ctx, ctx.caret_rec.seg);
    const int anchor_block = has_selection(ctx) ? find_block_frame(ctx, ctx.anchor_rec.seg) : caret_block;
    return {std::min(caret_block, anchor_block), std::max(caret_block, anchor_block)};
}

// A depth-0 frame of the page that the block display outlines.
bool outlined(const fseg& f, const page_view& view, int page, int answer_sheet_mode) {
    if (fseg_base_kind(f.kind) != FSEG_FRAME || f.frame.frame_type <= 0 || f.view_mark != page ||
        f.nest_depth != 0 || f.frame.hidden == 1)
        return false;
    const int32_t t = f.frame.frame_type;
    if (answer_sheet_mode && t != FRAME_PTHEADER) return false;
    if (view.hide_answers && is_answer_frame(t)) return false;
    if (view.hide_explanations && is_explanation_frame(t)) return false;
    if (t == FRAME_ZENKAITO && view.hide_answers && view.hide_explanations) return false;
    return true;
}

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0xFF51AFD7ED558CCDull;
}

}  // namespace

uint64_t BlockFramesSignature(const fcmini_ctx& ctx, const page_view& view, int page, int answer_sheet_mode,
                              int first, int end) {
    const int n = end < 0 ? caret_seg_count(ctx) : std::min(end, caret_seg_count(ctx));
    const int from = std::max(1, first);
    const auto [lo, hi] = selected_blocks(ctx);
    uint64_t h = 0;
    for (int i = from; i < n; ++i) {
        const fseg& f = ctx.segs[size_t(i)];
        if (!outlined(f, view, page, answer_sheet_mode)) continue;
        const bool selected = lo > 0 && i >= lo && i <= hi;
        for (int64_t v : {int64_t(selected), int64_t(f.drawn_x), int64_t(f.drawn_y), int64_t(f.drawn_w),
                          int64_t(f.drawn_h), int64_t(f.frame.frame_type), int64_t(f.frame.seq),
                          int64_t(f.frame.continued), int64_t(f.frame.mondai_id)})
            h = mix(h, uint64_t(v));
    }
    return h;
}

void DrawBlockFrames(const fcmini_ctx& ctx, page_view& view, gdi_dc& dc, int page, int answer_sheet_mode,
                     int first, int end) {
    const int n = end < 0 ? caret_seg_count(ctx) : std::min(end, caret_seg_count(ctx));
    const auto [sel_lo, sel_hi] = selected_blocks(ctx);
    auto selected = [&](int i) { return sel_lo > 0 && i >= sel_lo && i <= sel_hi; };
    auto outline = [&](const fseg& f, gdi_color colour) {
        const int32_t t = f.frame.frame_type;
        uint32_t style = GDI_PS_SOLID;
        if (f.frame.seq != 0) style = (t >= 6 && t <= 13) || (t >= 15 && t <= 18) ? GDI_PS_DOT : GDI_PS_SOLID;
        else if (t == FRAME_TEXT) style = GDI_PS_DOT;
        if ((t == FRAME_MONDAI && f.frame.seq != 0) || ((t == FRAME_KAITO || t == FRAME_KOTAE) && f.frame.seq > 0))
            style = GDI_PS_DASH;
        DrawFrameBox(view, dc, f.drawn_x, f.drawn_y - view.page_top, f.drawn_w, f.drawn_h, 1, gdi_red(colour),
                     gdi_green(colour), gdi_blue(colour), style);
    };
    // Light frames, then the selection's blocks in the strong colour.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = std::max(1, first); i < n; ++i) {
            const fseg& f = ctx.segs[size_t(i)];
            if (!outlined(f, view, page, answer_sheet_mode)) continue;
            const int32_t t = f.frame.frame_type;
            if (pass == 1 && !selected(i)) continue;
            outline(f, block_colour(block_class_of(t), pass == 1));
        }
    }
    for (const block_part& p : BuildFramePosMap(ctx, page, first, end)) {
        const bool strong = selected(p.first_frame) || selected(p.last_frame);
        const gdi_color c = block_colour(p.cls, strong);
        DrawBlockBracket(view, dc, p.left, p.top - view.page_top, p.right - p.left, p.bottom - p.top, gdi_red(c),
                         gdi_green(c), gdi_blue(c), p.continued_from, p.continues_to);
    }
}
