#include "main/search/paste_issue.h"

#include <gtest/gtest.h>

#include "main/search/result_tree.h"
#include "platform/text/encoding.h"

namespace {

QuestSelectStyType record(const std::string& id, const std::string& title) {
    QuestSelectStyType r;
    r.problem_id = id;
    r.book_id = "00000007";
    r.book_name = "教科書";
    r.type_name = "基本";
    r.title = title;
    r.category_code = "03";
    r.condition_match = 1;
    return r;
}

// The search state: search results and problem array entries.
struct issue_state {
    mondai_array problems;
    quest_state q;
    issue_env env;
    issue_state() {
        init_mondai_array(problems, 100);
        q.env.problems = &problems;
        q.CurrentBookCategory = 3;
    }
    int32_t add_entry(const std::string& id, int subs = 0) {
        Mondai m;
        m.id = id;
        m.book_folder = "00000007";
        m.sub_count = subs;
        m.subs.resize(std::size_t(subs));
        m.search = record(id, "題" + id.substr(6));
        problems.entries.push_back(m);
        return problems.count++;
    }
    // The problem ids under each print node of the worksheet tree, and the
    // nodes' codes.
    static std::vector<std::pair<int32_t, std::vector<std::string>>> prints(const worksheet_tree& t,
                                                                           const mondai_array& a) {
        std::vector<std::pair<int32_t, std::vector<std::string>>> out;
        const tree_handle root = t.GetRootItem();
        for (tree_handle p = root == kTreeNone ? kTreeNone : t.GetChildItem(root); p != kTreeNone;
             p = t.GetNextSiblingItem(p)) {
            out.push_back({t.GetItemData(p), {}});
            for (tree_handle c = t.GetChildItem(p); c != kTreeNone; c = t.GetNextSiblingItem(c))
                out.back().second.push_back(a.entries[std::size_t(t.GetItemData(c) / 1000)].id);
        }
        return out;
    }
};

void tick_all(worksheet_tree& t) {
    t.Walk(t.GetRootItem(), [&](tree_handle item, int) { t.SetCheck(item, 1); });
}

}  // namespace

// Into an empty worksheet: a root and one print node -3 before the first
// problem, the second under the same node. A problem found only in the
// problem array is coded by its entry plus one, so that entry 0 is not taken
// for search result 0.
TEST(PasteIssue, AnEmptyWorksheetGetsItsFirstPrintNode) {
    issue_state s;
    const int32_t only_in_array = s.add_entry("00000005", 2);  // entry 0
    const int32_t searched = s.add_entry("00000006");
    s.problems.entries[std::size_t(searched)].book_folder.clear();
    s.q.records = {record("00000009", "別の問題"), record("00000006", "題06")};
    s.q.records[1].mondai_index = searched;
    s.q.records[0].mondai_index = -1;
    s.q.id_records = {s.problems.entries[0].search, s.q.records[1]};

    worksheet_tree result, ws;
    FillResultTreeFromIssueList(s.q, result);
    const tree_handle root = result.GetRootItem();
    EXPECT_EQ(result.GetItemText(root), all_problems_text(0));
    const tree_handle first = result.GetChildItem(root), second = result.GetNextSiblingItem(first);
    EXPECT_EQ(result.GetItemData(first), array_problem_code(only_in_array));
    EXPECT_EQ(result.GetItemData(first), -1000);
    EXPECT_EQ(array_problem_entry(result.GetItemData(first)), 0);
    EXPECT_EQ(result.GetItemData(result.GetChildItem(first)), -1001);
    EXPECT_EQ(result.GetItemData(second), 1000);
    EXPECT_EQ(array_problem_entry(-1), -1);

    tick_all(result);
    EXPECT_EQ(IssuePastedProblems(s.q, result, ws, s.env), 2);
    const auto prints = issue_state::prints(ws, s.problems);
    ASSERT_EQ(prints.size(), 1u);
    EXPECT_EQ(prints[0].first, -3);
    EXPECT_EQ(prints[0].second, (std::vector<std::string>{"00000005", "00000006"}));
    EXPECT_EQ(ws.GetItemText(ws.GetRootItem()), all_problems_text(2));
    // Its ticked small problems came along.
    const tree_handle item = ws.FindItemByData(0);
    ASSERT_NE(item, kTreeNone);
    EXPECT_EQ(ws.GetItemData(ws.GetChildItem(item)), 1);
    EXPECT_EQ(s.problems.entries[0].subs[0].ticked, 1);
    EXPECT_EQ(s.problems.entries[0].worksheet_ticked, 1);
    // The issued entries know their book folder.
    EXPECT_EQ(s.problems.entries[std::size_t(searched)].folder_name, "00000007");
    EXPECT_EQ(s.problems.entries[std::size_t(searched)].book_folder, "00000007");
}

// A problem the tree holds is not added again, wherever its code stands
// among the tree's codes (also beyond the thousandth); a problem that opens
// a print brings a node of that print.
TEST(PasteIssue, AProblemOnTheTreeIsNotIssuedTwice) {
    issue_state s;
    s.env.prints = {{1, u"第1回"}, {2, u"第2回"}};
    worksheet_tree ws;
    const tree_handle root = ws.InsertItem(kTreeNone, kAllProblemsText, -1);
    const tree_handle print = ws.InsertItem(root, u"第1回", print_node_data(1));
    for (int k = 0; k < 99; ++k) {
        char id[16];
        std::snprintf(id, sizeof id, "%08d", 100 + k);
        const int32_t e = s.add_entry(id, 10);
        const tree_handle item = ws.InsertItem(print, u"問題", e * 1000);
        for (int sub = 1; sub <= 10; ++sub) ws.InsertItem(item, u"小問", e * 1000 + sub);
    }
    const int32_t last = s.problems.count - 1;
    s.q.id_records = {s.problems.entries[std::size_t(last)].search};
    worksheet_tree result;
    FillResultTreeFromIssueList(s.q, result);
    tick_all(result);
    EXPECT_EQ(IssuePastedProblems(s.q, result, ws, s.env), 0);
    EXPECT_EQ(issue_state::prints(ws, s.problems)[0].second.size(), 99u);

    s.problems.entries[std::size_t(last)].print_header_index = 1;
    EXPECT_EQ(IssuePastedProblems(s.q, result, ws, s.env), 0);
    const auto prints = issue_state::prints(ws, s.problems);
    ASSERT_EQ(prints.size(), 2u);
    EXPECT_EQ(prints[1].first, print_node_data(2));
    EXPECT_EQ(ws.GetItemText(ws.GetChildItem(ws.GetRootItem())), u"第1回");
}

// A paste of a problem the array holds and of one to load by its key: the
// first keeps its record on the id-list records while the second's are
// loaded (here none loads: there is no database), so it is still issued.
TEST(PasteIssue, ALoadedKeyKeepsTheEntriesRecords) {
    issue_state s;
    const int32_t entry = s.add_entry("00000005");
    worksheet_tree result, ws;
    const int32_t added = RegisterPastedProblems(s.q, result, ws, {entry}, {{"00000077", "00000007"}}, s.env);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(issue_state::prints(ws, s.problems).at(0).second, std::vector<std::string>{"00000005"});
}
