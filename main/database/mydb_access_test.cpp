// The statement classes of the teacher's own problems on the system database
// of a data root made for the test: storing problems and key bindings, the
// import's inserts in one transaction, the key lists and the search.
#include <gtest/gtest.h>

#include "main/database/database_test_support.h"
#include "main/database/mydb_import_access.h"
#include "main/database/mydb_quest_access.h"
#include "main/database/mydb_search_access.h"
#include "main/database/title_conversion.h"
#include "main/document/files/data_root.h"

namespace fs = std::filesystem;

namespace {

struct own_problems : ::testing::Test {
    scratch_folder dir{"mydb_access_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
    scoped_env vndb{"VNdb", dir.root.string()}, config{"XDG_CONFIG_HOME", (dir.root / "config").string()};
    sql_db db;
    std::string msg;
    fs::path data;

    void SetUp() override {
        use_built_catalogue();
        LoadDataRootOverride();
        fs::path root;
        ASSERT_EQ(GetUserDataFolder(root, msg), 0) << msg;
        data = data_folder_of(root);
        fs::create_directories(data);
        make_schema_database(db, data, kSystemDatabase);
    }
    static tagMydbQuest quest(const std::string& id, const std::string& title) {
        tagMydbQuest q;
        q.QuestID = id;
        q.QuestTitle = title;
        q.QuestTitleSearch = title;
        q.LevelCode = "2";
        q.QuestExplanation = "O'Neil's note";
        q.RegistrationName = "it's me";
        q.RegistrationDate = "20240401";
        q.RegistrationVer = "VARNO 2.0.0";
        q.KindCode = 100;
        q.SubjectCode = 100;
        q.MinorQuestNum = 2;
        return q;
    }
    std::vector<std::string> rows(const std::string& sql) { return column0(db.get(), sql); }
};

TEST_F(own_problems, StoringAProblemAndItsKeys) {
    CMydbQuestDBAccess access;
    tagMydbQuest q = quest("80100001", "太郎's 問題");
    EXPECT_EQ(access.InsertQuest(q, msg), 1);
    EXPECT_EQ(rows("SELECT QuestTitle || '|' || QuestExplanation || '|' || RegistrationName || '|' || MinorQuestNum "
                   "FROM MydbQuest"),
              std::vector<std::string>{"太郎's 問題|O'Neil's note|it's me|2"});
    // The same id again is a failure, and nothing changes.
    q.QuestTitle = "other";
    EXPECT_EQ(access.InsertQuest(q, msg), 0);
    EXPECT_EQ(rows("SELECT count(*) || QuestTitle FROM MydbQuest"), std::vector<std::string>{"1太郎's 問題"});
    q.QuestTitle = "新しい 'title'";
    EXPECT_EQ(access.UpdateQuest(q, msg), 1);
    EXPECT_EQ(rows("SELECT QuestTitle FROM MydbQuest"), std::vector<std::string>{"新しい 'title'"});

    // Keys in the second and fourth slots only: two rows with those slots' ids.
    q.MydbKeyID = {"", "00000012", "", "00000014", ""};
    EXPECT_EQ(access.InsertQuestKeys({1, 2, 3, 4, 5}, q, msg), 1);
    EXPECT_EQ(rows("SELECT BindingID || ':' || MydbKeyID FROM MydbQuestKeyBSInfo ORDER BY 1"),
              (std::vector<std::string>{"00000002:00000012", "00000004:00000014"}));
    // A binding id in use stores nothing of the call.
    q.MydbKeyID = {"00000011", "", "", "", "00000015"};
    EXPECT_EQ(access.InsertQuestKeys({6, 7, 8, 9, 2}, q, msg), 0);
    EXPECT_EQ(rows("SELECT count(*) FROM MydbQuestKeyBSInfo"), std::vector<std::string>{"2"});
    q.MydbKeyID = {};
    EXPECT_EQ(access.InsertQuestKeys({6, 7, 8, 9, 10}, q, msg), 1);
    std::vector<tagMydbQuestKeyBSInfo> bindings;
    int count = 0;
    EXPECT_EQ(access.SelectQuestKeys(bindings, count, msg), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(access.DeleteQuestKeys(q, msg), 0);
    EXPECT_EQ(rows("SELECT count(*) FROM MydbQuestKeyBSInfo"), std::vector<std::string>{"0"});

    std::vector<tagMydbQuest> all;
    EXPECT_EQ(access.SelectAllQuests(all, count, msg), 0);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(all[0].QuestExplanationSearch, "");  // NULL reads empty here
    EXPECT_EQ(access.CountQuests(count, msg), 0);
    EXPECT_EQ(count, 1);

    // Without a database: the deletion fails, the insert reports M0079.
    db.close();
    sql_close_idle_connections();
    fs::remove(data / kSystemDatabase);
    EXPECT_EQ(access.DeleteQuestKeys(q, msg), -1);
    EXPECT_EQ(msg, "[M0079] データベースにアクセスできません。");
    EXPECT_EQ(access.InsertQuest(q, msg), 0);
    EXPECT_FALSE(fs::exists(data / kSystemDatabase));
}

TEST_F(own_problems, AnImportIsWholeOrNothing) {
    exec_sql(db.get(), "INSERT INTO MydbQuest (QuestID) VALUES ('80300002'), ('80400001'), ('80500001'), ('80600003'),"
                       "('80100001');"
                       "INSERT INTO MydbQuestKeyBSInfo VALUES ('00000001', '80100001', 'k'), ('', '80100001', 'k');"
                       "INSERT INTO MydbKeyInfo VALUES ('00000031', 'a', '1', 'X1', ''), ('00000032', 'b', '1', 'X2', '');");
    CMydbQuestImportDBAccess import;
    std::vector<std::string> ids;
    EXPECT_EQ(import.SelectQuestIdsOfFamily(ids, "805"), 0);
    EXPECT_EQ(ids, (std::vector<std::string>{"80500001", "80600003"}));
    ids.clear();
    EXPECT_EQ(import.SelectQuestIdsOfFamily(ids, "803"), 0);
    EXPECT_EQ(ids, (std::vector<std::string>{"80300002", "80400001"}));
    EXPECT_EQ(import.SelectQuestIdsOfFamily(ids, "8' OR 1"), -1);
    ids.clear();
    EXPECT_EQ(import.SelectBindingIds(ids), 0);
    EXPECT_EQ(ids, std::vector<std::string>{"00000001"});
    int count = 0;
    EXPECT_EQ(import.SelectQuestCount(count), 0);
    EXPECT_EQ(count, 5);

    sql_db conn;
    ASSERT_TRUE(import.OpenUserDatabase(conn));
    ASSERT_EQ(sql_begin(conn.get()), SQLITE_OK);
    std::vector<MydbKeyConvert> keys;
    EXPECT_EQ(import.SelectKeyConversions(conn.get(), keys, "X2,X1"), 0);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].ConvertedKeyID, "00000032");
    tagMydbQuest q = quest("80300003", "取り込み");
    q.QuestExplanation.clear();
    q.MinorQuestNum = -1;
    EXPECT_EQ(import.InsertImportedQuest(conn.get(), q), 0);
    EXPECT_EQ(import.InsertQuestKeyRow(conn.get(), {"00000002", "80300003", "00000032"}), 0);
    // The second problem's binding exists already: the import stops and is undone.
    EXPECT_EQ(import.InsertImportedQuest(conn.get(), quest("80300004", "二")), 0);
    EXPECT_EQ(import.InsertQuestKeyRow(conn.get(), {"00000001", "80300004", "00000031"}), -1);
    EXPECT_EQ(column0(conn.get(), "SELECT quote(QuestExplanation) || MinorQuestNum FROM MydbQuest WHERE QuestID = "
                                  "'80300003'"),
              std::vector<std::string>{"NULL0"});
    sql_rollback(conn.get());
    EXPECT_EQ(rows("SELECT count(*) FROM MydbQuest"), std::vector<std::string>{"5"});
    EXPECT_EQ(rows("SELECT count(*) FROM MydbQuestKeyBSInfo"), std::vector<std::string>{"2"});
    EXPECT_EQ(import.InsertImportedQuest(conn.get(), quest("80100001", "dup")), -1);
}

TEST_F(own_problems, KeyListsAndTheirNumbers) {
    exec_sql(db.get(), "INSERT INTO MydbKeyInfo VALUES ('00000001', '数学', '0', '', ''),"
                       "('00000010', '代数', '1', '', '00000001'), ('00000011', '方程式', '2', '', '00000010'),"
                       "('00000012', 'O''s', '3', '', '00000011');");
    CMydbQuestDBAccess access;
    CMydbQuestSerchDBAccess search;
    std::vector<mydbKeyInfo> keys;
    int count = 0;
    EXPECT_EQ(access.SelectCategoryList(keys, count, msg), 0);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(keys[0].MydbKeyName, "数学");
    EXPECT_EQ(access.SelectKeyInfoUnder("00000012", keys, count, msg), 0);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(keys[0].MydbKeyID, "00000010");
    EXPECT_EQ(keys[2].MydbKeyName, "O's");
    EXPECT_EQ(access.SelectDeptList("00000001", keys, count, msg), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(search.SelectChildKeys(10, keys, msg), 0);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].ParentKeyID, "00000010");
    EXPECT_EQ(search.SelectKeyInfoList({"00000001", "00000010"}, keys, msg), 0);
    EXPECT_EQ(keys.size(), 2u);
    EXPECT_EQ(search.SelectKeyList(keys, msg), 0);
    EXPECT_EQ(keys.size(), 1u);
    std::set<int32_t> numbers;
    EXPECT_EQ(search.SelectKeyNumberSet(1, numbers, msg), 0);
    EXPECT_EQ(numbers, (std::set<int32_t>{0, 1, 10, 11, 12}));
}

TEST_F(own_problems, SearchesStopAtTwoThousand) {
    exec_sql(db.get(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2001) "
                       "INSERT INTO MydbQuest (QuestID, QuestTitle, QuestTitleSearch) "
                       "SELECT printf('801%05d', i), 'title', CASE WHEN i <= 2000 THEN 'it''s two' ELSE 'one' END "
                       "FROM n;");
    CMydbQuestSerchDBAccess search;
    std::vector<tagFcminiMydbQuestInfo> found;
    const std::string condition = "WHERE A.SearchString LIKE ?";
    EXPECT_EQ(search.SearchQuests("T_MYDBQUEST_S006", condition, {"%it's%"}, found, msg), 0);
    EXPECT_EQ(found.size(), 2000u);
    EXPECT_EQ(found[0].QuestExplanation, " ");  // NULL reads as a space here
    EXPECT_EQ(search.SearchQuests("T_MYDBQUEST_S007", "", {}, found, msg), 1);
    EXPECT_EQ(found.size(), 2000u);
    EXPECT_EQ(found.back().QuestID, "80102000");
    EXPECT_EQ(search.SearchQuests("DL1060_001", "", {}, found, msg), -1);
}

TEST(TitleConversion, CharactersAreReplacedByTheFirstEntry) {
    const std::vector<ConvertTitle> table = {{"1", "ァ", "ア", 1}, {"2", "ｱ", "ア", 2}, {"3", "ア", "X", 3},
                                             {"4", "ab", "long", 4}, {"5", "ー", "", 5}};
    EXPECT_EQ(ConvertTitleText("ァｱ", table), ConvertTitleText("アア", {{"1", "ア", "ア", 1}}));
    EXPECT_EQ(ConvertTitleText("ァｱ", table), "アア");
    EXPECT_EQ(ConvertTitleText("ア", table), "X");
    EXPECT_EQ(ConvertTitleText("ab", table), "ab");  // longer sources never match inside a text
    EXPECT_EQ(ConvertTitleText("ーaー", table), "a");
    EXPECT_EQ(ConvertTitleText("", table), "");
    EXPECT_EQ(ConvertTitleText("テスト", {}), "テスト");
}

TEST_F(own_problems, SearchWordsTakeTheDatabasesConversion) {
    exec_sql(db.get(), "INSERT INTO ConvertTitle VALUES ('1', 'ァ', 'ア', 1);");
    CMydbQuestSerchDBAccess search;
    std::string out = "old";
    EXPECT_EQ(search.ConvertSearchText(out, "ァイ", msg), 0);
    EXPECT_EQ(out, "アイ");
}

}  // namespace
