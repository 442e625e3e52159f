#include "platform/files/file_io.h"
#include "platform/files/temp_leftovers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <random>

std::string errno_text(std::string_view what, const std::filesystem::path& path, int error) {
    return std::string(what) + " \"" + path.string() + "\": " + std::strerror(error);
}

int read_fd(int fd, std::string& bytes, std::string& msg) {
    bytes.clear();
    if (::lseek(fd, 0, SEEK_SET) < 0 && errno != ESPIPE) {
        msg = std::string("Can't read: ") + std::strerror(errno);
        return -1;
    }
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            msg = std::string("Can't read: ") + std::strerror(errno);
            return -1;
        }
        if (n == 0) return 0;
        bytes.append(buf, std::size_t(n));
    }
}

int write_fd(int fd, std::string_view bytes, std::string& msg) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            msg = std::string("Can't write: ") + std::strerror(errno);
            return -1;
        }
        bytes.remove_prefix(std::size_t(n));
    }
    return 0;
}

std::filesystem::path temp_name_beside(const std::filesystem::path& path) {
    static thread_local std::random_device rd;
    std::filesystem::path temp = path;
    temp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(rd());
    return temp;
}

namespace {

// The process id of a name `temp_name_beside` gave the path, 0 when the name
// is not one: the path's name, ".tmp", digits, "-" and digits.
pid_t temp_owner(const std::string& name, const std::string& base) {
    const std::string head = base + ".tmp";
    if (name.size() <= head.size() || name.compare(0, head.size(), head) != 0) return 0;
    const char* at = name.data() + head.size();
    const char* end = name.data() + name.size();
    long pid = 0;
    const auto [after, ec] = std::from_chars(at, end, pid);
    if (ec != std::errc() || after == at || pid <= 0 || after == end || *after != '-') return 0;
    const char* digits = after + 1;
    if (digits == end) return 0;
    for (const char* c = digits; c != end; ++c)
        if (*c < '0' || *c > '9') return 0;
    return pid_t(pid);
}

bool process_alive(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

bool process_running(int pid) {
    return pid > 0 && process_alive(pid_t(pid));
}

std::vector<std::filesystem::path> stale_temps_beside(const std::filesystem::path& path) {
    std::vector<std::filesystem::path> found;
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const std::string base = path.filename().string();
    if (base.empty()) return found;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const pid_t owner = temp_owner(name, base);
        if (owner == 0 || process_alive(owner)) continue;
        // Only plain files: never a link or a folder of the same name.
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

int remove_stale_temps_beside(const std::filesystem::path& path) {
    int removed = 0;
    for (const std::filesystem::path& temp : stale_temps_beside(path))
        if (::unlink(temp.c_str()) == 0) ++removed;
    return removed;
}

namespace {

void sync_folder_of(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

namespace {

// Removes the temporary file and reports the failure of the step.
int drop_temp(const std::filesystem::path& temp, const std::filesystem::path& path, const char* what, int error,
              std::string& msg) {
    ::unlink(temp.c_str());
    msg = errno_text(what, path, error);
    return -1;
}

// Flushes the written temporary file (still open as fd, closed here) and
// renames it over the path.
int commit_temp(int fd, const std::filesystem::path& temp, const std::filesystem::path& path, std::string& msg) {
    if (::fsync(fd) != 0) {
        const int e = errno;
        ::close(fd);
        return drop_temp(temp, path, "Can't flush", e, msg);
    }
    if (::close(fd) != 0) return drop_temp(temp, path, "Can't close", errno, msg);
    if (::rename(temp.c_str(), path.c_str()) != 0) return drop_temp(temp, path, "Can't replace", errno, msg);
    // The rename itself reaches the disk with the folder.
    sync_folder_of(path);
    return 0;
}

}  // namespace

int replace_with_temp(const std::filesystem::path& temp, const std::filesystem::path& path, std::string& msg) {
    const int fd = ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return drop_temp(temp, path, "Can't flush", errno, msg);
    return commit_temp(fd, temp, path, msg);
}

int write_file_atomic(const std::filesystem::path& path, std::string_view bytes, std::string& msg,
                      bool private_file) {
    std::filesystem::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 32 && fd < 0; ++attempt) {
        temp = temp_name_beside(path);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    private_file ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        msg = errno_text("Can't open as output", path, errno);
        return -1;
    }
    std::string write_msg;
    if (write_fd(fd, bytes, write_msg) != 0) {
        const int e = errno;
        ::close(fd);
        return drop_temp(temp, path, "Can't write", e, msg);
    }
    return commit_temp(fd, temp, path, msg);
}

std::vector<std::string_view> text_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    return lines;
}

namespace {

int read_whole_regular_file(const std::filesystem::path& path, bool follow, std::string& bytes, std::string& msg,
                            struct stat* state = nullptr) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (follow ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        if (errno == ENOENT) return 1;
        msg = errno_text("Can't open", path, errno);
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        msg = "\"" + path.string() + "\" is not a file";
        return -1;
    }
    if (state) *state = st;
    const int r = read_fd(fd, bytes, msg);
    const int e = errno;
    ::close(fd);
    if (r != 0) msg = errno_text("Can't read", path, e);
    return r;
}

}  // namespace

int read_file_nofollow(const std::filesystem::path& path, std::string& bytes, std::string& msg) {
    return read_whole_regular_file(path, false, bytes, msg);
}

int read_regular_file(const std::filesystem::path& path, std::string& bytes, std::string& msg) {
    return read_whole_regular_file(path, true, bytes, msg);
}

int read_regular_file(const std::filesystem::path& path, std::string& bytes, struct stat& state, std::string& msg) {
    return read_whole_regular_file(path, true, bytes, msg, &state);
}

path_kind path_kind_nofollow(const std::filesystem::path& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? PATH_MISSING : PATH_ERROR;
    if (S_ISLNK(st.st_mode)) return PATH_LINK;
    if (S_ISREG(st.st_mode)) return PATH_FILE;
    if (S_ISDIR(st.st_mode)) return PATH_FOLDER;
    return PATH_OTHER;
}
