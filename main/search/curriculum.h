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
    // The level range (-1 unset) and the viewpoint code (empty: none). The
    // codes of the records (classification keys, viewpoints) are texts and
    // are compared as the texts they are: a book may code them "C1" or
    // "V1" as well as in digits.
    int32_t lower = -1, upper = -1;
    std::string viewpoint;
    // The viewpoints of the records (code, name) for the viewpoint combo.
    std::vector<std::pair<std::string, std::string>> viewpoints;

    // Rebuilds the lists from every record of the category (chapters; for
    // categories 2 and 4 also sections and items) and applies the range.
    void initList();
    // Rebuilds the lists to show the classification paths of the records
    // that carry their condition match (entering the page from another
    // page, after a similar-problem search): every chapter of the category
    // is listed, and below each matched record's chapter its sections,
    // items and contents, the matched ones selected. `ticked_contents`: the
    // content codes ticked in the category tree when the page is entered
    // from it (a content is then selected only when it is among them). In
    // category 4 only the item and content lists are rebuilt, from the
    // matched records' items, and the range is left to the caller.
    void SearchList(const std::vector<std::string>& ticked_contents = {});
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
    int OnViewpointChanged(const std::string& code);
    // Publishes the range and the result kind; false when the range is
    // empty (the result tree is then left as it is).
    bool ApplyLevelRange();
    void SortLists();

  private:
    int run_deepest();
    bool range_empty() const;
    void add_entry(int list, int32_t record, int slot, int32_t item_data);
    std::vector<std::string> selection_set(int list) const;
    // SearchList's steps: the entry of the record's slot in the list (made
    // when missing; `made` says so), selected when the record matches, and
    // the lists below filled from it.
    CurriculumEntry* entry_for(int list, int32_t record, int slot, int32_t item_data, bool& made);
    bool take(CurriculumEntry& e, const QuestSelectStyType& r, bool select_allowed = true);
    bool meet(int list, int32_t record, int slot, int32_t item_data, std::size_t& index, bool select_allowed = true);
    void fill_sections(int32_t anchor, std::size_t chapter);
    void fill_items(std::size_t chapter, std::size_t section, int32_t anchor, int32_t section_record);
    void fill_contents(std::size_t chapter, std::size_t section, std::size_t item, int32_t a, int32_t b, int32_t c);
    void fill_item_contents(int32_t anchor, std::size_t item);
    std::vector<std::string> ticked_contents_;
    bool level_ok(const QuestSelectStyType& r) const;
    bool in_category(const QuestSelectStyType& r) const;
    quest_state& q_;
};
