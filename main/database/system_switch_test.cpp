// The switch of the finished staging database into the system database's
// place: moved where it is settled, copied otherwise, and either way the
// same system database as the copy leaves.
#include "main/database/system_switch.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "main/database/install_test_support.h"
#include "platform/files/files_test_support.h"

namespace fs = std::filesystem;

namespace {

void exec_on(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

mode_t mode_of(const fs::path& file) {
    struct stat st{};
    ::stat(file.c_str(), &st);
    return st.st_mode & 07777;
}

std::string pragma(const fs::path& file, const std::string& name) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, ("PRAGMA " + name).c_str(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            out += reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) + std::string(";");
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

TEST(SystemSwitch, AMovedStagingDatabaseIsTheSystemDatabaseTheCopyMakes) {
    scratch_folder dir("system_switch");
    struct one_case {
        const char* what;
        std::function<void(const fs::path&)> make;  // the staging database's oddities
        bool live_before;                           // a system database to replace
        bool moved;                                 // when this process may write it
    } cases[] = {
        {"a settled staging database", [](const fs::path&) {}, false, true},
        {"over a system database", [](const fs::path&) {}, true, true},
        {"unpacked read-only", [](const fs::path& f) { fs::permissions(f, fs::perms(0444)); }, false, true},
        {"a journal beside it",
         [](const fs::path& f) {
             fs::path j = f;
             j += "-journal";
             std::ofstream(j) << "";
         },
         true, false},
        {"in write-ahead-log mode", [](const fs::path& f) { exec_on(f, "PRAGMA journal_mode = WAL;"); }, false,
         false},
    };
    int n = 0;
    for (const one_case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<bool, std::string> dumps, modes, versions;
        for (bool move : {false, true}) {
            const fs::path at = dir.root / (std::to_string(n) + (move ? "m" : "c"));
            const fs::path data = at / "Data", staging = at / "work" / "staging.db";
            fs::create_directories(data);
            fs::create_directories(staging.parent_path());
            exec_on(staging,
                    "CREATE TABLE Problem(id TEXT PRIMARY KEY, title TEXT); CREATE INDEX ByTitle ON Problem(title);"
                    "INSERT INTO Problem VALUES ('01', '絶対値'), ('02', '二次関数'); PRAGMA user_version = 7;");
            if (c.live_before) exec_on(data / "varnoSystem.db", "CREATE TABLE Old(a); INSERT INTO Old VALUES (1);");
            c.make(staging);
            // A staging database this process may not write is copied: the
            // move makes it durable through a descriptor opened for writing.
            // Root may write a read-only file, a teacher may not.
            const bool writable = ::access(staging.c_str(), W_OK) == 0;
            sql_close_idle_connections();
            std::string msg;
            ASSERT_EQ(switch_system_database(staging, data, msg, move), 0) << msg;
            // Nothing but the system database is left beside it.
            std::vector<std::string> names;
            for (const auto& e : fs::directory_iterator(data))
                names.push_back(e.path().filename().string());
            EXPECT_EQ(names, std::vector<std::string>{"varnoSystem.db"});
            const fs::path live = data / "varnoSystem.db";
            dumps[move] = database_dump(live);
            modes[move] = std::to_string(mode_of(live));
            versions[move] = pragma(live, "user_version") + pragma(live, "journal_mode");
            EXPECT_EQ(pragma(live, "integrity_check"), "ok;");
            EXPECT_EQ(fs::exists(staging), !(move && c.moved && writable));
        }
        ++n;
        EXPECT_EQ(dumps[true], dumps[false]);
        EXPECT_NE(dumps[true].find("絶対値"), std::string::npos);
        EXPECT_EQ(modes[true], modes[false]);
        EXPECT_EQ(versions[true], versions[false]);
    }
}

}  // namespace
