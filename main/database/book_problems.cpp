#include "main/database/book_problems.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "main/database/catalogue.h"
#include "main/database/openers.h"
#include "main/database/processors.h"
#include "main/text/units.h"
#include "main/text/text_helpers.h"

namespace {

// How many bytes of the text a fixed field of width bytes keeps (width minus
// one, never inside a UTF-8 character; the whole text when it is shorter).
std::size_t fixed_field_length(std::string_view text, std::size_t width) {
    if (width == 0) return 0;
    if (text.size() < width) return text.size();
    std::size_t n = width - 1;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

// Stores the text cut to its field into the record's member, reusing the
// member's room.
void assign_book_field(std::string& to, std::string_view text, std::size_t width) {
    to.assign(text.data(), fixed_field_length(text, width));
}

// The title with every "&lt;" replaced by "<", cut to its field.
void assign_book_title(std::string& to, std::string_view text, std::size_t width) {
    if (text.find("&lt;") == std::string_view::npos) return assign_book_field(to, text, width);
    assign_book_field(to, replace_str_all(text, "&lt;", "<"), width);
}

// The record's texts taken from the problem's first row: member, column and
// the width of its field.
struct book_text_field {
    std::string QuestSelectStyType::*member;
    int column;
    std::size_t width;
};
constexpr book_text_field kBookTextFields[] = {
    {&QuestSelectStyType::category_code, BOOK_COL_CATEGORY_CODE, 8},
    {&QuestSelectStyType::category_name, BOOK_COL_CATEGORY_NAME, 64},
    {&QuestSelectStyType::grade_code, BOOK_COL_GRADE_CODE, 8},
    {&QuestSelectStyType::grade_name, BOOK_COL_GRADE_NAME, 64},
    {&QuestSelectStyType::kind_code, BOOK_COL_KIND_CODE, 8},
    {&QuestSelectStyType::kind_name, BOOK_COL_KIND_NAME, 64},
    {&QuestSelectStyType::book_id, BOOK_COL_BOOK_ID, 9},
    {&QuestSelectStyType::book_name, BOOK_COL_BOOK_NAME, 128},
    {&QuestSelectStyType::problem_id, BOOK_COL_PROBLEM_ID, 9},
    {&QuestSelectStyType::type_code, BOOK_COL_TYPE_CODE, 9},
    {&QuestSelectStyType::type_name, BOOK_COL_TYPE_NAME, 128},
    {&QuestSelectStyType::viewpoint_code, BOOK_COL_VIEWPOINT_CODE, 9},
    {&QuestSelectStyType::viewpoint_name, BOOK_COL_VIEWPOINT_NAME, 129},
};

}  // namespace

std::string fixed_field(std::string_view text, std::size_t width) {
    return std::string(text.substr(0, fixed_field_length(text, width)));
}

// A problem's record is made in place at the end of the records; it counts
// as finished when the next problem's row or finish() comes.
template <class Row>
void quest_record_builder::start(const Row& row) {
    finish();
    QuestSelectStyType& r = out_.emplace_back();
    for (const book_text_field& f : kBookTextFields)
        assign_book_field(r.*f.member, row.text(f.column), f.width);
    assign_book_title(r.title, row.text(BOOK_COL_TITLE), 512);
    r.page = row.integer(BOOK_COL_PAGE);
    r.problem_number = row.integer(BOOK_COL_PROBLEM_NUMBER);
    r.level = row.integer(BOOK_COL_LEVEL);
    r.condition_match = condition_match_;
    r.mondai_index = -1;
    open_ = true;
    previous_key_ = "-";
    contents_ = 0;
}

template <class Row>
void quest_record_builder::add(const Row& row) {
    if (!open_ || row.text(BOOK_COL_PROBLEM_ID) != out_.back().problem_id) start(row);
    QuestSelectStyType& current = out_.back();
    const std::string_view key = row.text(BOOK_COL_CLASS_KEY);
    if (key != previous_key_) {
        if (!key.empty()) ++current.class_key_count;
        previous_key_.assign(key);
    }
    if (current.class_key_count > 1) return;
    const std::string_view chapter = row.text(BOOK_COL_CHAPTER_CODE), section = row.text(BOOK_COL_SECTION_CODE),
                           item = row.text(BOOK_COL_ITEM_CODE), content = row.text(BOOK_COL_CONTENT_CODE);
    int slot;
    std::string_view code;
    if (section.empty()) {
        slot = 0, code = chapter;
    } else if (item.empty()) {
        slot = 1, code = section;
    } else if (content.empty()) {
        slot = 2, code = item;
    } else {
        if (contents_ >= 3) return;
        slot = 3 + contents_++, code = content;
    }
    QuestClassLevel& level = current.levels[std::size_t(slot)];
    assign_book_field(level.code, code, 9);
    assign_book_field(level.name, row.text(BOOK_COL_LEVEL_NAME), 128);
    assign_book_field(level.heading_code, row.text(BOOK_COL_HEADING_CODE), 9);
    assign_book_field(level.heading_name, row.text(BOOK_COL_HEADING_NAME), 128);
    level.sort_number = row.integer(BOOK_COL_LEVEL_SORT);
    level.level_kind = row.integer(BOOK_COL_LEVEL_KIND);
}

void quest_record_builder::finish() {
    if (open_) ++finished_;
    open_ = false;
}

void quest_record_builder::drop_open() {
    if (open_) out_.pop_back();
    open_ = false;
}

template void quest_record_builder::add<sql_row>(const sql_row&);

namespace {

// The book's problem at the place in the load's order, when its sort number
// is an integer and its id a text.
bool book_key_at(sqlite3* db, const std::string& book, int64_t place, int64_t count,
                 std::vector<book_load_key>& keys) {
    std::string msg;
    bool sound = true;
    const sql_value v[] = {sql_text(book), sql_int(place), sql_int(count)};
    const int rows = sql_named_query(db, "VN1020", "VN1020_005", {}, v,
                                     [&](const sql_row& r) {
                                         book_load_key& k = keys.emplace_back();
                                         const std::string_view sort = r.text(0);
                                         sound = sound && r.type(0) == SQLITE_INTEGER && r.type(1) == SQLITE_TEXT &&
                                                 std::from_chars(sort.data(), sort.data() + sort.size(), k.sort).ec ==
                                                     std::errc();
                                         k.id = r.text(1);
                                         return SQL_NEXT_ROW;
                                     },
                                     msg);
    return sound && rows == count;
}

}  // namespace

std::vector<book_load_part> split_book_load(sqlite3* db, const std::string& book, int parts, int min_problems) {
    int64_t problems = 0;
    std::string msg;
    const sql_value v[] = {sql_text(book)};
    sql_named_query(db, "VN1020", "VN1020_006", {}, v,
                    [&](const sql_row& r) {
                        problems = r.integer(0);
                        return SQL_NEXT_ROW;
                    },
                    msg);
    const int64_t n = std::min<int64_t>(parts, problems / std::max(min_problems, 1));
    if (n < 2) return {};
    // The first problem, the last problem of each part with the first of the
    // next, and the book's last problem. A NULL sort number comes first in
    // the order, so a first one that is not NULL means there is none.
    std::vector<book_load_key> keys;
    if (!book_key_at(db, book, 0, 1, keys)) return {};
    for (int64_t i = 1; i < n; ++i)
        if (!book_key_at(db, book, problems * i / n - 1, 2, keys)) return {};
    if (!book_key_at(db, book, problems - 1, 1, keys)) return {};
    std::vector<book_load_part> out(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i].first = std::move(keys[2 * i]);
        out[i].last = std::move(keys[2 * i + 1]);
    }
    return out;
}

int book_load_threads() {
    return std::min(usable_processors(), 4);
}

namespace {

// One part's load on a thread of its own: its records, and what the caller's
// thread reads while it runs (the records begun and whether it has ended).
struct book_part_load {
    std::vector<QuestSelectStyType> records;
    std::atomic<std::size_t> begun{0};
    std::atomic<bool> ended{false};
    int result = 1;
};

// A key type of the book's category: its name and, when it has one, its
// level kind (its text, and its integer as the row of one statement per
// level would read it).
struct book_key_type {
    std::string name, level_kind;
    bool has_level_kind = false;
    int32_t level_kind_integer = 0;
};

// A key of the book: its key type's code, its name and its sort number (as
// text and as integer), and its key type in the book's category if any.
struct book_key {
    std::string type_code, name, sort;
    int32_t sort_integer = 0;
    const book_key_type* type = nullptr;
};

struct book_text_hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class T>
using book_text_map = std::unordered_map<std::string, T, book_text_hash, std::equal_to<>>;

// The book's keys by id and its category's key types by code, read once for
// a load and then only read, from every part's thread.
struct book_key_tables {
    book_text_map<book_key_type> types;  // by storage class and code
    book_text_map<book_key> keys;        // by id, the ids stored as texts
    const book_key* find(std::string_view id) const {
        const auto it = keys.find(id);
        return it == keys.end() ? nullptr : &it->second;
    }
};

// A key type's code as the map holds it: SQLite compares a text with a text
// and a blob with a blob, byte by byte, and never a text with a blob.
std::string book_type_code(const sql_row& r, int column) {
    std::string out(1, r.type(column) == SQLITE_BLOB ? 'b' : 't');
    out += r.text(column);
    return out;
}

// Whether SQLite compares the column's values with texts by their bytes:
// text affinity (the declared type names no INT but CHAR, CLOB or TEXT) and
// the binary collation.
bool book_column_compares_bytes(sqlite3* db, const char* table, const char* column) {
    const char *type = nullptr, *collation = nullptr;
    int not_null = 0, primary = 0, autoinc = 0;
    if (sqlite3_table_column_metadata(db, nullptr, table, column, &type, &collation, &not_null, &primary, &autoinc) !=
        SQLITE_OK)
        return false;
    std::string declared = type ? type : "";
    for (char& c : declared) c = char(std::toupper(static_cast<unsigned char>(c)));
    const auto has = [&](const char* part) { return declared.find(part) != std::string::npos; };
    return !has("INT") && (has("CHAR") || has("CLOB") || has("TEXT")) && collation &&
           sqlite3_stricmp(collation, "BINARY") == 0;
}

// The columns the levels' joins compare: the problem's book with the book
// and with the keys' book, a level's key with the keys' ids, and the keys'
// types with the category's.
constexpr std::pair<const char*, const char*> kBookJoinedColumns[] = {
    {"QuestInfo", "FolderName"}, {"BookInfo", "BookID"},     {"KeyInfo", "BookID"},
    {"KeyInfo", "KeyID"},        {"KeyInfo", "KeyTypeCode"}, {"CategoryKeyTypeBSInfo", "KeyTypeCode"}};

// Reads the book's keys and its category's key types into the tables. False
// when the levels are to be joined in SQL: a joined column that SQLite would
// compare otherwise than by bytes, a problem table without rowids, two rows
// of the book, a key or a key type twice, or a statement that fails.
bool read_book_key_tables(sqlite3* db, const std::string& book, book_key_tables& t) {
    for (const auto& [table, column] : kBookJoinedColumns)
        if (!book_column_compares_bytes(db, table, column)) return false;
    // The paths' order is checked by the problems' rowids.
    if (sqlite3_table_column_metadata(db, nullptr, "QuestInfo", "rowid", nullptr, nullptr, nullptr, nullptr,
                                      nullptr) != SQLITE_OK)
        return false;
    std::string msg;
    const sql_value v[] = {sql_text(book)};
    int32_t books = 0;
    if (sql_named_query(db, "VN1020", "VN1020_011", {}, v,
                        [&](const sql_row& r) {
                            books = r.integer(0);
                            return SQL_NEXT_ROW;
                        },
                        msg) < 0 ||
        books > 1)
        return false;
    bool sound = true;
    if (sql_named_query(db, "VN1020", "VN1020_010", {}, v,
                        [&](const sql_row& r) {
                            if (r.is_null(0)) return SQL_NEXT_ROW;  // equal to no key's type
                            book_key_type type;
                            type.has_level_kind = !r.is_null(2);
                            type.level_kind_integer = r.integer(2);
                            type.level_kind = r.text(2);
                            type.name = r.text(1);
                            sound = t.types.emplace(book_type_code(r, 0), std::move(type)).second;
                            return sound ? SQL_NEXT_ROW : SQL_STOP;
                        },
                        msg) < 0 ||
        !sound)
        return false;
    if (sql_named_query(db, "VN1020", "VN1020_009", {}, v,
                        [&](const sql_row& r) {
                            // A level's key is a text: an id stored otherwise is equal to none.
                            if (r.type(0) != SQLITE_TEXT) return SQL_NEXT_ROW;
                            book_key key;
                            if (!r.is_null(1)) {
                                const auto type = t.types.find(book_type_code(r, 1));
                                if (type != t.types.end()) key.type = &type->second;
                            }
                            key.type_code = r.text(1);
                            key.name = r.text(2);
                            key.sort_integer = r.integer(3);
                            key.sort = r.text(3);
                            sound = t.keys.emplace(std::string(r.text(0)), std::move(key)).second;
                            return sound ? SQL_NEXT_ROW : SQL_STOP;
                        },
                        msg) < 0 ||
        !sound)
        return false;
    return true;
}

// The column of VN1020_007 and VN1020_008 that gives a column of the rows
// of one statement per level, for the problem's and its path's columns.
constexpr int book_path_column(int column) {
    return column < BOOK_COL_HEADING_CODE ? column : column == BOOK_COL_CHAPTER_CODE ? 19 : column - 3;
}
constexpr int kBookPathFirstKey = 19;  // the trimmed chapter key; the five others follow
constexpr int kBookPathRowid = 25, kBookProblemRowid = 26, kBookPathColumns = 27;

// A rowid of the row; for no path (NULL), one below every other.
int64_t book_row_id(const sql_row& r, int column) {
    if (r.is_null(column)) return std::numeric_limits<int64_t>::min();
    const std::string_view t = r.text(column);
    int64_t v = 0;
    std::from_chars(t.data(), t.data() + t.size(), v);
    return v;
}

// A row of one statement per level made of a row of VN1020_007 (or 008) and
// one level of its path, as the level join gives it: the problem's and the
// path's columns are the statement's, the level's are its key's and its key
// type's; the row without a level (none of the path's keys is blank-free,
// or the problem has no path) has empty level columns.
class book_level_row {
public:
    explicit book_level_row(const sql_row& path) : path_(path) {}
    int level = 0;  // 1 to 6; 0 for the row without a level
    const book_key* key = nullptr;

    std::string_view text(int column) const {
        switch (column) {
        case BOOK_COL_HEADING_CODE: return key ? std::string_view(key->type_code) : std::string_view();
        case BOOK_COL_LEVEL_KIND:
            if (key && key->type && key->type->has_level_kind) return key->type->level_kind;
            return std::string_view("0123456").substr(std::size_t(level), level ? 1 : 0);
        case BOOK_COL_HEADING_NAME: return key && key->type ? std::string_view(key->type->name) : std::string_view();
        case BOOK_COL_SECTION_CODE: return level >= 2 ? path_text(kBookPathFirstKey + 1) : std::string_view();
        case BOOK_COL_ITEM_CODE: return level >= 3 ? path_text(kBookPathFirstKey + 2) : std::string_view();
        case BOOK_COL_CONTENT_CODE: return level >= 4 ? path_text(kBookPathFirstKey + level - 1) : std::string_view();
        case BOOK_COL_LEVEL_NAME: return key ? std::string_view(key->name) : std::string_view();
        case BOOK_COL_LEVEL_SORT: return key ? std::string_view(key->sort) : std::string_view();
        default: return path_text(book_path_column(column));
        }
    }
    int32_t integer(int column) const {
        switch (column) {
        case BOOK_COL_LEVEL_KIND:
            return key && key->type && key->type->has_level_kind ? key->type->level_kind_integer : level;
        case BOOK_COL_LEVEL_SORT: return key ? key->sort_integer : 0;
        case BOOK_COL_HEADING_CODE:
        case BOOK_COL_HEADING_NAME:
        case BOOK_COL_SECTION_CODE:
        case BOOK_COL_ITEM_CODE:
        case BOOK_COL_CONTENT_CODE:
        case BOOK_COL_LEVEL_NAME: return c_atoi(text(column));
        default: return path_.integer(book_path_column(column));
        }
    }

    // The statement's column as text, read from SQLite once for all the
    // levels of the row (the text stays SQLite's until the next step).
    std::string_view path_text(int column) const {
        const uint32_t bit = uint32_t(1) << column;
        if (!(read_ & bit)) {
            texts_[std::size_t(column)] = path_.text(column);
            read_ |= bit;
        }
        return texts_[std::size_t(column)];
    }

private:
    const sql_row& path_;
    mutable std::array<std::string_view, kBookPathColumns> texts_;
    mutable uint32_t read_ = 0;
};

// Hands each level of the path's row to `each` in the order of the levels,
// the levels whose trimmed key is not blank, or the row without a level when
// there is none; false from `each` ends it and is returned.
template <class Each>
bool each_book_level(const sql_row& path, const book_key_tables& tables, const Each& each) {
    book_level_row row(path);
    bool any = false;
    for (int level = 1; level <= 6; ++level) {
        const std::string_view id = row.path_text(kBookPathFirstKey + level - 1);
        if (id.empty()) continue;
        any = true;
        row.level = level;
        row.key = tables.find(id);
        if (!each(row)) return false;
    }
    return any || each(row);
}

// Builds the records of the statement's rows onto the records, telling
// `begun` the number of its records begun after each new one; false from it
// stops the load, the record then taking rows dropped. The rows are those
// of one row per level, or, given the book's key tables, those of one row
// per path whose levels are joined with them. 1 when loaded, 0 when
// stopped, -1 when the statement failed.
int build_book_records(sqlite3* db, const std::string& sql, std::span<const sql_value> values,
                       std::vector<QuestSelectStyType>& out, const std::function<bool(std::size_t)>& begun,
                       const book_key_tables* tables) {
    quest_record_builder b(out, 0);
    const std::size_t base = out.size();
    bool stopped = false;
    const auto add = [&](const auto& row) {
        const std::size_t before = out.size();
        b.add(row);
        stopped = out.size() != before && !begun(out.size() - base);
        return !stopped;
    };
    // The rows of one problem come together, its paths in the order of the
    // path table's key; where that is not the order of their rowids, the
    // problem's record is built again from its rows read in that order, and
    // the rows of the problem still to come are passed over.
    const std::string again = tables ? named_statement("VN1020", "VN1020_012") : std::string();
    bool any = false, passing = false, failed = false;
    int64_t problem = 0, path = 0;
    const auto each_path = [&](const sql_row& r) {
        const int64_t q = book_row_id(r, kBookProblemRowid), p = book_row_id(r, kBookPathRowid);
        if (any && q == problem) {
            if (passing) return true;
            if (p < path) {
                b.drop_open();
                passing = true;
                const sql_value v[] = {values[0], values[1], sql_int(q)};
                bool go = true;
                std::string msg;
                failed = sql_query(db, again, v,
                                   [&](const sql_row& o) {
                                       go = each_book_level(o, *tables, add);
                                       return go ? SQL_NEXT_ROW : SQL_STOP;
                                   },
                                   msg) < 0;
                return go && !failed;
            }
        } else {
            passing = false;
        }
        any = true, problem = q, path = p;
        return each_book_level(r, *tables, add);
    };
    std::string msg;
    const int rows = sql_query(db, sql, values,
                               [&](const sql_row& r) {
                                   const bool go = tables ? each_path(r) : add(r);
                                   return go ? SQL_NEXT_ROW : SQL_STOP;
                               },
                               msg);
    if (stopped) {
        b.drop_open();
        return 0;
    }
    b.finish();
    return rows < 0 || failed ? -1 : 1;
}

// The book's records in one part read on the connection, the levels joined
// with the key tables given, or in SQL without them.
int load_book_in_one(sqlite3* db, int64_t category, const std::string& book, const book_key_tables* tables,
                     std::vector<QuestSelectStyType>& out, const std::function<bool(std::size_t)>& begun) {
    const sql_value v[] = {sql_int(category), sql_text(book)};
    return build_book_records(db, named_statement("VN1020", tables ? "VN1020_007" : "VN1020_001"), v, out, begun,
                              tables);
}

// The values of VN1020_004 (and 008) for a part; the texts stay the part's.
std::array<sql_value, 6> book_part_values(int64_t category, const std::string& book, const book_load_part& p) {
    return {sql_int(category), sql_text(book), sql_int(p.first.sort), sql_text(p.first.id), sql_int(p.last.sort),
            sql_text(p.last.id)};
}

}  // namespace

int load_book_records(sqlite3* db, const std::filesystem::path& folder, int64_t category, const std::string& book,
                      const std::vector<book_load_part>& parts, std::vector<QuestSelectStyType>& out,
                      const book_load_progress& progress, book_level_join join) {
    // A record counts as finished once the next one in the load's order has
    // begun, as the rows of one statement tell it; the book's last record is
    // never told.
    std::size_t told = 0;
    const auto tell = [&](std::size_t begun) {
        if (begun <= told + 1) return true;
        const std::size_t now = begun - 1 - told;
        told = begun - 1;
        return !progress || progress(now);
    };
    // The first part (or the only one) is read on a read-only connection
    // that takes no lock of SQLite's per call, as only this thread uses it;
    // the caller's connection when that cannot be had.
    sql_db own;
    if (OpenSystemDatabaseEx(own, folder, SQL_OPEN_READONLY | SQLITE_OPEN_NOMUTEX) == SQLITE_OK && own) db = own.get();
    // The book's keys and key types, read once before any part, for every
    // part to join its levels with; none when SQL is to join them.
    book_key_tables key_tables;
    const book_key_tables* tables =
        join == book_level_join::loader && read_book_key_tables(db, book, key_tables) ? &key_tables : nullptr;
    if (parts.size() < 2) return load_book_in_one(db, category, book, tables, out, tell);
    const std::string sql = named_statement("VN1020", tables ? "VN1020_008" : "VN1020_004");
    // Every other part's connection is opened here, before any thread
    // starts; a connection that cannot be had loads the book in one part.
    std::vector<sql_db> connections(parts.size() - 1);
    for (sql_db& c : connections)
        if (OpenSystemDatabaseEx(c, folder, SQL_OPEN_READONLY | SQLITE_OPEN_NOMUTEX) != SQLITE_OK || !c)
            return load_book_records(db, folder, category, book, {}, out, progress, join);
    std::vector<std::unique_ptr<book_part_load>> loads;
    std::atomic<bool> stop{false};
    std::mutex ended_mutex;
    std::condition_variable ended;
    std::vector<std::thread> threads;
    const auto join_all = [&] {
        stop.store(true, std::memory_order_relaxed);
        for (std::thread& t : threads) t.join();
    };
    for (std::size_t i = 1; i < parts.size(); ++i) {
        book_part_load& load = *loads.emplace_back(std::make_unique<book_part_load>());
        const auto run = [&, i, db = connections[i - 1].get()] {
            const auto values = book_part_values(category, book, parts[i]);
            load.result = build_book_records(
                db, sql, values, load.records,
                [&](std::size_t begun) {
                    load.begun.store(begun, std::memory_order_relaxed);
                    return !stop.load(std::memory_order_relaxed);
                },
                tables);
            {
                std::lock_guard<std::mutex> lock(ended_mutex);
                load.ended.store(true, std::memory_order_release);
            }
            ended.notify_one();
        };
        try {
            threads.emplace_back(run);
        } catch (const std::system_error&) {
            // No thread to be had: the book is loaded in one part.
            join_all();
            return load_book_records(db, folder, category, book, {}, out, progress, join);
        }
    }
    // The first part on this thread, then the others followed in order: the
    // records begun so far are those of the parts ended before the one
    // followed and the ones begun in it. A part's records are appended as
    // soon as it has ended, while the parts after it may still run.
    const std::size_t base = out.size();
    const auto values = book_part_values(category, book, parts[0]);
    int result = build_book_records(db, sql, values, out, tell, tables);
    const bool first_whole = result == 1;
    const auto append = [&](book_part_load& load) {
        out.insert(out.end(), std::make_move_iterator(load.records.begin()),
                   std::make_move_iterator(load.records.end()));
        load.records = {};
    };
    std::size_t before = out.size() - base, appended = 0;
    for (std::size_t i = 0; i < loads.size() && result == 1; ++i) {
        book_part_load& load = *loads[i];
        std::unique_lock<std::mutex> lock(ended_mutex);
        while (!load.ended.load(std::memory_order_acquire)) {
            lock.unlock();
            if (!tell(before + load.begun.load(std::memory_order_relaxed))) result = 0;
            lock.lock();
            if (result == 0) break;
            ended.wait_for(lock, std::chrono::milliseconds(2));
        }
        lock.unlock();
        if (result != 1) break;
        before += load.records.size();
        if (!tell(before)) result = 0;
        if (load.result != 1) result = load.result;
        append(load);
        ++appended;
        if (load.result != 1) break;
    }
    join_all();
    // After a stop or a failure: the records of the parts before it and the
    // finished ones of the part it came in.
    if (!first_whole) return result;
    bool whole = appended == 0 || loads[appended - 1]->result == 1;
    for (std::size_t i = appended; i < loads.size() && whole; ++i) {
        append(*loads[i]);
        whole = loads[i]->result == 1;
    }
    return result;
}

int load_book_records_on(sqlite3* db, int64_t category, const std::string& book, std::vector<QuestSelectStyType>& out,
                         book_level_join join) {
    book_key_tables key_tables;
    const bool joined = join == book_level_join::loader && read_book_key_tables(db, book, key_tables);
    return load_book_in_one(db, category, book, joined ? &key_tables : nullptr, out, [](std::size_t) { return true; });
}
