// The favourites page's list without its window (`CQuestFav`): the sort by
// label or by registration date with its header texts, the order of the
// favourites under it, the date column's text, and the ids of the problems
// the worksheet tree shows (a favourite among them cannot be picked while
// the search window inserts at a worksheet problem).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "main/search/quest_main.h"
#include "main/search/records/worksheet_tree.h"

// Which key sorts the list and in which direction (1 ascending, 2
// descending); exactly one key is active. At first the date, descending.
struct favourite_sort {
    int32_t label_active = 0, label_order = 1;
    int32_t date_active = 1, date_order = 2;
};

// A click on the header's column: 1 (label) or 3 (date) makes that key
// active, toggling its direction when it already was; other columns change
// nothing. True when the state changed.
bool OnHeaderItemClick(favourite_sort& s, int column);
// "ラベル", "ラベル▲" or "ラベル▼"; "登録日", "登録日▲" or "登録日▼".
std::u16string label_heading(const favourite_sort& s);
std::u16string date_heading(const favourite_sort& s);

// The list order of the favourites: by the active key's text, then the
// other's (UTF-16 code units, ordinal), inverted when descending; equal
// favourites keep their order.
std::vector<std::size_t> SortFavourites(const std::vector<FavoriteData>& favourites, const favourite_sort& s);

// "yyyy/mm/dd" of a 14-digit registration time.
std::u16string favourite_date_text(std::string_view time);

// The problem ids of the problems the worksheet tree shows, in tree order.
std::vector<std::string> CollectWorksheetIds(const worksheet_tree& tree, const mondai_array& problems);
