/*
 * Turns the two dialog texts and the current selection into one table insertion. InsertTable fills
 * an engine context with the selection's ends and the clamped counts, lets the engine write a new
 * document text into a local string, and commits that string through ApplyEdit. Each earlier exit
 * returns 0 before the commit.
 */
#include "main/commands/table_insert.h"

#include <algorithm>

#include "main/commands/block_check.h"
#include "main/commands/edit_commands.h"
#include "main/document/edit_blocks.h"
#include "main/editengine/insert_table.h"
#include "main/text/units.h"
#include "main/view/caret_format.h"
#include "main/view/caret_model.h"
#include "main/view/selection_lookups.h"

namespace {

constexpr int kZeroCount = 142, kTableInsertRangeHoldsFrame = 187, kTableInsertInsertFailed = 118;

}  // namespace

int InsertTable(const insert_command_env& env, const std::string& columns_text, const std::string& rows_text) {
    const std::optional<insert_target> target = InsertCommandTarget(env);
    if (!target) return 0;
    auto& [commands, doc, segs] = *target;
    const selection_range r = NormalizeSelection(segs.anchor_rec, segs.caret_rec, segs);
    if (r.first_index < 0 || r.first_index >= segs.seg_count) return 0;
    const auto seg = [&](int i) -> const fseg& { return segs.segs[std::size_t(i)]; };
    fcmini_edit_ctx ctx;
    ctx.start_frame = seg(r.first_index).owner_frame;
    ctx.start_moji = seg(r.first_index).moji_id;
    ctx.start_side = r.first_side;
    // The end fields are written only for a real selection with a valid last segment; a bare caret
    // gives the start alone.
    if (caret_has_selection(segs) && r.last_index >= 0 && r.last_index < segs.seg_count) {
        ctx.end_frame = seg(r.last_index).owner_frame;
        ctx.end_moji = seg(r.last_index).moji_id;
        ctx.end_side = r.last_side;
    }
    // Too large a count is cut to its limit without a message; a count below 1 is refused.
    ctx.table_columns = std::min(c_atoi(columns_text), int32_t(kTableColumnLimit));
    ctx.table_rows = std::min(c_atoi(rows_text), int32_t(kTableRowLimit));
    if (ctx.table_columns <= 0 || ctx.table_rows <= 0) {
        env.ui.show(kZeroCount);
        return 0;
    }
    const int32_t width = GetFrameWidth(segs, seg(r.first_index).owner_frame);
    // A frame width of 48000 with 4 columns gives 480 / 4 = 120 for each. The check above rules
    // out a zero divisor.
    const float column_width = float(width) / 100.0f / float(ctx.table_columns);
    const std::string font = env.jfont_box ? env.jfont_box() : std::string();

    CaretInfo info;
    CaretContextFlags flags;
    if (GetCaretInfo(segs, segs.caret_rec, segs.anchor_rec, info, flags) < 0) return 0;
    // env is const, so the alignment is set on a copy; a negative valign becomes 0.
    insert_command_env aligned = env;
    aligned.text_align = std::max(0, env.valign);
    worksheet_view_state view = InsertViewState(commands, flags);
    edit_env edit = DocumentEditEnv(doc, view, commands.env().style);
    const edit_view_answers answers = InsertViewAnswers(segs, info, aligned);
    // edit keeps only a pointer, so answers has to outlive the engine call.
    edit.answers = &answers;
    std::string out, msg;
    if (fcmini_update_text_table(font, ctx, out, doc.m_internalXml, msg, column_width, edit) != 0) return 0;
    if (ctx.markers_reversed == 1) {
        env.ui.show(kTableInsertRangeHoldsFrame);
        return 0;
    }
    StripRangeMarkers(out);
    if (commands.ApplyEdit(out, kTableInsertInsertFailed) != 1) return 0;
    SettleSelectionAfterInsert(segs, env.shift);
    return 1;
}
