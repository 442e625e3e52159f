#include "editors/figureui/ui/edit_dialog_bar.h"

#include "editors/figureui/button_layout.h"
#include "editors/figureui/ui/tool_tab_page.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/editor_strings.h"

namespace {

constexpr int kTabsId = 1005;
constexpr int kEditTabString = 32882;
// The frame's idle updates come this often while the host owns the loop.
constexpr int kIdleMilliseconds = 300;

}  // namespace

ZvEditDialogBar::ZvEditDialogBar(ZvViewManager& manager, QWidget* parent)
    : QWidget(parent), tabs_(new ZvTabCtrl(manager, this)) {
    ZvUncloseableDialog::SetControlId(tabs_, kTabsId);
    connect(tabs_, &QTabBar::currentChanged, this, [this](int i) { OnTabChanged(i); });
    connect(&idle_, &QTimer::timeout, this, [this] { OnUpdateCmdUI(); });
}

ZvEditDialogBar::~ZvEditDialogBar() {
    for (ZvEditTabPage* p : pages_)
        delete p;
}

void ZvEditDialogBar::OnInitDialogBar() {
    const QSignalBlocker quiet(tabs_);
    tabs_->addTab(QString::fromUtf8(std::string(zv_string(kEditTabString)).c_str()));
    auto* page = new ZvEditDialog;
    pages_.push_back(page);
    const double s = zv_screen_scale();
    tabs_->SetItemSize(QSize(zv_scale_for_dpi(66, s), zv_scale_for_dpi(18, s)));
    for (ZvEditTabPage* p : pages_) {
        p->MakeChildOf(this);
        p->OnInitDialog();
        p->hide();
    }
    PlacePages();
    if (!pages_.empty()) {
        tabs_->setCurrentIndex(0);
        pages_[0]->show();
        shown_ = 0;
    }
    OnUpdateCmdUI();
    idle_.start(kIdleMilliseconds);
}

QSize ZvEditDialogBar::sizeHint() const {
    QSize page = pages_.empty() ? QSize(0, 0) : pages_[0]->size();
    const QSize tabs = tabs_->sizeHint();
    return {std::max(page.width(), tabs.width()), tabs.height() + page.height()};
}

void ZvEditDialogBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlacePages();
}

void ZvEditDialogBar::PlacePages() {
    // The pages stand in the tabs' display area, below the tab row.
    const int top = tabs_->sizeHint().height();
    tabs_->setGeometry(0, 0, width(), top);
    for (ZvEditTabPage* p : pages_)
        p->move(0, top);
}

void ZvEditDialogBar::OnTabChanged(int index) {
    if (shown_ >= 0 && shown_ < int(pages_.size())) pages_[size_t(shown_)]->hide();
    shown_ = index;
    if (index >= 0 && index < int(pages_.size())) pages_[size_t(index)]->show();
    ZcControllerManager::GetInstance()->SetNeutral();
}

void ZvEditDialogBar::OnUpdateCmdUI() {
    if (shown_ >= 0 && shown_ < int(pages_.size())) pages_[size_t(shown_)]->UpdateCommandStates();
}
