// Restoring and applying frame-text edits: the number and source commands
// (runs to text, asterisks, a number style or source item change) do not
// run through an edit entry. Each restores the current document from its
// internal form with one caret at the view's selection, rewrites the text,
// and applies it: store, recompose, undo snapshot, rollback on failure.
//
// The worksheet document and the builder lie above the engine, so the
// command hands them in as a record of functions (edit_document_access);
// the undo history comes as the editing commands' UndoRecorder. Texts are
// UTF-8; positions are byte offsets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "main/commands/core/undo_recorder.h"
#include "main/editengine/edit_context.h"

// The apply options: the number style slot of the command's caret (1 the
// small-problem slot) and whether the new text becomes the current undo
// snapshot.
struct apply_options {
    int32_t style_slot = 0;
    int32_t store = 0;
};

// The module-wide state of the number commands: the all-asterisks toggle
// (1 after it last showed them) and the asterisk of the number at the
// caret as the number menu found it.
struct number_command_state {
    int32_t all_asterisks_state = 0;
    int32_t asterisk_check_state = 0;
};

// What the commands reach of the document, the builder and the view.
struct edit_document_access {
    // The current document's text and internal form (of the last
    // composition).
    std::function<std::string_view()> xml_text;
    std::function<std::string_view()> internal_text;
    // Stores a text as the document's: 1, or 0 with the old one kept.
    std::function<int(std::string_view)> set_xml_text;
    // Recomposes the document as the view's display state and work mode
    // want (the document's own or the view's recomposition): 0 composed.
    std::function<int()> recompose;
    // Rebuilds the worksheet from its problems, stores and recomposes it:
    // 0, or the builder's result with msg.
    std::function<int(std::string& msg)> rebuild;
    // Shows a message of the message list by number.
    std::function<void(int)> show_message;
    // The view's caret flag set and the view redrawn.
    std::function<void()> redraw;
    UndoRecorder* undo = nullptr;
    number_command_state* numbers = nullptr;
    // The maintenance flags of the document's print settings and of the
    // view (numbers and sources as text).
    run_flags* document_runs = nullptr;
    run_flags* view_runs = nullptr;
};

// The selection's ends in the edit context, both sides 1: the ordered
// range of the view's anchor and caret records, each end one further when
// its side is 2, or the caret segment alone without a valid selection.
void FillContextFromSelection(fcmini_edit_ctx& ctx, const fcmini_ctx& segs);

// The document restored from the internal form with one <caret /> at the
// selection's end (behind an enclosed character it fell into) and no range
// or paragraph-end markers. 1, or 0 with msg when the marking failed.
int RestoreWithCaret(std::string& out, std::string_view internal, fcmini_edit_ctx& ctx, const edit_env& env,
                     std::string& msg);

// The caret behind the source run of its frame, else behind its number
// run. 1 when the text holds a caret (out then set, it may be the text),
// else 0 with out untouched.
int MoveCaretAfterRun(std::string_view text, std::string& out);

// The attribute name="1" on the start tags of the problem, kaito and kotae
// frames: all of them, or the one whose start tag begins before position
// and whose content ends behind it. out may be text. 1 when a tag changed.
int SetFrameFlag(std::string& out, std::string_view text, std::string_view name, std::size_t position, bool all);

// Stores the work buffer, recomposes, and on success records the snapshot
// (options.store: the new text with flag word 0) and redraws. A failed
// store shows M0008 and changes nothing; a failed composition shows M0129
// and undoes. 1 applied, 0 failed.
int ApplyWorkBuffer(const apply_options& options, const std::string& work, edit_document_access& doc);

// After a number style or source item change in the print settings: the
// frames marked as edited, stored, composed, rebuilt from the problems
// with the new runs, the undo list emptied and the rebuilt text the
// current snapshot (flag word 1). 1 applied, 0 failed (undone).
int ApplyNumberSourceChange(edit_document_access& doc, const edit_env& env);

// The frames of a document: each start tag's begin and end (behind ">"),
// the content's end (at "</frame>"); false behind the last.
struct frame_span {
    std::size_t tag = 0, tag_end = 0, content_end = 0;
};
bool next_frame(std::string_view text, std::size_t from, frame_span& f);
// A problem, kaito or kotae frame's start tag.
bool is_answer_or_problem_frame(std::string_view tag);
// name="1" in the tag: added when missing, set when another value.
bool set_tag_flag(std::string& tag, std::string_view name);
