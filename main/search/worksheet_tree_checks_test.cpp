// The worksheet tree's tick rules, colours, marks and menu states, the
// result tree's unticking, and 類題検索 on a hand-built tree of two prints.
#include <gtest/gtest.h>

#include "main/search/result_tree.h"
#include "main/search/similar_search.h"
#include "main/search/worksheet_rebuild_test_support.h"
#include "main/search/worksheet_tree_checks.h"

namespace {

// Print 1 holds problems 0 (two sub-questions) and 1; print 2 problem 2
// (of another category) and 3 (an own problem).
struct ticked_tree {
    mondai_array problems;
    quest_state q;
    worksheet_tree ws;
    tree_handle root, p1, p2;
    std::vector<tree_handle> items, subs;

    ticked_tree() {
        init_mondai_array(problems, 10);
        q.env.problems = &problems;
        q.CurrentBookCategory = 1;
        q.SelectedBookList = "01000001,";
        root = ws.InsertItem(kTreeNone, u"全ての問題(4問)", -1);
        p1 = ws.InsertItem(root, u"P1", print_node_data(1));
        p2 = ws.InsertItem(root, u"P2", print_node_data(2));
        for (int i = 0; i < 4; ++i) {
            int32_t index = 0;
            std::string msg;
            Mondai* m = GetNewMondai(problems, index, msg);
            m->id = i == 3 ? "80000001" : rebuild_test_id(i);
            m->book_folder = m->folder_name = "01000001";
            m->search.category_code = i == 2 ? "03" : "01";
            m->frames_loaded = 1;
            m->subs.resize(2);
            items.push_back(ws.InsertItem(i < 2 ? p1 : p2, u"[1] 問題", i * 1000));
        }
        for (int k = 1; k <= 2; ++k) subs.push_back(ws.InsertItem(items[0], u"(1) 問題 1", k));
    }
    void tick(tree_handle item, int32_t check) {
        ws.SetCheck(item, check);
        CheckDescendants(ws, item);
        UpdateAncestorChecks(ws, item);
    }
};

}  // namespace

TEST(WorksheetTreeChecks, TicksCarryDownToSubQuestionsAndUpToTheirProblemPrintsKeepTheirs) {
    ticked_tree t;
    t.ws.SetCheck(t.p1, 1);
    t.tick(t.items[0], 1);
    EXPECT_EQ(t.ws.GetCheck(t.subs[0]), 1);
    EXPECT_EQ(t.ws.GetCheck(t.subs[1]), 1);
    t.tick(t.subs[0], 0);
    EXPECT_EQ(t.ws.GetCheck(t.items[0]), 1);
    // Clearing the last sub-question clears the problem; the print stays.
    t.tick(t.subs[1], 0);
    EXPECT_EQ(t.ws.GetCheck(t.items[0]), 0);
    EXPECT_EQ(t.ws.GetCheck(t.p1), 1);
    // A print hands down its parent's tick and is passed through below.
    t.ws.SetCheck(t.root, 1);
    CheckDescendants(t.ws, t.root);
    for (tree_handle h : {t.items[0], t.items[1], t.items[2], t.subs[0]}) EXPECT_EQ(t.ws.GetCheck(h), 1);
    EXPECT_EQ(HasTickedBelow(t.ws, t.items[1]), 1);
    t.tick(t.items[1], 0);
    EXPECT_EQ(HasTickedBelow(t.ws, t.items[1]), 0);
}

TEST(WorksheetTreeChecks, RefreshChecksCarriesTheFirstTickUpAndSetsTheRoot) {
    ticked_tree t;
    for (tree_handle h : {t.items[0], t.subs[0], t.subs[1]}) t.ws.SetCheck(h, 1);
    RefreshChecks(t.ws);
    // The first ticked item is the problem itself: its siblings are not all
    // ticked, so the root (over the print) is not.
    EXPECT_EQ(t.ws.GetCheck(t.root), 0);
    for (tree_handle h : t.items) t.ws.SetCheck(h, 1);
    RefreshChecks(t.ws);
    EXPECT_EQ(t.ws.GetCheck(t.root), 1);
    // A tree without problem items keeps the root's tick.
    worksheet_tree empty;
    const tree_handle r = empty.InsertItem(kTreeNone, u"全ての問題(0問)", -1);
    empty.InsertItem(r, u"P1", print_node_data(1));
    empty.SetCheck(r, 1);
    RefreshChecks(empty);
    EXPECT_EQ(empty.GetCheck(r), 1);
}

TEST(WorksheetTreeChecks, TicksReachTheProblemArrayWithColoursAndTheFirstPrintIndex) {
    ticked_tree t;
    t.problems.entries[2].frames_loaded = 0;  // loaded at its first tick
    t.ws.SetCheck(t.subs[1], 1);
    t.ws.SetCheck(t.items[2], 1);
    ApplyTreeTicks(t.q, t.ws);
    const mondai_array& a = t.problems;
    EXPECT_EQ(a.entries[0].worksheet_ticked, 1);  // only a sub-question ticked
    EXPECT_EQ(a.entries[0].subs[1].ticked, 1);
    EXPECT_EQ(a.entries[0].subs[0].ticked, 0);
    EXPECT_EQ(a.entries[1].worksheet_ticked, 0);
    EXPECT_EQ(a.entries[2].frames_loaded, 1);
    EXPECT_EQ(a.entries[2].print_header_index, 1);  // first problem of the second print
    EXPECT_EQ(a.entries[0].print_header_index, -1);  // loaded before: untouched
    const std::vector<std::pair<tree_handle, uint32_t>> colours = {
        {t.items[0], 0}, {t.subs[0], 0}, {t.items[2], kTreeGrey}, {t.items[3], 0}};
    for (const auto& [h, c] : colours) EXPECT_EQ(t.ws.GetItemColor(h), c) << h;
}

TEST(WorksheetTreeChecks, ImagesFollowTheMarks) {
    ticked_tree t;
    const uint32_t flags[] = {0, QUEST_ISSUED, QUEST_FAVOURITE, QUEST_ISSUED | QUEST_FAVOURITE};
    for (int i = 0; i < 4; ++i) t.problems.entries[std::size_t(i)].search.flags = flags[i];
    RefreshItemImages(t.q, t.ws);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(t.ws.GetImage(t.items[std::size_t(i)]), i);
    EXPECT_EQ(t.ws.GetImage(t.p2), TREE_IMAGE_PRINT);
}

TEST(WorksheetTreeChecks, TheMenuOffersWhatTheItemAllows) {
    ticked_tree t;
    auto in_db = [](const std::string&) { return true; };
    struct row {
        tree_handle item;
        bool print_menu, up, down, remove, similar, properties, release;
    };
    const row rows[] = {
        {t.root, false, false, false, true, false, false, false},
        {t.p1, true, false, false, true, false, false, false},  // the first print is never released
        {t.p2, true, false, false, true, false, false, true},
        {t.items[0], false, false, true, true, true, true, false},  // first problem of the first print
        {t.items[2], false, true, true, true, false, false, false},  // another category
        {t.items[3], false, true, false, true, false, true, false},  // own problem: properties only
        {t.subs[0], false, false, true, true, true, true, false},
    };
    for (const row& r : rows) {
        const tree_menu_state s = WorksheetMenuState(t.q, t.ws, r.item, in_db);
        EXPECT_EQ(s.print_menu, r.print_menu) << r.item;
        EXPECT_EQ(s.up, r.up) << r.item;
        EXPECT_EQ(s.down, r.down) << r.item;
        EXPECT_EQ(s.remove, r.remove) << r.item;
        EXPECT_EQ(s.similar, r.similar) << r.item;
        EXPECT_EQ(s.properties, r.properties) << r.item;
        EXPECT_EQ(s.release, r.release) << r.item;
    }
    // A problem the database no longer holds, or whose book is not chosen.
    EXPECT_FALSE(WorksheetMenuState(t.q, t.ws, t.items[0], [](const std::string&) { return false; }).properties);
    t.q.SelectedBookList = " 01000001,01000002,";
    EXPECT_FALSE(WorksheetMenuState(t.q, t.ws, t.items[0], in_db).similar);
    EXPECT_TRUE(CanSearchSimilar(t.ws, t.subs[0]));
    EXPECT_FALSE(CanSearchSimilar(t.ws, t.p1));
}

TEST(WorksheetTreeChecks, ResultTicksClearByProblemSubQuestionOrAll) {
    quest_state q;
    q.records.resize(2);
    q.records[0].problem_id = "01000011";
    q.records[1].problem_id = "01000012";
    worksheet_tree r;
    const tree_handle top = r.InsertItem(kTreeNone, u"全ての問題(2問)", -1);
    std::vector<tree_handle> all{top};
    for (int i = 0; i < 2; ++i) {
        const tree_handle item = r.InsertItem(top, u"x", i * 1000);
        all.push_back(item);
        for (int k = 1; k <= 2; ++k) all.push_back(r.InsertItem(item, u"s", i * 1000 + k));
    }
    auto ticks = [&] {
        std::vector<int32_t> out;
        for (tree_handle h : all) out.push_back(r.GetCheck(h));
        return out;
    };
    auto tick_all = [&] {
        for (tree_handle h : all) r.SetCheck(h, 1);
    };
    tick_all();
    UncheckResultItems(q, r, "01000011", 2, false);
    EXPECT_EQ(ticks(), (std::vector<int32_t>{1, 1, 1, 0, 1, 1, 1}));
    UncheckResultItems(q, r, "01000012", 0, false);
    EXPECT_EQ(ticks(), (std::vector<int32_t>{1, 1, 1, 0, 0, 0, 0}));
    UncheckResultItems(q, r, "", 0, true);
    EXPECT_EQ(ticks(), (std::vector<int32_t>(7, 0)));
}

TEST(WorksheetTreeChecks, MarkingTheWorksheetProblemsReachesEveryRecordOfAnEntry) {
    ticked_tree t;
    t.q.records.resize(6);
    const int32_t entries[] = {0, 1, 2, 3, 2, -1};
    for (std::size_t i = 0; i < 6; ++i) t.q.records[i].mondai_index = entries[i];
    t.ws.DeleteItem(t.items[1]);
    MarkWorksheetProblems(t.q, t.ws);
    std::vector<int16_t> marks;
    for (const QuestSelectStyType& r : t.q.records) marks.push_back(r.mark);
    EXPECT_EQ(marks, (std::vector<int16_t>{1, 0, 1, 1, 1, 0}));
    EXPECT_EQ(t.problems.entries[1].search.mark, 0);
}

namespace {

QuestSelectStyType classified(const std::array<int, 6>& codes, int32_t level) {
    QuestSelectStyType r;
    for (std::size_t i = 0; i < 6; ++i) r.levels[i].code = std::to_string(codes[i]);
    r.level = level;
    return r;
}

}  // namespace

TEST(SimilarSearch, SharedClassificationsAreMarkedAndNoneGivesM0033) {
    quest_state q;
    q.CurrentBookCategory = 1;
    Mondai m;
    m.search = classified({1, 2, 3, 7, 8, 0}, 1);
    q.records = {m.search,
                 classified({1, 2, 3, 9, 8, 0}, 2),   // shares 8 below
                 classified({1, 0, 0, 9, 9, 7}, 2),   // upper codes left open, shares 7
                 classified({1, 2, 4, 7, 0, 0}, 2),   // third code differs
                 classified({2, 2, 3, 7, 8, 0}, 2),   // first code differs
                 classified({1, 2, 3, 7, 0, 0}, 5)};  // outside the level range
    q.level_low = 0;
    q.level_high = 3;
    ASSERT_EQ(SearchSimilar(q, m), 0);
    std::vector<int16_t> matches;
    for (const QuestSelectStyType& r : q.records) matches.push_back(r.condition_match);
    EXPECT_EQ(matches, (std::vector<int16_t>{1, 1, 1, 0, 0, 0}));
    // Category 4: the third code and one lower code, any level.
    q.CurrentBookCategory = 4;
    ASSERT_EQ(SearchSimilar(q, m), 0);
    matches.clear();
    for (const QuestSelectStyType& r : q.records) matches.push_back(r.condition_match);
    EXPECT_EQ(matches, (std::vector<int16_t>{1, 1, 0, 0, 1, 1}));
    // Only the problem itself: M0033, the matches as they were.
    q.CurrentBookCategory = 1;
    q.records.resize(1);
    q.records[0].condition_match = 0;
    EXPECT_EQ(SearchSimilar(q, m), 33);
    EXPECT_EQ(q.records[0].condition_match, 0);
}

// Books of categories 2 and 4 have three condition tabs: the second is the
// history page and the third the own-problem page, which take no rule; the
// list page takes the category's.
TEST(SimilarSearch, ThreeTabCategoriesReadTheirTabsByPage) {
    Mondai m;
    m.search = classified({1, 2, 3, 7, 8, 0}, 1);
    struct row {
        int32_t category, tab, result;
        int16_t condition, source;
    };
    const row rows[] = {
        {2, 0, 0, 1, 0}, {2, 1, 1, 0, 0}, {2, 2, 1, 0, 0},
        {4, 0, 0, 1, 0}, {4, 1, 1, 0, 0}, {4, 2, 1, 0, 0},
        {1, 1, 0, 1, 0}, {1, 2, 0, 0, 1},
    };
    for (const row& r : rows) {
        quest_state q;
        q.CurrentBookCategory = r.category;
        q.current_tab = r.tab;
        q.records = {m.search, classified({1, 2, 3, 9, 8, 0}, 2)};
        EXPECT_EQ(SearchSimilar(q, m), r.result) << r.category << " " << r.tab;
        EXPECT_EQ(q.records[1].condition_match, r.condition) << r.category << " " << r.tab;
        EXPECT_EQ(q.records[1].source_match, r.source) << r.category << " " << r.tab;
    }
}
