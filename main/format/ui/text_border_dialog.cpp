/*
 * Shows the border settings in state_.border and sends the edited ones to ApplyCharBorder, with
 * margins and character count as plain text. The constructor connects the signals before it calls
 * OnInitDialog, so that method blocks the kind list's signals while it fills the list. Loading has
 * two stages: the kind list is always filled, but the numbers and arrow ranges only if some margin
 * is not negative. Afterwards the handlers track the chosen kind and whether the count can be
 * edited.
 */
#include "main/format/ui/text_border_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "main/app/ui/common/num_controls.h"
#include "main/format/text_border_state.h"

namespace {

std::u16string text_border_dialog_wide(const QString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), std::size_t(s.size()));
}

// A box with its up-down arrows in one row.
QWidget* boxed(CNumEdit* edit, CNumSpinCtrl* spin, const QString& unit) {
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    edit->setFixedWidth(48);
    edit->setAlignment(Qt::AlignRight);
    // The pairing is made while the layout is built, so it already exists when set_spin gives the
    // arrows their range and position.
    spin->set_buddy(edit);
    row->addWidget(edit);
    row->addWidget(spin);
    if (!unit.isEmpty()) row->addWidget(new QLabel(unit));
    row->addStretch();
    return w;
}

// The range goes in before the position, so that the value is placed within the new limits.
void set_spin(CNumSpinCtrl* spin, double maximum, double value) {
    spin->spin().minimum = 0;
    spin->spin().maximum = maximum;
    spin->spin().step = 1;
    spin->spin().decimals = 0;
    spin->UpdateRange();
    spin->SetPosFromValue(value);
}

void show_value(CNumEdit* edit, double value) {
    edit->SetValue(0, value, false);
    edit->setFocus();
    edit->UpdateText();
}

}  // namespace

CTextBorderDialog::CTextBorderDialog(TextBorderState& state, const std::vector<BorderKindEntry>& kinds,
                                     QWidget* parent)
    : QDialog(parent), state_(state), kinds_(kinds) {
    setWindowTitle("枠囲み");
    kinds_box_ = new QComboBox;
    fitting_ = new QCheckBox("字取り");
    count_ = new CNumEdit;
    top_ = new CNumEdit;
    left_ = new CNumEdit;
    bottom_ = new CNumEdit;
    right_ = new CNumEdit;
    count_spin_ = new CNumSpinCtrl;
    top_spin_ = new CNumSpinCtrl;
    left_spin_ = new CNumSpinCtrl;
    bottom_spin_ = new CNumSpinCtrl;
    right_spin_ = new CNumSpinCtrl;
    apply_ = new QPushButton("適用");
    close_ = new QPushButton("閉じる");

    auto* kind_row = new QHBoxLayout;
    kind_row->addWidget(new QLabel("線の種類"));
    kind_row->addWidget(kinds_box_, 1);

    auto* margins = new QGridLayout;
    margins->addWidget(new QLabel("上マージン"), 0, 0);
    margins->addWidget(boxed(top_, top_spin_, "mm"), 0, 1);
    margins->addWidget(new QLabel("下マージン"), 0, 2);
    margins->addWidget(boxed(bottom_, bottom_spin_, "mm"), 0, 3);
    margins->addWidget(new QLabel("左マージン"), 1, 0);
    margins->addWidget(boxed(left_, left_spin_, "mm"), 1, 1);
    margins->addWidget(new QLabel("右マージン"), 1, 2);
    margins->addWidget(boxed(right_, right_spin_, "mm"), 1, 3);

    auto* fit_row = new QHBoxLayout;
    fit_row->addWidget(fitting_);
    fit_row->addWidget(boxed(count_, count_spin_, "字"));
    fit_row->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(apply_);
    buttons->addWidget(close_);

    auto* all = new QVBoxLayout(this);
    all->addLayout(kind_row);
    all->addLayout(margins);
    all->addLayout(fit_row);
    all->addLayout(buttons);

    connect(apply_, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    connect(kinds_box_, &QComboBox::currentIndexChanged, this, [this] { OnSelchangeLineKind(); });
    connect(fitting_, &QCheckBox::clicked, this, [this] { OnClickedFitChars(); });
    OnInitDialog();
}

void CTextBorderDialog::OnInitDialog() {
    const BorderDialogState& b = state_.border;
    // This lock comes before the early return below, so it holds whether or not there are numbers
    // to show.
    if (b.object_flag == 1) {
        count_->setEnabled(false);
        fitting_->setEnabled(false);
    }
    {
        const QSignalBlocker quiet(kinds_box_);
        kinds_box_->clear();
        int preset = -1;
        for (std::size_t i = 0; i < kinds_.size(); ++i) {
            kinds_box_->addItem(QString::fromUtf16(kinds_[i].name.data(), qsizetype(kinds_[i].name.size())));
            // The first kind marked as default wins. With none marked, preset stays -1 and the
            // list shows no selection.
            if (kinds_[i].is_default && preset < 0) preset = int(i);
        }
        kinds_box_->setCurrentIndex(preset);
    }
    chosen_ = 1;
    // Four negative margins mean there is nothing to show: the boxes stay empty and the arrows get
    // no range. One margin of 0 or more is enough to go on.
    if (b.top < 0 && b.left < 0 && b.bottom < 0 && b.right < 0) return;

    show_value(count_, b.count);
    show_value(top_, b.top);
    show_value(bottom_, b.bottom);
    show_value(left_, b.left);
    show_value(right_, b.right);
    // setMaxLength also cuts text that is already in the box, so these limits apply to the values
    // just shown.
    count_->setMaxLength(2);
    top_->setMaxLength(2);
    bottom_->setMaxLength(2);
    left_->setMaxLength(4);
    right_->setMaxLength(4);
    {
        const QSignalBlocker quiet(kinds_box_);
        // A stored position outside the list is ignored, and the default kind chosen above
        // remains.
        if (b.kind_position >= 0 && b.kind_position < kinds_box_->count()) kinds_box_->setCurrentIndex(b.kind_position);
    }
    // Copied by hand because the blocked signal did not reach OnSelchangeLineKind.
    chosen_ = kinds_box_->currentIndex();

    // A negative largest_count is raised to 0, so the maximum never falls below the minimum of 0.
    set_spin(count_spin_, std::max(0, b.largest_count), b.count);
    // The arrows count in whole millimetres and start from the value rounded up: a margin of 2.3
    // puts them at 3.
    set_spin(top_spin_, kBorderMarginLimit, std::ceil(b.top));
    set_spin(bottom_spin_, kBorderMarginLimit, std::ceil(b.bottom));
    // A negative free_width skips the side arrows and the tick for fitting. Otherwise the side
    // margins are limited by the free width or the general limit, whichever is smaller: with 7
    // free and a higher limit, the arrows stop at 7.
    if (b.free_width >= 0) {
        const double side = std::min(b.free_width, kBorderMarginLimit);
        set_spin(left_spin_, side, std::ceil(b.left));
        set_spin(right_spin_, side, std::ceil(b.right));
        fitting_->setChecked(b.fitting == 1);
    }
    // Set here from the state because setChecked does not send clicked, so OnClickedFitChars has
    // not run.
    count_->setEnabled(b.fitting == 1 && b.object_flag == 0);
    // show_value moved the focus from box to box; this ends the round on the Apply button.
    apply_->setFocus();
}

// An unselected kind is sent as position 0. The count text is sent even when its box is disabled,
// together with the fitting flag. The dialog stays open whatever the result is.
int CTextBorderDialog::OnApply() {
    border_apply_values v;
    v.position = kinds_box_->currentIndex() < 0 ? 0 : kinds_box_->currentIndex();
    v.fitting = fitting_->isChecked();
    v.count = text_border_dialog_wide(count_->text());
    v.top = text_border_dialog_wide(top_->text());
    v.left = text_border_dialog_wide(left_->text());
    v.bottom = text_border_dialog_wide(bottom_->text());
    v.right = text_border_dialog_wide(right_->text());
    return state_.ApplyCharBorder(v);
}

void CTextBorderDialog::OnSelchangeLineKind() {
    chosen_ = kinds_box_->currentIndex();
}

// Ticking the box opens the count for editing unless object_flag is 1; unticking disables it but
// keeps its text.
void CTextBorderDialog::OnClickedFitChars() {
    count_->setEnabled(fitting_->isChecked() && state_.border.object_flag != 1);
}

void CTextBorderDialog::keyPressEvent(QKeyEvent* event) {
    // Enter applies only on the two buttons (which take it themselves).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    // The remaining keys keep their usual QDialog behaviour, such as Escape closing the dialog.
    QDialog::keyPressEvent(event);
}
