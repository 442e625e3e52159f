/*
 * Prepares the teacher's tables of a staging database against the rows the program ships. Both
 * entry points build the shipped rows in an in-memory database, attach the staging file as
 * "target" and gather the statements for the tables in kTeacherTables into one text. That text
 * runs in a single transaction, so a failure in one table leaves the others unchanged too. One
 * entry point removes rows from the target, the other adds the shipped ones.
 */
#include "main/database/teacher_tables.h"

#include <vector>

#include "main/database/catalogue.h"
#include "main/database/openers.h"
#include "main/database/table_copy.h"
#include "platform/files/file_io.h"

namespace fs = std::filesystem;

namespace {

// The quoted name of an identifier the program itself names.
std::string sql_name(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

// Runs a text of several statements, stopping at the first error. SQLite allocates the error text
// and the caller frees it, which is harmless when there is none.
int exec(sqlite3* db, const std::string& sql, std::string& msg) {
    char* err = nullptr;
    const int r = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    if (r != SQLITE_OK) msg = err ? err : sqlite3_errstr(r);
    sqlite3_free(err);
    return r == SQLITE_OK ? 0 : -1;
}

// A table's written columns (the generated ones left out) and its key.
struct table_columns {
    std::vector<std::string> all, key;
};

table_columns teacher_tables_columns_of(sqlite3* db, const std::string& table, std::string& msg) {
    table_columns out;
    sql_query(
        db, "SELECT name, pk FROM pragma_table_xinfo(?) WHERE hidden = 0 ORDER BY cid", {sql_text(table)},
        [&](const sql_row& r) {
            out.all.push_back(sql_name(r.text(0)));
            // pk is the column's position in the primary key, counted from 1, and 0 outside it. A
            // table without a declared key leaves key empty.
            if (r.integer(1) > 0) out.key.push_back(sql_name(r.text(0)));
            return SQL_NEXT_ROW;
        },
        msg);
    return out;
}

// "a.c IS b.c AND ..." over the columns.
std::string same(const std::vector<std::string>& columns, const char* a, const char* b) {
    // IS treats two NULLs as equal and never yields NULL itself, so the condition can also be put
    // under NOT; with = a NULL column would make both forms unknown. No columns give "0", which
    // matches no row.
    std::string out;
    for (const std::string& c : columns)
        out += (out.empty() ? "" : " AND ") + std::string(a) + "." + c + " IS " + b + "." + c;
    return out.empty() ? "0" : out;
}

std::string list(const std::vector<std::string>& columns) {
    std::string out;
    for (const std::string& c : columns)
        out += (out.empty() ? "" : ", ") + c;
    return out;
}

// A connection whose main database holds the program's shipped rows (made
// in memory from its schema and template rows), with the staging database
// attached as "target".
class shipped_rows {
  public:
    ~shipped_rows() { sqlite3_close(db_); }
    int open(const fs::path& staging, std::string& msg) {
        fs::path program;
        std::string schema, rows;
        if (GetProgramFolder(program) != 0 ||
            read_file_nofollow(program / "etc" / "schema.sql", schema, msg) != 0 ||
            read_file_nofollow(program / "etc" / "template_rows.sql", rows, msg) != 0) {
            msg = "The program's template rows cannot be read";
            return -1;
        }
        // Opened without SQLITE_OPEN_CREATE, so attaching an absent file later fails instead of
        // making an empty one.
        sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE, nullptr);
        if (exec(db_, schema, msg) != 0 || exec(db_, rows, msg) != 0) {
            msg = "The program's template rows do not run: " + msg;
            return -1;
        }
        sql_close_idle_connections();
        return attach(staging, "target", msg);
    }
    int attach(const fs::path& file, const char* as, std::string& msg) {
        if (sql_change(db_, std::string("ATTACH ? AS ") + as, {sql_text(file.string())}, msg) != SQLITE_OK) {
            msg = "\"" + file.string() + "\" cannot be opened: " + msg;
            return -1;
        }
        return 0;
    }
    // A schema name cannot be bound as a value, so it is joined into the text, while the table's
    // name is bound.
    bool has(const char* schema, const std::string& table) {
        std::string msg;
        return sql_query(db_,
                         std::string("SELECT 1 FROM ") + schema +
                             ".sqlite_master WHERE type = 'table' AND name = ?",
                         {sql_text(table)}, {}, msg) > 0;
    }
    // Runs the statements in one transaction on the attached databases.
    int run(const std::string& sql, std::string& msg) {
        // Each statement in sql must end in a semicolon, since COMMIT is appended directly. An
        // error stops before COMMIT and leaves the transaction open, hence the rollback, which
        // does not touch msg.
        if (exec(db_, "BEGIN;" + sql + "COMMIT;", msg) != 0) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return -1;
        }
        return 0;
    }
    sqlite3* get() const { return db_; }

  private:
    sqlite3* db_ = nullptr;
};

}  // namespace

// An empty system path means there is no teacher's database, and the second deletion is left out.
// Suppose the program ships key 1 with 'a' and the target holds 1 'a' and 2 'b': row 2 goes, as it
// is not shipped. If the teacher holds key 1 with 'z', row 1 goes as well; with 'a' it stays.
int keep_shipped_teacher_rows(const fs::path& staging, const fs::path& system, std::string& msg) {
    shipped_rows s;
    if (s.open(staging, msg) != 0) return -1;
    const bool teacher = !system.empty();
    if (teacher && s.attach(system, "teacher", msg) != 0) return -1;
    std::string sql;
    for (db_table t : kTeacherTables) {
        const std::string name = table_spec_of(t).name, table = sql_name(name);
        if (!s.has("target", name)) continue;
        // The name has no schema before it, so the columns are looked up in the in-memory database
        // first, which holds the shipped schema.
        const table_columns c = teacher_tables_columns_of(s.get(), name, msg);
        // Only the rows the program ships stay ...
        sql += "DELETE FROM target." + table + " WHERE rowid NOT IN (SELECT s.rowid FROM target." + table +
               " s JOIN main." + table + " x ON " + same(c.all, "s", "x") + ");";
        // ... and none of a key the teacher holds with other values.
        if (teacher && s.has("teacher", name) && !c.key.empty())
            sql += "DELETE FROM target." + table + " WHERE rowid IN (SELECT s.rowid FROM target." + table +
                   " s JOIN teacher." + table + " t ON " + same(c.key, "s", "t") + " WHERE NOT (" +
                   same(c.all, "s", "t") + "));";
    }
    if (s.run(sql, msg) != 0) {
        msg = "The teacher's tables of \"" + staging.string() + "\" cannot be made ready: " + msg;
        return -1;
    }
    return 0;
}

int add_shipped_teacher_rows(const fs::path& staging, std::string& msg) {
    shipped_rows s;
    if (s.open(staging, msg) != 0) return -1;
    std::string sql;
    for (db_table t : kTeacherTables) {
        const std::string name = table_spec_of(t).name;
        const table_columns c = teacher_tables_columns_of(s.get(), name, msg);
        // Without columns the INSERT would have an empty list and not parse, which would fail the
        // whole transaction.
        if (c.all.empty() || !s.has("target", name)) continue;
        // A row whose key the target already has is left as it stands. Naming the columns on both
        // sides leaves out the generated ones, which SQLite does not let an INSERT fill, and makes
        // the order of the target's columns irrelevant.
        sql += "INSERT OR IGNORE INTO target." + sql_name(name) + " (" + list(c.all) + ") SELECT " +
               list(c.all) + " FROM main." + sql_name(name) + ";";
    }
    if (s.run(sql, msg) != 0) {
        msg = "The shipped rows cannot be added to \"" + staging.string() + "\": " + msg;
        return -1;
    }
    return 0;
}
