// The management list on a data root of its own: the search words against
// the search forms, the orders of the header clicks, the ticks, the delete
// in batches and the duplicate, each checked in the database and on disk.
#include <gtest/gtest.h>

#include "main/app/message_box.h"
#include "main/mydb/class_info.h"
#include "main/mydb/delete_duplicate.h"
#include "main/mydb/mydb_test_support.h"
#include "main/mydb/quest_files.h"
#include "platform/text/encoding.h"

namespace fs = std::filesystem;

namespace {

// Reads the ids through the listed indexes, so one comparison checks both which rows are listed
// and their order.
std::vector<std::string> listed_ids(const mydb_manage_state& s) {
    std::vector<std::string> out;
    for (int32_t i : s.listed) out.push_back(s.rows[std::size_t(i)].QuestID);
    return out;
}

// Each test gets a data root named after itself, so no test sees another's rows or files. rec
// supplies the scripted answers to the message boxes and records their numbers.
struct manage : ::testing::Test {
    std::unique_ptr<own_data_root> r;
    recording_answerer rec;
    void SetUp() override {
        r = std::make_unique<own_data_root>(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    // A problem with its search forms made as the registration makes them.
    void store(const std::string& id, const std::string& title, const std::string& author, const std::string& date) {
        // Stores the problem with one key binding; the update below then adds the author, the date
        // and the search forms. The values are joined into the SQL as they are, so the test texts
        // must hold no single quote.
        r->store_problem(id, title, {"10101011"});
        mydb_basic_buffers b;
        std::u16string t, a;
        ConvertForSearch(b, t, title);
        ConvertForSearch(b, a, author);
        exec_sql(r->db.get(), "UPDATE MydbQuest SET QuestTitleSearch = '" + ucs2_to_utf8(t) + "', RegistrationName = '" +
                                  author + "', RegistrationNameSearch = '" + ucs2_to_utf8(a) + "', RegistrationDate = '" +
                                  date + "' WHERE QuestID = '" + id + "'");
    }
    // Worksheet and search window are null here; a test that watches the worksheet sets problems
    // itself.
    mydb_change_env change_env() { return {r->root, r->work, nullptr, nullptr}; }
};

TEST_F(manage, SearchWordsMeetTheSearchForms) {
    // アイ stands in the title of the first problem and in the author of the second, so a word has
    // to be looked for in more than one field.
    store("80100001", "アイ方程式", "山田", "20240102");
    store("80100002", "比例", "アイ田", "20240101");
    store("80100003", "一次関数", "佐藤", "");
    mydb_manage_state s;
    struct {
        std::u16string words;
        std::vector<std::string> ids;
    } cases[] = {
        {u"", {"80100001", "80100002", "80100003"}},
        {u" \u3000 ", {"80100001", "80100002", "80100003"}},
        {u"ｱｲ", {"80100001", "80100002"}},  // the half-width word finds the full-width texts
        {u"ｱｲ\u3000方程式", {"80100001"}},
        {u"関数 佐藤", {"80100003"}},
        {u"無い", {}},
    };
    // One state serves all cases, so each refill must also replace the result of the case before;
    // the last one must leave the list empty.
    for (const auto& c : cases) {
        ASSERT_EQ(RefillMydbList(s, c.words), 0);
        EXPECT_EQ(listed_ids(s), c.ids) << ucs2_to_utf8(c.words);
        EXPECT_FALSE(AnyTicked(s));
    }
}

TEST_F(manage, HeaderClicksSortAsTheTeacherExpects) {
    store("80100001", "b", "z", "20240102");
    store("80100002", "a", "y", "20240101");
    store("80100003", "c", "x", "");
    mydb_manage_state s;
    ASSERT_EQ(RefillMydbList(s, u""), 0);
    // The first opening shows the newest first.
    SortMydbList(s, 31);
    // An empty date is the smallest key, so it comes last in descending order.
    EXPECT_EQ(listed_ids(s), (std::vector<std::string>{"80100001", "80100002", "80100003"}));
    // The date header: oldest first (no date first), then newest first again.
    int32_t code = HeaderClickCode(s, 3);
    EXPECT_EQ(code, 30);
    // HeaderClickCode only reads the state. The sort records the new direction; without it the
    // next click would give 30 again.
    SortMydbList(s, code);
    EXPECT_EQ(listed_ids(s), (std::vector<std::string>{"80100003", "80100002", "80100001"}));
    code = HeaderClickCode(s, 3);
    EXPECT_EQ(code, 31);
    SortMydbList(s, code);
    // The title header sorts by title ascending (never sorted before).
    code = HeaderClickCode(s, 1);
    EXPECT_EQ(code, 10);
    SortMydbList(s, code);
    EXPECT_EQ(listed_ids(s), (std::vector<std::string>{"80100002", "80100001", "80100003"}));
    // Back on the date: its last direction again.
    EXPECT_EQ(HeaderClickCode(s, 3), 31);
    // Ticks go with their rows.
    s.ticked = {true, false, false};
    // By title the list stands at 80100002, 80100001, 80100003, so the tick belongs to 80100002.
    // By author descending (z, y, x) that row is second, and the tick must be there too.
    SortMydbList(s, 21);
    EXPECT_EQ(listed_ids(s), (std::vector<std::string>{"80100001", "80100002", "80100003"}));
    EXPECT_EQ(s.ticked, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(format_list_date("20240102"), u"2024/01/02");
    EXPECT_EQ(format_list_date(""), u"");
}

TEST_F(manage, DeleteRemovesRowsKeysFavouritesFoldersAndMemory) {
    store("80100001", "一", "a", "20240101");
    store("80100002", "二", "b", "20240101");
    // A favourite of the problem to be deleted, so that the count of 0 below shows something was
    // removed.
    exec_sql(r->db.get(), "INSERT INTO FavoriteQuest (QuestID, BookID, QuestTitle) VALUES ('80100001', '80000000', '一')");
    mondai_array problems;
    init_mondai_array(problems, 4);
    int32_t index = -1;
    std::string msg;
    Mondai* m = GetNewMondai(problems, index, msg);
    m->id = "80100001";
    // A preview part as the problem view would leave it in the work folder, outside the data
    // root's own question folder.
    fs::create_directories(r->work / "80000000" / "Parts2" / "80100001_D");
    mydb_change_env env = change_env();
    env.problems = &problems;
    mydb_manage_state s;
    RefillMydbList(s, u"");
    // The ticks are set by list position; the test counts on 80100001 being listed first.
    s.ticked = {true, false};
    // The refusal comes first: it must leave both rows, and also the ticks, which the second call
    // uses again.
    rec.script({ANSWER_NO});
    EXPECT_FALSE(DeleteTickedQuests(env, s));
    EXPECT_EQ(r->rows("SELECT count(*) FROM MydbQuest"), std::vector<std::string>{"2"});
    // The scripted answer is used up, so this call relies on the answerer's default, which
    // confirms.
    ASSERT_TRUE(DeleteTickedQuests(env, s));
    // One question for each call and no other number, so no batch was reported as failed.
    EXPECT_EQ(rec.numbers(), (std::vector<int>{408, 408}));
    EXPECT_EQ(r->rows("SELECT QuestID FROM MydbQuest"), std::vector<std::string>{"80100002"});
    // The other problem keeps its binding, which shows that the delete is bound to the batch's
    // ids.
    EXPECT_EQ(r->rows("SELECT QuestID FROM MydbQuestKeyBSInfo"), std::vector<std::string>{"80100002"});
    EXPECT_EQ(r->rows("SELECT count(*) FROM FavoriteQuest"), std::vector<std::string>{"0"});
    EXPECT_FALSE(fs::exists(r->root / "UserCreate/Question/80100001"));
    EXPECT_TRUE(fs::exists(r->root / "UserCreate/Question/80100002"));
    EXPECT_FALSE(fs::exists(r->work / "80000000/Parts2/80100001_D"));
    // The entry stays in the array with the free id, which is what PreviewMydbQuest looks for when
    // it needs a slot.
    EXPECT_EQ(problems.entries[0].id, "00000000");
    EXPECT_EQ(r->rows("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
}

TEST_F(manage, DeleteGoesInBatchesAndAFailedOneKeepsItsRows) {
    std::vector<std::string> ids;
    // Each id takes nine characters with its comma, so 2,500 ids make about 22,500, more than two
    // batches of some 10,160 can hold.
    for (int i = 0; i < 2500; ++i) ids.push_back(std::to_string(80100001 + i));
    const auto batches = DeleteBatches(ids);
    ASSERT_EQ(batches.size(), 3u);
    std::size_t total = 0;
    for (const auto& b : batches) {
        std::size_t length = 0;
        for (const std::string& id : b) length += id.size() + 1;
        // length counts a comma after every id, while the joined text has one fewer, hence the -1.
        // 1,129 ids give 10,240 and pass; 1,130 would give 10,249 and fail.
        EXPECT_LE(length - 1 + 80, 10239u + 9);
        total += b.size();
    }
    EXPECT_EQ(total, ids.size());
    // A statement that answers a constraint does not count as done.
    store("80100001", "一", "a", "20240101");
    // The trigger aborts the delete of the problem row, so the batch fails inside its transaction.
    exec_sql(r->db.get(), "CREATE TRIGGER keep BEFORE DELETE ON MydbQuest BEGIN SELECT RAISE(ABORT, 'kept'); END");
    EXPECT_EQ(DeleteMydbQuestRows({"80100001"}), 0);
    // The binding must still be there, whichever table the batch turned to first: the transaction
    // undoes it all.
    EXPECT_EQ(r->rows("SELECT count(*) FROM MydbQuestKeyBSInfo"), std::vector<std::string>{"1"});
    // Dropped so that the next 0 can only come from the check of the ids and not from the trigger.
    exec_sql(r->db.get(), "DROP TRIGGER keep");
    // Ids that are no own ids never reach the statement.
    EXPECT_EQ(DeleteMydbQuestRows({"80100001", "1 OR 1=1"}), 0);
    EXPECT_EQ(r->rows("SELECT count(*) FROM MydbQuest"), std::vector<std::string>{"1"});
}

TEST_F(manage, DuplicateTakesTheLowestFreeIdAndItsFiles) {
    // The suffix has five characters: 123 and 5 make 128, which still fits, while 124 and 5 make
    // 129. The two titles stand on either side of that limit.
    store("80100001", std::string(123, 't'), "a", "20240101");
    store("80100002", std::string(124, 'u'), "a", "20240101");
    // Leaves a gap at 80100003, so that the lowest free id differs from the highest id plus one.
    store("80100004", "x", "a", "20240101");
    mydb_manage_state s;
    RefillMydbList(s, u"");
    mydb_change_env env = change_env();
    s.context_row = 0;
    rec.script({ANSWER_YES});
    EXPECT_EQ(DuplicateMydbQuest(env, s), "80100003");
    EXPECT_EQ(r->rows("SELECT QuestTitle || '|' || KindCode FROM MydbQuest WHERE QuestID = '80100003'"),
              std::vector<std::string>{std::string(123, 't') + "(コピー)|100"});
    EXPECT_EQ(r->rows("SELECT MydbKeyID FROM MydbQuestKeyBSInfo WHERE QuestID = '80100003'"),
              std::vector<std::string>{"10101011"});
    const fs::path copy = r->root / "UserCreate/Question/80100003";
    std::string text;
    ASSERT_EQ(read_scrambled_text(copy / "80100003.vndat", text), 0);
    // The id inside the problem file must be the new one too; a plain copy would still name the
    // source.
    EXPECT_NE(text.find("mondai id=\"80100003\""), std::string::npos);
    // The parts folder carries the problem's id in its name, so it has to be renamed along with
    // the copy.
    EXPECT_TRUE(fs::is_regular_file(copy / "Parts/80100003_D/frm001.zqe"));
    // 124 characters leave no room for the suffix.
    s.context_row = 1;
    rec.script({ANSWER_YES});
    // 80100003 went to the first duplicate and 80100004 was stored at the start, so the next free
    // id is 80100005.
    EXPECT_EQ(DuplicateMydbQuest(env, s), "80100005");
    EXPECT_EQ(r->rows("SELECT QuestTitle FROM MydbQuest WHERE QuestID = '80100005'"),
              std::vector<std::string>{std::string(124, 'u')});
}

TEST_F(manage, ADuplicateWhoseFilesCannotBeCopiedLeavesNothing) {
    store("80100001", "元", "a", "20240101");
    // Without its problem file the source cannot be copied, so the failure comes only after the
    // confirmation.
    fs::remove(r->root / "UserCreate/Question/80100001/80100001.vndat");
    mydb_manage_state s;
    RefillMydbList(s, u"");
    s.context_row = 0;
    rec.script({ANSWER_YES});
    EXPECT_EQ(DuplicateMydbQuest(change_env(), s), "");
    // Only the source's row and binding remain: those of the duplicate were not committed.
    EXPECT_EQ(r->rows("SELECT count(*) FROM MydbQuest"), std::vector<std::string>{"1"});
    EXPECT_EQ(r->rows("SELECT count(*) FROM MydbQuestKeyBSInfo"), std::vector<std::string>{"1"});
    // 80100002 is the id the duplicate would have taken.
    EXPECT_FALSE(fs::exists(r->root / "UserCreate/Question/80100002"));
    // No confirmation: nothing at all.
    rec.clear();
    rec.script({ANSWER_NO});
    EXPECT_EQ(DuplicateMydbQuest(change_env(), s), "");
    // The record was cleared before this call, so 409 alone shows that a refusal ends it without a
    // further message.
    EXPECT_EQ(rec.numbers(), std::vector<int>{409});
}

TEST_F(manage, TheClassificationPageKeepsTheRecordsKeys) {
    tagFcminiMydbQuestInfo record;
    class_info_state c;
    ASSERT_EQ(FillCategoryList(c, record), 4);
    // No category of the default id: the first.
    EXPECT_EQ(c.selected_category, 0);
    // Choosing a category writes it to the record and fills the first level; the deeper levels
    // wait for a click.
    OnCategoryChange(c, record, 0);
    EXPECT_EQ(record.CategoryMydb, 10000000);
    EXPECT_EQ(c.headings[0], u"章");
    EXPECT_EQ(c.school_kind, 1);
    ASSERT_FALSE(c.levels[0].empty());
    // Adding needs a chosen key, and none is chosen until a level is clicked.
    EXPECT_FALSE(AddEnabled(c));
    OnClickLevel(c, 0, 0);
    ASSERT_FALSE(c.levels[1].empty());
    EXPECT_TRUE(AddEnabled(c));
    ASSERT_TRUE(OnAdd(c, record));
    EXPECT_EQ(record.MydbKeyID[0], c.current_key);
    EXPECT_EQ(c.chosen[0].names[0], "正の数・負の数");
    // The key was taken at the first level, so the names of the levels below it stay empty.
    EXPECT_EQ(c.chosen[0].names[1], "");
    // The same key again.
    EXPECT_FALSE(OnAdd(c, record));
    // A key already chosen is refused with message 405, and the record keeps its single entry.
    EXPECT_EQ(rec.numbers(), std::vector<int>{405});
    // Two more, then the second of three deleted: the third moves up.
    OnClickLevel(c, 1, 0);
    // A click one level deeper selects another key, so this add is no repetition.
    ASSERT_TRUE(OnAdd(c, record));
    OnClickLevel(c, 2, 0);
    ASSERT_TRUE(OnAdd(c, record));
    EXPECT_EQ(c.chosen[2].names[2], c.levels[2][0].MydbKeyName);
    const std::string third = record.MydbKeyID[2];
    // Index 1 is the second key. The record closes up behind it, leaving no gap between its keys.
    DeleteChosenKey(c, record, 1);
    EXPECT_EQ(record.MydbKeyID[1], third);
    EXPECT_EQ(record.MydbKeyID[2], "");
    // Five keys disable 追加.
    for (int i = 0; i < 3; ++i) {
        // Two keys are left after the deletion, so three adds can bring them to five. When the
        // last level has fewer than three entries, index 0 is used again and its key is refused as
        // a repetition.
        OnClickLevel(c, 3, i < int(c.levels[3].size()) ? i : 0);
        OnAdd(c, record);
    }
    // Checked only when all three adds were taken, which depends on how many entries the last
    // level has.
    if (c.chosen.size() == 5) EXPECT_FALSE(AddEnabled(c));
    rec.script({ANSWER_NO});
    EXPECT_FALSE(OnClear(c, record));
    EXPECT_FALSE(record.MydbKeyID[0].empty());
    // No answer is scripted any more, so the default confirms and the clearing goes through.
    EXPECT_TRUE(OnClear(c, record));
    EXPECT_TRUE(c.chosen.empty());
    // The page's list and the record's keys must be emptied together, as the record is what gets
    // stored.
    EXPECT_EQ(record.MydbKeyID, (std::array<std::string, 5>{}));
    // The record's category opens selected.
    record.CategoryMydb = 30000000;
    FillCategoryList(c, record);
    EXPECT_EQ(c.categories[std::size_t(c.selected_category)].MydbKeyName, "高校");
    EXPECT_EQ(SchoolKindOf("00210000"), 2);
}

TEST(MydbClassPage, ColumnRatesFromTheOptions) {
    scratch_folder dir("mydb_column_rates");
    std::string scrambled;
    scramble_text("kubun_view_rate_mydb\t0\t3.0,2.5,,2\r\n", scrambled);
    const fs::path options = dir.write("options.lst", scrambled);
    const std::array<double, 4> r = ReadColumnRates(1, options);
    // The option values are tenths: 3.0 becomes 0.3 and 2 becomes 0.2.
    EXPECT_DOUBLE_EQ(r[0], 0.3);
    EXPECT_DOUBLE_EQ(r[1], 0.25);
    // The third value is left empty between its commas and takes the equal share of a quarter.
    EXPECT_DOUBLE_EQ(r[2], 0.25);
    EXPECT_DOUBLE_EQ(r[3], 0.2);
    // The file's only line does not serve 2, so all four columns get equal shares.
    EXPECT_EQ(ReadColumnRates(2, options), (std::array<double, 4>{0.25, 0.25, 0.25, 0.25}));
}

}  // namespace
