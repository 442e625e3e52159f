/*
 * Builds the formula tool's palettes for a school type, with two pages defined here: a keypad and
 * a format page. Keys and format controls send their ids, values or texts through ZvViewManager;
 * the colour alone goes straight to the tool. The format page keeps its settings in fields:
 * ReadControls fills them from the widgets, OnIdle fills them from the tool and its selection, and
 * WriteControls shows them. OnInitDialog makes the widgets, so it must run before the handlers;
 * OnIdle returns early until then.
 */
#include "editors/formula/ui/format_palette_pages.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <charconv>
#include <cstdio>

#include "editors/figure/figure_numeric_string.h"
#include "editors/figureui/ui/command_buttons.h"
#include "editors/figureui/ui/font_size_dialog.h"
#include "editors/figureui/ui/property_dialog_bar.h"
#include "editors/figureui/view_manager.h"
#include "editors/formula/formula_part.h"
#include "editors/formula/formula_root.h"
#include "editors/formula/input/numeric_string_controller.h"
#include "editors/formula/ui/palette_bars.h"
#include "editors/tools/core/controller_manager.h"

namespace {

constexpr int kFormulaTool = 85;
// One dialog unit across and down, in pixels, for the templates' places.
constexpr double kUnitX = 2.0, kUnitY = 1.75;

QString qs(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Rounds down to whole pixels, each of the four numbers by itself. The keypad page of 77 by 149
// units becomes 154 by 260 pixels, since 149 × 1.75 = 260.75.
QRect place(int x, int y, int w, int h) {
    return QRect(int(x * kUnitX), int(y * kUnitY), int(w * kUnitX), int(h * kUnitY));
}

// Null unless the current controller has the formula tool's code and is of its class. The current
// tool can change between calls, so callers ask each time and keep no pointer.
ZcEditNumericStringController* formula_tool() {
    if (!ZpSingleton<ZcControllerManager>::Exists()) return nullptr;
    ZcControllerManager* m = ZcControllerManager::GetInstance();
    ZcController* current = m->GetCurrentController();
    if (!current || m->GetControllerTable()->CodeOf(current) != kFormulaTool) return nullptr;
    return dynamic_cast<ZcEditNumericStringController*>(current);
}

// The format must take one double. 105 with %g gives 10.5; 120 gives 12 with %g and 12.0 with
// %.1f.
std::string size_text(int tenths, const char* format) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, tenths / 10.0);
    return buf;
}

// The number a text starts with, as atof reads it (0 without one), in the
// "C" locale whatever the user's.
double leading_number(const std::string& text) {
    size_t at = text.find_first_not_of(" \t");
    if (at == std::string::npos) return 0;
    double v = 0;
    const char* begin = text.data() + at;
    // from_chars accepts no leading plus sign. It leaves v alone when no number follows, which
    // gives the 0.
    if (*begin == '+') ++begin;
    std::from_chars(begin, text.data() + text.size(), v);
    return v;
}

// Red is the low byte: 0x0000FF is pure red and 0xFF0000 pure blue.
QColor qt_colour(uint32_t c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

struct key {
    int id;
    const char* caption;
    int x, y, w, h;
};
// Places are in dialog units, turned into pixels by place. Each id must lie in 1650 to 1693, or
// OnPageCommand drops the key. The ＋ key covers two rows: it ends at 59 + 31 = 90, as the bottom
// row does with 75 + 15.
const key kKeys[] = {
    {1670, "BS", 11, 7, 18, 15},  {1671, "DEL", 30, 7, 21, 15}, {1683, "÷", 54, 7, 13, 15},
    {1657, "7", 11, 24, 13, 15},  {1658, "8", 25, 24, 13, 15},  {1659, "9", 39, 24, 13, 15},
    {1682, "×", 54, 24, 13, 15},  {1654, "4", 11, 41, 13, 15},  {1655, "5", 25, 41, 13, 15},
    {1656, "6", 39, 41, 13, 15},  {1681, "－", 54, 41, 13, 15}, {1651, "1", 11, 58, 13, 15},
    {1652, "2", 25, 58, 13, 15},  {1653, "3", 39, 58, 13, 15},  {1680, "＋", 54, 59, 13, 31},
    {1650, "0", 11, 75, 26, 15},  {1660, ".", 39, 75, 13, 15},  {1690, "↑", 32, 97, 13, 15},
    {1692, "←", 19, 112, 13, 15}, {1693, "→", 45, 112, 13, 15}, {1691, "↓", 32, 127, 13, 15},
};

}  // namespace

// ---- ﾃﾝｷｰ ----

ZvNumNumpad::ZvNumNumpad(QWidget* parent) : ZvEditTabPage(kTemplateId, parent) {}

void ZvNumNumpad::OnInitDialog() {
    for (const key& k : kKeys) {
        auto* b = new ZvImageButton(k.id, this);
        b->setText(qs(k.caption));
        b->setGeometry(place(k.x, k.y, k.w, k.h));
        AddButton(b);
    }
    // Its template's size: made without a parent the page would keep a
    // window's default size, and the palette is as wide as its widest page.
    setFixedSize(place(0, 0, 77, 149).size());
}

ZvImageButton* ZvNumNumpad::Button(int id) const {
    for (ZvImageButton* b : CommandButtons())
        if (b->ControlId() == id) return b;
    return nullptr;
}

void ZvNumNumpad::OnPageCommand(int id) {
    if (id >= 1650 && id <= 1693) ZvViewManager::GetInstance()->FireInputCode(id);
}

// ---- 書式 ----

ZvNumCheck::ZvNumCheck(QWidget* parent) : ZvEditTabPage(kTemplateId, parent) {
    // The two choosers are callable members with one contract: false means cancelled and leaves
    // chosen unset, true means chosen holds the new value. Sizes are in tenths here, as in size_.
    choose_size = [this](int current, int& chosen) {
        ZvFontSizeDialog d(current, this);
        if (d.DoModal() != 1) return false;
        chosen = d.Size();
        return true;
    };
    choose_colour = [this](uint32_t current, uint32_t& chosen) {
        const QColor c = QColorDialog::getColor(qt_colour(current), this);
        if (!c.isValid()) return false;
        // Packs red into the low byte, the reverse of qt_colour: red 255, green 128, blue 0 gives
        // 0x0080FF.
        chosen = uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
        return true;
    };
}

ZvNumCheck::~ZvNumCheck() {
    // The view manager may already be gone when the page is destroyed; while it exists it must not
    // keep a receiver that no longer does.
    if (registered_ && ZpSingleton<ZvViewManager>::Exists()) ZvViewManager::GetInstance()->RemoveWindowReceiver(this);
}

QCheckBox* ZvNumCheck::Check(int id) const {
    switch (id) {
        case 2900: return bold_box_;
        case 2901: return italic_box_;
        case 2905: return convert_box_;
        case 2906: return capitals_box_;
        default: return nullptr;
    }
}

void ZvNumCheck::OnInitDialog() {
    bold_box_ = new QCheckBox(qs("太字"), this);
    italic_box_ = new QCheckBox(qs("斜体"), this);
    bold_box_->setGeometry(place(4, 5, 36, 10));
    italic_box_->setGeometry(place(41, 5, 36, 10));
    auto* options = new QGroupBox(qs("ｵﾌﾟｼｮﾝ"), this);
    options->setGeometry(place(2, 18, 77, 158));
    auto* font_label = new QLabel(qs("ﾌｫﾝﾄ"), options);
    font_label->setGeometry(place(4, 11, 20, 10));
    size_edit_ = new QLineEdit(options);
    size_edit_->setGeometry(place(22, 9, 26, 12));
    size_button_ = new ZvImageButton(2902, options);
    size_button_->setText(qs("変更"));
    size_button_->setGeometry(place(50, 9, 24, 13));
    auto* most = new QLabel(qs("(最大24)"), options);
    most->setGeometry(place(22, 23, 40, 10));
    auto* colour_label = new QLabel(qs("文字の色"), options);
    colour_label->setGeometry(place(4, 40, 30, 10));
    swatch_ = new QLabel(options);
    swatch_->setGeometry(place(33, 39, 14, 12));
    swatch_->setAutoFillBackground(true);
    colour_button_ = new ZvImageButton(2588, options);
    colour_button_->setText(qs("変更"));
    colour_button_->setGeometry(place(50, 39, 24, 13));
    convert_box_ = new QCheckBox(qs("入力変換"), options);
    convert_box_->setGeometry(place(4, 56, 70, 10));
    auto* note = new QLabel(qs("(ｷｰﾎﾞｰﾄﾞからの記号入力を数式フォントに置き換えます。)"), options);
    note->setWordWrap(true);
    note->setGeometry(place(8, 66, 66, 26));
    capitals_box_ = new QCheckBox(qs("アルファベットの大文字を斜体にする"), options);
    capitals_box_->setGeometry(place(4, 94, 72, 20));
    auto* japanese = new QGroupBox(qs("和文フォント"), options);
    japanese->setGeometry(place(4, 118, 70, 34));
    gothic_ = new QRadioButton(qs("ゴシック"), japanese);
    mincho_ = new QRadioButton(qs("明朝"), japanese);
    gothic_->setGeometry(place(4, 10, 60, 10));
    mincho_->setGeometry(place(4, 21, 60, 10));
    auto* faces = new QButtonGroup(this);
    // Radio buttons of one parent normally exclude each other, and then the checked one cannot be
    // cleared. WriteControls sets and clears each by itself, and clears both for -1, so the group
    // lifts that rule and OnJapaneseFace keeps the pair in step.
    faces->setExclusive(false);
    faces->addButton(gothic_);
    faces->addButton(mincho_);
    auto* school_label = new QLabel(qs("校種"), this);
    school_label->setGeometry(place(4, 181, 20, 10));
    school_ = new QComboBox(this);
    school_->setGeometry(place(26, 179, 50, 14));
    for (auto [w, id] : {std::pair<QWidget*, int>{bold_box_, 2900}, {italic_box_, 2901}, {convert_box_, 2905},
                         {capitals_box_, 2906}, {gothic_, 2907}, {mincho_, 2908}, {size_edit_, 2903},
                         {swatch_, 2585}, {school_, 2910}})
        SetControlId(w, id);
    setFixedSize(place(0, 0, 82, 197).size());

    // 2. the school list, 3. the window receiver, 4. the tool starts from
    // the page's settings, 5. the size, 6. the swatch.
    school_->clear();
    // The item data is the school type, not the index: OnIdle looks an item up by it and
    // OnSchoolChosen sends it.
    school_->addItem(qs("中学"), 2);
    school_->addItem(qs("高校"), 3);
    ZvViewManager::GetInstance()->AddWindowReceiver(this);
    registered_ = true;
    WriteControls();
    for (int id : {2900, 2901, 2905, 2906}) {
        ReadControls();
        ZvViewManager::GetInstance()->FireSettingChanged(id, id == 2900 ? bold_ : id == 2901 ? italic_ : id == 2905 ? convert_ : capitals_);
    }
    size_edit_->setText(QString::fromStdString(size_text(size_, "%g")));
    PaintSwatch();
    combo_focus_ = false;

    // Connected last, so the texts and states set above run no handler. setChecked and
    // setCurrentIndex raise neither clicked nor activated later on, but setText does raise
    // textChanged.
    for (int id : {2900, 2901, 2905, 2906})
        connect(Check(id), &QCheckBox::clicked, this, [this, id] { OnCheck(id); });
    connect(gothic_, &QRadioButton::clicked, this, [this] { OnJapaneseFace(2907); });
    connect(mincho_, &QRadioButton::clicked, this, [this] { OnJapaneseFace(2908); });
    connect(size_edit_, &QLineEdit::textChanged, this, [this] {
        if (!writing_) OnSizeEdited();
    });
    connect(size_edit_, &QLineEdit::editingFinished, this, [this] { OnSizeLeft(); });
    connect(size_button_, &QAbstractButton::clicked, this, [this] { OnSizeButton(); });
    connect(colour_button_, &QAbstractButton::clicked, this, [this] { OnColourButton(); });
    connect(school_, &QComboBox::activated, this, [this] { OnSchoolChosen(); });
    school_->installEventFilter(this);
}

void ZvNumCheck::ReadControls() {
    bold_ = bold_box_->isChecked() ? 1 : 0;
    italic_ = italic_box_->isChecked() ? 1 : 0;
    convert_ = convert_box_->isChecked() ? 1 : 0;
    capitals_ = capitals_box_->isChecked() ? 1 : 0;
    japanese_ = gothic_->isChecked() ? 0 : mincho_->isChecked() ? 1 : -1;
    school_index_ = school_->currentIndex();
}

void ZvNumCheck::WriteControls() {
    // While this is set, a change of the size text does not run OnSizeEdited.
    writing_ = true;
    bold_box_->setChecked(bold_ != 0);
    italic_box_->setChecked(italic_ != 0);
    convert_box_->setChecked(convert_ != 0);
    capitals_box_->setChecked(capitals_ != 0);
    gothic_->setChecked(japanese_ == 0);
    mincho_->setChecked(japanese_ == 1);
    if (school_->currentIndex() != school_index_) school_->setCurrentIndex(school_index_);
    writing_ = false;
}

void ZvNumCheck::PaintSwatch() {
    QPalette p = swatch_->palette();
    p.setColor(QPalette::Window, qt_colour(colour_));
    swatch_->setPalette(p);
    swatch_->update();
}

void ZvNumCheck::OnIdle() {
    // While the school list has the focus, the tool's state would overwrite a choice being made;
    // before OnInitDialog there is no box to fill.
    if (combo_focus_ || !bold_box_) return;
    ZcEditNumericStringController* tool = formula_tool();
    if (!tool) return;
    // Any bold (italic) character of the selection counts.
    int any_bold = 0, any_italic = 0;
    for (CEPart* p : tool->SelectedParts()) {
        int all = 0;
        any_bold |= p->IsBold(&all) ? 1 : 0;
        any_italic |= p->IsItalic(&all) ? 1 : 0;
    }
    bold_ = any_bold;
    italic_ = any_italic;
    convert_ = tool->Convert();
    capitals_ = tool->CapitalItalic();
    // Face 1 is Gothic; any other value shows as Mincho, so -1 does not come from here.
    japanese_ = tool->TwoByteFace() == 1 ? 0 : 1;
    // The size is not rewritten under the teacher's typing or choosing.
    QWidget* focus = QApplication::focusWidget();
    // Without any focus widget, as when another program is in front, the size stays as it is too.
    if (focus && focus != size_edit_ && focus != size_button_) {
        const int size = tool->GetCurrentSize();
        // size_ is not set here: setText raises textChanged, and OnSizeEdited sends the text and
        // stores the number.
        if (size != size_) size_edit_->setText(QString::fromStdString(size_text(size, "%g")));
    }
    if (ZmNumericString* s = tool->Edited())
        if (s->Colour() != colour_) {
            colour_ = s->Colour();
            PaintSwatch();
        }
    const int school = school_->findData(tool->SchoolType());
    // findData gives -1 for a type that is not in the list; the index then stays.
    if (school >= 0) school_index_ = school;
    capitals_box_->setEnabled(GetCurrentSchoolType() != 2);
    WriteControls();
}

void ZvNumCheck::OnCheck(int id) {
    ReadControls();
    const int value = id == 2900 ? bold_ : id == 2901 ? italic_ : id == 2905 ? convert_ : capitals_;
    ZvViewManager::GetInstance()->FireSettingChanged(id, value);
}

void ZvNumCheck::OnJapaneseFace(int id) {
    // The face buttons are a pair: the one pressed is the one shown.
    gothic_->setChecked(id == 2907);
    mincho_->setChecked(id == 2908);
    ZvViewManager::GetInstance()->FireInputCode(id);
}

// Runs for each change of the text. The views get the text as typed; size_ keeps tenths, cut off:
// 12.55 gives 125, and a text without a number gives 0.
void ZvNumCheck::OnSizeEdited() {
    const std::string text = size_edit_->text().toStdString();
    ZvViewManager::GetInstance()->FireInputText(2903, text);
    size_ = int(leading_number(text) * 10.0);
}

// Sends 0 and then 1, or only 1 to refresh. The device context is lent to both calls, so it lives
// to the end; without an active view null is passed.
void ZvNumCheck::ActivateViewTools(bool refresh_only) {
    ZvViewManager* views = ZvViewManager::GetInstance();
    ZvViewWindow* view = views->GetActiveView();
    std::unique_ptr<gdi_dc> dc = view ? view->ClientDC() : nullptr;
    if (!refresh_only) views->FireActivateView(0, nullptr, nullptr, dc.get());
    views->FireActivateView(1, nullptr, nullptr, dc.get());
}

void ZvNumCheck::OnSizeLeft() {
    if (formula_tool()) ActivateViewTools(false);
}

void ZvNumCheck::OnSizeButton() {
    int chosen = 0;
    if (!choose_size || !choose_size(size_, chosen)) return;
    size_ = chosen;
    // The new text reaches the views through OnSizeEdited first, so the size is sent before code
    // 2902. A text equal to the present one raises no change, and then only the code goes out.
    size_edit_->setText(QString::fromStdString(size_text(size_, "%.1f")));
    ZvViewManager::GetInstance()->FireInputCode(2902);
}

void ZvNumCheck::OnColourButton() {
    uint32_t chosen = 0;
    if (!choose_colour || !choose_colour(colour_, chosen)) return;
    colour_ = chosen;
    PaintSwatch();
    // With another tool current only the page's colour changes; OnIdle later puts back the edited
    // string's colour if that differs.
    if (ZcEditNumericStringController* tool = formula_tool()) tool->SetFormulaColour(colour_);
}

void ZvNumCheck::OnSchoolChosen() {
    ReadControls();
    ZvViewManager* views = ZvViewManager::GetInstance();
    views->FireSelectionChanged(2910, school_->currentData().toInt());
    // Leaving the list clears combo_focus_ through eventFilter, and OnIdle can follow the tool
    // again.
    if (ZvViewWindow* view = views->GetActiveView()) view->SetFocus();
    ActivateViewTools(true);
}

void ZvNumCheck::OnSchoolFocus(bool in) {
    combo_focus_ = in;
}

bool ZvNumCheck::eventFilter(QObject* watched, QEvent* event) {
    if (watched == school_) {
        if (event->type() == QEvent::FocusIn) OnSchoolFocus(true);
        if (event->type() == QEvent::FocusOut) OnSchoolFocus(false);
    }
    return ZvEditTabPage::eventFilter(watched, event);
}

// ---- the palettes ----

namespace {

// The page is made when the function is called, not when the table is built, and belongs to the
// caller. Figure pages are given a 1, own pages nothing.
template <class Page>
zv_palette_tab figure_tab(int caption) {
    return {caption, [] { return std::unique_ptr<ZvEditTabPage>(new Page(1)); }};
}
template <class Page>
zv_palette_tab own_tab(int caption) {
    return {caption, [] { return std::unique_ptr<ZvEditTabPage>(new Page); }};
}
constexpr int kCaptionKeypad = 32903, kCaptionFormat = 32906;

}  // namespace

// School 2 gets six tabs with the junior high pages; any other value, not just 3, gets the set of
// ten. Both sets hold the keypad and end with the format page.
std::unique_ptr<ZvPropertyDialog> zv_make_figure_editor_palette(int school) {
    if (school == 2)
        return std::make_unique<ZvNumPaletteBar>(
            543, 2,
            std::vector<zv_palette_tab>{figure_tab<ZvNumSymbolMathJunior>(32905),
                                        figure_tab<ZvNumSymbolFigureJunior>(32912), own_tab<ZvNumNumpad>(kCaptionKeypad),
                                        figure_tab<ZvNumAlpabet>(32904), figure_tab<ZvNumLongOperation>(32909),
                                        own_tab<ZvNumCheck>(kCaptionFormat)},
            kFormulaTool, 5, false);
    return std::make_unique<ZvNumPaletteBar>(
        186, 3,
        std::vector<zv_palette_tab>{figure_tab<ZvNumSymbolMath>(32905), figure_tab<ZvNumSymbolFigure>(32901),
                                    own_tab<ZvNumNumpad>(kCaptionKeypad), figure_tab<ZvNumAlpabet>(32904),
                                    figure_tab<ZvNumString>(32902), figure_tab<ZvNumProcession>(32897),
                                    figure_tab<ZvNumNumericString>(32962), figure_tab<ZvNumLongOperation>(32909),
                                    figure_tab<ZvNumSymbolMathEx>(32910), own_tab<ZvNumCheck>(kCaptionFormat)},
        kFormulaTool, 9, false);
}
