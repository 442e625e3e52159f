/*
 * Compares a database with a model: the schema file is run in an empty in-memory database, and the
 * objects of both are listed from sqlite_master. The checks come first (soundness, triggers and
 * views, journal mode, columns) and only collect the statements of missing objects. These then run
 * in one transaction, so either all of them are made or none. Objects the schema does not know are
 * left alone.
 */
#include "main/database/database_convert.h"

#include <map>
#include <vector>

#include "main/database/catalogue.h"
#include "main/database/openers.h"
#include "main/database/runner.h"
#include "main/database/table_rows.h"
#include "platform/files/file_io.h"

namespace fs = std::filesystem;

namespace {

struct schema_object {
    std::string type, name, sql;
};

// A failed query is told by an added object of the type "error", which sqlite_master does not use
// itself. The rowid order gives the objects as they were created, so a table comes before its
// indexes and the statements can be run in that order.
std::vector<schema_object> objects_of(sqlite3* db, std::string& msg) {
    std::vector<schema_object> out;
    if (sql_query(db, "SELECT type, name, ifnull(sql, '') FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY rowid",
                  {},
                  [&](const sql_row& r) {
                      out.push_back({std::string(r.text(0)), std::string(r.text(1)), std::string(r.text(2))});
                      return SQL_NEXT_ROW;
                  },
                  msg) < 0)
        out.push_back({"error", "", ""});
    return out;
}

// A table's columns as the comparison sees them: name, declared type, NOT
// NULL, key position and whether the column is generated.
std::string columns_of(sqlite3* db, const std::string& table, std::string& msg) {
    std::string out;
    sql_query(db, "SELECT name, upper(type), \"notnull\", pk, hidden FROM pragma_table_xinfo(?)", {sql_text(table)},
              [&](const sql_row& r) {
                  for (int i = 0; i < 5; ++i) {
                      // The separator keeps neighbouring fields apart: without it "ab" and "c"
                      // would compare equal to "a" and "bc". The rows are joined in column order,
                      // so the same columns in another order count as different.
                      out.append(r.text(i));
                      out += '\x1f';
                  }
                  out += '\n';
                  return SQL_NEXT_ROW;
              },
              msg);
    return out;
}

// Returns the 0 that run_database_convert gives for a failure, so a check can set its message and
// leave in one statement.
int fail(std::string& msg, const std::string& why) {
    msg = why;
    return 0;
}

}  // namespace

int run_database_convert(const fs::path& database, std::string& msg) {
    fs::path program;
    if (GetProgramFolder(program) != 0) return fail(msg, "The program's schema cannot be read");
    return run_database_convert(database, program / "etc" / "schema.sql", msg);
}

int run_database_convert(const fs::path& database, const fs::path& schema_file, std::string& msg) {
    if (path_kind_nofollow(database) != PATH_FILE) return fail(msg, "\"" + database.string() + "\" is not a file");
    std::string schema;
    if (read_file_nofollow(schema_file, schema, msg) != 0) return fail(msg, "The program's schema cannot be read");

    sqlite3* model = nullptr;
    sqlite3_open_v2(":memory:", &model, SQLITE_OPEN_READWRITE, nullptr);
    // Closes the model on every way out of the function; sqlite3_close accepts a null handle.
    struct closer {
        sqlite3* db;
        ~closer() { sqlite3_close(db); }
    } close_model{model};
    if (sqlite3_exec(model, schema.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(msg, std::string("The program's schema does not run: ") + sqlite3_errmsg(model));

    sql_db db;
    if (sql_open(db, database, SQL_OPEN_READWRITE) != SQLITE_OK)
        return fail(msg, "\"" + database.string() + "\" cannot be opened");
    // The quick check answers "ok" for a sound database; any other text is added to the message,
    // and an empty one is refused as well.
    const std::string check = database_quick_check(db.get());
    if (check != "ok")
        return fail(msg, "\"" + database.string() + "\" is damaged" + (check.empty() ? "" : ": " + check));

    std::map<std::string, schema_object> present;
    for (const schema_object& o : objects_of(db.get(), msg)) {
        if (o.type == "error") return fail(msg, "The schema of \"" + database.string() + "\" cannot be read");
        if (o.type == "trigger" || o.type == "view")
            return fail(msg, "\"" + database.string() + "\" holds the " + o.type + " \"" + o.name + "\"");
        // Triggers and views never get here, so the map holds only tables and indexes, whose names
        // SQLite keeps distinct within a database.
        present[o.name] = o;
    }
    // The program keeps its databases in the rollback-journal mode, so the
    // database file alone holds every committed row.
    std::string mode;
    sql_query(db.get(), "PRAGMA journal_mode = DELETE", {},
              [&](const sql_row& r) {
                  mode = r.text(0);
                  return SQL_STOP;
              },
              msg);
    if (mode != "delete") return fail(msg, "\"" + database.string() + "\" cannot leave its journal mode");

    std::vector<std::string> creates;
    // The walk goes over the model's objects: one that is absent is noted for making, one of
    // another type is refused, and a table present on both sides must have equal columns.
    for (const schema_object& o : objects_of(model, msg)) {
        const auto it = present.find(o.name);
        if (it == present.end()) {
            creates.push_back(o.sql);
        } else if (it->second.type != o.type) {
            return fail(msg, "\"" + o.name + "\" of \"" + database.string() + "\" is not a " + o.type);
        } else if (o.type == "table" && columns_of(db.get(), o.name, msg) != columns_of(model, o.name, msg)) {
            return fail(msg, "The table \"" + o.name + "\" of \"" + database.string() + "\" has other columns");
        }
    }
    // Nothing is missing, so no transaction is opened.
    if (creates.empty()) return 1;
    // SQLite's CREATE statements obey transactions: when the third fails, the rollback also takes
    // back the first two.
    if (sql_begin(db.get()) != SQLITE_OK) return fail(msg, sqlite3_errmsg(db.get()));
    for (const std::string& sql : creates)
        if (sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            // The message is taken before the rollback, which is a statement on the same
            // connection and would replace it.
            msg = sqlite3_errmsg(db.get());
            sql_rollback(db.get());
            return 0;
        }
    // A commit that fails, for instance because another connection is reading, can leave the
    // transaction open, hence the rollback.
    if (sql_commit(db.get()) != SQLITE_OK) {
        msg = sqlite3_errmsg(db.get());
        sql_rollback(db.get());
        return 0;
    }
    return 1;
}

int run_database_convert(const fs::path& database) {
    std::string msg;
    return run_database_convert(database, msg);
}
