// `CTreeRec`: a flat copy of the worksheet tree. The items are the
// descendants of the tree's first top item in pre-order (each item followed
// by its subtree); the top item itself is not stored. The worksheet
// document keeps one in each half of its print state, the undo history
// keeps copies, the save text and the old save files carry one, and the
// tree is rebuilt from it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "main/search/records/worksheet_tree.h"

struct mondai_array;

// Field widths of a record item, without the terminating zero.
constexpr std::size_t kTreeRecIdBytes = 11;
constexpr std::size_t kTreeRecTextUnits = 241;

// The text of the tree's top item.
constexpr std::u16string_view kWorksheetTreeRootText = u"追加された問題を全選択";

struct TreeRecItem {
    int32_t code = 0;        // the item data: below -1 a print node, else entry index × 1000 + sub-number
    std::string problem_id;  // the entry's id; empty for a print node
    int32_t sub_number = 0;  // code mod 1000; 0 for a print node
    int32_t check = 0;       // 0 unchecked, 1 checked
    int32_t descendants = 0;
    std::u16string text;
    int32_t print_position = -1;  // the entry's print position when read; -1 for a print node
};

// What rebuilding a tree needs beside the record: the problem array whose
// entries the items name (moved entries are found again by id, missing ones
// made), the search window's problem-order list, and the view's bracket
// around the rebuild (it keeps a scratch copy of its print titles while
// the tree is refilled).
struct tree_fill_env {
    mondai_array& problems;
    std::vector<int32_t>* problem_order = nullptr;
    std::function<void()> on_start = {}, on_end = {};
    std::string* msg = nullptr;  // "GetNewMondai Error: reallocate mondai" when an entry cannot be made
};

class CTreeRec {
  public:
    std::vector<TreeRecItem> items;

    int32_t count() const { return static_cast<int32_t>(items.size()); }
    // count zeroed items (none for 0).
    void Allocate(int32_t count);
    void Clear();
    void Copy(const CTreeRec& other);

    // The number of descendants of the item (each child counts one plus its
    // own descendants).
    static int32_t CountItems(const worksheet_tree& tree, tree_handle item);
    // Writes the parent's descendants in pre-order from position on and
    // advances position; the ids and print positions come from the entries
    // the codes name.
    void ReadItems(const worksheet_tree& tree, tree_handle parent, int32_t& position,
                   const mondai_array& problems);
    // Replaces the items by the tree's content.
    void LoadFromTree(const worksheet_tree& tree, const mondai_array& problems);

    // Rebuilds the tree from the items: the top item, the print nodes with
    // their problems, everything expanded. An empty record leaves the tree
    // empty.
    void FillTree(worksheet_tree& tree, tree_fill_env& env) const;
    // Inserts item position under the parent (with its descendants) and
    // advances position.
    void AddItems(worksheet_tree& tree, tree_handle parent, int32_t& position, tree_fill_env& env) const;
};

// 0 when the record could be a tree's copy (descendant counts fit inside
// the record, print nodes have no id), else -1 with the first fault.
int validate_tree_rec(const CTreeRec& rec, std::string& msg);
