#include "editors/plexa/ui/figure_property_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <functional>

#include "editors/figure/figure_defaults.h"
#include "editors/figure/figure_draw.h"
#include "editors/figure/figure_group.h"
#include "editors/figure/shapes/shapes_ellipse.h"
#include "editors/plexa/figure_page_rules.h"
#include "editors/plexa/ui/domain_page.h"
#include "editors/plexa/ui/main_frame.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/selection.h"
#include "editors/tools/core/window_port.h"

namespace {

QColor colour_of(gdi_color c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

const char* const kWidths[] = {"0.25 mm", "0.5 mm", "1.0 mm", "1.5 mm", "2.0 mm"};
const char* const kStyles[] = {"実線", "破線", "点線", "一点破線", "二点破線"};

// The figure a drawing tool has just added while its next pending figure is
// the selection: a choice made now is for it too. Given the choice, shown
// again.
void to_just_drawn(const ZmFigureAttribute* target, const std::function<void(ZmFigure&)>& set) {
    if (!target || !ZpSingleton<ZcControllerManager>::Exists()) return;
    ZcSelection* selection = ZcControllerManager::GetInstance()->GetSelection();
    if (!selection || static_cast<const ZmFigureAttribute*>(selection->GetContainer()) != target) return;
    auto* drawn = dynamic_cast<ZmFigure*>(selection->GetJustDrawn());
    if (!drawn) return;
    set(*drawn);
    drawn->Update();
    zc_window().invalidate_view();
}

}  // namespace

// ---- the pattern list ----

void ZvPatternComboBox::AddBrush(int pattern_id, const QBrush* brush, gdi_color ink, gdi_color background) {
    entries_.push_back({pattern_id, brush != nullptr, brush ? *brush : QBrush(), ink, background});
    addItem(QString());
}

void ZvPatternComboBox::AddPattern(int pattern_id, gdi_color ink, gdi_color background) {
    if (pattern_id == 0) {
        AddBrush(0, nullptr, ink, background);
        return;
    }
    gdi_brush pattern;
    if (!zp_pattern_brush(pattern_id, pattern) || !pattern.pattern) return;
    // The document's bitmap: a set bit is the background, a clear one ink.
    const gdi_pattern& bits = *pattern.pattern;
    QImage image(bits.width, bits.height, QImage::Format_RGB32);
    for (int y = 0; y < bits.height; ++y)
        for (int x = 0; x < bits.width; ++x)
            image.setPixelColor(x, y, colour_of(bits.bits[size_t(y * bits.width + x)] ? background : ink));
    const QBrush brush(image);
    AddBrush(pattern_id, &brush, ink, background);
}

int ZvPatternComboBox::SelectPattern(int pattern_id) {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].id == pattern_id) {
            setCurrentIndex(int(i));
            return 1;
        }
    return 0;
}

int ZvPatternComboBox::GetSelectedPattern() const {
    const int i = currentIndex();
    return i >= 0 && i < int(entries_.size()) ? entries_[size_t(i)].id : 0;
}

void ZvPatternComboBox::DrawItem(QPainter& p, const QRect& r, int index, bool selected) const {
    const QRect inner = DrawBackground(p, r, selected, 2);
    if (index < 0 || index >= int(entries_.size())) return;
    const entry& e = entries_[size_t(index)];
    if (e.has_brush) p.fillRect(inner, e.brush);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(inner.adjusted(0, 0, -1, -1));
}

// ---- the fill and line page ----

ZvFigurePropertyDialog::ZvFigurePropertyDialog(QWidget* parent) : ZvModelPropertyDialog(kTemplateId, parent) {}

bool ZvFigurePropertyDialog::OnInitDialog() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 2, 4, 2);
    auto* fill_group = new QGroupBox(QString::fromUtf8("塗りつぶし"), this);
    auto* fill_grid = new QGridLayout(fill_group);
    fill_ = new ZvComboBox(fill_group);
    pattern_ = new ZvPatternComboBox(fill_group);
    fill_grid->addWidget(new QLabel(QString::fromUtf8("色:"), fill_group), 0, 0);
    fill_grid->addWidget(fill_, 0, 1);
    fill_grid->addWidget(new QLabel(QString::fromUtf8("パターン:"), fill_group), 1, 0);
    fill_grid->addWidget(pattern_, 1, 1);
    auto* line_group = new QGroupBox(QString::fromUtf8("線"), this);
    auto* line_grid = new QGridLayout(line_group);
    line_ = new ZvComboBox(line_group);
    width_ = new QComboBox(line_group);
    style_ = new QComboBox(line_group);
    for (const char* w : kWidths)
        width_->addItem(QString::fromUtf8(w));
    for (const char* s : kStyles)
        style_->addItem(QString::fromUtf8(s));
    line_grid->addWidget(new QLabel(QString::fromUtf8("色:"), line_group), 0, 0);
    line_grid->addWidget(line_, 0, 1);
    line_grid->addWidget(new QLabel(QString::fromUtf8("太さ:"), line_group), 1, 0);
    line_grid->addWidget(width_, 1, 1);
    line_grid->addWidget(new QLabel(QString::fromUtf8("線種:"), line_group), 2, 0);
    line_grid->addWidget(style_, 2, 1);
    column->addWidget(fill_group);
    column->addWidget(line_group);
    SetControlId(fill_, kFillColour);
    SetControlId(pattern_, kPattern);
    SetControlId(line_, kLineColour);
    SetControlId(width_, kWidth);
    SetControlId(style_, kStyle);

    const zm_named_colour& none = zm_transparent_colour();
    fill_->AddEntry({none.colour, std::string(none.name)});
    line_->AddEntry({none.colour, std::string(none.name)});
    pattern_->AddPattern(0, 0x000000, 0xFFFFFF);
    for (int id = kZvFirstPattern; id < kZvFirstPattern + kZvPatternCount; ++id)
        pattern_->AddPattern(id, 0x000000, 0xFFFFFF);
    width_->setCurrentIndex(-1);
    style_->setCurrentIndex(-1);

    // Only the teacher's choices write: the page's own updates do not.
    connect(fill_, &QComboBox::activated, this, [this] { OnFillColourChanged(); });
    connect(line_, &QComboBox::activated, this, [this] { OnLineColourChanged(); });
    connect(width_, &QComboBox::activated, this, [this] { OnWidthChanged(); });
    connect(style_, &QComboBox::activated, this, [this] { OnStyleChanged(); });
    connect(pattern_, &QComboBox::activated, this, [this] { OnPatternChanged(); });
    adjustSize();
    return true;
}

int ZvFigurePropertyDialog::OnSelectionChanged(ZmGroup* selection) {
    target_ = selection;
    const zv_figure_page_state s = zv_figure_page_state_of(selection);
    if (!s.shown || !fill_) return 0;
    const gdi_color none = zm_transparent_colour().colour;
    if (s.transparent_fill) {
        if (!fill_->Contains(none)) fill_->AddEntry({none, std::string(zm_transparent_colour().name)});
    } else {
        fill_->RemoveColor(none);
    }
    // A colour the list lacks (or colours that differ) leave the selection.
    if (s.fill) fill_->SelectColor(*s.fill);
    fill_->setEnabled(s.fill_enabled);
    if (s.line) line_->SelectColor(*s.line);
    line_->setEnabled(s.line_enabled);
    width_index_ = s.width_index;
    width_->setEnabled(s.width_enabled);
    style_index_ = s.style_index;
    style_->setEnabled(s.style_enabled);
    if (s.pattern_enabled) {
        pattern_->SelectPattern(s.pattern);
    } else {
        pattern_->setCurrentIndex(0);
    }
    pattern_->setEnabled(s.pattern_enabled);
    width_->setCurrentIndex(width_index_);
    style_->setCurrentIndex(style_index_);
    return 1;
}

void ZvFigurePropertyDialog::OnFillColourChanged() {
    zv_color_entry e;
    if (!target_ || !fill_->GetSelectedEntry(e)) return;
    target_->SetFillColor(e.color);
    target_->SetDefaultFillColor(e.color);
    to_just_drawn(target_, [&](ZmFigure& f) { f.SetFillColor(e.color); });
}

void ZvFigurePropertyDialog::OnLineColourChanged() {
    zv_color_entry e;
    if (!target_ || !line_->GetSelectedEntry(e)) return;
    target_->SetLineColor(e.color);
    target_->SetDefaultLineColor(e.color);
    to_just_drawn(target_, [&](ZmFigure& f) { f.SetLineColor(e.color); });
}

void ZvFigurePropertyDialog::OnWidthChanged() {
    width_index_ = width_->currentIndex();
    if (!target_) return;
    const int32_t width = zv_line_width_of_index(width_index_);
    target_->SetLineWidth(width);
    target_->SetDefaultLineWidth(width);
    to_just_drawn(target_, [&](ZmFigure& f) { f.SetLineWidth(width); });
}

void ZvFigurePropertyDialog::OnStyleChanged() {
    style_index_ = style_->currentIndex();
    if (!target_) return;
    const int style = zv_line_style_of_index(style_index_);
    target_->SetLineStyle(style);
    target_->SetDefaultLineStyle(style);
    to_just_drawn(target_, [&](ZmFigure& f) { f.SetLineStyle(style); });
}

void ZvFigurePropertyDialog::OnPatternChanged() {
    if (!target_) return;
    const int pattern = pattern_->GetSelectedPattern();
    target_->SetFillPattern(pattern);
    target_->SetDefaultFillPattern(pattern);
    to_just_drawn(target_, [&](ZmFigure& f) { f.SetFillPattern(pattern); });
}

// ---- the circle page ----

ZvEllipsePropertyDialog::ZvEllipsePropertyDialog(QWidget* parent) : ZvModelPropertyDialog(kTemplateId, parent) {}

bool ZvEllipsePropertyDialog::OnInitDialog() {
    auto* group = new QGroupBox(QString::fromUtf8("円設定"), this);
    check_ = new QCheckBox(QString::fromUtf8("中心点表示"), group);
    SetControlId(check_, kCentreCheck);
    (new QVBoxLayout(group))->addWidget(check_);
    (new QVBoxLayout(this))->addWidget(group);
    connect(check_, &QCheckBox::clicked, this, [this] { OnCentreChecked(); });
    return true;
}

void ZvEllipsePropertyDialog::OnCentreChecked() {
    checked_ = check_->isChecked() ? 1 : 0;
    for (ZmEllipse* e : circles)
        e->SetCenterPointVisible(checked_);
}

void zv_register_plexa_property_pages() {
    static bool done = false;
    if (done) return;
    done = true;
    std::vector<zv_figure_page_entry>& pages = FigurePropertyPages();
    // First among the selection pages; the circle page is listed too but
    // never answers, so it never shows.
    pages.insert(pages.begin(), {[] { return std::unique_ptr<ZvPropertyDialog>(new ZvFigurePropertyDialog); },
                                 true, false, false});
    pages.push_back({[] { return std::unique_ptr<ZvPropertyDialog>(new ZvEllipsePropertyDialog); }, true, false, false});
    pages.push_back({[] { return std::unique_ptr<ZvPropertyDialog>(new ZvEditDomainPropertyDialog); }, false, true, false});
}
