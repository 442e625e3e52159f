// Table copies between the databases of an installation: a reader fills a
// table's array (table_rows.h) from its statement in a source database, a
// writer inserts the array's first n rows into a target database in one
// transaction. The nine problem tables, and the seven tables of the
// teacher's own data that a full installation carries into the new system
// database.
//
// Readers open the source read-only and never make a file: a package's
// database is only read. They return the number of rows read, or -1 with a
// message when the statement text is empty, the database cannot be opened
// ("[M0079] ..."), or the statement fails; a table the source lacks reads 0
// rows. Writers open the target read-write (it must exist) and return true
// when the transaction was committed; a row the target rejects as a
// constraint violation (a key already present) is skipped, any other failure
// rolls the whole table back and returns false.
#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "main/database/mydb_records.h"
#include "main/database/table_rows.h"

// How a reader reads: its table's own statement, or another key with values
// (the per-problem readers), and the table's modes or others. The array is
// sized by the table's row count first unless the reader reads the few rows
// of one problem (counting a whole table per problem would make an update
// quadratic in the book's size; the arrays grow as they are filled).
struct table_read {
    const char* key = nullptr;
    std::span<const sql_value> values;
    const char* modes = nullptr;
    bool counted = true;
};

// Reads on an open database: the rows read, or -1 with a message.
int read_table_on(sqlite3* db, database_rows& rows, db_table table, std::string& msg, const table_read& how = {});
// Inserts rows 0 to n-1 of the table's array on an open database, inside the
// caller's transaction: 0, or SQLite's result code of the failing row (or of
// a statement that cannot be had) with a message.
int write_table_on(sqlite3* db, const database_rows& rows, db_table table, std::size_t n, std::string& msg);

// A reader on {folder}/{file}.
int read_table(database_rows& rows, db_table table, const std::filesystem::path& folder, const std::string& file,
               std::string& msg);
// A writer into {folder}/{file} in one transaction: 0, or the result code
// that stopped it (the opening's when the target cannot be opened).
int write_table(const database_rows& rows, db_table table, const std::filesystem::path& folder,
                const std::string& file, std::size_t n, std::string& msg);

// The problem tables.
inline int ReadCategoryInfo(database_rows& r, const std::filesystem::path& folder, const std::string& file,
                            std::string& msg) {
    return read_table(r, TABLE_CATEGORY_INFO, folder, file, msg);
}
inline int ReadGradeInfo(database_rows& r, const std::filesystem::path& folder, const std::string& file,
                         std::string& msg) {
    return read_table(r, TABLE_GRADE_INFO, folder, file, msg);
}
inline int ReadTypeInfo(database_rows& r, const std::filesystem::path& folder, const std::string& file,
                        std::string& msg) {
    return read_table(r, TABLE_TYPE_INFO, folder, file, msg);
}
// BookInfo; the package's own book (column 0 equal to the package id) takes
// the package header's edition in column 11.
int ReadBookInfo(database_rows& r, const std::filesystem::path& folder, const std::string& file,
                 const std::string& package_id, const std::string& edition, std::string& msg);
inline int ReadQuestInfo(database_rows& r, const std::filesystem::path& folder, const std::string& file,
                         std::string& msg) {
    return read_table(r, TABLE_QUEST_INFO, folder, file, msg);
}
inline int ReadItemInfo(database_rows& r, const std::filesystem::path& folder, const std::string& file,
                        std::string& msg) {
    return read_table(r, TABLE_ITEM_INFO, folder, file, msg);
}
inline int ReadCategoryKeyTypeBSInfo(database_rows& r, const std::filesystem::path& folder, const std::string& file,
                                     std::string& msg) {
    return read_table(r, TABLE_CATEGORY_KEY_TYPE, folder, file, msg);
}
inline int ReadKeyInfo(database_rows& r, const std::filesystem::path& folder, const std::string& file,
                       std::string& msg) {
    return read_table(r, TABLE_KEY_INFO, folder, file, msg);
}
inline int ReadQuestKeyBSInfo(database_rows& r, const std::filesystem::path& folder, const std::string& file,
                              std::string& msg) {
    return read_table(r, TABLE_QUEST_KEY, folder, file, msg);
}

// CategoryInfo's writer returns 0 or the result code, and a read-only or
// inaccessible target gives "[M0081] 読み書きが可能なパスを設定してください。".
int WriteCategoryInfo(const database_rows& r, const std::filesystem::path& folder, std::size_t n,
                      std::string& msg);

// The other writers; those without a file name write varnoSystemTemp.db.
bool write_staging_table(const database_rows& r, db_table table, const std::filesystem::path& folder,
                         std::size_t n, std::string& msg);
inline bool WriteGradeInfo(const database_rows& r, const std::filesystem::path& folder, std::size_t n,
                           std::string& msg) {
    return write_staging_table(r, TABLE_GRADE_INFO, folder, n, msg);
}
inline bool WriteTypeInfo(const database_rows& r, const std::filesystem::path& folder, std::size_t n,
                          std::string& msg) {
    return write_staging_table(r, TABLE_TYPE_INFO, folder, n, msg);
}
inline bool WriteBookInfo(const database_rows& r, const std::filesystem::path& folder, std::size_t n,
                          std::string& msg) {
    return write_staging_table(r, TABLE_BOOK_INFO, folder, n, msg);
}
inline bool WriteQuestInfo(const database_rows& r, const std::filesystem::path& folder, std::size_t n,
                           std::string& msg) {
    return write_staging_table(r, TABLE_QUEST_INFO, folder, n, msg);
}
inline bool WriteCategoryKeyTypeBSInfo(const database_rows& r, const std::filesystem::path& folder, std::size_t n,
                                       std::string& msg) {
    return write_staging_table(r, TABLE_CATEGORY_KEY_TYPE, folder, n, msg);
}
inline bool WriteItemInfo(const database_rows& r, const std::filesystem::path& folder, const std::string& file,
                          std::size_t n, std::string& msg) {
    return write_table(r, TABLE_ITEM_INFO, folder, file, n, msg) == 0;
}
inline bool WriteKeyInfo(const database_rows& r, const std::filesystem::path& folder, const std::string& file,
                         std::size_t n, std::string& msg) {
    return write_table(r, TABLE_KEY_INFO, folder, file, n, msg) == 0;
}
inline bool WriteQuestKeyBSInfo(const database_rows& r, const std::filesystem::path& folder,
                                const std::string& file, std::size_t n, std::string& msg) {
    return write_table(r, TABLE_QUEST_KEY, folder, file, n, msg) == 0;
}

// The teacher's tables: readers of the old system database, writers into the
// staging database.
inline int ReadMakeQuestHistory(database_rows& r, const std::filesystem::path& folder, const std::string& file,
                                std::string& msg) {
    return read_table(r, TABLE_MAKE_QUEST_HISTORY, folder, file, msg);
}
inline int ReadFavoriteQuest(database_rows& r, const std::filesystem::path& folder, const std::string& file,
                             std::string& msg) {
    return read_table(r, TABLE_FAVORITE_QUEST, folder, file, msg);
}
inline int ReadPrintHead(database_rows& r, const std::filesystem::path& folder, const std::string& file,
                         std::string& msg) {
    return read_table(r, TABLE_PRINT_HEAD, folder, file, msg);
}
inline int ReadMydbKeyInfo(database_rows& r, const std::filesystem::path& folder, const std::string& file,
                           std::string& msg) {
    return read_table(r, TABLE_MYDB_KEY_INFO, folder, file, msg);
}
inline int ReadMydbQuest(database_rows& r, const std::filesystem::path& folder, const std::string& file,
                         std::string& msg) {
    return read_table(r, TABLE_MYDB_QUEST, folder, file, msg);
}
inline int ReadMydbQuestKeyBSInfo(database_rows& r, const std::filesystem::path& folder, const std::string& file,
                                  std::string& msg) {
    return read_table(r, TABLE_MYDB_QUEST_KEY, folder, file, msg);
}
inline int ReadConvertTitle(database_rows& r, const std::filesystem::path& folder, const std::string& file,
                            std::string& msg) {
    return read_table(r, TABLE_CONVERT_TITLE, folder, file, msg);
}
inline bool WriteMakeQuestHistory(const database_rows& r, const std::filesystem::path& folder, std::size_t n,
                                  std::string& msg) {
    return write_staging_table(r, TABLE_MAKE_QUEST_HISTORY, folder, n, msg);
}
inline bool WriteFavoriteQuest(const database_rows& r, const std::filesystem::path& folder, std::size_t n,
                               std::string& msg) {
    return write_staging_table(r, TABLE_FAVORITE_QUEST, folder, n, msg);
}
inline bool WritePrintHead(const database_rows& r, const std::filesystem::path& folder, std::size_t n,
                           std::string& msg) {
    return write_staging_table(r, TABLE_PRINT_HEAD, folder, n, msg);
}
inline bool WriteMydbKeyInfo(const database_rows& r, const std::filesystem::path& folder, std::size_t n,
                             std::string& msg) {
    return write_staging_table(r, TABLE_MYDB_KEY_INFO, folder, n, msg);
}
inline bool WriteMydbQuest(const database_rows& r, const std::filesystem::path& folder, std::size_t n,
                           std::string& msg) {
    return write_staging_table(r, TABLE_MYDB_QUEST, folder, n, msg);
}
inline bool WriteMydbQuestKeyBSInfo(const database_rows& r, const std::filesystem::path& folder, std::size_t n,
                                    std::string& msg) {
    return write_staging_table(r, TABLE_MYDB_QUEST_KEY, folder, n, msg);
}
inline bool WriteConvertTitle(const database_rows& r, const std::filesystem::path& folder, std::size_t n,
                              std::string& msg) {
    return write_staging_table(r, TABLE_CONVERT_TITLE, folder, n, msg);
}

// One of the teacher's key records (MydbKeyInfo), as the own-problem pages
// walk the array ReadMydbKeyInfo filled.
mydbKeyInfo mydb_key_info_at(const database_rows& r, std::size_t i);

// The key records of the data root's system database: the count read (the
// array stays filled), or -1 with a message.
int read_data_folder_keys(database_rows& r, std::string& msg);

// The tables in the order an installation copies them: the nine problem
// tables, then the teacher's seven.
extern const db_table kProblemTables[9];
extern const db_table kTeacherTables[7];

// Copies one table from a source database to a target: the reader and the
// writer with its count. For BookInfo the package id and edition go to its
// reader. 0, or -1 with a message.
int copy_table(database_rows& r, db_table table, const std::filesystem::path& from_folder,
               const std::string& from_file, const std::filesystem::path& to_folder, const std::string& to_file,
               std::string& msg, const std::string& package_id = {}, const std::string& edition = {});

// Copies the tables in turn from a source database to a scratch target
// (the installation's staging database, which is copied before it is used,
// so its commits need not reach the disk), as copy_table does one after
// another: the same rows, each table in its own transaction, the same
// failures and messages; but each database is opened once, the target's
// commits are not synced, and each table's rows go straight from the
// source's statement to the target's (a table that does not go through so
// is rolled back and copied by its reader and writer). 0, or -1 with a
// message.
int copy_tables_to_scratch(database_rows& r, std::span<const db_table> tables, const std::filesystem::path& from_folder,
                           const std::string& from_file, const std::filesystem::path& to_folder,
                           const std::string& to_file, std::string& msg, const std::string& package_id = {},
                           const std::string& edition = {});
