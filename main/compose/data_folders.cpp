#include "main/compose/data_folders.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace {

// Descends from out into name, creating the folder when it is not one.
int enter_level(std::filesystem::path& out, const std::string& name, std::string& msg) {
    out /= name;
    if (::is_directory(out)) return 0;
    std::error_code ec;
    std::filesystem::create_directory(out, ec);
    if (ec || !::is_directory(out)) {
        msg = "Can't create folder \"" + out.string() + "\"";
        return -1;
    }
    return 0;
}

}  // namespace

int data_root_base(std::filesystem::path& base, bool& vndb_missing) {
    vndb_missing = false;
    if (const char* vndb = std::getenv("VNdb"); vndb && *vndb) {
        if (::is_directory(vndb)) {
            base = vndb;
            return 0;
        }
        vndb_missing = true;
    }
    // As the XDG base directory rules have it, a relative XDG_DATA_HOME is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        base = xdg;
        return 0;
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
        return 0;
    }
    return -1;
}

int is_directory(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec) ? 1 : 0;
}

int make_user_data_dir(std::filesystem::path& out, const std::filesystem::path& base, std::string& msg) {
    // The user's data folder itself may not exist yet on a new account.
    std::error_code ec;
    if (!::is_directory(base) && !std::filesystem::create_directories(base, ec)) {
        msg = "Can't create folder \"" + base.string() + "\"";
        return -1;
    }
    std::filesystem::path p = base;
    for (const char* level : {"Brennholt", "VARNO", "1.1"})
        if (enter_level(p, level, msg) < 0) return -1;
    out = p;
    return 0;
}

int make_temp_work_dir(std::filesystem::path& out, const std::filesystem::path& base, std::string& msg) {
    std::filesystem::path p;
    if (make_user_data_dir(p, base, msg) < 0) return -1;
    char pid[24];
    std::snprintf(pid, sizeof pid, "%04d", int(getpid()));
    if (enter_level(p, "Temp", msg) < 0 || enter_level(p, pid, msg) < 0) return -1;
    out = p;
    return 0;
}
