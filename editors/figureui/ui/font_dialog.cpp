#include "editors/figureui/ui/font_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "editors/figureui/font_choice.h"
#include "platform/fonts/font_aliases.h"
#include "platform/text/encoding.h"

namespace {

constexpr int kShiftJisCharset = 128;

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Whether a family is installed under that name. The font database lists
// each family by its name in the desktop's language ("IPA明朝" on a
// Japanese desktop) and knows its other names, such as the aliases' Latin
// ones, only when asked for them.
bool family_installed(std::string_view family) {
    return !family.empty() && QFontDatabase::hasFamily(qs(family));
}

// The installed family that stands for a document's face name.
QString stand_in_family(const std::string& face) {
    if (const face_alias* alias = find_face_alias(face)) {
        for (std::string_view target : alias->targets)
            if (family_installed(target)) return qs(target);
    }
    return QString::fromStdString(face);
}

QIcon colour_swatch(gdi_color c) {
    QPixmap pm(24, 12);
    pm.fill(QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.drawRect(0, 0, 23, 11);
    return QIcon(pm);
}

}  // namespace

std::vector<std::string> ZvFontDialog::OfferedFaces() {
    std::vector<std::string> out;
    for (const face_alias& a : face_aliases()) {
        if (a.list == alias_list::none) continue;
        for (std::string_view target : a.targets)
            if (family_installed(target)) {
                out.emplace_back(a.face);
                break;
            }
    }
    return out;
}

ZvFontDialog::ZvFontDialog(zm_logfont* font, uint32_t flags, int dpi, QWidget* parent)
    : QDialog(parent),
      caller_(font),
      font_(font ? *font : zm_logfont{}),
      flags_(flags),
      dpi_(dpi > 0 ? dpi : 96),
      face_(new QComboBox(this)),
      style_(new QListWidget(this)),
      size_box_(new QComboBox(this)),
      strike_(new QCheckBox(QString::fromUtf8("取り消し線(&K)"), this)),
      underline_(new QCheckBox(QString::fromUtf8("下線(&U)"), this)),
      colours_(new QComboBox(this)),
      sample_(new QLabel(QString::fromUtf8("Aaあぁアァ亜宇"), this)) {
    setWindowTitle(QString::fromUtf8("フォント"));
    face_->setEditable(true);
    face_->setInsertPolicy(QComboBox::NoInsert);
    size_box_->setEditable(true);
    size_box_->setInsertPolicy(QComboBox::NoInsert);
    for (std::string_view s : zv_font_styles())
        style_->addItem(qs(s));
    for (int tenths : zv_font_point_sizes())
        size_box_->addItem(QString::fromStdString(zv_font_size_text(tenths)));
    for (const zv_named_text_colour& c : zv_font_colours())
        colours_->addItem(colour_swatch(c.colour), qs(c.name), uint(c.colour));
    sample_->setMinimumSize(200, 50);
    sample_->setAlignment(Qt::AlignCenter);
    sample_->setFrameShape(QFrame::StyledPanel);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QString::fromUtf8("フォント名(&F):"), this), 0, 0);
    grid->addWidget(new QLabel(QString::fromUtf8("スタイル(&Y):"), this), 0, 1);
    grid->addWidget(new QLabel(QString::fromUtf8("サイズ(&S):"), this), 0, 2);
    grid->addWidget(face_, 1, 0);
    grid->addWidget(style_, 1, 1, 2, 1);
    grid->addWidget(size_box_, 1, 2);
    auto* effects = new QGroupBox(QString::fromUtf8("文字飾り"), this);
    auto* effect_rows = new QVBoxLayout(effects);
    effect_rows->addWidget(strike_);
    effect_rows->addWidget(underline_);
    effect_rows->addWidget(new QLabel(QString::fromUtf8("色(&C):"), effects));
    effect_rows->addWidget(colours_);
    auto* sample_box = new QGroupBox(QString::fromUtf8("サンプル"), this);
    (new QVBoxLayout(sample_box))->addWidget(sample_);
    grid->addWidget(effects, 3, 0);
    grid->addWidget(sample_box, 3, 1, 1, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("キャンセル"));
    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addWidget(buttons);
    effects->setVisible((flags_ & kZvCfEffects) != 0);

    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(face_, &QComboBox::currentTextChanged, this, [this] { UpdateSample(); });
    connect(size_box_, &QComboBox::currentTextChanged, this, [this] { UpdateSample(); });
    connect(style_, &QListWidget::currentRowChanged, this, [this] { UpdateSample(); });
    connect(strike_, &QCheckBox::toggled, this, [this] { UpdateSample(); });
    connect(underline_, &QCheckBox::toggled, this, [this] { UpdateSample(); });
    connect(colours_, &QComboBox::currentIndexChanged, this, [this] { UpdateSample(); });
}

void ZvFontDialog::OnInitDialog() {
    face_->clear();
    for (const std::string& f : OfferedFaces())
        face_->addItem(QString::fromStdString(f));
    const QString face = QString::fromStdString(sjis_to_utf8(font_.FaceName()));
    const int at = face_->findText(face);
    if (at >= 0) face_->setCurrentIndex(at);
    else face_->setEditText(face);
    style_->setCurrentRow(zv_font_style_of(font_.lfWeight, font_.lfItalic != 0));
    size_ = font_.lfHeight == 0 ? 0 : zv_font_size_of_height(font_.lfHeight, dpi_);
    size_box_->setEditText(size_ ? QString::fromStdString(zv_font_size_text(size_)) : QString());
    strike_->setChecked(font_.lfStrikeOut != 0);
    underline_->setChecked(font_.lfUnderline != 0);
    int colour = colours_->findData(uint(colour_));
    if (colour < 0) {
        colours_->addItem(colour_swatch(colour_), QString::fromUtf8("カスタム"), uint(colour_));
        colour = colours_->count() - 1;
    }
    colours_->setCurrentIndex(colour);
    UpdateSample();
}

void ZvFontDialog::UpdateSample() {
    QFont f(stand_in_family(face_->currentText().toStdString()));
    const int tenths = zv_font_size_of_text(size_box_->currentText().toStdString());
    f.setPointSizeF(tenths > 0 ? tenths / 10.0 : 10.0);
    const int style = std::max(0, style_->currentRow());
    f.setBold(style >= 2);
    f.setItalic((style & 1) != 0);
    f.setStrikeOut(strike_->isChecked());
    f.setUnderline(underline_->isChecked());
    sample_->setFont(f);
    const uint c = colours_->currentData().toUInt();
    QPalette pal = sample_->palette();
    pal.setColor(QPalette::WindowText, QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
    sample_->setPalette(pal);
}

void ZvFontDialog::OnOK() {
    zm_logfont chosen = font_;
    const std::string face = face_->currentText().trimmed().toStdString();
    if (const std::optional<std::string> sjis = utf8_to_sjis(face, sizeof chosen.lfFaceName - 1)) {
        if (sjis->empty()) return;  // a font needs a face: the dialog stays open
        if (chosen.FaceName() != *sjis) {
            chosen.SetFaceName(*sjis);
            if (find_face_alias(face)) chosen.lfCharSet = kShiftJisCharset;
        }
    } else {
        return;
    }
    const int tenths = zv_font_size_of_text(size_box_->currentText().toStdString());
    if (tenths <= 0) return;  // no size: the dialog stays open
    size_ = tenths;
    chosen.lfHeight = zv_font_height_of_size(tenths, dpi_);
    chosen.lfWidth = 0;
    zv_font_style_apply(std::max(0, style_->currentRow()), chosen);
    chosen.lfStrikeOut = strike_->isChecked() ? 1 : 0;
    chosen.lfUnderline = underline_->isChecked() ? 1 : 0;
    colour_ = gdi_color(colours_->currentData().toUInt());
    font_ = chosen;
    if (caller_) *caller_ = chosen;
    accept();
}

int ZvFontDialog::DoModal() {
    OnInitDialog();
    return exec() == QDialog::Accepted ? 1 : 2;
}
