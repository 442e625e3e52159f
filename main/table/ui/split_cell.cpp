/*
 * Builds the two-field dialog and checks its texts when OK is pressed. The constructor offers 2
 * columns and 1 row and routes OK to OnOK, which ends the dialog only after its checks pass; the
 * caller then reads the stored counts.
 */
#include "main/table/ui/split_cell.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "main/app/message_box.h"
#include "main/app/ui/common/num_controls.h"

namespace {

// The leading digits of a text; none read as 0.
int leading_int(const QString& text) {
    int v = 0;
    for (QChar c : text) {
        if (!c.isDigit()) break;
        v = v * 10 + c.digitValue();
        // Stops long before an int could overflow: the largest value that can leave here is
        // 1000009. "12a" gives 12.
        if (v > 100000) break;
    }
    return v;
}

}  // namespace

CSplitCell::CSplitCell(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("セルの分割"));
    auto* grid = new QGridLayout(this);
    columnsEdit_ = new CNumEdit(this);
    rowsEdit_ = new CNumEdit(this);
    for (CNumEdit* e : {columnsEdit_, rowsEdit_})
        e->setMaxLength(2);
    columnsEdit_->setText(QStringLiteral("2"));
    rowsEdit_->setText(QStringLiteral("1"));
    grid->addWidget(new QLabel(QStringLiteral("列数"), this), 0, 0);
    grid->addWidget(columnsEdit_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("行数"), this), 1, 0);
    grid->addWidget(rowsEdit_, 1, 1);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    grid->addWidget(buttons, 2, 0, 1, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSplitCell::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    columnsEdit_->setFocus();
}

void CSplitCell::OnOK() {
    const QString c = columnsEdit_->text(), r = rowsEdit_->text();
    const int columns = leading_int(c), rows = leading_int(r);
    // The upper limits come first, so "31" columns with "0" rows reports 169 and not 140.
    if (columns > 30 || rows > 20) {
        ShowMessage(169);
        return;
    }
    if (c == QStringLiteral("0") || r == QStringLiteral("0")) {
        ShowMessage(140);
        return;
    }
    if (c.isEmpty()) return;
    // Stored only after the checks, so a refused OK leaves the earlier counts.
    columns_ = columns;
    rows_ = rows;
    accept();
}
