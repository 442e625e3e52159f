// The table copies of an installation on small databases made from the
// shipped schema: row counts, the readers' NULL rules, the writers' skipping
// of present keys and their rollback, and the teacher's rows carried whole.
#include <gtest/gtest.h>

#include "main/database/database_test_support.h"
#include "main/database/table_copy.h"
#include "main/text/messages.h"

namespace fs = std::filesystem;

namespace {

struct copies : ::testing::Test {
    scratch_folder dir{"table_copy_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
    fs::path from = dir.root / "from", to = dir.root / "to";
    sql_db src, dst;
    database_rows rows;
    std::string msg;
    void SetUp() override {
        use_built_catalogue();
        fs::create_directories(from);
        fs::create_directories(to);
        make_schema_database(src, from, "book.db");
        make_schema_database(dst, to, kStagingDatabase);
    }
};

TEST_F(copies, RowCountsFollowTheMappingAndSizeTheArray) {
    exec_sql(src.get(), "INSERT INTO QuestInfo (QuestID) VALUES ('01000011'), ('01000012');");
    EXPECT_EQ(count_table_rows(from, "book.db", rows, "QuestInfo"), 0);
    EXPECT_EQ(rows[TABLE_QUEST_INFO].columns(), 18u);
    EXPECT_EQ(count_table_rows(from, "book.db", rows, "QuestInfoNew"), 0);
    EXPECT_EQ(count_table_rows(from, "book.db", rows, "bookinfo"), -1);
    EXPECT_EQ(count_table_rows(from, "book.db", rows, "Nothing"), -1);
    EXPECT_EQ(count_table_rows(from, "missing.db", rows, "BookInfo"), -1);
    int64_t n = -1;
    EXPECT_EQ(count_table_rows_on(src.get(), rows, TABLE_QUEST_INFO_NEW, &n, msg), 0);
    EXPECT_EQ(n, 2);  // QuestInfoNew is sized by QuestInfo's count
    exec_sql(src.get(), "DROP TABLE ItemInfo;");
    EXPECT_EQ(count_table_rows_on(src.get(), rows, TABLE_ITEM_INFO, &n, msg), 0);
    EXPECT_EQ(n, 0);
}

TEST_F(copies, ReadersApplyTheDefaultsAndWritersBindThemBack) {
    exec_sql(src.get(),
             "INSERT INTO ItemInfo (ItemID, QuestID, ItemSortNo, DeleteFlag) VALUES ('01000011_01', NULL, NULL, NULL);"
             "INSERT INTO CategoryKeyTypeBSInfo VALUES ('K1', '01', NULL, NULL);"
             "INSERT INTO KeyInfo VALUES ('11', '01000001', NULL, 'キー', NULL, NULL);");
    ASSERT_EQ(ReadItemInfo(rows, from, "book.db", msg), 1) << msg;
    ASSERT_TRUE(WriteItemInfo(rows, to, kStagingDatabase, 1, msg)) << msg;
    ASSERT_EQ(ReadCategoryKeyTypeBSInfo(rows, from, "book.db", msg), 1);
    ASSERT_TRUE(WriteCategoryKeyTypeBSInfo(rows, to, 1, msg)) << msg;
    ASSERT_EQ(ReadKeyInfo(rows, from, "book.db", msg), 1);
    EXPECT_EQ(rows[TABLE_KEY_INFO].text(0, 2), "");  // KeyInfo column 2 reads NULL as empty here
    ASSERT_TRUE(WriteKeyInfo(rows, to, kStagingDatabase, 1, msg)) << msg;

    EXPECT_EQ(column0(dst.get(), "SELECT quote(QuestID) || quote(ItemSortNo) || quote(DeleteFlag) FROM ItemInfo"),
              std::vector<std::string>{"' '00"});
    EXPECT_EQ(column0(dst.get(), "SELECT quote(KeyTypeName) || quote(LevelKind) FROM CategoryKeyTypeBSInfo"),
              std::vector<std::string>{"''' '"});
    EXPECT_EQ(column0(dst.get(), "SELECT quote(KeyTypeCode) || quote(KeySortNo) || quote(KeyNote) FROM KeyInfo"),
              std::vector<std::string>{"''0' '"});
}

TEST_F(copies, TheTeachersRowsAreCarriedExactly) {
    const std::string head(20 * 1024, 'h');
    exec_sql(src.get(),
             "INSERT INTO FavoriteQuest VALUES ('01000011', '01000001', 'it''s mine', NULL, '20240101120000');"
             "INSERT INTO MakeQuestHistory VALUES ('01000011', '01000001', 7, NULL, '20240101120000');"
             "INSERT INTO PrintHead VALUES ('10000001', 'O''Neil''s head', '" + head + "', '202401011200');"
             "INSERT INTO MydbQuest (QuestID, QuestTitle, QuestExplanation, KindCode, MinorQuestNum) VALUES "
             "('80100001', 'Tom''s problem', NULL, 100, NULL);");
    const std::string dump =
        "SELECT quote(QuestID) || quote(BookID) || quote(QuestTitle) || quote(Label) FROM FavoriteQuest "
        "UNION ALL SELECT quote(IssueNo) || quote(IssueKind) FROM MakeQuestHistory "
        "UNION ALL SELECT quote(HeadName) || length(HeadText) FROM PrintHead "
        "UNION ALL SELECT quote(QuestTitle) || quote(QuestExplanation) || quote(KindCode) || quote(MinorQuestNum) "
        "FROM MydbQuest";
    for (db_table t : kTeacherTables) {
        const int n = read_table(rows, t, from, "book.db", msg);
        ASSERT_GE(n, 0) << msg;
        ASSERT_TRUE(write_staging_table(rows, t, to, std::size_t(n), msg)) << msg;
    }
    EXPECT_EQ(column0(dst.get(), dump), column0(src.get(), dump));
    EXPECT_EQ(column0(dst.get(), "SELECT HeadText FROM PrintHead"), std::vector<std::string>{head});
}

TEST_F(copies, PresentKeysAreSkippedAndAFailingRowRollsTheTableBack) {
    exec_sql(src.get(), "INSERT INTO CategoryInfo VALUES ('01', 'a'), ('02', 'b'), ('03', 'c'), ('04', 'd');");
    exec_sql(dst.get(), "INSERT INTO CategoryInfo VALUES ('02', 'kept');");
    ASSERT_EQ(ReadCategoryInfo(rows, from, "book.db", msg), 4);
    EXPECT_EQ(WriteCategoryInfo(rows, to, 4, msg), 0) << msg;
    EXPECT_EQ(column0(dst.get(), "SELECT CategoryCode || CategoryName FROM CategoryInfo ORDER BY 1"),
              (std::vector<std::string>{"01a", "02kept", "03c", "04d"}));

    // A row that fails for another reason than its key: nothing of the call stays.
    exec_sql(dst.get(),
             "DELETE FROM GradeInfo; CREATE TRIGGER fails BEFORE INSERT ON GradeInfo WHEN NEW.GradeCode = '03' "
             "BEGIN SELECT abs(-9223372036854775808); END;");
    exec_sql(src.get(), "INSERT INTO GradeInfo VALUES ('01', 'x'), ('02', 'y'), ('03', 'z');");
    ASSERT_EQ(ReadGradeInfo(rows, from, "book.db", msg), 3);
    EXPECT_FALSE(WriteGradeInfo(rows, to, 3, msg));
    EXPECT_EQ(column0(dst.get(), "SELECT count(*) FROM GradeInfo"), std::vector<std::string>{"0"});
    // CategoryInfo's writer gives the result code; a generic error is no
    // question of a writable path.
    exec_sql(dst.get(),
             "CREATE TRIGGER fails2 BEFORE INSERT ON CategoryInfo WHEN NEW.CategoryCode = '05' "
             "BEGIN SELECT abs(-9223372036854775808); END;");
    exec_sql(src.get(), "INSERT INTO CategoryInfo VALUES ('05', 'e');");
    ASSERT_EQ(ReadCategoryInfo(rows, from, "book.db", msg), 5);
    msg.clear();
    EXPECT_EQ(WriteCategoryInfo(rows, to, 5, msg), SQLITE_ERROR);
    EXPECT_EQ(msg.find("[M0081]"), std::string::npos) << msg;
}

TEST_F(copies, EmptyAndMissingTablesReadNoRowsButBrokenSourcesFail) {
    EXPECT_EQ(ReadQuestInfo(rows, from, "book.db", msg), 0);
    EXPECT_TRUE(WriteQuestInfo(rows, to, 0, msg)) << msg;
    exec_sql(src.get(), "DROP TABLE FavoriteQuest;");
    EXPECT_EQ(ReadFavoriteQuest(rows, from, "book.db", msg), 0);

    // A source that cannot be opened, and one whose table has other columns.
    EXPECT_EQ(ReadQuestInfo(rows, from, "absent.db", msg), -1);
    EXPECT_EQ(msg.rfind(std::string(message_text(79)), 0), 0u) << msg;
    EXPECT_FALSE(fs::exists(from / "absent.db"));  // never made
    exec_sql(src.get(), "DROP TABLE TypeInfo; CREATE TABLE TypeInfo (Other TEXT);");
    EXPECT_EQ(ReadTypeInfo(rows, from, "book.db", msg), -1);
    EXPECT_FALSE(WriteTypeInfo(rows, to / "missing", 0, msg));
}

TEST_F(copies, AMissingStatementFailsTheReaderAndTheWriter) {
    // A catalogue without the BookInfo reader and writer.
    const fs::path program = dir.root / "program";
    fs::create_directories(program / "etc");
    std::string text = file_bytes(fs::path(VARNO_BINARY_DIR) / "bin" / "etc" / "sqlite3.property");
    for (const char* key : {"SY1010_004=", "SY1010_013="})
        text.replace(text.find(key), std::string(key).size(), std::string("#") + key);
    dir.write("program/etc/sqlite3.property", text);
    set_program_folder(program);
    exec_sql(src.get(), "INSERT INTO BookInfo (BookID) VALUES ('01000001');");
    EXPECT_EQ(ReadBookInfo(rows, from, "book.db", "01000001", "20120401", msg), -1);
    rows[TABLE_BOOK_INFO].reset(14);
    EXPECT_FALSE(WriteBookInfo(rows, to, 0, msg));
    EXPECT_NE(msg.find("SY1010_013"), std::string::npos) << msg;
    use_built_catalogue();
}

TEST_F(copies, ThePackagesBookTakesTheHeadersEdition) {
    exec_sql(src.get(),
             "INSERT INTO BookInfo (BookID, Edition) VALUES ('01000001', '20100101'), ('01000002', '20110101');");
    ASSERT_EQ(ReadBookInfo(rows, from, "book.db", "01000001", "20120401", msg), 2);
    ASSERT_TRUE(WriteBookInfo(rows, to, 2, msg)) << msg;
    EXPECT_EQ(column0(dst.get(), "SELECT BookID || Edition FROM BookInfo ORDER BY 1"),
              (std::vector<std::string>{"0100000120120401", "0100000220110101"}));
    ASSERT_EQ(ReadMydbKeyInfo(rows, from, "book.db", msg), 0);
}

}  // namespace
