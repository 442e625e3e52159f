/*
 * Shows a message as a modal QMessageBox and turns the pressed button back into an ANSWER_ code
 * for the caller, after install_qt_message_box has registered the answerer.
 */
#include "main/app/ui/common/qt_message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

int qt_message_answerer::answer(const shown_message& message) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(kMessageCaption);
    box.setText(QString::fromStdString(message.text));
    switch (message.icon) {
    case MSG_ICON_ERROR: box.setIcon(QMessageBox::Critical); break;
    case MSG_ICON_QUESTION: box.setIcon(QMessageBox::Question); break;
    case MSG_ICON_WARNING: box.setIcon(QMessageBox::Warning); break;
    case MSG_ICON_INFORMATION: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    switch (message.buttons) {
    case MSG_OK_CANCEL: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MSG_YES_NO: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MSG_YES_NO_CANCEL: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    // The Japanese texts of the buttons.
    if (auto* b = box.button(QMessageBox::Ok)) b->setText("OK");
    // button() returns null for a button the box does not have, so only those chosen above are
    // renamed.
    if (auto* b = box.button(QMessageBox::Cancel)) b->setText("キャンセル");
    if (auto* b = box.button(QMessageBox::Yes)) b->setText("はい(&Y)");
    if (auto* b = box.button(QMessageBox::No)) b->setText("いいえ(&N)");
    // Set before exec() shows the box, since changing window flags hides a visible window.
    if (message.topmost) box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Closing the box or pressing Escape counts as Cancel where there is one, as No in a yes/no
    // box and as OK in a box with that button alone.
    switch (box.exec()) {
    case QMessageBox::Ok: return ANSWER_OK;
    case QMessageBox::Yes: return ANSWER_YES;
    case QMessageBox::No: return ANSWER_NO;
    default: return ANSWER_CANCEL;
    }
}

void install_qt_message_box() {
    // Static, because the pointer handed over must outlive this call.
    static qt_message_answerer answerer;
    set_message_answerer(&answerer);
}
