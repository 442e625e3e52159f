// `MathDialog`: the wait while the figure editor runs. The dialog is never
// shown: the main window is disabled and greyed by a veil for the wait (the
// teacher cannot work in the worksheet meanwhile) and its events keep
// running, so it repaints;
// when the editor has ended the window comes back to the front.
#pragma once

#include <QDialog>

#include "platform/instance/child_process.h"

// The object name of the veil over the waiting window.
inline constexpr const char* kFigureEditorWaitVeil = "FigureEditorWait";

class MathDialog : public QDialog {
  public:
    MathDialog(QWidget* main_window, child_process& editor);

    // The modal wait: true when the editor ended, with its exit code;
    // false when the wait failed without seeing its end.
    bool Run(int& exit_code);
    // `MathDialog::WaitForEditor`: the polling loop, dispatching the events
    // waiting between polls.
    bool WaitForEditor(int& exit_code);

  private:
    QWidget* main_;
    child_process& editor_;
};
