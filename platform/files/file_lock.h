// Share-deny opens and lock files on open file description locks (fcntl
// F_OFD_SETLK): a shared lock lets other shared holders in and keeps
// exclusive ones out, an exclusive lock keeps everybody else out. The locks
// belong to the open file, so two opens in one process exclude each other as
// two processes do, and closing the file releases them. Only the whole file
// is locked.
#pragma once

#include <filesystem>
#include <string>

enum file_lock_kind { FILE_LOCK_SHARED, FILE_LOCK_EXCLUSIVE };

// How file_lock_open treats a missing file and a lock held elsewhere.
enum : int {
    FILE_LOCK_CREATE = 1,  // create a missing file (mode 0666 less the umask)
    FILE_LOCK_WAIT = 2,    // wait for the lock instead of giving up at once
};

// Results of file_lock_open besides 0 and -1.
constexpr int FILE_LOCK_BUSY = 1;  // another open file holds a conflicting lock

// An open file with its lock; closing it (or destroying it) releases the lock.
class file_lock {
public:
    file_lock() = default;
    ~file_lock();
    file_lock(file_lock&& other) noexcept;
    file_lock& operator=(file_lock&& other) noexcept;
    file_lock(const file_lock&) = delete;
    file_lock& operator=(const file_lock&) = delete;

    bool is_open() const { return fd_ >= 0; }
    // The file descriptor, for reading and writing the locked file.
    int fd() const { return fd_; }
    void close();

private:
    friend int file_lock_open(file_lock&, const std::filesystem::path&, file_lock_kind, int, std::string&);
    int fd_ = -1;
};

// Opens the file (for reading with a shared lock, for reading and writing
// with an exclusive one; a link at the path is refused) and locks it. Returns
// 0 with the lock held, FILE_LOCK_BUSY when another open file holds a lock
// that conflicts (nothing is held then), or -1 with a message for a file that
// cannot be opened or locked.
int file_lock_open(file_lock& lock, const std::filesystem::path& path, file_lock_kind kind, int flags,
                   std::string& msg);

// Reads the whole locked file from its start.
int file_lock_read(const file_lock& lock, std::string& bytes, std::string& msg);
// Replaces the whole content of a file held with an exclusive lock.
int file_lock_rewrite(const file_lock& lock, std::string_view bytes, std::string& msg);
