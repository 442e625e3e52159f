// Keeping the figure editor in front of the worksheet window that started
// it, for as long as the window waits for it. On an X11 display every
// top-level window of the editor's process (found by its _NET_WM_PID among
// the window manager's clients) is made transient for the waiting window
// (WM_TRANSIENT_FOR, ICCCM 4.1.2.6), which the window manager stacks above
// it; a click on the waiting window asks for the editor's window again
// (_NET_ACTIVE_WINDOW, EWMH), so that the teacher finds the editor and not a
// greyed worksheet in front. A display without windows of other programs
// (offscreen) keeps nothing.
#pragma once

#include <sys/types.h>

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <vector>

class editor_front_keeper : public QObject {
  public:
    editor_front_keeper(QWidget* waiting_window, pid_t editor);
    ~editor_front_keeper() override;

    // Brings the editor's windows in front of the waiting window and gives
    // them the keyboard.
    void bring_forward();
    // The editor's windows made transient for the waiting window so far.
    const std::vector<uint32_t>& kept() const { return kept_; }
    // How many times an editor was asked to the front in this run of the
    // program (its window found, or a click on a waiting window).
    static int requests();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void adopt_new_windows();

    QPointer<QWidget> window_;
    pid_t editor_;
    QTimer scan_;
    std::vector<uint32_t> kept_;
};
