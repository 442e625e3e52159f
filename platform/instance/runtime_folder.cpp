#include "platform/instance/runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

std::filesystem::path env_folder(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v || v[0] != '/') return {};
    return v;
}

// Makes the folder with mode 0700 when missing, then checks it.
int make_checked(const std::filesystem::path& path, std::string& msg) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        msg = "Can't create folder \"" + path.string() + "\": " + std::strerror(errno);
        return -1;
    }
    return check_private_folder(path, msg);
}

}  // namespace

int check_private_folder(const std::filesystem::path& path, std::string& msg) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        msg = "Can't read folder \"" + path.string() + "\": " + std::strerror(errno);
        return -1;
    }
    if (!S_ISDIR(st.st_mode)) {
        msg = "\"" + path.string() + "\" is not a folder";
        return -1;
    }
    if (st.st_uid != ::getuid()) {
        msg = "The folder \"" + path.string() + "\" belongs to another user";
        return -1;
    }
    if ((st.st_mode & 077) != 0) {
        msg = "The folder \"" + path.string() + "\" is open to other users";
        return -1;
    }
    return 0;
}

int instance_runtime_folder(std::filesystem::path& out, std::string& msg) {
    out.clear();
    const std::filesystem::path runtime = env_folder("XDG_RUNTIME_DIR");
    std::string ignored;
    if (!runtime.empty() && check_private_folder(runtime, ignored) == 0) {
        const std::filesystem::path folder = runtime / "varno";
        if (make_checked(folder, msg) < 0) return -1;
        out = folder;
        return 0;
    }
    std::filesystem::path tmp = env_folder("TMPDIR");
    if (tmp.empty()) tmp = "/tmp";
    const std::filesystem::path folder = tmp / ("varno-" + std::to_string(::getuid()));
    if (make_checked(folder, msg) < 0) return -1;
    out = folder;
    return 0;
}
