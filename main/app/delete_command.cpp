#include "main/app/delete_command.h"

#include "main/app/clipboard_commands.h"
#include "main/commands/select_all_delete.h"
#include "main/compose/caret_nav.h"
#include "main/compose/caret_stops.h"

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
    return OnEditDelete(host);
}
