/*
 * Turns a statement text and its values into a prepared SQLite statement, steps it, and reports
 * through a return value and msg. One-shot calls keep the statement in a local guard, while
 * sql_prepared holds one across runs and resets it after each. Both share the same bind and step
 * helpers, so value counts and errors are treated alike. Named calls look the text up and fill its
 * slots first, then pass it to the one-shot calls. Queries and changes start no transaction
 * themselves; the caller brackets them with begin and commit or rollback.
 */
#include "main/database/runner.h"

#include <limits>

#include "main/database/catalogue.h"
#include "main/text/units.h"

namespace {

// The prepared statement, finalized on every way out.
struct statement {
    sqlite3_stmt* st = nullptr;
    ~statement() {
        if (st) {
            sqlite3_reset(st);
            sqlite3_finalize(st);
        }
    }
};

int prepare_statement(sqlite3* db, std::string_view sql, sqlite3_stmt*& st, std::string& msg) {
    if (!db) {
        msg = "The database is not open";
        return SQLITE_MISUSE;
    }
    // The length is passed because a string_view need not end in a NUL. The tail is not asked for,
    // so a text must hold one statement: SQLite compiles up to the first semicolon.
    const int r = sqlite3_prepare_v2(db, sql.data(), int(sql.size()), &st, nullptr);
    if (r != SQLITE_OK) {
        msg = sqlite3_errmsg(db);
        return r;
    }
    // SQLite reports success with a null statement for a blank or comment-only text.
    if (!st) {
        msg = "The statement is empty";
        return SQLITE_MISUSE;
    }
    return SQLITE_OK;
}

int bind_values(sqlite3* db, sqlite3_stmt* st, std::span<const sql_value> values, std::string& msg) {
    // Checked up front because SQLite runs a statement with unbound parameters and reads them as
    // NULL, without an error.
    if (std::size_t(sqlite3_bind_parameter_count(st)) != values.size()) {
        msg = "The statement takes " + std::to_string(sqlite3_bind_parameter_count(st)) + " values, not " +
              std::to_string(values.size());
        return SQLITE_RANGE;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        // SQLite numbers parameters from 1, so values[0] goes to parameter 1.
        const int at = int(i) + 1;
        int b = SQLITE_OK;
        // SQLITE_TRANSIENT has SQLite copy the text, so the view need not outlive the binding. A
        // view with a null data pointer is bound as NULL, not as an empty text.
        if (const auto* t = std::get_if<std::string_view>(&values[i]))
            b = sqlite3_bind_text64(st, at, t->data(), t->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        else if (const auto* n = std::get_if<int64_t>(&values[i]))
            b = sqlite3_bind_int64(st, at, *n);
        else
            b = sqlite3_bind_null(st, at);
        if (b != SQLITE_OK) {
            msg = sqlite3_errmsg(db);
            return b;
        }
    }
    return SQLITE_OK;
}

int prepare_and_bind(sqlite3* db, std::string_view sql, std::span<const sql_value> values, statement& s,
                     std::string& msg) {
    if (const int r = prepare_statement(db, sql, s.st, msg); r != SQLITE_OK) return r;
    return bind_values(db, s.st, values, msg);
}

// Steps a bound statement through its rows.
int step_rows(sqlite3* db, sqlite3_stmt* st, const sql_row_fn& each, std::string& msg) {
    int rows = 0;
    for (;;) {
        const int r = sqlite3_step(st);
        if (r == SQLITE_DONE) return rows;
        // A step can fail after rows were already handed to each; the result is then -1, not the
        // count so far.
        if (r != SQLITE_ROW) {
            msg = sqlite3_errmsg(db);
            return -1;
        }
        ++rows;
        // An empty each just counts the rows. Stopping leaves the statement in mid-query, and the
        // caller's reset or finalize ends it.
        if (each && each(sql_row(st)) == SQL_STOP) return rows;
    }
}

// Steps a bound change once: 0 when done, else the primary result code.
int step_change(sqlite3* db, sqlite3_stmt* st, std::string& msg) {
    const int r = sqlite3_step(st);
    // A change that returns a row, as with RETURNING, has done its work by the first row.
    if (r == SQLITE_DONE || r == SQLITE_ROW) return SQLITE_OK;
    msg = sqlite3_errmsg(db);
    // Extended codes keep the primary code in the low byte: 1555, a primary key violation, gives
    // 19.
    return r & 0xFF;
}

}  // namespace

// A column is read through its value, which takes the connection's lock once
// rather than once for its text and again for its length; the connections are
// used from the one thread that steps them.
std::string_view sql_row::text(int i) const {
    sqlite3_value* v = sqlite3_column_value(st_, i);
    // The text is fetched before its length, as this call may convert the value and the byte count
    // must be that of the converted form: the integer 42 gives "42" and 2.
    const unsigned char* t = sqlite3_value_text(v);
    if (!t) return {};
    return std::string_view(reinterpret_cast<const char*>(t), std::size_t(sqlite3_value_bytes(v)));
}

std::string sql_row::text_or(int i, std::string_view if_null) const {
    // NULL is tested before the text is read, since a column's type is undefined after a
    // conversion. An empty text stays empty and does not take the default.
    return std::string(is_null(i) ? if_null : text(i));
}

int32_t sql_row::integer(int i) const {
    // An integer that fits is what its text would read as, without making it.
    sqlite3_value* v = sqlite3_column_value(st_, i);
    if (sqlite3_value_type(v) == SQLITE_INTEGER) {
        const sqlite3_int64 n = sqlite3_value_int64(v);
        // 20120401 fits and is returned at once; 3000000000 is above 2147483647 and goes through
        // its text below, as reals and texts do.
        if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max()) return int32_t(n);
    }
    return c_atoi(text(i));
}

int sql_query(sqlite3* db, std::string_view sql, std::span<const sql_value> values, const sql_row_fn& each,
              std::string& msg) {
    statement s;
    if (prepare_and_bind(db, sql, values, s, msg) != SQLITE_OK) return -1;
    return step_rows(db, s.st, each, msg);
}

int sql_change(sqlite3* db, std::string_view sql, std::span<const sql_value> values, std::string& msg) {
    // Only blanks and line ends count as empty here. A lone ";" gets past this test and fails in
    // prepare_statement.
    if (sql.find_first_not_of(" \t\r\n") == std::string_view::npos && values.empty()) return SQLITE_OK;
    statement s;
    if (const int r = prepare_and_bind(db, sql, values, s, msg); r != SQLITE_OK) return r;
    return step_change(db, s.st, msg);
}

sql_prepared::~sql_prepared() {
    if (st_) sqlite3_finalize(st_);
}

int sql_prepared::prepare(sqlite3* db, std::string_view sql, std::string& msg) {
    // An earlier statement is dropped before the new one is compiled, so after a failed prepare
    // none is left and runs report that. The connection is only borrowed and must stay open as
    // long as this object uses it.
    if (st_) sqlite3_finalize(st_);
    st_ = nullptr;
    db_ = db;
    return prepare_statement(db, sql, st_, msg);
}

int sql_prepared::change(std::span<const sql_value> values, std::string& msg) {
    if (!st_) {
        msg = "The statement is not prepared";
        return SQLITE_MISUSE;
    }
    int r = bind_values(db_, st_, values, msg);
    if (r == SQLITE_OK) r = step_change(db_, st_, msg);
    // Done after a failure too, because SQLite refuses to bind to a statement that was stepped and
    // not reset. The result of the reset is ignored: it would repeat the step's error, which r
    // already holds.
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
    return r;
}

int sql_prepared::query(std::span<const sql_value> values, const sql_row_fn& each, std::string& msg) {
    if (!st_) {
        msg = "The statement is not prepared";
        return -1;
    }
    int rows = bind_values(db_, st_, values, msg) == SQLITE_OK ? step_rows(db_, st_, each, msg) : -1;
    // Ends a query that each stopped early, which would otherwise keep its read open. Views taken
    // from its rows are invalid from here on.
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
    return rows;
}

int sql_begin(sqlite3* db) {
    // A plain BEGIN takes no lock until the first read or write, so a busy database may show up
    // only at a later statement. It fails inside an open transaction.
    return sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
}

int sql_commit(sqlite3* db) {
    return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

int sql_rollback(sqlite3* db) {
    return sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

// For example "a IN (%s) AND b LIKE 'x%%'" with the fragment "?,?" becomes "a IN (?,?) AND b LIKE
// 'x%'". After a failure out holds the part built so far and must not be run.
int sql_fill(std::string& out, std::string_view text, std::initializer_list<std::string_view> fragments,
             std::string& msg) {
    out.clear();
    out.reserve(text.size());
    auto next = fragments.begin();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // A "%" at the very end is read as '\0' and refused like any other unknown conversion.
        const char c = i + 1 < text.size() ? text[i + 1] : '\0';
        if (c == '%') {
            out += '%';
        } else if (c == 's' && next != fragments.end()) {
            // The fragment is copied without being scanned, so a "%" inside it stays as it is.
            out.append(*next++);
        } else {
            msg = c == 's' ? "The statement has more \"%s\" slots than fragments"
                           : "The statement holds a \"%" + std::string(1, c) + "\" conversion";
            return -1;
        }
        ++i;
    }
    if (next != fragments.end()) {
        msg = "The statement has fewer \"%s\" slots than fragments";
        return -1;
    }
    return 0;
}

std::string sql_placeholders(std::size_t n) {
    std::string s;
    s.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i)
        s += i ? ",?" : "?";
    return s;
}

namespace {

int named_text(std::string& sql, std::string_view section, std::string_view key,
               std::initializer_list<std::string_view> fragments, std::string& msg) {
    const std::string text = named_statement(section, key);
    // A text with any "%" goes through sql_fill even without fragments, so that "%%" is still
    // reduced and an unfilled "%s" is refused.
    if (fragments.size() == 0 && text.find('%') == std::string::npos) {
        sql = text;
        return 0;
    }
    return sql_fill(sql, text, fragments, msg);
}

}  // namespace

int sql_named_query(sqlite3* db, std::string_view section, std::string_view key,
                    std::initializer_list<std::string_view> fragments, std::span<const sql_value> values,
                    const sql_row_fn& each, std::string& msg) {
    std::string sql;
    if (named_text(sql, section, key, fragments, msg) != 0) return -1;
    return sql_query(db, sql, values, each, msg);
}

int sql_named_change(sqlite3* db, std::string_view section, std::string_view key,
                     std::initializer_list<std::string_view> fragments, std::span<const sql_value> values,
                     std::string& msg) {
    std::string sql;
    // A failed fill is given as SQLITE_ERROR, because callers of a change expect a SQLite code and
    // not -1.
    if (named_text(sql, section, key, fragments, msg) != 0) return SQLITE_ERROR;
    return sql_change(db, sql, values, msg);
}
