// The update of single problems on a small installed book: changed, removed,
// added and not-newer problems, the keys of every path of a problem in its
// own book, the edition, and the whole update undone by one failing step.
#include <gtest/gtest.h>

#include "main/database/database_test_support.h"
#include "main/database/problem_update.h"

namespace fs = std::filesystem;

namespace {

// A fresh pair of databases for one test: sys stands for the installed system database and stage
// for the unpacked update. rows and msg are the buffers every call in the test shares, so msg
// holds the text of the latest failure.
struct update : ::testing::Test {
    // Declared first because data and staging_folder are built from dir.root, and members are made
    // in this order. The test's name in the folder name keeps the tests apart.
    scratch_folder dir{"problem_update_" +
                       std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
    fs::path data = dir.root / "Data", staging_folder = dir.root / "staging";
    sql_db sys, stage;
    database_rows rows;
    std::string msg;

    // Each outcome has its own problem. 11 is installed with an older date than the update's, 13
    // with a later one (May against April), 12 carries DeleteFlag 1 and has no row in
    // QuestInfoNew, and 14 is not installed. Key OLD is used by 11 alone and key B exists only in
    // the update, so both the loss and the arrival of a key can be seen.
    void SetUp() override {
        use_built_catalogue();
        fs::create_directories(data);
        fs::create_directories(staging_folder);
        make_schema_database(sys, data, kSystemDatabase);
        make_schema_database(stage, staging_folder, kStagingDatabase);
        // Installed: book 01000001 (category 01) with three problems, and
        // book 01000002 (category 03) with its key K9 only.
        exec_sql(sys.get(),
                 "INSERT INTO BookInfo (BookID, CategoryCode, Edition, QuestCount) VALUES "
                 "('01000001', '01', '20120401', 3), ('01000002', '03', '20120401', 0);"
                 "INSERT INTO CategoryKeyTypeBSInfo VALUES ('K1', '01', '章', '1'), ('K1', '03', '章', '1');"
                 "INSERT INTO QuestInfo (QuestID, FolderName, QuestTitle, BookID, CategoryCode, UpdateDate) VALUES "
                 "('01000011', '01000001', 'old one', '01000001', '01', '2012/04/01'),"
                 "('01000012', '01000001', 'old two', '01000001', '01', '2012/04/01'),"
                 "('01000013', '01000001', 'newer', '01000001', '01', '2013/05/01');"
                 "INSERT INTO KeyInfo VALUES ('A', '01000001', 'K1', '章A', 1, ''), ('OLD', '01000001', 'K1', '旧', 2, ''),"
                 "('K9', '01000002', 'K1', '章9', 1, '');"
                 "INSERT INTO QuestKeyBSInfo VALUES ('01000011', 'OLD', '', '', '', '', ''),"
                 "('01000012', 'A', '', '', '', '', ''), ('01000013', 'A', '', '', '', '', '');"
                 "INSERT INTO ItemInfo (ItemID, QuestID) VALUES ('01000011_01', '01000011'), ('01000012_01', '01000012');"
                 "INSERT INTO FavoriteQuest VALUES ('01000012', '01000001', 'two', '', '20240101000000'),"
                 "('01000011', '01000001', 'one', '', '20240101000000');"
                 "INSERT INTO MakeQuestHistory VALUES ('01000012', '01000001', 1, 1, '20240101000000');");
        // The update: 11 changed (two paths, the second with a new key), 12
        // removed, 13 older than installed, 14 added in book 01000002.
        exec_sql(stage.get(),
                 "INSERT INTO QuestInfo (QuestID, FolderName, QuestTitle, BookID, CategoryCode, DeleteFlag, UpdateDate) "
                 "VALUES ('01000011', '01000001', 'one', '01000001', '01', 0, '2013/04/01'),"
                 "('01000012', '01000001', 'two', '01000001', '01', 1, '2013/04/01'),"
                 "('01000013', '01000001', 'three', '01000001', '01', 0, '2013/04/01'),"
                 "('01000014', '01000002', 'four', '01000002', '03', 0, '2013/04/01');"
                 "INSERT INTO QuestInfoNew (QuestID, FolderName, QuestTitle, BookID, CategoryCode, UpdateDate) VALUES "
                 "('01000011', '01000001', 'new one', '01000001', '01', '2013/04/01'),"
                 "('01000013', '01000001', 'new three', '01000001', '01', '2013/04/01'),"
                 "('01000014', '01000002', 'new four', '01000002', '03', '2013/04/01');"
                 "INSERT INTO CategoryKeyTypeBSInfo VALUES ('K1', '01', '章', '1'), ('K1', '03', '章', '1');"
                 "INSERT INTO KeyInfo VALUES ('A', '01000001', 'K1', '章A', 1, ''), ('B', '01000001', 'K1', '章B', 3, NULL),"
                 "('K9', '01000002', 'K1', '章9', 1, '');"
                 "INSERT INTO QuestKeyBSInfo VALUES ('01000011', 'A', '', '', '', '', ''),"
                 "('01000011', 'B', '', '', '', '', ''), ('01000014', 'K9', '', '', '', '', '');"
                 "INSERT INTO ItemInfo (ItemID, QuestID) VALUES ('01000011_01', '01000011'), ('01000011_02', '01000011');");
    }

    // Gives back the first column only, which is why the queries below join several columns with
    // ||.
    std::vector<std::string> sys_rows(const std::string& sql) { return column0(sys.get(), sql); }
    // Needs a transaction opened by the caller: the tests begin before it and commit or roll back
    // after it.
    int apply(std::vector<removed_problem>& removed) {
        return apply_problem_updates(sys.get(), stage.get(), rows, removed, {}, msg);
    }
};

// Book 01000001 goes from 3 problems to 2 (12 leaves, 13 stays) and takes the edition of the
// applied problem, not 13's later date. Book 01000002 goes from 0 to 1.
TEST_F(update, ProblemsAreChangedRemovedAddedOrLeft) {
    std::vector<removed_problem> removed;
    ASSERT_EQ(sql_begin(sys.get()), SQLITE_OK);
    // Asserted, as the comparisons below mean nothing after an update that failed.
    ASSERT_EQ(apply(removed), 0) << msg;
    ASSERT_EQ(sql_commit(sys.get()), SQLITE_OK);

    // The new titles come from the staged QuestInfoNew ("new one"), not from the staged QuestInfo
    // ("one"). 13 keeps "newer" although the update offers "new three".
    EXPECT_EQ(sys_rows("SELECT QuestID || ' ' || QuestTitle FROM QuestInfo ORDER BY 1"),
              (std::vector<std::string>{"01000011 new one", "01000013 newer", "01000014 new four"}));
    // Both paths of the changed problem, with their keys; the key only the
    // old path used is gone.
    EXPECT_EQ(sys_rows("SELECT QuestID || ChapterKeyID FROM QuestKeyBSInfo ORDER BY 1"),
              (std::vector<std::string>{"01000011A", "01000011B", "01000013A", "01000014K9"}));
    // Key B is staged with a NULL note and must arrive as one space, while A and K9 keep their
    // empty notes. quote() makes the two visible and keeps a NULL from turning the whole joined
    // text into NULL.
    EXPECT_EQ(sys_rows("SELECT BookID || KeyID || quote(KeyNote) FROM KeyInfo ORDER BY 1"),
              (std::vector<std::string>{"01000001A''", "01000001B' '", "01000002K9''"}));
    // Item 01000011_01 is in both databases and must appear once; the item of 12 is gone.
    EXPECT_EQ(sys_rows("SELECT ItemID FROM ItemInfo ORDER BY 1"),
              (std::vector<std::string>{"01000011_01", "01000011_02"}));
    // The removed problem's favourite and issues went; the others stay.
    EXPECT_EQ(sys_rows("SELECT QuestID FROM FavoriteQuest"), std::vector<std::string>{"01000011"});
    // The one history row belonged to 12.
    EXPECT_EQ(sys_rows("SELECT count(*) FROM MakeQuestHistory"), std::vector<std::string>{"0"});
    // Editions follow the problem dates; the problems are counted again.
    EXPECT_EQ(sys_rows("SELECT BookID || ' ' || Edition || ' ' || QuestCount FROM BookInfo ORDER BY 1"),
              (std::vector<std::string>{"01000001 20130401 2", "01000002 20130401 1"}));
    // The size is asserted first, since removed[0] on an empty list is undefined. Only 12 is
    // reported: changed and left problems are not.
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].id, "01000012");
    EXPECT_EQ(problem_date("2013/04/01"), "20130401");
    // The slashes are dropped and nothing is padded, so a one-digit month gives a shorter text.
    EXPECT_EQ(problem_date("2013/4"), "20134");
}

TEST_F(update, RemovedProblemsLoseTheirFiles) {
    for (const fs::path& base : {data, staging_folder}) {
        // The paths are handed to write relative to dir.root, for example
        // Data/01000001/01000012.vndat.
        dir.write(fs::relative(base / "01000001" / "01000012.vndat", dir.root), "x");
        dir.write(fs::relative(base / "01000001" / "Parts" / "01000012_D.vncab", dir.root), "x");
        dir.write(fs::relative(base / "01000001" / "01000011.vndat", dir.root), "kept");
    }
    // The second entry has a folder that is not eight digits; the checks below look at the files
    // of the first entry and at its neighbour.
    delete_removed_problem_files({{"01000012", "01000001"}, {"01000099", "../.."}}, {data, staging_folder});
    for (const fs::path& base : {data, staging_folder}) {
        EXPECT_FALSE(fs::exists(base / "01000001" / "01000012.vndat"));
        EXPECT_FALSE(fs::exists(base / "01000001" / "Parts" / "01000012_D.vncab"));
        // 11 shares the folder with 12, so this shows that files go by problem id and not by
        // folder.
        EXPECT_TRUE(fs::exists(base / "01000001" / "01000011.vndat"));
    }
}

// The trigger fires for problem 14 alone. abs() of the smallest 64-bit integer has no positive
// counterpart, so SQLite raises an overflow error and the insert fails while the other problems
// could still be written.
TEST_F(update, AFailingStepLeavesTheSystemDatabaseAsItWas) {
    // Folds the ids and titles of the whole table into one text, so that one comparison covers
    // every problem.
    const std::string all = "SELECT group_concat(QuestID || QuestTitle) FROM QuestInfo";
    const std::vector<std::string> before = sys_rows(all);
    // The added problem cannot be written.
    exec_sql(sys.get(),
             "CREATE TRIGGER no_insert BEFORE INSERT ON QuestInfo WHEN NEW.QuestID = '01000014' "
             "BEGIN SELECT abs(-9223372036854775808); END;");
    std::vector<removed_problem> removed;
    ASSERT_EQ(sql_begin(sys.get()), SQLITE_OK);
    EXPECT_EQ(apply(removed), -1);
    // The message must name the problem that failed.
    EXPECT_NE(msg.find("01000014"), std::string::npos) << msg;
    // Undoing is the caller's part: the rollback takes back whatever was written before the
    // failing insert.
    sql_rollback(sys.get());
    EXPECT_EQ(sys_rows(all), before);
    // The favourite of 12, which a finished update deletes, is still there.
    EXPECT_EQ(sys_rows("SELECT count(*) FROM FavoriteQuest"), std::vector<std::string>{"2"});

    // A row whose folder is not eight digits applies nothing at all.
    exec_sql(stage.get(), "UPDATE QuestInfo SET FolderName = '../../x' WHERE QuestID = '01000014';");
    // With the trigger gone, the second failure can come only from the folder name.
    exec_sql(sys.get(), "DROP TRIGGER no_insert;");
    ASSERT_EQ(sql_begin(sys.get()), SQLITE_OK);
    EXPECT_EQ(apply(removed), -1);
    EXPECT_NE(msg.find("eight digits"), std::string::npos) << msg;
    sql_rollback(sys.get());
    EXPECT_EQ(sys_rows(all), before);
}

// A book or database that is not there counts as 0, not as an error.
TEST_F(update, InstalledBooksAndProblemChecks) {
    EXPECT_EQ(ReadInstalledBook(rows, data, "01000001", msg), 1);
    // Row 0 holds the book just read: column 11 is its edition and column 1 its category, as
    // seeded in SetUp.
    EXPECT_EQ(rows[TABLE_BOOK_INFO].text(0, 11), "20120401");
    EXPECT_EQ(rows[TABLE_BOOK_INFO].text(0, 1), "01");
    EXPECT_EQ(ReadInstalledBook(rows, data, "01000009", msg), 0);
    EXPECT_EQ(ReadInstalledBook(rows, dir.root / "nowhere", "01000001", msg), 0);
    // 1 means installed with a date before the given one. The problem's own date gives 0, so the
    // comparison is strict, and a problem that is not installed gives 0 as well.
    EXPECT_EQ(CheckInstalledProblem(sys.get(), "01000011", "99999999", msg), 1);
    EXPECT_EQ(CheckInstalledProblem(sys.get(), "01000011", "2012/04/01", msg), 0);
    EXPECT_EQ(CheckInstalledProblem(sys.get(), "01000099", "99999999", msg), 0);
}

}  // namespace
