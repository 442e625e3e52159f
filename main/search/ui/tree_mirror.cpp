#include "main/search/ui/tree_mirror.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QSignalBlocker>
#include <array>
#include <cmath>

#include "platform/gdi/qt/qt_dc.h"

namespace {

// The calendar of an issued problem in the 18 × 16 cell at x.
void draw_calendar(QPainter& p, int x) {
    const QRectF page(x + 2.5, 2.5, 13, 12);
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(Qt::white);
    p.drawRect(page);
    p.fillRect(QRectF(x + 3, 3, 12, 3), QColor(200, 40, 40));
    p.setPen(QColor(90, 90, 90));
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) p.drawPoint(QPointF(x + 5.5 + col * 3.5, 9 + row * 3));
}

// The star of a favourite in the 18 × 16 cell at x.
void draw_star(QPainter& p, int x) {
    QPolygonF star;
    for (int k = 0; k < 10; ++k) {
        const double r = k % 2 ? 3.0 : 7.0, a = -M_PI / 2 + k * M_PI / 5;
        star << QPointF(x + 9 + r * std::cos(a), 8.5 + r * std::sin(a));
    }
    p.setPen(QPen(QColor(170, 120, 0), 1));
    p.setBrush(QColor(255, 200, 0));
    p.drawPolygon(star);
}

// Copies one model item into its widget item.
void fill_item(QTreeWidgetItem* item, const worksheet_tree& model, tree_handle h, bool marks) {
    // The favourite and issued marks as the item's image.
    const int32_t image = model.GetImage(h);
    const QString text = QString::fromStdU16String(model.GetItemText(h));
    if (item->text(0) != text) item->setText(0, text);
    item->setData(0, Qt::UserRole, h);
    item->setData(0, Qt::UserRole + 1, image);
    if (marks) item->setIcon(0, image >= TREE_IMAGE_PLAIN && image < TREE_IMAGE_PRINT ? tree_mark_icon(image) : QIcon());
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, model.GetCheck(h) ? Qt::Checked : Qt::Unchecked);
    const uint32_t c = model.GetItemColor(h);
    item->setForeground(0, c ? QBrush(qcolor(c)) : QBrush());
}

void add_children(QTreeWidget* widget, QTreeWidgetItem* parent, const worksheet_tree& model, tree_handle first,
                  bool marks) {
    for (tree_handle h = first; h != kTreeNone; h = model.GetNextSiblingItem(h)) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(widget);
        fill_item(item, model, h, marks);
        add_children(widget, item, model, model.GetChildItem(h), marks);
        item->setExpanded(model.IsExpanded(h));
    }
}

// The widget items of first and its siblings refreshed in place; false when
// the widget's shape differs from the model's.
bool update_children(QTreeWidget* widget, QTreeWidgetItem* parent, const worksheet_tree& model, tree_handle first,
                     bool marks) {
    const int count = parent ? parent->childCount() : widget->topLevelItemCount();
    int i = 0;
    for (tree_handle h = first; h != kTreeNone; h = model.GetNextSiblingItem(h), ++i) {
        QTreeWidgetItem* item = i < count ? (parent ? parent->child(i) : widget->topLevelItem(i)) : nullptr;
        if (!item || mirrored_handle(item) != h) return false;
        fill_item(item, model, h, marks);
        if (!update_children(widget, item, model, model.GetChildItem(h), marks)) return false;
        if (item->isExpanded() != model.IsExpanded(h)) item->setExpanded(model.IsExpanded(h));
    }
    return i == count;
}

void read_item(QTreeWidgetItem* item, worksheet_tree& model) {
    const tree_handle h = mirrored_handle(item);
    if (model.IsItem(h)) model.SetCheck(h, item->checkState(0) == Qt::Checked ? 1 : 0);
    for (int i = 0; i < item->childCount(); ++i) read_item(item->child(i), model);
}

}  // namespace

QIcon tree_mark_icon(int image) {
    static std::array<QIcon, 4> icons;
    if (image < 0 || image > 3) return {};
    QIcon& icon = icons[std::size_t(image)];
    if (icon.isNull()) {
        QPixmap pixmap(36, 16);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        if (image & TREE_IMAGE_ISSUED) draw_calendar(p, 0);
        if (image & TREE_IMAGE_FAVOURITE) draw_star(p, 18);
        p.end();
        icon = QIcon(pixmap);
    }
    return icon;
}

namespace {

// Widget items taken out of a tree, deleted once control is back in the
// event loop (or with their tree): a rebuild can run from a signal of one of
// them, whose own code goes on using it after the signal returns.
class detached_items : public QObject {
public:
    detached_items(QObject* owner, QList<QTreeWidgetItem*> items) : QObject(owner), items_(std::move(items)) {}
    ~detached_items() override { qDeleteAll(items_); }

private:
    QList<QTreeWidgetItem*> items_;
};

}  // namespace

void mirror_tree(QTreeWidget* widget, const worksheet_tree& model) {
    const QSignalBlocker block(widget);
    widget->setUpdatesEnabled(false);
    QList<QTreeWidgetItem*> old = widget->invisibleRootItem()->takeChildren();
    if (!old.isEmpty()) (new detached_items(widget, std::move(old)))->deleteLater();
    // Trees that show marks (the result and worksheet trees) say so.
    const bool marks = widget->property(kMarkImagesProperty).toBool();
    if (marks) widget->setIconSize(QSize(36, 16));
    add_children(widget, nullptr, model, model.GetRootItem(), marks);
    widget->setUpdatesEnabled(true);
}

void refresh_mirror(QTreeWidget* widget, const worksheet_tree& model) {
    {
        const QSignalBlocker block(widget);
        if (update_children(widget, nullptr, model, model.GetRootItem(), widget->property(kMarkImagesProperty).toBool()))
            return;
    }
    mirror_tree(widget, model);
}

tree_handle mirrored_handle(const QTreeWidgetItem* item) {
    return item ? item->data(0, Qt::UserRole).toInt() : kTreeNone;
}

void read_ticks(QTreeWidget* widget, worksheet_tree& model) {
    for (int i = 0; i < widget->topLevelItemCount(); ++i) read_item(widget->topLevelItem(i), model);
}
