#include "platform/files/user_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "platform/files/file_io.h"

namespace {

std::mutex& override_mutex() {
    static std::mutex m;
    return m;
}

std::filesystem::path& program_folder_override() {
    static std::filesystem::path p;
    return p;
}

// An absolute XDG_* value, else the default below HOME; empty without either.
std::filesystem::path xdg_folder(const char* variable, const char* home_default) {
    if (const char* v = std::getenv(variable); v && *v == '/') return v;
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / home_default;
    return {};
}

// A folder of this user that no other user can write into.
bool private_folder_ok(const struct stat& st) {
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 0077) == 0;
}

}  // namespace

std::filesystem::path program_folder() {
    {
        std::lock_guard<std::mutex> lock(override_mutex());
        if (!program_folder_override().empty()) return program_folder_override();
    }
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path();
}

void set_program_folder(const std::filesystem::path& folder) {
    std::lock_guard<std::mutex> lock(override_mutex());
    program_folder_override() = folder;
}

int make_private_folder(const std::filesystem::path& path, std::string& msg) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        msg = errno_text("Can't create folder", path, errno);
        return -1;
    }
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
        msg = errno_text("Can't use folder", path, errno);
        return -1;
    }
    if (!private_folder_ok(st)) {
        msg = "\"" + path.string() + "\" is not a private folder of this user";
        return -1;
    }
    return 0;
}

int user_temp_folder(std::filesystem::path& out, std::string& msg) {
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run == '/') {
        struct stat st;
        if (::stat(run, &st) == 0 && private_folder_ok(st)) {
            const std::filesystem::path p = std::filesystem::path(run) / "varno";
            if (make_private_folder(p, msg) != 0) return -1;
            out = p;
            return 0;
        }
    }
    const std::filesystem::path cache = xdg_folder("XDG_CACHE_HOME", ".cache");
    if (cache.empty()) {
        msg = "Neither XDG_RUNTIME_DIR, XDG_CACHE_HOME nor HOME names a folder";
        return -1;
    }
    std::error_code ec;
    std::filesystem::create_directories(cache, ec);
    const std::filesystem::path p = cache / "varno-tmp";
    if (make_private_folder(p, msg) != 0) return -1;
    out = p;
    return 0;
}

std::filesystem::path user_config_folder() {
    const std::filesystem::path config = xdg_folder("XDG_CONFIG_HOME", ".config");
    return config.empty() ? config : config / "varno";
}
