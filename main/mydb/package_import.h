// Importing a ".vnmydb" package (`CMydbQuestImport`'s import): the header
// checked against the file, the archive unpacked into the import folder
// <work>/temp with every entry checked (only vnmydb/Question/<id>/… of own
// problem ids, no link, device, repeated name or size past the caps), and
// each problem registered under a new id with new key bindings and a copy
// of its folder. All rows of one import go in one transaction; when it is
// rolled back, the folders this import copied into the data root go too,
// and a folder already standing at a new id fails the import, so a damaged
// or hostile package leaves the database and UserCreate as they were.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "main/mydb/package_export.h"

struct mydb_import_env {
    std::filesystem::path data_root;
    std::filesystem::path work;  // the process's work folder
    mydb_progress progress;
    // The caps of the unpacked archive.
    uint64_t max_total_size = uint64_t(1) << 30;
    uint64_t max_entries = 200000;
};

// The first ids of the two imported families.
constexpr int32_t kFirstImportedId = 80300001;
constexpr int32_t kFirstPublisherId = 80500001;

// 1 when the import ran (its outcome shown: M0420, M0419), 0 when the
// package was refused before (M0416, M0395, M0417, or nothing when it
// cannot be opened).
int CheckMydbPackage(const mydb_import_env& env, const std::filesystem::path& package);

// The lowest free id of a family from first upwards (the family's ids in
// use ascending, as decimal texts); inserted into the family.
std::string NextImportId(std::vector<std::string>& family, int32_t first);
// The lowest free binding id from 1, "%08d"; inserted into the ids.
std::string NextBindingId(std::vector<std::string>& ids);

// True when every entry name of the archive (backslashes read as "/") lies
// below vnmydb/Question/<own problem id>/ (or is that folder itself).
bool PackageEntriesAllowed(const std::filesystem::path& archive);

// True when the unpacked problem file is one a registration could have
// written: within the problem file's limits (500,000 bytes, 5,120 line
// breaks), UTF-8, and the problem document (a "mondai" root with its id).
bool IsImportableQuestFile(const std::filesystem::path& file);

// Moves the unpacked problem <from>/<old> to <to>/<new>, its parts folder
// renamed and every "mondai id=" of its problem file naming the new id.
// 0, or -1.
int RenumberQuestFiles(const std::filesystem::path& from, const std::filesystem::path& to, const std::string& old_id,
                       const std::string& new_id);
