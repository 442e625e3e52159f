/*
 * Keeps a table's rows as one run of bytes, with an end offset and a kind for each cell, and
 * describes per table which statements and column modes apply. Counting a table resets its array
 * to the width of the mode string and reserves room; add_row then turns a statement's row into
 * cells by those modes, and value gives a cell back in the form a writer binds. Cells are found by
 * row times columns_ plus column, so each appended row must add exactly columns_ cells. The cell
 * accessors check no bounds.
 */
#include "main/database/table_rows.h"

#include <charconv>

#include "main/database/catalogue.h"
#include "main/database/openers.h"
#include "main/text/units.h"

namespace {

// Column modes of the records: the problem tables read NULL as the Parts'
// defaults; the teacher's tables are carried exactly.
constexpr table_spec kSpecs[TABLE_COUNT] = {
    {"BookInfo", "SY1010", "SY1010_004", "SY1010_013", "DL1060_015", "TTTTTITTTTTTIT"},
    {"CategoryInfo", "SY1010", "SY1010_001", "SY1010_010", "DL1060_016", "NN"},
    {"GradeInfo", "SY1010", "SY1010_002", "SY1010_011", "DL1060_017", "NN"},
    {"TypeInfo", "SY1010", "SY1010_003", "SY1010_012", "DL1060_018", "NN"},
    {"QuestInfo", "SY1010", "SY1010_005", "SY1010_014", "DL1060_019", "TTTTTTTTTITTTTTTIT"},
    {"QuestInfoNew", "SY1010", "SY1010_028", "SY1010_014", "DL1060_019", "TTTTTTTTTITTTTTTIT"},
    {"ItemInfo", "SY1010", "SY1010_006", "SY1010_015", "DL1060_020", "NTTTTITTTTTTITT"},
    {"CategoryKeyTypeBSInfo", "SY1010", "SY1010_007", "SY1010_016", "DL1060_021", "TTET"},
    {"KeyInfo", "SY1010", "SY1010_008", "SY1010_017", "DL1060_022", "NTETIT"},
    {"QuestKeyBSInfo", "SY1010", "SY1010_009", "SY1010_018", "DL1060_023", "NTTTTTT"},
    {"MakeQuestHistory", "SY1010", "SY1010_037", "SY1010_038", "DL1060_025", "XXXXX"},
    {"FavoriteQuest", "SY1010", "SY1010_039", "SY1010_040", "DL1060_026", "XXXXX"},
    {"PrintHead", "T_PRINTHEADTABLE", "T_PRINTHEADTABLE_S009", "T_PRINTHEADTABLE_I001", "T_PRINTHEADTABLE_S008",
     "XXXX"},
    {"MydbQuest", "T_MYDBQUEST", "T_MYDBQUEST_S002", "T_MYDBQUEST_I001", "T_MYDBQUEST_S003", "XXXXXXXXXXXXX"},
    {"MydbQuestKeyBSInfo", "T_MYDBQUESTKEYBSINFO", "T_MYDBQUESTKEYBSINFO_S002", "T_MYDBQUESTKEYBSINFO_I001",
     "T_MYDBQUESTKEYBSINFO_S003", "XXX"},
    {"ConvertTitle", "M_CONVERTTITLE", "M_CONVERTTITLE_S002", "M_CONVERTTITLE_I001", "M_CONVERTTITLE_S003", "XXXX"},
    {"MydbKeyInfo", "M_MYDBKEYINFO", "M_MYDBKEYINFO_S002", "M_MYDBKEYINFO_I001", "M_MYDBKEYINFO_S003", "XXXXX"},
};

}  // namespace

// The enum's value is the index into kSpecs, so the specs must stand in db_table's order.
// TABLE_COUNT itself is not a valid argument.
const table_spec& table_spec_of(db_table table) {
    return kSpecs[table];
}

// A cell starts where the one before it ends. With ends_ of 2, 2, 5 the second cell is empty and
// the third is bytes 2 to 4. The view points into bytes_, so it must not be used after the array
// changes.
std::string_view table_rows::text(std::size_t row, std::size_t column) const {
    const std::size_t i = row * columns_ + column;
    const std::size_t begin = i ? ends_[i - 1] : 0;
    return std::string_view(bytes_).substr(begin, ends_[i] - begin);
}

int32_t table_rows::integer(std::size_t row, std::size_t column) const {
    return c_atoi(text(row, column));
}

// An empty text and a NULL both take no bytes; the kind alone tells them apart.
bool table_rows::is_null(std::size_t row, std::size_t column) const {
    return kinds_[row * columns_ + column] == CELL_NULL;
}

// Integer cells are kept as digits and parsed here as 64 bits, so a stored 5000000000 is bound
// whole, which the 32-bit integer() could not return.
sql_value table_rows::value(std::size_t row, std::size_t column) const {
    switch (kinds_[row * columns_ + column]) {
    case CELL_NULL: return sql_value(sql_null{});
    case CELL_INT: {
        const std::string_view t = text(row, column);
        int64_t v = 0;
        std::from_chars(t.data(), t.data() + t.size(), v);
        return sql_int(v);
    }
    default: return sql_text(text(row, column));
    }
}

// room reserves memory without adding rows, so size() is 0 afterwards. The bytes get no
// reservation, as the texts' lengths are not known yet.
void table_rows::reset(std::size_t columns, std::size_t room) {
    columns_ = columns;
    bytes_.clear();
    ends_.clear();
    kinds_.clear();
    ends_.reserve(room * columns);
    kinds_.reserve(room * columns);
}

// The bytes go in first because the cell's end is the block's size after the append. ends_ and
// kinds_ grow together, one entry per cell.
void table_rows::push(cell_kind kind, std::string_view bytes) {
    bytes_.append(bytes);
    ends_.push_back(bytes_.size());
    kinds_.push_back(kind);
}

void table_rows::add_row(const sql_row& row, std::string_view modes) {
    char digits[16];
    for (std::size_t c = 0; c < columns_; ++c) {
        const int i = int(c);
        // A column past the mode letters is treated as X, and one past the statement's columns as
        // NULL, so the row still gets columns_ cells.
        const char mode = c < modes.size() ? modes[c] : 'X';
        const bool null = i >= row.columns() || row.is_null(i);
        // Tested before the NULL cases because this mode turns a NULL into 0 itself.
        if (mode == 'I') {
            const auto r = std::to_chars(digits, digits + sizeof digits, null ? 0 : row.integer(i));
            push(CELL_INT, std::string_view(digits, std::size_t(r.ptr - digits)));
        } else if (!null && mode == 'X' && row.type(i) == SQLITE_INTEGER) {
            push(CELL_INT, row.text(i));
        } else if (!null) {
            push(CELL_TEXT, row.text(i));
        } else if (mode == 'T') {
            push(CELL_TEXT, " ");
        } else if (mode == 'E') {
            push(CELL_TEXT, "");
        } else {
            push(CELL_NULL, "");
        }
    }
}

// Texts beyond columns_ are ignored, which keeps the row at its fixed width.
void table_rows::add_texts(const std::vector<std::string>& texts) {
    for (std::size_t c = 0; c < columns_; ++c)
        if (c < texts.size())
            push(CELL_TEXT, texts[c]);
        else
            push(CELL_NULL, "");
}

void table_rows::set_text(std::size_t row, std::size_t column, std::string_view text) {
    // Rebuilds the block after the cell; only the readers' few fix-ups use it.
    const std::size_t i = row * columns_ + column;
    const std::size_t begin = i ? ends_[i - 1] : 0;
    // Signed, since the new text may be shorter. Replacing "ab" by "abcd" gives 2, and replacing
    // it by "a" gives -1; this cell's end and those after it move by that much.
    const std::ptrdiff_t delta = std::ptrdiff_t(text.size()) - std::ptrdiff_t(ends_[i] - begin);
    bytes_.replace(begin, ends_[i] - begin, text);
    for (std::size_t j = i; j < ends_.size(); ++j)
        ends_[j] = std::size_t(std::ptrdiff_t(ends_[j]) + delta);
    kinds_[i] = CELL_TEXT;
}

bool table_of_name(std::string_view name, db_table& table) {
    for (int t = 0; t < TABLE_COUNT; ++t)
        if (name == kSpecs[t].name) {
            table = db_table(t);
            return true;
        }
    return false;
}

// A view of that name does not count, and a query that fails reads as an absent table.
bool database_has_table(sqlite3* db, std::string_view name) {
    std::string msg;
    return sql_query(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", {sql_text(name)}, {},
                     msg) > 0;
}

namespace {

std::string first_finding(sqlite3* db, const char* pragma) {
    std::string check, msg;
    sql_query(db, pragma, {},
              [&](const sql_row& r) {
                  check = r.text(0);
                  return SQL_STOP;
              },
              msg);
    return check;
}

}  // namespace

std::string database_quick_check(sqlite3* db) {
    return first_finding(db, "PRAGMA quick_check(1)");
}

std::string database_integrity_check(sqlite3* db) {
    return first_finding(db, "PRAGMA integrity_check(1)");
}

int count_table_rows_on(sqlite3* db, database_rows& rows, db_table table, int64_t* count, std::string& msg) {
    const table_spec& spec = kSpecs[table];
    int64_t n = 0;
    // The array's own table name is tested, even where the counter counts another table:
    // QuestInfoNew must exist before QuestInfo's rows are counted for it.
    if (database_has_table(db, spec.name)) {
        const std::string sql = named_statement(spec.counter);
        if (sql_query(db, sql, {},
                      [&](const sql_row& r) {
                          n = r.integer(0);
                          return SQL_NEXT_ROW;
                      },
                      msg) < 0) {
            msg = std::string(spec.counter) + ": " + msg;
            return -1;
        }
    }
    // A negative count would become a huge reservation once turned into std::size_t.
    if (n < 0) n = 0;
    rows[table].reset(std::string_view(spec.columns).size(), std::size_t(n));
    if (count) *count = n;
    return 0;
}

int count_table_rows(const std::filesystem::path& folder, const std::string& file, database_rows& rows,
                     std::string_view table_name) {
    db_table table;
    if (!table_of_name(table_name, table)) return -1;
    sql_db db;
    if (sql_open(db, folder / file, SQL_OPEN_READONLY) != SQLITE_OK) return -1;
    std::string msg;
    return count_table_rows_on(db.get(), rows, table, nullptr, msg);
}
