// The source condition (`source_condition`) without its window: the books of
// the loaded records as sources, the problem types of the chosen book, and
// the marking of the records of that book whose page, type and problem
// number meet the inputs (kind-3 match, result kind 3).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "main/search/quest_main.h"

constexpr int kMaxSourceEntries = 500;
constexpr int kMaxNumberItems = 10;

class source_condition {
  public:
    explicit source_condition(quest_state& q) : q_(q) {}

    // The entries after "選択なし": name and the index of a record that has
    // the book (sources) or the type (types).
    std::vector<std::pair<std::string, int32_t>> sources, types;
    int32_t source = 0, type = 0;  // selected position, 0 = "選択なし"
    std::u16string page_text, number_text;

    void ResetSourceList();
    // A new source: its types listed, the condition applied. 0 or a message
    // number (36, 37, 39).
    int OnSourceChange(int32_t position);
    // The inputs applied (`ApplySourceCondition` then `ShowSourceResults`).
    // 0, or a message number: 36 no source, 37 the page text (emptied), 39
    // the number text (emptied).
    int ApplySourceCondition();
    // Result kind 3 over the levels 0 to 5.
    void ShowSourceResults();

  private:
    quest_state& q_;
};
