// `MathDialog`: the wait while the figure editor runs. The dialog is never
// shown: the main window is disabled and greyed by a veil for the wait (the
// teacher cannot work in the worksheet meanwhile, nor close it) and its
// events keep running, so it repaints; the editor's window is kept in front
// of it. The wait sleeps until the editor's end wakes it; when the editor
// has ended the window comes back to the front.
//
// The wait runs an event loop: it is run only by a command that was posted
// (never inside the menu action, click or key event that asked for it).
#pragma once

#include <QDialog>
#include <QPointer>

#include "platform/instance/child_process.h"

// The object name of the veil over the waiting window.
inline constexpr const char* kFigureEditorWaitVeil = "FigureEditorWait";

class MathDialog : public QDialog {
  public:
    MathDialog(QWidget* main_window, child_process& editor);

    // The modal wait: true when the editor ended, with its exit code;
    // false when the wait ended without seeing its end (the program quits).
    bool Run(int& exit_code);
    // `MathDialog::WaitForEditor`: the loop that the editor's end wakes.
    bool WaitForEditor(int& exit_code);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QWidget> main_, top_;
    child_process& editor_;
};
