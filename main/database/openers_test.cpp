#include <gtest/gtest.h>

#include "main/database/database_test_support.h"
#include "main/database/install_media.h"

namespace fs = std::filesystem;

namespace {

TEST(Openers, CreateOrRequireTheSystemDatabase) {
    scratch_folder dir("openers");
    const fs::path folder = dir.root / "データ";
    fs::create_directory(folder);
    sql_db db;
    EXPECT_NE(OpenSystemDatabaseEx(db, folder, SQL_OPEN_READWRITE), SQLITE_OK);
    EXPECT_FALSE(db);
    EXPECT_FALSE(fs::exists(folder / "varnoSystem.db"));
    EXPECT_EQ(OpenSystemDatabase(db, folder), SQLITE_OK);
    EXPECT_TRUE(db);
    EXPECT_TRUE(fs::exists(folder / "varnoSystem.db"));  // the Japanese folder name reaches SQLite as UTF-8
    db.close();
    EXPECT_EQ(OpenSystemDatabaseEx(db, folder, SQL_OPEN_READONLY), SQLITE_OK);
    std::string msg;
    EXPECT_NE(sql_change(db.get(), "CREATE TABLE t (a)", {}, msg), SQLITE_OK);  // read-only
    EXPECT_EQ(OpenDatabase(db, folder, "01000001.db"), SQLITE_OK);
    EXPECT_EQ(OpenDatabase(db, folder, "../escape.db"), SQLITE_CANTOPEN);
    EXPECT_FALSE(db);
    EXPECT_FALSE(fs::exists(dir.root / "escape.db"));
}

TEST(Runner, QueriesChangesAndTheirFailures) {
    scratch_folder dir("runner");
    sql_db db;
    ASSERT_EQ(OpenDatabase(db, dir.root, "t.db"), SQLITE_OK);
    std::string msg;
    ASSERT_EQ(sql_change(db.get(), "CREATE TABLE t (k TEXT PRIMARY KEY, v INTEGER)", {}, msg), 0) << msg;
    EXPECT_EQ(sql_change(db.get(), "INSERT INTO t VALUES (?, ?)", {sql_text("a'b"), sql_int(7)}, msg), 0);
    EXPECT_EQ(sql_change(db.get(), "INSERT INTO t VALUES (?, ?)", {sql_text("a'b"), sql_int(8)}, msg), SQLITE_CONSTRAINT);
    EXPECT_EQ(sql_change(db.get(), "INSERT INTO t VALUES (?, ?)", {sql_text("n"), sql_value(sql_null{})}, msg), 0);
    EXPECT_EQ(sql_change(db.get(), "INSERT INTO t VALUES (?, ?)", {sql_text("only one")}, msg), SQLITE_RANGE);
    EXPECT_EQ(sql_change(db.get(), "", {}, msg), 0);  // an empty change does nothing
    EXPECT_EQ(sql_change(db.get(), "", {sql_text("x")}, msg), SQLITE_MISUSE);
    std::vector<std::string> seen;
    EXPECT_EQ(sql_query(db.get(), "SELECT k, v FROM t ORDER BY k", {},
                        [&](const sql_row& r) {
                            seen.push_back(std::string(r.text(0)) + "=" + r.text_or(1, " ") + "/" +
                                           std::to_string(r.integer(1)));
                            return SQL_NEXT_ROW;
                        },
                        msg),
              2);
    EXPECT_EQ(seen, (std::vector<std::string>{"a'b=7/7", "n= /0"}));
    EXPECT_EQ(sql_query(db.get(), "SELECT k FROM t", {}, [](const sql_row&) { return SQL_STOP; }, msg), 1);
    EXPECT_EQ(sql_query(db.get(), "SELECT nothing FROM nowhere", {}, nullptr, msg), -1);
    EXPECT_FALSE(msg.empty());
    EXPECT_EQ(sql_query(db.get(), "", {}, nullptr, msg), -1);
    EXPECT_EQ(sql_query(nullptr, "SELECT 1", {}, nullptr, msg), -1);
    // A group of changes succeeds together or not at all.
    ASSERT_EQ(sql_begin(db.get()), 0);
    EXPECT_EQ(sql_change(db.get(), "DELETE FROM t", {}, msg), 0);
    ASSERT_EQ(sql_rollback(db.get()), 0);
    EXPECT_EQ(sql_query(db.get(), "SELECT k FROM t", {}, nullptr, msg), 2);
}

TEST(InstallMedia, TheFirstMountedDisc) {
    EXPECT_EQ(first_disc_mount("/dev/sda1 / ext4 rw 0 0\n/dev/sr0 /media/teacher/VARNO\\040CD iso9660 ro 0 0\n"
                               "/dev/sr1 /media/other udf ro 0 0\n"),
              fs::path("/media/teacher/VARNO CD"));
    EXPECT_EQ(first_disc_mount("/dev/sr1 /media/dvd udf ro 0 0"), fs::path("/media/dvd"));
    EXPECT_EQ(first_disc_mount("/dev/sda1 / ext4 rw 0 0\nproc /proc proc rw 0 0\n"), fs::path());
    EXPECT_EQ(first_disc_mount(""), fs::path());
}

TEST(InstallMedia, SubFolderSearchIsPreOrderAndSkipsFiles) {
    scratch_folder dir("install_media");
    dir.write("a/x/VARNO/data/1.vnpkg", "p");
    dir.write("b/VARNO/data/2.vnpkg", "p");
    dir.write("0/VARNO", "a file of the name");
    EXPECT_EQ(FindSubfolderByName(dir.root, "VARNO"), dir.root / "a/x/VARNO");
    EXPECT_EQ(FindSubfolderByName(dir.root / "b", "VARNO"), dir.root / "b/VARNO");
    EXPECT_EQ(FindSubfolderByName(dir.root, "varno"), fs::path());
    EXPECT_EQ(FindSubfolderByName(dir.root / "none", "VARNO"), fs::path());
}

TEST(InstallMedia, MountedVolumesAreTheRootsSubFoldersInOrder) {
    scratch_folder dir("install_volumes");
    dir.write("media/teacher/USB/x", "f");
    dir.write("media/teacher/CD/VARNO/data/1.vnpkg", "p");
    dir.write("media/teacher/file", "not a volume");
    dir.write("mnt/disc/x", "f");
    fs::create_directory_symlink(dir.root / "mnt/disc", dir.root / "media/teacher/link");
    EXPECT_EQ(mounted_volumes({dir.root / "media/teacher", dir.root / "gone", dir.root / "mnt"}),
              (std::vector<fs::path>{dir.root / "media/teacher/CD", dir.root / "media/teacher/USB", dir.root / "mnt/disc"}));
    EXPECT_TRUE(mounted_volumes({}).empty());
}

}  // namespace

namespace {

TEST(Openers, AnIdleConnectionServesOnlyTheUnchangedFile) {
    scratch_folder dir("openers_idle");
    std::string msg;
    sqlite3* first = nullptr;
    {
        sql_db db;
        ASSERT_EQ(OpenSystemDatabase(db, dir.root), SQLITE_OK);
        ASSERT_EQ(sql_change(db.get(), "CREATE TABLE t (a)", {}, msg), 0) << msg;
        first = db.get();
    }
    {
        sql_db db;  // the same file, unchanged: the same connection again
        ASSERT_EQ(OpenSystemDatabase(db, dir.root), SQLITE_OK);
        EXPECT_EQ(db.get(), first);
        EXPECT_EQ(sql_change(db.get(), "INSERT INTO t VALUES (1)", {}, msg), 0);
        sql_db other;  // a second open while the first is in use gets its own
        ASSERT_EQ(OpenSystemDatabase(other, dir.root), SQLITE_OK);
        EXPECT_NE(other.get(), db.get());
    }
    // Another program replaces the file: a fresh connection reads the new one.
    {
        sql_db db;
        ASSERT_EQ(OpenDatabase(db, dir.root, "replacement.db"), SQLITE_OK);
        ASSERT_EQ(sql_change(db.get(), "CREATE TABLE r (b)", {}, msg), 0);
    }
    fs::rename(dir.root / "replacement.db", dir.root / "varnoSystem.db");
    {
        sql_db db;
        ASSERT_EQ(OpenSystemDatabase(db, dir.root), SQLITE_OK);
        EXPECT_EQ(sql_query(db.get(), "SELECT * FROM r", {}, nullptr, msg), 0) << msg;
        EXPECT_EQ(sql_query(db.get(), "SELECT * FROM t", {}, nullptr, msg), -1);
    }
    // A deleted file is not read through its idle connection.
    fs::remove(dir.root / "varnoSystem.db");
    {
        sql_db db;
        EXPECT_NE(OpenSystemDatabaseEx(db, dir.root, SQL_OPEN_READWRITE), SQLITE_OK);
    }
    // A connection left inside a transaction is not kept.
    {
        sql_db db;
        ASSERT_EQ(OpenDatabase(db, dir.root, "tx.db"), SQLITE_OK);
        ASSERT_EQ(sql_begin(db.get()), 0);
        ASSERT_EQ(sql_change(db.get(), "CREATE TABLE u (c)", {}, msg), 0);
        first = db.get();
    }
    {
        sql_db db;
        ASSERT_EQ(OpenDatabase(db, dir.root, "tx.db"), SQLITE_OK);
        EXPECT_EQ(sql_query(db.get(), "SELECT * FROM u", {}, nullptr, msg), -1);  // rolled back with the close
    }
    sql_close_idle_connections();
}

}  // namespace
