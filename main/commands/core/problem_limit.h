// The limit of 100 large problems a worksheet holds: every command that adds
// problems (a new large problem, a pasted block, problems issued from the
// search window) asks before it changes anything.
#pragma once

#include <cstdint>
#include <functional>

class worksheet_tree;

constexpr int32_t kWorksheetProblemLimit = 100;

// The large problems of the worksheet tree: the grandchildren of its first
// top-level item (the problems under every print node); sub-questions below
// them do not count. 0 without a tree or a top item.
int32_t CountTreeProblems(const worksheet_tree* tree);

// `CheckProblemLimit`: 1 when n more large problems keep the worksheet at
// 100 or fewer; else 0 after showing "[M0010] 1ファイルに出題できる問題数を
// 超えています。問題数を減らしてください。" through show (message number 10).
int CheckProblemLimit(const worksheet_tree* tree, int32_t n, const std::function<void(int)>& show);
