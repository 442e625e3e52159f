#include "main/app/ui/dialog_focus.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

class dialog_focus_watch : public QObject {
  public:
    explicit dialog_focus_watch(QWidget* main_window) : QObject(main_window), main_(main_window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            if (dialog && dialog->isWindow()) {
                // Once the dialog has gone: the main window takes the keys
                // when no other window of the program holds them.
                QTimer::singleShot(0, this, [this] {
                    if (!main_ || !main_->isVisible() || QApplication::activeModalWidget() ||
                        QApplication::activePopupWidget() || QApplication::activeWindow())
                        return;
                    main_->activateWindow();
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QPointer<QWidget> main_;
};

}  // namespace

void ReturnFocusAfterDialogs(QWidget* main_window) {
    qApp->installEventFilter(new dialog_focus_watch(main_window));
}
