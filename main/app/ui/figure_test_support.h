// The figure commands in the main window's tests: they run after the event
// that asked for them (the menu item, the click), so a test that asks for
// one waits until it has ended before it looks.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QTest>

#include <QEvent>
#include <QWidget>

#include <functional>

#include "main/app/ui/figure_wiring.h"
#include "main/app/ui/main_frame.h"
#include "main/view/ui/math_dialog.h"

// Waits until no figure command is due or running; whether that came. The
// events waiting run first: a menu item posts its command.
inline bool finish_figure_edit(CMainFrame& frame) {
    for (int pass = 0; pass < 2; ++pass) QCoreApplication::processEvents();
    return QTest::qWaitFor([&] { return !FigureEditPending(frame); }, 120000);
}

// Runs the command as a menu item or bar button does and waits for its end;
// whether it ran.
inline bool run_figure_command(CMainFrame& frame, int id) {
    const bool ran = frame.commands().execute(id);
    return finish_figure_edit(frame) && ran;
}

// Told when the veil of the wait for the editor is shown over the window,
// as it is shown: what the window is like while the editor runs.
class veil_watch : public QObject {
  public:
    explicit veil_watch(std::function<void(QWidget* veil)> seen) : seen_(std::move(seen)) {
        qApp->installEventFilter(this);
    }
    ~veil_watch() override { qApp->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->objectName() == kFigureEditorWaitVeil)
            if (auto* veil = qobject_cast<QWidget*>(watched)) seen_(veil);
        return false;
    }

  private:
    std::function<void(QWidget*)> seen_;
};
