/*
 * Loads one request into a set of controls, lets the user change them and passes what they hold to
 * the format command on each Apply. The constructor builds and connects the controls, then calls
 * OnInitDialog to fill them from the stored request_. After that the controls hold the edited
 * values: values() reads them afresh for each OnApply, while request_ still supplies the mode and
 * the zoom file. The wrap handlers keep a rule between two groups: the vertical alignment can be
 * picked only without a wrap.
 */
#include "main/format/ui/formula_layout_dlg.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "main/app/ui/common/num_controls.h"
#include "main/app/ui/common/owner_drawn.h"

namespace {

// A QButtonGroup is exclusive by default, so choosing one wrap clears the other two.
Cbs_imgstyle* wrap_button(QWidget* parent, QButtonGroup* group, const char* label, int32_t choice) {
    auto* b = new Cbs_imgstyle(parent);
    b->setText(QString::fromUtf8(label));
    b->set_picture(ObjectWrapPicture(choice));
    b->setFixedSize(56, 74);
    group->addButton(b);
    return b;
}

// The limits bind the spin only: 600 can still be entered in the zoom box, whose spin stops at
// 500, and reaches the command on Apply. The spin has no parent here; the layout it is added to
// gives it one.
CNumSpinCtrl* spin_for(QLineEdit* edit, double minimum, double maximum, int decimals) {
    auto* spin = new CNumSpinCtrl;
    spin->set_buddy(edit);
    spin->spin().minimum = minimum;
    spin->spin().maximum = maximum;
    spin->spin().step = 1;
    spin->spin().decimals = decimals;
    spin->UpdateRange();
    return spin;
}

}  // namespace

// A QPixmap needs the application object to exist first. The object is a 16-pixel square from y 16
// to 32, so the full-width lines at 6, 11, 37 and 42 pass above and below it.
QPixmap ObjectWrapPicture(int32_t choice) {
    QPixmap pm(48, 48);
    pm.fill(Qt::white);
    QPainter p(&pm);
    const QRect object(choice == OBJECT_FLOAT_RIGHT ? 26 : 6, 16, 16, 16);
    p.setPen(QColor(96, 96, 96));
    p.setBrush(QColor(224, 236, 248));
    p.drawRect(object);
    p.setPen(QPen(QColor(0, 0, 0), 2));
    for (int y : {6, 11, 37, 42}) p.drawLine(6, y, 42, y);
    if (choice != OBJECT_FLOAT_NONE) {
        // The short lines fill the side the object leaves free: with the object at x 6 to 22
        // (left) they run from 26 to 42, with it at 26 to 42 (right) from 6 to 22.
        const int from = choice == OBJECT_FLOAT_LEFT ? 26 : 6, to = choice == OBJECT_FLOAT_LEFT ? 42 : 22;
        for (int y : {18, 23, 28}) p.drawLine(from, y, to, y);
    }
    return pm;
}

// Only a reference to the command is kept, so it must outlive the dialog; the request is copied.
// Most widgets are made without a parent and become the dialog's children, direct or nested,
// through the layouts.
CFormulaLayoutDlg::CFormulaLayoutDlg(CFormulaFormatCmd& command, const formula_layout_request& request,
                                     QWidget* parent)
    : QDialog(parent), command_(command), request_(request) {
    auto* wraps = new QGroupBox(QStringLiteral("文字列の折り返し"));
    auto* wrap_row = new QHBoxLayout(wraps);
    auto* wrap_group = new QButtonGroup(this);
    wrap_[0] = wrap_button(wraps, wrap_group, "しない", OBJECT_FLOAT_NONE);
    wrap_[1] = wrap_button(wraps, wrap_group, "する(左)", OBJECT_FLOAT_LEFT);
    wrap_[2] = wrap_button(wraps, wrap_group, "する(右)", OBJECT_FLOAT_RIGHT);
    for (Cbs_imgstyle* b : wrap_) wrap_row->addWidget(b);
    wrap_row->addStretch();

    auto* aligns = new QGroupBox(QStringLiteral("垂直方向の配置"));
    auto* align_column = new QVBoxLayout(aligns);
    align_[0] = new QRadioButton(QStringLiteral("上揃え"));
    align_[1] = new QRadioButton(QStringLiteral("上下中央揃え"));
    align_[2] = new QRadioButton(QStringLiteral("下揃え"));
    for (QRadioButton* b : align_) align_column->addWidget(b);

    auto* margins = new QGroupBox(QStringLiteral("マージン"));
    auto* grid = new QGridLayout(margins);
    const char* const labels[4] = {"上", "下", "左", "右"};
    for (int k = 0; k < 4; ++k) {
        margin_[k] = new CNumEdit;
        margin_[k]->setMaxLength(4);
        margin_[k]->setFixedWidth(48);
        margin_[k]->setAlignment(Qt::AlignRight);
        margin_spin_[k] = spin_for(margin_[k], 0, 100, 1);
        // Two margins to a row, four columns each: top (k 0) starts at row 0, column 0, bottom at
        // row 0, column 4, left at row 1, column 0, right at row 1, column 4.
        const int row = k / 2, column = (k % 2) * 4;
        grid->addWidget(new QLabel(QString::fromUtf8(labels[k])), row, column);
        grid->addWidget(margin_[k], row, column + 1);
        grid->addWidget(margin_spin_[k], row, column + 2);
        grid->addWidget(new QLabel(QStringLiteral("mm")), row, column + 3);
    }

    zoom_group_ = new QGroupBox(QStringLiteral("表示倍率"));
    auto* zoom_row = new QHBoxLayout(zoom_group_);
    zoom_ = new QLineEdit;
    zoom_->setMaxLength(3);
    zoom_->setFixedWidth(48);
    zoom_->setAlignment(Qt::AlignRight);
    // Digits only, but an empty box is also accepted; values() then reads it as 0.
    zoom_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), zoom_));
    zoom_spin_ = spin_for(zoom_, 1, 500, 0);
    zoom_row->addWidget(zoom_);
    zoom_row->addWidget(zoom_spin_);
    zoom_row->addWidget(new QLabel(QStringLiteral("%")));
    zoom_row->addStretch();

    apply_ = new QPushButton(QStringLiteral("適用"));
    close_ = new QPushButton(QStringLiteral("閉じる"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(apply_);
    buttons->addWidget(close_);

    auto* top_row = new QHBoxLayout;
    top_row->addWidget(wraps);
    top_row->addWidget(aligns);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top_row);
    all->addWidget(margins);
    all->addWidget(zoom_group_);
    all->addLayout(buttons);

    connect(apply_, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    connect(wrap_[0], &QPushButton::clicked, this, [this] { OnWrapNone(); });
    connect(wrap_[1], &QPushButton::clicked, this, [this] { OnWrapSide(); });
    connect(wrap_[2], &QPushButton::clicked, this, [this] { OnWrapSide(); });
    // Must come after the controls are made, since it writes to them without checking for null.
    OnInitDialog();
}

void CFormulaLayoutDlg::OnInitDialog() {
    const formula_layout_request& r = request_;
    const double shown[4] = {r.top, r.bottom, r.left, r.right};
    for (int k = 0; k < 4; ++k) {
        margin_[k]->SetValue(1, shown[k], false);
        margin_[k]->UpdateText();
        margin_spin_[k]->SetPosFromValue(shown[k]);
    }
    zoom_->setText(QString::number(r.zoom));
    zoom_spin_->SetPosFromValue(r.zoom);
    // The zoom box is filled in both modes, because values() reads it even while the group is
    // hidden.
    zoom_group_->setVisible(r.mode == FORMAT_MODE_FIGURE);
    const int wrap = r.float_type == OBJECT_FLOAT_LEFT ? 1 : r.float_type == OBJECT_FLOAT_RIGHT ? 2 : 0;
    wrap_[wrap]->setChecked(true);
    const int align = r.valign == OBJECT_VALIGN_TOP ? 0 : r.valign == OBJECT_VALIGN_BOTTOM ? 2 : 1;
    align_[align]->setChecked(true);
    setWindowTitle(r.mode == FORMAT_MODE_FIGURE ? QStringLiteral("関数・図形の書式設定") : QStringLiteral("数式の書式設定"));
    for (Cbs_imgstyle* b : wrap_) b->setEnabled(r.placement != 1);
    // setChecked above does not emit clicked, so the wrap handlers have not run and the opening
    // state is set here.
    for (QRadioButton* b : align_) b->setEnabled(r.float_type == OBJECT_FLOAT_NONE);
    apply_->setFocus();
}

// A disabled alignment button still counts: with a wrap chosen, valign carries the alignment that
// was checked before.
formula_layout_values CFormulaLayoutDlg::values() const {
    formula_layout_values v;
    v.float_type = wrap_[1]->isChecked() ? OBJECT_FLOAT_LEFT : wrap_[2]->isChecked() ? OBJECT_FLOAT_RIGHT : OBJECT_FLOAT_NONE;
    v.valign = align_[0]->isChecked() ? OBJECT_VALIGN_TOP : align_[2]->isChecked() ? OBJECT_VALIGN_BOTTOM : OBJECT_VALIGN_CENTER;
    v.top = margin_[0]->ReadValue();
    v.bottom = margin_[1]->ReadValue();
    v.left = margin_[2]->ReadValue();
    v.right = margin_[3]->ReadValue();
    v.zoom = zoom_->text().toInt();
    return v;
}

// Does not call accept, so the dialog stays open and can apply again, with the mode and zoom file
// it was opened with.
int CFormulaLayoutDlg::OnApply() {
    return command_.ApplyDialogValues(values(), request_.mode, request_.zoom_file);
}

void CFormulaLayoutDlg::OnWrapNone() {
    for (QRadioButton* b : align_) b->setEnabled(true);
}

// Disabling leaves the checked alignment as it is, so going back to no wrap brings the same choice
// back.
void CFormulaLayoutDlg::OnWrapSide() {
    for (QRadioButton* b : align_) b->setEnabled(false);
}

void CFormulaLayoutDlg::keyPressEvent(QKeyEvent* event) {
    // Enter works only on Apply and Close, which take it themselves.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // QDialog would click its default button on Enter; taking the key here stops a box from
        // applying. Other keys, Escape among them, still reach QDialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
