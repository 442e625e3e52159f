#include "main/database/table_copy.h"

#include "main/database/catalogue.h"
#include "main/database/openers.h"
#include "main/document/files/data_root.h"
#include "main/text/messages.h"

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
    int r = sql_begin(db.get());
    if (r == SQLITE_OK) r = write_table_on(db.get(), rows, table, n, msg);
    else msg = sqlite3_errmsg(db.get());
    if (r == SQLITE_OK) {
        r = sql_commit(db.get());
        if (r != SQLITE_OK) msg = sqlite3_errmsg(db.get());
    }
    if (r != SQLITE_OK) sql_rollback(db.get());
    return r;
}

int ReadBookInfo(database_rows& r, const fs::path& folder, const std::string& file, const std::string& package_id,
                 const std::string& edition, std::string& msg) {
    const int n = read_table(r, TABLE_BOOK_INFO, folder, file, msg);
    table_rows& books = r[TABLE_BOOK_INFO];
    for (std::size_t i = 0; n > 0 && i < books.size(); ++i)
        if (books.text(i, 0) == package_id) books.set_text(i, 11, edition);
    return n;
}

int WriteCategoryInfo(const database_rows& r, const fs::path& folder, std::size_t n, std::string& msg) {
    const int code = write_table(r, TABLE_CATEGORY_INFO, folder, kStagingDatabase, n, msg);
    if (code != SQLITE_OK && access_failure(code & 0xFF)) msg = std::string(message_text(81));
    return code;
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
