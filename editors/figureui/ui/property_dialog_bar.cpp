/*
 * Keeps the pages that answer nonzero to a selection or tool change stacked in a scrolled
 * container. OnInitDialogBar must run first: it makes the listed pages' windows and registers the
 * bar with the manager. From then on each change copies the pages into a page_table, lets the
 * layout functions ask and stack them, and applies the result to the windows. The content height
 * that comes out decides about the scroll bar, and PlaceClient puts header and container in place
 * from that height, the scroll position and the buttons shown.
 */
#include "editors/figureui/ui/property_dialog_bar.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "editors/figureui/button_layout.h"
#include "editors/figureui/ui/tool_tab_page.h"
#include "editors/tools/core/controller_manager.h"

ZvPropertyDialog::ZvPropertyDialog(int template_id, QWidget* parent)
    : ZvUncloseableDialog(parent), template_id_(template_id) {}

// The base answers 0 to all three, so a page overrides just the questions that concern it.
int ZvPropertyDialog::OnSelectionChanged(ZmGroup*) { return 0; }
int ZvPropertyDialog::OnControllerChanged(ZcController*) { return 0; }
int ZvPropertyDialog::OnBarCommand(uint32_t) { return 0; }

bool ZvPropertyDialog::Create(int template_id, QWidget* container) {
    // Template 0 keeps the id the page was constructed with.
    if (template_id)
        template_id_ = template_id;
    MakeChildOf(container);
    // An explicit hide keeps Qt from showing the page along with its container; it stays hidden
    // until a change asks for it.
    hide();
    created_ = OnInitDialog();
    // A page that set its own size in OnInitDialog keeps it; others shrink or grow to fit their
    // controls.
    if (created_ && !testAttribute(Qt::WA_Resized))
        adjustSize();
    return created_;
}

namespace {

// The bar's header and buttons at 96 dots per inch.
constexpr int kDefaultWidth = 170;
constexpr int kDefaultHeight = 400;
// Paste and back share the place at y 8. They end at 8 + 22 = 30, two pixels above Cancel at 32.
constexpr int kButtonX = 4, kButtonY = 8, kButtonWidth = 140, kButtonHeight = 22, kCancelY = 32;

// Turns the screen scale back into dots per inch for the layout functions: 1.25 gives 120.
int logical_dpi() {
    return static_cast<int>(std::lround(zv_screen_scale() * 96.0));
}

QString command_caption(const char* text) {
    return QString::fromUtf8(text);
}

}  // namespace

ZvPropertyDialogBar::ZvPropertyDialogBar(zv_property_bar_kind kind, QWidget* parent)
    : QWidget(parent),
      kind_(kind),
      client_(new QWidget(this)),
      container_(new QWidget(client_)),
      paste_(new QPushButton(command_caption("VARNOに貼り付け"), client_)),
      back_(new QPushButton(command_caption("VARNOに戻る"), client_)),
      cancel_(new QPushButton(command_caption("キャンセル"), client_)),
      scroll_bar_(new QScrollBar(Qt::Vertical, this)) {
    ZvUncloseableDialog::SetControlId(container_, kContainerId);
    ZvUncloseableDialog::SetControlId(paste_, kPasteButton);
    ZvUncloseableDialog::SetControlId(back_, kBackButton);
    ZvUncloseableDialog::SetControlId(cancel_, kCancelButton);
    const double s = zv_screen_scale();
    const int w = zv_scale_for_dpi(kButtonWidth, s), h = zv_scale_for_dpi(kButtonHeight, s);
    paste_->setGeometry(zv_scale_for_dpi(kButtonX, s), zv_scale_for_dpi(kButtonY, s), w, h);
    back_->setGeometry(paste_->geometry());
    cancel_->setGeometry(zv_scale_for_dpi(kButtonX, s), zv_scale_for_dpi(kCancelY, s), w, h);
    for (QPushButton* b : {paste_, back_, cancel_}) {
        // A click on a bar button leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        b->hide();
    }
    scroll_bar_->hide();
    scroll_bar_->setSingleStep(5);
    // Qt sends actionTriggered after it has moved the slider position but before that becomes the
    // value, so the bar can still put its own position in.
    connect(scroll_bar_, &QScrollBar::actionTriggered, this, [this](int action) {
        // An action without a case below goes on as end_scroll.
        zv_scroll_code code = zv_scroll_code::end_scroll;
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub: code = zv_scroll_code::line_up; break;
        case QAbstractSlider::SliderSingleStepAdd: code = zv_scroll_code::line_down; break;
        case QAbstractSlider::SliderPageStepSub: code = zv_scroll_code::page_up; break;
        case QAbstractSlider::SliderPageStepAdd: code = zv_scroll_code::page_down; break;
        case QAbstractSlider::SliderToMinimum: code = zv_scroll_code::top; break;
        case QAbstractSlider::SliderToMaximum: code = zv_scroll_code::bottom; break;
        case QAbstractSlider::SliderMove: code = zv_scroll_code::thumb_track; break;
        default: break;
        }
        OnVScroll(code, scroll_bar_->sliderPosition());
        // The action's own step is replaced by the bar's.
        scroll_bar_->setSliderPosition(scroll_position_);
    });
    PlaceClient();
}

ZvPropertyDialogBar::~ZvPropertyDialogBar() {
    // First of all, so that the manager no longer calls a bar that is being taken apart.
    Unregister();
    // The pages go before the container that parents their windows.
    for (auto& page : owned_)
        page.reset();
}

// Does nothing before OnInitDialogBar or when called again. The manager has to live until this has
// run, since its stored pointer is used here.
void ZvPropertyDialogBar::Unregister() {
    if (!manager_)
        return;
    // The bar is a receiver of two kinds; the casts name the same bases that were registered.
    manager_->RemoveReceiver(static_cast<ZcControllerEventReceiver*>(this));
    manager_->GetSelection()->RemoveReceiver(static_cast<ZcSelectionEventReceiver*>(this));
    manager_ = nullptr;
}

// Only takes the page over. Until it is listed as well, it gets no window and no questions.
ZvPropertyDialog* ZvPropertyDialogBar::AddPage(std::unique_ptr<ZvPropertyDialog> page) {
    owned_.push_back(std::move(page));
    return owned_.back().get();
}

// Kept aside until OnInitDialogBar, because whether the grid control is usable may be set after
// this call. Listing a page after that has no effect.
void ZvPropertyDialogBar::ListSelectionPage(ZvPropertyDialog* page, bool needs_grid_control) {
    pending_selection_.emplace_back(page, needs_grid_control);
}

void ZvPropertyDialogBar::ListControllerPage(ZvPropertyDialog* page, bool needs_grid_control) {
    pending_controller_.emplace_back(page, needs_grid_control);
}

void ZvPropertyDialogBar::OnInitDialogBar(ZcControllerManager& manager) {
    if (initialized_)
        return;
    initialized_ = true;
    // The control's bar keeps its buttons hidden, as the constructor left them, until
    // SetButtonsShown.
    if (kind_ == zv_property_bar_kind::figure_editor) {
        cancel_->show();
        back_->show();
        paste_->hide();
    }
    manager_ = &manager;
    manager.GetSelection()->AddReceiver(static_cast<ZcSelectionEventReceiver*>(this));
    manager.AddReceiver(static_cast<ZcControllerEventReceiver*>(this));
    // A page is dropped only when it needs the grid control and that is not available.
    auto usable = [&](const std::pair<ZvPropertyDialog*, bool>& p) { return !p.second || grid_available_; };
    std::vector<ZvPropertyDialog*> made;
    // A page in both lists must be created once, or its OnInitDialog would run twice. The result
    // is not looked at: a page that fails stays listed, and its Created flag keeps it from
    // showing.
    auto make = [&](ZvPropertyDialog* page) {
        if (std::find(made.begin(), made.end(), page) != made.end())
            return;
        made.push_back(page);
        page->Create(page->TemplateId(), container_);
    };
    for (const auto& p : pending_selection_)
        if (usable(p)) {
            make(p.first);
            selection_pages_.push_back(p.first);
        }
    for (const auto& p : pending_controller_)
        if (usable(p)) {
            make(p.first);
            controller_pages_.push_back(p.first);
        }
    pending_selection_.clear();
    pending_controller_.clear();
    PlaceClient();
}

// The container has to be placed again because its origin depends on these two buttons.
void ZvPropertyDialogBar::SetButtonsShown(bool paste, bool back) {
    paste_->setVisible(paste);
    back_->setVisible(back);
    PlaceClient();
}

QPushButton* ZvPropertyDialogBar::Button(int id) const {
    switch (id) {
    case kPasteButton: return paste_;
    case kBackButton: return back_;
    case kCancelButton: return cancel_;
    default: return nullptr;
    }
}

namespace {

// The bar's pages as the layout functions see them, and back.
struct page_table {
    // Runs parallel to bar.pages: the same index means the same page in both.
    std::vector<ZvPropertyDialog*> all;
    zv_bar_pages bar;

    page_table(const std::vector<ZvPropertyDialog*>& selection, const std::vector<ZvPropertyDialog*>& controller) {
        // Gives a page one index however often it is listed. Selection pages A, B and controller
        // pages B, C become all = A, B, C with the index lists 0, 1 and 1, 2, so B is stacked
        // once, in its selection place.
        auto index_of = [&](ZvPropertyDialog* page) {
            auto it = std::find(all.begin(), all.end(), page);
            if (it != all.end())
                return int(it - all.begin());
            all.push_back(page);
            const QSize size = page->size();
            // Visibility is taken from isHidden, the page's own flag, so the table is right even
            // while the bar itself is not on the screen.
            bar.pages.push_back({.exists = page->Created(),
                                 .visible = page->Created() && !page->isHidden(),
                                 .placed = page->placed != 0,
                                 .width = size.width(),
                                 .height = size.height(),
                                 .x = page->x(),
                                 .y = page->y()});
            return int(all.size() - 1);
        };
        for (ZvPropertyDialog* p : selection)
            bar.selection.push_back(index_of(p));
        for (ZvPropertyDialog* p : controller)
            bar.controller.push_back(index_of(p));
    }

    // Shows, hides and moves the windows as the table says.
    void apply(bool move) {
        for (size_t i = 0; i < all.size(); ++i) {
            const zv_bar_page& p = bar.pages[i];
            ZvPropertyDialog* page = all[i];
            // Written back for pages without a window too, since the next table starts from it.
            page->placed = p.placed ? 1 : 0;
            if (!p.exists)
                continue;
            // Moved before it is shown, so a page does not appear in its old place first.
            if (move && p.placed)
                page->move(p.x, p.y);
            page->setVisible(p.visible);
        }
    }
};

}  // namespace

void ZvPropertyDialogBar::OnSelectionChanged(ZmGroup* selection) {
    page_table t(selection_pages_, controller_pages_);
    // Returns before the closing flag is looked at and leaves positions and content height alone;
    // the next tool change stacks again.
    if (kind_ == zv_property_bar_kind::control) {
        // The control's bar only shows or hides its selection pages.
        zv_offer_pages(t.bar, t.bar.selection, [&](int i) { return t.all[size_t(i)]->OnSelectionChanged(selection); });
        t.apply(false);
        return;
    }
    // While the frame closes, the pages are not asked and keep their visibility, so the stacking
    // below comes to the same layout.
    if (!(closing_ && *closing_))
        zv_offer_pages(t.bar, t.bar.selection, [&](int i) { return t.all[size_t(i)]->OnSelectionChanged(selection); });
    const int h = zv_stack_pages(t.bar);
    t.apply(true);
    SetContentHeight(h);
}

// Asks the controller pages whether or not the frame is closing; pages shown for the selection
// keep their state and are stacked along with them.
void ZvPropertyDialogBar::OnControllerChanged(ZcController* controller) {
    page_table t(selection_pages_, controller_pages_);
    zv_offer_pages(t.bar, t.bar.controller, [&](int i) { return t.all[size_t(i)]->OnControllerChanged(controller); });
    const int h = zv_stack_pages(t.bar);
    t.apply(true);
    // Sets the height without SetContentHeight, the one place that shows the scroll bar, so this
    // kind never gets one.
    if (kind_ == zv_property_bar_kind::control) {
        content_height_ = h;
        PlaceClient();
        FitFloatingFrame();
        return;
    }
    SetContentHeight(h);
}

int ZvPropertyDialogBar::OnBarCommand(uint32_t id) {
    if (kind_ == zv_property_bar_kind::control)
        return 0;
    // Collects the answers with OR and does not stop at the first page that handled the command:
    // answers 0, 1, 0 give 1.
    int handled = 0;
    for (ZvPropertyDialog* page : controller_pages_)
        handled |= page->OnBarCommand(id);
    return handled;
}

int ZvPropertyDialogBar::AvailableHeight() const {
    // Docked or in a window of its own, the bar has the height it was given.
    return height();
}

QSize ZvPropertyDialogBar::sizeHint() const {
    const double s = zv_screen_scale();
    int w = zv_scale_for_dpi(kDefaultWidth, s);
    // Hidden pages count as well, so the width does not jump as pages come and go. A page 200 wide
    // with a scroll bar of 16 asks for 218.
    for (const auto& page : owned_)
        if (page->Created())
            w = std::max(w, page->width() + 2 + scroll_bar_->sizeHint().width());
    // The control's bar is as tall as the pages it shows.
    if (kind_ == zv_property_bar_kind::control && content_height_ > 0)
        return {w, ClientOrigin().y() + content_height_ + zv_scale_for_dpi(2, s)};
    return {w, zv_scale_for_dpi(kDefaultHeight, s)};
}

// Acts only when the dock is the bar's direct parent and floats.
void ZvPropertyDialogBar::FitFloatingFrame() {
    auto* dock = qobject_cast<QDockWidget*>(parentWidget());
    if (kind_ != zv_property_bar_kind::control || !dock || !dock->isFloating())
        return;
    // Tells the layouts that the hint has changed, so that the dock's size hint takes in the new
    // content height.
    updateGeometry();
    QSize want = dock->sizeHint();
    // Within the screen the frame stands on: as tall as it may be, moved
    // up so that its bottom shows.
    const QScreen* screen = dock->screen() ? dock->screen() : QGuiApplication::primaryScreen();
    QPoint at = dock->pos();
    if (screen) {
        const QRect room = screen->availableGeometry();
        want.setHeight(std::min(want.height(), room.height()));
        // QRect's bottom is the last row inside, hence the + 1. On a screen of rows 0 to 999, a
        // frame 900 high at y 300 would end at 1200, so it moves up to 100.
        if (at.y() + want.height() > room.bottom() + 1)
            at.setY(std::max(room.top(), room.bottom() + 1 - want.height()));
    }
    if (at != dock->pos())
        dock->move(at);
    if (want != dock->size())
        dock->resize(want);
}

// Also called with an unchanged height when the bar is resized, because the room decides too
// whether a scroll bar is needed.
void ZvPropertyDialogBar::SetContentHeight(int h) {
    content_height_ = h;
    const zv_bar_scroll s = zv_lay_out_bar(h, AvailableHeight(), logical_dpi(), scroll_position_);
    if (!s.shown) {
        // Without a scroll bar there would be no way back from a scrolled position, so the pages
        // return to the top.
        scroll_position_ = 0;
        scroll_bar_->hide();
    } else {
        // setRange may clamp the old value; blocking keeps that and the new value from being
        // signalled.
        const QSignalBlocker quiet(scroll_bar_);
        // range_max is the last row and the page covers a whole screenful, so the furthest
        // position is smaller: 599 with a page of 400 gives 200.
        scroll_bar_->setRange(0, std::max(0, s.range_max - s.page + 1));
        scroll_bar_->setPageStep(s.page);
        scroll_position_ = s.position;
        scroll_bar_->setValue(s.position);
        scroll_bar_->show();
    }
    PlaceClient();
}

void ZvPropertyDialogBar::OnVScroll(zv_scroll_code code, int track) {
    // With no scroll bar there is nothing to scroll, which also covers the control's bar.
    if (scroll_bar_->isHidden())
        return;
    const int page = scroll_bar_->pageStep();
    // Undoes the sum in SetContentHeight: 200 + 400 - 1 = 599. Change the two together.
    const int range_max = scroll_bar_->maximum() + page - 1;
    ScrollTo(zv_scroll_target(code, scroll_position_, range_max, page, track));
}

// Takes the position as it comes, so it has to be in range already.
void ZvPropertyDialogBar::ScrollTo(int position) {
    scroll_position_ = position;
    const QSignalBlocker quiet(scroll_bar_);
    scroll_bar_->setValue(position);
    PlaceClient();
}

QPoint ZvPropertyDialogBar::ClientOrigin() const {
    // Looks at the buttons' own hidden flags, so the answer is right before the bar is on the
    // screen.
    if (kind_ == zv_property_bar_kind::control && paste_->isHidden() && back_->isHidden()) {
        const double s = zv_screen_scale();
        return QPoint(zv_scale_for_dpi(2, s), zv_scale_for_dpi(8, s));
    }
    return QPoint(1, zv_bar_header_height(logical_dpi()));
}

// Run after any change of size, content height, scroll position or buttons; it reads them all and
// changes none.
void ZvPropertyDialogBar::PlaceClient() {
    const bool bar_shown = !scroll_bar_->isHidden();
    const int bar_width = bar_shown ? scroll_bar_->sizeHint().width() : 0;
    if (bar_shown)
        scroll_bar_->setGeometry(width() - bar_width, 0, bar_width, height());
    const QPoint origin = ClientOrigin();
    // Without a scroll bar the container reaches at least to the bar's lower edge, even when the
    // pages are shorter.
    const int content = std::max(content_height_, height() - origin.y());
    // While the scroll bar shows, the container does not get narrower: in a bar 200 wide with a
    // scroll bar of 16 it keeps an earlier 199 rather than 183, and the client, 184 wide, cuts it
    // off.
    if (bar_shown)
        container_->setGeometry(origin.x(), origin.y(), std::max(container_->width(), width() - bar_width - 1),
                                content_height_);
    else
        container_->setGeometry(origin.x(), origin.y(), std::max(0, width() - 1), content);
    // Scrolling moves the client alone, upwards by the position; header and pages are its children
    // and go along.
    client_->setGeometry(0, -scroll_position_, std::max(0, width() - bar_width),
                         container_->y() + container_->height());
}

void ZvPropertyDialogBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new height can make the scroll bar needed or needless, so the figure editor's bar works it
    // out again; otherwise placing is enough.
    if (kind_ == zv_property_bar_kind::figure_editor && initialized_)
        SetContentHeight(content_height_);
    else
        PlaceClient();
}

void ZvPropertyDialogBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (kind_ == zv_property_bar_kind::control)
        RemoveCloseBoxOfFloatingFrame();
}

// Goes up to the nearest dock window and clears just the closable feature, leaving the others.
// Without a dock above it nothing happens.
void ZvPropertyDialogBar::RemoveCloseBoxOfFloatingFrame() {
    // The floating frame is the dock window the bar sits in.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* dock = qobject_cast<QDockWidget*>(w)) {
            dock->setFeatures(dock->features() & ~QDockWidget::DockWidgetClosable);
            return;
        }
}
