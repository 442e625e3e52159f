#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <vector>
#include <deque>

#include "main/zip/zip_archive.h"
#include "platform/files/file_io.h"

namespace {

// The archive file read through a few windows of its bytes: the reader's
// many small reads and seeks (each entry's header in the central directory
// at the end, then its local header and data further up) are served from
// memory, one window following the directory and another the data, with
// one pread per window's worth rather than a seek and a read per header.
struct zip_read_window {
    // Where the archive's bytes begin in the file (an archive inside a
    // package file lies after the package's header).
    uint64_t base = 0;
    struct window {
        uint64_t start = 0;  // where its bytes begin in the file
        std::vector<char> bytes;
        uint64_t used = 0;  // when it last served a read
    };
    int fd = -1;
    uint64_t size = 0;
    uint64_t pos = 0;
    uint64_t reads = 0;
    window windows[4];
    bool failed = false;
};

constexpr std::size_t kZipReadWindow = 128 * 1024;

// The bytes of a file that hold the archive: from the offset, length bytes
// (0: up to the file's end).
struct zip_slice {
    const char* path = nullptr;
    uint64_t offset = 0, length = 0;
};

// The slice's size in a file of file_size bytes.
uint64_t slice_size(const zip_slice& s, uint64_t file_size) {
    if (s.offset >= file_size) return 0;
    const uint64_t left = file_size - s.offset;
    return s.length ? std::min(s.length, left) : left;
}

voidpf ZCALLBACK zip_window_open(voidpf, const void* filename, int mode) {
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
    const auto* slice = static_cast<const zip_slice*>(filename);
    const int fd = ::open(slice->path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return nullptr;
    }
    auto* w = new zip_read_window;
    w->fd = fd;
    w->base = slice->offset;
    w->size = slice_size(*slice, uint64_t(st.st_size));
    return w;
}

uLong ZCALLBACK zip_window_read(voidpf, voidpf stream, void* buf, uLong size) {
    auto* w = static_cast<zip_read_window*>(stream);
    char* out = static_cast<char*>(buf);
    uLong done = 0;
    while (done < size && w->pos < w->size) {
        zip_read_window::window* hit = nullptr;
        for (zip_read_window::window& v : w->windows)
            if (w->pos >= v.start && w->pos < v.start + v.bytes.size()) hit = &v;
        if (!hit) {
            // A read longer than a window goes straight into the caller's
            // buffer.
            if (size - done >= kZipReadWindow) {
                const ssize_t n = ::pread(w->fd, out + done, std::min<uint64_t>(size - done, w->size - w->pos),
                                          off_t(w->base + w->pos));
                if (n <= 0) {
                    w->failed = n < 0;
                    break;
                }
                done += uLong(n);
                w->pos += uint64_t(n);
                continue;
            }
            // The window unused longest moves here.
            hit = &w->windows[0];
            for (zip_read_window::window& v : w->windows)
                if (v.used < hit->used) hit = &v;
            hit->bytes.resize(std::size_t(std::min<uint64_t>(kZipReadWindow, w->size - w->pos)));
            const ssize_t n = ::pread(w->fd, hit->bytes.data(), hit->bytes.size(), off_t(w->base + w->pos));
            if (n <= 0) {
                w->failed = n < 0;
                hit->bytes.clear();
                break;
            }
            hit->bytes.resize(std::size_t(n));
            hit->start = w->pos;
        }
        hit->used = ++w->reads;
        const std::size_t at = std::size_t(w->pos - hit->start);
        const std::size_t n = std::min<std::size_t>(size - done, hit->bytes.size() - at);
        std::memcpy(out + done, hit->bytes.data() + at, n);
        done += uLong(n);
        w->pos += n;
    }
    return done;
}

uLong ZCALLBACK zip_window_write(voidpf, voidpf, const void*, uLong) {
    return 0;
}

ZPOS64_T ZCALLBACK zip_window_tell(voidpf, voidpf stream) {
    return static_cast<zip_read_window*>(stream)->pos;
}

long ZCALLBACK zip_window_seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* w = static_cast<zip_read_window*>(stream);
    uint64_t base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        base = w->pos;
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        base = w->size;
    else if (origin != ZLIB_FILEFUNC_SEEK_SET)
        return -1;
    w->pos = base + offset;
    return 0;
}

int ZCALLBACK zip_window_close(voidpf, voidpf stream) {
    auto* w = static_cast<zip_read_window*>(stream);
    const int r = ::close(w->fd);
    delete w;
    return r;
}

int ZCALLBACK zip_window_error(voidpf, voidpf stream) {
    return static_cast<zip_read_window*>(stream)->failed ? 1 : 0;
}

unzFile zip_open_windowed(const zip_slice& slice) {
    zlib_filefunc64_def io{};
    io.zopen64_file = zip_window_open;
    io.zread_file = zip_window_read;
    io.zwrite_file = zip_window_write;
    io.ztell64_file = zip_window_tell;
    io.zseek64_file = zip_window_seek;
    io.zclose_file = zip_window_close;
    io.zerror_file = zip_window_error;
    return unzOpen2_64(&slice, &io);
}

// The archive, closed on every way out.
struct unz_handle {
    unzFile f = nullptr;
    explicit unz_handle(const std::filesystem::path& p, uint64_t offset = 0, uint64_t length = 0)
        : f(zip_open_windowed(zip_slice{p.c_str(), offset, length})) {}
    ~unz_handle() {
        if (f) unzClose(f);
    }
    unz_handle(const unz_handle&) = delete;
    unz_handle& operator=(const unz_handle&) = delete;
};

struct fd_handle {
    int fd = -1;
    explicit fd_handle(int d = -1) : fd(d) {}
    ~fd_handle() {
        if (fd >= 0) ::close(fd);
    }
    fd_handle(const fd_handle&) = delete;
    fd_handle& operator=(const fd_handle&) = delete;
    int release() {
        const int d = fd;
        fd = -1;
        return d;
    }
};

constexpr uint32_t kUnixHost = 3;
constexpr uint32_t kLinkType = 0120000, kFileType = 0100000, kFolderType = 0040000, kTypeMask = 0170000;

// An archive of nothing but its end record (no entries), which minizip does
// not open; offset and length as for a zip_slice.
bool empty_archive(const std::filesystem::path& p, uint64_t offset = 0, uint64_t length = 0) {
    std::string bytes, msg;
    if (offset == 0 && length == 0) {
        if (read_file_nofollow(p, bytes, msg) != 0) return false;
    } else {
        fd_handle in(::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        struct stat st {};
        if (in.fd < 0 || ::fstat(in.fd, &st) != 0) return false;
        const uint64_t size = slice_size(zip_slice{p.c_str(), offset, length}, uint64_t(st.st_size));
        if (size > 22 + 65535) return false;
        bytes.resize(std::size_t(size));
        if (::pread(in.fd, bytes.data(), bytes.size(), off_t(offset)) != ssize_t(bytes.size())) return false;
    }
    if (bytes.size() < 22 || bytes.size() > 22 + 65535) return false;
    if (bytes.compare(0, 4, "PK\x05\x06") != 0) return false;
    for (std::size_t i = 4; i < 20; ++i)
        if (bytes[i] != 0) return false;
    const std::size_t comment = std::size_t(uint8_t(bytes[20])) | std::size_t(uint8_t(bytes[21])) << 8;
    return bytes.size() == 22 + comment;
}

std::string quoted(const std::filesystem::path& p) {
    return "\"" + p.string() + "\"";
}

// The current entry's information and name.
int current_entry(unzFile f, zip_entry_info& e, uLong& flag) {
    // One reading of the entry's header for the usual name, a second for a
    // name longer than the buffer.
    char buffer[512];
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(f, &info, buffer, sizeof buffer, nullptr, 0, nullptr, 0) != UNZ_OK) return -1;
    if (info.size_filename <= sizeof buffer) {
        e.name.assign(buffer, std::size_t(info.size_filename));
    } else {
        e.name.assign(std::size_t(info.size_filename), '\0');
        if (unzGetCurrentFileInfo64(f, &info, e.name.data(), uLong(e.name.size()), nullptr, 0, nullptr, 0) != UNZ_OK)
            return -1;
    }
    e.size = info.uncompressed_size;
    e.compressed_size = info.compressed_size;
    e.crc = uint32_t(info.crc);
    e.method = int(info.compression_method);
    e.folder = !e.name.empty() && e.name.back() == '/';
    const uint32_t type = (info.version >> 8) == kUnixHost ? ((info.external_fa >> 16) & kTypeMask) : 0;
    e.link = type == kLinkType;
    e.special = type != 0 && type != kLinkType && type != kFileType && type != kFolderType;
    flag = info.flag;
    return 0;
}

// Walks the entries, calling each(entry, flag) on every one; stops at a
// result other than 0.
template <typename F>
int for_each_entry(unzFile f, F&& each) {
    unz_global_info64 global;
    if (unzGetGlobalInfo64(f, &global) != UNZ_OK) return -1;
    if (global.number_entry == 0) return 0;
    int r = unzGoToFirstFile(f);
    // The walk stops at the directory's count: minizip takes a count of
    // 65,535 for an unknown one and would read on past the last entry.
    uint64_t seen = 0;
    while (r == UNZ_OK) {
        zip_entry_info e;
        uLong flag = 0;
        if (current_entry(f, e, flag) != 0) return -1;
        if (const int stop = each(e, flag)) return stop;
        if (++seen == global.number_entry) return 0;
        r = unzGoToNextFile(f);
    }
    return r == UNZ_END_OF_LIST_OF_FILE ? 0 : -1;
}

// How reading an entry failed: its bytes are damaged, the sink could not
// take them, or the archive would inflate past its budget.
constexpr int kEntryDamaged = -1, kEntryNotWritten = -2, kEntryOverBudget = -3;

// Reads the current entry to its end through the sink, holding it to the
// declared size and checking its checksum. 0, or one of the failures above.
template <typename Sink>
int read_current(unzFile f, const zip_entry_info& e, Sink&& sink, std::string& why, uint64_t* budget = nullptr) {
    if (unzOpenCurrentFile(f) != UNZ_OK) {
        why = "cannot be opened";
        return kEntryDamaged;
    }
    char buf[65536];
    uint64_t total = 0;
    int n;
    while ((n = unzReadCurrentFile(f, buf, sizeof buf)) > 0) {
        total += uint64_t(n);
        if (budget && *budget < uint64_t(n)) {
            unzCloseCurrentFile(f);
            why = "makes the archive larger than allowed";
            return kEntryOverBudget;
        }
        if (budget) *budget -= uint64_t(n);
        if (total > e.size) {
            unzCloseCurrentFile(f);
            why = "is longer than its header says";
            return kEntryDamaged;
        }
        if (sink(buf, std::size_t(n)) != 0) {
            unzCloseCurrentFile(f);
            why = std::strerror(errno);
            return kEntryNotWritten;
        }
    }
    const int closed = unzCloseCurrentFile(f);
    if (n < 0 || total != e.size) {
        why = "is damaged or cut short";
        return kEntryDamaged;
    }
    if (closed == UNZ_CRCERROR) {
        why = "fails its checksum";
        return kEntryDamaged;
    }
    return 0;
}

std::vector<std::string> name_parts(std::string_view name) {
    std::vector<std::string> parts;
    while (!name.empty()) {
        const std::size_t slash = name.find('/');
        parts.emplace_back(name.substr(0, slash));
        if (slash == std::string_view::npos) break;
        name.remove_prefix(slash + 1);
    }
    return parts;
}

// Enters (making it when missing) the folder `part` below dir, never through
// a link. Returns the new folder's descriptor, or -1.
int enter_folder(int dir, const std::string& part) {
    int fd = ::openat(dir, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        if (::mkdirat(dir, part.c_str(), 0755) != 0 && errno != EEXIST) return -1;
        fd = ::openat(dir, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    return fd;
}

// The folder the last entry went into, kept open: the entries of an
// archive come folder by folder, so most enter the folder the one before
// entered.
struct entered_folder {
    std::string path;  // its parts joined by "/"
    fd_handle dir;
};

// Unpacks the current entry below root; a failed write leaves its errno in
// system_error. fresh makes every file anew (never over one standing there);
// budget, when given, is the bytes the archive may still inflate to. With
// spare, a file whose bytes are damaged is removed again and 1 returned.
int extract_current(unzFile f, int root, const zip_entry_info& e, std::string& why, int& system_error,
                    entered_folder& last, bool fresh = false, uint64_t* budget = nullptr, bool spare = false) {
    const std::string_view name =
        e.folder ? std::string_view(e.name).substr(0, e.name.size() - 1) : std::string_view(e.name);
    const std::size_t slash = name.rfind('/');
    const std::string_view path = e.folder ? name : slash == std::string_view::npos ? std::string_view() : name.substr(0, slash);
    if (last.dir.fd < 0 || last.path != path) {
        const std::vector<std::string> parts = name_parts(name);
        const std::size_t folders = e.folder ? parts.size() : parts.size() - 1;
        fd_handle dir(::dup(root));
        for (std::size_t i = 0; i < folders; ++i) {
            fd_handle next(enter_folder(dir.fd, parts[i]));
            if (next.fd < 0) {
                system_error = errno;
                why = std::string("folder \"") + parts[i] + "\": " + std::strerror(errno);
                return -1;
            }
            std::swap(dir.fd, next.fd);
        }
        if (last.dir.fd >= 0) ::close(last.dir.fd);
        last.dir.fd = dir.release();
        last.path = path;
    }
    if (e.folder) return 0;
    const std::string file(slash == std::string_view::npos ? name : name.substr(slash + 1));
    fd_handle out(::openat(last.dir.fd, file.c_str(),
                           O_WRONLY | O_CREAT | (fresh ? O_EXCL : O_TRUNC) | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (out.fd < 0) {
        system_error = errno;
        why = std::strerror(errno);
        return -1;
    }
    std::string ignored;
    const int r = read_current(
        f, e,
        [&](const char* p, std::size_t n) {
            const int r = write_fd(out.fd, std::string_view(p, n), ignored);
            if (r != 0) system_error = errno;
            return r;
        },
        why, budget);
    if (r == kEntryDamaged && spare && ::unlinkat(last.dir.fd, file.c_str(), 0) == 0) return 1;
    return r == 0 ? 0 : -1;
}

}  // namespace

bool zip_entry_name_safe(std::string_view name) {
    if (name.empty() || name.size() > 4096 || name.front() == '/') return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == '\\' || c == ':' || c == 0x7F) return false;
    if (name.back() == '/') name.remove_suffix(1);
    for (const std::string& part : name_parts(name))
        if (part.empty() || part == "." || part == "..") return false;
    return !name.empty();
}

int zip_list_entries(const std::filesystem::path& archive, std::vector<zip_entry_info>& entries,
                     std::string& msg) {
    entries.clear();
    unz_handle z(archive);
    if (!z.f && empty_archive(archive)) return 0;
    if (!z.f) {
        msg = "Can't open the archive " + quoted(archive);
        return -1;
    }
    if (for_each_entry(z.f, [&](const zip_entry_info& e, uLong) {
            entries.push_back(e);
            return 0;
        }) != 0) {
        msg = "Can't read the archive " + quoted(archive);
        return -1;
    }
    return 0;
}

int zip_read_entry(const std::filesystem::path& archive, std::string_view name, std::string& bytes,
                   std::string& msg) {
    unz_handle z(archive);
    if (!z.f && empty_archive(archive)) return 1;
    if (!z.f) {
        msg = "Can't open the archive " + quoted(archive);
        return -1;
    }
    std::string why;
    const int r = for_each_entry(z.f, [&](const zip_entry_info& e, uLong flag) {
        if (e.name != name) return 0;
        if (flag & 1) {
            why = "is encrypted";
            return -1;
        }
        bytes.clear();
        if (read_current(
                z.f, e,
                [&](const char* p, std::size_t n) {
                    bytes.append(p, n);
                    return 0;
                },
                why) != 0)
            return -1;
        return 2;
    });
    if (r == 2) return 0;
    if (r == 0) return 1;
    msg = "The entry \"" + std::string(name) + "\" of " + quoted(archive) + " " +
          (why.empty() ? std::string("cannot be read") : why);
    return -1;
}

int zip_read_all_entries(const std::filesystem::path& archive,
                         const std::function<int(const zip_entry_info& entry, const std::string& bytes)>& each,
                         std::string& msg) {
    unz_handle z(archive);
    if (!z.f && empty_archive(archive)) return 0;
    if (!z.f) {
        msg = "Can't open the archive " + quoted(archive);
        return -1;
    }
    std::string why, name, bytes;
    int stopped = 0;
    const int r = for_each_entry(z.f, [&](const zip_entry_info& e, uLong flag) {
        name = e.name;
        if (flag & 1) {
            why = "is encrypted";
            return -1;
        }
        bytes.clear();
        if (read_current(
                z.f, e,
                [&](const char* p, std::size_t n) {
                    bytes.append(p, n);
                    return 0;
                },
                why) != 0)
            return -1;
        stopped = each(e, bytes);
        return stopped != 0 ? 2 : 0;
    });
    if (r == 2) return stopped;
    if (r == 0) return 0;
    msg = "The entry \"" + name + "\" of " + quoted(archive) + " " +
          (why.empty() ? std::string("cannot be read") : why);
    return -1;
}

namespace {

// The folder an entry's unpacking writes into: a file's folder, or a folder
// entry itself (without its final "/").
std::string_view entry_folder(std::string_view name, bool folder) {
    if (folder) return name.substr(0, name.size() - 1);
    const std::size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : name.substr(0, slash);
}

// True when a file's name is also a folder of another entry.
bool file_names_a_folder(const std::vector<std::string>& names, const std::vector<bool>& folders) {
    std::set<std::string_view> all_folders;
    std::string_view previous;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string_view folder = entry_folder(names[i], folders[i]);
        if (i > 0 && folder == previous) continue;  // the folders of the entry before
        previous = folder;
        for (std::size_t slash = 0; slash != std::string_view::npos;) {
            slash = folder.find('/', slash + 1);
            all_folders.insert(folder.substr(0, slash));
        }
    }
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!folders[i] && all_folders.contains(names[i])) return true;
    return false;
}

// One folder's entries (a file's folder, or a folder entry itself) in the
// archive's order, taken a few at a time from the front by the threads that
// write them. A thread that has written its own folders helps with another
// whose file names all differ, since then no file's bytes depend on which
// entry came first; a folder that names a file twice is written by its own
// thread alone, in the archive's order, so that the later entry wins (or
// fails, for files made anew) as with one thread.
struct folder_run {
    std::vector<std::size_t> entries;
    std::size_t files = 0;
    std::atomic<std::size_t> next{0};
    // Whether its file names all differ, learnt by the first thread that
    // would help.
    std::once_flag learnt;
    bool distinct = false;
};

// A folder with no more entries left than this is not worth another
// thread's help.
constexpr std::size_t kHelpedFolder = 64;

// The folders of an unpacking by several threads, and the folders each
// thread starts on (the most files first to the thread with fewest). Empty,
// for one thread, when the files lie in one folder only, or when a file's
// name is also a folder of another entry (which thread came first would
// decide which entry fails). Where no folder is big enough to share, there
// are no more threads than folders with files left to write.
struct thread_plan {
    std::deque<folder_run> folders;
    std::vector<std::vector<std::size_t>> own;  // by thread
    bool shared = false;  // some folder has files enough for helpers
    bool empty() const { return own.empty(); }
};

// `written` marks the entries that others write.
thread_plan plan_threads(const std::vector<std::string>& names, const std::vector<bool>& folders,
                         const std::vector<bool>& written, int threads) {
    thread_plan plan;
    if (threads < 2 || file_names_a_folder(names, folders)) return plan;
    std::map<std::string_view, std::size_t> index;  // by folder
    std::string_view previous;
    std::size_t at = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string_view folder = entry_folder(names[i], folders[i]);
        if (i == 0 || folder != previous) {
            const auto [it, added] = index.try_emplace(folder, plan.folders.size());
            if (added) plan.folders.emplace_back();
            at = it->second;
            previous = folder;
        }
        plan.folders[at].entries.push_back(i);
        if (!folders[i]) ++plan.folders[at].files;
    }
    // By folder name, the most files first.
    std::vector<std::size_t> by_size;
    for (const auto& [folder, i] : index)
        by_size.push_back(i);
    std::stable_sort(by_size.begin(), by_size.end(),
                     [&](std::size_t a, std::size_t b) { return plan.folders[a].files > plan.folders[b].files; });
    if (by_size.size() < 2 || plan.folders[by_size[1]].files == 0) return plan;
    plan.shared = plan.folders[by_size[0]].files > kHelpedFolder;
    if (!plan.shared) {
        const auto left = std::count_if(plan.folders.begin(), plan.folders.end(), [&](const folder_run& run) {
            return std::any_of(run.entries.begin(), run.entries.end(),
                               [&](std::size_t i) { return !folders[i] && !written[i]; });
        });
        threads = std::clamp(int(left), 1, threads);
    }
    std::vector<std::size_t> load(std::size_t(threads), 0);
    plan.own.resize(std::size_t(threads));
    for (std::size_t f : by_size) {
        const auto least = std::min_element(load.begin(), load.end());
        *least += plan.folders[f].files;
        plan.own[std::size_t(least - load.begin())].push_back(f);
    }
    // Each thread's folders in the archive's order.
    for (std::vector<std::size_t>& own : plan.own)
        std::sort(own.begin(), own.end());
    return plan;
}

// True when no file name of the folder's entries repeats.
bool names_distinct(const folder_run& run, const std::vector<std::string>& names, const std::vector<bool>& folders) {
    std::vector<std::string_view> files;
    files.reserve(run.files);
    for (std::size_t i : run.entries)
        if (!folders[i]) files.push_back(names[i]);
    std::sort(files.begin(), files.end());
    return std::adjacent_find(files.begin(), files.end()) == files.end();
}

// The first failure of an unpacking by several threads, by the entry's
// place in the archive: what one thread, stopping there, reports.
struct unpack_failure {
    std::size_t at = std::numeric_limits<std::size_t>::max();
    std::string entry, why;
    int system_error = 0;
};

// What the check before unpacking learnt of every entry, for the unpacking
// after it: its name as unpacked ("\" read as "/" where asked), whether it
// is a folder, its place in the central directory (so that the directory is
// read once), the stated sizes of the files before it, and whether it was
// unpacked ahead of the others.
struct checked_entries {
    std::vector<std::string> names;
    std::vector<bool> folders;
    std::vector<unz64_file_pos> at;
    std::vector<uint64_t> inflated_before;
    std::vector<uint64_t> sizes;
    std::vector<bool> written;
};

// Unpacks entry i of the checked ones at its place in the directory: the
// bytes left as one thread would have them there (every earlier file
// inflated to its stated size).
int extract_checked(unzFile f, int root, const checked_entries& c, std::size_t i, const zip_extract_options& options,
                    std::string& raw_name, std::string& why, int& system_error, entered_folder& last) {
    // What the check read of the entry's header is what it says now (the
    // header is read again for the name alone should the entry fail).
    if (unzGoToFilePos64(f, &c.at[i]) != UNZ_OK) return -1;
    zip_entry_info e;
    e.name = c.names[i];
    e.folder = c.folders[i];
    e.size = c.sizes[i];
    uint64_t budget = options.max_total_size - c.inflated_before[i];
    if (extract_current(f, root, e, why, system_error, last, options.fresh_files,
                        options.max_total_size ? &budget : nullptr) != 0) {
        zip_entry_info as_stored;
        uLong flag = 0;
        if (current_entry(f, as_stored, flag) != 0) return -1;
        raw_name = as_stored.name;
        return -2;
    }
    return 0;
}

// Unpacks the entries of the plan's threads, each thread going straight to
// its own entries' places in the directory; progress is told on the calling
// thread, one entry at a time, after the `told` entries told already.
int extract_by_threads(const std::filesystem::path& archive, int root, thread_plan& plan,
                       const checked_entries& checked, const std::vector<std::size_t>& ahead, int told,
                       const zip_progress& progress, zip_extract_options& options, std::string& msg) {
    // The entries that go ahead have a thread of their own beside the
    // others, which leave them to it.
    const int threads = int(plan.own.size()) + (ahead.empty() ? 0 : 1);
    std::vector<unpack_failure> failures(static_cast<std::size_t>(threads));
    std::atomic<std::size_t> first_failure{std::numeric_limits<std::size_t>::max()};
    std::atomic<int> done{told}, running{threads};
    std::atomic<bool> ahead_written{false};
    std::mutex m;
    std::condition_variable finished;
    // A thread's failure is its earliest: it may fail in one folder and then
    // in another at an entry before.
    auto fail_at = [&](unpack_failure& f, std::size_t at) {
        if (at >= f.at) return false;
        f.at = at;
        std::size_t now = first_failure.load();
        while (at < now && !first_failure.compare_exchange_weak(now, at)) {
        }
        return true;
    };
    auto unpack = [&](int thread) {
        unpack_failure& f = failures[std::size_t(thread)];
        unz_handle z(archive, options.offset, options.length);
        if (!z.f) {
            fail_at(f, 0);
        } else if (std::size_t(thread) == plan.own.size()) {
            // The entries ahead, in the archive's order, whatever fails
            // elsewhere (as when they were written before the others); the
            // calling thread is told once they are all written.
            entered_folder last;
            std::string raw, why;
            int system_error = 0;
            bool written = true;
            for (std::size_t i : ahead) {
                const int r = extract_checked(z.f, root, checked, i, options, raw, why, system_error, last);
                if (r != 0) {
                    fail_at(f, i);
                    f.entry = r == -2 ? raw : std::string();
                    f.why = r == -2 ? why : std::string();
                    f.system_error = r == -2 ? system_error : 0;
                    written = false;
                    break;
                }
                done.fetch_add(1);
            }
            if (written) {
                std::lock_guard lock(m);
                ahead_written = true;
                finished.notify_all();
            }
        } else {
            entered_folder last;
            std::string raw, why;
            int system_error = 0;
            // Takes the folder's entries a few at a time until none is
            // left or the rest come after an entry that failed.
            auto write_folder = [&](folder_run& run) {
                constexpr std::size_t kTaken = 16;
                for (;;) {
                    const std::size_t from = run.next.fetch_add(kTaken);
                    if (from >= run.entries.size()) return;
                    for (std::size_t k = from; k < std::min(from + kTaken, run.entries.size()); ++k) {
                        const std::size_t i = run.entries[k];
                        if (checked.written[i]) continue;
                        if (i > first_failure.load()) return;  // an earlier entry failed
                        const int r = extract_checked(z.f, root, checked, i, options, raw, why, system_error, last);
                        if (r != 0) {
                            if (fail_at(f, i)) {
                                f.entry = r == -2 ? raw : std::string();
                                f.why = r == -2 ? why : std::string();
                                f.system_error = r == -2 ? system_error : 0;
                            }
                            return;
                        }
                        done.fetch_add(1);
                    }
                }
            };
            for (std::size_t own : plan.own[std::size_t(thread)])
                write_folder(plan.folders[own]);
            // Then it helps with the folder of distinct names that has most
            // entries left.
            for (;;) {
                folder_run* most = nullptr;
                std::size_t left = 0;
                for (folder_run& run : plan.folders) {
                    const std::size_t next = run.next.load();
                    if (next >= run.entries.size() || run.entries.size() - next <= std::max(left, kHelpedFolder))
                        continue;
                    std::call_once(run.learnt,
                                   [&] { run.distinct = names_distinct(run, checked.names, checked.folders); });
                    if (!run.distinct) continue;
                    left = run.entries.size() - next;
                    most = &run;
                }
                if (!most) break;
                write_folder(*most);
            }
        }
        std::lock_guard lock(m);
        if (--running == 0) finished.notify_all();
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        try {
            pool.emplace_back(unpack, t);
        } catch (const std::system_error&) {
            unpack(t);  // no thread to be had: this one writes those folders
        }
    }
    auto tell = [&] {
        for (const int now = done.load(); progress && told < now;)
            progress(++told, int(checked.names.size()));
    };
    {
        bool ready_told = false;
        std::unique_lock lock(m);
        while (running > 0 || (ahead_written && !ready_told)) {
            const bool ready = ahead_written && !ready_told;
            lock.unlock();
            tell();
            if (ready) {
                ready_told = true;
                if (options.ahead_done) options.ahead_done();
            }
            lock.lock();
            finished.wait_for(lock, std::chrono::milliseconds(20),
                              [&] { return running == 0 || (ahead_written && !ready_told); });
        }
    }
    for (std::thread& t : pool)
        t.join();
    const auto first = std::min_element(failures.begin(), failures.end(),
                                        [](const unpack_failure& a, const unpack_failure& b) { return a.at < b.at; });
    if (first->at != std::numeric_limits<std::size_t>::max()) {
        options.system_error = first->system_error;
        msg = first->entry.empty() ? "Can't read the archive " + quoted(archive)
                                   : "The entry \"" + first->entry + "\" of " + quoted(archive) + " " + first->why;
        return -1;
    }
    tell();
    return done.load();
}

// Unpacks the entries named in options.ahead before the others, on the
// calling thread, and tells their progress. The number written, 0 when one
// of them fails: then every entry is unpacked in the archive's order as if
// none had gone ahead, so that the same entry fails with the same message.
int extract_ahead(unzFile f, int root, checked_entries& checked, const std::vector<std::size_t>& ahead, int total,
                  const zip_progress& progress, const zip_extract_options& options) {
    entered_folder last;
    std::string raw, why;
    int system_error = 0;
    for (std::size_t i : ahead)
        if (extract_checked(f, root, checked, i, options, raw, why, system_error, last) != 0) return 0;
    int told = 0;
    for (std::size_t i : ahead) {
        checked.written[i] = true;
        if (progress) progress(++told, total);
    }
    return told;
}

int extract_all(const std::filesystem::path& archive, const std::filesystem::path& folder, std::string& msg,
                const zip_progress& progress, zip_extract_options& options) {
    options.system_error = 0;
    options.left_out.clear();
    unz_handle z(archive, options.offset, options.length);
    if (!z.f && empty_archive(archive, options.offset, options.length)) return 0;
    if (!z.f) {
        msg = "Can't open the archive " + quoted(archive);
        return -1;
    }
    auto name_of = [&](const zip_entry_info& e) {
        std::string name = e.name;
        if (options.backslash_as_slash) std::replace(name.begin(), name.end(), '\\', '/');
        return name;
    };
    // Every entry is checked before anything is written.
    int total = 0;
    uint64_t bytes = 0, files_bytes = 0;
    std::string bad;
    // For several threads, or for entries that go ahead: what the unpacking
    // needs of each entry. Entries go ahead only where no file's name is
    // another entry's folder (the order would decide which entry fails) and
    // every file is made anew or replaced alike.
    const int threads = options.spared.empty() ? options.threads : 1;
    const bool keep = threads > 1 || (!options.ahead.empty() && !options.fresh_files);
    checked_entries checked;
    std::vector<std::size_t> ahead;
    if (for_each_entry(z.f, [&](const zip_entry_info& e, uLong flag) {
            std::string name = name_of(e);
            auto entry = [&] { return "The entry \"" + e.name + "\" of " + quoted(archive); };
            if (!zip_entry_name_safe(name)) {
                bad = entry() + " would leave its folder";
                return -1;
            }
            if (e.link || e.special || (flag & 1)) {
                bad = entry() + " is " + (e.link ? "a link" : e.special ? "a device" : "encrypted");
                return -1;
            }
            if (!options.required_prefix.empty() && !name.starts_with(options.required_prefix)) {
                bad = entry() + " lies outside \"" + options.required_prefix + "\"";
                return -1;
            }
            if (options.entry_allowed && !options.entry_allowed(name, e.folder)) {
                bad = entry() + " does not belong in the archive";
                return -1;
            }
            ++total;
            if (keep) {
                unz64_file_pos at{};
                if (unzGetFilePos64(z.f, &at) != UNZ_OK) return -1;
                if (!e.folder && !options.fresh_files &&
                    std::find(options.ahead.begin(), options.ahead.end(), name) != options.ahead.end())
                    ahead.push_back(checked.names.size());
                checked.names.push_back(std::move(name));
                checked.folders.push_back(e.folder);
                checked.at.push_back(at);
                checked.inflated_before.push_back(files_bytes);
                checked.sizes.push_back(e.size);
                if (!e.folder) files_bytes += e.size;
            }
            bytes += e.size;
            if ((options.max_entries && uint64_t(total) > options.max_entries) ||
                (options.max_total_size && bytes > options.max_total_size)) {
                bad = "The archive " + quoted(archive) + " holds more than a package may";
                return -1;
            }
            return 0;
        }) != 0) {
        msg = bad.empty() ? "Can't read the archive " + quoted(archive) : bad;
        return -1;
    }
    fd_handle root(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (root.fd < 0) {
        options.system_error = errno;
        msg = errno_text("Can't unpack into", folder, errno);
        return -1;
    }
    checked.written.assign(checked.names.size(), false);
    int told = 0;
    for (std::size_t i : ahead)
        checked.written[i] = true;
    thread_plan plan = plan_threads(checked.names, checked.folders, checked.written, threads);
    for (std::size_t i : ahead)
        checked.written[i] = false;
    if (!plan.empty()) {
        // The entries ahead are written beside the others (a file named as a
        // folder leaves no plan) where a folder is big enough to share, and
        // first otherwise, so that the caller is told at once.
        if (!plan.shared && !ahead.empty()) {
            told = extract_ahead(z.f, root.fd, checked, ahead, total, progress, options);
            if (told > 0 && options.ahead_done) options.ahead_done();
            return extract_by_threads(archive, root.fd, plan, checked, {}, told, progress, options, msg);
        }
        for (std::size_t i : ahead)
            checked.written[i] = true;
        return extract_by_threads(archive, root.fd, plan, checked, ahead, 0, progress, options, msg);
    }
    if (!ahead.empty() && !file_names_a_folder(checked.names, checked.folders)) {
        told = extract_ahead(z.f, root.fd, checked, ahead, total, progress, options);
        if (told > 0 && options.ahead_done) options.ahead_done();
    }
    int done = told;
    std::string why, failed;
    uint64_t budget = options.max_total_size;
    entered_folder last;
    std::size_t at = 0;
    const int r = for_each_entry(z.f, [&](const zip_entry_info& e, uLong) {
        const std::size_t i = at++;
        if (told > 0 && checked.written[i]) return 0;
        zip_entry_info named = e;
        named.name = name_of(e);
        // After entries that went ahead, the bytes left as the archive's
        // order has them.
        if (told > 0) budget = options.max_total_size - checked.inflated_before[i];
        const bool spare = !named.folder && std::find(options.spared.begin(), options.spared.end(), named.name) !=
                                                options.spared.end();
        const int r = extract_current(z.f, root.fd, named, why, options.system_error, last, options.fresh_files,
                                      options.max_total_size ? &budget : nullptr, spare);
        if (r < 0) {
            failed = e.name;
            return -1;
        }
        if (r > 0) options.left_out.push_back(named.name);
        ++done;
        if (progress) progress(done, total);
        return 0;
    });
    if (r != 0) {
        msg = failed.empty() ? "Can't read the archive " + quoted(archive)
                             : "The entry \"" + failed + "\" of " + quoted(archive) + " " + why;
        return -1;
    }
    return done;
}

}  // namespace

int zip_extract_all(const std::filesystem::path& archive, const std::filesystem::path& folder, std::string& msg,
                    const zip_progress& progress) {
    zip_extract_options plain;
    return extract_all(archive, folder, msg, progress, plain);
}

int zip_extract_all(const std::filesystem::path& archive, const std::filesystem::path& folder, std::string& msg,
                    const zip_progress& progress, zip_extract_options& options) {
    return extract_all(archive, folder, msg, progress, options);
}
