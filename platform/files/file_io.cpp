#include "platform/files/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

void sync_folder_of(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

int replace_with_temp(const std::filesystem::path& temp, const std::filesystem::path& path, std::string& msg) {
    const int fd = ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        const int e = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        msg = errno_text("Can't flush", path, e);
        return -1;
    }
    ::close(fd);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        msg = errno_text("Can't replace", path, e);
        return -1;
    }
    sync_folder_of(path);
    return 0;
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
    auto fail = [&](const char* what, int error) {
        ::close(fd);
        ::unlink(temp.c_str());
        msg = errno_text(what, path, error);
        return -1;
    };
    std::string write_msg;
    if (write_fd(fd, bytes, write_msg) != 0) return fail("Can't write", errno);
    if (::fsync(fd) != 0) return fail("Can't flush", errno);
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        msg = errno_text("Can't close", path, e);
        return -1;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        msg = errno_text("Can't replace", path, e);
        return -1;
    }
    // The rename itself reaches the disk with the folder.
    sync_folder_of(path);
    return 0;
}

int read_file_nofollow(const std::filesystem::path& path, std::string& bytes, std::string& msg) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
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
    const int r = read_fd(fd, bytes, msg);
    ::close(fd);
    if (r != 0) msg = errno_text("Can't read", path, errno);
    return r;
}

path_kind path_kind_nofollow(const std::filesystem::path& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? PATH_MISSING : PATH_ERROR;
    if (S_ISLNK(st.st_mode)) return PATH_LINK;
    if (S_ISREG(st.st_mode)) return PATH_FILE;
    if (S_ISDIR(st.st_mode)) return PATH_FOLDER;
    return PATH_OTHER;
}
