// The undo history of the worksheet document as the document builders see
// it: the editing commands (`CEditCommands`) keep the history of whole
// documents; a builder that has produced a new document records it as the
// current snapshot. The editing commands implement this interface; tests
// hand in a recording one.
#pragma once

#include <string>

class UndoRecorder {
  public:
    virtual ~UndoRecorder() = default;

    // Records a UTF-8 worksheet document as the new current snapshot: the
    // previous current snapshot goes onto the undo list (its newest 100
    // entries kept) and the redo list is emptied. Every "<" that opens no
    // known markup tag is first escaped as "&lt;", and the escaped text is
    // written back into text. 0, or -1 with "[M0008] メモリ不足で実行できません。"
    // when the work memory cannot be had (nothing is recorded then).
    virtual int PushUndo(std::string& text, std::string& msg) = 0;

    // Empties the undo and redo lists and the current snapshot.
    virtual void ClearUndo() = 0;
};
