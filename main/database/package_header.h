// Problem-database packages (".vnpkg") as the manager finds and lists them.
// A package is four ASCII digits N, a header of N bytes in the scrambled text
// form, sixteen ASCII digits M and a zip archive of M bytes. The header's
// text, read by fixed positions of its Shift-JIS form, is the mark "VNPKG",
// two characters not read, the package kind (two digits: 0 a full book, any
// other an update), the program version the package needs (four characters
// read as a decimal number), four characters not read, the book id (eight
// digits), the title, and the edition (eight digits: year, month, day).
//
// Listing: the files found (at most 100) are read; those with a sound header
// are the valid packages; every valid package is new; the listing rules then
// keep those the teacher is offered, against the program's version and the
// editions of the installed books.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

constexpr std::size_t kMaxFoundPackages = 100;
constexpr std::size_t kMaxTickedPackages = 20;

// A package, or an installed book (version and kind then empty). Texts are
// UTF-8.
struct PackageRecord {
    std::string book_id, title, edition, version, kind;
};
// True for a package whose kind is not 0 (an update, "更新版").
bool package_is_update(const PackageRecord& record);

// Where a package's archive lies in its file.
struct package_layout {
    uint64_t archive_offset = 0;
    uint64_t archive_size = 0;
};

// Reads the header of a package file. 0 with the record (and, when layout is
// given, the archive's place, which the file must hold whole), 1 when the
// file is no sound package (lengths or fields that are not digits, a
// header cut short, a wrong mark, an id that is not eight digits), -1 with a
// message when it cannot be read.
int read_package_header(const std::filesystem::path& file, PackageRecord& record, package_layout* layout,
                        std::string& msg);
// The fields of a header's text (UTF-8); false when it is no package header.
bool parse_package_header(std::string_view text, PackageRecord& record);

// The manager's package lists.
struct package_listing {
    std::vector<std::filesystem::path> found;
    std::vector<PackageRecord> valid;
    std::vector<std::filesystem::path> valid_paths;
    std::vector<PackageRecord> fresh;  // the new packages
    std::vector<std::filesystem::path> fresh_paths;
    std::vector<PackageRecord> listed;  // what the new-book list shows, row i = listed i
    std::vector<std::filesystem::path> listed_paths;
    std::vector<PackageRecord> installed;
    bool already_listed = false;     // set by FindCdromPackages
    bool update_lacks_base = false;  // an update package was held back for want of its book
};

// Adds a found file (ignored beyond the 100th).
void add_found_package(package_listing& listing, const std::filesystem::path& file);
// The "*.vnpkg" files of the disc's first folder "VARNO", in its sub-folder
// "data" (names matched without regard to case), in name order; the found
// list is emptied first. True when the folder was found.
bool FindCdromPackages(package_listing& listing, const std::filesystem::path& drive);
// The program's own books: the "*.vnpkg" files of the program folder's
// "data" folder, in name order.
std::vector<std::filesystem::path> program_book_packages(const std::filesystem::path& program_folder);
// The "*.vnpkg" files of a folder the teacher chose, in name order, into the
// found list (emptied first). The number found: with none the window shows
// "[M0162] 選択したフォルダに書目（問題D.B.）のファイルが存在しません。".
int list_folder_packages(package_listing& listing, const std::filesystem::path& folder);
// Reads each found file's header into the valid packages; status gets
// "%d / %d : 問題D.B.を読み込んでいます" per file and an empty text at the end.
void ReadPackageHeaders(package_listing& listing, const std::function<void(const std::string&)>& status = {});
// The books installed in the system database of the data folder (opened
// read-write, never made): none when it cannot be opened.
void ReadInstalledBooks(package_listing& listing, const std::filesystem::path& data_folder);
// The new packages: all valid ones.
void BuildNewPackageList(package_listing& listing);
// Applies the listing rules to the new packages. Returns 0, or the message
// to show when new packages exist but none is listed: 380 (an update whose
// book is missing) or 224.
int list_new_packages(package_listing& listing, double program_version);

// The program's version number from its version text ("VARNO Version 2.1.1"
// gives 2.1): cut after the second ".", then the text after the second blank.
double program_version_number(std::string_view version_text);

// The new-book list's version column: " 2012 年 04 月版", or
// "更新版： 2012 年 04 月版" for an update; the installed list's without kind.
std::string edition_label(const PackageRecord& record);
