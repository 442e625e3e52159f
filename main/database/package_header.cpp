#include "main/database/package_header.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <locale>
#include <sstream>

#include "main/database/book_paths.h"
#include "main/database/catalogue.h"
#include "main/database/install_media.h"
#include "main/database/openers.h"
#include "main/database/runner.h"
#include "main/document/records/scrambler.h"
#include "main/text/units.h"
#include "platform/files/file_io.h"
#include "platform/text/encoding.h"
#include "main/text/text_helpers.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kHeaderDigits = 4, kArchiveDigits = 16;
constexpr std::size_t kTitleStart = 25, kEditionLength = 8, kShortestHeader = 33;
constexpr const char* kReadingPackages = "問題D.B.を読み込んでいます";

bool all_ascii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

struct fd_closer {
    int fd;
    ~fd_closer() {
        if (fd >= 0) ::close(fd);
    }
};

// Reads exactly n bytes at the offset; false when the file is shorter.
bool read_at(int fd, uint64_t offset, std::size_t n, std::string& out) {
    out.resize(n);
    std::size_t done = 0;
    while (done < n) {
        const ssize_t r = ::pread(fd, out.data() + done, n - done, off_t(offset + done));
        if (r <= 0) return false;
        done += std::size_t(r);
    }
    return true;
}

uint64_t decimal(std::string_view digits) {
    uint64_t v = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), v);
    return v;
}

// A decimal number in the C locale's form ("2.00"); 0 when it is none.
double decimal_number(std::string_view text) {
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    double v = 0;
    if (!(in >> v)) return 0;
    return v;
}

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// The "*.vnpkg" files of a folder in name order (the extension matched
// without regard to case).
std::vector<fs::path> package_files(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (lower(it->path().extension().string()) == ".vnpkg" && it->is_regular_file(ec)) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string status_prefix(std::size_t i, std::size_t n) {
    return std::to_string(i) + " / " + std::to_string(n) + " : ";
}

}  // namespace

bool package_is_update(const PackageRecord& record) {
    return c_atoi(record.kind) != 0;
}

bool parse_package_header(std::string_view text, PackageRecord& record) {
    // The positions are those of the Shift-JIS form; its first 25 and last 8
    // characters are ASCII, so they stand at the same bytes of the UTF-8 text.
    const std::optional<std::string> sjis = utf8_to_sjis(text);
    if (!sjis || sjis->size() < kShortestHeader || text.size() < kShortestHeader) return false;
    const std::string_view head = text.substr(0, kTitleStart), tail = text.substr(text.size() - kEditionLength);
    if (!all_ascii(head) || !all_ascii(tail) || head.substr(0, 5) != "VNPKG") return false;
    const std::string_view kind = head.substr(7, 2), version = head.substr(9, 4), id = head.substr(17, 8);
    if (!all_digits(kind) || !eight_digits(id) || !all_digits(tail)) return false;
    record.book_id = std::string(id);
    record.title = std::string(text.substr(kTitleStart, text.size() - kTitleStart - kEditionLength));
    record.edition = std::string(tail);
    record.version = std::string(version);
    record.kind = std::string(kind);
    return true;
}

int read_package_header(const fs::path& file, PackageRecord& record, package_layout* layout, std::string& msg) {
    fd_closer f{::open(file.c_str(), O_RDONLY | O_CLOEXEC)};
    struct stat st;
    if (f.fd < 0 || ::fstat(f.fd, &st) != 0) {
        msg = errno_text("Can't open the package", file, errno);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) return 1;
    std::string digits, header;
    if (!read_at(f.fd, 0, kHeaderDigits, digits) || !all_digits(digits)) return 1;
    const std::size_t n = std::size_t(decimal(digits));
    if (!read_at(f.fd, kHeaderDigits, n, header) || header.find('\0') != std::string::npos) return 1;
    std::string text;
    unscramble_text(header, text);
    if (!parse_package_header(text, record)) return 1;
    if (layout) {
        std::string m;
        if (!read_at(f.fd, kHeaderDigits + n, kArchiveDigits, m) || !all_digits(m)) return 1;
        layout->archive_offset = kHeaderDigits + n + kArchiveDigits;
        layout->archive_size = decimal(m);
        if (uint64_t(st.st_size) < layout->archive_offset ||
            uint64_t(st.st_size) - layout->archive_offset < layout->archive_size)
            return 1;
    }
    return 0;
}

void add_found_package(package_listing& listing, const fs::path& file) {
    if (listing.found.size() < kMaxFoundPackages) listing.found.push_back(file);
}

bool FindCdromPackages(package_listing& listing, const fs::path& drive) {
    listing.found.clear();
    const fs::path varno = FindSubfolderByName(drive, "VARNO");
    if (varno.empty()) return false;
    std::error_code ec;
    for (fs::directory_iterator it(varno, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec) && lower(it->path().filename().string()) == "data") {
            for (const fs::path& p : package_files(it->path()))
                add_found_package(listing, p);
            break;
        }
    listing.already_listed = true;
    return true;
}

std::vector<fs::path> program_book_packages(const fs::path& program_folder) {
    return package_files(program_folder / "data");
}

int list_folder_packages(package_listing& listing, const fs::path& folder) {
    listing.found.clear();
    for (const fs::path& p : package_files(folder))
        add_found_package(listing, p);
    return int(listing.found.size());
}

void ReadPackageHeaders(package_listing& listing, const std::function<void(const std::string&)>& status) {
    listing.valid.clear();
    listing.valid_paths.clear();
    for (std::size_t i = 0; i < listing.found.size(); ++i) {
        if (status) status(status_prefix(i + 1, listing.found.size()) + kReadingPackages);
        PackageRecord r;
        std::string msg;
        if (read_package_header(listing.found[i], r, nullptr, msg) != 0) continue;
        listing.valid.push_back(r);
        listing.valid_paths.push_back(listing.found[i]);
    }
    if (status) status("");
}

void ReadInstalledBooks(package_listing& listing, const fs::path& data_folder) {
    listing.installed.clear();
    sql_db db;
    std::error_code ec;
    if (!fs::exists(data_folder / kSystemDatabase, ec) ||
        OpenSystemDatabaseEx(db, data_folder, SQL_OPEN_READWRITE) != SQLITE_OK)
        return;
    std::string msg;
    int64_t count = 0;
    sql_query(db.get(), named_statement("DL1060", "DL1060_015"), {},
              [&](const sql_row& r) {
                  count = r.integer(0);
                  return SQL_NEXT_ROW;
              },
              msg);
    sql_query(db.get(), named_statement("DL1060", "DL1060_001"), {},
              [&](const sql_row& r) {
                  if (int64_t(listing.installed.size()) >= count) return SQL_STOP;
                  listing.installed.push_back({r.text_or(0, " "), r.text_or(1, " "), r.text_or(2, " "), "", ""});
                  return SQL_NEXT_ROW;
              },
              msg);
}

void BuildNewPackageList(package_listing& listing) {
    listing.fresh = listing.valid;
    listing.fresh_paths = listing.valid_paths;
}

int list_new_packages(package_listing& listing, double program_version) {
    listing.listed.clear();
    listing.listed_paths.clear();
    listing.update_lacks_base = false;
    for (std::size_t i = 0; i < listing.fresh.size(); ++i) {
        const PackageRecord& p = listing.fresh[i];
        if (program_version < decimal_number(p.version)) continue;
        bool listed;
        if (!listing.installed.empty()) {
            const auto same = std::find_if(listing.installed.begin(), listing.installed.end(), [&](const PackageRecord& b) {
                return c_atoi(b.book_id) == c_atoi(p.book_id);
            });
            if (same != listing.installed.end()) {
                listed = c_atoi(same->edition) < c_atoi(p.edition);
            } else {
                listed = !package_is_update(p);
                if (!listed) listing.update_lacks_base = true;
            }
        } else {
            listed = c_atoi(p.kind) != 1;
        }
        if (listed) {
            listing.listed.push_back(p);
            listing.listed_paths.push_back(listing.fresh_paths[i]);
        }
    }
    if (!listing.listed.empty() || listing.fresh.empty()) return 0;
    return listing.update_lacks_base ? 380 : 224;
}

double program_version_number(std::string_view text) {
    std::size_t dots = 0, cut = text.size();
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '.' && ++dots == 2) {
            cut = i;
            break;
        }
    std::string_view s = text.substr(0, cut);
    for (int blanks = 0; blanks < 2; ++blanks) {
        const std::size_t b = s.find(' ');
        if (b == std::string_view::npos) return 0;
        s.remove_prefix(b + 1);
    }
    return decimal_number(s);
}

std::string edition_label(const PackageRecord& record) {
    const std::string year = record.edition.substr(0, 4);
    const std::string month = record.edition.size() > 4 ? record.edition.substr(4, 2) : std::string();
    const std::string label = " " + year + " 年 " + month + " 月版";
    return package_is_update(record) ? "更新版：" + label : label;
}
