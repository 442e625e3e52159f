// The two locks that keep instances of the main program apart, as fcntl
// record locks. Record locks belong to the process and one file: closing any
// descriptor of the file drops every lock the process holds on it, so each
// holder keeps exactly one descriptor per file and never opens the file again
// while it holds it.
//
// The instance mutex ("varno application"): every instance that takes it
// holds a shared lock on byte 0 of one file in the runtime folder. Taking it
// first tries the exclusive lock; when another instance holds the shared one,
// that fails and the mutex "already existed". The exclusive lock is then
// turned into the shared one in place.
//
// The data root's lock and run-count file "LockFile.txt": a plain start
// holds an exclusive lock on the range of 4,294,967,297 bytes at offset
// 4,294,967,297, far beyond the file's one byte, a signed count of the
// secondary instances running on the data root. The count is read and
// written under a short exclusive lock of byte 0, so two instances never
// change it at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// Offset and length of the plain start's range (high and low 32-bit halves
// both 1).
constexpr int64_t kDataLockOffset = 4294967297LL;
constexpr int64_t kDataLockLength = 4294967297LL;

class instance_mutex {
  public:
    instance_mutex() = default;
    ~instance_mutex();
    instance_mutex(const instance_mutex&) = delete;
    instance_mutex& operator=(const instance_mutex&) = delete;

    // Takes the mutex kept in the folder's file "varno-application.lock".
    // existed is set when another instance holds it; the mutex is taken all
    // the same (a secondary start takes it without looking). Returns 0, or -1
    // with a message when the file cannot be opened or locked.
    int create(const std::filesystem::path& folder, bool& existed, std::string& msg);
    bool held() const { return fd_ >= 0; }
    void release();

  private:
    int fd_ = -1;
};

// `DataFolderLock`: the lock and run-count file of the data root.
class DataFolderLock {
  public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Plain start: opens (creating) the file without truncating it, takes the
    // range lock and only then empties the file (count 0). A refused lock
    // closes the file untouched. 0, or -1 with a message.
    int Acquire(const std::filesystem::path& path, std::string& msg);
    // Secondary start: opens the existing file and adds 1 to the count. A
    // missing file is no error: the instance is simply not counted (returns
    // 1). 0 when counted, -1 with a message when the file cannot be used.
    int Join(const std::filesystem::path& path, std::string& msg);
    // End of the run: takes 1 off a positive count; at 0 the file is deleted.
    // Nothing when the file is not open.
    void Release();

    bool is_open() const { return fd_ >= 0; }
    const std::filesystem::path& path() const { return path_; }
    // The count byte as the file holds it (0 when missing); -1 when closed.
    int read_count() const;

  private:
    std::filesystem::path path_;
    int fd_ = -1;
};

// The lock-file path of a data root: "LockFile.txt" in it.
std::filesystem::path data_lock_path(const std::filesystem::path& data_root);
