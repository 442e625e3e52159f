// The favourites list's sort and texts and the property dialog's rows,
// with the database where the rows come from it.
#include <gtest/gtest.h>

#include "main/search/category_tree.h"
#include "main/search/favourite_list.h"
#include "main/search/quest_marks.h"
#include "main/search/quest_property.h"
#include "main/search/search_test_support.h"

namespace {

TEST(FavouriteSort, HeaderClicksChooseKeyAndDirection) {
    // A fresh sort goes by date, newest first, as the second heading shows.
    favourite_sort s;
    EXPECT_EQ(label_heading(s), u"ラベル");
    EXPECT_EQ(date_heading(s), u"登録日▼");
    struct step {
        int column;
        const char16_t *label, *date;
    };
    // The first click on a key keeps its direction, a second toggles it.
    for (const step& st : std::vector<step>{{1, u"ラベル▲", u"登録日"},
                                            {1, u"ラベル▼", u"登録日"},
                                            {2, u"ラベル▼", u"登録日"},
                                            {4, u"ラベル▼", u"登録日"},
                                            {3, u"ラベル", u"登録日▼"},
                                            {3, u"ラベル", u"登録日▲"},
                                            {1, u"ラベル▼", u"登録日"}}) {
        // One sort state runs through all steps, so each row depends on those before it. Columns 2
        // and 4 change nothing, and the last click returns to the label key with the ▼ it had
        // before the date took over.
        OnHeaderItemClick(s, st.column);
        EXPECT_EQ(label_heading(s), st.label) << st.column;
        EXPECT_EQ(date_heading(s), st.date) << st.column;
        // The flags add up to 1 when exactly one key is active.
        EXPECT_EQ(s.label_active + s.date_active, 1);
    }
}

TEST(FavouriteSort, EqualLabelsGoByTimeInTheSameDirection) {
    // The fourth field is the label and the fifth the time. Entries 1 and 2 share the label "A",
    // entries 0 and 2 the same time.
    const std::vector<FavoriteData> f = {{"1", "b", "t", "B", "20240301000000"},
                                         {"2", "b", "t", "A", "20240302000000"},
                                         {"3", "b", "t", "A", "20240301000000"},
                                         {"4", "b", "t", "a", "20170623101010"}};
    favourite_sort s;
    // Entries 0 and 2 tie on time and stay in input order.
    EXPECT_EQ(SortFavourites(f, s), (std::vector<std::size_t>{1, 0, 2, 3}));  // newest first
    OnHeaderItemClick(s, 1);
    // Within label "A" the older entry 2 precedes entry 1. Capitals sort before small letters, so
    // "a" comes last.
    EXPECT_EQ(SortFavourites(f, s), (std::vector<std::size_t>{2, 1, 0, 3}));  // "A" < "B" < "a"
    OnHeaderItemClick(s, 1);
    // The second click turns both keys round: "a" first, and within "A" the newer entry 1 before
    // entry 2.
    EXPECT_EQ(SortFavourites(f, s), (std::vector<std::size_t>{3, 0, 1, 2}));
    EXPECT_EQ(favourite_date_text("20170623101010"), u"2017/06/23");
    EXPECT_EQ(favourite_date_text(""), u"");
}

TEST(QuestProperty, IssueTimesAndLayouts) {
    EXPECT_EQ(FormatIssueTime("20240301093005"), "2024/03/01 09:30:05");
    // The bad inputs have 0, 13 and 15 digits; a time of any length but 14 gives an empty text
    // instead of a partial one.
    for (const char* bad : {"", "2024030109300", "202403010930051"}) EXPECT_EQ(FormatIssueTime(bad), "") << bad;
    QuestSelectStyType r;
    r.problem_id = "01000011";
    // Series 1 to 5 and their row counts; anything else none.
    for (const auto& [code, rows] : std::vector<std::pair<const char*, std::size_t>>{
             {"01", 14}, {"03", 14}, {"04", 8}, {"02", 6}, {"05", 13}, {"00", 0}, {"x1", 0}, {"", 0}}) {
        // The category code alone changes between passes, so it decides the number of rows.
        r.category_code = code;
        EXPECT_EQ(FillStandardProperties(r, {}).size(), rows) << code;
    }
    // A problem made in the worksheet: no category, and no page of 0.
    r = {};
    r.problem_id = "90000001";
    r.category_code = "01";
    r.category_name = "中学";
    r.level = 2;
    // The level indexes the list of names, whose entry 0 stands for no level; level 2 therefore
    // gives 標準 in row 11.
    const auto rows = FillStandardProperties(r, {"指定なし", "基本", "標準"});
    EXPECT_EQ(rows[0].label, "カテゴリ");
    // Blank although category_name is set above: the id starting with 9 decides.
    EXPECT_EQ(rows[0].value, "");
    EXPECT_EQ(rows[4].label, "ページ");
    // The page was left at its default, which must show as blank and not as "0".
    EXPECT_EQ(rows[4].value, "");
    EXPECT_EQ(rows[11].value, "標準");
}

TEST(CategoryTreeOrder, NodesFollowTheirKeysSortNumbers) {
    quest_state q;
    // (chapter code, its sort number, section code, its sort number)
    for (const auto& [c, cs, s, ss] : std::vector<std::tuple<const char*, int, const char*, int>>{
             {"A", 3, "", 0}, {"B", 1, "B2", 5}, {"C", 2, "", 0}, {"B", 1, "B1", 4}, {"B", 1, "B3", 6}}) {
        QuestSelectStyType r;
        // The last two values are the sort number and the level kind. Chapter B occurs in three
        // records that must share one node.
        r.levels[0] = {c, c, "", "", cs, 1};
        // A and C get no section, so their nodes have no children from here.
        if (*s) r.levels[1] = {s, s, "", "", ss, 2};
        q.records.push_back(r);
    }
    category_tree t(q);
    t.BuildCategoryTree();
    const auto texts = [&](tree_handle first) {
        std::u16string out;
        for (tree_handle h = first; h != kTreeNone; h = t.tree.GetNextSiblingItem(h)) out += t.tree.GetItemText(h) + u" ";
        return out;
    };
    // By sort number B is 1, C is 2 and A is 3, while the records arrive as A, B, C.
    EXPECT_EQ(texts(t.tree.GetRootItem()), u"B C A ");
    EXPECT_EQ(texts(t.tree.GetChildItem(t.tree.GetRootItem())), u"B1 B2 B3 ");
    std::string msg;
    EXPECT_EQ(t.tree.validate(msg), 0) << msg;
}

struct PropertyData : ::testing::Test {
    // Named after the running test, which gives each test a data root of its own.
    search_root r{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    // A failed ASSERT in SetUp keeps the test body from running, so no test works on a missing
    // book.
    void SetUp() override { ASSERT_TRUE(r.install(kSampleBookPackage)); }
};

TEST_F(PropertyData, AnOwnProblemShowsItsKeysAndNoHistory) {
    r.shell("INSERT INTO MydbQuest (QuestID, QuestTitle, LevelCode, QuestExplanation, RegistrationName, "
            "RegistrationDate) VALUES ('80100001', 'A&B', '2', '説明文', '山田', '20250305');"
            "INSERT INTO MydbQuestKeyBSInfo VALUES ('00000001', '80100001', '10101011');");
    r.q.level_names = {"指定なし", "基本", "標準"};
    int32_t index = -1;
    std::string msg;
    // The rows above exist in the database alone. The property lookup starts from an item's data,
    // so the problem also needs an entry in the array.
    Mondai* m = GetNewMondai(r.problems, index, msg);
    ASSERT_TRUE(m);
    m->id = m->search.problem_id = m->mydb.QuestID = "80100001";
    m->mydb.QuestTitle = "A&B";
    m->mydb.LevelCode = "2";
    m->mydb.RegistrationName = "山田";
    m->mydb.RegistrationDate = "20250305";
    quest_property_data d;
    // Takes item data and not a plain index, hence the factor 1000.
    ASSERT_EQ(GatherQuestProperty(r.q, index * 1000, d), 0);
    EXPECT_EQ(d.book_id, kOwnBookId);
    const std::vector<property_row> rows = QuestPropertyRows(r.q, d);
    // ASSERT, because the checks below index as far as row 23.
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[0].value, "Ｍｙ　Ｄ.Ｂ.問題");
    EXPECT_EQ(rows[1].value, "山田");
    EXPECT_EQ(rows[2].value, "2025/03/05");
    EXPECT_EQ(rows[3].label, "章1");
    EXPECT_EQ(rows[3].value, "正の数・負の数");
    EXPECT_EQ(rows[5].value, "符号のついた数");
    EXPECT_EQ(rows[6].label, "内容1");
    EXPECT_EQ(rows[6].value, "基本");
    // The single key row fills rows 3 to 6; the rows for further keys are still there but blank.
    for (std::size_t i = 7; i < 23; ++i) EXPECT_EQ(rows[i].value, "") << rows[i].label;
    // Level code "2" picks the third of the level names set at the start.
    EXPECT_EQ(rows[23].value, "標準");
    const std::vector<property_row> history = QuestHistoryRows(r.q, d);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].label, kOwnNoHistoryLine);
    EXPECT_EQ(GatherQuestProperty(r.q, -1, d), -1);
    // Data 5000 means entry 5, which this test never made; like the negative value, it returns -1.
    EXPECT_EQ(GatherQuestProperty(r.q, 5000, d), -1);
}

TEST_F(PropertyData, SixtyIssuesShowFiftyNewestFirst) {
    // Writes 60 issues numbered i, with i also as the last six digits of the time, so a higher
    // number is newer. Kinds cycle through 1 to 4, except the last, which gets 7.
    r.shell("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60) "
            "INSERT INTO MakeQuestHistory SELECT '01000011', '01000001', i, CASE WHEN i = 60 THEN 7 ELSE i % 4 + 1 "
            "END, printf('20240101%06d', i) FROM n;");
    quest_property_data d;
    // The data are filled in by hand, so no problem entry is needed for this test.
    d.record.problem_id = d.problem_id = "01000011";
    d.book_id = "01000001";
    ASSERT_EQ(GetIssueHistory(r.q, d.problem_id, d.book_id, d.history), 1);
    const std::vector<property_row> rows = QuestHistoryRows(r.q, d);
    ASSERT_EQ(rows.size(), 50u);
    // The newest (number 60, the unknown kind 7) first.
    EXPECT_EQ(rows[0].value, "7");
    // A formatted time such as "2024/01/01 00:00:59" has 19 characters.
    for (const property_row& row : rows) EXPECT_EQ(row.label.size(), 19u) << row.label;
    // The history stays loaded in d, so the empty result comes from the switch alone.
    d.show_history = false;
    EXPECT_TRUE(QuestHistoryRows(r.q, d).empty());
}

}  // namespace

namespace {

TEST_F(PropertyData, AWorksheetFromAPackageLoadsItsOwnBooks) {
    r.q.CurrentBookCategory = 1;
    r.q.SelectedBookList = "";
    r.q.env.package_source = 1;
    // Only eight-digit ids count; the rest of the list is passed over.
    r.q.env.worksheet_book_list = "../x,01000001,0100000,";
    ASSERT_EQ(GetQuestInfo(r.q), 1);
    // The list is taken over whole, refused entries included; they are dropped when it is split,
    // not when it is copied.
    EXPECT_EQ(r.q.SelectedBookList, r.q.env.worksheet_book_list);
    EXPECT_EQ(r.q.records.size(), 26u);
    // Without the flag the ticked books count.
    r.q.env.package_source = 0;
    // Emptied again because the load above wrote the worksheet's list into it; otherwise the
    // sample book would load here too.
    r.q.SelectedBookList = "";
    EXPECT_EQ(GetQuestInfo(r.q), 0);
}

}  // namespace
