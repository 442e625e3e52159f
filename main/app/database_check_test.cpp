#include "main/app/database_check.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

TEST(DatabaseConvert, TheSystemDatabaseMustHoldTheSchemasTables) {
    char t[] = "/tmp/db-check-XXXXXX";
    const fs::path dir = ::mkdtemp(t);
    const fs::path schema = fs::path(VARNO_SOURCE_DIR) / "resources" / "database" / "schema.sql";
    std::ifstream in(schema);
    const std::string sql((std::istreambuf_iterator<char>(in)), {});
    // A database made from the schema passes; one without a table, or no
    // database at all, does not.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "good.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(run_database_convert(dir / "good.db", schema), 1);
    ASSERT_EQ(sqlite3_open((dir / "partial.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE other (a)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(run_database_convert(dir / "partial.db", schema), 0);
    std::ofstream(dir / "text.db") << "not a database";
    EXPECT_EQ(run_database_convert(dir / "text.db", schema), 0);
    EXPECT_EQ(run_database_convert(dir / "good.db", dir / "missing.sql"), 0);
    fs::remove_all(dir);
}
