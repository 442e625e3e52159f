#include "main/database/openers.h"

#include "main/document/files/data_root.h"

namespace {

constexpr int kBusyMilliseconds = 2000;

bool plain_file_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace

sql_db& sql_db::operator=(sql_db&& other) noexcept {
    if (this != &other) {
        close();
        db_ = other.db_;
        other.db_ = nullptr;
    }
    return *this;
}

void sql_db::close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

int sql_open(sql_db& db, const std::filesystem::path& file, int flags) {
    db.close();
    sqlite3* handle = nullptr;
    const int r = sqlite3_open_v2(file.c_str(), &handle, flags, nullptr);
    if (r != SQLITE_OK) {
        sqlite3_close(handle);
        return r;
    }
    sqlite3_busy_timeout(handle, kBusyMilliseconds);
    db.db_ = handle;
    return SQLITE_OK;
}

int OpenSystemDatabase(sql_db& db, const std::filesystem::path& folder) {
    return sql_open(db, folder / kSystemDatabase, SQL_OPEN_CREATE);
}

int OpenDatabase(sql_db& db, const std::filesystem::path& folder, const std::string& file) {
    if (!plain_file_name(file)) {
        db.close();
        return SQLITE_CANTOPEN;
    }
    return sql_open(db, folder / file, SQL_OPEN_CREATE);
}

int OpenSystemDatabaseEx(sql_db& db, const std::filesystem::path& folder, int flags) {
    return sql_open(db, folder / kSystemDatabase, flags);
}

int open_data_folder_database(sql_db& db, int flags) {
    std::filesystem::path root;
    std::string msg;
    if (GetUserDataFolder(root, msg) != 0) {
        db.close();
        return SQLITE_CANTOPEN;
    }
    return OpenSystemDatabaseEx(db, data_folder_of(root), flags);
}
