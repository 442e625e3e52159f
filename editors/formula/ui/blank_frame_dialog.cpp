/*
 * Edits the format of one blank frame and can hand its margins to all frames at once. The text
 * edits hold the margins; the narrow spin controls beside them step those texts, and signals join
 * the two sides. A typed change runs through MarginEdited, which filters it, moves the spin
 * control and copies it to the partner when the pair is kept equal. OK and the button for all
 * frames both check the ranges before the values are used.
 */
#include "editors/formula/ui/blank_frame_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "editors/figureui/ui/uncloseable_dialog.h"
#include "editors/figureui/view_manager.h"
#include "editors/formula/ui/dialog_fields.h"

namespace {

// These indices also order the id tables, and the values and labels in the constructor; a change
// of order has to be made in all of them.
enum { kTop = 0, kBottom = 1, kLeft = 2, kRight = 3 };
constexpr int kEditIds[4] = {2557, 2558, 2559, 2560};
constexpr int kSpinIds[4] = {2650, 2651, 2652, 2653};

}  // namespace

ZvBlankFramePropertyDialog::ZvBlankFramePropertyDialog(const zs_blank_frame_format& f, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QString::fromUtf8("穴埋め問題枠書式"));
    auto* grid = new QGridLayout(this);
    auto* name_group = new QGroupBox(QString::fromUtf8("空欄名"));
    auto* name_grid = new QGridLayout(name_group);
    name_edit = new QLineEdit(QString::fromStdString(f.name));
    ZvUncloseableDialog::SetControlId(name_edit, 2556);
    position = new QComboBox;
    ZvUncloseableDialog::SetControlId(position, 2600);
    for (const char* item : {"表示なし", "左上", "中央"})
        position->addItem(QString::fromUtf8(item));
    // The stored type 11 gives index 1, and so does a plain 1; what falls outside 0 to 2, such as
    // 13, shows as the first position.
    const int index = f.display_type >= 10 ? f.display_type - 10 : f.display_type;
    position->setCurrentIndex(index >= 0 && index < 3 ? index : 0);
    name_grid->addWidget(new QLabel(QString::fromUtf8("名前")), 0, 0);
    name_grid->addWidget(name_edit, 0, 1);
    name_grid->addWidget(new QLabel(QString::fromUtf8("表示位置")), 1, 0);
    name_grid->addWidget(position, 1, 1);
    grid->addWidget(name_group, 0, 0, 1, 2);

    auto* margin_group = new QGroupBox(QString::fromUtf8("余白"));
    auto* margin_grid = new QGridLayout(margin_group);
    const int values[4] = {f.top, f.bottom, f.left, f.right};
    const char* labels[4] = {"上", "下", "左", "右"};
    for (int i = 0; i < 4; ++i) {
        margins[i] = new QLineEdit(QString::number(values[i]));
        ZvUncloseableDialog::SetControlId(margins[i], kEditIds[i]);
        spins[i] = new QSpinBox;
        ZvUncloseableDialog::SetControlId(spins[i], kSpinIds[i]);
        spins[i]->setRange(0, 200);
        // The edit shows a stored 250 as it is while the spin control stops at 200; OK then
        // refuses the edit's value.
        spins[i]->setValue(std::clamp(values[i], 0, 200));
        spins[i]->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        spins[i]->setFixedWidth(18);
        margin_grid->addWidget(new QLabel(QString::fromUtf8(labels[i])), i, 0);
        margin_grid->addWidget(margins[i], i, 1);
        margin_grid->addWidget(spins[i], i, 2);
        margin_grid->addWidget(new QLabel(QString::fromUtf8("％")), i, 3);
        // Connected only after the values are set: MarginEdited reads the two check boxes, which
        // are not made until the loop has ended.
        connect(margins[i], &QLineEdit::textChanged, this, [this, i] { MarginEdited(i); });
        connect(spins[i], &QSpinBox::valueChanged, this, [this, i](int v) {
            if (margins[i]->text() != QString::number(v)) margins[i]->setText(QString::number(v));
        });
    }
    equal_top_bottom = new QCheckBox(QString::fromUtf8("上下均等"));
    ZvUncloseableDialog::SetControlId(equal_top_bottom, 2654);
    equal_top_bottom->setChecked(f.equal_top_bottom != 0);
    equal_left_right = new QCheckBox(QString::fromUtf8("左右均等"));
    ZvUncloseableDialog::SetControlId(equal_left_right, 1018);
    equal_left_right->setChecked(f.equal_left_right != 0);
    margin_grid->addWidget(equal_top_bottom, 0, 4, 2, 1);
    margin_grid->addWidget(equal_left_right, 2, 4, 2, 1);
    connect(equal_top_bottom, &QCheckBox::clicked, this, [this](bool on) {
        if (on) margins[kBottom]->setText(margins[kTop]->text());
    });
    connect(equal_left_right, &QCheckBox::clicked, this, [this](bool on) {
        if (on) margins[kRight]->setText(margins[kLeft]->text());
    });
    grid->addWidget(margin_group, 1, 0, 1, 2);

    all_frames = new QPushButton(QString::fromUtf8("一括設定"));
    ZvUncloseableDialog::SetControlId(all_frames, 3);
    connect(all_frames, &QPushButton::clicked, this, [this] { ApplyToAllFrames(); });
    QDialogButtonBox* buttons = zs_ok_cancel(this);
    grid->addWidget(all_frames, 2, 0);
    grid->addWidget(buttons, 2, 1);
}

void ZvBlankFramePropertyDialog::MarginEdited(int which) {
    if (mirroring_) return;
    zs_keep_digits(margins[which]);
    bool ok = false;
    const int v = margins[which]->text().toInt(&ok);
    if (ok && v >= 0 && v <= 200) {
        // Blocked, the spin control does not write back: a typed 05 sets it to 5 and stays 05 in
        // the edit instead of turning into 5 during typing.
        const QSignalBlocker quiet(spins[which]);
        spins[which]->setValue(v);
    }
    // The partner of an edit kept equal follows it.
    const bool vertical = which == kTop || which == kBottom;
    if (!(vertical ? equal_top_bottom : equal_left_right)->isChecked()) return;
    const int partner = which == kTop ? kBottom : which == kBottom ? kTop : which == kLeft ? kRight : kLeft;
    // The partner's own textChanged arrives during setText; the flag makes that call return at
    // once instead of copying the text back.
    mirroring_ = true;
    margins[partner]->setText(margins[which]->text());
    mirroring_ = false;
}

// Stops at the first margin out of range, so one message shows and the focus stays on that edit.
bool ZvBlankFramePropertyDialog::Validate() {
    for (QLineEdit* e : margins)
        if (!zs_check_range(e, 0, 200)) return false;
    return true;
}

void ZvBlankFramePropertyDialog::accept() {
    if (Validate()) QDialog::accept();
}

bool ZvBlankFramePropertyDialog::ApplyToAllFrames() {
    if (!Validate()) return false;
    const zs_blank_frame_format f = Format();
    ZvViewManager::GetInstance()->FireBlankFrameSettings(f.top, f.bottom, f.right, f.left, f.equal_top_bottom,
                                                         f.equal_left_right);
    return true;
}

// toInt gives 0 for an empty or oversized text, so the margins are only meaningful once Validate
// has passed. The position is written as 10 to 12, even if the type came in as 0 to 2.
zs_blank_frame_format ZvBlankFramePropertyDialog::Format() const {
    zs_blank_frame_format f;
    f.name = name_edit->text().toStdString();
    f.display_type = position->currentIndex() + 10;
    f.top = margins[kTop]->text().toInt();
    f.bottom = margins[kBottom]->text().toInt();
    f.left = margins[kLeft]->text().toInt();
    f.right = margins[kRight]->text().toInt();
    f.equal_top_bottom = equal_top_bottom->isChecked() ? 1 : 0;
    f.equal_left_right = equal_left_right->isChecked() ? 1 : 0;
    return f;
}
