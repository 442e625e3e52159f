/*
 * Builds the settings form in its constructor, fills it from the values passed in, and hands the
 * choices back through the public fields fontType, schoolType and lineSpacing. Those fields hold
 * the passed values until accept() replaces them, so cancelling leaves them as they were. The line
 * spacing is taken from the text field; the spin box beside it only writes into that field.
 */
#include "editors/formula/ui/various_setting_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "editors/figureui/ui/uncloseable_dialog.h"
#include "editors/formula/ui/dialog_fields.h"

ZvVariousSettingDialog::ZvVariousSettingDialog(int font_type, int school_type, int line_spacing, int,
                                               QWidget* parent)
    : QDialog(parent), fontType(font_type), schoolType(school_type), lineSpacing(line_spacing) {
    setWindowTitle(QString::fromUtf8("各種設定"));
    auto* grid = new QGridLayout(this);
    auto* font_group = new QGroupBox(QString::fromUtf8("和文フォント"));
    auto* font_row = new QHBoxLayout(font_group);
    gothic = new QRadioButton(QString::fromUtf8("ゴシック"));
    mincho = new QRadioButton(QString::fromUtf8("明朝"));
    ZvUncloseableDialog::SetControlId(gothic, 2603);
    ZvUncloseableDialog::SetControlId(mincho, 2604);
    font_row->addWidget(gothic);
    font_row->addWidget(mincho);
    (font_type == 1 ? gothic : mincho)->setChecked(true);
    grid->addWidget(font_group, 0, 0, 1, 3);

    school = new QComboBox;
    ZvUncloseableDialog::SetControlId(school, 2602);
    // The type number travels as item data, so selecting and reading back don't depend on the
    // order of the items.
    for (auto [text, type] : {std::pair{"中学数学", 2}, {"高校数学", 3}, {"高校理科", 4}})
        school->addItem(QString::fromUtf8(text), type);
    // findData gives -1 for a type not in the list, such as 1, and then no item is chosen.
    school->setCurrentIndex(school->findData(school_type));
    grid->addWidget(new QLabel(QString::fromUtf8("校種")), 1, 0);
    grid->addWidget(school, 1, 1, 1, 2);

    spacing = new QLineEdit(QString::number(line_spacing));
    ZvUncloseableDialog::SetControlId(spacing, 2556);
    spin = new QSpinBox;
    ZvUncloseableDialog::SetControlId(spin, 2651);
    spin->setRange(0, 100);
    // Set before the signal is connected, so the clamping doesn't reach the text: a spacing of 150
    // still reads 150 in the field while the spin box holds 100.
    spin->setValue(std::clamp(line_spacing, 0, 100));
    spin->setFixedWidth(18);
    connect(spacing, &QLineEdit::textChanged, this, [this] { zs_keep_digits(spacing); });
    connect(spin, &QSpinBox::valueChanged, this, [this](int v) {
        if (spacing->text() != QString::number(v)) spacing->setText(QString::number(v));
    });
    auto* spacing_row = new QHBoxLayout;
    spacing_row->addWidget(spacing);
    spacing_row->addWidget(spin);
    spacing_row->addWidget(new QLabel(QString::fromUtf8("％")));
    grid->addWidget(new QLabel(QString::fromUtf8("行間")), 2, 0);
    grid->addLayout(spacing_row, 2, 1, 1, 2);

    QDialogButtonBox* buttons = zs_ok_cancel(this);
    grid->addWidget(buttons, 3, 0, 1, 3);
}

void ZvVariousSettingDialog::accept() {
    // Checked before anything is stored, so a refused spacing keeps the dialog open with all three
    // values unchanged.
    if (!zs_check_range(spacing, 0, 100)) return;
    fontType = gothic->isChecked() ? 1 : 2;
    // With no school item chosen the type passed in stays.
    if (school->currentIndex() >= 0) schoolType = school->currentData().toInt();
    lineSpacing = spacing->text().toInt();
    QDialog::accept();
}
