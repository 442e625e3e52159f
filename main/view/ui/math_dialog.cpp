#include "main/view/ui/math_dialog.h"

#include <QCloseEvent>

#include "main/app/ui/common/child_wait.h"
#include "main/view/ui/editor_front.h"

// Not a child of the main window: the wait must not be deleted with it.
MathDialog::MathDialog(QWidget* main_window, child_process& editor)
    : QDialog(nullptr, Qt::Popup | Qt::FramelessWindowHint), main_(main_window), editor_(editor) {}

bool MathDialog::Run(int& exit_code) {
    const bool was_enabled = main_ && main_->isEnabled();
    top_ = main_ ? main_->window() : nullptr;
    // A disabled window is not closed while it waits, as the platform's
    // modal wait keeps its owner: the edit would be lost with it.
    if (top_) top_->installEventFilter(this);
    // The worksheet under a grey veil while the editor runs: the teacher
    // sees that the window waits, not only that it does not answer.
    QPointer<QWidget> veil;
    if (main_) {
        main_->setEnabled(false);
        veil = new QWidget(top_);
        veil->setObjectName(kFigureEditorWaitVeil);
        veil->setAttribute(Qt::WA_StyledBackground);
        veil->setStyleSheet("background-color: rgba(96, 96, 96, 110);");
        veil->setGeometry(top_->rect());
        veil->show();
        veil->raise();
    }
    bool ended = false;
    {
        editor_front_keeper front(top_, editor_.pid());
        ended = WaitForEditor(exit_code);
    }
    if (top_) top_->removeEventFilter(this);
    delete veil;
    if (main_) {
        main_->setEnabled(was_enabled);
        QWidget* top = main_->window();
        top->show();
        top->raise();
        top->activateWindow();
    }
    return ended;
}

bool MathDialog::WaitForEditor(int& exit_code) {
    child_end_wait wait(editor_);
    return wait.run(exit_code) == 1;
}

bool MathDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == top_ && event->type() == QEvent::Close) {
        event->ignore();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
