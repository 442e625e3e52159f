// The one way every statement user runs a named statement: look the text up
// (catalogue.h), fill the SQL the program makes itself into its "%s" slots,
// prepare it, bind every value that comes from the teacher, a package, a
// document or the database as a parameter ("?"), and step it.
//
//   - Queries call a function per row with a view of the row's columns (UTF-8
//     text, NULL told apart), and return the number of rows.
//   - Changes return SQLite's result code: 0 done (SQLITE_DONE counts as 0),
//     19 a constraint violation (a row whose key exists), anything else a
//     failure.
//   - Groups of changes run inside sql_begin / sql_commit or sql_rollback.
//
// No text from outside ever becomes SQL: the fragments filled into "%s" are
// made by the program (conditions with placeholders, "?,?,?" lists).
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A bound value: NULL, an integer or a UTF-8 text.
struct sql_null {};
using sql_value = std::variant<sql_null, int64_t, std::string_view>;

// Values from texts the caller keeps alive for the call.
inline sql_value sql_text(std::string_view s) {
    return sql_value(s);
}
inline sql_value sql_int(int64_t v) {
    return sql_value(v);
}
// A text bound as NULL when it is empty.
inline sql_value sql_text_or_null(std::string_view s) {
    return s.empty() ? sql_value(sql_null{}) : sql_value(s);
}

// The columns of the row a query stands on; valid only inside the row call.
class sql_row {
public:
    explicit sql_row(sqlite3_stmt* st) : st_(st) {}
    int columns() const { return sqlite3_column_count(st_); }
    bool is_null(int i) const { return sqlite3_column_type(st_, i) == SQLITE_NULL; }
    // SQLite's storage class of the column (SQLITE_INTEGER, SQLITE_TEXT ...).
    int type(int i) const { return sqlite3_column_type(st_, i); }
    // The column as UTF-8 text; empty for NULL.
    std::string_view text(int i) const;
    // The column's text, or the given text for NULL (the readers' defaults:
    // " " for most columns, "" for some).
    std::string text_or(int i, std::string_view if_null) const;
    // The column's text read as the C library's atoi does; 0 for NULL.
    int32_t integer(int i) const;

private:
    sqlite3_stmt* st_;
};

// What a row call returns: go on with the next row, or stop the query.
enum sql_row_result { SQL_NEXT_ROW = 0, SQL_STOP = 1 };
using sql_row_fn = std::function<sql_row_result(const sql_row&)>;

// Runs a query on the open database with the values bound in order. Returns
// the number of rows handed to each (the row that stopped it included), or
// -1 with a message when the statement cannot be prepared (an empty or
// unknown statement included), a value cannot be bound or a step fails.
int sql_query(sqlite3* db, std::string_view sql, std::span<const sql_value> values, const sql_row_fn& each,
              std::string& msg);
inline int sql_query(sqlite3* db, std::string_view sql, std::initializer_list<sql_value> values,
                     const sql_row_fn& each, std::string& msg) {
    return sql_query(db, sql, std::span<const sql_value>(values.begin(), values.size()), each, msg);
}

// Runs a change with the values bound. An empty statement without values
// does nothing and counts as done (0); with values it cannot run (21).
int sql_change(sqlite3* db, std::string_view sql, std::span<const sql_value> values, std::string& msg);
inline int sql_change(sqlite3* db, std::string_view sql, std::initializer_list<sql_value> values,
                      std::string& msg) {
    return sql_change(db, sql, std::span<const sql_value>(values.begin(), values.size()), msg);
}

// One statement prepared once and run many times (the writers of whole
// tables): each run binds the values, steps and resets.
class sql_prepared {
public:
    sql_prepared() = default;
    ~sql_prepared();
    sql_prepared(const sql_prepared&) = delete;
    sql_prepared& operator=(const sql_prepared&) = delete;

    // 0, or SQLite's result code with a message.
    int prepare(sqlite3* db, std::string_view sql, std::string& msg);
    // A change with the values: as sql_change.
    int change(std::span<const sql_value> values, std::string& msg);
    // A query with the values: as sql_query.
    int query(std::span<const sql_value> values, const sql_row_fn& each, std::string& msg);

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* st_ = nullptr;
};

// "BEGIN", "COMMIT", "ROLLBACK": SQLite's result codes.
int sql_begin(sqlite3* db);
int sql_commit(sqlite3* db);
int sql_rollback(sqlite3* db);

// Fills the program's SQL fragments into the "%s" slots of a statement text,
// in order, and turns "%%" into "%". Returns 0, or -1 with a message when the
// text holds another "%" conversion or the number of slots differs.
int sql_fill(std::string& out, std::string_view text, std::initializer_list<std::string_view> fragments,
             std::string& msg);

// "?,?,?" with n placeholders (empty for 0), for the "%s" slot of an id list.
std::string sql_placeholders(std::size_t n);

// A named statement looked up with the process's settings, filled with the
// fragments and run on the open database. An empty statement (missing from
// the catalogue) fails as sql_query and sql_change say.
int sql_named_query(sqlite3* db, std::string_view section, std::string_view key,
                    std::initializer_list<std::string_view> fragments, std::span<const sql_value> values,
                    const sql_row_fn& each, std::string& msg);
int sql_named_change(sqlite3* db, std::string_view section, std::string_view key,
                     std::initializer_list<std::string_view> fragments, std::span<const sql_value> values,
                     std::string& msg);
