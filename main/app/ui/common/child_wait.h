// Waiting for a child program (the figure editor, the docx converter) while
// the window keeps painting: a local event loop that the program's end wakes
// through its process descriptor, never a loop that polls and pumps. Run it
// only from a command that was posted (never inside the menu action, click
// or key event that asked for it), and check with a QPointer afterwards
// that the windows the caller works on still exist.
#pragma once

#include <QObject>

class QEventLoop;
class QSocketNotifier;
class child_process;

class child_end_wait : public QObject {
  public:
    explicit child_end_wait(child_process& child);
    ~child_end_wait() override;

    // Sleeps in the event loop until the program ends or quit() is called.
    // 1 when it ended, with its exit code; 0 when the wait was left before
    // its end (quit(), or the application quitting); -1 when the end could
    // not be seen (the program is no longer ours to wait for).
    int run(int& exit_code);
    // Leaves a running wait; it answers 0 unless the program has ended.
    void quit();

  private:
    void check();

    child_process& child_;
    QEventLoop* loop_ = nullptr;
    QSocketNotifier* ended_ = nullptr;
    int state_ = 0, code_ = -1;
};
