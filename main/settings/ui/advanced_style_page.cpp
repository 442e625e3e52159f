/*
 * Builds the page's combos and edits and carries their state to and from a style through one
 * buffer, v_. to_values reads the controls into v_, rule functions such as ShowAdvancedStyle and
 * ReadAdvancedControls work on it, and from_values writes it back. A user's change ends in
 * ApplyToCurrentStyle, which reads the controls into env_.edited and recomposes. initialised_
 * keeps the handlers quiet until the constructor has filled the controls. Combos pass row indexes,
 * so lists_ has to keep the order of their rows.
 */
#include "main/settings/ui/advanced_style_page.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>

#include "main/settings/ui/settings_controls.h"
#include "main/text/units.h"

namespace {

// Indexed by the FONT_ constants, as kSizeIds below is by the SIZE_ constants; a changed order
// would give combos each other's object names.
constexpr int kFontIds[kFontCombos] = {1050, 1059, 1052, 1061, 1054, 1053, 1062};
constexpr int kSizeIds[kSizeCombos] = {1067, 1069, 1071, 1070};

template <class T>
T* named(T* w, int id) {
    w->setObjectName(QString::number(id));
    return w;
}

// A combo as wide as a dozen characters, whatever its longest entry; the
// drop-down shows the whole names.
QComboBox* combo(QWidget* parent, int id) {
    auto* c = named(new QComboBox(parent), id);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(12);
    return c;
}

QLabel* label(const char* text, QWidget* parent, int id = 0) {
    auto* l = new QLabel(text, parent);
    if (id) l->setObjectName(QString::number(id));
    return l;
}

// The drop-down as wide as the widest font name and a scroll bar.
void fit_fonts(QComboBox* c) {
    // Measures the entries present now, so it has to run after the combo is filled.
    const QFontMetrics fm(c->font());
    int widest = 0;
    for (int i = 0; i < c->count(); ++i) widest = std::max(widest, fm.horizontalAdvance(c->itemText(i)));
    c->view()->setMinimumWidth(widest + fm.averageCharWidth() + 2 * c->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                               c->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

}  // namespace

CSetAdv::CSetAdv(style_pages_env& env, style_edit_shared& shared, QWidget* parent)
    : QWidget(parent), env_(env), shared_(shared) {
    setObjectName("157");
    lists_.jfonts = env.jfonts;
    lists_.lfonts = env.lfonts;
    // Sorted before the combos are filled: a font travels as its row index, so list and combo need
    // the same order.
    std::sort(lists_.lfonts.begin(), lists_.lfonts.end());
    build();
    const std::filesystem::path options = env.program_style_folder / "options.lst";
    for (QComboBox* s : sizes_) FillOptionCombo(s, options, "moji_size", 30, lists_.sizes, lists_.size_default);
    FillOptionCombo(format_, options, "nombre_format", 10, lists_.nombre_formats, lists_.format_default);
    FillOptionCombo(position_, options, "nombre_pos", 10, lists_.nombre_positions, lists_.position_default);
    for (int c = 0; c < kFontCombos; ++c) {
        QComboBox* box = fonts_[std::size_t(c)];
        for (const std::u16string& f : is_latin_font_combo(c) ? lists_.lfonts : lists_.jfonts) box->addItem(qtext(f));
        box->setCurrentIndex(box->count() ? 0 : -1);
        fit_fonts(box);
    }
    start_->setMaxLength(3);
    // The pattern admits an empty text and values such as 0 or 999; the bounds 1 and 100 are
    // applied by the up-down and in eventFilter.
    start_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), start_));
    initialised_ = true;
}

// Null when no child carries the id as its object name.
QWidget* CSetAdv::item(int id) const {
    return findChild<QWidget*>(QString::number(id));
}

void CSetAdv::build() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    struct group {
        const char* title;
        int jfont, lfont, size;
        int labels[4];
    };
    // Each entry puts its two font combos and its size combo into the array slots of their
    // constants. The page number group further down fills the remaining slots, so that the loops
    // over fonts_ and sizes_ meet no null pointer.
    const group groups[] = {{"大問番号", FONT_DAIMON_J, FONT_DAIMON_L, SIZE_DAIMON, {1684, 1685, 1686, 1687}},
                            {"小問番号", FONT_SHOMON_J, FONT_SHOMON_L, SIZE_SHOMON, {1688, 1689, 1690, 1691}},
                            {"出典表示", FONT_SOURCE_J, FONT_SOURCE_L, SIZE_SOURCE, {1675, 1676, 1678, 1679}}};
    for (const group& g : groups) {
        auto* box = new QGroupBox(g.title, this);
        auto* grid = new QGridLayout(box);
        fonts_[std::size_t(g.jfont)] = combo(box, kFontIds[g.jfont]);
        fonts_[std::size_t(g.lfont)] = combo(box, kFontIds[g.lfont]);
        sizes_[std::size_t(g.size)] = named(new QComboBox(box), kSizeIds[g.size]);
        QLabel* l[4] = {label("和文フォント", box, g.labels[0]), label("欧文フォント", box, g.labels[1]),
                        label("文字サイズ", box, g.labels[2]), label("ポイント", box, g.labels[3])};
        grid->addWidget(l[0], 0, 0);
        grid->addWidget(fonts_[std::size_t(g.jfont)], 0, 1, 1, 2);
        grid->addWidget(l[1], 1, 0);
        grid->addWidget(fonts_[std::size_t(g.lfont)], 1, 1, 1, 2);
        grid->addWidget(l[2], 2, 0);
        grid->addWidget(sizes_[std::size_t(g.size)], 2, 1);
        grid->addWidget(l[3], 2, 2);
        // The large and small question groups share one label list because from_values switches
        // them by the same flag; the source labels follow another.
        for (QLabel* x : l) (g.jfont == FONT_SOURCE_J ? source_labels_ : number_labels_).push_back(x);
        root->addWidget(box);
    }
    auto* page = new QGroupBox("ページ番号", this);
    auto* pg = new QGridLayout(page);
    format_ = named(new QComboBox(page), 1099);
    position_ = named(new QComboBox(page), 1269);
    fonts_[FONT_NOMBRE] = combo(page, kFontIds[FONT_NOMBRE]);
    sizes_[SIZE_NOMBRE] = named(new QComboBox(page), kSizeIds[SIZE_NOMBRE]);
    start_ = named(new QLineEdit(page), 1664);
    start_->setMaximumWidth(40);
    start_->installEventFilter(this);
    // The step stays within 1 to 100: up from 100 gives 100, down from 1 gives 1. A new text
    // raises textChanged, and that handler applies the number.
    QWidget* spin = make_up_down(page, 1665, [this](int d) {
        if (!start_->isEnabled()) return;
        start_->setText(QString::number(std::clamp(c_atoi(start_->text().toStdString()) + d, 1, 100)));
    });
    start_spin_ = spin;
    pg->addWidget(label("飾り", page), 0, 0);
    pg->addWidget(format_, 0, 1);
    pg->addWidget(label("表示位置", page), 0, 2);
    pg->addWidget(position_, 0, 3);
    pg->addWidget(label("欧文フォント", page), 1, 0);
    pg->addWidget(fonts_[FONT_NOMBRE], 1, 1);
    pg->addWidget(label("文字サイズ", page), 1, 2);
    pg->addWidget(sizes_[SIZE_NOMBRE], 1, 3);
    pg->addWidget(label("開始ページ番号", page), 2, 0);
    auto* start_row = new QHBoxLayout;
    start_row->addWidget(start_);
    start_row->addWidget(spin);
    start_row->addStretch();
    pg->addLayout(start_row, 2, 1);
    root->addWidget(page);
    auto* vars = new QGroupBox("各種変数", this);
    auto* vg = new QGridLayout(vars);
    aki_ = named(new QLineEdit(vars), 1111);
    aki_->setMaximumWidth(60);
    aki_->installEventFilter(this);
    vg->addWidget(label("数式の前後のアキ", vars), 0, 0);
    vg->addWidget(aki_, 0, 1);
    vg->addWidget(label("ポイント", vars), 0, 2);
    root->addWidget(vars);
    root->addStretch();

    auto apply = [this] {
        if (initialised_) ApplyToCurrentStyle();
    };
    // activated comes only from the user's choice, not from setCurrentIndex, so setting an index
    // in code does not apply the style.
    for (QComboBox* c : sizes_) connect(c, qOverload<int>(&QComboBox::activated), this, apply);
    for (QComboBox* c : {format_, position_}) connect(c, qOverload<int>(&QComboBox::activated), this, apply);
    for (QComboBox* c : fonts_) connect(c, qOverload<int>(&QComboBox::activated), this, apply);
    // textChanged also fires when code sets the text, so the style is applied only if
    // FormulaSpaceChanged finds a difference from the edited style. An empty field waits until it
    // loses the focus.
    connect(aki_, &QLineEdit::textChanged, this, [this] {
        if (!initialised_ || !env_.edited || aki_->text().isEmpty()) return;
        to_values();
        if (FormulaSpaceChanged(v_, *env_.edited)) ApplyToCurrentStyle();
    });
    connect(start_, &QLineEdit::textChanged, this, [this] {
        if (!initialised_ || !env_.edited || start_->text().isEmpty()) return;
        to_values();
        const bool go = StartPageChanged(v_, *env_.edited);
        // The field takes the text from v_ before ApplyToCurrentStyle, which reads the controls
        // again; anything StartPageChanged altered in v_ would otherwise be lost.
        set_text(start_, v_.start_pagenum);
        if (go) ApplyToCurrentStyle();
    });
}

// The enabled flags in v_ are not read from the controls; they stay as the rule functions and
// UpdateSourceControls last left them. An index is -1 where nothing is selected.
void CSetAdv::to_values() {
    for (int c = 0; c < kFontCombos; ++c) v_.fonts[std::size_t(c)] = fonts_[std::size_t(c)]->currentIndex();
    for (int c = 0; c < kSizeCombos; ++c) v_.sizes[std::size_t(c)] = sizes_[std::size_t(c)]->currentIndex();
    v_.nombre_format = format_->currentIndex();
    v_.nombre_pos = position_->currentIndex();
    v_.mf_aki = wtext(aki_->text());
    v_.start_pagenum = wtext(start_->text());
}

void CSetAdv::from_values() {
    for (int c = 0; c < kFontCombos; ++c) set_index(fonts_[std::size_t(c)], v_.fonts[std::size_t(c)]);
    for (int c = 0; c < kSizeCombos; ++c) set_index(sizes_[std::size_t(c)], v_.sizes[std::size_t(c)]);
    set_index(format_, v_.nombre_format);
    set_index(position_, v_.nombre_pos);
    set_text(aki_, v_.mf_aki);
    set_text(start_, v_.start_pagenum);
    start_->setEnabled(v_.start_enabled);
    start_spin_->setEnabled(v_.start_enabled);
    for (QWidget* w : {static_cast<QWidget*>(fonts_[FONT_DAIMON_J]), static_cast<QWidget*>(fonts_[FONT_DAIMON_L]),
                       static_cast<QWidget*>(sizes_[SIZE_DAIMON]), static_cast<QWidget*>(fonts_[FONT_SHOMON_J]),
                       static_cast<QWidget*>(fonts_[FONT_SHOMON_L]), static_cast<QWidget*>(sizes_[SIZE_SHOMON])})
        w->setEnabled(v_.numbers_enabled);
    for (QLabel* l : number_labels_) l->setEnabled(v_.numbers_enabled);
    for (QWidget* w : {static_cast<QWidget*>(fonts_[FONT_SOURCE_J]), static_cast<QWidget*>(fonts_[FONT_SOURCE_L]),
                       static_cast<QWidget*>(sizes_[SIZE_SOURCE])})
        w->setEnabled(v_.sources_enabled);
    for (QLabel* l : source_labels_) l->setEnabled(v_.sources_enabled);
}

void CSetAdv::ShowStyle(const varno_style& style) {
    // v_ first takes the controls' state, so fields that ShowAdvancedStyle leaves alone return to
    // the controls unchanged.
    to_values();
    const style_page_context ctx = env_.context ? env_.context() : style_page_context{};
    ShowAdvancedStyle(v_, style, env_.edited ? *env_.edited : style, lists_, ctx);
    from_values();
}

void CSetAdv::UpdateSourceControls() {
    const style_page_context ctx = env_.context ? env_.context() : style_page_context{};
    // Without an edited style the source combos are off. from_values then rewrites all the
    // controls from v_, not just the source ones, so v_ has to match them here.
    v_.sources_enabled = env_.edited && source_combos_enabled(*env_.edited, ctx);
    from_values();
}

bool CSetAdv::ReadControls(varno_style& style) {
    to_values();
    const style_page_context ctx = env_.context ? env_.context() : style_page_context{};
    const bool ok = ReadAdvancedControls(v_, lists_, shared_, style, ctx, env_.ui);
    // Runs after a failed reading too, so the controls show whatever ReadAdvancedControls changed
    // in v_.
    from_values();
    return ok;
}

// False without an edited style or after a failed reading. Both skip the recompose, but in the
// second case set_modified has already run.
bool CSetAdv::ApplyToCurrentStyle() {
    if (!env_.edited) return false;
    if (env_.set_modified) env_.set_modified();
    if (!ReadControls(*env_.edited)) return false;
    if (env_.recompose) env_.recompose();
    return true;
}

void CSetAdv::keyPressEvent(QKeyEvent* event) {
    if (!swallow_page_keys(event)) QWidget::keyPressEvent(event);
}

bool CSetAdv::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the formula space field applies it even when it is unchanged or empty. The start
    // page is applied only when it lies in 1 to 100 and differs from the style, so 0 or 101
    // changes nothing here.
    if (event->type() == QEvent::FocusOut && initialised_ && env_.edited) {
        if (watched == aki_) ApplyToCurrentStyle();
        if (watched == start_) {
            const int32_t v = c_atoi(start_->text().toStdString());
            if (v >= 1 && v <= 100 && v != env_.edited->start_pagenum) ApplyToCurrentStyle();
        }
    }
    // The base returns false, so the field still handles its own focus event.
    return QWidget::eventFilter(watched, event);
}
