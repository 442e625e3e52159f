#include "platform/files/file_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/file_io.h"

file_lock::~file_lock() {
    close();
}

file_lock::file_lock(file_lock&& other) noexcept : fd_(other.fd_) {
    other.fd_ = -1;
}

file_lock& file_lock::operator=(file_lock&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

void file_lock::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

int file_lock_open(file_lock& lock, const std::filesystem::path& path, file_lock_kind kind, int flags,
                   std::string& msg) {
    lock.close();
    int open_flags = O_CLOEXEC | O_NOFOLLOW | (kind == FILE_LOCK_SHARED ? O_RDONLY : O_RDWR);
    if (flags & FILE_LOCK_CREATE) open_flags |= O_CREAT;
    const int fd = ::open(path.c_str(), open_flags, 0666);
    if (fd < 0) {
        msg = errno_text("Can't open", path, errno);
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        msg = "\"" + path.string() + "\" is not a file";
        ::close(fd);
        return -1;
    }
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = kind == FILE_LOCK_SHARED ? F_RDLCK : F_WRLCK;
    fl.l_whence = SEEK_SET;  // start 0, length 0: the whole file, however long it grows
    int r;
    do {
        r = ::fcntl(fd, (flags & FILE_LOCK_WAIT) ? F_OFD_SETLKW : F_OFD_SETLK, &fl);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        const int e = errno;
        ::close(fd);
        if (e == EAGAIN || e == EACCES) return FILE_LOCK_BUSY;
        msg = errno_text("Can't lock", path, e);
        return -1;
    }
    lock.fd_ = fd;
    return 0;
}

int file_lock_read(const file_lock& lock, std::string& bytes, std::string& msg) {
    if (!lock.is_open()) {
        msg = "The lock file is not open";
        return -1;
    }
    return read_fd(lock.fd(), bytes, msg);
}

int file_lock_rewrite(const file_lock& lock, std::string_view bytes, std::string& msg) {
    if (!lock.is_open()) {
        msg = "The lock file is not open";
        return -1;
    }
    if (::ftruncate(lock.fd(), 0) != 0 || ::lseek(lock.fd(), 0, SEEK_SET) != 0 ||
        write_fd(lock.fd(), bytes, msg) != 0 || ::fsync(lock.fd()) != 0) {
        if (msg.empty()) msg = std::string("Can't write the lock file: ") + std::strerror(errno);
        return -1;
    }
    return 0;
}
