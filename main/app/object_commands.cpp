/*
 * Runs the block-insert and break commands over a block_command_host and works out the state of
 * their menu items. The block and print-break commands sync the view, mark the block index stale,
 * store and compose a new text, and only then change print starts and display; OnInsertBreak types
 * a newline under a break request instead. The update rules do not sync, and mark the index only
 * when the composition differs from the last one seen. Code that builds an environment from the
 * host sets host.env.doc first, because BlockInsertEnv prefers it to the commands' document.
 */
#include "main/app/object_commands.h"

#include "main/app/block_commands.h"
#include "main/commands/edit_commands.h"
#include "main/document/edit_blocks.h"
#include "main/document/print_doc.h"
#include "main/document/records/view_state.h"
#include "main/document/records/work_modes.h"
#include "main/blocks/block_enablers.h"
#include "main/blocks/block_index_walk.h"
#include "main/blocks/print_breaks.h"
#include "main/commands/block_check.h"
#include "main/document/answer_merge.h"
#include "main/document/print_at_caret.h"
#include "main/document/print_headers.h"
#include "main/document/print_table.h"
#include "main/document/print_table_undo.h"
#include "main/document/records/print_style.h"
#include "main/editengine/segment_lookups.h"
#include "main/search/records/mondai.h"
#include "main/view/caret_format.h"
#include "main/view/caret_model.h"
#include "platform/text/encoding.h"

namespace {

// Shared by the update rules for text blocks, column and page breaks and print breaks; the two
// problem-insert rules do not use it.
bool object_commands_mydb_print_view(const block_command_host& host) {
    return host.work_mode == WORK_MODE_MYDB && host.display_state == 2;
}

// What follows a stored and composed insertion.
void after_insert(block_command_host& host, const block_insert_result& r) {
    // The print starts are settled before the rebuild below, which works from the problems. Old
    // starts are cleared before the new one is set: if both name the same print, the other order
    // would wipe the new problem's start.
    mondai_array* problems = host.env.problems;
    if (problems) {
        // The print the caret's head or heading opened loses its old first
        // problem; the new problem opens the print the caret's head names.
        if (r.cleared_print >= 0)
            for (Mondai& m : problems->entries)
                if (m.print_header_index == r.cleared_print) m.print_header_index = -1;
        // With print_start set and print_index 2 the new problem opens print 2; otherwise it gets
        // -1, which opens none. A negative find_mondai result means the id is not in the array,
        // and the step is skipped.
        if (const int32_t e = find_mondai(*problems, r.new_id); e >= 0)
            problems->entries[std::size_t(e)].print_header_index = r.print_start ? r.print_index : -1;
    }
    ShowBlockAfterRebuild(host, r.caret_frame);
    // A worksheet without a print gets its first one.
    if (host.env.prints && host.env.prints->count == 0 && host.add_first_print) host.add_first_print();
}

int run_insert(block_command_host& host, bool text_block) {
    if (!host.commands || !host.ctx || (host.busy && *host.busy)) return 0;
    // Runs before the document is examined, so the checks and the insertion see the text as the
    // view now has it.
    if (host.sync) host.sync();
    CPrintDoc* doc = host.commands->env().doc;
    if (!doc || !doc->m_xmlText || !doc->env.ctx) return 0;
    doc->m_blockIndexDirty = 1;
    host.env.doc = doc;
    block_insert_env env = BlockInsertEnv(host);
    block_insert_result r;
    // Only a result of 1 goes on to the print starts and the rebuild; anything else reports an
    // unchanged worksheet.
    if ((text_block ? InsertTextBlock(env, r) : InsertLargeProblemBlock(env, r)) != 1) return 0;
    after_insert(host, r);
    return 1;
}


// The current document taken level with the view, its block index fresh;
// null when a command cannot run.
CPrintDoc* prepared(block_command_host& host) {
    // The busy flag is optional, and it is tested before sync so that a refused command leaves the
    // document untouched.
    if (!host.commands || !host.ctx || (host.busy && *host.busy)) return nullptr;
    if (host.sync) host.sync();
    CPrintDoc* doc = host.commands->env().doc;
    if (!doc || !doc->m_xmlText || !doc->env.ctx) return nullptr;
    doc->m_blockIndexDirty = 1;
    host.env.doc = doc;
    return doc;
}

// Stores and composes the new text; after a refused store or a failed
// composition the text before is stored and composed again, and nothing is
// filed in the history.
bool store_composed(block_command_host& host, CPrintDoc& doc, const std::string& text) {
    // Taken as a copy, since the store below replaces the text that m_xmlText points to.
    const std::string before = *doc.m_xmlText;
    if (host.commands->StoreCommandText(text) != 1) return false;
    if (host.commands->Compose() == 0) return true;
    doc.SetXmlText(before);
    // Set between putting the text back and composing, so that the old text gets a full pass and
    // does not build on the failed one.
    if (doc.env.ctx) doc.env.ctx->full_recompose = 1;
    host.commands->Compose();
    return false;
}

// The print table's side of the editing commands with the process's work
// folder (the answer prints' parts).
print_table_env print_env_of(block_command_host& host) {
    print_table_env e;
    // Copied by value so that a caller can replace members, as OnInsertPrintBreak does with
    // find_print_at_caret, without changing the commands' own environment. A work folder already
    // set there wins over the host's.
    if (const print_table_env* p = host.commands->env().print_env) e = *p;
    if (e.work_folder.empty()) e.work_folder = host.env.work_folder;
    return e;
}

// After the rebuild: the status bar's print name and the answer prints of
// the caret's print and the one before built again.
void after_print_change(block_command_host& host, CPrintDoc& doc) {
    if (host.show_print_name) host.show_print_name();
    int32_t p = 0;
    // Looks the print up afresh, because the command has just changed the numbering; callers
    // therefore run this after their rebuild.
    if (host.rebuild_answer_prints && FindPrintAtCaret(doc, p)) host.rebuild_answer_prints(p);
}

// The caret's frame segment kind and enclosure, as the print-break rules
// read them: -1 when the caret cannot be examined, 0 when the caret stands
// in a frame of its own that is no table, 1 otherwise.
int caret_outside_frames(const fcmini_ctx& ctx) {
    CaretInfo info;
    CaretContextFlags flags;
    // Callers turn -1 into an unchanged menu item and 1 into a disabled one; only 0 lets their
    // further tests run.
    if (ctx.seg_count <= 0 || GetCaretInfo(ctx, ctx.caret_rec, ctx.anchor_rec, info, flags) != 0) return -1;
    if (flags.in_cell == 1 || flags.in_nested == 1) return 1;
    const int at = ctx.caret_rec.seg;
    // A caret on the table segment itself counts as inside a table even when neither cell flag is
    // set.
    if (at >= 0 && at < ctx.seg_count && fseg_base_kind(ctx.segs[std::size_t(at)].kind) == FSEG_TABLE) return 1;
    return 0;
}

}  // namespace

block_insert_env BlockInsertEnv(block_command_host& host) {
    block_insert_env e;
    // Falls back to the commands' document only when host.env.doc is null, so a stale pointer
    // there would win. The result also keeps the address of host.env and must not outlive the
    // host.
    e.doc = host.env.doc ? host.env.doc : host.commands ? host.commands->env().doc : nullptr;
    e.commands = host.commands;
    e.style = host.env.style;
    e.problems = host.env.problems;
    e.worksheet = host.env.worksheet;
    e.work_folder = host.env.work_folder;
    // The host stores hidden flags and the environment shown flags, so the sense is reversed:
    // answers_hidden true gives 0.
    e.answers_shown = host.env.answers_hidden ? 0 : 1;
    e.explanations_shown = host.env.explanations_hidden ? 0 : 1;
    e.select_all = host.select_all;
    e.display_state = host.display_state;
    e.work_mode = host.work_mode;
    e.has_visible_content = host.has_visible_content;
    e.header_switch = host.header_switch;
    e.show = host.env.show;
    e.reset_format_toolbar = host.env.reset_format_toolbar;
    e.blocks = &host.env;
    return e;
}

int OnInsertLargeProblemBlock(block_command_host& host) {
    return run_insert(host, false);
}

int OnInsertTextBlock(block_command_host& host) {
    return run_insert(host, true);
}

int OnInsertSmallProblemBlock(block_command_host& host) {
    CPrintDoc* doc = prepared(host);
    if (!doc) return 0;
    block_insert_env env = BlockInsertEnv(host);
    block_insert_result r;
    if (InsertSmallProblemBlock(env, r) != 1) return 0;
    // Goes straight to the rebuild without after_insert, so no print_header_index changes here and
    // no first print is added.
    ShowBlockAfterRebuild(host, r.caret_frame, r.caret_seq);
    return 1;
}

void RefreshBlockIndexIfRecomposed(CPrintDoc& doc) {
    // The composition the menus last looked at (one user-interface thread).
    static const fcmini_ctx* seen_ctx = nullptr;
    static uint64_t seen_serial = 0;
    const fcmini_ctx* ctx = doc.env.ctx;
    // Both pointer and serial are compared, because another context may carry the same serial.
    // After serial 7 was seen, further menu queries return here until a composition gives 8. A
    // null context never matches and marks the index each time.
    if (ctx == seen_ctx && ctx && ctx->composition_serial == seen_serial) return;
    doc.m_blockIndexDirty = 1;
    seen_ctx = ctx;
    seen_serial = ctx ? ctx->composition_serial : 0;
}

insert_state OnUpdateInsertLargeProblemBlock(block_command_host& host) {
    if (!host.commands || !host.commands->env().doc) return insert_state::disable;
    // Must come before BlockInsertEnv, which would otherwise use the document left from an earlier
    // call.
    host.env.doc = host.commands->env().doc;
    RefreshBlockIndexIfRecomposed(*host.env.doc);
    return CanInsertLargeProblemBlock(BlockInsertEnv(host));
}

insert_state OnUpdateInsertTextBlock(block_command_host& host) {
    if (object_commands_mydb_print_view(host) || !host.commands || !host.commands->env().doc) return insert_state::disable;
    host.env.doc = host.commands->env().doc;
    RefreshBlockIndexIfRecomposed(*host.env.doc);
    return CanInsertTextBlock(BlockInsertEnv(host));
}

insert_state OnUpdateInsertSmallProblemBlock(block_command_host& host) {
    if (!host.commands || !host.commands->env().doc) return insert_state::disable;
    host.env.doc = host.commands->env().doc;
    RefreshBlockIndexIfRecomposed(*host.env.doc);
    return CanInsertSmallProblemBlock(BlockInsertEnv(host));
}

int OnInsertBreak(block_command_host& host, int kind) {
    if (!host.commands || !host.ctx || !host.type_now || (host.busy && *host.busy)) return 0;
    worksheet_view_state* view = host.commands->env().view;
    if (!view) return 0;
    // The request is prepared in the view before the newline is typed, and a refusal types
    // nothing.
    if (PrepareBreakRequest(*host.ctx, *view, kind) != 1) return 0;
    host.type_now(u"\n");
    // Both kinds are cleared right after the typing, so that a later newline does not find a
    // request still pending.
    view->column_break_request = view->page_break_request = BREAK_REQUEST_NONE;
    return 1;
}

insert_state OnUpdateInsertBreak(block_command_host& host, int kind) {
    if (object_commands_mydb_print_view(host) || !host.commands || !host.commands->env().doc || !host.ctx) return insert_state::disable;
    CPrintDoc* doc = host.commands->env().doc;
    RefreshBlockIndexIfRecomposed(*doc);
    const CBlockCheck check(*host.ctx, DocumentBlockLookup(*doc), host.env.problems, host.work_mode);
    return BreakState(check, *host.ctx, host.select_all, kind);
}

insert_state OnUpdateInsertPrintBreak(block_command_host& host) {
    if (object_commands_mydb_print_view(host) || host.work_mode == WORK_MODE_ANSWER_SHEET || !host.commands || !host.ctx)
        return insert_state::disable;
    CPrintDoc* doc = host.commands->env().doc;
    if (!doc) return insert_state::disable;
    RefreshBlockIndexIfRecomposed(*doc);
    host.env.doc = doc;
    const fcmini_ctx& ctx = *host.ctx;
    const int outside = caret_outside_frames(ctx);
    // The caret could not be examined, so the item keeps the state it has.
    if (outside < 0) return insert_state::unchanged;
    if (ctx.caret_rec.seg >= 1 && IsCaretAtObject(ctx, ctx.caret_rec.seg, ctx.caret_rec.side))
        return insert_state::disable;
    const CBlockCheck check(ctx, DocumentBlockLookup(*doc), host.env.problems, host.work_mode);
    // The break needs an ordinary frame; a caret in a cell, in a nested frame or on a table is
    // refused.
    if (check.IsCaretInOrdinaryFrame() == 0 || outside == 1) return insert_state::disable;
    // A full print table takes no new print.
    if (host.env.prints && host.env.prints->count >= host.env.prints->capacity) return insert_state::disable;
    CBlockOperations ops(&host.env);
    // CBlockOperations reads host.env.doc, set above; only a result of 1 enables the item.
    return CanInsertPrintBreak(ops) == 1 ? insert_state::enable : insert_state::disable;
}

int OnInsertPrintBreak(block_command_host& host) {
    CPrintDoc* doc = prepared(host);
    if (!doc || !host.env.prints || !host.env.problems || !host.document_style) return 0;
    const fcmini_ctx& ctx = *host.ctx;
    const selection_range sel = NormalizeSelection(ctx.anchor_rec, ctx.caret_rec, ctx);
    // Guards the segment index used below to find the problem.
    if (sel.first_index < 0 || sel.first_index >= ctx.seg_count) return 0;
    CBlockOperations ops(&host.env);
    const block_index_walk w = ops.blocks();
    const int32_t caret = SelectedBlocks(ctx).caret;
    print_break_marks marks;
    // Tested before the dialog, so the user is not asked for a name when no break can be placed.
    if (FindPrintBreakBlocks(ops, caret, marks) != 0) return 0;
    int32_t print = 0;
    // A caret without a print counts as standing in the first one, index 0.
    if (!FindPrintAtCaret(*doc, print)) print = 0;
    // Read before the store, because composing the new text replaces the segments that sel points
    // into. The problem number stays usable afterwards.
    const int32_t mondai = w.at(ctx.segs[std::size_t(sel.first_index)].owner_frame).mondai;
    // The dialog's OK may set the first numbers back to 1: a failure later
    // puts them back.
    varno_style& style = *host.document_style;
    const int32_t first_question = style.start_questnum, first_page = style.start_pagenum;
    new_print_choice choice;
    if (!host.ask_new_print || !host.ask_new_print(choice)) return 0;
    std::string text;
    // The marked text is written first and stored only if that worked; either failure takes the
    // same way back. From here on the command no longer fails, so the print table may change.
    if (WritePrintBreak(ops, marks, choice.reset_daimon, choice.reset_page, text) != 0 ||
        !store_composed(host, *doc, text)) {
        style.start_questnum = first_question;
        style.start_pagenum = first_page;
        return 0;
    }
    // The new print after the caret's, recorded for undo with the state
    // before the command.
    print_table_env pe = print_env_of(host);
    // Answers with the print found before the store, since the document has been recomposed and a
    // fresh lookup could name another print.
    pe.find_print_at_caret = [print](int32_t& index) {
        index = print;
        return true;
    };
    InsertPrintAtCaret(choice.name, *host.env.prints, pe);
    // A negative number means no print can be opened at this problem, and then neither its start
    // nor its headers are added.
    if (const int32_t n = NewPrintNumber(host.env.worksheet, *host.env.problems, mondai); n >= 0) {
        OpenPrintAtProblem(*host.env.problems, mondai, n);
        if (host.headers) AddPrintHeaders(*host.headers, style, n);
    }
    if (host.keep_titles) host.keep_titles();
    if (host.rebuild_print) host.rebuild_print();
    if (host.redraw) host.redraw();
    host.env.doc = doc;
    // A print that shows answers alone: the caret in the all-answers
    // heading of the new print.
    if ((style.show_mondai == 0 && style.show_kotae == 1 && style.show_kaisetsu == 0) ||
        (style.show_kotae == 0 && style.show_kaisetsu == 1)) {
        // A fresh walk is needed, as the one taken at the top describes the blocks before the
        // break.
        const block_index_walk after = ops.blocks();
        block_info last;
        // Keeps overwriting the match, so the loop ends with the problem's last block.
        for (block_info b = after.first(); !b.none(); b = after.next(b))
            if (b.mondai == mondai) last = b;
        // Walks back from that block to the nearest all-answers heading. If there is none, the
        // caret stays where it is.
        for (block_info b = last; !b.none(); b = after.prev(b))
            if (b.type == FRAME_ZENKAITO) {
                ops.PlaceCaretInFrame(b.id);
                if (host.scroll_caret) host.scroll_caret();
                break;
            }
    }
    if (host.repaint) host.repaint();
    after_print_change(host, *doc);
    return 1;
}

insert_state OnUpdateReleasePrintBreak(block_command_host& host) {
    if (!host.commands || !host.ctx) return insert_state::disable;
    CPrintDoc* doc = host.commands->env().doc;
    if (!doc) return insert_state::disable;
    RefreshBlockIndexIfRecomposed(*doc);
    const fcmini_ctx& ctx = *host.ctx;
    const int outside = caret_outside_frames(ctx);
    if (outside < 0) return insert_state::unchanged;
    const int at = ctx.caret_rec.seg;
    // The bounds are tested before the segment's owner frame is read on the next step.
    if (outside == 1 || at < 0 || at >= ctx.seg_count) return insert_state::disable;
    if (doc->GetBlockSegment(ctx.segs[std::size_t(at)].owner_frame).frame.frame_type != FRAME_PTHEADER)
        return insert_state::disable;
    int32_t print = 0;
    // Print 0 has no print before it to join, so the item needs index 1 or higher.
    return FindPrintAtCaret(*doc, print) && print >= 1 ? insert_state::enable : insert_state::disable;
}

int OnReleasePrintBreak(block_command_host& host) {
    CPrintDoc* doc = prepared(host);
    if (!doc || !host.env.prints || !host.env.problems) return 0;
    const fcmini_ctx& ctx = *host.ctx;
    const int at = ctx.caret_rec.seg;
    if (at < 0 || at >= ctx.seg_count) return 0;
    // Remembered as a frame id before the question and the store, since the removal works on this
    // head.
    const int32_t head = ctx.segs[std::size_t(at)].owner_frame;
    int32_t p = 0;
    if (!FindPrintAtCaret(*doc, p) || p < 1) return 0;
    PrintTable& table = *host.env.prints;
    // An index outside the table gives an empty name, so the question can still be asked when a
    // record is absent.
    auto name_of = [&table](int32_t index) {
        return index >= 0 && index < table.count ? SjisToWideString(table.records[std::size_t(index)].print_name)
                                                 : std::u16string();
    };
    // The question names the print before; an empty print names itself too.
    const bool holds = std::any_of(host.env.problems->entries.begin(), host.env.problems->entries.end(),
                                   [p](const Mondai& m) { return m.print_header_index == p; });
    // For p = 2 the names are those of records 2 and 1. Without an ask_release hook the release
    // goes ahead unasked.
    if (host.ask_release && !host.ask_release(holds ? 279 : 375, name_of(p), name_of(p - 1))) return 0;
    CBlockOperations ops(&host.env);
    std::string text;
    // Text, store and composition come before any change to problems, headers or table, so
    // returning here needs nothing put back but the shown print name.
    if (RemovePrintBreakText(ops, head, text) != 0 || !store_composed(host, *doc, text)) {
        if (host.show_print_name) host.show_print_name();
        return 0;
    }
    PrintHeaderSet scratch;
    // When the host keeps no headers, the steps below work on an empty set that is dropped at the
    // end.
    PrintHeaderSet& headers = host.headers ? *host.headers : scratch;
    ClosePrint(*host.env.problems, headers, p);
    // The joined answer prints and the record taken out, recorded for undo
    // with the state before the command (undo brings the kept parts back).
    const print_table_env pe = print_env_of(host);
    if (p < table.count) {
        // Must precede the merge and the shift, which both alter what undo has to bring back.
        RecordPrintTableForUndo(table, pe);
        // Runs while p still names the released print; after the shift, p would name the one that
        // followed it.
        if (!pe.work_folder.empty()) MergeAnswerPrintParts(table, p, pe.work_folder, headers);
        // With four prints and p = 1, records 2 and 3 move to 1 and 2, and the count drops to 3.
        // The count falls last, so the shift still sees the full table.
        ShiftPrintRecords(-1, p + 1, table);
        --table.count;
    }
    if (host.rebuild_print) host.rebuild_print();
    if (host.redraw) host.redraw();
    if (host.repaint) host.repaint();
    // Comes after the rebuild, so that the name and the answer prints follow the joined numbering.
    after_print_change(host, *doc);
    return 1;
}
