#include "main/view/ui/math_dialog.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <memory>

#include "main/view/figure_launch.h"

MathDialog::MathDialog(QWidget* main_window, child_process& editor)
    : QDialog(main_window, Qt::Popup | Qt::FramelessWindowHint), main_(main_window), editor_(editor) {}

bool MathDialog::Run(int& exit_code) {
    const bool was_enabled = main_ && main_->isEnabled();
    // The worksheet under a grey veil while the editor runs: the teacher
    // sees that the window waits, not only that it does not answer.
    std::unique_ptr<QWidget> veil;
    if (main_) {
        main_->setEnabled(false);
        QWidget* top = main_->window();
        veil = std::make_unique<QWidget>(top);
        veil->setObjectName(kFigureEditorWaitVeil);
        veil->setAttribute(Qt::WA_StyledBackground);
        veil->setStyleSheet("background-color: rgba(96, 96, 96, 110);");
        veil->setGeometry(top->rect());
        veil->show();
        veil->raise();
    }
    const bool ended = WaitForEditor(exit_code);
    veil.reset();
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
    return WaitForEditorProcess(
        editor_, [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); }, exit_code);
}
