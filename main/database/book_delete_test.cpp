// Deleting installed books and their issue history on a small system
// database with two books.
#include <gtest/gtest.h>

#include "main/database/book_delete.h"
#include "main/database/data_area_lock.h"
#include "main/database/database_test_support.h"
#include "main/document/files/data_root.h"

namespace fs = std::filesystem;

namespace {

struct deletion : ::testing::Test {
    scratch_folder dir{"book_delete_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
    fs::path root = dir.root, data = data_folder_of(dir.root);
    sql_db db;
    std::string msg;
    const std::vector<PackageRecord> both{{"01000001", "一", "20120401", "", ""}, {"01000002", "二", "20120401", "", ""}};

    void SetUp() override {
        use_built_catalogue();
        fs::create_directories(data);
        make_schema_database(db, data, kSystemDatabase);
        for (const char* book : {"01000001", "01000002"}) {
            const std::string b = book, q1 = b.substr(0, 4) + b.substr(7) + "011", q2 = b.substr(0, 4) + b.substr(7) + "012";
            exec_sql(db.get(), "INSERT INTO BookInfo (BookID, BookName) VALUES ('" + b + "', 'b');"
                               "INSERT INTO KeyInfo (KeyID, BookID) VALUES ('k', '" + b + "');"
                               "INSERT INTO QuestInfo (QuestID, FolderName) VALUES ('" + q1 + "', '" + b + "'), ('" +
                                   q2 + "', '" + b + "');"
                               "INSERT INTO QuestKeyBSInfo (QuestID, ChapterKeyID) VALUES ('" + q1 + "', 'k'), ('" +
                                   q2 + "', 'k');"
                               "INSERT INTO ItemInfo (ItemID, QuestID) VALUES ('" + q1 + "_01', '" + q1 + "');"
                               "INSERT INTO MakeQuestHistory VALUES ('" + q1 + "', '" + b + "', 1, 1, '20240101000000');");
            dir.write(fs::relative(data / book / (q1 + ".vndat"), dir.root), "x");
        }
    }
    std::string counts() {
        return column0(db.get(), "SELECT (SELECT count(*) FROM BookInfo) || (SELECT count(*) FROM KeyInfo) || "
                                 "(SELECT count(*) FROM QuestInfo) || (SELECT count(*) FROM QuestKeyBSInfo) || "
                                 "(SELECT count(*) FROM ItemInfo) || (SELECT count(*) FROM MakeQuestHistory)")[0];
    }
};

TEST_F(deletion, BooksGoWithTheirRowsAndFolders) {
    std::vector<std::string> ids;
    ASSERT_TRUE(CollectBookProblemIds(data, "01000001", ids, msg));
    EXPECT_EQ(ids, (std::vector<std::string>{"01001011", "01001012"}));
    std::vector<int> progress;
    manage_callbacks cb;
    cb.progress = [&](int p) { progress.push_back(p); };
    manage_result r;
    EXPECT_EQ(OnDeleteBooks(root, both, cb, r), 0) << r.detail;
    EXPECT_EQ(r.closing.number, 167);
    EXPECT_TRUE(r.database_changed);
    EXPECT_EQ(counts(), "000000");
    EXPECT_FALSE(fs::exists(data / "01000001"));
    EXPECT_FALSE(fs::exists(data / "01000002"));
    EXPECT_EQ(progress.front(), 1);
    EXPECT_EQ(progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
}

TEST_F(deletion, AFailingProblemKeepsTheWholeBook) {
    exec_sql(db.get(), "CREATE TRIGGER keep BEFORE DELETE ON QuestKeyBSInfo WHEN OLD.QuestID = '01001012' "
                       "BEGIN SELECT RAISE(ABORT, 'kept'); END;");
    manage_result r;
    EXPECT_EQ(OnDeleteBooks(root, both, {}, r), -1);
    EXPECT_EQ(r.closing.number, 154);
    EXPECT_EQ(r.shown.size(), 1u);  // no M0167
    EXPECT_NE(r.detail.find("DL1060_008"), std::string::npos) << r.detail;
    EXPECT_EQ(counts(), "224422");
    EXPECT_TRUE(fs::exists(data / "01000001" / "01001011.vndat"));
}

TEST_F(deletion, OtherInstancesOrAHeldDataAreaRefuse) {
    manage_callbacks cb;
    cb.other_instances = [] { return true; };
    manage_result r;
    EXPECT_EQ(OnDeleteBooks(root, both, cb, r), -1);
    EXPECT_EQ(r.closing.number, 362);
    file_lock held;
    ASSERT_EQ(lock_data_area(held, data, msg), 0) << msg;
    EXPECT_EQ(OnDeleteBooks(root, both, {}, r), -1);
    EXPECT_EQ(r.closing.number, 362);
    EXPECT_EQ(counts(), "224422");
    // An id that would name another folder deletes nothing.
    EXPECT_FALSE(DeleteBookRows(data, "../01000001", {}, msg));
}

TEST_F(deletion, HistoryGoesPerBook) {
    std::vector<history_record> h;
    ASSERT_EQ(LoadIssueHistory(data, h, msg), 2);
    EXPECT_EQ(h[0].book_id, "01000001");
    ASSERT_TRUE(DeleteBookHistory(data, "01000001", msg)) << msg;
    EXPECT_EQ(column0(db.get(), "SELECT BookID FROM MakeQuestHistory"), std::vector<std::string>{"01000002"});
    ASSERT_EQ(LoadIssueHistory(data, h, msg), 1);
    EXPECT_EQ(h[0].book_id, "01000002");
    EXPECT_EQ(LoadIssueHistory(dir.root / "nowhere", h, msg), -1);
    EXPECT_FALSE(DeleteBookHistory(dir.root / "nowhere", "01000001", msg));
    EXPECT_EQ(msg, "[M0079] データベースにアクセスできません。");
}

}  // namespace
