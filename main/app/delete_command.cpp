#include "main/app/delete_command.h"

#include <algorithm>

#include "main/app/clipboard_commands.h"
#include "main/commands/select_all_delete.h"
#include "main/compose/caret_nav.h"
#include "main/compose/caret_stops.h"

namespace {

// Segments from..to-1 hold a frame's start or a character the worksheet
// writes itself (problem numbers, source lines, marks).
bool steps_over_generated_text(const fcmini_ctx& ctx, int from, int to) {
    for (int i = std::max(0, from); i < to && i < ctx.seg_count && std::size_t(i) < ctx.segs.size(); ++i) {
        const fseg& s = ctx.segs[std::size_t(i)];
        const int32_t kind = fseg_base_kind(s.kind);
        if ((kind == FSEG_FRAME && s.nest_depth == 0) || (kind == FSEG_CHAR && s.run_flag != 0)) return true;
    }
    return false;
}

}  // namespace

int OnEditDelete(edit_menu_host& host) {
    if (!host.commands || !host.ctx || (host.busy && *host.busy)) return 0;
    if (host.sync) host.sync();
    CEditCommands& c = *host.commands;
    // Across table cells the table editor empties the cells whole; without
    // it the range deletion refuses such a range.
    if (host.table_cells_clear && SelectionSpansTableCells(*host.ctx)) return host.table_cells_clear();
    const edit_view_flags* flags = c.env().flags;
    int r = 0;
    if (flags && flags->select_all == 1)
        r = c.DeleteSelectedSection(SECTION_DELETE);
    else
        r = c.DeleteSelection(1);
    if (host.redraw) host.redraw();
    return r;
}

int OnDeleteKey(edit_menu_host& host, bool backspace) {
    if (!host.commands || !host.ctx || (host.busy && *host.busy)) return 0;
    if (host.sync) host.sync();
    CEditCommands& c = *host.commands;
    fcmini_ctx& ctx = *host.ctx;
    if (caret_has_selection(ctx)) return OnEditDelete(host);
    if (ctx.caret_rec.x == 0 && ctx.caret_rec.y == 0) return 0;
    edit_view_flags* flags = c.env().flags;
    const std::string before = c.env().doc && c.env().doc->m_xmlText ? *c.env().doc->m_xmlText : std::string();
    if (flags) {
        if (backspace) {
            c.DeleteImageBackward();
            if (flags->key_image == 0) c.DeleteTableBackward();
        } else {
            c.DeleteImageForward();
            if (flags->key_image == 0) c.DeleteTableForward();
        }
        if (flags->key_image == 1 || flags->key_table == 1) {
            if (host.redraw) host.redraw();
            return c.env().doc && c.env().doc->m_xmlText != before ? 1 : 0;
        }
    }
    // One character: the caret moves over it and the range is deleted.
    ctx.anchor_rec = ctx.caret_rec;
    if (backspace)
        caret_settle_back(ctx.caret_rec, ctx);
    else
        caret_settle_forward(ctx.caret_rec, ctx);
    if (!caret_has_selection(ctx)) {
        ctx.anchor_rec = ctx.caret_rec;
        return 0;
    }
    // Backspace right behind a problem's number or source line, or at the
    // start of a frame, would step over what the worksheet itself writes
    // into the frame before: it deletes nothing and the caret stays.
    if (backspace && steps_over_generated_text(ctx, ctx.caret_rec.seg, ctx.anchor_rec.seg)) {
        ctx.caret_rec = ctx.anchor_rec;
        ctx.anchor_rec = caret_pos{};
        return 0;
    }
    return OnEditDelete(host);
}
