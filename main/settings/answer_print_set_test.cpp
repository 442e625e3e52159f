#include "main/settings/answer_print_set.h"

#include <gtest/gtest.h>

#include "main/settings/settings_test_support.h"

namespace {

// A worksheet tree of prints whose large problems carry their shown state
// and their sub-questions' shown states.
struct tree_sheet {
    struct problem {
        problem(std::string i, bool s = true, std::vector<bool> sub = {}) : id(std::move(i)), shown(s), subs(std::move(sub)) {}
        std::string id;
        bool shown = true;
        std::vector<bool> subs;
        int32_t own_number = 0;
    };
    worksheet_tree tree;
    mondai_array problems;
    PrintHeaderSet headers;
    varno_style style = builtin_style("高校");
    tree_handle root;
    tree_sheet() { root = tree.InsertItem(kTreeNone, u"出題する問題", 0); }
    void print(const std::vector<problem>& list, int32_t reset = 0) {
        const int32_t index = int32_t(headers.titles.size());
        headers.titles.push_back({});
        headers.titles.back().resetDaimon = reset;
        const tree_handle p = tree.InsertItem(root, u"プリント", print_node_data(index + 1));
        for (const problem& m : list) {
            Mondai e;
            e.id = m.id;
            e.source_mno = m.own_number;
            problems.entries.push_back(e);
            const int32_t at = int32_t(problems.entries.size()) - 1;
            const tree_handle item = tree.InsertItem(p, u"問題", problem_item_data(at, 0));
            tree.SetCheck(item, m.shown ? 1 : 0);
            for (std::size_t s = 0; s < m.subs.size(); ++s) {
                const tree_handle sub = tree.InsertItem(item, u"小問", problem_item_data(at, int32_t(s) + 1));
                tree.SetCheck(sub, m.subs[s] ? 1 : 0);
            }
        }
        problems.count = int32_t(problems.entries.size());
    }
    answer_read_env env() const { return {&tree, &problems, &headers, &style}; }
    std::vector<std::string> labels(const PrintRecord& r) const {
        std::vector<std::string> out;
        for (int i = 0; i < r.answer_row_count; ++i) out.push_back(sjis_to_utf8(r.answer_rows[std::size_t(i)].major_issue));
        return out;
    }
};

TEST(AnswerPrintSet, ReadingAPrintNumbersItsProblemsAcrossPrints) {
    tree_sheet w;
    w.print({{"00000001", true, {true, true}}, {"00000002", false, {}}, {"00000003", true, {}}});
    w.print({{"91000001", true, std::vector<bool>(20, true)},
             {"00000004", true, std::vector<bool>(20, true)},
             {"00000005", false, {true}},
             {"00000006", true, {true, false, true}}});
    recorded_ui rec;
    PrintRecord r;
    EXPECT_EQ(ReadLayoutFromPrint(r, 1, false, w.env(), rec.ui), 2);
    // Two shown problems in the first print: the second print starts at 3;
    // the "91" problem is neither listed nor counted.
    EXPECT_EQ(w.labels(r), (std::vector<std::string>{"3", "4"}));
    EXPECT_EQ(r.answer_rows[0].minor_number, 20);
    EXPECT_EQ(r.answer_rows[0].row_number, 15);
    EXPECT_EQ(r.answer_rows[1].minor_number, 2);  // the shown sub-questions
    EXPECT_TRUE(rec.messages.empty());
    // With the hidden problems: a blank label that does not count, all its
    // sub-questions; no sub-questions give per row 1.
    EXPECT_EQ(ReadLayoutFromPrint(r, 1, true, w.env(), rec.ui), 3);
    EXPECT_EQ(w.labels(r), (std::vector<std::string>{"3", " ", "4"}));
    EXPECT_EQ(r.answer_rows[1].minor_number, 1);
    EXPECT_EQ(r.answer_rows[2].minor_number, 3);
    EXPECT_EQ(r.chk_hidden_issue, 1);
    PrintRecord first;
    ReadLayoutFromPrint(first, 0, false, w.env(), rec.ui);
    EXPECT_EQ(w.labels(first), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(first.answer_rows[1].row_number, 1);
}

TEST(AnswerPrintSet, RestartsStartNumbersAndOwnNumbers) {
    tree_sheet w;
    w.print({{"00000001"}, {"00000002"}});
    w.print({{"00000003"}, {"00000004"}}, 1);
    w.style.start_questnum = 5;
    recorded_ui rec;
    PrintRecord r;
    ReadLayoutFromPrint(r, 1, false, w.env(), rec.ui);
    EXPECT_EQ(w.labels(r), (std::vector<std::string>{"5", "6"}));
    w.headers.titles[1].resetDaimon = 0;
    ReadLayoutFromPrint(r, 1, false, w.env(), rec.ui);
    EXPECT_EQ(w.labels(r), (std::vector<std::string>{"7", "8"}));
    w.style.src_number = 1;
    w.problems.entries[2].source_mno = 12;
    ReadLayoutFromPrint(r, 1, false, w.env(), rec.ui);
    EXPECT_EQ(w.labels(r), (std::vector<std::string>{"12", "-"}));
}

TEST(AnswerPrintSet, NothingToRead) {
    tree_sheet empty;
    recorded_ui rec;
    PrintRecord r;
    r.answer_row_count = 3;
    EXPECT_EQ(ReadLayoutFromPrint(r, 0, false, empty.env(), rec.ui), -1);
    EXPECT_EQ(r.answer_row_count, 3);
    tree_sheet only91;
    only91.print({{"91000001"}});
    EXPECT_EQ(ReadLayoutFromPrint(r, 0, false, only91.env(), rec.ui), 0);
    EXPECT_EQ(r.answer_row_count, 0);
    EXPECT_EQ(rec.numbers(), (std::vector<int>{332, 332}));
}

TEST(AnswerPrintSet, RowsMustFitTheColumn) {
    struct row {
        int32_t c, p, W;
        bool fits;
    };
    // 10.5 pt numbers: cells 8.4 pt, gaps 25.2 pt.
    for (const row& r : {row{5, 5, 170, true}, row{6, 6, 168, false}, row{0, 1, 10, true}, row{0, 1, 8, false},
                         row{3, 3, 60, false}})
        EXPECT_EQ(AnswerCellsFit(r.c, r.p, 8.4f, 25.2f, r.W), r.fits) << r.c << "/" << r.p << " in " << r.W;
    answer_column_grid g;
    ResetGrid(g);
    g.rows[0] = {u"1", u"1", u"6", u"5"};
    InsertRow(g);
    g.rows[1] = {u"2", u"2", u"12", u"12"};
    recorded_ui rec;
    EXPECT_EQ(CheckRowsFit(g, 10.5f, 170, rec.ui), 1);
    EXPECT_EQ(g.current_row, 1);
    EXPECT_EQ(g.current_column, COL_PER_ROW);
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.messages[0].text, "[M0272] 指定された小問数/行を作成することができません。\n小問数/行を5以下にしてください。");
}

struct update_sheet {
    recorded_ui rec;
    PrintTable table;
    answer_column_grid grid;
    create_update_env env;
    std::string shown;
    int builds = 0;
    update_sheet() {
        table.count = 2;
        for (int i = 0; i < 2; ++i) {
            PrintRecord& r = table.records[std::size_t(i)];
            r.print_id = i + 1;
            r.answer_create_date = r.answer_update_date = 100;
            r.answer_rows[0] = {"1", 2, 2};
            r.answer_row_count = 1;
        }
        FillFromRecord(grid, &table.records[1]);
        grid.rows[0].count = u"4";
        env.source = &table.records[1];
        env.table = &table;
        env.selected_print_id = 2;
        env.build_sheet = [this](std::string& out, PrintTable& t, int32_t id) {
            ++builds;
            for (int32_t i = 0; i < t.count; ++i)
                if (t.records[std::size_t(i)].print_id == id)
                    out = "sheet " + std::to_string(t.records[std::size_t(i)].answer_rows[0].minor_number);
            return 0;
        };
        env.shown_sheet = [this] { return shown; };
        env.now = [] { return int64_t(200); };
    }
    int store() { return StoreCheckedLayout(grid, env, rec.ui); }
};

TEST(AnswerPrintSet, CreateUpdateOnAnUneditedSheetAsksNothing) {
    update_sheet u;
    ASSERT_EQ(u.store(), 1);
    const PrintRecord& r = u.table.records[1];
    EXPECT_EQ(r.answer_rows[0].minor_number, 4);
    EXPECT_EQ(r.answer_rebuild_flg, 1);
    EXPECT_EQ(r.answer_update_date, 200);
    EXPECT_EQ(u.builds, 0);
    EXPECT_TRUE(u.rec.messages.empty());
}

// The layout and the rebuild flag used to be written before the questions:
// a declined M0275 then rebuilt over the teacher's answer sheet all the
// same, and a layout refused with M0270 stayed in the print.
TEST(AnswerPrintSet, CreateUpdateAsksBeforeAnythingIsWritten) {
    {
        update_sheet u;
        u.table.records[1].answer_update_date = 150;  // edited since created
        u.shown = "the teacher's sheet";
        u.rec.answers = {SETTINGS_ANSWER_CANCEL};
        EXPECT_EQ(u.store(), 0);
        EXPECT_EQ(u.rec.numbers(), std::vector<int>{275});
        const PrintRecord& r = u.table.records[1];
        EXPECT_EQ(r.answer_rows[0].minor_number, 2);
        EXPECT_EQ(r.answer_rebuild_flg, 0);
        EXPECT_EQ(r.answer_update_date, 150);
        // Agreed: written and rebuilt.
        u.rec.answers = {SETTINGS_ANSWER_OK};
        EXPECT_EQ(u.store(), 1);
        EXPECT_EQ(u.table.records[1].answer_rows[0].minor_number, 4);
        EXPECT_EQ(u.table.records[1].answer_rebuild_flg, 1);
    }
    {
        // The sheet on screen is what the new layout gives: no question.
        update_sheet u;
        u.table.records[1].answer_update_date = 150;
        u.shown = "sheet 4";
        EXPECT_EQ(u.store(), 1);
        EXPECT_TRUE(u.rec.messages.empty());
    }
    {
        // 21 sub-questions with 1 a row are 21 box rows.
        update_sheet u;
        u.grid.rows[0].count = u"21";
        u.grid.rows[0].per_row = u"1";
        EXPECT_EQ(u.store(), 0);
        EXPECT_EQ(u.rec.numbers(), std::vector<int>{270});
        EXPECT_EQ(u.table.records[1].answer_rows[0].minor_number, 2);
        EXPECT_EQ(u.table.records[1].answer_rebuild_flg, 0);
        for (auto [count, per] : {std::pair{u"100", u"5"}, std::pair{u"98", u"5"}}) {
            u.grid.rows[0].count = count;
            u.grid.rows[0].per_row = per;
            EXPECT_EQ(u.store(), 1);
        }
    }
}

TEST(AnswerPrintSet, MarkedAnswerPrintsFollowTheirProblemsUnlessEdited) {
    tree_sheet w;
    w.print({{"00000001", true, {true}}});
    w.print({{"00000002", true, {true, true, true}}});
    PrintTable table;
    table.count = 2;
    for (int i = 0; i < 2; ++i) {
        table.records[std::size_t(i)].print_id = i + 1;
        table.records[std::size_t(i)].answer_create_date = table.records[std::size_t(i)].answer_update_date = 5;
    }
    table.records[0].answer_update_date = 9;  // the teacher edited the first sheet
    answer_rebuild_list list;
    MarkAnswerPrintItem(list, 1);
    MarkAnswerPrintItem(list, 2);
    MarkAnswerPrintItem(list, 2);
    MarkAnswerPrintItem(list, 0);
    EXPECT_EQ(list.ids, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(RebuildAnswerPrintItems(list, table, w.env()), 1);
    EXPECT_TRUE(list.ids.empty());
    EXPECT_EQ(table.records[0].answer_row_count, 0);
    EXPECT_EQ(table.records[0].answer_rebuild_flg, 0);
    EXPECT_EQ(table.records[1].answer_row_count, 1);
    EXPECT_EQ(table.records[1].answer_rows[0].minor_number, 3);
    EXPECT_EQ(table.records[1].answer_rebuild_flg, 1);
}

}  // namespace
