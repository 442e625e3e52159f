/*
 * Fills option combos and copies values into Qt controls with their signals blocked, so that
 * showing a style does not count as the teacher editing it. The setters ignore a null control and
 * leave one alone that already has the value.
 */
#include "main/settings/ui/settings_controls.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "main/app/message_box.h"
#include "main/app/ui/common/small_dialogs.h"
#include "main/text/messages.h"



int FillOptionCombo(QComboBox* combo, const std::filesystem::path& options_file, const char* key, int capacity,
                    std::vector<option_entry>& entries, int& default_index) {
    const QSignalBlocker block(combo);
    combo->clear();
    std::string msg;
    default_index = 0;
    if (read_option_list(entries, capacity, default_index, options_file, key, msg) < 0) {
        entries.clear();
        return 0;
    }
    for (const option_entry& e : entries) combo->addItem(qtext(e.text));
    // Selected while signals are still blocked; an empty list has no row to select.
    if (!entries.empty()) combo->setCurrentIndex(default_index);
    FitDroppedWidth(combo);
    return int(entries.size());
}

QString qtext(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

std::u16string wtext(const QString& text) {
    return text.toStdU16String();
}

void set_text(QLineEdit* edit, const std::u16string& text) {
    // Setting even the same text would move the cursor to the end and drop the edit's undo
    // history.
    if (!edit || edit->text() == qtext(text)) return;
    const QSignalBlocker block(edit);
    edit->setText(qtext(text));
}

void set_combo_text(QComboBox* combo, const std::u16string& text) {
    if (!combo || combo->currentText() == qtext(text)) return;
    const QSignalBlocker block(combo);
    // Only an editable combo takes the text; others keep their choice. The line edit needs its own
    // blocker, since blocking the combo does not silence it.
    if (combo->lineEdit()) {
        const QSignalBlocker inner(combo->lineEdit());
        combo->setEditText(qtext(text));
    }
}

void set_index(QComboBox* combo, int index) {
    if (!combo || combo->currentIndex() == index) return;
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(index);
}

void set_checked(QAbstractButton* button, bool checked) {
    if (!button || button->isChecked() == checked) return;
    const QSignalBlocker block(button);
    button->setChecked(checked);
}

QWidget* make_up_down(QWidget* parent, int id, const std::function<void(int direction)>& step) {
    auto* spin = new QWidget(parent);
    spin->setObjectName(QString::number(id));
    auto* column = new QVBoxLayout(spin);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int d : {+1, -1}) {
        auto* b = new QToolButton(spin);
        b->setArrowType(d > 0 ? Qt::UpArrow : Qt::DownArrow);
        b->setFixedSize(14, 10);
        // Keeps the focus in the number edit while an arrow is pressed.
        b->setFocusPolicy(Qt::NoFocus);
        // Captures copies, as step and d are gone by the time of a click.
        QObject::connect(b, &QToolButton::clicked, spin, [step, d] { step(d); });
        column->addWidget(b);
    }
    return spin;
}

bool swallow_page_keys(QKeyEvent* event) {
    const int k = event->key();
    // Return and the keypad's Enter are separate keys in Qt. For other keys the event is untouched
    // and the caller handles it.
    if (k != Qt::Key_Return && k != Qt::Key_Enter && k != Qt::Key_Escape) return false;
    event->accept();
    return true;
}
