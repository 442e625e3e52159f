/*
 * Builds the formula input palettes and the page of frequently used functions. A palette gets its
 * list of captions and page factories from its constructor, but creates pages and tab buttons only
 * in OnInitDialog. Clicks on the tabs then reach SelectTab through the button group, and
 * OnControllerChanged tells the bar whether the palette fits the current tool. The favourites page
 * mirrors the CZsUserAddFuncManager singleton by position: button 3400 + i stands for entry i, so
 * the page is rebuilt from the store whenever it is shown. A press there replays the entry's own
 * input code through ZvViewManager.
 */
#include "editors/formula/ui/palette_bars.h"

#include <QButtonGroup>
#include <QHideEvent>
#include <QPushButton>
#include <QShowEvent>

#include "editors/figureui/button_layout.h"
#include "editors/figureui/ui/editor_icons.h"
#include "editors/figureui/ui/frame_sink.h"
#include "editors/figureui/ui/tool_tab_page.h"
#include "editors/figureui/view_manager.h"
#include "editors/formula/input/numeric_string_controller.h"
#include "editors/formula/input/user_add_functions.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/editor_strings.h"

namespace {

int palette_bars_scaled(int px) {
    return zv_scale_for_dpi(px, zv_screen_scale());
}

// Pairs a caption's string id with a factory, so listing a tab in a constructor creates no widget;
// the page is made when OnInitDialog calls make.
template <class Page>
zv_palette_tab tab(int caption) {
    return {caption, [] { return std::make_unique<Page>(); }};
}

// A tab of the bar: a push button that stays down while its page shows and
// never takes the keyboard focus (the keys stay with the formula).
class palette_tab_button : public QPushButton {
  public:
    palette_tab_button(const QString& caption, int width, QWidget* parent) : QPushButton(caption, parent) {
        setCheckable(true);
        setFocusPolicy(Qt::NoFocus);
        // The dialog's 9-point face, within the tab's frame and padding.
        QFont f = font();
        // The caption is handed over trimmed because some captions are padded with spaces, and
        // with 8 pixels less than the tab: a 68 pixel tab leaves 60 for the text.
        f.setPixelSize(11);
        setFont(zv_fit_caption_font(f, caption.trimmed(), width - 8, 0, false));
    }
};

}  // namespace

// ---- the page of frequently used functions ----

ZvUserAddFuncButton::ZvUserAddFuncButton(int control_id, int source_id, QWidget* parent)
    : ZvPropertyButton(control_id, parent), source_id_(source_id) {}

// The prompt goes by the source id, since the control id is only the button's place on this page.
void ZvUserAddFuncButton::enterEvent(QEnterEvent* event) {
    ZvPropertyButton::enterEvent(event);
    zv_frame().SetStatusPrompt(source_id_);
}

ZvNumUserAddFunction::ZvNumUserAddFunction(QWidget* parent) : ZvEditTabPage(556, parent) {}

// The palette reads the page's width and height right after this call to size itself, so the size
// must be set here and not later.
void ZvNumUserAddFunction::OnInitDialog() {
    // The empty template is as large as the other pages: 77 by 251 units.
    setFixedSize(palette_bars_scaled(zv_dialog_x(77)), palette_bars_scaled(zv_dialog_y(251)));
    BuildButtons();
}

// Throws away the buttons and makes new ones from the store, so pointers taken from Buttons()
// earlier are dangling afterwards. It must not run inside a signal of one of these buttons, which
// it deletes at once.
void ZvNumUserAddFunction::BuildButtons() {
    // Deleting a child widget also takes it out of its parent, so the page won't delete it a
    // second time.
    for (ZvUserAddFuncButton* b : buttons_)
        delete b;
    buttons_.clear();
    const CZsUserAddFuncManager& store = CZsUserAddFuncManager::GetInstance();
    const int size = palette_bars_scaled(23);
    for (int i = 0; i < store.Count(); ++i) {
        const CZsUserAddFuncItem& e = store.At(i);
        auto* b = new ZvUserAddFuncButton(3400 + i, e.ID(), this);
        // The lambda keeps the position, not the entry; OnPageCommand looks the entry up again at
        // the time of the press.
        connect(b, &QAbstractButton::clicked, this, [this, i] { OnPageCommand(3400 + i); });
        if (e.Icon()) {
            b->SetIcon(e.Icon());
        } else {
            b->setText(QString::fromStdString(e.GetText()));
            QFont f(QString::fromStdString(e.Font()));
            // The 15 pixel size goes with the entry's font; an entry without a font name keeps the
            // button's own font and size.
            f.setPixelSize(15);
            if (!e.Font().empty()) b->setFont(f);
        }
        // Five to a row, 26 pixels apart across and 25 down before scaling: entry 7 is column 2 of
        // row 1, so it sits at x = 2 + 2 * 26 = 54 and y = 5 + 25 = 30.
        b->setGeometry(palette_bars_scaled(2) + (i % 5) * (size + palette_bars_scaled(3)), palette_bars_scaled(5) + (i / 5) * (size + palette_bars_scaled(2)), size,
                       size);
        // Qt leaves a child hidden when it is added to a parent that is already visible, as
        // happens when showEvent rebuilds the page.
        b->show();
        buttons_.push_back(b);
    }
}

// The tip is what follows the first line break of the source's string: "a\nb" gives "b". A string
// without a break, or of 255 bytes or more, still returns true but with an empty tip; source id 0
// returns false.
bool ZvNumUserAddFunction::GetToolTipText(QWidget* control, std::string& tip) const {
    for (ZvUserAddFuncButton* b : buttons_)
        if (b == control) {
            tip.clear();
            if (b->SourceId() == 0) return false;
            const std::string_view text = zv_string(b->SourceId());
            if (text.size() >= 255) return true;
            const size_t br = text.find('\n');
            if (br != std::string_view::npos) tip = std::string(text.substr(br + 1));
            return true;
        }
    return ZvEditTabPage::GetToolTipText(control, tip);
}

// Inserts entry id - 3400 as if its source button had been pressed. An id outside the store, or a
// current controller that isn't the formula tool, does nothing.
void ZvNumUserAddFunction::OnPageCommand(int id) {
    const CZsUserAddFuncManager& store = CZsUserAddFuncManager::GetInstance();
    const int i = id - 3400;
    if (i < 0 || i >= store.Count()) return;
    const CZsUserAddFuncItem& e = store.At(i);
    auto* tool = dynamic_cast<ZcEditNumericStringController*>(ZcControllerManager::GetInstance()->GetCurrentController());
    if (!tool) return;
    // The letter case the entry was added with, for this press only.
    const int greek = tool->GreekSmall(), latin = tool->LatinSmall();
    // Type 2 borrows setting 1799 and type 1 setting 1999; other types insert with the tool's
    // settings as they are.
    if (e.FunctionType() == 2) tool->OnSettingChanged(1799, e.Small());
    if (e.FunctionType() == 1) tool->OnSettingChanged(1999, e.Small());
    const int source = e.ID();
    ZvViewManager::GetInstance()->FireInputCode(source);
    // Both are put back whatever the type, so the user's own letter case outlives the press.
    tool->OnSettingChanged(1799, greek);
    tool->OnSettingChanged(1999, latin);
}

// Entries can be added or removed while the page is hidden, so showing it is the moment to catch
// up with the store.
void ZvNumUserAddFunction::showEvent(QShowEvent* event) {
    ZvEditTabPage::showEvent(event);
    BuildButtons();
}

// ---- the palettes ----

ZvNumPaletteBar::ZvNumPaletteBar(int template_id, int school_type, std::vector<zv_palette_tab> tabs, int tool_code,
                                 int opening_tab, bool scale_minimum_width, QWidget* parent)
    : ZvControllerPropertyDialog(template_id, parent),
      school_type_(school_type),
      tool_code_(tool_code),
      opening_tab_(opening_tab),
      scale_minimum_width_(scale_minimum_width),
      tabs_(std::move(tabs)) {}

// The members go before the QWidget base does, so pages_ deletes the pages while the palette still
// exists as their parent, and the base finds none of them left to delete.
ZvNumPaletteBar::~ZvNumPaletteBar() = default;

QString ZvNumPaletteBar::TabCaption(int i) const {
    return i >= 0 && i < TabCount() ? QString::fromUtf8(std::string(zv_string(tabs_[size_t(i)].caption)))
                                    : QString();
}

QAbstractButton* ZvNumPaletteBar::Tab(int i) const {
    return i >= 0 && i < int(tab_buttons_.size()) ? tab_buttons_[size_t(i)] : nullptr;
}

// Null for an index outside the pages, including the -1 that current_ holds before the first
// selection; SelectTab relies on that.
ZvEditTabPage* ZvNumPaletteBar::Page(int i) const {
    return i >= 0 && i < int(pages_.size()) ? pages_[size_t(i)].get() : nullptr;
}

// Call it once: pages and buttons are appended without clearing. Pages come first, because the
// final size depends on the largest of them.
bool ZvNumPaletteBar::OnInitDialog() {
    // Tabs of 66 by 18 pixels, at least 68 wide (scaled on the high-school
    // palette, as they are on the others too when asked), in as many rows
    // as the palette's width needs.
    const int tab_w = std::max(scale_minimum_width_ ? palette_bars_scaled(68) : 68, palette_bars_scaled(66)), tab_h = palette_bars_scaled(18);
    group_ = new QButtonGroup(this);
    group_->setExclusive(true);
    int widest_page = 0, tallest_page = 0;
    for (const zv_palette_tab& t : tabs_) {
        std::unique_ptr<ZvEditTabPage> page = t.make();
        page->MakeChildOf(this);
        page->hide();
        // Only after this call does the page have its size, so it must come before the two
        // measurements.
        page->OnInitDialog();
        widest_page = std::max(widest_page, page->width());
        tallest_page = std::max(tallest_page, page->height());
        pages_.push_back(std::move(page));
    }
    // The palettes' templates: 105, 99 and 111 dialog units wide.
    const int bar_units = TemplateId() == 537 ? 99 : TemplateId() == 33067 ? 111 : 105;
    const int bar_width = palette_bars_scaled(zv_dialog_x(bar_units));
    // At least one column, which also keeps the divisions below from dividing by zero.
    const int columns = std::max(1, bar_width / tab_w);
    for (int i = 0; i < TabCount(); ++i) {
        auto* b = new palette_tab_button(TabCaption(i), tab_w, this);
        b->setGeometry((i % columns) * tab_w, (i / columns) * tab_h, tab_w, tab_h);
        // The group id is the tab's index, which idClicked hands straight to SelectTab.
        group_->addButton(b, i);
        tab_buttons_.push_back(b);
    }
    // Rounds up: with three columns, ten tabs take (10 + 2) / 3 = 4 rows and five tabs take 2.
    const int rows = (TabCount() + columns - 1) / columns;
    const int top = rows * tab_h + palette_bars_scaled(2);
    for (auto& page : pages_)
        page->move(palette_bars_scaled(2), top);
    connect(group_, &QButtonGroup::idClicked, this, [this](int i) { SelectTab(i); });
    setFixedSize(std::max({columns * tab_w, bar_width, widest_page + palette_bars_scaled(4)}), top + tallest_page + palette_bars_scaled(2));
    // An opening tab past the end falls back to the last one.
    if (!pages_.empty()) SelectTab(std::min(opening_tab_, TabCount() - 1));
    return true;
}

void ZvNumPaletteBar::SelectTab(int i) {
    if (i < 0 || i >= int(pages_.size())) return;
    // On the first selection there is no old page, so only a show is logged; choosing the current
    // tab again hides nothing either.
    if (ZvEditTabPage* old = Page(current_); old && current_ != i) {
        old->hide();
        page_log.push_back("hide " + std::to_string(current_));
    }
    current_ = i;
    // Needed for calls from code, where no click has checked the button. setChecked doesn't emit
    // idClicked, so this doesn't call back into SelectTab.
    if (QAbstractButton* b = Tab(i)) b->setChecked(true);
    Page(i)->show();
    page_log.push_back("show " + std::to_string(i));
}

int ZvNumPaletteBar::OnControllerChanged(ZcController* controller) {
    if (!controller) return 0;
    ZcControllerManager* manager = ZcControllerManager::GetInstance();
    // The three formula palettes share code 71, so the school type below has to tell them apart.
    if (manager->GetControllerTable()->CodeOf(controller) != tool_code_) return 0;
    auto* tool = dynamic_cast<ZcEditNumericStringController*>(controller);
    return tool && tool->SchoolType() == school_type_ ? 1 : 0;
}

ZvNumDialogBar::ZvNumDialogBar(QWidget* parent)
    : ZvNumPaletteBar(186, 3,
                      {tab<ZvNumSymbolMath>(32905), tab<ZvNumSymbolFigure>(32901), tab<ZvNumAlpabet>(32904),
                       tab<ZvNumString>(32902), tab<ZvNumProcession>(32897), tab<ZvNumNumericString>(32962),
                       tab<ZvNumLongOperation>(32909), tab<ZvNumSymbolMathEx>(32910), tab<ZvNumMarkSheet>(32913),
                       tab<ZvNumUserAddFunction>(32914)},
                      71, 0, true, parent) {}

ZvNumJuniorDialogBar::ZvNumJuniorDialogBar(QWidget* parent)
    : ZvNumPaletteBar(537, 2,
                      {tab<ZvNumSymbolMathJunior>(32905), tab<ZvNumSymbolFigureJunior>(32912),
                       tab<ZvNumAlpabet>(32904), tab<ZvNumLongOperation>(32909), tab<ZvNumUserAddFunction>(32914)},
                      71, 0, false, parent) {}

ZvNumSienceDialogBar::ZvNumSienceDialogBar(QWidget* parent)
    : ZvNumPaletteBar(33067, 4,
                      {tab<ZvNumSymbolSience>(33072), tab<ZvNumSymbolMathSience>(32905),
                       tab<ZvNumSymbolFigureSience>(32911), tab<ZvNumAlpabet>(32904), tab<ZvNumString>(32902),
                       tab<ZvNumSymbolMathEx>(32910), tab<ZvNumSymbolUnitSience>(33073),
                       tab<ZvNumUserAddFunction>(32914)},
                      71, 0, false, parent) {}

// The order added is school type 3, 2, 4, which doesn't follow the numbers; code that picks a
// palette by position depends on it.
void zv_add_formula_palettes(ZvPropertyDialogBar& bar) {
    bar.ListControllerPage(bar.AddPage(std::make_unique<ZvNumDialogBar>()));
    bar.ListControllerPage(bar.AddPage(std::make_unique<ZvNumJuniorDialogBar>()));
    bar.ListControllerPage(bar.AddPage(std::make_unique<ZvNumSienceDialogBar>()));
}
