/*
 * Holds numeric input: an edit that filters keys and formats its number, arrow buttons that step
 * the number in an attached edit, and a dialog that asks for the columns and rows of a table. The
 * edit keeps a value and its formatted text beside what is on screen, and the two meet when it
 * gains or loses focus. The arrows keep no number of their own but read the attached edit's text
 * at each step. The dialog publishes its counts only after both have been checked.
 */
#include "main/app/ui/common/num_controls.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "main/app/message_box.h"

CNumEdit::CNumEdit(QWidget* parent) : QLineEdit(parent) {
    setText(text_);
}

// Only stores the value, its text and the rules for typing. The field shows them after
// UpdateText() or when it next gets the focus.
void CNumEdit::SetValue(int decimals, double value, bool negative_allowed) {
    rules_.decimals = decimals;
    rules_.negative_allowed = negative_allowed;
    value_ = value;
    text_ = QString::fromStdString(num_format_value(value, decimals));
}

void CNumEdit::UpdateText() {
    text_ = QString::fromStdString(num_format_value(value_, rules_.decimals));
    setText(text_);
}

// Takes over what is on screen into the stored value and text, but leaves the screen itself as
// typed.
double CNumEdit::ReadValue() {
    value_ = num_read_value(text().toStdString());
    text_ = QString::fromStdString(num_format_value(value_, rules_.decimals));
    return value_;
}

void CNumEdit::keyPressEvent(QKeyEvent* event) {
    const QString t = event->text();
    if (t.size() == 1) {
        const std::u16string current(reinterpret_cast<const char16_t*>(text().utf16()), size_t(text().size()));
        // Typing replaces a selection, so the character is judged at the start of the selection
        // rather than at the cursor.
        const int start = hasSelectedText() ? selectionStart() : cursorPosition();
        // Backspace is passed as 8 whatever text the event carries, so that deleting is checked by
        // the same rules. Other control characters, such as Return, go to the base class
        // unchecked.
        const char16_t c = event->key() == Qt::Key_Backspace ? 8 : char16_t(t[0].unicode());
        if (c >= 32 || c == 8) {
            if (!num_edit_accepts(rules_, current, start, c)) {
                QApplication::beep();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

void CNumEdit::focusInEvent(QFocusEvent* event) {
    setText(text_);
    QLineEdit::focusInEvent(event);
}

// Reading must come first, because UpdateText() writes the stored value over the field. With two
// decimals a typed "1.5" turns into "1.50".
void CNumEdit::focusOutEvent(QFocusEvent* event) {
    ReadValue();
    UpdateText();
    QLineEdit::focusOutEvent(event);
}

CNumSpinCtrl::CNumSpinCtrl(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    down_ = new QToolButton(this);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        // With auto-repeat a held button keeps emitting clicked(), so the value goes on stepping.
        b->setAutoRepeat(true);
        b->setFixedSize(16, 11);
        layout->addWidget(b);
    }
    connect(up_, &QToolButton::clicked, this, [this] { step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
}

// The range is settled first, since the position is computed from it. The attached edit should
// therefore be set and filled before this call.
void CNumSpinCtrl::UpdateRange() {
    num_spin_update_range(spin_);
    SetPosFromValue(buddy_value());
}

double CNumSpinCtrl::buddy_value() const {
    return buddy_ ? num_read_value(buddy_->text().toStdString()) : 0.0;
}

void CNumSpinCtrl::SetBuddyValue(double value) {
    if (!buddy_) return;
    buddy_->setText(QString::fromStdString(num_spin_text(spin_, value)));
}

// When both limits are equal there is no span to place the value in, and the former position is
// kept.
int CNumSpinCtrl::SetPosFromValue(double value) {
    if (spin_.minimum != spin_.maximum) position_ = num_spin_position(spin_, value);
    return position_;
}

// Starts from the text in the attached edit, so a number typed in between counts. With a range of
// 0 to 10 and a step of 0.5, stepping down from 10 gives 9.5. changed() is emitted even when a
// limit held the value in place.
void CNumSpinCtrl::step(int delta) {
    const double v = num_spin_step(spin_, buddy_value(), delta);
    SetBuddyValue(v);
    SetPosFromValue(v);
    emit changed(v);
}

CSpinDlg::CSpinDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("表の挿入");
    auto* grid = new QGridLayout;
    columns_edit_ = new CNumEdit(this);
    rows_edit_ = new CNumEdit(this);
    columns_edit_->SetValue(0, 2, false);
    rows_edit_->SetValue(0, 1, false);
    columns_edit_->UpdateText();
    rows_edit_->UpdateText();
    auto* columns_spin = new CNumSpinCtrl(this);
    auto* rows_spin = new CNumSpinCtrl(this);
    columns_spin->set_buddy(columns_edit_);
    rows_spin->set_buddy(rows_edit_);
    // The arrows run from 1 to 30 for columns and from 1 to 20 for rows. UpdateRange() follows
    // because it needs both these limits and the edit attached above.
    columns_spin->spin() = {1, 30, 1, 100, 0, {}, true, false};
    rows_spin->spin() = {1, 20, 1, 100, 0, {}, true, false};
    columns_spin->UpdateRange();
    rows_spin->UpdateRange();
    grid->addWidget(new QLabel("列数", this), 0, 0);
    grid->addWidget(columns_edit_, 0, 1);
    grid->addWidget(columns_spin, 0, 2);
    grid->addWidget(new QLabel("行数", this), 1, 0);
    grid->addWidget(rows_edit_, 1, 1);
    grid->addWidget(rows_spin, 1, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText("キャンセル");
    connect(buttons, &QDialogButtonBox::accepted, this, &CSpinDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSpinDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

// A positive result is a message to show and a negative one ends the attempt silently; in both
// cases the dialog stays open. The counts go to locals first, so columns and rows keep their
// former values until both are valid.
void CSpinDlg::accept() {
    int c = 0, r = 0;
    const int message = check_table_counts(columns_edit_->text().toStdString(), rows_edit_->text().toStdString(), c, r);
    if (message > 0) {
        ShowMessage(message);
        return;
    }
    if (message < 0) return;
    columns = c;
    rows = r;
    QDialog::accept();
}
