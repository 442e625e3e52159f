/*
 * Takes a package apart into its header and the entries of its archive, works out a numbered list
 * of changes, and either reports that list or applies one change and puts the package together
 * again. Both public functions go through load and then plan. The plan depends on nothing but the
 * package's contents, so an index taken from the list means the same change when the copy is
 * written. A change to an entry rebuilds the archive around it, while a change to the header or a
 * length leaves the archive's bytes as they were.
 */
#include "tools/vnpkg_mutate.h"

#include <unistd.h>

#include <cstdio>

#include "main/zip/zip_archive.h"
#include "platform/files/file_io.h"

namespace fs = std::filesystem;

namespace {

// The package as its four parts.
struct package_parts {
    std::string header, archive;  // the scrambled header text, the zip archive
};

// The layout is four decimal digits, the header, sixteen digits, the archive. With a header of 300
// bytes and an archive of 5000, the header starts at 4, the second length at 304 and the archive
// at 320. Bytes after the archive are ignored.
int split_package(const std::string& bytes, package_parts& out, std::string& msg) {
    auto number = [&](std::size_t at, std::size_t n, uint64_t& v) {
        if (bytes.size() < at + n) return false;
        v = 0;
        for (std::size_t i = at; i < at + n; ++i) {
            if (bytes[i] < '0' || bytes[i] > '9') return false;
            v = v * 10 + uint64_t(bytes[i] - '0');
        }
        return true;
    };
    uint64_t n = 0, m = 0;
    // The order matters: n has to be read before it can place the second length. At most 4 and 16
    // digits are read, so the sum cannot wrap.
    if (!number(0, 4, n) || !number(4 + n, 16, m) || bytes.size() < 20 + n + m) {
        msg = "The package's lengths are not sound";
        return -1;
    }
    out.header = bytes.substr(4, n);
    out.archive = bytes.substr(20 + n, m);
    return 0;
}

std::string mutate_digits(uint64_t v, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*llu", width, static_cast<unsigned long long>(v));
    return buf;
}

struct archive_entry {
    zip_entry_info info;
    std::string bytes;
};

// The archive goes through a file because the reader takes a path. The file is removed whether or
// not the reading worked, and a failed removal does not change the result. The order of out gives
// the entry numbers that a change refers to.
int read_entries(const std::string& archive, const fs::path& scratch, std::vector<archive_entry>& out,
                 std::string& msg) {
    if (write_file_atomic(scratch, archive, msg) != 0) return -1;
    const int r = zip_read_all_entries(
        scratch,
        [&](const zip_entry_info& e, const std::string& bytes) {
            out.push_back({e, bytes});
            return 0;
        },
        msg);
    std::error_code ec;
    fs::remove(scratch, ec);
    return r;
}

// One change: the entry (-1 the header) and what happens to its bytes, or to
// one of the package's lengths.
enum change_kind { CHANGE_FLIP, CHANGE_CUT, CHANGE_HEADER_LENGTH, CHANGE_ARCHIVE_LENGTH };
struct change {
    int entry = -1;
    change_kind kind = CHANGE_FLIP;
    int64_t at = 0;  // the byte flipped, the length cut to, or what a length is off by
    std::string how;
};

// The SQLite header holds the page size big-endian at offset 16, where 1 stands for 65536: the
// bytes 10 00 (hex) give 4096. The result 0, for a file shorter than that header, makes plan leave
// out the page changes.
uint32_t page_size_of(const std::string& db) {
    if (db.size() < 100) return 0;
    const uint32_t p = (uint32_t(uint8_t(db[16])) << 8) | uint8_t(db[17]);
    return p == 1 ? 65536 : p;
}

// The order of the pushes is the numbering of the changes, so a new one put in the middle
// renumbers those after it. A text entry of 9 bytes gets five: bytes 0, 4 and 8 flipped, emptied,
// and cut to 4.
std::vector<change> plan(const package_parts& parts, const std::vector<archive_entry>& entries) {
    std::vector<change> out;
    // Offsets outside the bytes are dropped here, so a small entry simply has fewer changes; the
    // writing indexes with c.at and relies on this.
    auto flip = [&](int entry, std::size_t size, int64_t at, const std::string& what) {
        if (at >= 0 && uint64_t(at) < size)
            out.push_back({entry, CHANGE_FLIP, at, what + " byte " + std::to_string(at)});
    };
    for (int i = 0; i < int(entries.size()); ++i) {
        const archive_entry& e = entries[std::size_t(i)];
        const std::size_t n = e.bytes.size();
        if (e.info.folder || n == 0) continue;
        const std::string& name = e.info.name;
        if (name.ends_with(".db")) {
            const uint32_t p = page_size_of(e.bytes);
            // The test of p comes first and so guards the division by it. A partial page at the
            // end is not visited.
            for (std::size_t page = 0; p >= 512 && page < n / p; ++page) {
                // Page 1 begins with the 100-byte database header, so its own page header comes
                // after that.
                const int64_t base = int64_t(page * p);
                // The page's header, and a byte of its cells at the page's end.
                flip(i, n, base + (page == 0 ? 100 : 0), "page " + std::to_string(page + 1) + " header,");
                // The distance from the page's end varies with the page but stays within its last
                // quarter: with 4096-byte pages, page index 10 gives 1310 % 1024 = 286, byte 3809
                // of the page.
                flip(i, n, base + int64_t(p) - 1 - int64_t((page * 131) % (p / 4)),
                     "page " + std::to_string(page + 1) + " cells,");
            }
        } else {
            flip(i, n, 0, "first");
            if (name.ends_with(".vncab")) {
                flip(i, n, 14, "entry checksum");
                flip(i, n, 26, "entry name length");
                // The zip end record is 22 bytes when it has no comment, and its total entry count
                // is at offset 10, hence 12 bytes before the end.
                if (n >= 22) flip(i, n, int64_t(n) - 12, "directory entry count");
            }
            flip(i, n, int64_t(n / 2), "middle");
            flip(i, n, int64_t(n) - 1, "last");
            out.push_back({i, CHANGE_CUT, 0, "emptied"});
        }
        out.push_back({i, CHANGE_CUT, int64_t(n / 2), "cut to " + std::to_string(n / 2) + " bytes"});
    }
    const std::size_t h = parts.header.size();
    for (int64_t at : {int64_t(0), int64_t(h / 4), int64_t(h / 2), int64_t(h) - 1})
        flip(-1, h, at, "scrambled text");
    out.push_back({-1, CHANGE_HEADER_LENGTH, 1, "header length one more"});
    out.push_back({-1, CHANGE_HEADER_LENGTH, -1, "header length one less"});
    out.push_back({-1, CHANGE_ARCHIVE_LENGTH, -1, "archive length one less"});
    out.push_back({-1, CHANGE_ARCHIVE_LENGTH, -int64_t(parts.archive.size() / 2), "archive length half"});
    return out;
}

int load(const fs::path& package, const fs::path& scratch, package_parts& parts,
         std::vector<archive_entry>& entries, std::string& msg) {
    std::string bytes;
    if (read_file_nofollow(package, bytes, msg) != 0) {
        if (msg.empty()) msg = "Can't read \"" + package.string() + "\"";
        return -1;
    }
    if (split_package(bytes, parts, msg) != 0) return -1;
    return read_entries(parts.archive, scratch, entries, msg);
}

// The suffix is added to the file name itself, so the scratch file lies in the same folder as the
// output.
fs::path scratch_beside(const fs::path& out) {
    fs::path p = out;
    p += ".mutating.zip";
    return p;
}

}  // namespace

int list_vnpkg_mutations(const fs::path& package, std::vector<vnpkg_mutation>& out, std::string& msg) {
    package_parts parts;
    std::vector<archive_entry> entries;
    // The process id keeps runs at the same time from sharing a scratch file.
    if (load(package, fs::temp_directory_path() / ("vnpkg-mutations-" + std::to_string(::getpid()) + ".zip"),
             parts, entries, msg) != 0)
        return -1;
    out.clear();
    for (const change& c : plan(parts, entries))
        out.push_back({c.entry < 0 ? "header" : entries[std::size_t(c.entry)].info.name, c.how});
    return 0;
}

int write_vnpkg_mutation(const fs::path& package, std::size_t index, const fs::path& out, std::string& msg) {
    package_parts parts;
    std::vector<archive_entry> entries;
    const fs::path scratch = scratch_beside(out);
    if (load(package, scratch, parts, entries, msg) != 0) return -1;
    const std::vector<change> changes = plan(parts, entries);
    if (index >= changes.size()) {
        msg = "The package has " + std::to_string(changes.size()) + " changes";
        return -1;
    }
    const change& c = changes[index];
    // Starts as the archive read, so changes with entry -1 keep it byte for byte.
    std::string archive = parts.archive;
    if (c.entry >= 0) {
        std::string& bytes = entries[std::size_t(c.entry)].bytes;
        // The XOR with a non-zero value makes sure that the byte really differs: 0x00 becomes
        // 0xA5.
        if (c.kind == CHANGE_FLIP)
            bytes[std::size_t(c.at)] = char(uint8_t(bytes[std::size_t(c.at)]) ^ 0xA5);
        else
            bytes.resize(std::size_t(c.at));
        // The archive made again around the changed entry, checksums right.
        zip_writer z;
        // A fixed time keeps the clock out of the rebuilt archive.
        z.entry_time = 1333238400;  // 2012-04-01
        if (zip_writer_open(z, scratch, msg) != 0) return -1;
        for (const archive_entry& e : entries)
            if (zip_writer_add(z, e.info.name, e.bytes, msg, e.info.folder ? ZIP_FOLDER : ZIP_FILE) != 0)
                return -1;
        if (zip_writer_close(z, msg) != 0 || read_file_nofollow(scratch, archive, msg) != 0) return -1;
        std::error_code ec;
        fs::remove(scratch, ec);
    }
    std::string header = parts.header;
    // Taken after the rebuild, so a changed entry still gets a correct archive length.
    uint64_t n = header.size(), m = archive.size();
    if (c.entry < 0 && c.kind == CHANGE_FLIP)
        header[std::size_t(c.at)] = char(uint8_t(header[std::size_t(c.at)]) ^ 0xA5);
    // Just the written digits change: a 300-byte header is announced as 301, and a reader then
    // takes the first digit of the archive length as header.
    if (c.kind == CHANGE_HEADER_LENGTH) n = uint64_t(int64_t(n) + c.at);
    if (c.kind == CHANGE_ARCHIVE_LENGTH) m = uint64_t(int64_t(m) + c.at);
    return write_file_atomic(out, mutate_digits(n, 4) + header + mutate_digits(m, 16) + archive, msg);
}
