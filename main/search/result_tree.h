// The result tree without its window (`CQuestResult`'s filling): the
// records that the active condition page marked, within the level range,
// as items of the shared tree model under one root, with their labels,
// favourite and issued images and small-problem sub-items; the worksheet
// marks of the problems already on the worksheet; the state of the issue
// buttons.
#pragma once

#include <cstdint>
#include <string>

#include "main/search/quest_main.h"
#include "main/search/records/worksheet_tree.h"

constexpr std::u16string_view kAllProblemsText = u"全ての問題(※大問の全問題数)";

struct result_fill_env {
    // The worksheet package is being opened or the document came from a
    // package: own problems are listed then.
    bool from_package = false;
};

// The image of a record by its flags: 3 issued and favourite, 1 issued, 2
// favourite, 0 neither.
int32_t record_image(uint32_t flags);
// The label of a record in the result tree for the result kind.
std::u16string result_label(const QuestSelectStyType& r, int32_t result_kind);
// "全ての問題(%d問)".
std::u16string all_problems_text(int32_t count);
// The label of small problem j under its problem: "(j) 問題 j".
std::u16string small_problem_label(int32_t j);

// Rebuilds the tree from the records (`CQuestResult::FillResultTree`):
// refreshes the marks when the database changed, lists the matching records
// within the level range. Returns the number of record items.
int32_t FillResultTree(quest_state& q, worksheet_tree& tree, const result_fill_env& env = {});

// The number of ticked items below the root; the root ticked when every
// item is (`CQuestResult::UpdateIssueButtons`, the tick part).
int32_t UpdateIssueButtons(worksheet_tree& tree);
// True when the item or one of its descendants is ticked.
bool IsCheckedDeep(const worksheet_tree& tree, tree_handle item);
// A tick carried to the descendants and the ancestors (ticked when one of
// their children is).
void PropagateTreeCheck(worksheet_tree& tree, tree_handle item);

// The worksheet marks of the records whose Mondai entry is on the worksheet
// tree, and their clearing.
void MarkWorksheetProblems(quest_state& q, const worksheet_tree& worksheet);
void ClearMarks(quest_state& q);
