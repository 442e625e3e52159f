#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>

#include "main/zip/zip_archive.h"
#include "platform/files/file_io.h"

namespace {

constexpr uLong kMadeByUnix = (3u << 8) | 20u;  // Unix attributes, format 2.0
constexpr uLong kUtf8Names = 1u << 11;
constexpr uLong kFileMode = 0100644, kFolderMode = 040755, kLinkMode = 0120777, kDeviceMode = 020644;
constexpr uLong kDosFolder = 0x10;

zip_fileinfo entry_info(std::time_t when, zip_entry_kind kind) {
    zip_fileinfo zi{};
    std::tm tm{};
    localtime_r(&when, &tm);
    zi.tmz_date.tm_sec = uInt(tm.tm_sec);
    zi.tmz_date.tm_min = uInt(tm.tm_min);
    zi.tmz_date.tm_hour = uInt(tm.tm_hour);
    zi.tmz_date.tm_mday = uInt(tm.tm_mday);
    zi.tmz_date.tm_mon = uInt(tm.tm_mon);
    zi.tmz_date.tm_year = uInt(std::max(tm.tm_year + 1900, 1980));
    const uLong mode = kind == ZIP_FOLDER ? kFolderMode
                       : kind == ZIP_LINK ? kLinkMode
                       : kind == ZIP_DEVICE ? kDeviceMode
                                            : kFileMode;
    zi.external_fa = (mode << 16) | (kind == ZIP_FOLDER ? kDosFolder : 0);
    return zi;
}

void put_le(std::string& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}

uint64_t get_le(const char* p, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | uint8_t(p[i]);
    return v;
}

// An archive of 65,535 entries or more needs the zip64 end records, which
// minizip writes only for an archive above 4 GB: otherwise its end record
// says 65,535 entries with nothing after that count, and readers find the
// central directory broken. The records go in before the end record (the
// archive has no comment, so that is its last 22 bytes).
int complete_zip64_end(const std::filesystem::path& file, uint64_t entries, std::string& msg) {
    if (entries < 0xFFFF) return 0;
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(0, std::ios::end);
    const std::streamoff size = f.tellg();
    char tail[42];
    if (!f || size < std::streamoff(sizeof tail) || !f.seekg(size - std::streamoff(sizeof tail)) ||
        !f.read(tail, sizeof tail) || std::string_view(tail + 20, 4) != "PK\x05\x06") {
        msg = "Can't finish the directory of \"" + file.string() + "\"";
        return -1;
    }
    if (std::string_view(tail, 4) == "PK\x06\x07") return 0;  // written already
    const char* end = tail + 20;
    const uint64_t end_at = uint64_t(size) - 22;
    std::string records;
    put_le(records, 0x06064b50, 4);
    put_le(records, 44, 8);  // the record's size after this field
    put_le(records, 45, 2);  // made by and needed: format 4.5
    put_le(records, 45, 2);
    put_le(records, 0, 4);
    put_le(records, 0, 4);
    put_le(records, entries, 8);
    put_le(records, entries, 8);
    put_le(records, get_le(end + 12, 4), 8);  // the directory's size
    put_le(records, get_le(end + 16, 4), 8);  // and where it starts
    put_le(records, 0x07064b50, 4);
    put_le(records, 0, 4);
    put_le(records, end_at, 8);
    put_le(records, 1, 4);
    records.append(end, 22);
    if (!f.seekp(std::streamoff(end_at)) || !f.write(records.data(), std::streamsize(records.size())) || !f.flush()) {
        msg = "Can't finish the directory of \"" + file.string() + "\"";
        return -1;
    }
    return 0;
}

}  // namespace

zip_writer::~zip_writer() {
    if (zip_) {
        zipClose(static_cast<zipFile>(zip_), nullptr);
        std::error_code ec;
        std::filesystem::remove(temp_, ec);
    }
}

int zip_writer_open(zip_writer& w, const std::filesystem::path& path, std::string& msg) {
    if (w.zip_) {
        msg = "The archive is open already";
        return -1;
    }
    w.path_ = path;
    w.entries_ = 0;
    w.temp_ = temp_name_beside(path);
    w.zip_ = zipOpen64(w.temp_.c_str(), APPEND_STATUS_CREATE);
    if (!w.zip_) {
        msg = "Can't create the archive \"" + path.string() + "\"";
        return -1;
    }
    return 0;
}

int zip_writer_add(zip_writer& w, std::string_view name, std::string_view bytes, std::string& msg,
                   zip_entry_kind kind) {
    if (!w.zip_) {
        msg = "The archive is not open";
        return -1;
    }
    std::string entry(name);
    if (kind == ZIP_FOLDER && (entry.empty() || entry.back() != '/')) entry += '/';
    if (!w.allow_unsafe_names && (kind == ZIP_DEVICE || !zip_entry_name_safe(entry))) {
        msg = "The entry name \"" + entry + "\" would leave its folder";
        return -1;
    }
    const std::time_t when = w.entry_time ? w.entry_time : std::time(nullptr);
    const zip_fileinfo zi = entry_info(when, kind);
    if (kind == ZIP_FOLDER) bytes = {};
    const bool deflate = kind == ZIP_FILE && w.level > 0;
    const int zip64 = bytes.size() >= 0xFFFFFFFFull ? 1 : 0;
    zipFile z = static_cast<zipFile>(w.zip_);
    if (zipOpenNewFileInZip4_64(z, entry.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, deflate ? Z_DEFLATED : 0,
                                deflate ? w.level : 0, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0,
                                kMadeByUnix, kUtf8Names, zip64) != ZIP_OK) {
        msg = "Can't add \"" + entry + "\" to \"" + w.path_.string() + "\"";
        return -1;
    }
    while (!bytes.empty()) {
        const std::size_t n = std::min<std::size_t>(bytes.size(), 1u << 20);
        if (zipWriteInFileInZip(z, bytes.data(), unsigned(n)) != ZIP_OK) {
            zipCloseFileInZip(z);
            msg = "Can't write \"" + entry + "\" to \"" + w.path_.string() + "\"";
            return -1;
        }
        bytes.remove_prefix(n);
    }
    if (zipCloseFileInZip(z) != ZIP_OK) {
        msg = "Can't finish \"" + entry + "\" in \"" + w.path_.string() + "\"";
        return -1;
    }
    ++w.entries_;
    return 0;
}

int zip_writer_add_file(zip_writer& w, std::string_view name, const std::filesystem::path& file,
                        std::string& msg) {
    std::string bytes;
    if (read_file_nofollow(file, bytes, msg) != 0) {
        if (msg.empty()) msg = "Can't open \"" + file.string() + "\"";
        return -1;
    }
    return zip_writer_add(w, name, bytes, msg);
}

int zip_writer_add_tree(zip_writer& w, std::string_view prefix, const std::filesystem::path& folder,
                        std::string& msg) {
    std::error_code ec;
    std::vector<std::filesystem::path> children;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        children.push_back(it->path());
    if (ec) {
        msg = errno_text("Can't list", folder, ec.value());
        return -1;
    }
    std::sort(children.begin(), children.end());
    const std::string base = prefix.empty() ? std::string() : std::string(prefix) + "/";
    for (const std::filesystem::path& child : children) {
        const std::string name = base + child.filename().string();
        const path_kind kind = path_kind_nofollow(child);
        if (kind == PATH_FOLDER) {
            if (zip_writer_add(w, name, {}, msg, ZIP_FOLDER) != 0 || zip_writer_add_tree(w, name, child, msg) != 0)
                return -1;
        } else if (kind == PATH_FILE) {
            if (zip_writer_add_file(w, name, child, msg) != 0) return -1;
        }
    }
    return 0;
}

int zip_writer_close(zip_writer& w, std::string& msg) {
    if (!w.zip_) {
        msg = "The archive is not open";
        return -1;
    }
    const int r = zipClose(static_cast<zipFile>(w.zip_), nullptr);
    w.zip_ = nullptr;
    if (r != ZIP_OK || complete_zip64_end(w.temp_, w.entries_, msg) != 0) {
        std::error_code ec;
        std::filesystem::remove(w.temp_, ec);
        if (r != ZIP_OK) msg = "Can't finish the archive \"" + w.path_.string() + "\"";
        return -1;
    }
    return replace_with_temp(w.temp_, w.path_, msg);
}
