// Bringing databases to the program's schema: what is made, and what is
// refused with the database left as it was.
#include <gtest/gtest.h>

#include "main/database/database_convert.h"
#include "main/database/database_test_support.h"

namespace fs = std::filesystem;

namespace {

// Each test works in a scratch folder named after itself, so tests running side by side do not
// share a database file.
struct convert : ::testing::Test {
    scratch_folder dir{"database_convert_" +
                       std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
    fs::path file = dir.root / "varnoSystem.db";
    std::string msg;
    void SetUp() override { use_built_catalogue(); }
    // Builds the schema's database and alters it with the SQL given. The connection and the idle
    // ones are closed at the end, before the file is converted, compared or removed.
    void make(const std::string& extra) {
        sql_db db;
        make_schema_database(db, dir.root, "varnoSystem.db");
        if (!extra.empty()) exec_sql(db.get(), extra);
        db.close();
        sql_close_idle_connections();
    }
};

TEST_F(convert, MissingTablesAndIndexesAreMadeEmpty) {
    // SQLite drops a table's indexes with it, so ItemInfo_Quest is dropped by itself to cover an
    // index missing from a table that is present.
    make("DROP TABLE ConvertTitle; DROP TABLE QuestInfoNew; DROP INDEX ItemInfo_Quest;"
         "INSERT INTO BookInfo (BookID) VALUES ('01000001');"
         "CREATE TABLE Extra (x);");
    EXPECT_EQ(run_database_convert(file, msg), 1) << msg;
    sql_db db;
    ASSERT_EQ(sql_open(db, file, SQL_OPEN_READONLY), SQLITE_OK);
    // Four names are expected: the three that were dropped, and Extra, which the schema does not
    // know and the conversion leaves in place.
    EXPECT_EQ(column0(db.get(), "SELECT count(*) FROM sqlite_master WHERE name IN "
                                "('ConvertTitle', 'QuestInfoNew', 'ItemInfo_Quest', 'Extra')"),
              std::vector<std::string>{"4"});
    EXPECT_EQ(column0(db.get(), "SELECT BookID FROM BookInfo"), std::vector<std::string>{"01000001"});
    // A database of the schema as it stands converts to itself.
    db.close();
    EXPECT_EQ(run_database_convert(file, msg), 1) << msg;
}

TEST_F(convert, UnsoundDatabasesAreRefusedUnchanged) {
    // The first two cases differ in the number of columns and in type and key. The last puts a
    // view in a table's place, which is refused for being a view before any names are compared.
    const std::pair<std::string, const char*> cases[] = {
        {"DROP TABLE TypeInfo; CREATE TABLE TypeInfo (KindCode TEXT, KindName TEXT, Extra TEXT);", "other columns"},
        {"DROP TABLE TypeInfo; CREATE TABLE TypeInfo (KindCode INTEGER PRIMARY KEY, KindName TEXT);",
         "other columns"},
        {"CREATE TRIGGER t AFTER INSERT ON QuestInfo BEGIN DELETE FROM MydbQuest; END;", "trigger"},
        {"CREATE VIEW v AS SELECT * FROM QuestInfo;", "view"},
        {"DROP TABLE GradeInfo; CREATE VIEW GradeInfo AS SELECT 1 AS GradeCode, 2 AS GradeName;", "view"},
    };
    for (const auto& [sql, why] : cases) {
        fs::remove(file);
        // Every case also lacks ConvertTitle, so a conversion that made tables before it had
        // finished checking would change the file's bytes.
        make(sql + " DROP TABLE ConvertTitle;");
        const std::string before = file_bytes(file);
        EXPECT_EQ(run_database_convert(file, msg), 0) << why;
        EXPECT_NE(msg.find(why), std::string::npos) << msg;
        EXPECT_EQ(file_bytes(file), before) << why;
    }
    // A page of "x" lacks the header of an SQLite file.
    dir.write("noise.db", std::string(4096, 'x'));
    EXPECT_EQ(run_database_convert(dir.root / "noise.db", msg), 0);
    EXPECT_EQ(run_database_convert(dir.root / "absent.db", msg), 0);
    // Opening a missing path must not create an empty database there.
    EXPECT_FALSE(fs::exists(dir.root / "absent.db"));
}

TEST_F(convert, AWriteAheadLogDatabaseComesBackToItsJournal) {
    // The write-ahead mode is recorded in the file itself and outlasts the connection, so the
    // conversion meets it on opening; the new connection below likewise reads the mode the file
    // was left in.
    make("PRAGMA journal_mode = WAL;");
    EXPECT_EQ(run_database_convert(file, msg), 1) << msg;
    sql_db db;
    ASSERT_EQ(sql_open(db, file, SQL_OPEN_READONLY), SQLITE_OK);
    EXPECT_EQ(column0(db.get(), "PRAGMA journal_mode"), std::vector<std::string>{"delete"});
}

}  // namespace
