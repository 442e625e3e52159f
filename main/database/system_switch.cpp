#include "main/database/system_switch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "main/database/openers.h"
#include "platform/files/file_io.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSwitchCopy = "varnoSystem.db.switch";
// A file made for a moment to learn the mode SQLite's files get.
constexpr const char* kModeProbe = "varnoSystem.db.mode";

bool denied(int e) {
    return e == EACCES || e == EPERM || e == EROFS;
}

void sync_folder(const fs::path& folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// The mode SQLite gives a database file it makes here (its permissions
// less the process's file mode mask), learnt by making one.
bool created_mode(const fs::path& folder, mode_t& mode) {
    const fs::path probe = folder / kModeProbe;
    const int fd = ::open(probe.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    struct stat st;
    const bool ok = ::fstat(fd, &st) == 0;
    mode = st.st_mode & 07777;
    ::close(fd);
    ::unlink(probe.c_str());
    return ok;
}

// Moves a settled staging database (a rollback-journal database with no
// journal or write-ahead log beside it) into the system database's place:
// the same pages the copy would carry, made durable and given the mode of a
// file SQLite makes, then renamed over the system database. 1 when it is not
// to be moved (the copy then does the switch), 0 when moved, or -1 with the
// errno of a failed rename.
int move_settled(const fs::path& staging, const fs::path& live, int& e) {
    for (const char* suffix : {"-journal", "-wal"}) {
        fs::path side = staging;
        side += suffix;
        struct stat st;
        if (::lstat(side.c_str(), &st) == 0) return 1;
    }
    mode_t mode = 0;
    if (!created_mode(live.parent_path(), mode)) return 1;
    const int fd = ::open(staging.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return 1;
    // Bytes 18 and 19 of the header: 1 for the rollback journal.
    unsigned char header[100];
    struct stat st;
    const bool settled = ::pread(fd, header, sizeof header, 0) == ssize_t(sizeof header) &&
                         std::memcmp(header, "SQLite format 3", 16) == 0 && header[18] == 1 && header[19] == 1 &&
                         ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1;
    const bool ready = settled && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    if (!ready) return 1;
    if (::rename(staging.c_str(), live.c_str()) != 0) {
        e = errno;
        return e == EXDEV ? 1 : -1;
    }
    return 0;
}

}  // namespace

int backup_database_file(const fs::path& from, const fs::path& to, int& system_error, std::string& msg) {
    system_error = 0;
    std::error_code ec;
    fs::remove(to, ec);
    sqlite3* src = nullptr;
    sqlite3* dst = nullptr;
    struct closer {
        sqlite3*& a;
        sqlite3*& b;
        ~closer() {
            sqlite3_close(a);
            sqlite3_close(b);
        }
    } close_both{src, dst};
    if (sqlite3_open_v2(from.c_str(), &src, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        system_error = sqlite3_system_errno(src);
        msg = "Can't open \"" + from.string() + "\": " + sqlite3_errmsg(src);
        return -1;
    }
    sqlite3_busy_timeout(src, 2000);
    if (sqlite3_open_v2(to.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        system_error = sqlite3_system_errno(dst);
        msg = "Can't create \"" + to.string() + "\": " + sqlite3_errmsg(dst);
        return -1;
    }
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
    if (!b) {
        msg = std::string("Can't copy the database: ") + sqlite3_errmsg(dst);
        return -1;
    }
    const int step = sqlite3_backup_step(b, -1);
    const int done = sqlite3_backup_finish(b);
    if (step != SQLITE_DONE || done != SQLITE_OK) {
        system_error = sqlite3_system_errno(dst);
        msg = "Can't copy \"" + from.string() + "\": " + sqlite3_errstr(step != SQLITE_DONE ? step : done);
        return -1;
    }
    return 0;
}

bool write_protected(const fs::path& file) {
    struct stat st;
    if (::lstat(file.c_str(), &st) != 0) return false;
    return (st.st_mode & 0222) == 0 || ::access(file.c_str(), W_OK) != 0;
}

int switch_system_database(const fs::path& staging, const fs::path& data, std::string& msg, bool may_move) {
    const fs::path live = data / kSystemDatabase, copy = data / kSwitchCopy;
    if (write_protected(live)) {
        msg = "\"" + live.string() + "\" is write-protected";
        return SWITCH_DENIED;
    }
    // A journal beside the system database would be played onto the new file.
    for (const char* suffix : {"-journal", "-wal"}) {
        fs::path side = live;
        side += suffix;
        std::error_code ec;
        if (fs::exists(side, ec) && (std::string(suffix) == "-wal" || fs::file_size(side, ec) > 0)) {
            msg = "\"" + side.string() + "\" is in use";
            return -1;
        }
    }
    sql_close_idle_connections();
    int e = 0;
    if (may_move) {
        if (const int moved = move_settled(staging, live, e); moved <= 0) {
            if (moved < 0) {
                msg = errno_text("Can't replace", live, e);
                return denied(e) ? SWITCH_DENIED : -1;
            }
            sync_folder(data);
            return 0;
        }
    }
    if (backup_database_file(staging, copy, e, msg) != 0) {
        std::error_code ec;
        fs::remove(copy, ec);
        return denied(e) ? SWITCH_DENIED : -1;
    }
    if (::rename(copy.c_str(), live.c_str()) != 0) {
        e = errno;
        msg = errno_text("Can't replace", live, e);
        ::unlink(copy.c_str());
        return denied(e) ? SWITCH_DENIED : -1;
    }
    sync_folder(data);
    return 0;
}

void remove_stale_switch_copies(const fs::path& data) {
    std::error_code ec;
    for (const char* suffix : {"", "-journal"})
        fs::remove(data / (std::string(kSwitchCopy) + suffix), ec);
    fs::remove(data / kModeProbe, ec);
}
