// Deleting installed books and their issue history, without a window: the
// manager page's "削除" and the history page's "履歴削除" hand the ticked
// books here. A book's rows go in one transaction on the system database;
// its folder {data}/{id} goes only after that committed, so a failure keeps
// both.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "main/database/manage_callbacks.h"
#include "main/database/package_header.h"

// The problem ids of the book (DL1060_002) appended to ids. False after
// "[M0079] ..." when the system database of the data folder cannot be opened
// (it is never made) or with a message when the statement fails.
bool CollectBookProblemIds(const std::filesystem::path& data, const std::string& book_id,
                           std::vector<std::string>& ids, std::string& msg);

// Removes the book's rows (DL1060_003, _007, _008 and _011 for each problem
// id, _013, _014, in that order) in one transaction, then its folder. False
// with a message when the id is not eight digits, the database cannot be
// opened or any statement fails (all rolled back, the folder kept).
bool DeleteBookRows(const std::filesystem::path& data, const std::string& book_id,
                    const std::vector<std::string>& problem_ids, std::string& msg);

// Deletes the ticked books in order. Refused with M0362 when other
// instances run or another install or deletion holds the data area; M0154 at
// the first book that fails (books before it stay deleted); M0167 when all
// went. 0 on success, -1 otherwise. Progress 0 to 100.
int OnDeleteBooks(const std::filesystem::path& root, const std::vector<PackageRecord>& books,
                  const manage_callbacks& callbacks, manage_result& result);

// One row of the history page: a book with issue history.
struct history_record {
    std::string book_id, title;
};
// The books with history (DL1060_012, at most DL1060_025's count of rows, a
// missing column read as " "). -1 when the system database cannot be
// opened: then no history is shown.
int LoadIssueHistory(const std::filesystem::path& data, std::vector<history_record>& records, std::string& msg);

// Removes one book's issue history (DL1060_013) in a transaction. False after
// "[M0079] ..." or with a message.
bool DeleteBookHistory(const std::filesystem::path& data, const std::string& book_id, std::string& msg);
