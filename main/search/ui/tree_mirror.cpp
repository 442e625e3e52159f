#include "main/search/ui/tree_mirror.h"

#include <QSignalBlocker>

namespace {

void add_children(QTreeWidget* widget, QTreeWidgetItem* parent, const worksheet_tree& model, tree_handle first) {
    for (tree_handle h = first; h != kTreeNone; h = model.GetNextSiblingItem(h)) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(widget);
        // The favourite and issued marks before the text.
        static const char16_t* const marks[] = {u"", u"● ", u"★ ", u"●★ "};
        const int32_t image = model.GetImage(h);
        const std::u16string mark = image >= 0 && image < 4 ? marks[image] : u"";
        item->setText(0, QString::fromStdU16String(mark + model.GetItemText(h)));
        item->setData(0, Qt::UserRole, h);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, model.GetCheck(h) ? Qt::Checked : Qt::Unchecked);
        const uint32_t c = model.GetItemColor(h);
        if (c) item->setForeground(0, QColor(int(c & 0xff), int((c >> 8) & 0xff), int((c >> 16) & 0xff)));
        add_children(widget, item, model, model.GetChildItem(h));
        item->setExpanded(model.IsExpanded(h));
    }
}

void read_item(QTreeWidgetItem* item, worksheet_tree& model) {
    const tree_handle h = mirrored_handle(item);
    if (model.IsItem(h)) model.SetCheck(h, item->checkState(0) == Qt::Checked ? 1 : 0);
    for (int i = 0; i < item->childCount(); ++i) read_item(item->child(i), model);
}

}  // namespace

void mirror_tree(QTreeWidget* widget, const worksheet_tree& model) {
    const QSignalBlocker block(widget);
    widget->setUpdatesEnabled(false);
    widget->clear();
    add_children(widget, nullptr, model, model.GetRootItem());
    widget->setUpdatesEnabled(true);
}

tree_handle mirrored_handle(const QTreeWidgetItem* item) {
    return item ? item->data(0, Qt::UserRole).toInt() : kTreeNone;
}

void read_ticks(QTreeWidget* widget, worksheet_tree& model) {
    for (int i = 0; i < widget->topLevelItemCount(); ++i) read_item(widget->topLevelItem(i), model);
}
