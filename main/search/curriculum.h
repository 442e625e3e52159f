// The curriculum page without its window (`curriculum_lists`): the four lists of
// distinct classification entries (章, 節, 項, 内容) built from the loaded
// records, and the matching that marks the records whose path meets the
// selections of the lists, the level range and the viewpoint. The window
// mirrors the entry tables (item i of a list is entry i) and sets each
// entry's `list_selected` from its selection before a change operation.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "main/search/quest_main.h"

struct CurriculumEntry {
    int32_t record_index = 0;
    std::string code;
    std::string name;
    int32_t item_data = 0;  // record index; contents record index × 10 + content slot
    int32_t sort_number = 0;
    int32_t selected = 0;   // taken by SearchList
    bool list_selected = false;  // the list item's selection
};

enum : int { LIST_CHAPTER = 0, LIST_SECTION = 1, LIST_ITEM = 2, LIST_CONTENT = 3 };

class curriculum_lists {
  public:
    explicit curriculum_lists(quest_state& q) : q_(q) {}

    std::array<std::vector<CurriculumEntry>, 4> lists;
    int32_t lower = -1, upper = -1, viewpoint = -1;
    // The viewpoints of the records (code, name) for the viewpoint combo.
    std::vector<std::pair<int32_t, std::string>> viewpoints;

    // Rebuilds the lists from every record of the category (chapters; for
    // categories 2 and 4 also sections and items) and applies the range.
    void initList();
    // The change operations of the four lists. 0, or 40 when the level
    // range is empty (nothing changed).
    int ChapterChange();
    int SectionChange();
    int ItemChange();
    int SubItemChange();
    // A new lower or upper level or viewpoint (item data of the combo):
    // stores it and runs the operation of the deepest list with a
    // selection. 40 when the range is empty (the value is stored all the
    // same), else 0.
    int OnLowerLevelChanged(int32_t value);
    int OnUpperLevelChanged(int32_t value);
    int OnViewpointChanged(int32_t value);
    // Publishes the range and the result kind; false when the range is
    // empty (the result tree is then left as it is).
    bool ApplyLevelRange();
    void SortLists();

  private:
    int run_deepest();
    bool range_empty() const;
    void add_entry(int list, int32_t record, int slot, int32_t item_data);
    std::vector<int32_t> selection_set(int list) const;
    bool level_ok(const QuestSelectStyType& r) const;
    bool in_category(const QuestSelectStyType& r) const;
    quest_state& q_;
};
