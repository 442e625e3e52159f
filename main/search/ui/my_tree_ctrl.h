// `CMyTreeCtrl`: the tree control of the search window's pages, a mirror of
// a tree model (worksheet_tree) with the item colours and the favourite and
// issued marks drawn as images. In the worksheet tree (kind 3) ticks carry
// through the prints, problems and sub-questions, print items do not react
// to clicks (their expand button does) nor to Space and Enter, the right
// click opens the problem or print menu, and a dragged problem is dropped on
// a problem or a print; the owning page carries the changes out on the model
// and mirrors it again.
#pragma once

#include <QIcon>
#include <QTreeWidget>
#include <functional>

#include "main/search/records/worksheet_tree.h"
#include "main/search/worksheet_tree_checks.h"

class QMenu;

// The worksheet tree's menu commands.
enum : int {
    CMD_TREE_PROBLEM_PROPERTIES = 32916,
    CMD_TREE_MOVE_UP = 33038,
    CMD_TREE_MOVE_DOWN = 33039,
    CMD_TREE_DELETE = 33040,
    CMD_TREE_SIMILAR = 33041,
    CMD_TREE_USE_TEMPLATE = 33188,
    CMD_TREE_PRINT_PROPERTIES = 33189,
    CMD_TREE_RELEASE_BREAK = 33192,
    CMD_TREE_SAVE_TEMPLATE = 33339,
    CMD_TREE_COPY_HEAD = 33340,
};

// The widget data roles of a mirrored item: its model handle, its image.
constexpr int kTreeHandleRole = Qt::UserRole;
constexpr int kTreeImageRole = Qt::UserRole + 1;
constexpr const char* kTreeItemMime = "application/x-varno-tree-item";

class CMyTreeCtrl : public QTreeWidget {
    Q_OBJECT
  public:
    enum { KIND_PLAIN = 0, KIND_CATEGORY = 1, KIND_WORKSHEET = 3 };
    explicit CMyTreeCtrl(QWidget* parent = nullptr);

    int tree_kind = KIND_PLAIN;
    // While not 0 a click does not ask for the problem-tree update.
    int second_mode = 0;
    // The item under the last right click.
    tree_handle ContextTreeItem = kTreeNone;
    // What the worksheet menu offers for an item (set by the page).
    std::function<tree_menu_state(tree_handle item)> menu_state;

    void set_model(worksheet_tree* model) { model_ = model; }
    worksheet_tree* model() const { return model_; }
    // The widget rebuilt from the model, keeping the selected item and the
    // scroll position.
    void Refresh();
    QTreeWidgetItem* item_of(tree_handle h) const;
    tree_handle handle_of(const QTreeWidgetItem* item) const;
    tree_handle selected_handle() const;
    void select_handle(tree_handle h);

    // The mark image k (0 neither, 1 issued, 2 favourite, 3 both): a
    // calendar and a star side by side, 36 × 16 pixels.
    static QIcon mark_icon(int image);
    // The worksheet menu for an item: the problem menu (the root and
    // problems) or the print menu, each action carrying its command id.
    QMenu* BuildContextMenu(tree_handle item, QWidget* parent);

  signals:
    // A tick changed (and was carried through the tree model).
    void checks_changed(tree_handle item);
    void command(int id, tree_handle item);
    void item_dropped(tree_handle source, tree_handle target);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void on_item_changed(QTreeWidgetItem* item);
    bool inert_print_hit(QMouseEvent* event) const;
    bool is_print(const QTreeWidgetItem* item) const;

    worksheet_tree* model_ = nullptr;
};
