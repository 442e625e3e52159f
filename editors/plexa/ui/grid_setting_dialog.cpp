/*
 * Builds a modal form for the guide settings and moves values between its controls and a grid that
 * it does not own. SetGrid has to come before DoModal, which fills the controls through
 * OnInitDialog and then runs the event loop. The OK button goes through OnOK, the one place where
 * the grid is written; cancelling leaves it as it was.
 */
#include "editors/plexa/ui/grid_setting_dialog.h"

#include <algorithm>

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "editors/figure/figure_grid.h"
#include "editors/figureui/ui/uncloseable_dialog.h"
#include "editors/plexa/data_exchange.h"
#include "editors/tools/core/editor_messages.h"

ZvDialogGridSetting::ZvDialogGridSetting(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8("グリッド設定"));
    auto* column = new QVBoxLayout(this);
    auto* kind = new QGroupBox(QString::fromUtf8("ガイドの種類"), this);
    solid_ = new QRadioButton(QString::fromUtf8("実線"), kind);
    dots_ = new QRadioButton(QString::fromUtf8("点"), kind);
    ZvUncloseableDialog::SetControlId(solid_, 2914);
    ZvUncloseableDialog::SetControlId(dots_, 2915);
    auto* group = new QButtonGroup(kind);
    group->addButton(solid_, 0);
    group->addButton(dots_, 1);
    auto* kinds = new QHBoxLayout(kind);
    kinds->addWidget(solid_);
    kinds->addWidget(dots_);
    column->addWidget(kind);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QString::fromUtf8("ガイド幅(mm単位)"), this));
    width_ = new QLineEdit(this);
    ZvUncloseableDialog::SetControlId(width_, 2556);
    width_->setFixedWidth(60);
    spin_ = new QSpinBox(this);
    ZvUncloseableDialog::SetControlId(spin_, 2913);
    spin_->setFixedWidth(18);
    // With its own edit field hidden, the spin box is just a pair of arrows; the number shows in
    // width_, which the connection below fills.
    spin_->findChild<QLineEdit*>()->hide();
    connect(spin_, &QSpinBox::valueChanged, this, [this](int v) { width_->setText(QString::number(v)); });
    row->addWidget(width_);
    row->addWidget(spin_);
    row->addWidget(new QLabel("mm", this));
    row->addStretch();
    column->addLayout(row);
    column->addWidget(new QLabel(QString::fromUtf8("Altキーを押しながら操作すると\nガイドに位置をあわせます"), this));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QString::fromUtf8("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QString::fromUtf8("キャンセル"), QDialogButtonBox::RejectRole);
    // accept() runs only after OnOK succeeds, so a rejected width keeps the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (OnOK()) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
}

bool ZvDialogGridSetting::OnInitDialog() {
    if (!grid_) return false;
    // Any line type other than 1 checks the solid button, and OK then stores it as 0.
    kind_ = grid_->LineType();
    // Clamped before the cast, since -1 would wrap to a huge unsigned width.
    width_value_ = unsigned(std::max(grid_->Spacing(), 0));
    (kind_ == 1 ? dots_ : solid_)->setChecked(true);
    {
        // The range comes before the value: under the spin box's default maximum of 99, a spacing
        // of 150 would be cut to 99. Signals are blocked, so width_ is filled separately below,
        // which also shows a spacing above 30000 in full.
        const QSignalBlocker quiet(spin_);
        spin_->setRange(-30000, 30000);
        spin_->setValue(int(width_value_));
    }
    width_->setText(QString::number(width_value_));
    return true;
}

bool ZvDialogGridSetting::OnOK() {
    if (!grid_) return false;
    int width = 0;
    // An unsigned field: a negative width is no more a width than "1.5".
    if (!zv_parse_int(width_->text().toStdString(), width) || width < 0) {
        zv_show_message(kZvMsgParseInt);
        width_->setFocus();
        width_->selectAll();
        return false;
    }
    kind_ = dots_->isChecked() ? 1 : 0;
    width_value_ = unsigned(width);
    grid_->SetLineType(kind_);
    grid_->SetSpacing(width);
    return true;
}

// Gives 1 after OK and 2 after cancelling; without a grid it returns 2 and no dialog appears.
int ZvDialogGridSetting::DoModal() {
    if (!OnInitDialog()) return 2;
    return exec() == QDialog::Accepted ? 1 : 2;
}
