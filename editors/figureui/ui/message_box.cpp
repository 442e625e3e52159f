/*
 * Shows each message as a modal QMessageBox and turns the button pressed back into a ZV_ID_ code
 * for the caller.
 */
#include "editors/figureui/ui/message_box.h"

#include <QApplication>
#include <QMessageBox>

int zv_qt_message_answerer::answer(const zv_message& m) {
    // With no active window the parent is null and the box stands alone.
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QString::fromStdString(m.caption));
    box.setText(QString::fromStdString(m.text));
    switch (m.icon) {
        case ZV_MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
        case ZV_MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
        case ZV_MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
        default: break;
    }
    switch (m.buttons) {
        case ZV_MB_YESNO:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            break;
        case ZV_MB_YESNOCANCEL:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Yes);
            break;
        case ZV_MB_OKCANCEL:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Ok);
            break;
        // Other button codes, plain OK among them, get a single OK button.
        default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    switch (box.exec()) {
        case QMessageBox::Yes: return ZV_ID_YES;
        case QMessageBox::No: return ZV_ID_NO;
        case QMessageBox::Cancel: return ZV_ID_CANCEL;
        // OK ends here, as does a result without a case above: with Yes and No that counts as No.
        default: return m.buttons == ZV_MB_YESNO ? ZV_ID_NO : m.buttons == ZV_MB_YESNOCANCEL ? ZV_ID_CANCEL : ZV_ID_OK;
    }
}

void zv_install_qt_message_box() {
    // Static, because the message path is handed its address.
    static zv_qt_message_answerer answerer;
    zv_set_message_answerer(&answerer);
}
