// The problem-database manager's row arrays: one growing array of rows per
// table that the installation moves between a package's database, the
// staging database and the system database (the tables of the problem
// books and those that hold the teacher's own data). A reader fills a
// table's array from a statement, a writer inserts the array's first n rows
// into another database; the update of single problems refills the arrays
// per problem. The later manager page holds one `database_rows`, and other
// subsystems make their own to use the same readers.
//
// A row keeps each column as the readers' rules for its table make it:
//   'T'  text; NULL reads as a single space
//   'E'  text; NULL reads as an empty text
//   'N'  text; NULL stays NULL (key columns, where NULL cannot stand)
//   'I'  a 32-bit integer read from the column's text as atoi does; NULL 0
//   'X'  the value exactly as stored (NULL, integer or text): the teacher's
//        own tables are carried into a new system database unchanged
// Texts keep their whole length; nothing is cut to a field width.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "main/database/runner.h"

// The manager's tables, in the order of its arrays.
enum db_table : int {
    TABLE_BOOK_INFO,
    TABLE_CATEGORY_INFO,
    TABLE_GRADE_INFO,
    TABLE_TYPE_INFO,
    TABLE_QUEST_INFO,
    TABLE_QUEST_INFO_NEW,
    TABLE_ITEM_INFO,
    TABLE_CATEGORY_KEY_TYPE,
    TABLE_KEY_INFO,
    TABLE_QUEST_KEY,
    TABLE_MAKE_QUEST_HISTORY,
    TABLE_FAVORITE_QUEST,
    TABLE_PRINT_HEAD,
    TABLE_MYDB_QUEST,
    TABLE_MYDB_QUEST_KEY,
    TABLE_CONVERT_TITLE,
    TABLE_MYDB_KEY_INFO,
    TABLE_COUNT
};

// What the readers and writers of a table use.
struct table_spec {
    const char* name;     // the table's name in the databases and for count_table_rows
    const char* section;  // the catalogue section of its reader and writer
    const char* reader;   // statement selecting all rows, columns in record order
    const char* writer;   // statement inserting one row
    const char* counter;  // statement counting the rows (no values)
    const char* columns;  // one mode letter per column (see above)
};
const table_spec& table_spec_of(db_table table);

// The rows of one table, cells kept in one block of bytes.
class table_rows {
public:
    std::size_t columns() const { return columns_; }
    std::size_t size() const { return columns_ ? kinds_.size() / columns_ : 0; }
    bool empty() const { return kinds_.empty(); }

    // The cell's text (empty for NULL), its integer (atoi of the text for a
    // text cell, 0 for NULL) and whether it is NULL.
    std::string_view text(std::size_t row, std::size_t column) const;
    int32_t integer(std::size_t row, std::size_t column) const;
    bool is_null(std::size_t row, std::size_t column) const;
    // The cell as a writer binds it.
    sql_value value(std::size_t row, std::size_t column) const;

    // Empties the array for rows of that many columns, with room for n rows.
    void reset(std::size_t columns, std::size_t room = 0);
    // Appends a row read by the modes (one letter per column).
    void add_row(const sql_row& row, std::string_view modes);
    // Appends a row of texts (a NULL where a text is absent).
    void add_texts(const std::vector<std::string>& texts);
    // Replaces one cell's value by a text.
    void set_text(std::size_t row, std::size_t column, std::string_view text);

private:
    enum cell_kind : uint8_t { CELL_NULL, CELL_INT, CELL_TEXT };
    void push(cell_kind kind, std::string_view bytes);
    std::size_t columns_ = 0;
    std::string bytes_;
    std::vector<std::size_t> ends_;
    std::vector<cell_kind> kinds_;
};

// The manager's arrays, one per table.
struct database_rows {
    std::array<table_rows, TABLE_COUNT> tables;
    table_rows& operator[](db_table t) { return tables[t]; }
    const table_rows& operator[](db_table t) const { return tables[t]; }
};

// The table of a count_table_rows name (exact, case-sensitive); false for a
// name not in the mapping.
bool table_of_name(std::string_view name, db_table& table);

// Counts the table's rows in {folder}/{file} (opened read-only, never made)
// and empties the table's array with room for that many rows. 0, or -1 for a
// name not in the mapping or a database that cannot be opened. A table that
// the database lacks counts 0.
int count_table_rows(const std::filesystem::path& folder, const std::string& file, database_rows& rows,
                     std::string_view table_name);
// The same on an open database; the count in count when it is given.
int count_table_rows_on(sqlite3* db, database_rows& rows, db_table table, int64_t* count, std::string& msg);

// True when the open database has a table of that name.
bool database_has_table(sqlite3* db, std::string_view name);
// SQLite's quick check of the open database: "ok" when it is sound, else
// its first finding (empty when the check could not run).
std::string database_quick_check(sqlite3* db);
// SQLite's full integrity check, which also finds an index out of step with
// its table and a key that is not unique: "ok" or the first finding (empty
// when the check could not run).
std::string database_integrity_check(sqlite3* db);
