// The category tree condition (`CQuestTree`) without its window: the
// classification paths of the loaded records as a tree of up to four levels
// on the shared tree model, and the marking of the records that belong to
// the ticked nodes within the level range and the viewpoint (result kind 2).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "main/search/quest_main.h"
#include "main/search/records/worksheet_tree.h"

class category_tree {
  public:
    explicit category_tree(quest_state& q) : q_(q) {}

    worksheet_tree tree;  // item data: record index × 1000 + depth × 10 + slot
    int32_t lower = -1, upper = -1;
    std::string viewpoint;  // a viewpoint code, compared as text; empty for none

    // Rebuilds the tree from every record; ticks the nodes of the records
    // that carry their condition match.
    void BuildCategoryTree();
    // Marks the records of the ticked nodes (their ancestors ticked first);
    // false when the range is empty (nothing refilled).
    bool ApplyCategoryCondition();
    // The content codes of the ticked fourth-level nodes, in tree order.
    std::vector<std::string> TickedContentCodes() const;
    // The bound of a level entry's text: its number of marks (UTF-8 bytes
    // / 3); "指定なし" and an empty text -1.
    static int32_t LevelOfText(const std::string& text);

  private:
    void MarkByCategory(int32_t code, int32_t lo, int32_t hi);
    quest_state& q_;
};
