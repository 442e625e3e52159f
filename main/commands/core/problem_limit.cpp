#include "main/commands/core/problem_limit.h"

#include "main/search/records/worksheet_tree.h"

int32_t CountTreeProblems(const worksheet_tree* tree) {
    if (!tree) return 0;
    const tree_handle root = tree->GetRootItem();
    if (root == kTreeNone) return 0;
    int32_t count = 0;
    for (tree_handle print = tree->GetChildItem(root); print != kTreeNone; print = tree->GetNextSiblingItem(print))
        for (tree_handle p = tree->GetChildItem(print); p != kTreeNone; p = tree->GetNextSiblingItem(p)) ++count;
    return count;
}

int CheckProblemLimit(const worksheet_tree* tree, int32_t n, const std::function<void(int)>& show) {
    if (CountTreeProblems(tree) + n <= kWorksheetProblemLimit) return 1;
    if (show) show(10);
    return 0;
}
