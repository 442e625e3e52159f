// The records of a book's problems as the search window holds them
// (QuestSelectStyType, main/search/records/mondai.h), built from the rows of
// the book statements VN1020_001 and VN1020_003: one row per level of each
// classification path of a problem, the rows of one problem next to each
// other, 28 columns (see the catalogue). A problem's first row makes its
// record; the rows of its first classification key fill the six levels of
// its path.
#pragma once

#include <cstdint>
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
// record to the records at its first row; finish() after the last.
class quest_record_builder {
public:
    // condition_match: 0 for the book load, 1 for the loads by id list.
    quest_record_builder(std::vector<QuestSelectStyType>& out, int16_t condition_match)
        : out_(out), condition_match_(condition_match) {}
    void add(const sql_row& row);
    void finish();
    // The records finished so far: those whose last row has been followed by
    // the next problem's row or by finish().
    std::size_t finished() const { return finished_; }

private:
    void start(const sql_row& row);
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
