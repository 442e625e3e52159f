/*
 * Builds the options dialog, shows the settings record in its controls and turns the controls back
 * into a record on request. The constructor lays out the widgets first, then sets them from
 * option_choices_of(), and connects the signals last. choices() reads the controls without
 * changing anything; OnSave() takes its result, adds the checked interval and hands it to
 * StoreOptionChoices(). The settings pointer is dereferenced in all three without a null test, so
 * the caller must supply a record that outlives the dialog.
 */
#include "main/settings/ui/option_dlg.h"

#include "main/app/ui/common/num_controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Adding a widget to the layout makes the box its parent. The box itself has no parent until the
// caller puts it into a layout.
QGroupBox* group(const QString& title, std::initializer_list<QWidget*> items) {
    auto* g = new QGroupBox(title);
    auto* column = new QVBoxLayout(g);
    for (QWidget* w : items)
        column->addWidget(w);
    return g;
}

}  // namespace

OptionDlg::OptionDlg(option_dlg_env env, QWidget* parent) : QDialog(parent), env_(std::move(env)) {
    setWindowTitle("オプション");
    book_ = new QRadioButton("書目選択画面");
    edit_ = new QRadioButton("編集画面");
    auto_switch_ = new QRadioButton("自動切換");
    manual_switch_ = new QRadioButton("手動切替");
    marks_[0] = new QCheckBox("段落記号（改行）");
    marks_[1] = new QCheckBox("区切り（段区切り，ページ区切り）");
    marks_[2] = new QCheckBox("基準文字揃え");
    backup_ = new QCheckBox("自動でバックアップを保存する");
    // The interval: digits only, right-aligned, its arrows held to 1..120.
    interval_ = new QLineEdit;
    // The pattern also accepts an empty box and numbers such as 0 or 9999, so the text still has
    // to pass check_backup_interval() in OnSave().
    interval_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,4}"), interval_));
    interval_->setAlignment(Qt::AlignRight);
    interval_->setFixedWidth(60);
    arrows_ = new CNumSpinCtrl;
    arrows_->set_buddy(interval_);
    arrows_->spin().minimum = 1;
    arrows_->spin().maximum = 120;
    arrows_->spin().step = 1;
    arrows_->spin().decimals = 0;
    arrows_->UpdateRange();
    save_ = new QPushButton("保存");
    close_ = new QPushButton("閉じる");
    close_->setDefault(true);

    // Each pair is its own group, so one click unchecks the partner.
    for (auto pair : {std::pair{book_, edit_}, std::pair{auto_switch_, manual_switch_}}) {
        auto* g = new QButtonGroup(this);
        g->addButton(pair.first);
        g->addButton(pair.second);
    }

    // group() takes widgets, not layouts, so the interval row is wrapped in a plain widget.
    auto* backup_row = new QWidget;
    auto* row = new QHBoxLayout(backup_row);
    row->setContentsMargins(20, 0, 0, 0);
    row->addWidget(interval_);
    row->addWidget(arrows_);
    row->addWidget(new QLabel("分ごと"));
    row->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(close_);

    auto* all = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(group("起動時設定", {book_, edit_}));
    top->addWidget(group("ビュー切替モード", {auto_switch_, manual_switch_}));
    all->addLayout(top);
    all->addWidget(group("編集記号の表示", {marks_[0], marks_[1], marks_[2]}));
    all->addWidget(group("保存オプション", {backup_, backup_row}));
    all->addLayout(buttons);

    const option_choices c = option_choices_of(*env_.settings);
    (c.start_screen == 1 ? book_ : edit_)->setChecked(true);
    (c.view_switch_mode == 1 ? manual_switch_ : auto_switch_)->setChecked(true);
    // Bit k of the mask belongs to marks_[k]: a mask of 5 checks boxes 0 and 2.
    for (int k = 0; k < 3; ++k)
        marks_[k]->setChecked((c.edit_marks & (1 << k)) != 0);
    backup_->setChecked(c.automatic_save == 1);
    interval_->setText(QString::number(c.interval));
    arrows_->SetPosFromValue(c.interval);
    // Set by hand because toggled is connected only below, so checking the box above did not reach
    // the interval.
    interval_->setEnabled(c.automatic_save == 1);

    connect(backup_, &QCheckBox::toggled, interval_, &QWidget::setEnabled);
    connect(save_, &QPushButton::clicked, this, [this] { OnSave(); });
    connect(close_, &QPushButton::clicked, this, [this] { OnClose(); });
}

// Starts from the stored record, so whatever the controls don't cover keeps its stored value. The
// interval is among these: OnSave() deals with its text separately.
option_choices OptionDlg::choices() const {
    option_choices c = option_choices_of(*env_.settings);
    // A pair decides only when exactly one of its buttons is checked; otherwise the stored value
    // stands.
    if (book_->isChecked() != edit_->isChecked()) c.start_screen = book_->isChecked() ? 1 : 0;
    if (auto_switch_->isChecked() != manual_switch_->isChecked()) c.view_switch_mode = manual_switch_->isChecked() ? 1 : 0;
    c.edit_marks = 0;
    for (int k = 0; k < 3; ++k)
        if (marks_[k]->isChecked()) c.edit_marks |= 1 << k;
    c.automatic_save = backup_->isChecked() ? 1 : 0;
    return c;
}

// A refused interval leaves the record untouched and the dialog open, with the focus back in the
// box.
int OptionDlg::OnSave() {
    option_choices c = choices();
    const int refused = check_backup_interval(interval_->text().toStdString(), c.interval);
    if (refused != 0) {
        env_.ui.show(refused);
        interval_->setFocus();
        return 0;
    }
    // The record must be stored before the two callbacks, which work from its values. Either
    // callback may be unset.
    StoreOptionChoices(*env_.settings, c);
    if (env_.write_settings) env_.write_settings();
    if (env_.restart_backup) env_.restart_backup();
    accept();
    return 1;
}

void OptionDlg::OnClose() {
    accept();
}

// QDialog would click the default button on Enter. Stopping the key here keeps Enter in the
// interval box from closing the dialog; Escape still reaches QDialog, which rejects.
void OptionDlg::keyPressEvent(QKeyEvent* event) {
    // Enter acts only on the two buttons (which take it themselves).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
