// The statements with which an update package changes single problems of an
// installed book: every problem the staging database lists in QuestInfo is
// looked up in the system database and, unless the installed row is as new,
// its classification paths, keys, small problems and row are replaced by the
// package's (or only removed, for a problem the update marks removed); the
// book's edition then follows the newest problem date.
//
// The whole update runs on one connection to the system database inside one
// transaction that the caller opens and commits, so a failing step leaves
// the system database as it was. The staging database is read on a second
// connection.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "main/database/table_rows.h"

// The number of BookInfo rows of the book in the system database of the
// folder (a folder without one has none), or -1 with a message. The rows
// keep the book id in column 0, the edition in 11 and the category in 1.
int ReadInstalledBook(database_rows& r, const std::filesystem::path& folder, const std::string& book_id,
                      std::string& msg);

// Column 0 of the last row of SY1010_019 for the problem and the text (0
// without rows), or -1 with a message.
int CheckInstalledProblem(sqlite3* db, std::string_view problem_id, std::string_view text, std::string& msg);
// The problem's QuestKeyBSInfo rows into their array: the count, or -1.
int ReadProblemQuestKeyBSInfo(sqlite3* db, database_rows& r, std::string_view problem_id, std::string& msg);
// The KeyInfo rows that the problem's classification paths (the QuestKeyBSInfo
// array) name in the problem's own book and category (columns 4 and 6 of row
// `problem` of the QuestInfo array), NULL in column 2 read as a space. Each
// path is looked up, not only the first. The count, or -1.
int ReadProblemKeyInfo(sqlite3* db, database_rows& r, std::size_t problem, std::string& msg);
// The problem's ItemInfo and QuestInfoNew rows of the staging database.
int ReadProblemItemInfo(sqlite3* staging, database_rows& r, std::string_view problem_id, std::string& msg);
int ReadProblemQuestInfoNew(sqlite3* staging, database_rows& r, std::string_view problem_id, std::string& msg);
// Runs one of SY1010_021, _023, _025, _027, _034, _035 with the problem id.
bool ExecForProblem(sqlite3* db, const char* key, std::string_view problem_id, std::string& msg);
// SY1010_036 with the eight-digit date and the problem's folder.
bool ExecProblemDate(sqlite3* db, std::string_view date, std::string_view folder, std::string& msg);
// Inserts QuestInfoNew rows 0 to n-1 as QuestInfo rows (no transaction of
// its own; a row already present is skipped).
bool WriteQuestInfoNew(sqlite3* db, const database_rows& r, std::size_t n, std::string& msg);

// The eight-digit date of a problem's column 15 ("yyyy/mm/dd"): characters
// 0-3, 5-6 and 8-9, as many as the text has.
std::string problem_date(std::string_view date);

// A problem the update removed: its files go once the update is committed.
struct removed_problem {
    std::string id, folder;
};

// Applies the staging database's problems to the system database (inside
// the caller's transaction on `system`). Every problem id and folder must be
// eight ASCII digits, else nothing is applied. each(done, total) is called
// after every problem. 0, or -1 with a message at the first failing step.
int apply_problem_updates(sqlite3* system, sqlite3* staging, database_rows& r, std::vector<removed_problem>& removed,
                          const std::function<void(std::size_t, std::size_t)>& each, std::string& msg);

// Deletes the removed problems' files, {folder}/{id}.vndat and
// {folder}/Parts/{id}_D.vncab, below each of the given folders.
void delete_removed_problem_files(const std::vector<removed_problem>& removed,
                                  const std::vector<std::filesystem::path>& folders);
