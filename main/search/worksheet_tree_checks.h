// The worksheet tree's ticks, colours and marks (`CQuestProblem`'s tree
// bookkeeping and `CMyTreeCtrl`'s check rules): a tick carried down to the
// problems and sub-questions and up to their problem, print items that keep
// their own tick, the problem array's ticked flags and the root's tick read
// from the tree, grey for a problem of another textbook series, the
// favourite and issued images, and what the context menu offers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "main/search/quest_main.h"
#include "main/search/records/worksheet_tree.h"

constexpr uint32_t kTreeGrey = 0x808080;

// Black for a problem of the current textbook series and for the
// teacher's own problems (ids beginning with "8"), else grey.
uint32_t problem_colour(const quest_state& q, const Mondai& m);

// 1 when the item or one of its direct children is ticked.
int HasTickedBelow(const worksheet_tree& tree, tree_handle item);

// A changed tick handed down: every problem and sub-question below takes
// it; print items below keep theirs. A print item hands down its parent's
// tick.
void CheckDescendants(worksheet_tree& tree, tree_handle item);
// The ancestors after a changed tick: a problem is ticked while one of its
// children is; a print or the root keeps its tick while one child is
// ticked; with none ticked a print becomes ticked and the root unticked.
void UpdateAncestorChecks(worksheet_tree& tree, tree_handle item);
// The ancestors' ticks from the siblings (print items skipped): ticked
// when every sibling is.
void PropagateCheckUp(worksheet_tree& tree, tree_handle item);
// The root's tick, only when some print has problems: every problem
// ticked, with every sub-question of a ticked problem.
void SetRootCheck(worksheet_tree& tree);
// The first ticked problem or sub-question (pre-order) carried up, then
// the root's tick. 0.
int RefreshChecks(worksheet_tree& tree);

// The problem array follows the tree's ticks: a problem with a tick at or
// below it is printed (its frames loaded the first time, and the first
// problem of a print takes the print's index then); sub-question ticks;
// colours; the root's tick.
void ApplyTreeTicks(quest_state& q, worksheet_tree& tree);

// The print items' and problems' images from the marks (refreshed first
// when the database file changed) and their colours. 0.
int RefreshItemImages(quest_state& q, worksheet_tree& tree);

// 1 when some print has a problem and the selected item is a problem or
// sub-question item.
int CanSearchSimilar(const worksheet_tree& tree, tree_handle selected);

// The book is one of SelectedBookList's codes (exact text; a code that
// begins with a blank never matches).
bool book_is_selected(const quest_state& q, std::string_view book);
// The similar-search button for the selected item: a problem of the
// current category whose book is selected.
bool similar_search_allowed(const quest_state& q, const worksheet_tree& tree, tree_handle item);

// The context menu of the worksheet tree for an item: the root and
// problems get the problem menu (33038 up, 33039 down, 33040 delete, 33041
// similar, 32916 properties), print items the print menu (33192 release,
// 33189 properties).
struct tree_menu_state {
    bool print_menu = false;
    bool up = false, down = false, remove = true, similar = false, properties = false;
    bool release = false, print_properties = false;
};
tree_menu_state WorksheetMenuState(const quest_state& q, const worksheet_tree& tree, tree_handle item,
                                   const std::function<bool(const std::string& id)>& exists_in_database);

// Clears ticks in the result tree (`CMyTreeCtrl::UncheckResultItems`):
// every item with `all`; else the problem item (n 0) and the sub-question
// items (n 0 or its number) of records with that problem id.
void UncheckResultItems(const quest_state& q, worksheet_tree& result, std::string_view problem_id, int32_t n,
                        bool all);
