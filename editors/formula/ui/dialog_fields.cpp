/*
 * Filters and range-checks number edits for the formula dialogs and builds the button pair that
 * closes them.
 */
#include "editors/formula/ui/dialog_fields.h"

#include <QPushButton>

#include "editors/figureui/ui/uncloseable_dialog.h"
#include "editors/tools/core/editor_messages.h"
#include "editors/tools/core/editor_strings.h"

void zs_keep_digits(QLineEdit* edit) {
    const QString text = edit->text();
    QString digits;
    for (QChar c : text)
        if (c >= '0' && c <= '9') digits += c;
    // setText raises textChanged again; a handler that calls back here then finds only digits, and
    // the round ends.
    if (digits != text) edit->setText(digits);
}

std::string zs_range_message(int low, int high) {
    std::string text(zv_string(63000));
    for (int value : {low, high}) {
        const size_t at = text.find("%d");
        if (at == std::string::npos) break;
        text.replace(at, 2, std::to_string(value));
    }
    return text;
}

// The bounds are compared unsigned, so neither may be negative; toULong refuses empty text.
bool zs_check_range(QLineEdit* edit, int low, int high) {
    const QString text = edit->text();
    bool ok = !text.isEmpty();
    const unsigned long value = text.toULong(&ok);
    if (ok && value >= unsigned(low) && value <= unsigned(high)) return true;
    zv_show_message(zs_range_message(low, high));
    edit->setFocus();
    edit->selectAll();
    return false;
}

// accept is virtual: a dialog that overrides it can check its fields and stay open. The caller
// places the box in a layout.
QDialogButtonBox* zs_ok_cancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox;
    auto* ok = buttons->addButton(QString::fromUtf8("OK"), QDialogButtonBox::AcceptRole);
    auto* cancel = buttons->addButton(QString::fromUtf8("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    ZvUncloseableDialog::SetControlId(ok, 1);
    ZvUncloseableDialog::SetControlId(cancel, 2);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}
