// The own-problem search and the issue-history search over a data root of
// the test's own, and the title conversion they share.
#include <gtest/gtest.h>

#include "main/database/database_test_support.h"
#include "main/search/history_search.h"
#include "main/search/own_search.h"
#include "main/search/search_test_support.h"
#include "main/search/title_search.h"
#include "main/text/messages.h"
#include "platform/text/encoding.h"

namespace {

TEST(TitleSearch, ConvertsLikeTheDatabaseTable) {
    // The third entry maps ァ a second time, to X. The expected アア holds only if the earlier
    // mapping decides.
    const std::vector<ConvertTitle> table = {{"1", "ァ", "ア", 1}, {"2", "ｱ", "ア", 2}, {"3", "ァ", "X", 3}};
    EXPECT_EQ(CTitleSearch::ConvertTextList(table, "ァｱ"), CTitleSearch::ConvertTextList(table, "アア"));
    EXPECT_EQ(ucs2_to_utf8(CTitleSearch::ConvertTextList(table, "ァｱ")), "アア");
    // An empty text stays empty, and a null table with count 0 returns the text unchanged.
    EXPECT_EQ(CTitleSearch::ConvertText(table.data(), "", 3), u"");
    EXPECT_EQ(CTitleSearch::ConvertText(nullptr, "テスト", 0), u"テスト");
    // Only the first count entries take part.
    EXPECT_EQ(CTitleSearch::ConvertText(table.data(), "ｱ", 1), u"ｱ");
}

TEST(OwnSearchCondition, ConditionsJoinInOrderWithEveryValueBound) {
    own_search_conditions c;
    c.level = true;
    EXPECT_EQ(BuildOwnSearchCondition(c, {}).text, "WHERE A.LevelCode>=? AND A.LevelCode<=?");
    // With no bounds given, the level condition still binds both ends, from the defaults 0 and 5.
    EXPECT_EQ(BuildOwnSearchCondition(c, {}).values, (std::vector<std::string>{"0", "5"}));
    c.level = false;
    c.date = true;
    c.date_from = 20240301;
    c.date_to = 20240310;
    EXPECT_EQ(BuildOwnSearchCondition(c, {}).text, "WHERE A.RegistrationDate>=? AND A.RegistrationDate<=?");
    c.level = true;
    c.category = true;
    c.key_ids = {"00000010", "00000011"};
    c.words = true;
    // The three bytes at the end are the full-width space U+3000. It separates words like the
    // ASCII space, so this text gives two words and not a third, empty one.
    c.text = "関数  グラフ\xE3\x80\x80";  // two spaces: no empty word
    // The converter appends "!" to make its effect visible: %関数!% shows that a word is converted
    // first and wrapped in % afterwards.
    const own_search_condition all = BuildOwnSearchCondition(c, [](const std::string& w) { return w + "!"; });
    EXPECT_EQ(all.text,
              "WHERE A.LevelCode>=? AND A.LevelCode<=? AND A.RegistrationDate>=? AND A.RegistrationDate<=? AND "
              "B.MydbKeyID IN (?,?) AND ( (SearchString like ? ESCAPE '\\')  AND  (SearchString like ? ESCAPE "
              "'\\') ) ");
    // The values stand in the order of the placeholders: two levels, two dates, two keys, two
    // words. A condition moved in the text has to move its values too.
    EXPECT_EQ(all.values, (std::vector<std::string>{"0", "5", "20240301", "20240310", "00000010", "00000011",
                                                    "%関数!%", "%グラフ!%"}));
    c = {};
    c.words = true;
    // A text of blanks yields no word, and with no other condition even the WHERE is left out.
    c.text = "  ";
    EXPECT_EQ(BuildOwnSearchCondition(c, {}).text, "");
    EXPECT_EQ(like_contains_pattern("5%_a\\"), "%5\\%\\_a\\\\%");
}

TEST(OwnSearchCondition, KeySetsReachTheFourthLevel) {
    // The lists hold just the first two levels; levels 3 and 4 have to come from the children
    // callback.
    own_key_lists l;
    l.keys[0] = {{"00000001", "数学", "0", "", ""}};
    l.keys[1] = {{"00000010", "代数", "1", "", "00000001"}, {"00000020", "幾何", "1", "", "00000001"}};
    l.selected[0] = {"00000001"};
    // 00000010 leads to 00000011 and that to 00000012; any other id has no children, which ends
    // the descent.
    const auto children = [](const std::string& id) {
        if (id == "00000010") return std::vector<mydbKeyInfo>{{"00000011", "方程式", "2", "", "00000010"}};
        if (id == "00000011") return std::vector<mydbKeyInfo>{{"00000012", "一次", "3", "", "00000011"}};
        return std::vector<mydbKeyInfo>{};
    };
    std::vector<std::string> ids;
    for (const own_key& k : BuildOwnKeySet(l, children)) ids.push_back(k.key.MydbKeyID + "/" + std::to_string(k.level));
    // Keys come level by level: 00000020 at level 2 stands before 00000011, although the latter
    // hangs under 00000010.
    EXPECT_EQ(ids, (std::vector<std::string>{"00000001/1", "00000010/2", "00000020/2", "00000011/3", "00000012/4"}));
    // A selection below narrows.
    l.selected[1] = {"00000020"};
    // 00000020 has no children, so the branch of 00000010 with its two deeper keys drops out and
    // five keys become two.
    EXPECT_EQ(BuildOwnKeySet(l, children).size(), 2u);
}

struct OwnSearch : ::testing::Test {
    // The root is named after the running test, which keeps the tests' data apart. db is declared
    // after r and is therefore destroyed before it.
    search_root r{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    sql_db db;
    void SetUp() override {
        std::filesystem::create_directories(r.data);
        make_schema_database(db, r.data, kSystemDatabase);
    }
    // The title goes into the SQL text as it is, so a caller doubles a quote itself, as in
    // O''Neil. It fills the search title too, without conversion.
    void add(const std::string& id, const std::string& title, int level) {
        exec_sql(db.get(), "INSERT INTO MydbQuest (QuestID, QuestTitle, QuestTitleSearch, LevelCode, "
                           "RegistrationDate) VALUES ('" + id + "', '" + title + "', '" + title + "', " +
                               std::to_string(level) + ", '20240305');");
    }
    // Runs the search, checks its return code against expect and gives the ids in the order of the
    // rows. The message is shown when the code differs.
    std::vector<std::string> found(const own_search_conditions& c, int expect = 0) {
        own_search_result out;
        std::string msg;
        EXPECT_EQ(SearchOwnProblems(r.q, c, out, msg), expect) << msg;
        std::vector<std::string> ids;
        for (const auto& row : out.rows) ids.push_back(row.QuestID);
        return ids;
    }
};

TEST_F(OwnSearch, WordsAndLevelsFindExactlyTheMatchingProblems) {
    add("80100001", "関数のグラフ", 1);
    add("80100002", "関数の値", 2);
    add("80100003", "グラフと関数", 4);
    add("80100004", "100%_の問題", 2);
    add("80100005", "100点の問題", 2);
    add("80100006", "O''Neil", 3);
    add("80100007", "a\\b", 3);
    own_search_conditions c;
    c.level = true;
    c.level_low = 1;
    c.level_high = 3;
    c.words = true;
    c.text = "関数 グラフ";
    // 80100003 holds both words too, but its level 4 lies above the upper bound 3.
    EXPECT_EQ(found(c), (std::vector<std::string>{"80100001"}));
    // With either word enough, 80100002 joins through 関数; 80100003 is still kept out by its level.
    c.and_mode = false;
    EXPECT_EQ(found(c), (std::vector<std::string>{"80100001", "80100002"}));
    c.level = false;
    // These words hold characters special to LIKE or SQL. Unescaped, "%" would match all seven
    // titles and "0%_" would also match 100点の問題; the quote and the backslash must be found
    // literally.
    for (const auto& [word, id] : std::vector<std::pair<std::string, std::string>>{
             {"0%_", "80100004"}, {"O'N", "80100006"}, {"a\\b", "80100007"}, {"%", "80100004"}, {"_", "80100004"}}) {
        c.text = word;
        EXPECT_EQ(found(c), (std::vector<std::string>{id})) << word;
    }
    // The rows became records with entries.
    const auto rec = std::find_if(r.q.records.begin(), r.q.records.end(),
                                  [](const QuestSelectStyType& x) { return x.problem_id == "80100004"; });
    // Stops the test here when no record was made, since rec is dereferenced next.
    ASSERT_NE(rec, r.q.records.end());
    EXPECT_EQ(rec->book_id, kOwnBookId);
    // The index must not be negative before it is cast to std::size_t and used on the entries.
    ASSERT_GE(rec->mondai_index, 0);
    EXPECT_EQ(r.problems.entries[std::size_t(rec->mondai_index)].id, "80100004");
    EXPECT_EQ(r.q.result_kind, 5);
}

TEST_F(OwnSearch, OverTwoThousandMatchesChangeNothing) {
    // 2,001 rows are one more than the limit of 2,000 named in the message.
    exec_sql(db.get(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2001) "
                       "INSERT INTO MydbQuest (QuestID, QuestTitle, QuestTitleSearch, LevelCode) "
                       "SELECT printf('801%05d', i), 'title', 'title', 1 FROM n;");
    own_search_conditions c;
    c.level = true;
    own_search_result out;
    std::string msg;
    EXPECT_EQ(SearchOwnProblems(r.q, c, out, msg), 413);
    EXPECT_EQ(msg, format_message(413, {"2000"}));
    // The refusal comes before anything is taken over: neither records nor problem array entries
    // appear.
    EXPECT_TRUE(r.q.records.empty());
    EXPECT_EQ(r.problems.count, 0);
}

TEST_F(OwnSearch, AStatementThatCannotRunGivesTheConnectionMessage) {
    add("80100001", "関数", 1);
    // A system database without the key bindings: the statement cannot be
    // prepared, which is no empty result.
    exec_sql(db.get(), "DROP TABLE MydbQuestKeyBSInfo");
    // The row added above would match this level range, so an empty result would be a wrong answer
    // here and not merely an unhelpful one.
    own_search_conditions c;
    c.level = true;
    own_search_result out;
    std::string msg;
    EXPECT_EQ(SearchOwnProblems(r.q, c, out, msg), 395);
    EXPECT_EQ(msg, message_text(395));
    // The access message stays empty because the database itself is there; without a database it
    // carries message 79.
    EXPECT_TRUE(out.access_message.empty());
    EXPECT_TRUE(r.q.records.empty());
}

TEST(OwnSearchNoDatabase, GivesTheConnectionMessage) {
    // No schema database is made in this root, so the search finds none to open.
    search_root r{"own_search_no_database"};
    own_search_result out;
    std::string msg;
    EXPECT_EQ(SearchOwnProblems(r.q, {}, out, msg), 395);
    EXPECT_EQ(msg, message_text(395));
    EXPECT_EQ(out.access_message, message_text(79));
}

TEST(HistoryRange, DatesAreCheckedAndPutInOrder) {
    // The start lies after the end; the check swaps the two in place, so the caller's range is
    // changed.
    history_range h{20240310, 20240301, 1};
    EXPECT_EQ(CheckHistoryRange(h, 20240320), 0);
    EXPECT_EQ(h.start, 20240301);
    EXPECT_EQ(h.end, 20240310);
    // The texts reach from the first second of the start day to the last second of the end day, so
    // both days count in full.
    EXPECT_EQ(history_start_text(h.start), "20240301000000");
    EXPECT_EQ(history_end_text(h.end), "20240310235959");
    // Today itself is still allowed as the end; the day after it gives 200, and a kind of 5 gives
    // 201.
    history_range today{20240320, 20240320, 0};
    EXPECT_EQ(CheckHistoryRange(today, 20240320), 0);
    history_range tomorrow{20240301, 20240321, 0};
    EXPECT_EQ(CheckHistoryRange(tomorrow, 20240320), 200);
    history_range kind{20240301, 20240302, 5};
    EXPECT_EQ(CheckHistoryRange(kind, 20240320), 201);
}

TEST(HistorySearch, OnlyProblemsPrintedInTheRangeAreListed) {
    search_root r{"history_search"};
    ASSERT_TRUE(r.install(kSampleBookPackage));
    const std::string ids = r.shell("SELECT QuestID FROM QuestInfo ORDER BY QuestID LIMIT 3;");
    std::vector<std::string> id;
    // Cuts the output into lines. A last line without a newline is taken to its end, and at is
    // then set to the size so that the loop stops.
    for (std::size_t at = 0; at < ids.size();) {
        const std::size_t nl = ids.find('\n', at);
        id.push_back(ids.substr(at, nl - at));
        at = nl == std::string::npos ? ids.size() : nl + 1;
    }
    ASSERT_EQ(id.size(), 3u);
    // Only the first row may be listed. The second lies within the dates but has 2 as its fourth
    // value, the third falls one second after 20240310235959, and ../x is in range but is none of
    // the ids read from QuestInfo.
    r.shell("INSERT INTO MakeQuestHistory VALUES ('" + id[0] + "', '01000001', 1, 1, '20240301090000'),"
            "('" + id[1] + "', '01000001', 1, 2, '20240305090000'), ('" + id[2] + "', '01000001', 1, 1, "
            "'20240311000000'), ('../x', '01000001', 2, 1, '20240302000000');");
    r.q.SelectedBookList = "01000001,";
    // The dates are reversed on purpose: the search has to put them in order itself.
    history_range h{20240310, 20240301, 1};
    std::string msg;
    ASSERT_EQ(SearchIssueHistory(r.q, h, 20260101, msg), 0) << msg;
    ASSERT_EQ(r.q.history_records.size(), 1u);
    EXPECT_EQ(r.q.history_records[0].problem_id, id[0]);
    EXPECT_GE(r.q.history_records[0].mondai_index, 0);
    EXPECT_EQ(r.q.result_kind, 4);
    // The end is one day after the given today, 20260101, so the search refuses with 200.
    h = {20240301, 20260102, 0};
    EXPECT_EQ(SearchIssueHistory(r.q, h, 20260101, msg), 200);
    EXPECT_EQ(msg, message_text(200));
}

}  // namespace
