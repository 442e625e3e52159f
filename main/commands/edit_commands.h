// `CEditCommands`, the one object that carries the worksheet's editing
// state: the edit context every command fills, the undo history of the
// worksheet document with the problem-tree history beside it (the print
// table's history is the document's, print_table_undo.h), the frame ids
// Select All chose, and the frame every edit command runs its new text
// through (store, file for undo, compose, roll back).
//
// The history moves one state or none: undo and redo store the state they
// reach and compose it first, and only when it composed do the lists, the
// print table and the tree step; otherwise the document goes back to the
// text it had before the press. A command files its text after the store,
// as stored, so that a refused store leaves the history alone. Every state
// filed over another that holds another worksheet (kept_text.h) or left an
// object's files otherwise, every undo and redo that steps over such a
// change and every change of the print table marks the worksheet modified:
// the one place where a command's change becomes the teacher's unsaved
// work, whichever command it was. A command that leaves the worksheet as it
// was leaves the mark as it was.
//
// What lies above the engine (the document's store and compose, the view's
// recomposition in the answer-sheet states, redraws, the search window's
// tree, the print headers, the answer print) comes in an environment record
// the view fills.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "main/commands/core/undo_recorder.h"
#include "main/commands/range_delete.h"
#include "main/commands/undo_history.h"
#include "main/document/print_doc.h"
#include "main/document/print_table_undo.h"
#include "main/editengine/edit_context.h"
#include "main/editengine/edit_entry.h"
#include "main/editengine/restored_frames.h"
#include "main/search/records/tree_rec.h"

// The steps of the history as the environment hears of them.
enum : int { HISTORY_UNDO = 0, HISTORY_REDO = 2 };

// What the deletion commands read and write of the worksheet view.
struct edit_view_flags {
    int32_t select_all = 0;        // the view's select-all state
    int32_t selected_object = -1;  // the segment of the object the mouse last chose
    // The object edit state: the object fits its place, and its owner id and
    // part number.
    int32_t object_fits = 1;
    int32_t object_owner = 0, object_part = 0;
    // The kind of the object the last re-import put in (11 formula, 14
    // figure), which a later format command follows.
    int32_t object_kind = 0;
    int32_t modified = 0;  // the view's modified flag
    // Whether the last table (image) operation by key found its object.
    int32_t key_table = 0, key_image = 0;
    int32_t rebuilding = 0;  // the view is rebuilding the worksheet from its problems
};

struct edit_commands_env {
    CPrintDoc* doc = nullptr;            // the current worksheet document (its env.ctx composed)
    const varno_style* style = nullptr;  // the document's print settings
    worksheet_view_state* view = nullptr;
    // The print table and its undo copies; null: the edits change no table.
    PrintTable* prints = nullptr;
    const print_table_env* print_env = nullptr;
    // A composition of the stored text in place of the document's own (the
    // worksheet view's, which also shows it): 0 composed. Unset: below.
    std::function<int()> compose;
    // The same composition for a command that names its failure itself: no
    // message of the view's, 0 or non-zero. Unset: `compose` (or below).
    std::function<int()> compose_for_command;
    // The view's recomposition (`DummyView::RecomposeDocument`), used in
    // display state 3 and answer-sheet editing; unset: the document's own.
    std::function<int()> recompose_view;
    // Shows a message text; unset: the document's message hook.
    std::function<void(const std::string& text)> show;
    // The restored text before it is stored: the number-run flag of the
    // number commands (`UpdateNumberRunFlag`, mode 0 undo, 2 redo) and the
    // object sizes at the column width (`RefreshObjectSizes`).
    std::function<void(std::string_view restored, int mode, const undo_snapshot_marks& marks)> update_number_runs;
    std::function<void(std::string& restored)> fit_objects;
    // After a filed state: the answer print of the print at the caret.
    std::function<void()> rebuild_answer_print;
    // The tree of the state reached became current (mode HISTORY_UNDO or
    // HISTORY_REDO): the document's tree record, the search window's tree,
    // the problem array and the print headers follow it.
    std::function<void(const CTreeRec& tree, int mode)> restore_tree;
    // The number of print heads (or all-answers headings) changed with the
    // restored state: the next rebuild takes them from the document.
    std::function<void()> print_heads_changed;
    // A store changed the text of the worksheet shown, or an object's files
    // (after the store, once the change is marked): not for a store that
    // left the worksheet as it was.
    std::function<void()> text_changed;
    // The view redrawn after a restore or an edit.
    std::function<void()> redraw;
    // The view repainted from its page bitmaps, drawn again (the selection
    // changed, the document did not).
    std::function<void()> repaint;
    // The view's flags; null: a view of its own, all clear.
    edit_view_flags* flags = nullptr;
    // The edit engine's dumps (none unless the debug flag asks for them).
    edit_dumps dumps;
};

// Removes every "<pend />", "<rep-s />" and "<rep-e />" of a new text.
void StripRangeMarkers(std::string& text);

class CEditCommands : public UndoRecorder {
  public:
    CEditCommands() = default;
    CEditCommands(const CEditCommands&) = delete;
    CEditCommands& operator=(const CEditCommands&) = delete;

    // Wires the environment; the document's first composition after a
    // `ClearUndo` then seeds the current state with its text.
    void attach(const edit_commands_env& env);
    const edit_commands_env& env() const { return env_; }

    fcmini_edit_ctx editCtx;
    int32_t selectFirstFrameId = -1;
    int32_t selectLastFrameId = -1;
    // 1: the next filed state does not rebuild the answer print (and clears
    // this).
    int32_t skipAnswerPrintRebuild = 0;

    // --- UndoRecorder.
    // Escapes unknown tags in place, then files the current state and makes
    // the text current. 0 (also for an empty text, which changes nothing).
    int PushUndo(std::string& text, std::string& msg) override;
    // Starts a new history: the lists, the current text and the tree undo
    // list go, the tree is snapshot again and the print-table lists go.
    void ClearUndo() override;
    // The rollback of a failed command: back to the state before it. 0
    // when the document holds that state again, -1 when there was none.
    int Undo(std::string& msg) override;
    void MarkCurrentSnapshot(std::string_view text, const undo_snapshot_marks& marks) override;
    // The state undo or redo reached, shown anew in the text the view
    // rebuilt it to (from the problems its tree restore gave back): the
    // text becomes the state's, the states on either side stay.
    void ShowCurrentStateAs(std::string_view text) { history_.replace_current(text); }

    // The Edit menu's Undo and Redo: 1 when a state was stored and
    // composed; 0 otherwise (an empty list, or M0099 / M0100 with the
    // document, the history, the table and the tree as before the press).
    int Undo();
    int Redo();
    bool CanUndo() const { return history_.undo_count() > 0; }
    bool CanRedo() const { return history_.redo_count() > 0; }

    // Files the current tree and makes a copy of the record current (the
    // commands that change the problem tree, right after their PushUndo,
    // with `MarkTreeChanged`).
    void PushTreeSnapshot(const CTreeRec& record);
    void MarkTreeChanged() { history_.current_flags().tree_changed = true; }
    // The print table's `mark_undo_record`: a print added, renamed or taken
    // out is a change of the worksheet as a filed state is.
    void MarkPrintTableChanged() {
        history_.current_flags().print_table_changed = true;
        MarkWorksheetChanged();
    }
    // A change of what a save keeps beside the text shown (the print
    // table, an object's files, the problems and the headings a rebuild
    // took the worksheet from): the worksheet is marked as a filed change
    // marks it, also where the text shown stayed the same.
    void MarkWorksheetChanged() { flags().modified = 1; }
    // A change of the text shown (or of an object's files): marked, and the
    // environment told.
    void MarkTextChanged();

    // The store of a command's new text, the one every command stores
    // through: the state before the command stays on the history (the
    // document's text, when the history began again since and holds no
    // state yet), so that the command is one undo step and its filing a
    // change of the worksheet; then the document takes the text.
    // `CPrintDoc::SetXmlText`'s result (1 stored).
    int StoreCommandText(std::string_view text);

    // The frame of an edit command over its new text (markers already
    // stripped): escape, store, file, compose. 1 composed; 0 after a refused
    // store (its message shown by the document, nothing filed) or a failed
    // composition, after which the message fail_message (0 none) is shown
    // and the state before the command is back.
    int ApplyEdit(std::string& text, int fail_message);
    // The same with the message chosen by the failed composition's result.
    int ApplyEdit(std::string& text, const std::function<int(int result)>& fail_message);
    // The same for a keystroke typed over its frame alone: when the text
    // around the typed bytes is plain (restored_frames.h), only the typed
    // bytes are escaped.
    int ApplyEdit(std::string& text, int fail_message, const typed_span& typed);

    // A deletion's text applied as `ApplyEdit` does; a picture (an image
    // element's file) the text no longer names leaves the caret's parts
    // folder with it, and Undo brings the file back.
    int ApplyDeletion(std::string& text, int fail_message);
    // The parts folder of the caret's frame, as the main window finds it;
    // unset: a deleted picture keeps its file.
    std::function<std::filesystem::path()> caret_parts_folder;

    // The part files of objects (a formula's or figure's document, picture
    // and text) as they stand now: read before an edit changes them.
    static std::vector<undo_part_file> ReadPartFiles(const std::vector<std::filesystem::path>& files);
    // After an object edit was filed: the state before it keeps the part
    // files as they were (before, read ahead of the edit), the state now as
    // they are on disk; undo and redo write each state's files back.
    void FilePartFiles(const std::vector<undo_part_file>& before);
    // An object edit begins: the part files of the object's part (any of its
    // files, the other extensions taken with it) as they stand now, filed
    // with the next edit applied (the object's re-import).
    void KeepPartFiles(const std::filesystem::path& part);

    // Recomposes the document as the view's state wants. 0 composed.
    int Compose();
    // Shows the message of the message list by number.
    void ShowMessage(int number) const;

    // --- Deleting.
    // The Delete command's body for the view's selection, or the object
    // the view selected without one. 1 deleted and composed (or nothing to
    // do after Select All or on a table at a number mark); 0 otherwise.
    int DeleteSelectedObject();
    // The selection's deletion without the Select All branch; the Delete
    // command of the main window also orders the selection at flagged runs
    // and reads the breaks at the range (by_command 1).
    int DeleteSelection(int by_command);
    // The range of a marked document across frames (UTF-16): range_delete.h,
    // with the break flags below and the fragment into editCtx.
    std::u16string DeleteMarkedRange(std::u16string_view marked, int mode);
    // Deletes (1), cuts (2) or copies (3) the section Select All chose: 1
    // done (also with nothing to do), 0 when the store or the composition
    // failed (M0298). A copy leaves the worksheet, and its mark, as they were.
    int DeleteSelectedSection(int mode);
    // 1 when the range may be deleted: with the caret in a cell the range
    // holds no table cell; otherwise the segment three before the last is
    // no table cell.
    int IsRangeWithinCell(int first, int last) const;
    // Backspace and Delete next to a table or an image: the whole object
    // goes in one step; key_table / key_image say whether one was found.
    void DeleteTableBackward();
    void DeleteTableForward();
    void DeleteImageBackward();
    void DeleteImageForward();
    // Select All: the section that holds the caret (one print, or the
    // all-answers part up to the next all-answers heading) becomes the
    // selection; selectFirstFrameId and selectLastFrameId name its frames.
    void SelectAll();

    range_break_flags breaks;

    const undo_history& history() const { return history_; }
    // The part files an object edit began with, until the edit is applied.
    const std::vector<undo_part_file>& kept_part_files() const { return keptParts_; }
    const CTreeRec* current_tree() const { return currentTree_ ? currentTree_.get() : nullptr; }
    std::size_t tree_undo_count() const { return treeUndo_.size(); }
    std::size_t tree_redo_count() const { return treeRedo_.size(); }

  private:
    int apply_edit(std::string& text, const std::function<int(int result)>& fail_message, const typed_span* typed);
    edit_view_flags& flags();
    int delete_within_frame(bool in_cell);
    int delete_across_frames(int by_command, int first, int last);
    int settle_breaks(const std::string& marked, int first, int last);
    void delete_object_by_key(int operation);
    void take_seed();
    void file(std::string_view text);
    void file_taking(std::string& text, const undo_text_runs* runs = nullptr);
    int step(int mode, bool rollback);
    void step_tree(int mode, bool left_tree, bool entered_tree);
    void step_print_table(int mode);

    edit_commands_env env_;
    undo_history history_;
    // The document's first composition after ClearUndo writes its text here.
    std::u16string seed_;
    using tree_item = std::shared_ptr<CTreeRec>;
    std::vector<tree_item> treeUndo_, treeRedo_;
    tree_item currentTree_;
    edit_view_flags own_flags_;
    std::vector<undo_part_file> keptParts_;
};
