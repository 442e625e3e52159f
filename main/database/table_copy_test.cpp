// The table copies of an installation on small databases made from the
// shipped schema: row counts, the readers' NULL rules, the writers' skipping
// of present keys and their rollback, and the teacher's rows carried whole.
#include <gtest/gtest.h>

#include "main/database/database_test_support.h"
#include "main/database/install_test_support.h"
#include "main/database/table_copy.h"
#include "main/text/messages.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own folder, named after the test, with a source from/book.db and a target
// to/kStagingDatabase made from the same schema. The readers and writers are given folders and
// file names, while src and dst are the test's own handles for seeding rows and looking at the
// outcome. What a reader leaves in rows is what the writer of that table inserts next.
struct copies : ::testing::Test {
    // Declared first because from and to are built from dir.root and members are made in
    // declaration order. They are destroyed in reverse, so both databases are let go before the
    // folder.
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
    // The return value is a status, so 0 means success here and not an empty table. The 18 columns
    // are the length of QuestInfo's mode string, to which the count resets the array.
    EXPECT_EQ(count_table_rows(from, "book.db", rows, "QuestInfo"), 0);
    EXPECT_EQ(rows[TABLE_QUEST_INFO].columns(), 18u);
    EXPECT_EQ(count_table_rows(from, "book.db", rows, "QuestInfoNew"), 0);
    EXPECT_EQ(count_table_rows(from, "book.db", rows, "bookinfo"), -1);
    EXPECT_EQ(count_table_rows(from, "book.db", rows, "Nothing"), -1);
    EXPECT_EQ(count_table_rows(from, "missing.db", rows, "BookInfo"), -1);
    int64_t n = -1;
    EXPECT_EQ(count_table_rows_on(src.get(), rows, TABLE_QUEST_INFO_NEW, &n, msg), 0);
    EXPECT_EQ(n, 2);  // QuestInfoNew is sized by QuestInfo's count
    // The counting statement is not run for a table the database lacks, so n goes from 2 to 0 and
    // the call still succeeds.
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

    // quote() keeps the types visible: a NULL would print as NULL, a text in quotes, an integer
    // bare. The expected value is therefore a space for QuestID followed by two integer zeros.
    EXPECT_EQ(column0(dst.get(), "SELECT quote(QuestID) || quote(ItemSortNo) || quote(DeleteFlag) FROM ItemInfo"),
              std::vector<std::string>{"' '00"});
    // Two quoted texts run together: an empty one for KeyTypeName, whose mode is E, then a space
    // for LevelKind, whose mode is T.
    EXPECT_EQ(column0(dst.get(), "SELECT quote(KeyTypeName) || quote(LevelKind) FROM CategoryKeyTypeBSInfo"),
              std::vector<std::string>{"''' '"});
    EXPECT_EQ(column0(dst.get(), "SELECT quote(KeyTypeCode) || quote(KeySortNo) || quote(KeyNote) FROM KeyInfo"),
              std::vector<std::string>{"''0' '"});
}

TEST_F(copies, TheTeachersRowsAreCarriedExactly) {
    const std::string head(20 * 1024, 'h');
    // A doubled apostrophe is SQL's way to write one, so the stored texts hold single apostrophes
    // that must survive the copy. The NULLs must stay NULL and not become spaces, as mode T would
    // make them.
    exec_sql(src.get(),
             "INSERT INTO FavoriteQuest VALUES ('01000011', '01000001', 'it''s mine', NULL, '20240101120000');"
             "INSERT INTO MakeQuestHistory VALUES ('01000011', '01000001', 7, NULL, '20240101120000');"
             "INSERT INTO PrintHead VALUES ('10000001', 'O''Neil''s head', '" + head + "', '202401011200');"
             "INSERT INTO MydbQuest (QuestID, QuestTitle, QuestExplanation, KindCode, MinorQuestNum) VALUES "
             "('80100001', 'Tom''s problem', NULL, 100, NULL);");
    // quote() separates NULL from an empty text and 7 from '7'. The long HeadText enters by its
    // length here and is compared whole afterwards.
    const std::string dump =
        "SELECT quote(QuestID) || quote(BookID) || quote(QuestTitle) || quote(Label) FROM FavoriteQuest "
        "UNION ALL SELECT quote(IssueNo) || quote(IssueKind) FROM MakeQuestHistory "
        "UNION ALL SELECT quote(HeadName) || length(HeadText) FROM PrintHead "
        "UNION ALL SELECT quote(QuestTitle) || quote(QuestExplanation) || quote(KindCode) || quote(MinorQuestNum) "
        "FROM MydbQuest";
    for (db_table t : kTeacherTables) {
        const int n = read_table(rows, t, from, "book.db", msg);
        // Checked before the write, since -1 turned into std::size_t would be a huge row count.
        ASSERT_GE(n, 0) << msg;
        ASSERT_TRUE(write_staging_table(rows, t, to, std::size_t(n), msg)) << msg;
    }
    EXPECT_EQ(column0(dst.get(), dump), column0(src.get(), dump));
    EXPECT_EQ(column0(dst.get(), "SELECT HeadText FROM PrintHead"), std::vector<std::string>{head});
}

TEST_F(copies, PresentKeysAreSkippedAndAFailingRowRollsTheTableBack) {
    exec_sql(src.get(), "INSERT INTO CategoryInfo VALUES ('01', 'a'), ('02', 'b'), ('03', 'c'), ('04', 'd');");
    // Key 02 is on both sides with different names: the target's 'kept' has to win over the
    // source's 'b'.
    exec_sql(dst.get(), "INSERT INTO CategoryInfo VALUES ('02', 'kept');");
    ASSERT_EQ(ReadCategoryInfo(rows, from, "book.db", msg), 4);
    // This writer returns a SQLite result code, 0 for success, where WriteGradeInfo returns a
    // bool. A skipped key does not make it fail.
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
    // Cleared so that the search below cannot hit text left by the GradeInfo failure.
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
    // rfind with position 0 can match only at the start, so this tests that msg begins with
    // message 79.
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
    // Putting # before a key takes its line out of the catalogue; the two keys are BookInfo's
    // reader and writer in kSpecs. Each key must be present in the built file, because replace
    // throws when find has returned npos.
    for (const char* key : {"SY1010_004=", "SY1010_013="})
        text.replace(text.find(key), std::string(key).size(), std::string("#") + key);
    dir.write("program/etc/sqlite3.property", text);
    set_program_folder(program);
    exec_sql(src.get(), "INSERT INTO BookInfo (BookID) VALUES ('01000001');");
    EXPECT_EQ(ReadBookInfo(rows, from, "book.db", "01000001", "20120401", msg), -1);
    // The failed read left nothing to rely on, so the array is given BookInfo's 14 columns by
    // hand. The writer then fails even for 0 rows, because its statement is missing.
    rows[TABLE_BOOK_INFO].reset(14);
    EXPECT_FALSE(WriteBookInfo(rows, to, 0, msg));
    EXPECT_NE(msg.find("SY1010_013"), std::string::npos) << msg;
    use_built_catalogue();
}

TEST_F(copies, ThePackagesBookTakesTheHeadersEdition) {
    exec_sql(src.get(),
             "INSERT INTO BookInfo (BookID, Edition) VALUES ('01000001', '20100101'), ('01000002', '20110101');");
    // The two texts are the package's book and its header's edition: the row with that BookID
    // takes the new edition, the other row keeps its own.
    ASSERT_EQ(ReadBookInfo(rows, from, "book.db", "01000001", "20120401", msg), 2);
    ASSERT_TRUE(WriteBookInfo(rows, to, 2, msg)) << msg;
    EXPECT_EQ(column0(dst.get(), "SELECT BookID || Edition FROM BookInfo ORDER BY 1"),
              (std::vector<std::string>{"0100000120120401", "0100000220110101"}));
    ASSERT_EQ(ReadMydbKeyInfo(rows, from, "book.db", msg), 0);
}

// The problem tables copied on one connection to each database, the
// target's commits unsynced, leave what the readers and writers leave table
// after table: the same rows (defaults, skipped present keys, the package's
// edition), the same stop with the same message at a failing row, an
// unreadable table, a source or a target that cannot be opened; and the
// target's connections keep their setting.
TEST_F(copies, TheTablesCopiedToAScratchTargetAreThoseCopiedOneByOne) {
    // Beside plain rows this holds values that strain the conversions: a real number, an integer
    // past 32 bits, a blob, numbers with letters after them and NULLs. Their results are not
    // spelled out; both ways of copying must agree on them.
    const std::string rows_sql =
        "INSERT INTO CategoryInfo VALUES ('01', 'a'), ('02', NULL);"
        "INSERT INTO GradeInfo VALUES ('01', 'x'), ('03', 'z');"
        "INSERT INTO TypeInfo VALUES ('T1', '基本');"
        "INSERT INTO BookInfo (BookID, Edition) VALUES ('01000001', '20100101'), ('01000002', NULL);"
        "INSERT INTO QuestInfo (QuestID, FolderName, DeleteFlag, LevelCode, QuestSortNo, PageNo, QuestTitle) VALUES"
        " ('01000011', '01000001', NULL, 2.7, 5000000000, 12, X'41'), ('01000012', NULL, '7x', '-3y', NULL, 1.5,"
        " '');"
        "INSERT INTO ItemInfo (ItemID, QuestID, ItemSortNo, DeleteFlag) VALUES ('01000011_01', NULL, NULL, NULL);"
        "INSERT INTO CategoryKeyTypeBSInfo VALUES ('K1', '01', NULL, NULL);"
        "INSERT INTO KeyInfo VALUES ('11', '01000001', NULL, 'キー', NULL, NULL);"
        "INSERT INTO QuestKeyBSInfo VALUES ('01000011', '11', '', '', '', '', '');";
    const std::string present = "INSERT INTO CategoryInfo VALUES ('02', 'kept'); INSERT INTO KeyInfo VALUES "
                                "('11', 'kept', '', '', 0, '');";
    const std::string failing_row = "CREATE TRIGGER fails BEFORE INSERT ON GradeInfo WHEN NEW.GradeCode = '03' "
                                    "BEGIN SELECT abs(-9223372036854775808); END;";
    // A null message stands for a case that must succeed. When target_there is false, the target's
    // folder is removed again after it is made.
    struct one_case {
        const char* what;
        std::string source_sql, target_sql;
        const char* source_file;
        bool target_there;
        const char* message;  // the failure's message begins so
    } cases[] = {
        {"rows of every table, some keys present", rows_sql, present, "book.db", true, nullptr},
        {"a row failing for another reason than its key", rows_sql, failing_row, "book.db", true, "SY1010_011"},
        {"a table with other columns", rows_sql + "DROP TABLE ItemInfo; CREATE TABLE ItemInfo (Other TEXT);", "",
         "book.db", true, "SY1010_006"},
        {"a source that cannot be opened", "", "", "absent.db", true, "[M0079]"},
        {"a target that cannot be opened", rows_sql, "", "book.db", false, "[M0081]"},
    };
    int k = 0;
    for (const one_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Builds the case's source and target from the same statements at each call, so the two
        // runs start from equal data in separate folders.
        auto make = [&](const std::string& name) {
            const fs::path f = dir.root / (name + std::to_string(k)), t = f / "to";
            fs::create_directories(t);
            sql_db a, b;
            make_schema_database(a, f, "book.db");
            exec_sql(a.get(), c.source_sql);
            make_schema_database(b, t, kStagingDatabase);
            exec_sql(b.get(), c.target_sql);
            if (!c.target_there) fs::remove_all(t);
            return f;
        };
        const fs::path one = make("one_by_one"), all = make("scratch");
        ++k;
        database_rows each_rows, scratch_rows;
        std::string each_msg, scratch_msg;
        int each = 0;
        for (db_table t : kProblemTables)
            if ((each = copy_table(each_rows, t, one, c.source_file, one / "to", kStagingDatabase, each_msg,
                                   "01000001", "20120401")) != 0)
                break;
        const int scratch = copy_tables_to_scratch(scratch_rows, kProblemTables, all, c.source_file, all / "to",
                                                   kStagingDatabase, scratch_msg, "01000001", "20120401");
        EXPECT_EQ(scratch, each);
        EXPECT_EQ(each, c.message ? -1 : 0);
        // An empty prefix matches at position 0, so a successful case passes this line whatever
        // the message is.
        EXPECT_EQ(each_msg.rfind(c.message ? c.message : "", 0), 0u) << each_msg;
        // A message can name a path, and the two runs work in different folders, so the scratch
        // path is rewritten to the other one before comparing. The loop ends because the new path
        // does not contain the old.
        for (std::size_t at; (at = scratch_msg.find(all.string())) != std::string::npos;)
            scratch_msg.replace(at, all.string().size(), one.string());
        EXPECT_EQ(scratch_msg, each_msg);
        EXPECT_EQ(database_dump(all / "to" / kStagingDatabase), database_dump(one / "to" / kStagingDatabase));
        if (c.target_there) {
            sql_db again;
            // The copy's own connection, kept idle.
            ASSERT_EQ(sql_open(again, all / "to" / kStagingDatabase, SQL_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX),
                      SQLITE_OK);
            // 2 is FULL and -2000 is about 2000 KiB, SQLite's usual defaults. Both belong to a
            // connection and not to the file, so a kept connection would carry a changed value on
            // to its next user.
            EXPECT_EQ(column0(again.get(), "PRAGMA synchronous"), std::vector<std::string>{"2"});
            EXPECT_EQ(column0(again.get(), "PRAGMA cache_size"), std::vector<std::string>{"-2000"});
        }
    }
    EXPECT_EQ(k, 5);
}

}  // namespace
