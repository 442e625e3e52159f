#include "main/settings/ui/shomon_frame_number.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "main/app/message_box.h"
#include "main/settings/ui/settings_controls.h"
#include "main/text/messages.h"

CShomonFrameNumber::CShomonFrameNumber(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("小問枠数指定"));
    auto* column = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("小問枠数"), this));
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("1411"));
    edit_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit_));
    edit_->setFixedWidth(48);
    edit_->setAlignment(Qt::AlignRight);
    row->addWidget(edit_);
    row->addWidget(make_up_down(this, 1476, [this](int d) { Step(d); }));
    row->addWidget(new QLabel(QStringLiteral("問"), this));
    row->addStretch();
    column->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ok_ = new QPushButton(QStringLiteral("作成"), this);
    ok_->setObjectName(QStringLiteral("1"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel_->setObjectName(QStringLiteral("2"));
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    column->addLayout(buttons);
    connect(edit_, &QLineEdit::textEdited, this, [this] { OnChangeCount(); });
    connect(ok_, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

QPushButton* CShomonFrameNumber::button(int id) const {
    return id == 1 ? ok_ : id == 2 ? cancel_ : nullptr;
}

void CShomonFrameNumber::showEvent(QShowEvent* event) {
    OnInitDialog();
    QDialog::showEvent(event);
}

void CShomonFrameNumber::OnInitDialog() {
    range_ = SubFrameCountRange(mode);
    const QSignalBlocker quiet(edit_);
    edit_->setText(QString::number(range_.start));
    edit_->selectAll();
    edit_->setFocus();
}

void CShomonFrameNumber::OnChangeCount() {
    if (edit_->text().isEmpty()) return;
    const int typed = edit_->text().toInt();
    const int kept = ClampSubFrameCount(typed);
    if (kept == typed && edit_->text() == QString::number(typed)) return;
    const QSignalBlocker quiet(edit_);
    edit_->setText(QString::number(kept));
}

void CShomonFrameNumber::Step(int direction) {
    const int now = edit_->text().toInt();
    const int next = std::clamp(now + direction, range_.low, range_.high);
    const QSignalBlocker quiet(edit_);
    edit_->setText(QString::number(next));
}

void CShomonFrameNumber::OnOK() {
    SubFrameCount = edit_->text().toInt();
    SubFrameNumberWidth = ::SubFrameNumberWidth(shomon_size);
    if (mode == SUBFRAME_NONE) {
        accept();
        return;
    }
    sub_frame_room room;
    if (!measure || !measure(room)) return;
    room.gap = SubFrameNumberWidth;
    if (mode == SUBFRAME_SPLIT_INSERT) {
        SubFrameLeftIsCell = room.has_left ? 1 : 0;
        SubFrameLeftWidth = room.has_left ? room.left_mm : 0;
    }
    const sub_frame_verdict v = CheckSubFrameCount(mode, SubFrameCount, room);
    if (v.message == 0) {
        accept();
        return;
    }
    std::string text(message_text(v.message));
    if (const std::size_t at = text.find('@'); at != std::string::npos)
        text.replace(at, 1, std::to_string(v.maximum));
    ShowMessageText(text, MSG_OK, v.message);
}
