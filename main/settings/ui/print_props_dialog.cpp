/*
 * Moves one print's name and two reset flags between the dialog's controls and state_, and leaves
 * the rules to the free functions it calls. Open runs OpenPrintProps and shows the result; accept
 * copies the controls back and closes only if AcceptPrintProps agrees. The controls hold nothing
 * of their own beyond that exchange, so callers read the outcome from state_.
 */
#include "main/settings/ui/print_props_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "main/app/ui/common/edit_controls.h"

CPrintPropsDialog::CPrintPropsDialog(const print_props_env& env, settings_ui ui, QWidget* parent)
    : QDialog(parent), env_(env), ui_(std::move(ui)) {
    setObjectName("552");
    setWindowTitle("プリントのプロパティ");
    auto* root = new QVBoxLayout(this);
    auto* name_box = new QGroupBox("プリント名の更新", this);
    auto* nl = new QVBoxLayout(name_box);
    name_ = new CVarnoEdit(name_box);
    name_->setObjectName("1624");
    name_->set_length_limit(kPrintNameLimit);
    name_->setMinimumWidth(260);
    nl->addWidget(name_);
    root->addWidget(name_box);
    auto* number_box = new QGroupBox("連続番号の設定", this);
    auto* bl = new QVBoxLayout(number_box);
    daimon_ = new QCheckBox("大問番号を1から振り直す", number_box);
    daimon_->setObjectName("1257");
    page_ = new QCheckBox("ページ番号を1から振り直す", number_box);
    page_->setObjectName("1259");
    bl->addWidget(daimon_);
    bl->addWidget(page_);
    root->addWidget(number_box);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("1");
    auto* cancel = new QPushButton("キャンセル", this);
    cancel->setObjectName("2");
    // An Enter that reaches the dialog presses the default button, so it cancels unless OK has the
    // focus.
    cancel->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    root->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &CPrintPropsDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &CPrintPropsDialog::reject);
}

void CPrintPropsDialog::SelectPrint(int32_t print_id) {
    // The `::` is needed: the member hides the free function of the same name. Without a table,
    // state_ stays as it was.
    if (env_.table) ::SelectPrint(state_, *env_.table, print_id);
}

void CPrintPropsDialog::Open() {
    // Must run first, since every control below is set from state_.
    OpenPrintProps(state_, env_);
    name_->setText(QString::fromStdU16String(state_.name));
    daimon_->setChecked(state_.reset_daimon == 1);
    page_->setChecked(state_.reset_page == 1);
    daimon_->setEnabled(state_.daimon_enabled);
    page_->setEnabled(state_.boxes_enabled);
}

void CPrintPropsDialog::accept() {
    state_.name = name_->text().toStdU16String();
    state_.reset_daimon = daimon_->isChecked() ? 1 : 0;
    state_.reset_page = page_->isChecked() ? 1 : 0;
    // Any result but 1 keeps the dialog open, with the typed values already in state_.
    if (AcceptPrintProps(state_, env_, ui_) != 1) return;
    QDialog::accept();
}

void CPrintPropsDialog::reject() {
    // QDialog also routes Escape and the window's close button here, so those clear both values
    // too; the name and flags are left alone.
    state_.print_id = state_.print_index = -1;
    QDialog::reject();
}
