// The records of a book's problems as the search window holds them
// (QuestSelectStyType, main/search/records/mondai.h), built from the rows of
// the book statements VN1020_001 and VN1020_003: one row per level of each
// classification path of a problem, the rows of one problem next to each
// other, 28 columns (see the catalogue). A problem's first row makes its
// record; the rows of its first classification key fill the six levels of
// its path.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "main/database/runner.h"
#include "main/search/records/mondai.h"

// The columns of a book statement's row.
enum : int {
    BOOK_COL_CATEGORY_CODE = 0, BOOK_COL_CATEGORY_NAME, BOOK_COL_GRADE_CODE, BOOK_COL_GRADE_NAME,
    BOOK_COL_KIND_CODE, BOOK_COL_KIND_NAME, BOOK_COL_BOOK_ID, BOOK_COL_BOOK_NAME, BOOK_COL_HEADING_CODE,
    BOOK_COL_LEVEL_KIND, BOOK_COL_HEADING_NAME, BOOK_COL_PROBLEM_ID, BOOK_COL_TITLE, BOOK_COL_LEVEL,
    BOOK_COL_TYPE_CODE, BOOK_COL_TYPE_NAME, BOOK_COL_VIEWPOINT_NAME, BOOK_COL_VIEWPOINT_CODE,
    BOOK_COL_PROBLEM_NUMBER, BOOK_COL_PAGE, BOOK_COL_CLASS_KEY, BOOK_COL_SORT, BOOK_COL_CHAPTER_CODE,
    BOOK_COL_SECTION_CODE, BOOK_COL_ITEM_CODE, BOOK_COL_CONTENT_CODE, BOOK_COL_LEVEL_NAME,
    BOOK_COL_LEVEL_SORT, BOOK_COLUMNS
};

// Builds records from rows handed to it in order, appending each problem's
// record to the records at its first row; finish() after the last. A row is
// a statement's row (sql_row) or anything else that gives the columns'
// texts and integers as sql_row does (text(i), integer(i)); the builder is
// made for those two kinds of rows in book_problems.cpp.
class quest_record_builder {
public:
    // condition_match: 0 for the book load, 1 for the loads by id list.
    quest_record_builder(std::vector<QuestSelectStyType>& out, int16_t condition_match)
        : out_(out), condition_match_(condition_match) {}
    template <class Row>
    void add(const Row& row);
    void finish();
    // Takes back the record still taking rows, if any (a load that stops
    // keeps no record half built).
    void drop_open();
    // The records finished so far: those whose last row has been followed by
    // the next problem's row or by finish().
    std::size_t finished() const { return finished_; }

private:
    template <class Row>
    void start(const Row& row);
    std::vector<QuestSelectStyType>& out_;
    int16_t condition_match_;
    bool open_ = false;  // the last record takes the rows of its problem
    std::size_t finished_ = 0;
    std::string previous_key_;
    int contents_ = 0;  // content levels (slots 3 to 5) filled
};

// The text cut to a fixed field of width bytes (width minus one, never
// inside a UTF-8 character).
std::string fixed_field(std::string_view text, std::size_t width);

// A problem's place in the order of a book's load: its sort number and id.
struct book_load_key {
    int64_t sort = 0;
    std::string id;
};
// One part of a book's load: its problems from first to last in the load's
// order, both included.
struct book_load_part {
    book_load_key first, last;
};

// The book's problems (deleted ones included) cut into at most `parts`
// consecutive parts of about equal size and at least `min_problems` problems
// each, in the load's order (VN1020_005, VN1020_006). Fewer than two parts
// give an empty list: the book is then loaded in one, as also when a sort
// number is NULL (no range takes it) or a part's bound has a sort number
// that is not an integer.
std::vector<book_load_part> split_book_load(sqlite3* db, const std::string& book, int parts, int min_problems);

// The fewest problems a part of a book's load takes.
constexpr int kBookLoadPartProblems = 500;

// How many parts a large book's load runs in: the cores this process may
// run on, at most four.
int book_load_threads();

// Called on the loading thread with the number of records finished since the
// last call; false stops the load.
using book_load_progress = std::function<bool(std::size_t records)>;

// How a book's load reads its levels: joined by the loader with the keys read
// once where the database allows it, or always by the statements of one row
// per level (the first form, which the tests compare the loader's with).
enum class book_level_join { loader, statement };

// Appends the book's records in the load's order: loaded with the category
// and the book in one part, or, given two parts or more, part by part, the
// first on the caller's thread and each other on a thread of its own, the
// parts' records appended in order as each part ends. Each part reads one
// row per problem and classification path (VN1020_007, VN1020_008; a
// problem whose paths come in another order than their rowids' is read
// again by VN1020_012) and joins the path's levels with the book's keys and
// their key types, read once for the whole load (VN1020_009, VN1020_010),
// as the statements of one row per level (VN1020_001, VN1020_004) join them
// in SQL; a database whose
// key tables SQLite would compare otherwise than by the bytes of their
// texts (another declared type or collation, a key twice) is loaded by those
// statements.
// Each part reads the system database in `folder` on a read-only connection
// of its own (the first on db when that cannot be had). The threads share
// nothing but the keys read once, the stop flag and their counts of
// finished records; the progress is called, and the stop
// honoured, on the caller's thread only. Returns 1 when loaded, 0 when the
// progress stopped it (the records then end with those finished before the
// stop, in order, none half built), -1 when a statement failed (with what
// it had loaded).
int load_book_records(sqlite3* db, const std::filesystem::path& folder, int64_t category, const std::string& book,
                      const std::vector<book_load_part>& parts, std::vector<QuestSelectStyType>& out,
                      const book_load_progress& progress, book_level_join join = book_level_join::loader);

// The book's records appended in one part read on the connection given, as
// load_book_records reads its one part, without progress. Returns 1 when
// loaded, -1 when a statement failed.
int load_book_records_on(sqlite3* db, int64_t category, const std::string& book, std::vector<QuestSelectStyType>& out,
                         book_level_join join = book_level_join::loader);
