#include "main/view/ui/math_dialog.h"

#include <QCoreApplication>
#include <QEventLoop>

#include "main/view/figure_launch.h"

MathDialog::MathDialog(QWidget* main_window, child_process& editor)
    : QDialog(main_window, Qt::Popup | Qt::FramelessWindowHint), main_(main_window), editor_(editor) {}

bool MathDialog::Run(int& exit_code) {
    const bool was_enabled = main_ && main_->isEnabled();
    if (main_) main_->setEnabled(false);
    const bool ended = WaitForEditor(exit_code);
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
