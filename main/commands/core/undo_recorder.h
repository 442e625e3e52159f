// The undo history of the worksheet document as the document builders see
// it: the editing commands (`CEditCommands`) keep the history of whole
// documents; a builder that has produced a new document records it as the
// current snapshot. The editing commands implement this interface; tests
// hand in a recording one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What an undo snapshot keeps besides its text: the flag word (1 for a
// document the builder made from the problems), and the all-asterisks
// state of the number commands when the snapshot was taken, which undo and
// redo bring back with the document.
struct undo_snapshot_marks {
    int32_t flag_word = 0;
    int32_t all_asterisks_state = 0;
};

class UndoRecorder {
  public:
    virtual ~UndoRecorder() = default;

    // Records a UTF-8 worksheet document as the new current snapshot (with
    // the all-asterisks state in force, flag word 0): the
    // previous current snapshot goes onto the undo list (its newest 100
    // entries kept) and the redo list is emptied. Every "<" that opens no
    // known markup tag is first escaped as "&lt;", and the escaped text is
    // written back into text. 0, or -1 with "[M0008] メモリ不足で実行できません。"
    // when the work memory cannot be had (nothing is recorded then).
    virtual int PushUndo(std::string& text, std::string& msg) = 0;

    // Empties the undo and redo lists and the current snapshot.
    virtual void ClearUndo() = 0;

    // Goes back to the previous snapshot: stores and recomposes it as the
    // current document. 0, or -1 when there is none or it failed. The
    // editing commands implement it; this default has no history.
    virtual int Undo(std::string& msg) {
        msg.clear();
        return -1;
    }

    // The current snapshot takes a UTF-8 text and the marks (no history
    // entry is added). The default keeps nothing.
    virtual void MarkCurrentSnapshot(std::string_view /*text*/, const undo_snapshot_marks& /*marks*/) {}
};
