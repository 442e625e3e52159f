#include "main/format/ui/char_justify_dlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "main/app/control_rules.h"
#include "main/app/ui/common/num_controls.h"
#include "main/format/text_border_state.h"

namespace {

QString char_justify_dlg_qt(const std::u16string& s) {
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

}  // namespace

CCharJustifyDlg::CCharJustifyDlg(TextBorderState& state, QWidget* parent) : QDialog(parent), state_(state) {
    setWindowTitle("文字の均等割付（字取り）");
    target_ = new QLabel;
    current_ = new QLabel;
    width_ = new CNumEdit;
    spin_ = new CNumSpinCtrl;
    ok_ = new QPushButton("OK");
    cancel_ = new QPushButton("キャンセル");
    remove_ = new QPushButton("解除");
    for (QPushButton* b : {ok_, cancel_, remove_})
        b->setAutoDefault(false);

    auto* box = new QWidget;
    auto* box_row = new QHBoxLayout(box);
    box_row->setContentsMargins(0, 0, 0, 0);
    box_row->setSpacing(2);
    width_->setFixedWidth(56);
    width_->setAlignment(Qt::AlignRight);
    box_row->addWidget(width_);
    box_row->addWidget(spin_);
    box_row->addWidget(new QLabel("字"));
    box_row->addStretch();

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("対象文字列"), 0, 0);
    grid->addWidget(target_, 0, 1);
    grid->addWidget(new QLabel("現在の文字列の幅"), 1, 0);
    grid->addWidget(current_, 1, 1);
    grid->addWidget(new QLabel("新しい文字列の幅"), 2, 0);
    grid->addWidget(box, 2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(remove_);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);

    auto* all = new QVBoxLayout(this);
    all->addLayout(grid);
    all->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(remove_, &QPushButton::clicked, this, [this] { OnRemove(); });
    OnInitDialog();
}

bool CCharJustifyDlg::DoDataExchange(bool saving) {
    const CharJustifyState& j = state_.justify;
    minimum_ = char_justify_minimum(j.run_extent, j.reference_width);
    if (!saving) return true;
    return DDV_MinMaxDoubleMsg(state_.env().ui, true, width_->ReadValue(), minimum_, j.max_width, "新しい文字列の幅",
                               char_justify_range_text(minimum_, j.max_width));
}

void CCharJustifyDlg::OnInitDialog() {
    DoDataExchange(false);
    const CharJustifyState& j = state_.justify;
    target_->setText(char_justify_dlg_qt(char_justify_target_label(j.target, j.natural_width)));
    current_->setText(char_justify_dlg_qt(char_justify_width_label(j.new_width)));
    width_->SetValue(1, j.new_width, false);
    width_->setFocus();
    width_->UpdateText();
    width_->setMaxLength(4);
    spin_->set_buddy(width_);
    spin_->spin().minimum = minimum_;
    spin_->spin().maximum = j.max_width;
    spin_->spin().step = 0.5;
    spin_->spin().decimals = 1;
    spin_->spin().trim_zeros = false;
    spin_->UpdateRange();
    spin_->SetPosFromValue(j.new_width);
    remove_->setEnabled(j.justified == 1);
}

void CCharJustifyDlg::OnOK() {
    if (!DoDataExchange(true)) return;
    state_.justify.new_width = width_->ReadValue();
    changed_ = state_.ApplyCharJustify(state_.justify.new_width);
    accept();
}

void CCharJustifyDlg::OnRemove() {
    state_.justify.new_width = 0.0;
    changed_ = state_.ApplyCharJustify(0.0);
    reject();
}

void CCharJustifyDlg::keyPressEvent(QKeyEvent* event) {
    // Enter does something only on OK, キャンセル and 解除.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        QWidget* focus = focusWidget();
        if (focus == ok_) OnOK();
        else if (focus == cancel_) reject();
        else if (focus == remove_ && remove_->isEnabled()) OnRemove();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
