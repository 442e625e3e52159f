// Databases for the statement tests: a fresh database made from the shipped
// schema in a scratch folder, with the shipped catalogue of the build's
// program folder.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>
#include <string>

#include "main/database/catalogue.h"
#include "main/database/openers.h"
#include "main/database/runner.h"
#include "platform/files/files_test_support.h"
#include "platform/files/user_folders.h"

inline std::string schema_text() {
    std::ifstream in(std::string(VARNO_SOURCE_DIR) + "/resources/database/schema.sql");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes the database file from the schema and opens it read-write.
inline void make_schema_database(sql_db& db, const std::filesystem::path& folder, const std::string& file) {
    ASSERT_EQ(OpenDatabase(db, folder, file), SQLITE_OK);
    char* err = nullptr;
    // One transaction: one write to the disk rather than one per table.
    const std::string sql = "BEGIN;" + schema_text() + "COMMIT;";
    ASSERT_EQ(sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
}

// The shipped catalogue of the build for the statement users of the test.
inline void use_built_catalogue() {
    set_program_folder(std::filesystem::path(VARNO_BINARY_DIR) / "bin");
    set_sql_settings({});
}

// Runs SQL that needs no values (test set-up).
inline void exec_sql(sqlite3* db, const std::string& sql) {
    char* err = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "") << "\n" << sql;
}

// The first column of every row of a query as texts.
inline std::vector<std::string> column0(sqlite3* db, std::string_view sql, std::initializer_list<sql_value> values = {},
                                        std::initializer_list<std::string_view> fragments = {}) {
    std::vector<std::string> out;
    std::string filled, msg;
    EXPECT_EQ(sql_fill(filled, sql, fragments, msg), 0) << msg;
    EXPECT_GE(sql_query(db, filled, values,
                        [&](const sql_row& r) {
                            out.emplace_back(r.text(0));
                            return SQL_NEXT_ROW;
                        },
                        msg),
              0)
        << msg;
    return out;
}
