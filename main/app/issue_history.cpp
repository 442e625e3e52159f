#include "main/app/issue_history.h"

#include <utility>
#include <vector>

#include "main/database/catalogue.h"
#include "main/database/openers.h"
#include "main/database/runner.h"

namespace {

// The value of column 0 of the last row of a query; -1 when it fails.
int64_t last_integer(sqlite3* db, const std::string& sql, std::initializer_list<sql_value> values, bool& ok) {
    std::string msg;
    int64_t value = 0;
    const int rows = sql_query(db, sql, values, [&](const sql_row& row) {
        value = row.integer(0);
        return SQL_NEXT_ROW;
    }, msg);
    ok = rows >= 0 && !sql.empty();
    return value;
}

std::string last_text(sqlite3* db, const std::string& sql, bool& ok) {
    std::string msg, value;
    const int rows = sql_query(db, sql, {}, [&](const sql_row& row) {
        value = std::string(row.text(0)).substr(0, 14);
        return SQL_NEXT_ROW;
    }, msg);
    ok = rows >= 0 && !sql.empty();
    return value;
}

// The walk over the candidates; false when a statement failed.
bool write_rows(sqlite3* db, int32_t kind, const std::vector<std::pair<std::string, std::string>>& candidates) {
    bool ok = true;
    int64_t number = 1;
    if (last_integer(db, named_statement("ME1020_009"), {}, ok) != 0) {
        if (!ok) return false;
        number = last_integer(db, named_statement("ME1020_010"), {}, ok);
        if (number > kIssueNumberLimit || number < 1) number = 1;
    }
    if (!ok) return false;
    const std::string insert = named_statement("ME1020_013"), count = named_statement("ME1020_014"),
                      trim = named_statement("ME1020_011"), now = named_statement("ME1020_012");
    if (insert.empty() || trim.empty()) return false;
    for (const auto& [id, book] : candidates) {
        const std::string time = last_text(db, now, ok);
        if (!ok) return false;
        std::string msg;
        const int r = sql_change(db, insert, {sql_text(id), sql_text(book), sql_int(number), sql_int(kind), sql_text(time)},
                                 msg);
        if (r != 0 && r != 19) return false;
        if (last_integer(db, count, {sql_text(book), sql_text(id)}, ok) > kIssueRowsPerProblem &&
            sql_change(db, trim, {sql_text(book), sql_text(id), sql_text(book), sql_text(id), sql_int(kIssueRowsPerProblem)},
                       msg) != 0)
            return false;
        if (!ok) return false;
    }
    return true;
}

}  // namespace

int WriteIssueHistory(int32_t kind, const mondai_array& problems, const std::filesystem::path& data_folder,
                      const std::function<void(const std::string&)>& issued) {
    sql_db db;
    if (OpenSystemDatabaseEx(db, data_folder, SQLITE_OPEN_READWRITE) != SQLITE_OK || !db) return ISSUE_NO_DATABASE;
    sqlite3* h = db.get();
    if (sql_begin(h) != SQLITE_OK) return ISSUE_FAILED;
    std::vector<std::pair<std::string, std::string>> candidates;
    const std::string known = named_statement("ME1020_008");
    for (const Mondai& m : problems.entries) {
        if (m.print_position < 0 || m.id.empty()) continue;
        bool ok = true;
        const int64_t n = last_integer(h, known, {sql_text(m.book_folder.substr(0, 8)), sql_text(m.id.substr(0, 8))}, ok);
        if (!ok) {
            sql_rollback(h);
            return ISSUE_FAILED;
        }
        if (n > 0) candidates.emplace_back(m.id.substr(0, 8), m.book_folder.substr(0, 8));
    }
    if (candidates.empty()) {
        sql_rollback(h);
        return ISSUE_NONE_KNOWN;
    }
    if (!write_rows(h, kind, candidates) || sql_commit(h) != SQLITE_OK) {
        sql_rollback(h);
        return ISSUE_FAILED;
    }
    if (issued)
        for (const auto& c : candidates) issued(c.first);
    return 0;
}
