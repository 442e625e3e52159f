// 類題検索: the loaded results that share the classification of a worksheet
// problem (`CQuestProblem::SearchSimilar`, `SearchSimilarById`), marked as
// the active condition page's matches; and whether the problem database
// still holds a problem (`CQuestProblem::ProblemExistsInDatabase`).
#pragma once

#include <cstdint>
#include <string>

#include "main/search/quest_main.h"
#include "main/search/records/worksheet_tree.h"

// Marks the records similar to the entry's problem for the current
// condition tab and book category: 0 marked, 33 (M0033) when nothing but the
// problem itself is similar (nothing changed), 1 when the tab marks
// nothing. The level range is put inside 0 to 5 first.
int SearchSimilar(quest_state& q, const Mondai& problem);
// The same from the first problem item of the tree with that id, always
// by the level-range rule; a similar record whose entry is on the
// worksheet keeps its worksheet mark. 1 searched, 0 not found or M0033
// (`message` 33 then).
int SearchSimilarById(quest_state& q, const worksheet_tree& tree, const std::string& problem_id, int& message);

// True when the database holds the problem (ME1090_002, the id bound);
// false with `message` 79 when the database cannot be opened.
bool ProblemExistsInDatabase(const quest_state& q, const std::string& problem_id, int& message);
