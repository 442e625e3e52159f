/*
 * Converts the runs in a text of its own, applies that text to the document, and keeps the two
 * copies of the run flags equal. Both commands go through convert_command, which converts, then
 * sets the flag, then applies. UpdateNumberRunFlag corrects the state after undo or redo from the
 * restored text and its snapshot marks.
 */
#include "main/editengine/runs_text_commands.h"

#include "main/editengine/marked_text.h"
#include "main/editengine/runs_to_text.h"

namespace {

// Either copy may be absent and is then skipped.
void set_number_flags(edit_document_access& doc, int32_t run_flags::*field, int32_t value) {
    if (doc.document_runs) doc.document_runs->*field = value;
    if (doc.view_runs) doc.view_runs->*field = value;
}

int convert_command(const edit_env& env, edit_document_access& doc, int mode, int32_t run_flags::*field,
                    bool reset_on_failure) {
    std::string work;
    // A failed conversion leaves here before a flag is touched.
    if (ConvertRunsToText(work, doc.internal_text(), mode, env) != 1) return 0;
    set_number_flags(doc, field, 1);
    apply_options options;
    options.store = 1;
    const int r = ApplyWorkBuffer(options, work, doc);
    // The reset writes 0, not the value the flag had before the command.
    if (r != 1 && reset_on_failure) set_number_flags(doc, field, 0);
    return r;
}

}  // namespace

int ConvertRunsToText(std::string& out, std::string_view internal, int mode, const edit_env& env) {
    if (internal.empty()) return 0;
    fcmini_edit_ctx ctx;
    std::string t, msg;
    if (RestoreWithCaret(t, internal, ctx, env, msg) != 1) return 0;
    RewriteNumberOrSourceRuns(t, mode);
    SetFrameFlag(t, t, "update-flg", 0, true);
    SetFrameFlag(t, t, "edit-flg", 0, true);
    // Written last, so a failed restore leaves the caller's text as it was.
    out = std::move(t);
    return 1;
}

int ConvertNumberRunsToText(const edit_env& env, edit_document_access& doc) {
    return convert_command(env, doc, 1, &run_flags::numbers_as_text, true);
}

int ConvertSourceRunsToText(const edit_env& env, edit_document_access& doc) {
    return convert_command(env, doc, 0, &run_flags::sources_as_text, false);
}

void UpdateNumberRunFlag(std::string_view restored, int mode, const undo_snapshot_marks& marks,
                         edit_document_access& doc) {
    // The state travels with its snapshot: flipping it on every undo made
    // the toggle do the opposite of what the sheet shows after an
    // unrelated edit was undone.
    if (doc.numbers) doc.numbers->all_asterisks_state = marks.all_asterisks_state == 1 ? 1 : 0;
    // Number runs in the text outweigh the mode. An undo to a document without them leaves the
    // flags as they are.
    if (holds(restored, "<number-s "))
        set_number_flags(doc, &run_flags::numbers_as_text, 0);
    else if (mode == 2)
        set_number_flags(doc, &run_flags::numbers_as_text, 1);
}
