/*
 * Runs two dock bars whose pages are made of command buttons. The constructors make only an empty
 * body; OnInitDialogBar registers the bar with the view manager and builds the pages, and must run
 * before there is a page to show. The select bar then keeps its pages and changes which one is
 * visible, while the favourites bar makes a new page whenever its list is changed through the
 * receiver calls. Both have their buttons' states set by zv_update_page_buttons, and both watch
 * their body for resizing to place the pages again.
 */
#include "editors/plexa/ui/select_bar.h"

#include <QEvent>
#include <QPushButton>

#include "editors/figureui/ui/command_buttons.h"
#include "editors/figureui/ui/edit_tab_page.h"
#include "editors/figureui/ui/frame_sink.h"
#include "editors/figureui/ui/tool_tab_page.h"
#include "editors/figureui/ui/uncloseable_dialog.h"
#include "editors/figureui/view_manager.h"
#include "editors/plexa/plexa_settings.h"
#include "editors/plexa/ui/edit_pages.h"

namespace {

// The pages reach 7 pixels below the bar's client area, as the pages of
// the original bar do.
constexpr int kPageTop = 7;

}  // namespace

void zv_update_page_buttons(QWidget* page) {
    // The select bar's current page is null until OnInitDialogBar has run.
    if (!page) return;
    // The buttons are no meta-object classes of their own: found as
    // buttons, then told apart.
    for (QAbstractButton* any : page->findChildren<QAbstractButton*>()) {
        auto* b = dynamic_cast<ZvImageButton*>(any);
        // The pages' plain command buttons (左, 右, 拡大･縮小) too; their
        // check boxes and up-down arrows are no commands.
        const bool command = b || (qobject_cast<QPushButton*>(any) && ZvUncloseableDialog::ControlId(any) > 0);
        if (!command) continue;
        ZcCmdUI ui;
        // A command the frame doesn't answer for is greyed, and its check mark is left alone.
        if (!zv_frame().UpdateCommand(ZvUncloseableDialog::ControlId(any), ui)) {
            any->setEnabled(false);
            continue;
        }
        // A negative value means no change: enabled 0 greys the button, 1 enables it and -1 leaves
        // it as it is. The check mark works the same way, but only for image buttons.
        if (ui.enabled >= 0) any->setEnabled(ui.enabled != 0);
        if (b && ui.check >= 0) b->SetCheck(ui.check);
    }
}

ZvSelectBar::ZvSelectBar(float scale, QWidget* parent)
    : QDockWidget(QString::fromUtf8("描画･編集 選択"), parent), body_(new QWidget(this)) {
    setObjectName("SelectBar547");
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable | QDockWidget::DockWidgetClosable);
    setWidget(body_);
    // Two columns of buttons fit.
    body_->setMinimumWidth(ScaleForDpi(100, scale) * 2 + ScaleForDpi(12, scale) + ScaleForDpi(2, scale));
    body_->setMinimumHeight(ScaleForDpi(60, scale));
    // The body is a plain QWidget, so its resizing is seen through an event filter instead of an
    // override.
    body_->installEventFilter(this);
}

ZvSelectBar::~ZvSelectBar() {
    // Without this the view manager would go on holding a receiver that no longer exists; a bar
    // never initialised was never added.
    if (registered_) ZvViewManager::GetInstance()->RemoveMainFrameReceiver(this);
}

void ZvSelectBar::OnInitDialogBar() {
    // A second call would add the receiver twice and make every page again.
    if (registered_) return;
    ZvViewManager::GetInstance()->AddMainFrameReceiver(this);
    registered_ = true;
    for (const zv_tool_page_def& def : zv_select_bar_tool_pages()) {
        std::vector<zv_tool_entry> entries;
        for (const zv_palette_entry& e : def.entries)
            entries.push_back({e.command, e.icon});
        auto* page = new ZvDrawToolTabPage(std::move(entries), def.key, 100, 50, 0);
        page->MakeChildOf(body_);
        page->OnInitDialog();
        page->hide();
        tool_pages_.push_back(page);
    }
    // The first tool page is the one shown at the start, so the list of page definitions must not
    // be empty.
    tool_pages_.front()->show();
    current_ = tool_pages_.front();
    // These keys are compared with the key passed to OnPaletteSelected, so they must match what
    // the category bar announces.
    edit_pages_[32882] = new ZvEditDialog(0, nullptr);
    edit_pages_[32883] = new ZvEditRotateDialog;
    edit_pages_[32884] = new ZvEditScalingDialog;
    edit_pages_[32885] = new ZvEditStepEtcDialog;
    edit_pages_[32886] = new ZvEditMoveDialog;
    edit_pages_[32887] = new ZvEditPointDialog;
    for (auto& [key, page] : edit_pages_) {
        page->MakeChildOf(body_);
        page->OnInitDialog();
        page->hide();
    }
    // A resize that came before this found no pages to place, so they get their first geometry
    // here.
    PlacePages();
}

ZvEditTabPage* ZvSelectBar::EditPage(int key) const {
    // find is used because operator[] would add an empty entry for an unknown key, and the loops
    // over edit_pages_ use each page without a null test.
    auto it = edit_pages_.find(key);
    return it == edit_pages_.end() ? nullptr : it->second;
}

// Finds the page of the key, then shows it and hides the others. An edit page takes precedence
// over a tool page with the same key; 32884, for instance, always brings up the scaling page.
void ZvSelectBar::OnPaletteSelected(int key) {
    QWidget* shown = nullptr;
    for (ZvDrawToolTabPage* p : tool_pages_)
        if (p->PageId() == key) shown = p;
    if (ZvEditTabPage* p = EditPage(key)) shown = p;
    for (ZvDrawToolTabPage* p : tool_pages_)
        p->setVisible(p == shown);
    for (auto& [k, p] : edit_pages_)
        p->setVisible(p == shown);
    // With no page of the key every page is hidden and the current page
    // stays what it was.
    if (shown) {
        current_ = shown;
        // Hidden pages miss the calls of UpdateCommandStates, so the buttons are brought up to
        // date as soon as their page is shown.
        zv_update_page_buttons(current_);
    }
}

void ZvSelectBar::UpdateCommandStates() {
    zv_update_page_buttons(current_);
}

void ZvSelectBar::PlacePages() {
    const QRect client = body_->rect();
    // The page keeps the full height although it starts lower: in a body 300 high it runs from 7
    // to 307, and the body cuts off the last 7 rows.
    const QRect r(client.left(), client.top() + kPageTop, client.width(), client.height());
    for (ZvDrawToolTabPage* p : tool_pages_)
        p->setGeometry(r);
    for (auto& [k, p] : edit_pages_)
        p->setGeometry(r);
}

bool ZvSelectBar::eventFilter(QObject* watched, QEvent* event) {
    // The body already has its new size when this event arrives, so PlacePages can read it from
    // rect(). The event is still passed on.
    if (watched == body_ && event->type() == QEvent::Resize) PlacePages();
    return QDockWidget::eventFilter(watched, event);
}

// ---- the favourites bar ----

ZvShortcutBar::ZvShortcutBar(float scale, std::filesystem::path profile, QWidget* parent)
    : QDockWidget(QString::fromUtf8("よく使う機能パレット"), parent),
      scale_(scale),
      profile_(std::move(profile)),
      body_(new QWidget(this)) {
    setObjectName("ShortcutBar548");
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable | QDockWidget::DockWidgetClosable);
    setWidget(body_);
    body_->setMinimumWidth(ScaleForDpi(100, scale) * 2 + ScaleForDpi(12, scale) + ScaleForDpi(2, scale));
    body_->setMinimumHeight(ScaleForDpi(40, scale));
    body_->installEventFilter(this);
}

// Writes the list only if the bar was initialised: favourites_ is filled from the profile in
// OnInitDialogBar, and writing before that would replace the stored favourites with an empty list.
// A failed write is only reported on stderr.
ZvShortcutBar::~ZvShortcutBar() {
    if (registered_) {
        ZvViewManager::GetInstance()->RemoveMainFrameReceiver(this);
        if (!profile_.empty()) {
            std::string msg;
            if (WriteFavourites(profile_, favourites_, msg) != 0) fprintf(stderr, "Plexa: %s\n", msg.c_str());
        }
    }
}

void ZvShortcutBar::OnInitDialogBar() {
    if (registered_) return;
    ZvViewManager::GetInstance()->AddMainFrameReceiver(this);
    registered_ = true;
    // Stored entries go through the same function as new ones, so the same rules hold for both,
    // and the page is built once after the loop.
    for (const zv_palette_entry& e : ReadFavourites(profile_))
        AddFavourite(e.command, e.icon);
    RebuildPage();
}

void ZvShortcutBar::OnAddFavourite(int command, int icon) {
    AddFavourite(command, icon);
    RebuildPage();
}

void ZvShortcutBar::OnRemoveFavourite(int command, int icon) {
    RemoveFavourite(command, icon);
    RebuildPage();
}

// Changes the list only; the buttons follow when the caller runs RebuildPage.
void ZvShortcutBar::AddFavourite(int command, int icon) {
    zv_add_favourite(favourites_, {command, icon});
}

void ZvShortcutBar::RemoveFavourite(int command, int icon) {
    zv_remove_favourite(favourites_, {command, icon});
}

// Makes a new page from the whole list and retires the old one.
void ZvShortcutBar::RebuildPage() {
    std::vector<zv_tool_entry> entries;
    for (const zv_palette_entry& e : favourites_)
        entries.push_back({e.command, e.icon});
    auto* page = new ZvDrawToolTabPage(std::move(entries), 0, 100, 48, 1);
    if (page_) {
        // The old page may be the one whose context menu removed a
        // favourite: it goes once that menu's handling has returned.
        page_->hide();
        page_->deleteLater();
    }
    page_ = page;
    page_->MakeChildOf(body_);
    page_->OnInitDialog();
    // With no favourites the page still exists but stays hidden, so a set page_ doesn't mean that
    // there are buttons.
    if (!page_->Buttons().empty()) {
        // Changing the list doesn't resize the body, so the new page has to be placed here.
        PlacePage();
        page_->show();
        zv_update_page_buttons(page_);
    } else {
        page_->hide();
    }
}

void ZvShortcutBar::UpdateCommandStates() {
    // isVisible is also false while the whole dock is hidden, and the frame isn't asked then.
    if (page_ && page_->isVisible()) zv_update_page_buttons(page_);
}

void ZvShortcutBar::PlacePage() {
    // The body can be resized before the first page is made.
    if (!page_) return;
    // Moved right of the bar's edge; the dock's own title stands where
    // the original bar kept its gripper, so the page starts at the top.
    const QRect client = body_->rect();
    page_->setGeometry(client.left() + ScaleForDpi(7, scale_), client.top(), client.width(), client.height());
}

bool ZvShortcutBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == body_ && event->type() == QEvent::Resize) PlacePage();
    return QDockWidget::eventFilter(watched, event);
}
