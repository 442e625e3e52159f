#include "main/app/object_commands.h"

#include "main/app/block_commands.h"
#include "main/commands/edit_commands.h"
#include "main/document/edit_blocks.h"
#include "main/document/print_doc.h"
#include "main/document/records/view_state.h"
#include "main/document/records/work_modes.h"
#include "main/search/records/mondai.h"

namespace {

bool mydb_print_view(const block_command_host& host) {
    return host.work_mode == WORK_MODE_MYDB && host.display_state == 2;
}

// What follows a stored and composed insertion.
void after_insert(block_command_host& host, const block_insert_result& r) {
    mondai_array* problems = host.env.problems;
    if (problems) {
        // The print the caret's head or heading opened loses its old first
        // problem; the new problem opens the print the caret's head names.
        if (r.cleared_print >= 0)
            for (Mondai& m : problems->entries)
                if (m.print_header_index == r.cleared_print) m.print_header_index = -1;
        if (const int32_t e = find_mondai(*problems, r.new_id); e >= 0)
            problems->entries[std::size_t(e)].print_header_index = r.print_start ? r.print_index : -1;
    }
    ShowBlockAfterRebuild(host, r.caret_frame);
    // A worksheet without a print gets its first one.
    if (host.env.prints && host.env.prints->count == 0 && host.add_first_print) host.add_first_print();
}

int run_insert(block_command_host& host, bool text_block) {
    if (!host.commands || !host.ctx || (host.busy && *host.busy)) return 0;
    if (host.sync) host.sync();
    CPrintDoc* doc = host.commands->env().doc;
    if (!doc || !doc->m_xmlText || !doc->env.ctx) return 0;
    doc->m_blockIndexDirty = 1;
    host.env.doc = doc;
    block_insert_env env = BlockInsertEnv(host);
    block_insert_result r;
    if ((text_block ? InsertTextBlock(env, r) : InsertLargeProblemBlock(env, r)) != 1) return 0;
    after_insert(host, r);
    return 1;
}

}  // namespace

block_insert_env BlockInsertEnv(block_command_host& host) {
    block_insert_env e;
    e.doc = host.env.doc ? host.env.doc : host.commands ? host.commands->env().doc : nullptr;
    e.commands = host.commands;
    e.style = host.env.style;
    e.problems = host.env.problems;
    e.worksheet = host.env.worksheet;
    e.work_folder = host.env.work_folder;
    e.answers_shown = host.env.answers_hidden ? 0 : 1;
    e.explanations_shown = host.env.explanations_hidden ? 0 : 1;
    e.select_all = host.select_all;
    e.display_state = host.display_state;
    e.work_mode = host.work_mode;
    e.has_visible_content = host.has_visible_content;
    e.header_switch = host.header_switch;
    e.show = host.env.show;
    e.reset_format_toolbar = host.env.reset_format_toolbar;
    return e;
}

int OnInsertLargeProblemBlock(block_command_host& host) {
    return run_insert(host, false);
}

int OnInsertTextBlock(block_command_host& host) {
    return run_insert(host, true);
}

insert_state OnUpdateInsertLargeProblemBlock(block_command_host& host) {
    if (!host.commands || !host.commands->env().doc) return insert_state::disable;
    host.env.doc = host.commands->env().doc;
    host.env.doc->m_blockIndexDirty = 1;
    return CanInsertLargeProblemBlock(BlockInsertEnv(host));
}

insert_state OnUpdateInsertTextBlock(block_command_host& host) {
    if (mydb_print_view(host) || !host.commands || !host.commands->env().doc) return insert_state::disable;
    host.env.doc = host.commands->env().doc;
    host.env.doc->m_blockIndexDirty = 1;
    return CanInsertTextBlock(BlockInsertEnv(host));
}

int OnInsertBreak(block_command_host& host, int kind) {
    if (!host.commands || !host.ctx || !host.type_now || (host.busy && *host.busy)) return 0;
    worksheet_view_state* view = host.commands->env().view;
    if (!view) return 0;
    if (PrepareBreakRequest(*host.ctx, *view, kind) != 1) return 0;
    host.type_now(u"\n");
    view->column_break_request = view->page_break_request = BREAK_REQUEST_NONE;
    return 1;
}

insert_state OnUpdateInsertBreak(block_command_host& host, int kind) {
    if (mydb_print_view(host) || !host.commands || !host.commands->env().doc || !host.ctx) return insert_state::disable;
    CPrintDoc* doc = host.commands->env().doc;
    doc->m_blockIndexDirty = 1;
    const CBlockCheck check(*host.ctx, DocumentBlockLookup(*doc), host.env.problems, host.work_mode);
    return BreakState(check, *host.ctx, host.select_all, kind);
}
