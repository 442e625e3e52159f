// Opening the SQLite databases. Every statement user opens the database it
// works on for one statement, or one group of statements in a transaction,
// and closes it again; no handle lives on between uses. Most open the system
// database "varnoSystem.db" in the folder "Data" of the data root; the
// installation also opens its staging database and a package's database by
// folder and file name. Paths are UTF-8 throughout.
//
// Each opener returns SQLite's result code (0 when open) and fills the
// handle, which gives the connection up when it is destroyed. A failed open
// leaves the handle empty. Connections wait up to two seconds for a database
// another program is writing.
//
// A connection given up outside a transaction is kept idle for the next
// open of the same file with the same flags, which saves reading the schema
// again. It is taken again only when the file is still the very file it was
// left on, unchanged (device, inode, size and time of change); a file that
// was written, replaced or deleted since gets a fresh connection, as every
// use opened its own.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>

constexpr const char* kSystemDatabase = "varnoSystem.db";
constexpr const char* kStagingDatabase = "varnoSystemTemp.db";
constexpr const char* kBackupDatabase = "BK_varnoSystem.db";

// SQLite's open flags as the callers pass them.
enum : int {
    SQL_OPEN_READONLY = SQLITE_OPEN_READONLY,    // 1
    SQL_OPEN_READWRITE = SQLITE_OPEN_READWRITE,  // 2: the file must exist
    SQL_OPEN_CREATE = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,  // 6
};

// An open connection, closed when destroyed.
class sql_db {
public:
    sql_db() = default;
    ~sql_db() { close(); }
    sql_db(sql_db&& other) noexcept;
    sql_db& operator=(sql_db&& other) noexcept;
    sql_db(const sql_db&) = delete;
    sql_db& operator=(const sql_db&) = delete;

    sqlite3* get() const { return db_; }
    explicit operator bool() const { return db_ != nullptr; }
    // Gives the connection up (kept idle for the next open, see above).
    void close();

private:
    friend int sql_open(sql_db&, const std::filesystem::path&, int);
    sqlite3* db_ = nullptr;
    std::string file_;
    int flags_ = 0;
};

// Closes every idle connection (before the program ends, or when a caller
// wants no handle open on any database file).
void sql_close_idle_connections();

// Opens the file with the flags (the default file system layer).
int sql_open(sql_db& db, const std::filesystem::path& file, int flags);

// "varnoSystem.db" in the folder, read-write, created when missing.
int OpenSystemDatabase(sql_db& db, const std::filesystem::path& folder);
// The named file in the folder, read-write, created when missing. A file
// name that is not a plain name (holding "/", or "." or "..") opens nothing
// and gives SQLITE_CANTOPEN.
int OpenDatabase(sql_db& db, const std::filesystem::path& folder, const std::string& file);
// "varnoSystem.db" in the folder with the caller's flags.
int OpenSystemDatabaseEx(sql_db& db, const std::filesystem::path& folder, int flags);

// The system database of the data root's "Data" folder with the flags: what
// the statement users open. SQLITE_CANTOPEN when the data root cannot be had.
int open_data_folder_database(sql_db& db, int flags);
