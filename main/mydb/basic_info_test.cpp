// The basic page's helpers: the free problem id and key-row ids over the
// ids in use, the date and level of a record, the search form through the
// database's table, and the record completed from the page.
#include "main/mydb/basic_info.h"

#include <gtest/gtest.h>

#include "main/app/message_box.h"
#include "main/mydb/last_values.h"
#include "main/mydb/mydb_test_support.h"
#include "main/settings/varno_settings.h"
#include "platform/files/files_test_support.h"
#include "platform/text/encoding.h"

namespace {

// Only QuestID is filled, as NextQuestId reads nothing else of a row.
std::vector<tagMydbQuest> quests(std::initializer_list<const char*> ids) {
    std::vector<tagMydbQuest> rows;
    for (const char* id : ids) {
        rows.emplace_back();
        rows.back().QuestID = id;
    }
    return rows;
}

// Each case aims at one branch of the gap search: no rows, a gap inside the run, no gap, a first
// id above the start, and ids that are skipped. For "80100005" the loop breaks at once, because
// the id is above the untouched candidate 80100001. "8010000x" has the right length and fails as a
// number, while the empty id already fails on its length.
TEST(MydbIds, TheLowestFreeProblemIdFrom80100001) {
    struct {
        std::vector<tagMydbQuest> rows;
        const char* expected;
    } cases[] = {
        {{}, "80100001"},
        {quests({"80100001", "80100002", "80100004"}), "80100003"},
        {quests({"80100001", "80100002", "80100003"}), "80100004"},
        {quests({"80100005"}), "80100001"},
        {quests({"80000000", "80100001"}), "80100002"},
        // Imported problems of the other families do not fill this one's gaps.
        {quests({"80100001", "80300001", "80500001"}), "80100002"},
        // Ids that are no ids are passed over.
        {quests({"8010000x", "80100001", ""}), "80100002"},
    };
    for (const auto& c : cases) {
        std::string id;
        EXPECT_EQ(NextQuestId(id, c.rows, int(c.rows.size())), 0);
        EXPECT_EQ(id, c.expected);
    }
}

TEST(MydbIds, KeyRowIdsFillTheGaps) {
    struct {
        std::vector<std::string> ids;
        const char* first;
    } firsts[] = {
        {{}, "00000001"}, {{"00000001", "00000002", "00000003"}, "4"}, {{"00000002", "00000003"}, "00000001"},
        {{"00000001", "00000002", "00000005"}, "3"},
    };
    // The expected texts differ in form on purpose: the fixed answer "00000001" is padded, a
    // computed one such as "4" is plain.
    for (const auto& c : firsts) {
        std::string first;
        NextKeyRowId(first, c.ids, int(c.ids.size()));
        EXPECT_EQ(first, c.first);
    }
    // The run 1 to 3 with a lone 7 behind it separates the two outcomes: from 2 the search passes
    // 3 and stops at the gap 4, from 7 it runs off the end of the list to 8.
    const std::vector<std::string> used{"00000001", "00000002", "00000003", "00000007"};
    int next = 0;
    EXPECT_EQ(NextFreeIdFrom(used, 4, 2, next), 0);
    EXPECT_EQ(next, 4);
    // 5 is not in the list, so the call refuses and next still holds the 4 from before.
    EXPECT_EQ(NextFreeIdFrom(used, 4, 5, next), -1);
    EXPECT_EQ(NextFreeIdFrom(used, 4, 7, next), 0);
    EXPECT_EQ(next, 8);
    EXPECT_EQ(NextFreeIdFrom({}, 0, 1, next), -1);
    // Five slots over 1, 2, 3, 5, 6, 9.
    EXPECT_EQ(ChooseKeyRowIds({"00000001", "00000002", "00000003", "00000005", "00000006", "00000009"}),
              (std::array<int, 5>{4, 7, 8, 10, 11}));
    // With no rows NextFreeIdFrom returns -1 each time, so each candidate from 1 upwards is used
    // as it stands.
    EXPECT_EQ(ChooseKeyRowIds({}), (std::array<int, 5>{1, 2, 3, 4, 5}));
}

TEST(MydbRecord, DatesAndLevels) {
    EXPECT_EQ(format_registration_date(2024, 4, 1), "20240401");
    int y = 0, m = 0, d = 0;
    parse_registration_date("20241231", y, m, d);
    EXPECT_EQ(std::tie(y, m, d), std::make_tuple(2024, 12, 31));
    // The variables still hold 12 and 31 from the call before, so the zeros show that missing
    // parts are overwritten and not left alone.
    parse_registration_date("2024", y, m, d);
    EXPECT_EQ(std::tie(y, m, d), std::make_tuple(2024, 0, 0));
    // An empty code and a code of "0" must stay apart: the first gives position 1, the second
    // position 0.
    EXPECT_EQ(level_position(""), 1);
    EXPECT_EQ(level_position("0"), 0);
    EXPECT_EQ(level_position("3"), 3);
}

// The same two kana are converted once in full width and once in half width, and both have to end
// in one search form.
TEST(MydbRecord, TheSearchFormMeetsTextsTypedOtherwise) {
    own_data_root r("search_form");
    mydb_basic_buffers b;
    std::u16string full, half;
    ASSERT_EQ(ConvertForSearch(b, full, "アイ"), 0);
    ASSERT_EQ(ConvertForSearch(b, half, "ｱｲ"), 0);
    // ConvertForSearch returns 0 even when the table cannot be read and then leaves the target
    // empty. Two empty texts would be equal, so this check gives the next one its meaning.
    EXPECT_FALSE(full.empty());
    EXPECT_EQ(full, half);
}

TEST(MydbRecord, StoreCompletesANewRecordWithTheNextId) {
    own_data_root r("store_basic");
    // Takes the first own id, so the new record has to receive 80100002.
    r.store_problem("80100001", "一", {"10101011"});
    recording_answerer rec;
    mydb_basic_buffers b;
    tagFcminiMydbQuestInfo record;
    // A value unlike the 2 passed below, which shows that mode 2 overwrites the count.
    record.MinorQuestNum = 7;
    basic_info_input page;
    page.level_entries = {u"指定なし", u"★", u"★★"};
    page.level_text = "★★";
    page.year = 2025;
    page.month = 3;
    page.day = 9;
    ASSERT_EQ(StoreBasicInfo(b, record, page, u"t", u"e", u"n", 2, 2), 0);
    EXPECT_EQ(record.QuestID, "80100002");
    // "★★" is the third entry, and positions count from 0.
    EXPECT_EQ(record.LevelCode, "2");
    EXPECT_EQ(record.RegistrationDate, "20250309");
    EXPECT_EQ(record.RegistrationVer, "VARNO 2.0.0");
    EXPECT_EQ(record.KindCode, 100);
    EXPECT_EQ(record.MinorQuestNum, 2);
    // Editing keeps the id and the count.
    ASSERT_EQ(StoreBasicInfo(b, record, page, u"t", u"e", u"n", 5, 1), 0);
    // The second call ran in mode 1 with a sub-question count of 5; neither the id nor the count 2
    // of the first call may move.
    EXPECT_EQ(record.QuestID, "80100002");
    EXPECT_EQ(record.MinorQuestNum, 2);
}

}  // namespace

// The last registration's values go into the settings file when the
// program ends and come back into the next program's first sheet; the
// sub-question count is the new problem's own.
TEST(MydbLastValues, TheNextSheetAfterARestartStartsFromTheLastValues) {
    scratch_folder dir{"mydb_last_values"};
    tagFcminiMydbQuestInfo last;
    last.QuestID = "80100003";
    last.QuestTitle = "連立方程式";
    last.LevelCode = "2";
    last.QuestExplanation = "文章題";
    last.RegistrationName = "山川";
    last.RegistrationDate = "20240401";
    last.KindCode = 1;
    last.SubjectCode = 3;
    // The empty slots in the middle and at the end check that keys return to their own positions
    // and are not packed together.
    last.MydbKeyID = {"10000000", "10100000", "", "10101010", ""};
    last.CategoryMydb = 2;
    last.MinorQuestNum = 4;
    VarnoSettings ending;
    StoreLastMydbQuest(last, ending);
    ASSERT_EQ(write_varno_settings(ending, dir.root), 0);

    VarnoSettings starting;
    ASSERT_GT(read_varno_settings(starting, dir.root), 0);
    tagFcminiMydbQuestInfo next;
    // Differs from the 4 stored above, so the 1 expected at the end can only come from the new
    // record itself.
    next.MinorQuestNum = 1;
    LoadLastMydbQuest(next, starting);
    EXPECT_EQ(next.QuestID, last.QuestID);
    EXPECT_EQ(next.QuestTitle, last.QuestTitle);
    EXPECT_EQ(next.LevelCode, last.LevelCode);
    EXPECT_EQ(next.QuestExplanation, last.QuestExplanation);
    EXPECT_EQ(next.RegistrationName, last.RegistrationName);
    EXPECT_EQ(next.RegistrationDate, last.RegistrationDate);
    EXPECT_EQ(next.KindCode, 1);
    EXPECT_EQ(next.SubjectCode, 3);
    EXPECT_EQ(next.MydbKeyID, last.MydbKeyID);
    EXPECT_EQ(next.CategoryMydb, 2);
    EXPECT_EQ(next.MinorQuestNum, 1);
}
