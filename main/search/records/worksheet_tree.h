// The worksheet tree as a model without a window: the search window's tree
// of prints and their problems, which the save, the harvest, undo and the
// package opener read and write, and which the Qt trees only mirror.
//
// The one top item's children are the print nodes, item data
// -(print_id + 2); their children are the problem items, item data = index
// of the problem's `Mondai` entry × 1000 + small-problem number, and below a
// problem item its sub-question items carry that code plus the sub-number.
// Items are addressed by handles that stay valid until the item is deleted;
// siblings keep their insertion order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

using tree_handle = int32_t;
constexpr tree_handle kTreeNone = -1;
constexpr tree_handle kTreeFirst = -2;  // InsertItem's `after`: before every other child

// Item data of a print node and of a problem item.
constexpr int32_t print_node_data(int32_t print_id) {
    return -(print_id + 2);
}
constexpr int32_t print_id_of_node(int32_t data) {
    return -data - 2;
}
constexpr bool is_print_node_data(int32_t data) {
    return data < -1;
}
constexpr int32_t problem_item_data(int32_t index, int32_t sub) {
    return index * 1000 + sub;
}

// Images of the worksheet tree's items: a problem's favourite and issued
// marks, and the print node.
enum : int32_t { TREE_IMAGE_PLAIN = 0, TREE_IMAGE_ISSUED = 1, TREE_IMAGE_FAVOURITE = 2, TREE_IMAGE_BOTH = 3,
                 TREE_IMAGE_PRINT = 4 };

class worksheet_tree {
  public:
    // Inserts an item at the end of the parent's children (kTreeNone: the
    // top level), or directly after the sibling `after` when given, or as
    // the first child for kTreeFirst.
    tree_handle InsertItem(tree_handle parent, std::u16string_view text, int32_t data,
                           tree_handle after = kTreeNone);
    // Removes the item with its whole subtree; nothing for an unknown handle.
    void DeleteItem(tree_handle item);
    void DeleteAllItems();

    // The first top-level item, the first child, the siblings and the
    // parent; kTreeNone when there is none.
    tree_handle GetRootItem() const;
    tree_handle GetChildItem(tree_handle item) const;
    tree_handle GetNextSiblingItem(tree_handle item) const;
    tree_handle GetPrevSiblingItem(tree_handle item) const;
    tree_handle GetParentItem(tree_handle item) const;
    bool ItemHasChildren(tree_handle item) const;
    bool IsItem(tree_handle item) const;

    int32_t GetItemData(tree_handle item) const;
    void SetItemData(tree_handle item, int32_t data);
    const std::u16string& GetItemText(tree_handle item) const;
    void SetItemText(tree_handle item, std::u16string_view text);
    // The tick of the item's check box: 0 unchecked, 1 checked.
    int32_t GetCheck(tree_handle item) const;
    void SetCheck(tree_handle item, int32_t check);
    int32_t GetImage(tree_handle item) const;
    void SetImage(tree_handle item, int32_t image);
    bool IsExpanded(tree_handle item) const;
    void Expand(tree_handle item, bool expanded = true);
    // Text colour, 0xBBGGRR; black by default.
    uint32_t GetItemColor(tree_handle item) const;
    void SetItemColor(tree_handle item, uint32_t colour);

    // Number of items in the tree.
    int32_t GetCount() const { return live_; }
    // Every item below `parent` (kTreeNone: the whole tree) in pre-order,
    // with its depth below the parent (1 for a child).
    void Walk(tree_handle parent, const std::function<void(tree_handle item, int depth)>& visit) const;
    // The first item in pre-order whose data equals data; kTreeNone.
    tree_handle FindItemByData(int32_t data) const;
    // Reorders the children of parent (kTreeNone: the top level) by `less`,
    // stable; the items and their subtrees stay as they are.
    void SortChildren(tree_handle parent, const std::function<bool(tree_handle a, tree_handle b)>& less);

    // 0 when the links hold together (parent, first and last child,
    // siblings, no cycle, the live count), else -1 with the first fault.
    int validate(std::string& msg) const;

  private:
    struct node {
        bool used = false;
        tree_handle parent = kTreeNone, first = kTreeNone, last = kTreeNone, prev = kTreeNone,
                    next = kTreeNone;
        int32_t data = 0;
        int32_t check = 0;
        int32_t image = 0;
        bool expanded = false;
        uint32_t colour = 0;
        std::u16string text;
    };
    node* at(tree_handle item);
    const node* at(tree_handle item) const;
    void unlink(tree_handle item);
    void release(tree_handle item);

    std::vector<node> nodes_;
    std::vector<tree_handle> free_;
    tree_handle top_first_ = kTreeNone, top_last_ = kTreeNone;
    int32_t live_ = 0;
};
