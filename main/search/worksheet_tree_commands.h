// The worksheet tree's commands (`CMyTreeCtrl`'s context menu and drops):
// moving a problem up and down across print breaks, dropping a problem on a
// problem or a print, deleting a problem or sub-question (its parts folder
// emptied, a sub-question's figures restored from the Parts2 copies),
// deleting everything and releasing a print break. The first problem of a
// print carries the print's index (`print_header_index`); the tree is
// rebuilt from those indexes afterwards.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "main/document/print_table.h"
#include "main/search/records/mondai.h"
#include "main/search/records/worksheet_tree.h"

struct PrintHeaderSet;

struct tree_command_env {
    worksheet_tree* worksheet = nullptr;
    mondai_array* problems = nullptr;
    PrintTable* prints = nullptr;
    PrintHeaderSet* headers = nullptr;
    std::filesystem::path process_folder;  // <work root>/<pid>, holding "AnswerPrint"
    print_table_env print_env;              // for the new print of 全て削除
    // Asks a question with the message number and its "@" texts; true for OK.
    std::function<bool(int message, const std::vector<std::u16string>& names)> ask;
    std::function<void(const std::string& id, int32_t sub)> uncheck_result;
    // Marks a print's answer sheet for rebuilding (by print id) and rebuilds
    // the marked ones.
    std::function<void(int32_t print_id)> mark_answer_print;
    std::function<void()> rebuild_answer_prints;
    std::string document;  // the current worksheet document (fctext)

    // Set by the commands for the view.
    bool tree_refresh = false;
    bool print_list_changed = false;
};

// Copies the item with its subtree to a new place: as the last (at_end) or
// first child of target, or as target's next sibling. The new item, or
// kTreeNone; the caller deletes the old one.
tree_handle MoveItem(worksheet_tree& tree, tree_handle item, tree_handle target, bool as_child, bool at_end);

// The print index of a problem item: the first print index of 0 or above
// among the item and its previous siblings; -1 none.
int32_t FindPrintOfItem(const worksheet_tree& tree, const mondai_array& problems, tree_handle item);

// 出題順序を繰り上げる / 繰り下げる. 0 done, -1 nothing done (Cancel, no
// neighbour).
int MoveProblemUp(tree_command_env& env, tree_handle item);
int MoveProblemDown(tree_command_env& env, tree_handle item);
// A dragged item dropped on a problem, a sub-question or a print.
int DropItem(tree_command_env& env, tree_handle source, tree_handle target);

// この問題を削除する on a problem or sub-question item (a print item:
// the break release; the root: everything).
int DeleteTreeItem(tree_command_env& env, tree_handle item);
// 全て削除: asks M0031; every problem leaves, one empty print remains.
int DeleteAllProblems(tree_command_env& env);
// プリント区切りを解除する: asks M0279 (M0375 for an empty print); the
// print joins the previous one with its answer sheet.
int ReleasePrintBreak(tree_command_env& env, tree_handle print_item);

// The working parts folder of a problem: <process>/<book>/Parts/<id>_D, for
// problems written in the worksheet <process>/Original/Parts/<id>_D. Empty
// when the id or the book is not eight digits.
std::filesystem::path problem_parts_folder(const std::filesystem::path& process, const Mondai& m,
                                           std::string_view parts = "Parts");
// Restores the formula and figure part files that the frames of the
// problem's sub-question n name, from the Parts2 copies. Only object ids of
// the form eight digits, "_frm", three digits are followed.
void RestorePartFiles(const tree_command_env& env, std::string_view problem_id, int32_t n);
