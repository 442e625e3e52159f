// What the installation's tests share: the sample book's packages of the
// build, a data root with the teacher's own rows, a logical dump of a
// database and a listing of a folder tree to compare before and after.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "main/database/database_test_support.h"
#include "main/database/package_header.h"

inline const std::filesystem::path kSamplePackage = std::filesystem::path(VARNO_BINARY_DIR) / "bin" / "data" / "01000001.vnpkg";
inline const std::filesystem::path kSampleUpdate =
    std::filesystem::path(VARNO_BINARY_DIR) / "tests" / "fixtures" / "packages" / "01000001_update.vnpkg";

// Every row of every table, each table's rows sorted: equal dumps mean equal
// contents, whatever the file's pages hold.
inline std::string database_dump(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "(no database)";
    }
    std::string out;
    std::vector<std::string> tables;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT type || ' ' || name || ' ' || ifnull(sql, ''), type, name FROM sqlite_master "
                           "ORDER BY name", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        out += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        out += "\n";
        if (std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))) == "table")
            tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
    }
    sqlite3_finalize(st);
    for (const std::string& t : tables) {
        std::vector<std::string> rows;
        sqlite3_prepare_v2(db, ("SELECT * FROM \"" + t + "\"").c_str(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const int type = sqlite3_column_type(st, i);
                row += type == SQLITE_NULL ? "NULL" : std::to_string(type) + ":" +
                                                          reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                row += "|";
            }
            rows.push_back(row);
        }
        sqlite3_finalize(st);
        std::sort(rows.begin(), rows.end());
        out += "[" + t + "]\n";
        for (const std::string& r : rows)
            out += r + "\n";
    }
    sqlite3_close(db);
    return out;
}

// Rows of the named tables only (the teacher's tables, say).
inline std::string tables_dump(const std::filesystem::path& file, const std::vector<std::string>& names) {
    const std::string all = database_dump(file);
    std::string out;
    for (const std::string& n : names) {
        const std::size_t at = all.find("[" + n + "]\n");
        if (at == std::string::npos) continue;
        const std::size_t end = all.find("\n[", at + 1);
        out += all.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
    }
    return out;
}

inline const std::vector<std::string> kTeacherTableNames = {"MakeQuestHistory", "FavoriteQuest", "PrintHead",
                                                            "MydbKeyInfo",      "MydbQuest",     "MydbQuestKeyBSInfo",
                                                            "ConvertTitle"};

// Every path below the folder with its kind and size (files) or "/"
// (folders), sorted; paths below `except` are left out.
inline std::vector<std::string> tree_listing(const std::filesystem::path& folder,
                                             const std::filesystem::path& except = {}) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!except.empty() && (it->path() == except || it->path().string().starts_with(except.string() + "/"))) {
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        const std::string rel = fs::relative(it->path(), folder).string();
        if (it->is_symlink()) out.push_back(rel + " -> link");
        else if (it->is_directory()) out.push_back(rel + "/");
        else out.push_back(rel + " " + std::to_string(it->file_size()));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Every file below the folder with a digest of its bytes, sorted; paths
// below `except` are left out. Equal listings mean equal files.
inline std::vector<std::string> tree_digest(const std::filesystem::path& folder,
                                            const std::filesystem::path& except = {}) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    for (const std::string& entry : tree_listing(folder, except)) {
        const std::size_t blank = entry.rfind(' ');
        if (entry.ends_with("/") || blank == std::string::npos) {
            out.push_back(entry);
            continue;
        }
        const std::string rel = entry.substr(0, blank);
        out.push_back(entry + " " + std::to_string(std::hash<std::string>()(file_bytes(folder / rel))));
    }
    return out;
}

// The teacher's own rows, with apostrophes in every text and a print head of
// 20 KB, written into a system database.
inline void add_teacher_rows(sqlite3* db) {
    const std::string head = "<frame>" + std::string(20 * 1024, 'h') + "</frame>";
    exec_sql(db,
             "INSERT INTO FavoriteQuest VALUES ('01000011', '01000001', 'Tom''s 正の数', 'it''s', '20240401120000');"
             "INSERT INTO FavoriteQuest VALUES ('80100001', '80000000', '自作''s', NULL, '20240402120000');"
             "INSERT INTO MakeQuestHistory VALUES ('01000011', '01000001', 1, 1, '20240401120000');"
             "INSERT INTO MakeQuestHistory VALUES ('01000012', '01000001', 2, 3, '20240401130000');"
             "INSERT INTO PrintHead VALUES ('10000001', 'O''Neil''s 見出し', '" + head + "', '202404011200');"
             "INSERT INTO MydbKeyInfo VALUES ('00000901', 'my ''cat''', '0', '', '');"
             "INSERT INTO MydbKeyInfo VALUES ('00000902', 'sub''key', '1', 'X''1', '00000901');"
             "INSERT INTO MydbQuest (QuestID, QuestTitle, QuestTitleSearch, LevelCode, QuestExplanation, "
             "RegistrationName, RegistrationDate, RegistrationVer, KindCode, SubjectCode, MinorQuestNum) VALUES "
             "('80100001', 'it''s mine', 'it''s mine', 2, NULL, 'O''Brien', '20240401', 'VARNO 2.0.0', 100, 100, 1);"
             "INSERT INTO MydbQuestKeyBSInfo VALUES ('00000001', '80100001', '00000902');"
             "INSERT INTO ConvertTitle VALUES ('90000001', '''', '’', 99);");
}

// The record a package's header gives, as the listing would tick it.
inline PackageRecord package_record(const std::filesystem::path& package) {
    PackageRecord r;
    std::string msg;
    EXPECT_EQ(read_package_header(package, r, nullptr, msg), 0) << package << ": " << msg;
    return r;
}
