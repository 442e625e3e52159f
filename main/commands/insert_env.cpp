#include "main/commands/insert_env.h"

#include "main/commands/command_selection.h"
#include "main/commands/edit_commands.h"
#include "main/compose/caret_stops.h"
#include "main/view/caret_format.h"
#include "main/view/caret_model.h"

std::optional<insert_target> InsertCommandTarget(const insert_command_env& env) {
    if (env.busy || !env.commands || !env.commands->env().doc) return std::nullopt;
    CPrintDoc& doc = *env.commands->env().doc;
    if (!doc.env.ctx) return std::nullopt;
    return insert_target{*env.commands, doc, *doc.env.ctx};
}

fcmini_edit_ctx InsertSelectionContext(const fcmini_ctx& segs, const CaretContextFlags& flags) {
    fcmini_edit_ctx ctx;
    const selection_range r = NormalizeSelection(segs.anchor_rec, segs.caret_rec, segs);
    const int n = segs.seg_count;
    if (r.first_index < 0 || r.first_index >= n) {
        ctx.start_frame = -1;
        return ctx;
    }
    const auto seg = [&](int i) -> const fseg& { return segs.segs[std::size_t(i)]; };
    int first = r.first_index, first_side = r.first_side;
    if (flags.at_table && !flags.in_cell && seg(first).moji_id == 0 && first > 0) {
        --first;
        first_side = r.last_side;
    }
    ctx.start_frame = seg(first).owner_frame;
    ctx.start_moji = seg(first).moji_id;
    ctx.start_side = first_side;
    if (r.last_index < 0 || r.last_index >= n || !caret_has_selection(segs)) return ctx;
    int last = r.last_index;
    if (r.last_side == 2) {
        const int inner = LastCharOfCarriedNest(segs, last);
        if (inner >= 0) last = inner;
    }
    ctx.end_frame = seg(last).owner_frame;
    ctx.end_moji = seg(last).moji_id;
    ctx.end_side = r.last_side;
    return ctx;
}

edit_view_answers InsertViewAnswers(const fcmini_ctx& segs, const CaretInfo& caret, const insert_command_env& env) {
    edit_view_answers a;
    a.caret_font_size = caret.size > 0.0f ? caret.size : 10.5f;
    const int c = segs.caret_rec.seg;
    a.caret_block = c >= 0 && c < segs.seg_count ? segs.segs[std::size_t(c)].owner_frame : 0;
    const selection_range r = NormalizeSelection(segs.anchor_rec, segs.caret_rec, segs);
    a.has_selection = caret_has_selection(segs) ? 1 : 0;
    a.first_index = r.first_index;
    a.first_side = r.first_side;
    a.last_index = a.has_selection ? r.last_index : r.first_index;
    a.last_side = a.has_selection ? r.last_side : r.first_side;
    a.caret_frame_check = env.caret_frame_check;
    a.current_text_align = env.text_align;
    return a;
}

worksheet_view_state InsertViewState(const CEditCommands& commands, const CaretContextFlags& flags) {
    worksheet_view_state view = commands.env().view ? *commands.env().view : worksheet_view_state{};
    view.caret_at_table = flags.at_table;
    view.caret_in_table_cell = flags.in_cell;
    return view;
}

void SettleSelectionAfterInsert(fcmini_ctx& segs, bool shift) {
    if (!shift) {
        segs.anchor_rec = caret_pos{};
    } else if (caret_anchor_empty(segs.anchor_rec)) {
        segs.anchor_rec = segs.caret_rec;
    }
}
