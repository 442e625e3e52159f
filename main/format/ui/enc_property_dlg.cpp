#include "main/format/ui/enc_property_dlg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "main/app/ui/common/num_controls.h"
#include "main/app/ui/common/owner_drawn.h"
#include "main/format/text_border_state.h"

namespace {

QString qt(std::u16string_view s) {
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

std::u16string enc_property_dlg_wide(const QString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), std::size_t(s.size()));
}

// The pictures of the three styles: "1" alone, "1" in a circle that fits
// the character, and a smaller "1" in a circle of the character's size.
QPixmap style_picture(int style) {
    QPixmap pm(48, 48);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = p.font();
    f.setPixelSize(style == ENCLOSED_STYLE_FRAME_SIZE ? 16 : 24);
    p.setFont(f);
    p.setPen(Qt::black);
    if (style == ENCLOSED_STYLE_CHAR_SIZE) p.drawEllipse(QRect(4, 4, 40, 40));
    if (style == ENCLOSED_STYLE_FRAME_SIZE) p.drawEllipse(QRect(10, 10, 28, 28));
    p.drawText(QRect(0, 0, 48, 48), Qt::AlignCenter, QStringLiteral("1"));
    return pm;
}

Cbs_imgstyle* style_button(QButtonGroup* group, const char* label, int style) {
    auto* b = new Cbs_imgstyle;
    b->setText(QString::fromUtf8(label));
    b->set_picture(style_picture(style));
    b->setFixedSize(72, 84);
    group->addButton(b);
    return b;
}

}  // namespace

CEncPropertyDlg::CEncPropertyDlg(TextBorderState& state, QWidget* parent) : QDialog(parent), state_(state) {
    setWindowTitle(QStringLiteral("囲い文字の設定"));
    target_ = new QLineEdit;
    target_->setMaxLength(3);
    shapes_ = new QComboBox;
    QFont shape_font(QStringLiteral("ＭＳ 明朝"));
    shape_font.setPixelSize(14);
    shapes_->setFont(shape_font);
    width_ = new QLineEdit;
    width_->setMaxLength(3);
    width_->setFixedWidth(48);
    width_->setAlignment(Qt::AlignRight);
    width_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), width_));
    spin_ = new CNumSpinCtrl;
    spin_->set_buddy(width_);
    spin_->spin().minimum = kEnclosedWidthMin;
    spin_->spin().maximum = kEnclosedWidthMax;
    spin_->spin().step = 1;
    spin_->spin().decimals = 0;
    spin_->UpdateRange();
    auto* styles = new QButtonGroup(this);
    none_ = style_button(styles, "なし", ENCLOSED_STYLE_NONE);
    char_size_ = style_button(styles, "文字のサイズ\nを合わせる", ENCLOSED_STYLE_CHAR_SIZE);
    frame_size_ = style_button(styles, "外枠のサイズ\nを合わせる", ENCLOSED_STYLE_FRAME_SIZE);
    apply_ = new QPushButton(QStringLiteral("適用"));
    close_ = new QPushButton(QStringLiteral("閉じる"));
    for (QPushButton* b : {apply_, close_}) b->setAutoDefault(false);

    auto* style_row = new QHBoxLayout;
    style_row->addWidget(none_);
    style_row->addWidget(char_size_);
    style_row->addWidget(frame_size_);
    style_row->addStretch();
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("対象文字")), 0, 0);
    grid->addWidget(target_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("囲い文字")), 1, 0);
    grid->addWidget(shapes_, 1, 1);
    auto* width_row = new QHBoxLayout;
    width_row->addWidget(width_);
    width_row->addWidget(spin_);
    width_row->addWidget(new QLabel(QStringLiteral("%")));
    width_row->addStretch();
    grid->addWidget(new QLabel(QStringLiteral("幅")), 2, 0);
    grid->addLayout(width_row, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(apply_);
    buttons->addWidget(close_);
    auto* all = new QVBoxLayout(this);
    all->addLayout(style_row);
    all->addLayout(grid);
    all->addLayout(buttons);

    connect(apply_, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(close_, &QPushButton::clicked, this, [this] { OnClose(); });
    connect(none_, &QPushButton::clicked, this, [this] { OnClickedStyleNone(); });
    connect(char_size_, &QPushButton::clicked, this, [this] { OnClickedStyleCharSize(); });
    connect(frame_size_, &QPushButton::clicked, this, [this] { OnClickedStyleFrameSize(); });
    connect(shapes_, &QComboBox::currentIndexChanged, this, [this] { OnSelchangeShape(); });
    connect(width_, &QLineEdit::editingFinished, this, [this] { OnKillfocusWidth(); });
    connect(target_, &QLineEdit::editingFinished, this, [this] { OnKillfocusTarget(); });
    connect(spin_, &CNumSpinCtrl::changed, this, [this](double v) { state_.enclosed.width = int32_t(v); });
    // No context menus anywhere in the dialog.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    installEventFilter(this);
    OnInitDialog();
}

void CEncPropertyDlg::OnInitDialog() {
    EnclosedCharState& st = state_.enclosed;
    target_->setText(qt(st.target));
    st.target_length = int32_t(st.target.size());
    {
        const QSignalBlocker quiet(shapes_);
        shapes_->clear();
        for (char16_t c : kEnclosureShapes) shapes_->addItem(qt(std::u16string_view(&c, 1)));
        shapes_->setCurrentIndex(enclosed_shape_position(st.start_shape));
    }
    st.shape = enc_property_dlg_wide(shapes_->currentText());
    width_->setText(QString::number(st.width));
    spin_->SetPosFromValue(st.width);
    set_style(st.start_style);
    apply_->setFocus();
}

void CEncPropertyDlg::set_style(int style) {
    state_.enclosed.style = style;
    none_->setChecked(style == ENCLOSED_STYLE_NONE);
    char_size_->setChecked(style == ENCLOSED_STYLE_CHAR_SIZE);
    frame_size_->setChecked(style == ENCLOSED_STYLE_FRAME_SIZE);
    const bool enclosed = style != ENCLOSED_STYLE_NONE;
    shapes_->setEnabled(enclosed);
    width_->setEnabled(enclosed);
    spin_->setEnabled(enclosed);
}

void CEncPropertyDlg::OnClickedStyleNone() {
    set_style(ENCLOSED_STYLE_NONE);
}

void CEncPropertyDlg::OnClickedStyleCharSize() {
    set_style(ENCLOSED_STYLE_CHAR_SIZE);
}

void CEncPropertyDlg::OnClickedStyleFrameSize() {
    set_style(ENCLOSED_STYLE_FRAME_SIZE);
}

void CEncPropertyDlg::OnSelchangeShape() {
    state_.enclosed.shape = enc_property_dlg_wide(shapes_->currentText());
}

void CEncPropertyDlg::OnKillfocusWidth() {
    const int typed = width_->text().toInt();
    const int held = enclosed_width_clamp(typed);
    if (held != typed || width_->text() != QString::number(held)) width_->setText(QString::number(held));
    state_.enclosed.width = held;
    spin_->SetPosFromValue(held);
}

void CEncPropertyDlg::OnKillfocusTarget() {
    target_->setText(qt(LimitToThreeHalfWidths(enc_property_dlg_wide(target_->text()))));
}

int CEncPropertyDlg::OnApply() {
    OnKillfocusWidth();
    OnKillfocusTarget();
    const int r = state_.ApplyEnclosedChar(enc_property_dlg_wide(target_->text()));
    if (r < 0) target_->setFocus();
    return r > 0 ? 1 : 0;
}

void CEncPropertyDlg::OnClose() {
    reject();
}

void CEncPropertyDlg::reject() {
    state_.CloseEnclosedChar();
    QDialog::reject();
}

void CEncPropertyDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CEncPropertyDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ContextMenu) return true;
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
        return true;
    return QDialog::eventFilter(watched, event);
}
