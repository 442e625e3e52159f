// Issuing the ticked problems of the result tree to the worksheet
// (`CQuestResult::IssueCheckedProblems`, `CQuestResult::IssueProblem`): the
// limit of 100 large problems, the trial build, the parts of each problem
// unpacked into the work folder, its frames loaded, and its items put into
// the worksheet tree under the print node; then the worksheet tree's
// numbering, which the worksheet builder reads as the print order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "main/search/quest_main.h"
#include "main/search/records/worksheet_tree.h"

constexpr int32_t kMaxWorksheetProblems = 100;
constexpr std::u16string_view kFirstPrintName = u"プリントNo.1";

struct issue_env {
    std::filesystem::path process_folder;  // <data root>/Temp/<pid>
    worksheet_tree* worksheet = nullptr;
    // The print table: print id and name of each print (empty: one print
    // "プリントNo.1" with item data -3).
    std::vector<std::pair<int32_t, std::u16string>> prints;
    // A worksheet package is being opened or the document came from one:
    // the parts are not unpacked here.
    bool from_package = false;
    // The trial build of the worksheet with the new orders
    // (mndb_make_print_xml); 0 when it could be built. None: no trial.
    std::function<int()> trial_build;
};

// The label of a problem item of the worksheet tree: "[%d] [%s][%s][%d][%s]"
// of its number, book, type, level and title (own problems "[%d] %s").
std::u16string worksheet_label(int32_t number, const QuestSelectStyType& r);

// The codes (Mondai index × 1000 + sub-number) of every problem item on the
// worksheet tree (the whole tree) and the number of large problems.
std::vector<int32_t> worksheet_snapshot(const worksheet_tree& worksheet, int32_t& large_problems);

// Empties the problem's parts subfolder <process>/<book>/Parts/<id>_D and
// unpacks its archive (Data/<book>/Parts/<id>_D.vncab) with the checked
// entries. A missing or unreadable archive unpacks nothing, silently.
void ExtractProblemParts(const quest_state& q, const std::filesystem::path& process_folder, const std::string& book,
                         const std::string& id);

// Issues every ticked record item of the result tree (or only `only` when
// given). 0 done; 10 when more than 100 large problems would result, 8 when
// the trial build failed (nothing changed then). msg gathers the frame
// loader's messages.
int IssueCheckedProblems(quest_state& q, const worksheet_tree& result, issue_env& env, std::string& msg,
                         tree_handle only = kTreeNone);

// Renumbers the worksheet: every problem item in tree order gets the next
// print position, its sub-items their orders; entries not on the tree lose
// theirs. The root reads "全ての問題(%d問)".
void UpdateProblemTree(quest_state& q, worksheet_tree& worksheet);
