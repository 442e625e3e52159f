#include "main/database/table_copy.h"

#include "main/database/catalogue.h"
#include "main/database/openers.h"
#include "main/document/files/data_root.h"
#include "main/text/messages.h"
#include "main/text/units.h"

namespace fs = std::filesystem;

namespace {

// The statement of a key; an empty text is a failure with a message.
int statement_of(const char* key, std::string& sql, std::string& msg) {
    sql = named_statement(key);
    if (sql.find_first_not_of(" \t\r\n") == std::string::npos) {
        msg = std::string("The statement ") + key + " is missing from the catalogue";
        return -1;
    }
    return 0;
}

int open_for(sql_db& db, const fs::path& folder, const std::string& file, int flags, std::string& msg) {
    if (file.empty() || file.find('/') != std::string::npos || file == "." || file == "..") {
        msg = std::string(message_text(79));
        return -1;
    }
    if (sql_open(db, folder / file, flags) != SQLITE_OK) {
        msg = std::string(message_text(79)) + " (" + (folder / file).string() + ")";
        return -1;
    }
    return 0;
}

bool access_failure(int code) {
    return code == SQLITE_READONLY || code == SQLITE_CANTOPEN || code == SQLITE_PERM || code == SQLITE_AUTH;
}

// The package's own book takes the package header's edition.
void set_package_edition(database_rows& r, int n, const std::string& package_id, const std::string& edition) {
    table_rows& books = r[TABLE_BOOK_INFO];
    for (std::size_t i = 0; n > 0 && i < books.size(); ++i)
        if (books.text(i, 0) == package_id) books.set_text(i, 11, edition);
}

// A table's rows into an open target in one transaction: 0, or the result
// code that stopped it.
int write_table_in_transaction(sqlite3* db, const database_rows& rows, db_table table, std::size_t n,
                               std::string& msg) {
    int r = sql_begin(db);
    if (r == SQLITE_OK) r = write_table_on(db, rows, table, n, msg);
    else msg = sqlite3_errmsg(db);
    if (r == SQLITE_OK) {
        r = sql_commit(db);
        if (r != SQLITE_OK) msg = sqlite3_errmsg(db);
    }
    if (r != SQLITE_OK) sql_rollback(db);
    return r;
}

// What CategoryInfo's writer into the staging database says of a target it
// cannot write.
int category_write_result(int code, std::string& msg) {
    if (code != SQLITE_OK && access_failure(code & 0xFF)) msg = std::string(message_text(81));
    return code;
}

}  // namespace

const db_table kProblemTables[9] = {TABLE_CATEGORY_INFO,    TABLE_GRADE_INFO, TABLE_TYPE_INFO,
                                    TABLE_BOOK_INFO,        TABLE_QUEST_INFO, TABLE_ITEM_INFO,
                                    TABLE_CATEGORY_KEY_TYPE, TABLE_KEY_INFO,   TABLE_QUEST_KEY};
const db_table kTeacherTables[7] = {TABLE_MAKE_QUEST_HISTORY, TABLE_FAVORITE_QUEST, TABLE_PRINT_HEAD,
                                    TABLE_MYDB_KEY_INFO,      TABLE_MYDB_QUEST,     TABLE_MYDB_QUEST_KEY,
                                    TABLE_CONVERT_TITLE};

int read_table_on(sqlite3* db, database_rows& rows, db_table table, std::string& msg, const table_read& how) {
    const table_spec& spec = table_spec_of(table);
    std::string sql;
    if (statement_of(how.key ? how.key : spec.reader, sql, msg) != 0) return -1;
    if (how.counted) {
        if (count_table_rows_on(db, rows, table, nullptr, msg) != 0) return -1;
    } else {
        rows[table].reset(std::string_view(spec.columns).size());
    }
    // A table the database does not have reads as no rows; any other
    // statement failure stops the caller.
    if (!database_has_table(db, spec.name)) return 0;
    table_rows& out = rows[table];
    const std::string_view modes = how.modes ? how.modes : spec.columns;
    const int n = sql_query(db, sql, how.values,
                            [&](const sql_row& r) {
                                out.add_row(r, modes);
                                return SQL_NEXT_ROW;
                            },
                            msg);
    if (n < 0) {
        msg = std::string(how.key ? how.key : spec.reader) + ": " + msg;
        out.reset(out.columns());
        return -1;
    }
    return n;
}

int write_table_on(sqlite3* db, const database_rows& rows, db_table table, std::size_t n, std::string& msg) {
    const table_spec& spec = table_spec_of(table);
    const table_rows& in = rows[table];
    if (n > in.size()) n = in.size();
    std::string sql;
    if (statement_of(spec.writer, sql, msg) != 0) return SQLITE_ERROR;
    sql_prepared st;
    if (const int r = st.prepare(db, sql, msg); r != SQLITE_OK) {
        msg = std::string(spec.writer) + ": " + msg;
        return r;
    }
    std::vector<sql_value> values(in.columns());
    for (std::size_t row = 0; row < n; ++row) {
        for (std::size_t c = 0; c < values.size(); ++c)
            values[c] = in.value(row, c);
        const int r = st.change(values, msg);
        if (r != SQLITE_OK && r != SQLITE_CONSTRAINT) {
            msg = std::string(spec.writer) + ": " + msg;
            return r;
        }
    }
    return 0;
}

int read_table(database_rows& rows, db_table table, const fs::path& folder, const std::string& file,
               std::string& msg) {
    sql_db db;
    if (open_for(db, folder, file, SQL_OPEN_READONLY, msg) != 0) return -1;
    return read_table_on(db.get(), rows, table, msg);
}

int write_table(const database_rows& rows, db_table table, const fs::path& folder, const std::string& file,
                std::size_t n, std::string& msg) {
    sql_db db;
    if (open_for(db, folder, file, SQL_OPEN_READWRITE, msg) != 0) return SQLITE_CANTOPEN;
    return write_table_in_transaction(db.get(), rows, table, n, msg);
}

int ReadBookInfo(database_rows& r, const fs::path& folder, const std::string& file, const std::string& package_id,
                 const std::string& edition, std::string& msg) {
    const int n = read_table(r, TABLE_BOOK_INFO, folder, file, msg);
    set_package_edition(r, n, package_id, edition);
    return n;
}

int WriteCategoryInfo(const database_rows& r, const fs::path& folder, std::size_t n, std::string& msg) {
    return category_write_result(write_table(r, TABLE_CATEGORY_INFO, folder, kStagingDatabase, n, msg), msg);
}

bool write_staging_table(const database_rows& r, db_table table, const fs::path& folder, std::size_t n,
                         std::string& msg) {
    return write_table(r, table, folder, kStagingDatabase, n, msg) == SQLITE_OK;
}

mydbKeyInfo mydb_key_info_at(const database_rows& r, std::size_t i) {
    const table_rows& t = r[TABLE_MYDB_KEY_INFO];
    return {std::string(t.text(i, 0)), std::string(t.text(i, 1)), std::string(t.text(i, 2)),
            std::string(t.text(i, 3)), std::string(t.text(i, 4))};
}

int read_data_folder_keys(database_rows& r, std::string& msg) {
    fs::path root;
    if (GetUserDataFolder(root, msg) != 0) return -1;
    return ReadMydbKeyInfo(r, data_folder_of(root), kSystemDatabase, msg);
}

int copy_table(database_rows& r, db_table table, const fs::path& from_folder, const std::string& from_file,
               const fs::path& to_folder, const std::string& to_file, std::string& msg,
               const std::string& package_id, const std::string& edition) {
    const int n = table == TABLE_BOOK_INFO ? ReadBookInfo(r, from_folder, from_file, package_id, edition, msg)
                                           : read_table(r, table, from_folder, from_file, msg);
    if (n < 0) return -1;
    const int code = table == TABLE_CATEGORY_INFO && to_file == kStagingDatabase
                         ? WriteCategoryInfo(r, to_folder, std::size_t(n), msg)
                         : write_table(r, table, to_folder, to_file, std::size_t(n), msg);
    return code == SQLITE_OK ? 0 : -1;
}

namespace {

struct table_copy_statement {
    sqlite3_stmt* st = nullptr;
    ~table_copy_statement() { sqlite3_finalize(st); }
    bool prepare(sqlite3* db, const std::string& sql) {
        return sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &st, nullptr) == SQLITE_OK && st;
    }
};

// One table streamed from the source's reader to the target's writer in
// one transaction, each row bound as the reader's array would hold it (the
// column modes of table_rows.h, the package's edition in its own book) and
// the writer would bind it back: true when it was committed. Anything short
// of that is rolled back (false), and the table is then copied by its
// reader and writer themselves, whose outcome and message stand. A
// skipped row's message is left in msg, as the writer leaves it.
bool stream_table(sqlite3* from, sqlite3* to, db_table table, const std::string& package_id,
                  const std::string& edition, std::string& skipped) {
    const table_spec& spec = table_spec_of(table);
    const std::string reader = named_statement(spec.reader), writer = named_statement(spec.writer),
                      counter = named_statement(spec.counter);
    std::string msg;
    // The reader's count and the table itself, as the reader takes them.
    if (!database_has_table(from, spec.name) || sql_query(from, counter, {}, {}, msg) < 0) return false;
    const std::string_view modes = spec.columns;
    const int columns = int(modes.size());
    table_copy_statement read, write;
    if (!read.prepare(from, reader) || !write.prepare(to, writer) ||
        sqlite3_bind_parameter_count(write.st) != columns || sql_begin(to) != SQLITE_OK)
        return false;
    auto text_of = [&](int c) {
        const unsigned char* t = sqlite3_column_text(read.st, c);
        return t ? std::string_view(reinterpret_cast<const char*>(t), std::size_t(sqlite3_column_bytes(read.st, c)))
                 : std::string_view();
    };
    bool ok = true;
    int r = SQLITE_ROW;
    std::string last_skipped;
    while (ok && (r = sqlite3_step(read.st)) == SQLITE_ROW) {
        const int have = sqlite3_column_count(read.st);
        auto is_null = [&](int c) { return c >= have || sqlite3_column_type(read.st, c) == SQLITE_NULL; };
        // The package's own book (column 0 as its reader stores it).
        const bool own_book =
            table == TABLE_BOOK_INFO && (is_null(0) ? std::string_view(" ") : text_of(0)) == package_id;
        for (int c = 0; c < columns && ok; ++c) {
            const char mode = modes[std::size_t(c)];
            const bool null = is_null(c);
            const int at = c + 1;
            int b;
            if (own_book && c == 11)
                b = sqlite3_bind_text64(write.st, at, edition.data(), edition.size(), SQLITE_STATIC, SQLITE_UTF8);
            else if (mode == 'I')
                b = sqlite3_bind_int64(write.st, at, null ? 0 : c_atoi(text_of(c)));
            else if (!null && mode == 'X' && sqlite3_column_type(read.st, c) == SQLITE_INTEGER)
                b = sqlite3_bind_int64(write.st, at, sqlite3_column_int64(read.st, c));
            else if (!null) {
                // The reader's row stands until its next step, after the
                // writer's.
                const std::string_view t = text_of(c);
                b = sqlite3_bind_text64(write.st, at, t.data(), t.size(), SQLITE_STATIC, SQLITE_UTF8);
            } else if (mode == 'T')
                b = sqlite3_bind_text64(write.st, at, " ", 1, SQLITE_STATIC, SQLITE_UTF8);
            else if (mode == 'E')
                b = sqlite3_bind_text64(write.st, at, "", 0, SQLITE_STATIC, SQLITE_UTF8);
            else
                b = sqlite3_bind_null(write.st, at);
            ok = b == SQLITE_OK;
        }
        if (!ok) break;
        const int w = sqlite3_step(write.st);
        sqlite3_reset(write.st);
        // A row the target rejects as a constraint violation is skipped.
        ok = w == SQLITE_DONE || w == SQLITE_ROW || (w & 0xFF) == SQLITE_CONSTRAINT;
        if (ok && w != SQLITE_DONE && w != SQLITE_ROW) last_skipped = sqlite3_errmsg(to);
    }
    ok = ok && r == SQLITE_DONE && sql_commit(to) == SQLITE_OK;
    if (!ok) sql_rollback(to);
    if (ok && !last_skipped.empty()) skipped = last_skipped;
    return ok;
}

}  // namespace

int copy_tables_to_scratch(database_rows& r, std::span<const db_table> tables, const fs::path& from_folder,
                           const std::string& from_file, const fs::path& to_folder, const std::string& to_file,
                           std::string& msg, const std::string& package_id, const std::string& edition) {
    // The connections serve this thread alone while the copy runs (and the
    // idle ones one caller at a time), so SQLite locks none of their calls.
    sql_db from, to;
    // The target's settings as they were, put back (its larger page cache
    // given up) before its connection goes idle.
    std::string settings;
    struct put_back {
        sql_db& db;
        const std::string& settings;
        ~put_back() {
            if (db && !settings.empty()) sqlite3_exec(db.get(), settings.c_str(), nullptr, nullptr, nullptr);
        }
    } restore{to, settings};
    auto open_target = [&](std::string& why) {
        if (open_for(to, to_folder, to_file, SQL_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, why) != 0) return false;
        std::string ignored;
        for (const char* pragma : {"synchronous", "cache_size"})
            sql_query(to.get(), std::string("PRAGMA ") + pragma, {},
                      [&](const sql_row& row) {
                          settings += std::string("PRAGMA ") + pragma + " = " + std::string(row.text(0)) + ";";
                          return SQL_STOP;
                      },
                      ignored);
        // Its index pages stay in memory while the rows go in.
        sqlite3_exec(to.get(), "PRAGMA synchronous = OFF; PRAGMA cache_size = -131072", nullptr, nullptr, nullptr);
        return true;
    };
    for (db_table table : tables) {
        // The source is opened where the table's reader would first open it,
        // so that a failure reads as its.
        if (!from && open_for(from, from_folder, from_file, SQL_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, msg) != 0)
            return -1;
        std::string ignored;
        if ((to || open_target(ignored)) && stream_table(from.get(), to.get(), table, package_id, edition, msg))
            continue;
        // The reader and the writer themselves.
        const int n = read_table_on(from.get(), r, table, msg);
        if (n < 0) return -1;
        if (table == TABLE_BOOK_INFO) set_package_edition(r, n, package_id, edition);
        const bool category = table == TABLE_CATEGORY_INFO && to_file == kStagingDatabase;
        if (!to && !open_target(msg)) {
            if (category) category_write_result(SQLITE_CANTOPEN, msg);
            return -1;
        }
        int code = write_table_in_transaction(to.get(), r, table, std::size_t(n), msg);
        if (category) code = category_write_result(code, msg);
        if (code != SQLITE_OK) return -1;
    }
    return 0;
}
