#include "main/commands/core/problem_limit.h"

#include <gtest/gtest.h>

#include <vector>

#include "main/search/records/worksheet_tree.h"

namespace {

// A worksheet tree of prints holding that many large problems each, every
// problem with two sub-question items.
worksheet_tree tree_of(const std::vector<int>& prints) {
    worksheet_tree t;
    const tree_handle root = t.InsertItem(kTreeNone, u"全ての問題", -1);
    int entry = 0;
    for (std::size_t p = 0; p < prints.size(); ++p) {
        const tree_handle print = t.InsertItem(root, u"プリント", print_node_data(int32_t(p) + 1));
        for (int k = 0; k < prints[p]; ++k, ++entry) {
            const tree_handle item = t.InsertItem(print, u"問題", problem_item_data(entry, 0));
            for (int s = 1; s <= 2; ++s) t.InsertItem(item, u"小問", problem_item_data(entry, s));
        }
    }
    return t;
}

}  // namespace

TEST(ProblemLimit, CountsTheLargeProblemsOfEveryPrint) {
    struct row {
        std::vector<int> prints;
        int32_t adding;
        int expected;
    };
    const row rows[] = {
        {{60, 40}, 1, 0}, {{60, 40}, 0, 1}, {{99}, 1, 1}, {{99}, 0, 1}, {{50, 49}, 2, 0}, {{}, 100, 1}, {{}, 101, 0},
    };
    for (const row& r : rows) {
        const worksheet_tree t = tree_of(r.prints);
        std::vector<int> shown;
        EXPECT_EQ(CheckProblemLimit(&t, r.adding, [&](int n) { shown.push_back(n); }), r.expected);
        EXPECT_EQ(shown, r.expected ? std::vector<int>{} : std::vector<int>{10});
    }
    EXPECT_EQ(CountTreeProblems(nullptr), 0);
    const worksheet_tree none;
    EXPECT_EQ(CheckProblemLimit(&none, 100, {}), 1);
}
