// The search window's side of a block paste: the pasted problems' records
// put on the id-list records (taken from the search results, else from the
// copy their problem array entry holds; or loaded from the problem database
// by their problem and book ids), each given a problem array entry with its
// frames, and issued into the worksheet tree the way the result page issues
// ticked problems: the result tree is filled from the id-list records
// (`FillResultTreeFromIssueList`), every item ticked, the ticked problems
// added under the worksheet tree's last print (`IssueCheckedProblems`), and
// the result tree filled again from the search results.
//
// Codes of the result tree while it holds the id-list records: a problem
// found among the search results at index j is j × 1000 (its small problem
// k j × 1000 + k); one found only in the problem array at entry j is
// -((j + 1) × 1000) (small problem k that less k), so that entry 0 is not
// taken for search result 0 and no code is the root's -1.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "main/search/issue.h"
#include "main/search/quest_main.h"
#include "main/search/records/worksheet_tree.h"

// The code of a problem array entry's item and its entry back; the entry of
// a code that names none is -1.
constexpr int32_t array_problem_code(int32_t entry) {
    return -((entry + 1) * 1000);
}
int32_t array_problem_entry(int32_t code);

// Rebuilds the result tree from the id-list records whose condition-match
// flag is set; the root reads "全ての問題(0問)".
void FillResultTreeFromIssueList(quest_state& q, worksheet_tree& result);

// Adds the ticked problems of the result tree to the worksheet tree (under
// its last print node; a root and a print node "プリントNo.1", code -3, when
// the tree is empty), each problem once: a problem the tree holds already
// only brings the print node of the print it opens. Every code of the tree
// counts, whatever its size. Returns the number of problems added; nothing
// when the id-list records are empty.
int32_t IssuePastedProblems(quest_state& q, const worksheet_tree& result, worksheet_tree& worksheet,
                            const issue_env& env);

// The whole registration of a paste: the entries' records and the loaded
// keys on the id-list records, entries and frames for them, the marks read
// again, the result tree filled from them and ticked, the problems issued,
// the result tree filled from the search results again. Returns the number
// of problems added to the worksheet tree.
int32_t RegisterPastedProblems(quest_state& q, worksheet_tree& result, worksheet_tree& worksheet,
                               const std::vector<int32_t>& entries,
                               const std::vector<std::pair<std::string, std::string>>& keys, const issue_env& env);
