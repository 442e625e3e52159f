// The rows of the new-large-problem dialog (新規大問追加) without its window:
// one count of sub-question frames per filled row, the layout (horizontal
// 横: 20 rows of at most 15; vertical 縦: 10 rows of at most 30), which
// layout the counts still fit (`RequiredLayout`), the clamps of a typed or
// stepped count, and the largest count a page column takes.
#pragma once

#include <cstdint>
#include <vector>

enum : int32_t { ROWS_HORIZONTAL = 1, ROWS_VERTICAL = 2 };

struct answer_rows {
    std::vector<int32_t> values = {0};  // one entry per filled row
    int32_t layout = ROWS_HORIZONTAL;
    int32_t max_rows() const { return layout == ROWS_HORIZONTAL ? 20 : 10; }
    int32_t filled() const { return int32_t(values.size()); }
    // The grid's empty row behind the filled ones, where a count typed or
    // stepped adds a row.
    bool has_empty_row() const { return filled() < max_rows(); }
};

// `CAddDaimonGrid::RequiredLayout`: 1 when only the vertical layout fits
// (a count above 15 in fewer than 10 rows), 2 when only the horizontal one
// does (a count above 0 in 10 rows or more), -1 otherwise.
int32_t RequiredLayout(const answer_rows& rows);

// The count a typed value becomes: horizontal 16 or more, vertical 31 or
// more count as 0.
int32_t TypedCount(const answer_rows& rows, int32_t value);
// The count after a spin step (+1 or -1): horizontal within 0 .. 15;
// vertical within 0 .. 30, and 0 while more than 10 rows are filled.
int32_t SteppedCount(const answer_rows& rows, int32_t value, int direction);
// A count for the row: the empty row (row == filled()) adds a row.
void SetRowCount(answer_rows& rows, int row, int32_t count);

// The sum of the counts.
int32_t TotalCount(const answer_rows& rows);
// Whether anything was entered (more than the one row of 0).
bool HasContent(const answer_rows& rows);

// The largest count per row a column takes: floor(column / char) in the
// vertical layout, floor(column / (number box + char)) in the horizontal
// one, all in points; a character size of 0 or less counts as 10.5 pt.
int32_t MaxCountPerRow(const answer_rows& rows, double column_width, double char_size, double number_box);
// The number box of the horizontal layout: 2.4 times the answer-sheet font
// size (its tenths kept).
double NumberBoxWidth(double font_size);
