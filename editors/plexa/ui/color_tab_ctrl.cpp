/*
 * Paints coloured button tabs in two columns and turns mouse presses into selections. Painting and
 * hit testing both take their rectangles from ItemRect, so they agree on where a tab is. Select is
 * the one place where the current tab changes, for presses and for callers alike; until its first
 * success no tab is current.
 */
#include "editors/plexa/ui/color_tab_ctrl.h"

#include <QMouseEvent>
#include <QPainter>

ZvColorTabCtrl::ZvColorTabCtrl(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

int ZvColorTabCtrl::InsertColoredItem(const QString& text, QColor background, QColor selected, bool enabled) {
    items_.push_back({text, background, selected, enabled});
    updateGeometry();
    update();
    return int(items_.size()) - 1;
}

bool ZvColorTabCtrl::IsItemEnabled(int index) const {
    return index >= 0 && index < Count() && items_[size_t(index)].enabled;
}

QString ZvColorTabCtrl::ItemText(int index) const {
    return index >= 0 && index < Count() ? items_[size_t(index)].text : QString();
}

bool ZvColorTabCtrl::Select(int index) {
    if (!IsItemEnabled(index)) return false;
    // Choosing the current tab again succeeds but does not call changed.
    if (index == current_) return true;
    current_ = index;
    update();
    // Called last, so the callback already sees the new CurrentIndex.
    if (changed) changed(index);
    return true;
}

void ZvColorTabCtrl::SetItemSize(QSize size) {
    item_size_ = size;
    updateGeometry();
    update();
}

// Tabs fill row by row: with 100 by 20 tabs, index 3 is column 1, row 1, at (100, 20).
QRect ZvColorTabCtrl::ItemRect(int index) const {
    const int column = index % 2, row = index / 2;
    return {column * item_size_.width(), row * item_size_.height(), item_size_.width(), item_size_.height()};
}

QSize ZvColorTabCtrl::sizeHint() const {
    // An odd last tab takes a whole row: 5 tabs need 3 rows.
    return {2 * item_size_.width(), ((Count() + 1) / 2) * item_size_.height()};
}

void ZvColorTabCtrl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    for (int i = 0; i < Count(); ++i) {
        const item& it = items_[size_t(i)];
        const QRect r = ItemRect(i).adjusted(1, 1, -1, -1);
        const bool on = i == current_;
        p.fillRect(r, on ? it.selected : it.background);
        // A disabled tab is only a patch of its background, without edges or text.
        if (!it.enabled) continue;
        // A raised button, pressed in while selected.
        p.setPen(on ? palette().color(QPalette::Dark) : palette().color(QPalette::Light));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(on ? palette().color(QPalette::Light) : palette().color(QPalette::Dark));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(r, Qt::AlignCenter, it.text);
    }
}

void ZvColorTabCtrl::mousePressEvent(QMouseEvent* event) {
    for (int i = 0; i < Count(); ++i)
        if (ItemRect(i).contains(event->position().toPoint())) {
            Select(i);
            return;
        }
}
