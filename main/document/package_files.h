// Worksheet package files beside the package itself: the backup's name and
// the locks an open worksheet keeps on its package and its backup.
//
// The backup of "x.vnus" is ".x.vnbk" in the same folder, hidden by its
// leading dot. While a worksheet is open its document keeps a shared lock
// on the package (and after a backup on the backup); opening asks for the
// file alone first, so a holder in this or another process is seen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "main/zip/zip_archive.h"

class file_lock;

// How an opening unpacks a package: every entry below "vnxml/" ("\" read
// as "/"), at most 200,000 entries and 2 GiB in all (counted again while
// inflating), each file made anew, and no folder where a file belongs.
zip_extract_options PackageExtractOptions();
// Whether an entry's folders (a folder entry's included) are folders of a
// package: a package holds files only, each named with a "." after its
// first character, in folders named without one ("vnxml", "AnswerPrint",
// "01000030_D" …). A folder named as a file ("frm001.txt/") would stand
// where the composition reads that file.
bool PackageEntryAllowed(std::string_view name, bool folder);

// The backup path of a package path.
std::filesystem::path BackupPathOf(const std::filesystem::path& package);
// True when the path names a backup (it holds ".vnbk"): such a worksheet
// is not backed up again.
bool IsBackupPath(const std::filesystem::path& path);

// A backup as it lies beside its package: which file it is and when it was
// written. Empty (no path) when there is none to speak of.
struct backup_stamp {
    std::filesystem::path path;
    uint64_t device = 0, inode = 0;
    int64_t written_ns = 0;  // its modification time
    bool empty() const { return path.empty(); }
};
// The backup of a worksheet package when it holds work the package does
// not: a regular file (no link) written after the package was. Empty when
// there is none, it is older, or the package is itself a backup.
backup_stamp LaterBackupOf(const std::filesystem::path& package);
// True when the stamped backup still lies there as it was stamped.
bool BackupStillLies(const backup_stamp& stamp);
// When the backup was written, as the teacher reads a time: "2024/05/01 10:40"
// in local time.
std::string BackupWrittenText(const backup_stamp& stamp);

// 0 when no other open file holds a lock on the package, 1 when one does
// (this process or another), -1 with a message when it cannot be opened.
int ProbePackageAlone(const std::filesystem::path& package, std::string& msg);
// Takes the shared lock that an open worksheet keeps on its file. 0, or -1.
int HoldPackage(file_lock& lock, const std::filesystem::path& package, std::string& msg);
