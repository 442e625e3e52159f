#include "main/database/openers.h"

#include <sys/stat.h>

#include <map>
#include <mutex>

#include "main/document/files/data_root.h"

namespace {

constexpr int kBusyMilliseconds = 2000;
constexpr std::size_t kIdleConnections = 8;

// The identity and state of a database file when its connection went idle.
struct file_mark {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = -1;
    struct timespec mtime {}, ctime {};
    bool operator==(const file_mark& o) const {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
               ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

bool mark_of(const std::string& file, file_mark& m) {
    struct stat st;
    if (::stat(file.c_str(), &st) != 0) return false;
    m = {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    return true;
}

struct idle_connection {
    sqlite3* db = nullptr;
    file_mark mark;
};

std::mutex& idle_mutex() {
    static std::mutex m;
    return m;
}

// The idle connections, closed when the program ends.
struct idle_pool {
    std::map<std::pair<std::string, int>, idle_connection> connections;
    ~idle_pool() {
        for (auto& [key, c] : connections)
            sqlite3_close(c.db);
    }
};

std::map<std::pair<std::string, int>, idle_connection>& idle_connections() {
    static idle_pool pool;
    return pool.connections;
}

// The idle connection of the file when the file is unchanged since; null
// otherwise (a stale one is closed).
sqlite3* take_idle(const std::string& file, int flags) {
    std::lock_guard<std::mutex> lock(idle_mutex());
    auto& idle = idle_connections();
    const auto it = idle.find({file, flags});
    if (it == idle.end()) return nullptr;
    idle_connection c = it->second;
    idle.erase(it);
    // SQLite itself tells whether the file it holds open was renamed or
    // deleted since (an inode that a new file got again included).
    int moved = 1;
    file_mark now;
    if (sqlite3_file_control(c.db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && !moved &&
        mark_of(file, now) && now == c.mark)
        return c.db;
    sqlite3_close(c.db);
    return nullptr;
}

void keep_idle(sqlite3* db, const std::string& file, int flags) {
    file_mark m;
    // A connection inside a transaction, or on a file that is gone, is closed.
    if (sqlite3_get_autocommit(db) == 0 || !mark_of(file, m)) {
        sqlite3_close(db);
        return;
    }
    std::lock_guard<std::mutex> lock(idle_mutex());
    auto& idle = idle_connections();
    auto it = idle.find({file, flags});
    if (it != idle.end()) {
        sqlite3_close(it->second.db);
        idle.erase(it);
    }
    if (idle.size() >= kIdleConnections) {
        sqlite3_close(idle.begin()->second.db);
        idle.erase(idle.begin());
    }
    idle[{file, flags}] = {db, m};
}

bool plain_file_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace

sql_db::sql_db(sql_db&& other) noexcept : db_(other.db_), file_(std::move(other.file_)), flags_(other.flags_) {
    other.db_ = nullptr;
}

sql_db& sql_db::operator=(sql_db&& other) noexcept {
    if (this != &other) {
        close();
        db_ = other.db_;
        file_ = std::move(other.file_);
        flags_ = other.flags_;
        other.db_ = nullptr;
    }
    return *this;
}

void sql_db::close() {
    if (db_) keep_idle(db_, file_, flags_);
    db_ = nullptr;
}

void sql_close_idle_connections() {
    std::lock_guard<std::mutex> lock(idle_mutex());
    for (auto& [key, c] : idle_connections())
        sqlite3_close(c.db);
    idle_connections().clear();
}

int sql_open(sql_db& db, const std::filesystem::path& file, int flags) {
    db.close();
    const std::string name = file.lexically_normal().string();
    // SQLite keeps no count of the memory it holds: the count takes one lock
    // of the whole process at every allocation, at which the threads of a
    // book's load would queue. It can be set only before SQLite's first use
    // (later the call changes nothing), and the first open comes first.
    static const int no_memory_count = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)no_memory_count;
    sqlite3* handle = take_idle(name, flags);
    if (!handle) {
        const int r = sqlite3_open_v2(name.c_str(), &handle, flags, nullptr);
        if (r != SQLITE_OK) {
            sqlite3_close(handle);
            return r;
        }
        sqlite3_busy_timeout(handle, kBusyMilliseconds);
    }
    db.db_ = handle;
    db.file_ = name;
    db.flags_ = flags;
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
