/*
 * Shows the paragraph settings held in a ParagraphDialogState and sends the edited ones back
 * through ApplyParagraphValues. All values travel as text in both directions, so an empty box or
 * an unselected list stays distinct from zero. The constructor wires the signals and then calls
 * OnInitDialog, which adds the list entries and must therefore run only once. Later changes in
 * either list pass through EnableIndentControls, which decides from the list texts which indent
 * controls can be used.
 */
#include "main/format/ui/paragraph_property_dlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "main/app/ui/common/num_controls.h"

namespace {

QString paragraph_property_dlg_qt(const std::u16string& s) {
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

// The explicit length makes a full copy that stays valid after the QString is gone.
std::u16string paragraph_property_dlg_wide(const QString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), std::size_t(s.size()));
}

void set_range(CNumSpinCtrl* spin, double minimum, double maximum, double step) {
    spin->spin().minimum = minimum;
    spin->spin().maximum = maximum;
    spin->spin().step = step;
    spin->spin().decimals = 1;
    spin->UpdateRange();
}

}  // namespace

CParagraphPropertyDlg::CParagraphPropertyDlg(ParagraphDialogState& state, CEditCommands& commands,
                                             const settings_ui& ui, QWidget* parent)
    : QDialog(parent), state_(state), commands_(commands), ui_(ui) {
    setWindowTitle(QStringLiteral("段落のプロパティ"));
    alignment_ = new QComboBox;
    first_line_ = new QComboBox;
    // Character limits in the order of edits_, counting the decimal point: four characters hold
    // 10.5, three hold 9.5.
    const char* const limits[5] = {"4", "4", "4", "4", "3"};
    for (int k = 0; k < 5; ++k) {
        edits_[k] = new CNumEdit;
        edits_[k]->setMaxLength(QString(limits[k]).toInt());
        edits_[k]->setFixedWidth(48);
        edits_[k]->setAlignment(Qt::AlignRight);
        spins_[k] = new CNumSpinCtrl;
        spins_[k]->set_buddy(edits_[k]);
    }
    // Only the left indent and the first-line width take their limits from the state; the spacing
    // ranges are fixed.
    set_range(spins_[0], state.indent_min, state.indent_max, 0.5);
    set_range(spins_[1], 0, 5, 0.5);
    set_range(spins_[2], 0, 5, 0.5);
    set_range(spins_[3], 0, 100, 1);
    set_range(spins_[4], state.width_min, state.width_max, 0.5);
    const auto boxed = [this](int k, const char* unit) {
        auto* w = new QWidget;
        auto* row = new QHBoxLayout(w);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(edits_[k]);
        row->addWidget(spins_[k]);
        row->addWidget(new QLabel(QString::fromUtf8(unit)));
        row->addStretch();
        return w;
    };
    auto* general = new QGroupBox(QStringLiteral("全般"));
    auto* g1 = new QGridLayout(general);
    g1->addWidget(new QLabel(QStringLiteral("配置")), 0, 0);
    g1->addWidget(alignment_, 0, 1);
    auto* indent = new QGroupBox(QStringLiteral("インデント"));
    auto* g2 = new QGridLayout(indent);
    g2->addWidget(new QLabel(QStringLiteral("左")), 0, 0);
    g2->addWidget(boxed(0, "文字"), 0, 1);
    g2->addWidget(new QLabel(QStringLiteral("最初の行")), 1, 0);
    g2->addWidget(first_line_, 1, 1);
    g2->addWidget(new QLabel(QStringLiteral("幅")), 1, 2);
    g2->addWidget(boxed(4, "字"), 1, 3);
    auto* spacing = new QGroupBox(QStringLiteral("間隔"));
    auto* g3 = new QGridLayout(spacing);
    g3->addWidget(new QLabel(QStringLiteral("段落前")), 0, 0);
    g3->addWidget(boxed(1, "行"), 0, 1);
    g3->addWidget(new QLabel(QStringLiteral("段落後")), 1, 0);
    g3->addWidget(boxed(2, "行"), 1, 1);
    g3->addWidget(new QLabel(QStringLiteral("行間")), 2, 0);
    g3->addWidget(boxed(3, "pt"), 2, 1);
    apply_ = new QPushButton(QStringLiteral("適用"));
    close_ = new QPushButton(QStringLiteral("閉じる"));
    for (QPushButton* b : {apply_, close_}) b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(apply_);
    buttons->addWidget(close_);
    auto* all = new QVBoxLayout(this);
    all->addWidget(general);
    all->addWidget(indent);
    all->addWidget(spacing);
    all->addLayout(buttons);
    connect(apply_, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    connect(alignment_, &QComboBox::currentIndexChanged, this, [this] { OnAlignmentChange(); });
    connect(first_line_, &QComboBox::currentIndexChanged, this, [this] { OnFirstLineChange(); });
    OnInitDialog();
}

void CParagraphPropertyDlg::OnInitDialog() {
    const paragraph_shown_values shown = ShowParagraphValues(state_);
    {
        // The first entry added to an empty QComboBox becomes current and sends
        // currentIndexChanged. Unblocked, that would run the handlers during loading, use up
        // indent_lock and possibly change the width text.
        const QSignalBlocker a(alignment_), b(first_line_);
        // This is the display order, so a list index is not an alignment code. Codes are found
        // again from the text.
        for (int code : {2, 4, 3, 1}) alignment_->addItem(paragraph_property_dlg_qt(ParagraphAlignmentText(code)));
        // Index -1 leaves the list without a selection. findText also gives -1 for a text it does
        // not contain.
        alignment_->setCurrentIndex(shown.alignment.empty() ? -1 : alignment_->findText(paragraph_property_dlg_qt(shown.alignment)));
        for (int kind : {0, 1, 2}) first_line_->addItem(paragraph_property_dlg_qt(FirstLineKindText(kind)));
        first_line_->setCurrentIndex(shown.first_line.empty() ? -1 : first_line_->findText(paragraph_property_dlg_qt(shown.first_line)));
    }
    // Must keep the order of edits_; values() uses the same order to read the boxes back.
    const std::u16string* texts[5] = {&shown.left_indent, &shown.space_before, &shown.space_after, &shown.line_gap,
                                      &shown.first_line_width};
    for (int k = 0; k < 5; ++k) edits_[k]->setText(paragraph_property_dlg_qt(*texts[k]));
    alignment_->setFocus();
    // Needed here because the blocked signals have not set the enabled states.
    EnableIndentControls();
}

// Nothing is parsed or checked at this point. A list without a selection gives an empty text.
paragraph_apply_values CParagraphPropertyDlg::values() const {
    paragraph_apply_values v;
    v.alignment = paragraph_property_dlg_wide(alignment_->currentText());
    v.first_line = paragraph_property_dlg_wide(first_line_->currentText());
    std::u16string* texts[5] = {&v.left_indent, &v.space_before, &v.space_after, &v.line_gap, &v.first_line_width};
    for (int k = 0; k < 5; ++k) *texts[k] = paragraph_property_dlg_wide(edits_[k]->text());
    return v;
}

int CParagraphPropertyDlg::OnApply() {
    return ApplyParagraphValues(state_, values(), commands_, ui_);
}

void CParagraphPropertyDlg::EnableIndentControls() {
    const int32_t align = ParagraphAlignmentChoice(paragraph_property_dlg_wide(alignment_->currentText()));
    // Alignments 3 and 4 lock the indent controls, and so does a lock requested by the state.
    const bool locked = align == 3 || align == 4 || state_.indent_lock == 1;
    // The requested lock counts for one pass only. If the dialog opens locked with alignment 1,
    // the next change in the alignment list unlocks the indent unless 3 or 4 was picked.
    state_.indent_lock = 0;
    edits_[0]->setEnabled(!locked);
    first_line_->setEnabled(!locked);
    // The width also needs a first-line kind other than 0.
    edits_[4]->setEnabled(!locked && FirstLineKindChoice(paragraph_property_dlg_wide(first_line_->currentText())) != 0);
}

void CParagraphPropertyDlg::OnAlignmentChange() {
    EnableIndentControls();
}

// Keeps the width in line with the kind. Kind 0 resets it to 0.0. A positive kind replaces a width
// of zero, or an empty one, with 1.0, while 2.5 stays as entered. A negative kind leaves the text
// alone.
void CParagraphPropertyDlg::OnFirstLineChange() {
    EnableIndentControls();
    const int32_t kind = FirstLineKindChoice(paragraph_property_dlg_wide(first_line_->currentText()));
    if (kind == 0) edits_[4]->setText(QStringLiteral("0.0"));
    else if (kind > 0 && edits_[4]->text().toDouble() == 0.0) edits_[4]->setText(QStringLiteral("1.0"));
}

// Accepting Enter here keeps it from QDialog, which would look for a default button to press.
// Other keys pass on, so Escape still closes the dialog.
void CParagraphPropertyDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
