/*
 * Passes keyboard focus that reaches the tab bar on to the manager's active view, and keeps it
 * only when no view is active.
 */
#include "editors/figureui/ui/tab_ctrl.h"

#include "editors/figureui/view_manager.h"

ZvTabCtrl::ZvTabCtrl(ZvViewManager& manager, QWidget* parent) : QTabBar(parent), manager_(manager) {}

void ZvTabCtrl::focusInEvent(QFocusEvent* event) {
    if (ZvViewWindow* view = manager_.GetActiveView()) {
        view->SetFocus();
        return;
    }
    QTabBar::focusInEvent(event);
}

QSize ZvTabCtrl::tabSizeHint(int index) const {
    return item_size_.isValid() ? item_size_ : QTabBar::tabSizeHint(index);
}
