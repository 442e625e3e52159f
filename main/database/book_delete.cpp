#include "main/database/book_delete.h"

#include "main/database/book_paths.h"
#include "main/database/catalogue.h"
#include "main/database/data_area_lock.h"
#include "main/database/openers.h"
#include "main/database/runner.h"
#include "main/document/files/data_root.h"
#include "main/document/files/folder_delete.h"
#include "main/text/messages.h"
#include "platform/files/file_io.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDeleting = "を削除しています";

std::string dl1060(const char* key) {
    return named_statement("DL1060", key);
}

// The system database of the data folder, read-write; it must exist.
bool open_system(sql_db& db, const fs::path& data, std::string& msg) {
    std::error_code ec;
    if (!fs::exists(data / kSystemDatabase, ec) || OpenSystemDatabaseEx(db, data, SQL_OPEN_READWRITE) != SQLITE_OK) {
        msg = std::string(message_text(79));
        return false;
    }
    return true;
}

// Runs the statements in one transaction; false (rolled back) at the first
// that fails.
bool run_in_transaction(sqlite3* db, const std::vector<std::pair<const char*, std::string>>& steps,
                        std::string& msg) {
    if (sql_begin(db) != SQLITE_OK) {
        msg = sqlite3_errmsg(db);
        return false;
    }
    for (const auto& [key, value] : steps) {
        const std::string sql = dl1060(key);
        if (sql.empty() || sql_change(db, sql, {sql_text(value)}, msg) != SQLITE_OK) {
            if (sql.empty()) msg = "missing from the catalogue";
            msg = std::string(key) + ": " + msg;
            sql_rollback(db);
            return false;
        }
    }
    if (sql_commit(db) != SQLITE_OK) {
        msg = sqlite3_errmsg(db);
        sql_rollback(db);
        return false;
    }
    return true;
}

}  // namespace

bool CollectBookProblemIds(const fs::path& data, const std::string& book_id, std::vector<std::string>& ids,
                           std::string& msg) {
    sql_db db;
    if (!open_system(db, data, msg)) return false;
    const int n = sql_query(db.get(), dl1060("DL1060_002"), {sql_text(book_id)},
                            [&](const sql_row& r) {
                                if (!r.is_null(0)) ids.emplace_back(r.text(0));
                                return SQL_NEXT_ROW;
                            },
                            msg);
    return n >= 0;
}

bool DeleteBookRows(const fs::path& data, const std::string& book_id, const std::vector<std::string>& problem_ids,
                    std::string& msg) {
    const fs::path folder = book_folder_in(data, book_id);
    if (folder.empty()) {
        msg = "The book id \"" + book_id + "\" is not eight digits";
        return false;
    }
    sql_db db;
    if (!open_system(db, data, msg)) return false;
    std::vector<std::pair<const char*, std::string>> steps = {{"DL1060_003", book_id}, {"DL1060_007", book_id}};
    for (const std::string& id : problem_ids)
        steps.push_back({"DL1060_008", id});
    for (const std::string& id : problem_ids)
        steps.push_back({"DL1060_011", id});
    steps.push_back({"DL1060_013", book_id});
    steps.push_back({"DL1060_014", book_id});
    if (!run_in_transaction(db.get(), steps, msg)) return false;
    db.close();
    if (path_kind_nofollow(folder) == PATH_FOLDER) DeleteFolderRecursive(folder);
    return true;
}

int OnDeleteBooks(const fs::path& root, const std::vector<PackageRecord>& books, const manage_callbacks& cb,
                  manage_result& result) {
    result = manage_result();
    auto show = [&](int number) {
        result.shown.push_back(table_message(number));
        result.closing = result.shown.back();
        if (cb.message) cb.message(result.closing);
    };
    auto progress = [&](int p) {
        if (cb.progress) cb.progress(p);
    };
    auto status = [&](const std::string& s) {
        if (cb.status) cb.status(s);
    };
    if (cb.other_instances && cb.other_instances()) {
        show(362);
        return -1;
    }
    const fs::path data = data_folder_of(root);
    file_lock lock;
    std::string msg;
    if (const int r = lock_data_area(lock, data, msg); r != 0) {
        show(r == FILE_LOCK_BUSY ? 362 : 154);
        result.detail = r == FILE_LOCK_BUSY ? "Another install or deletion holds the data area" : msg;
        return -1;
    }
    progress(1);
    int position = 1;
    for (const PackageRecord& book : books) {
        status(book.title + kDeleting);
        std::vector<std::string> ids;
        if (!CollectBookProblemIds(data, book.book_id, ids, msg)) {
            // The book cannot be read: it is reported and the next one tried.
            if (msg == message_text(79)) show(79);
            result.detail = msg;
            continue;
        }
        const int share = books.empty() ? 0 : 100 / int(books.size());
        for (int i = 0; i < share && position < 100; ++i)
            progress(++position);
        const bool deleted = DeleteBookRows(data, book.book_id, ids, msg);
        status("");
        result.database_changed = true;
        if (!deleted) {
            if (msg == message_text(79)) show(79);
            show(154);
            result.detail = book.book_id + ": " + msg;
            progress(100);
            return -1;
        }
        if (cb.pump) cb.pump();
    }
    progress(100);
    if (result.shown.empty()) {
        show(167);
        result.succeeded = true;
        return 0;
    }
    return -1;
}

int LoadIssueHistory(const fs::path& data, std::vector<history_record>& records, std::string& msg) {
    records.clear();
    sql_db db;
    if (!open_system(db, data, msg)) return -1;
    int64_t count = 0;
    if (sql_query(db.get(), dl1060("DL1060_025"), {},
                  [&](const sql_row& r) {
                      count = r.integer(0);
                      return SQL_NEXT_ROW;
                  },
                  msg) < 0)
        return -1;
    if (sql_query(db.get(), dl1060("DL1060_012"), {},
                  [&](const sql_row& r) {
                      if (int64_t(records.size()) >= count) return SQL_STOP;
                      records.push_back({r.text_or(0, " "), r.columns() > 1 ? r.text_or(1, " ") : std::string(" ")});
                      return SQL_NEXT_ROW;
                  },
                  msg) < 0)
        return -1;
    return int(records.size());
}

bool DeleteBookHistory(const fs::path& data, const std::string& book_id, std::string& msg) {
    sql_db db;
    if (!open_system(db, data, msg)) return false;
    return run_in_transaction(db.get(), {{"DL1060_013", book_id}}, msg);
}
