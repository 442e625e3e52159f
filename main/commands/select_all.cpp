// Select All: the section of the worksheet that holds the caret, from the
// first frame behind the section's boundary (a print head, or an
// all-answers heading when prints are delimited by those) to the last text
// before the next boundary.
#include "main/commands/edit_commands.h"
#include "main/compose/caret_nav.h"
#include "main/compose/caret_stops.h"
#include "main/compose/frame_types.h"
#include "main/document/records/print_style.h"
#include "main/view/caret_model.h"

namespace {

bool text_bearing(int32_t kind) {
    return kind == FSEG_CHAR || kind == FSEG_IMAGE || kind == FSEG_BOX || kind == FSEG_TABLE ||
           kind == FSEG_FORMULA || kind == FSEG_FIGURE || kind == FSEG_JIDORI;
}

// A frame of the answer part of a print: the all-answers heading, the answer
// and the explanation frames with their headers and footers.
bool answer_part_frame(int32_t type) {
    return type == FRAME_ZENKAITO || is_answer_frame(type) || is_explanation_frame(type);
}

}  // namespace

void CEditCommands::SelectAll() {
    if (!env_.doc || !env_.doc->env.ctx) return;
    CPrintDoc& doc = *env_.doc;
    fcmini_ctx& ctx = *doc.env.ctx;
    const auto seg = [&](int i) -> const fseg& { return ctx.segs[std::size_t(i)]; };
    // The boundary of a print: the all-answers heading where the prints
    // hold answers only (the answer placement "all answers", or answers
    // placed on separate sheets or after each problem without the
    // questions), else the print head.
    static const varno_style no_style;
    const varno_style& style = env_.style ? *env_.style : no_style;
    const int32_t placement = style.order == ORDER_UNKNOWN ? MONDAITHENKAITO : style.order;
    const bool questions = doc.m_questionDisplay == 1;
    const int32_t boundary =
        placement == KAITOONLY || ((placement == MONDAITHENKAITO || placement == ALTERNATE) && !questions)
            ? FRAME_ZENKAITO
            : FRAME_PTHEADER;
    // Answers on sheets of their own: the questions of a print and its
    // answers are two sections, parted where the answer part begins.
    const bool separate_sheets =
        placement == MONDAITHENKAITO && questions && (style.show_kotae == 1 || style.show_kaisetsu == 1);

    if (!caret_has_selection(ctx) && ctx.caret_rec.seg == flags().selected_object && ctx.caret_rec.side != 2)
        caret_settle_back(ctx.caret_rec, ctx);
    const selection_range r = NormalizeSelection(ctx.anchor_rec, ctx.caret_rec, ctx);
    if (r.first_index < 0 || r.first_index >= ctx.seg_count) return;

    // The section's first frame: the earliest frame behind the boundary
    // (in the answer part of a print on separate sheets, behind its
    // all-answers heading).
    bool in_answers = false;
    if (separate_sheets)
        for (int i = r.first_index; i >= 0 && !in_answers; --i) {
            const fseg& s = seg(i);
            if (s.kind != FSEG_FRAME || s.nest_depth != 0 || s.frame.frame_type == 0) continue;
            if (s.frame.frame_type == boundary) break;
            in_answers = answer_part_frame(s.frame.frame_type);
        }
    int section = -1;
    for (int i = r.first_index; i >= 0; --i) {
        const fseg& s = seg(i);
        if (s.kind != FSEG_FRAME) continue;
        if (s.frame.frame_type == boundary || (in_answers && s.frame.frame_type == FRAME_ZENKAITO)) break;
        section = i;
    }
    if (section < 0) return;
    int start = -1;
    for (int i = section; i < ctx.seg_count && start < 0; ++i)
        if (text_bearing(seg(i).kind) && seg(i).owner_frame > 0) start = i;
    int end = -1;
    for (int i = r.first_index; i < ctx.seg_count; ++i) {
        const fseg& s = seg(i);
        if (s.kind == FSEG_FRAME && s.frame.frame_type == boundary) break;
        // The questions of a print on separate sheets end where its answers
        // begin.
        if (separate_sheets && !in_answers && s.kind == FSEG_FRAME && answer_part_frame(s.frame.frame_type)) break;
        if (text_bearing(s.kind) && s.owner_frame > 0) end = i;
    }
    if (start < 0 || end < 0) return;
    for (int i = start; i < end && seg(start).kind == FSEG_IMAGE; ++i)
        if (text_bearing(seg(i).kind) && seg(i).kind != FSEG_IMAGE) start = i;
    selectFirstFrameId = seg(section).owner_frame;
    selectLastFrameId = seg(end).owner_frame;

    caret_place(ctx.anchor_rec, ctx, start, 1);
    caret_place(ctx.caret_rec, ctx, end, 2);
    if (ctx.anchor_rec.x == 0 && ctx.anchor_rec.y == 0) ctx.anchor_rec.x = 1;
    flags().select_all = 1;
    if (env_.repaint) env_.repaint();
}
