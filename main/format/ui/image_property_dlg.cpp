/*
 * Builds the two pages of the picture dialog and hands what they hold to the command. On the size
 * page four boxes describe one size, so a handler reads the box the user changed, converts it with
 * the picture's pixel size and rewrites the others while writing_ is set, which stops those writes
 * from starting another conversion. The layout page has no such links: it keeps choices and
 * margins until ReadChoices collects them. Apply merges both pages into one image_apply_values and
 * sends it with the size page's own copy of its input.
 */
#include "main/format/ui/image_property_dlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "main/app/ui/common/num_controls.h"
#include "main/app/ui/common/owner_drawn.h"
#include "main/format/ui/formula_layout_dlg.h"

namespace {

// Creates the arrows for a box and gives them whole steps. UpdateRange has to follow the three
// assignments to use them. The control comes back without a parent, so the caller must put it in a
// layout that will own it.
CNumSpinCtrl* spin_for(CNumEdit* edit, double minimum, double maximum) {
    auto* spin = new CNumSpinCtrl;
    spin->set_buddy(edit);
    spin->spin().minimum = minimum;
    spin->spin().maximum = maximum;
    spin->spin().step = 1;
    spin->UpdateRange();
    return spin;
}

void show_number(CNumEdit* edit, int decimals, double value) {
    edit->SetValue(decimals, value, false);
    edit->UpdateText();
}

}  // namespace

// --- サイズ

ImgSizeDlg::ImgSizeDlg(const image_size_page& page, QWidget* parent) : QWidget(parent), page_(page) {
    // The reference to the pointer matters: the new control is stored in the array slot itself,
    // not in a loop copy.
    for (auto*& e : edits_) {
        e = new CNumEdit;
        e->setFixedWidth(64);
        e->setAlignment(Qt::AlignRight);
    }
    // Three characters hold percentages up to 999. The millimetre boxes get no such limit, as they
    // show two decimals.
    edits_[0]->setMaxLength(3);
    edits_[1]->setMaxLength(3);
    spins_[0] = spin_for(edits_[0], 1, page.max_width_percent);
    spins_[1] = spin_for(edits_[1], 1, page.max_height_percent);
    spins_[2] = spin_for(edits_[2], 1, page.max_width_mm);
    spins_[3] = spin_for(edits_[3], 1, page.max_height_mm);
    keep_ = new QCheckBox(QStringLiteral("縦横比を固定する"));
    // Here k is the index into edits_ and spins_, where the percentages come first. That is why
    // the millimetre rows below pass 2 and 3 and the percentage rows 0 and 1.
    const auto row = [this](QGridLayout* g, int r, const char* label, int k, const char* unit) {
        g->addWidget(new QLabel(QString::fromUtf8(label)), r, 0);
        g->addWidget(edits_[k], r, 1);
        g->addWidget(spins_[k], r, 2);
        g->addWidget(new QLabel(QString::fromUtf8(unit)), r, 3);
    };
    auto* size = new QGroupBox(QStringLiteral("画像サイズ"));
    auto* g1 = new QGridLayout(size);
    row(g1, 0, "幅", 2, "mm");
    row(g1, 1, "高さ", 3, "mm");
    auto* scale = new QGroupBox(QStringLiteral("倍率"));
    auto* g2 = new QGridLayout(scale);
    row(g2, 0, "幅", 0, "%");
    row(g2, 1, "高さ", 1, "%");
    auto* other = new QGroupBox(QStringLiteral("その他"));
    (new QVBoxLayout(other))->addWidget(keep_);
    auto* all = new QVBoxLayout(this);
    all->addWidget(size);
    all->addWidget(scale);
    all->addWidget(other);
    writing_ = true;
    show_number(edits_[0], 0, page.shown_width_percent);
    show_number(edits_[1], 0, page.shown_height_percent);
    show_number(edits_[2], 2, page.width_mm);
    show_number(edits_[3], 2, page.height_mm);
    keep_->setChecked(page.keep_checked == 1);
    writing_ = false;
    // These connections come after the first fill, so opening the dialog marks nothing as edited.
    // QLineEdit sends textEdited for typing but not for setText, and the arrows report through
    // their own signal, so each box needs both routes to its handler.
    connect(edits_[0], &QLineEdit::textEdited, this, [this] { OnWidthPercentChange(); });
    connect(edits_[1], &QLineEdit::textEdited, this, [this] { OnHeightPercentChange(); });
    connect(edits_[2], &QLineEdit::textEdited, this, [this] { OnWidthMmChange(); });
    connect(edits_[3], &QLineEdit::textEdited, this, [this] { OnHeightMmChange(); });
    connect(spins_[0], &CNumSpinCtrl::changed, this, [this] { OnWidthPercentChange(); });
    connect(spins_[1], &CNumSpinCtrl::changed, this, [this] { OnHeightPercentChange(); });
    connect(spins_[2], &CNumSpinCtrl::changed, this, [this] { OnWidthMmChange(); });
    connect(spins_[3], &CNumSpinCtrl::changed, this, [this] { OnHeightMmChange(); });
    // The clicked signal comes from the user only; setChecked in code does not send it.
    connect(keep_, &QCheckBox::clicked, this, [this] { OnKeepAspect(); });
}

// The width in millimetres follows from the percentage. Text that is no number, an empty box
// included, reads as 0.
void ImgSizeDlg::OnWidthPercentChange() {
    if (writing_) return;
    writing_ = true;
    const double percent = edits_[0]->text().toDouble();
    show_number(edits_[2], 2, ImagePercentToMm(page_.pixel_width, percent));
    percent_edited_ = 1;
    // In proportion, both sides share one whole percentage. If the height already shows it, its
    // millimetres stay as they are. With 50 entered against a height of 80, the height becomes 50
    // and its millimetres are worked out again from pixel_height.
    if (keep_->isChecked() && edits_[1]->text().toInt() != int(percent)) {
        show_number(edits_[1], 0, int(percent));
        show_number(edits_[3], 2, ImagePercentToMm(page_.pixel_height, int(percent)));
    }
    writing_ = false;
}

// Mirror of OnWidthPercentChange: the height percentage leads, and the width pair is rewritten
// only when its whole percentage differs.
void ImgSizeDlg::OnHeightPercentChange() {
    if (writing_) return;
    writing_ = true;
    const double percent = edits_[1]->text().toDouble();
    show_number(edits_[3], 2, ImagePercentToMm(page_.pixel_height, percent));
    percent_edited_ = 1;
    if (keep_->isChecked() && edits_[0]->text().toInt() != int(percent)) {
        show_number(edits_[0], 0, int(percent));
        show_number(edits_[2], 2, ImagePercentToMm(page_.pixel_width, int(percent)));
    }
    writing_ = false;
}

void ImgSizeDlg::OnWidthMmChange() {
    if (writing_) return;
    writing_ = true;
    const double mm = edits_[2]->text().toDouble();
    show_number(edits_[0], 0, ImageMmToPercent(page_.pixel_width, mm));
    // From the first millimetre edit on, the flag stays at 1, and values() passes it to the
    // command.
    mm_edited_ = 1;
    // Without a positive pixel width there is no ratio to divide by, so the height boxes keep
    // their values.
    if (keep_->isChecked() && page_.pixel_width > 0) {
        // The height comes from the pixel ratio. For 800 by 600 pixels and 40 mm of width it is
        // 600 * 40 / 800 = 30 mm. The percentage below uses this unrounded result, not the two
        // decimals shown in the box.
        const double height = double(page_.pixel_height) * mm / page_.pixel_width;
        show_number(edits_[3], 2, height);
        show_number(edits_[1], 0, ImageMmToPercent(page_.pixel_height, height));
    }
    writing_ = false;
}

void ImgSizeDlg::OnHeightMmChange() {
    if (writing_) return;
    writing_ = true;
    const double mm = edits_[3]->text().toDouble();
    show_number(edits_[1], 0, ImageMmToPercent(page_.pixel_height, mm));
    mm_edited_ = 1;
    if (keep_->isChecked() && page_.pixel_height > 0) {
        // The same ratio the other way round: 800 by 600 pixels and 45 mm of height give 800 * 45
        // / 600 = 60 mm of width.
        const double width = double(page_.pixel_width) * mm / page_.pixel_height;
        show_number(edits_[2], 2, width);
        show_number(edits_[0], 0, ImageMmToPercent(page_.pixel_width, width));
    }
    writing_ = false;
}

// Ticking the box makes the width lead: 80 % by 60 % becomes 80 % by 80 %, with both millimetre
// values worked out again. Equal percentages return early, so exact millimetres already entered
// survive. Unticking changes no size.
void ImgSizeDlg::OnKeepAspect() {
    if (!keep_->isChecked()) return;
    const int width = edits_[0]->text().toInt();
    if (width == edits_[1]->text().toInt()) return;
    writing_ = true;
    show_number(edits_[1], 0, width);
    show_number(edits_[2], 2, ImagePercentToMm(page_.pixel_width, width));
    show_number(edits_[3], 2, ImagePercentToMm(page_.pixel_height, width));
    writing_ = false;
}

// Reads the boxes as they stand, without a range check. Percentages lose any fraction, and
// unreadable text becomes 0. The layout member is left for OnApply to fill.
image_apply_values ImgSizeDlg::values() const {
    image_apply_values v;
    v.width_percent = int32_t(edits_[0]->text().toDouble());
    v.height_percent = int32_t(edits_[1]->text().toDouble());
    v.width_mm = edits_[2]->text().toDouble();
    v.height_mm = edits_[3]->text().toDouble();
    v.mm_edited = mm_edited_;
    v.keep_aspect = keep_->isChecked() ? 1 : 0;
    return v;
}

// --- レイアウト

CImageLayout::CImageLayout(const formula_layout_request& r, QWidget* parent) : QWidget(parent) {
    auto* wraps = new QGroupBox(QStringLiteral("文字列の折り返し"));
    auto* wrap_row = new QHBoxLayout(wraps);
    // A QButtonGroup is exclusive by default, so choosing one wrap button releases the others.
    auto* group = new QButtonGroup(this);
    const char* const labels[3] = {"しない", "する(左)", "する(右)"};
    const int32_t choices[3] = {OBJECT_FLOAT_NONE, OBJECT_FLOAT_LEFT, OBJECT_FLOAT_RIGHT};
    for (int k = 0; k < 3; ++k) {
        wrap_[k] = new Cbs_imgstyle;
        wrap_[k]->setText(QString::fromUtf8(labels[k]));
        wrap_[k]->set_picture(ObjectWrapPicture(choices[k]));
        wrap_[k]->setFixedSize(56, 74);
        wrap_[k]->setEnabled(r.placement != 1);
        group->addButton(wrap_[k]);
        wrap_row->addWidget(wrap_[k]);
    }
    auto* aligns = new QGroupBox(QStringLiteral("垂直方向の配置"));
    auto* align_column = new QVBoxLayout(aligns);
    const char* const align_labels[3] = {"上揃え", "上下中央揃え", "下揃え"};
    for (int k = 0; k < 3; ++k) {
        align_[k] = new QRadioButton(QString::fromUtf8(align_labels[k]));
        // Vertical alignment can be chosen only while text does not wrap around the picture. The
        // click handlers below keep this rule afterwards.
        align_[k]->setEnabled(r.float_type == OBJECT_FLOAT_NONE);
        align_column->addWidget(align_[k]);
    }
    auto* margins = new QGroupBox(QStringLiteral("マージン"));
    auto* grid = new QGridLayout(margins);
    const char* const names[4] = {"上", "下", "左", "右"};
    const double values[4] = {r.top, r.bottom, r.left, r.right};
    for (int k = 0; k < 4; ++k) {
        margin_[k] = new CNumEdit;
        margin_[k]->setMaxLength(4);
        margin_[k]->setFixedWidth(48);
        show_number(margin_[k], 1, values[k]);
        // Two margins share a grid row, each taking four columns. For the right margin k is 3,
        // which gives row 1 with its label in column 4, box in 5, arrows in 6 and unit in 7.
        grid->addWidget(new QLabel(QString::fromUtf8(names[k])), k / 2, (k % 2) * 4);
        grid->addWidget(margin_[k], k / 2, (k % 2) * 4 + 1);
        grid->addWidget(spin_for(margin_[k], 0, 100), k / 2, (k % 2) * 4 + 2);
        grid->addWidget(new QLabel(QStringLiteral("mm")), k / 2, (k % 2) * 4 + 3);
    }
    // A wrap value other than left or right selects the first button, and an alignment other than
    // top or bottom selects the middle one. ReadChoices falls back in the same way.
    wrap_[r.float_type == OBJECT_FLOAT_LEFT ? 1 : r.float_type == OBJECT_FLOAT_RIGHT ? 2 : 0]->setChecked(true);
    align_[r.valign == OBJECT_VALIGN_TOP ? 0 : r.valign == OBJECT_VALIGN_BOTTOM ? 2 : 1]->setChecked(true);
    connect(wrap_[0], &QPushButton::clicked, this, [this] {
        for (QRadioButton* b : align_) b->setEnabled(true);
    });
    for (int k : {1, 2})
        connect(wrap_[k], &QPushButton::clicked, this, [this] {
            for (QRadioButton* b : align_) b->setEnabled(false);
        });
    auto* top = new QHBoxLayout;
    top->addWidget(wraps);
    top->addWidget(aligns);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(margins);
}

// Relies on the index order set up in the constructor. Disabled alignment buttons keep their check
// mark, so valign is filled in even when the text wraps.
formula_layout_values CImageLayout::ReadChoices() const {
    formula_layout_values v;
    v.float_type = wrap_[1]->isChecked() ? OBJECT_FLOAT_LEFT : wrap_[2]->isChecked() ? OBJECT_FLOAT_RIGHT : OBJECT_FLOAT_NONE;
    v.valign = align_[0]->isChecked() ? OBJECT_VALIGN_TOP : align_[2]->isChecked() ? OBJECT_VALIGN_BOTTOM : OBJECT_VALIGN_CENTER;
    v.top = margin_[0]->ReadValue();
    v.bottom = margin_[1]->ReadValue();
    v.left = margin_[2]->ReadValue();
    v.right = margin_[3]->ReadValue();
    return v;
}

// --- The tab host.

CImagePropertyDlg::CImagePropertyDlg(CImageFormatCmd& command, const image_format_request& r, QWidget* parent)
    : QDialog(parent), command_(command) {
    setWindowTitle(QStringLiteral("図の書式設定"));
    tabs_ = new QTabWidget;
    // The pages start without a parent; addTab hands them to the tab widget, which deletes them
    // with the dialog.
    size_ = new ImgSizeDlg(r.size);
    layout_ = new CImageLayout(r.layout);
    tabs_->addTab(size_, QStringLiteral("サイズ"));
    tabs_->addTab(layout_, QStringLiteral("レイアウト"));
    apply_ = new QPushButton(QStringLiteral("適用"));
    close_ = new QPushButton(QStringLiteral("閉じる"));
    // In a QDialog, push buttons are auto-default unless told otherwise, and Enter in a box would
    // then press one of them.
    for (QPushButton* b : {apply_, close_}) b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(apply_);
    buttons->addWidget(close_);
    auto* all = new QVBoxLayout(this);
    all->addWidget(tabs_);
    all->addLayout(buttons);
    connect(apply_, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
}

// Can run many times while the dialog is open. The page passed along is the copy made when the
// dialog was built, so later edits in the boxes do not alter it.
int CImagePropertyDlg::OnApply() {
    image_apply_values v = size_->values();
    v.layout = layout_->ReadChoices();
    return command_.ApplyDialogValues(v, size_->page());
}
