#include "platform/instance/record_locks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

int set_lock(int fd, short type, int64_t start, int64_t length, bool wait) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(start);
    fl.l_len = off_t(length);
    int r;
    do {
        r = ::fcntl(fd, wait ? F_SETLKW : F_SETLK, &fl);
    } while (r != 0 && errno == EINTR);
    return r;
}

bool lock_refused(int err) {
    return err == EACCES || err == EAGAIN;
}

std::string sys_error(const char* what, const std::filesystem::path& path) {
    return std::string(what) + " \"" + path.string() + "\": " + std::strerror(errno);
}

// The count byte at offset 0 (0 for an empty file).
int read_count_byte(int fd) {
    signed char c = 0;
    const ssize_t n = ::pread(fd, &c, 1, 0);
    return n == 1 ? int(c) : 0;
}

int write_count_byte(int fd, int value) {
    const signed char c = static_cast<signed char>(value);
    return ::pwrite(fd, &c, 1, 0) == 1 ? 0 : -1;
}

// Runs f under the short lock of byte 0.
template <typename F>
void with_count_lock(int fd, F&& f) {
    const bool locked = set_lock(fd, F_WRLCK, 0, 1, true) == 0;
    f();
    if (locked) set_lock(fd, F_UNLCK, 0, 1, false);
}

}  // namespace

instance_mutex::~instance_mutex() {
    release();
}

int instance_mutex::create(const std::filesystem::path& folder, bool& existed, std::string& msg) {
    existed = false;
    release();
    const std::filesystem::path path = folder / "varno-application.lock";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        msg = sys_error("Can't open", path);
        return -1;
    }
    if (set_lock(fd, F_WRLCK, 0, 1, false) != 0) {
        if (!lock_refused(errno)) {
            msg = sys_error("Can't lock", path);
            ::close(fd);
            return -1;
        }
        existed = true;
    }
    // Shared from now on: the exclusive lock, when it was granted, is turned
    // into the shared one without a moment unlocked.
    if (set_lock(fd, F_RDLCK, 0, 1, true) != 0) {
        msg = sys_error("Can't lock", path);
        ::close(fd);
        return -1;
    }
    fd_ = fd;
    return 0;
}

void instance_mutex::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

int DataFolderLock::Acquire(const std::filesystem::path& path, std::string& msg) {
    path_ = path;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        msg = sys_error("Can't open", path);
        return -1;
    }
    if (set_lock(fd, F_WRLCK, kDataLockOffset, kDataLockLength, false) != 0) {
        msg = lock_refused(errno) ? "\"" + path.string() + "\" is locked by another instance"
                                  : sys_error("Can't lock", path);
        ::close(fd);
        return -1;
    }
    // Held: only now the count starts again from 0.
    with_count_lock(fd, [&] {
        if (::ftruncate(fd, 0) != 0) {}
    });
    fd_ = fd;
    return 0;
}

int DataFolderLock::Join(const std::filesystem::path& path, std::string& msg) {
    path_ = path;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return 1;
        msg = sys_error("Can't open", path);
        return -1;
    }
    int result = 0;
    with_count_lock(fd, [&] {
        if (write_count_byte(fd, read_count_byte(fd) + 1) != 0) {
            msg = sys_error("Can't write", path);
            result = -1;
        }
    });
    fd_ = fd;
    return result;
}

void DataFolderLock::Release() {
    if (fd_ < 0) return;
    const int fd = fd_;
    with_count_lock(fd, [&] {
        const int count = read_count_byte(fd);
        if (count > 0) {
            write_count_byte(fd, count - 1);
        } else {
            set_lock(fd, F_UNLCK, kDataLockOffset, kDataLockLength, false);
            ::unlink(path_.c_str());
        }
    });
    ::close(fd);
    fd_ = -1;
}

int DataFolderLock::read_count() const {
    return fd_ < 0 ? -1 : read_count_byte(fd_);
}

std::filesystem::path data_lock_path(const std::filesystem::path& data_root) {
    return data_root / "LockFile.txt";
}
