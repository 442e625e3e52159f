/*
 * Shows a worksheet_tree as a tree widget and turns mouse, keyboard and drag input into changes or
 * requests on it. Refresh rebuilds the items from the model, and the handle stored in each item is
 * what links a widget event back to its node. Ticks and opened branches are written to the model
 * at once, while menu commands and drops are only emitted as signals carrying handles, for the
 * receiver to carry out. The menu, the dragging and the special treatment of print items apply
 * only when tree_kind is KIND_WORKSHEET, so the owner has to set the kind and the model before
 * calling Refresh.
 */
#include "main/search/ui/my_tree_ctrl.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDrag>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QPointer>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTreeWidgetItemIterator>

#include "main/search/ui/tree_mirror.h"

namespace {

// Walks the whole subtree below item but leaves item itself alone. Print items lose just the tick
// and drag flags, so they can still be selected and dropped on.
void set_print_items_inert(QTreeWidgetItem* item, const worksheet_tree& model) {
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* c = item->child(i);
        if (is_print_node_data(model.GetItemData(mirrored_handle(c))))
            c->setFlags(c->flags() & ~(Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled));
        set_print_items_inert(c, model);
    }
}

QAction* add_command(QMenu& menu, int id, const char* text, bool enabled) {
    QAction* a = menu.addAction(QString::fromUtf8(text));
    a->setData(id);
    a->setEnabled(enabled);
    return a;
}

// The payload is the handle in decimal digits, as startDrag writes it. Data without this format,
// such as text dragged in from elsewhere, gives kTreeNone.
tree_handle dragged_handle(const QMimeData* mime) {
    if (!mime || !mime->hasFormat(kTreeItemMime)) return kTreeNone;
    return mime->data(kTreeItemMime).toInt();
}

}  // namespace

CMyTreeCtrl::CMyTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setProperty(kMarkImagesProperty, true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // This signal also fires for changes of text or flags and for changes made by code, so
    // on_item_changed has to sort out the real ticks itself.
    connect(this, &QTreeWidget::itemChanged, this, &CMyTreeCtrl::on_item_changed);
    // The branches the teacher opens stay open through the next mirror.
    auto keep_expanded = [this](QTreeWidgetItem* item, bool expanded) {
        // The handle is checked first because the model may have dropped the node since the widget
        // was last mirrored.
        if (model_ && model_->IsItem(handle_of(item))) model_->Expand(handle_of(item), expanded);
    };
    connect(this, &QTreeWidget::itemExpanded, this, [keep_expanded](QTreeWidgetItem* i) { keep_expanded(i, true); });
    connect(this, &QTreeWidget::itemCollapsed, this, [keep_expanded](QTreeWidgetItem* i) { keep_expanded(i, false); });
}

QIcon CMyTreeCtrl::mark_icon(int image) {
    return tree_mark_icon(image);
}

void CMyTreeCtrl::Refresh() {
    if (!model_) return;
    // Selection and scroll position are taken before the rebuild. The selection is kept as a
    // handle, since item pointers may not outlive the mirroring.
    const tree_handle selected = selected_handle();
    const int scrolled = verticalScrollBar()->value();
    refresh_mirror(this, *model_);
    // Changing flags or the current item would emit itemChanged and the selection signals, and
    // listeners would take the rebuild for input by the user.
    const QSignalBlocker block(this);
    if (tree_kind == KIND_WORKSHEET) {
        setDragEnabled(true);
        setDragDropMode(QAbstractItemView::DragDrop);
        setAcceptDrops(true);
        viewport()->setAcceptDrops(true);
        for (int i = 0; i < topLevelItemCount(); ++i) {
            QTreeWidgetItem* top = topLevelItem(i);
            // set_print_items_inert starts with the children, so the root's own drag flag is
            // removed here.
            top->setFlags(top->flags() & ~Qt::ItemIsDragEnabled);
            set_print_items_inert(top, *model_);
        }
    }
    if (selected != kTreeNone) select_handle(selected);
    // Comes last because making an item current can scroll it into view. If the selected node is
    // gone, select_handle does nothing and only the scroll position is restored.
    verticalScrollBar()->setValue(scrolled);
}

// Searches the items one by one, so the cost grows with the size of the tree. The cast is there
// because the iterator takes only a non-const widget; nothing is changed through it.
QTreeWidgetItem* CMyTreeCtrl::item_of(tree_handle h) const {
    if (h == kTreeNone) return nullptr;
    QTreeWidgetItemIterator it(const_cast<CMyTreeCtrl*>(this));
    for (; *it; ++it)
        if (mirrored_handle(*it) == h) return *it;
    return nullptr;
}

tree_handle CMyTreeCtrl::handle_of(const QTreeWidgetItem* item) const {
    return item ? mirrored_handle(item) : kTreeNone;
}

tree_handle CMyTreeCtrl::selected_handle() const {
    return handle_of(currentItem());
}

void CMyTreeCtrl::select_handle(tree_handle h) {
    if (QTreeWidgetItem* item = item_of(h)) setCurrentItem(item);
}

// IsItem comes before GetItemData so that an outdated handle is never used to read data. No item
// or no model counts as not a print.
bool CMyTreeCtrl::is_print(const QTreeWidgetItem* item) const {
    return item && model_ && model_->IsItem(handle_of(item)) && is_print_node_data(model_->GetItemData(handle_of(item)));
}

// A print item of the worksheet tree reacts only on its expand button, which
// lies left of the item's own rectangle.
bool CMyTreeCtrl::inert_print_hit(QMouseEvent* event) const {
    if (tree_kind != KIND_WORKSHEET) return false;
    const QPoint at = event->position().toPoint();
    QTreeWidgetItem* item = itemAt(at);
    if (!is_print(item)) return false;
    // With an item rectangle starting at x = 40, a click at x = 25 goes on to the base class and
    // can open the branch, while one at x = 40 or beyond is swallowed.
    return at.x() >= visualItemRect(item).left();
}

void CMyTreeCtrl::mousePressEvent(QMouseEvent* event) {
    if (inert_print_hit(event)) {
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void CMyTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    if (inert_print_hit(event)) {
        event->accept();
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

void CMyTreeCtrl::keyPressEvent(QKeyEvent* event) {
    // Only the activating keys are held back; the arrow keys still reach the base class, so the
    // keyboard can move across print items.
    const bool swallowed_key = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                               event->key() == Qt::Key_Enter || event->key() == Qt::Key_Select;
    if (tree_kind == KIND_WORKSHEET && swallowed_key && is_print(currentItem())) {
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void CMyTreeCtrl::on_item_changed(QTreeWidgetItem* item) {
    if (!model_) return;
    const tree_handle h = handle_of(item);
    if (!model_->IsItem(h)) return;
    // A partly checked box counts as 0, the same as an empty one.
    const int32_t check = item->checkState(0) == Qt::Checked ? 1 : 0;
    // Equal values mean that something other than the tick changed, or that the model already has
    // it. Without this exit such changes would be carried through the tree and announced as ticks.
    if (check == model_->GetCheck(h)) return;
    // The node's own tick has to be in the model before it is carried down to the descendants, and
    // the ancestors come last because they depend on what lies below. The signal follows once the
    // model is complete; the boxes of the other items are not touched here.
    model_->SetCheck(h, check);
    CheckDescendants(*model_, h);
    UpdateAncestorChecks(*model_, h);
    emit checks_changed(h);
}

QMenu* CMyTreeCtrl::BuildContextMenu(tree_handle item, QWidget* parent) {
    auto* menu = new QMenu(parent);
    // With no menu_state callback the defaults of tree_menu_state decide which menu appears and
    // what is enabled. The ids stored in the actions are what contextMenuEvent reads back after
    // the choice.
    const tree_menu_state s = menu_state ? menu_state(item) : tree_menu_state{};
    if (s.print_menu) {
        add_command(*menu, CMD_TREE_USE_TEMPLATE, "テンプレートを使用する", false);
        add_command(*menu, CMD_TREE_SAVE_TEMPLATE, "テンプレートを保存する", false);
        menu->addSeparator();
        add_command(*menu, CMD_TREE_COPY_HEAD, "問題用紙のヘッドを複製する", false);
        menu->addSeparator();
        add_command(*menu, CMD_TREE_RELEASE_BREAK, "プリント区切りを解除する", s.release);
        menu->addSeparator();
        add_command(*menu, CMD_TREE_PRINT_PROPERTIES, "プリントのプロパティ", s.print_properties);
        return menu;
    }
    add_command(*menu, CMD_TREE_MOVE_UP, "出題順序を繰り上げる", s.up);
    add_command(*menu, CMD_TREE_MOVE_DOWN, "出題順序を繰り下げる", s.down);
    menu->addSeparator();
    add_command(*menu, CMD_TREE_DELETE, "この問題を削除する", s.remove);
    menu->addSeparator();
    add_command(*menu, CMD_TREE_SIMILAR, "この問題の類題を検索する", s.similar);
    menu->addSeparator();
    add_command(*menu, CMD_TREE_PROBLEM_PROPERTIES, "問題プロパティ", s.properties);
    return menu;
}

void CMyTreeCtrl::contextMenuEvent(QContextMenuEvent* event) {
    if (tree_kind != KIND_WORKSHEET || !model_) return;
    QTreeWidgetItem* item = itemAt(event->pos());
    if (!item) return;
    // Set before the item becomes current, so that a slot reacting to the new selection already
    // finds the clicked item here.
    ContextTreeItem = handle_of(item);
    setCurrentItem(item);
    QMenu* menu = BuildContextMenu(ContextTreeItem, this);
    // exec runs its own event loop, in which this widget may be destroyed. In that case the menu,
    // being its child, has gone too, and no member may be touched afterwards.
    const QPointer<CMyTreeCtrl> alive(this);
    QAction* chosen = menu->exec(event->globalPos());
    if (!alive) return;
    const tree_handle h = ContextTreeItem;
    // A menu closed without a choice gives a null action and so id 0, which no command uses.
    const int id = chosen && chosen->isEnabled() ? chosen->data().toInt() : 0;
    menu->deleteLater();
    // The command (a dialog, the worksheet rebuilt) runs once this event
    // has returned.
    if (id != 0) QTimer::singleShot(0, this, [this, id, h] { emit command(id, h); });
}

// The actions offered by the caller are ignored, as a drag from this tree is always a move.
void CMyTreeCtrl::startDrag(Qt::DropActions) {
    if (tree_kind != KIND_WORKSHEET || !model_) return;
    QTreeWidgetItem* item = currentItem();
    // The root is never dragged, nor a print item.
    if (!item || !item->parent() || is_print(item)) return;
    auto* mime = new QMimeData;
    mime->setData(kTreeItemMime, QByteArray::number(handle_of(item)));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    const QRect at = visualItemRect(item);
    drag->setPixmap(viewport()->grab(at));
    // The hot spot is the pointer's place within the dragged picture: with the pointer at (60, 45)
    // and the item's corner at (40, 38) it is (20, 7), so the picture stays under the hand where
    // it was gripped.
    drag->setHotSpot(viewport()->mapFromGlobal(QCursor::pos()) - at.topLeft());
    // The result is not used. The base class would remove the moved rows at this point, but here
    // the move is left to the receiver of item_dropped.
    drag->exec(Qt::MoveAction);
}

void CMyTreeCtrl::dragEnterEvent(QDragEnterEvent* event) {
    // Entry is accepted wherever the pointer is; dragMoveEvent then decides for each position.
    if (tree_kind == KIND_WORKSHEET && dragged_handle(event->mimeData()) != kTreeNone) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    event->ignore();
}

void CMyTreeCtrl::dragMoveEvent(QDragMoveEvent* event) {
    if (tree_kind != KIND_WORKSHEET || dragged_handle(event->mimeData()) == kTreeNone) {
        event->ignore();
        return;
    }
    // No item under the pointer: no drop there.
    QTreeWidgetItem* over = itemAt(event->position().toPoint());
    if (!over) {
        event->ignore();
        return;
    }
    // The target is marked by making it the current item, so the selection follows the pointer
    // during a drag and the usual selection signals are emitted.
    setCurrentItem(over);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void CMyTreeCtrl::dropEvent(QDropEvent* event) {
    const tree_handle source = dragged_handle(event->mimeData());
    QTreeWidgetItem* over = itemAt(event->position().toPoint());
    // The base class is not called because it would move the items by itself. The end of its drag
    // state therefore has to be done here, and before the checks, so that a refused drop leaves no
    // scrolling or drop state behind.
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
    // Nothing has yet compared the dragged handle with this model, so IsItem is asked before it is
    // passed on.
    if (tree_kind != KIND_WORKSHEET || source == kTreeNone || !over || !model_ || !model_->IsItem(source)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    emit item_dropped(source, handle_of(over));
}
