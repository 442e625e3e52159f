/*
 * Holds small dialogs and combo box helpers: a text file dialog with an encoding choice, a label
 * editor that checks its text before storing it, and a pair of width combo boxes in which the line
 * width limits the guide position. The pair needs Create before its other methods, because that
 * makes the two boxes.
 */
#include "main/app/ui/common/small_dialogs.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "main/app/control_rules.h"
#include "main/app/message_box.h"

EncodingOpenFileDlg::EncodingOpenFileDlg(QWidget* parent) : QFileDialog(parent) {
    // Qt's own dialog has a grid layout that the encoding row can be appended to below; a native
    // dialog would not show the added widgets.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setDefaultSuffix("txt");
    setNameFilter("Text(*.txt)");
    box_ = new QComboBox(this);
    box_->setObjectName("encoding");
    box_->addItems({"UTF-8", "SJIS"});
    box_->setCurrentIndex(0);
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        const int row = grid->rowCount();
        grid->addWidget(new QLabel("エンコード(E):", this), row, 0);
        grid->addWidget(box_, row, 1);
    }
}

QString EncodingOpenFileDlg::GetEncoding() const {
    return box_->currentText();
}

CLabelingDialog::CLabelingDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("ラベル");
    edit_ = new CVNEdit(this);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton("登録", QDialogButtonBox::AcceptRole);
    buttons->addButton("キャンセル", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CLabelingDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CLabelingDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("ラベル", this));
    layout->addWidget(edit_);
    layout->addWidget(buttons);
}

void CLabelingDialog::load() {
    edit_->setText(favourite[3]);
}

// Reloading at each showing discards text left over from a cancelled edit.
void CLabelingDialog::showEvent(QShowEvent* event) {
    load();
    QDialog::showEvent(event);
}

// A refused label shows a message and leaves the dialog open with favourite unchanged. The label
// is passed as UTF-16 units, so a character outside the basic plane counts as two.
void CLabelingDialog::accept() {
    const QString text = edit_->text();
    const std::u16string label(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
    if (check_label(label) != 0) {
        ShowMessage(191);
        return;
    }
    favourite[3] = text;
    QDialog::accept();
}

// Widens only the dropped list, not the closed box. A longest text of 120 pixels, a frame of 1 and
// a scroll bar of 16 give 120 + 2 + 16 = 138.
void FitDroppedWidth(QComboBox* box) {
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, box->fontMetrics().horizontalAdvance(box->itemText(i)));
    const int edge = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const int scroll = box->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    box->view()->setMinimumWidth(widest + 2 * edge + scroll);
}

void WidthComboPair::Create(QWidget* view, const QFont& font, int line_index, int guide_position) {
    line_ = new QComboBox(view);
    guide_ = new QComboBox(view);
    line_->setObjectName("1772");
    guide_->setObjectName("1773");
    for (QComboBox* b : {line_, guide_}) {
        b->setGeometry(0, 0, 150, 20);
        b->setFont(font);
    }
    Fill(line_index, guide_position);
}

// The guide box has an extra first row for none, so its row equals its position 0 to 9, while line
// index 1 to 9 is row 0 to 8. A line index of 12 is clamped to 9 and selects row 8. Both boxes end
// up hidden.
void WidthComboPair::Fill(int line_index, int guide_position) {
    line_->clear();
    guide_->clear();
    guide_->addItem("なし", 0);
    for (const width_layout& l : width_layouts()) {
        line_->addItem(QString::fromUtf8(l.text), l.width);
        guide_->addItem(QString::fromUtf8(l.text), l.width);
    }
    line_->setCurrentIndex(std::clamp(line_index, 1, 9) - 1);
    guide_->setCurrentIndex(std::clamp(guide_position, 0, 9));
    FitDroppedWidth(line_);
    FitDroppedWidth(guide_);
    line_->hide();
    guide_->hide();
}

int WidthComboPair::line_index() const {
    return line_->currentIndex() + 1;
}

int WidthComboPair::guide_position() const {
    return guide_->currentIndex();
}

int WidthComboPair::SelectLineWidth(int32_t width) {
    const int index = line_width_index(width);
    line_->setCurrentIndex(index - 1);
    // Runs after the new line width is selected, because the guide is checked against
    // line_index().
    CheckSubCombo();
    return index;
}

// Returns the guide position in force afterwards, which is the old one when checked_guide accepts
// it.
int WidthComboPair::CheckSubCombo() {
    const int kept = checked_guide(line_index(), guide_position());
    if (kept != guide_position()) guide_->setCurrentIndex(kept);
    return kept;
}
