#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "main/zip/zip_archive.h"
#include "platform/files/file_io.h"

namespace {

// The archive file read through a few windows of its bytes: the reader's
// many small reads and seeks (each entry's header in the central directory
// at the end, then its local header and data further up) are served from
// memory, one window following the directory and another the data, with
// one pread per window's worth rather than a seek and a read per header.
struct zip_read_window {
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

voidpf ZCALLBACK zip_window_open(voidpf, const void* filename, int mode) {
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
    const int fd = ::open(static_cast<const char*>(filename), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return nullptr;
    }
    auto* w = new zip_read_window;
    w->fd = fd;
    w->size = uint64_t(st.st_size);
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
                const ssize_t n = ::pread(w->fd, out + done, size - done, off_t(w->pos));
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
            hit->bytes.resize(kZipReadWindow);
            const ssize_t n = ::pread(w->fd, hit->bytes.data(), hit->bytes.size(), off_t(w->pos));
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

unzFile zip_open_windowed(const std::filesystem::path& p) {
    zlib_filefunc64_def io{};
    io.zopen64_file = zip_window_open;
    io.zread_file = zip_window_read;
    io.zwrite_file = zip_window_write;
    io.ztell64_file = zip_window_tell;
    io.zseek64_file = zip_window_seek;
    io.zclose_file = zip_window_close;
    io.zerror_file = zip_window_error;
    return unzOpen2_64(p.c_str(), &io);
}

// The archive, closed on every way out.
struct unz_handle {
    unzFile f = nullptr;
    explicit unz_handle(const std::filesystem::path& p) : f(zip_open_windowed(p)) {}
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
// not open.
bool empty_archive(const std::filesystem::path& p) {
    std::string bytes, msg;
    if (read_file_nofollow(p, bytes, msg) != 0 || bytes.size() < 22 || bytes.size() > 22 + 65535) return false;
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
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(f, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return -1;
    std::string name(info.size_filename, '\0');
    if (unzGetCurrentFileInfo64(f, &info, name.data(), uLong(name.size()), nullptr, 0, nullptr, 0) != UNZ_OK)
        return -1;
    e.name = std::move(name);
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

// Reads the current entry to its end through the sink, holding it to the
// declared size and checking its checksum.
template <typename Sink>
int read_current(unzFile f, const zip_entry_info& e, Sink&& sink, std::string& why, uint64_t* budget = nullptr) {
    if (unzOpenCurrentFile(f) != UNZ_OK) {
        why = "cannot be opened";
        return -1;
    }
    char buf[65536];
    uint64_t total = 0;
    int n;
    while ((n = unzReadCurrentFile(f, buf, sizeof buf)) > 0) {
        total += uint64_t(n);
        if (budget && *budget < uint64_t(n)) {
            unzCloseCurrentFile(f);
            why = "makes the archive larger than allowed";
            return -1;
        }
        if (budget) *budget -= uint64_t(n);
        if (total > e.size) {
            unzCloseCurrentFile(f);
            why = "is longer than its header says";
            return -1;
        }
        if (sink(buf, std::size_t(n)) != 0) {
            unzCloseCurrentFile(f);
            why = std::strerror(errno);
            return -1;
        }
    }
    const int closed = unzCloseCurrentFile(f);
    if (n < 0 || total != e.size) {
        why = "is damaged or cut short";
        return -1;
    }
    if (closed == UNZ_CRCERROR) {
        why = "fails its checksum";
        return -1;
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
    std::vector<std::string> parts;
    fd_handle dir;
};

// Unpacks the current entry below root; a failed write leaves its errno in
// system_error. fresh makes every file anew (never over one standing there);
// budget, when given, is the bytes the archive may still inflate to.
int extract_current(unzFile f, int root, const zip_entry_info& e, std::string& why, int& system_error,
                    entered_folder& last, bool fresh = false, uint64_t* budget = nullptr) {
    std::vector<std::string> parts = name_parts(e.folder ? std::string_view(e.name).substr(0, e.name.size() - 1)
                                                         : std::string_view(e.name));
    const std::size_t folders = e.folder ? parts.size() : parts.size() - 1;
    if (last.dir.fd < 0 || last.parts.size() != folders || !std::equal(last.parts.begin(), last.parts.end(), parts.begin())) {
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
        last.parts.assign(parts.begin(), parts.begin() + std::ptrdiff_t(folders));
    }
    if (e.folder) return 0;
    fd_handle out(::openat(last.dir.fd, parts.back().c_str(),
                           O_WRONLY | O_CREAT | (fresh ? O_EXCL : O_TRUNC) | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (out.fd < 0) {
        system_error = errno;
        why = std::strerror(errno);
        return -1;
    }
    std::string ignored;
    return read_current(
        f, e,
        [&](const char* p, std::size_t n) {
            const int r = write_fd(out.fd, std::string_view(p, n), ignored);
            if (r != 0) system_error = errno;
            return r;
        },
        why, budget);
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

int extract_all(const std::filesystem::path& archive, const std::filesystem::path& folder, std::string& msg,
                const zip_progress& progress, zip_extract_options& options) {
    options.system_error = 0;
    unz_handle z(archive);
    if (!z.f && empty_archive(archive)) return 0;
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
    uint64_t bytes = 0;
    std::string bad;
    if (for_each_entry(z.f, [&](const zip_entry_info& e, uLong flag) {
            const std::string name = name_of(e);
            const std::string entry = "The entry \"" + e.name + "\" of " + quoted(archive);
            if (!zip_entry_name_safe(name)) {
                bad = entry + " would leave its folder";
                return -1;
            }
            if (e.link || e.special || (flag & 1)) {
                bad = entry + " is " + (e.link ? "a link" : e.special ? "a device" : "encrypted");
                return -1;
            }
            if (!options.required_prefix.empty() && !name.starts_with(options.required_prefix)) {
                bad = entry + " lies outside \"" + options.required_prefix + "\"";
                return -1;
            }
            ++total;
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
    int done = 0;
    std::string why, failed;
    uint64_t budget = options.max_total_size;
    entered_folder last;
    const int r = for_each_entry(z.f, [&](const zip_entry_info& e, uLong) {
        zip_entry_info named = e;
        named.name = name_of(e);
        if (extract_current(z.f, root.fd, named, why, options.system_error, last, options.fresh_files,
                            options.max_total_size ? &budget : nullptr) != 0) {
            failed = e.name;
            return -1;
        }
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
