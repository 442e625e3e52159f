#include "main/database/system_switch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "main/database/openers.h"
#include "platform/files/file_io.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSwitchCopy = "varnoSystem.db.switch";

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

int switch_system_database(const fs::path& staging, const fs::path& data, std::string& msg) {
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
}
