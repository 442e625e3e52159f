/*
 * Rules for the counts of the dialog's rows, worked on a plain answer_rows value. TypedCount and
 * SteppedCount only return a permitted count; SetRowCount stores what it is given, so the limits
 * must be applied before it.
 */
#include "main/blocks/answer_rows.h"

#include <algorithm>
#include <cmath>
#include <numeric>

int32_t RequiredLayout(const answer_rows& rows) {
    const int32_t n = rows.filled();
    const bool any = std::any_of(rows.values.begin(), rows.values.end(), [](int32_t v) { return v > 0; });
    if (!any) return -1;
    // Tested before the counts above 15, so ten filled rows give 2 even when one of them holds 16.
    if (n >= 10) return 2;
    if (std::any_of(rows.values.begin(), rows.values.end(), [](int32_t v) { return v > 15; })) return 1;
    return -1;
}

int32_t TypedCount(const answer_rows& rows, int32_t value) {
    const int32_t limit = rows.layout == ROWS_HORIZONTAL ? 15 : 30;
    // Out of range becomes 0 rather than the limit: 20 typed horizontally gives 0, whereas
    // stepping up from 15 stays at 15.
    return value < 0 || value > limit ? 0 : value;
}

int32_t SteppedCount(const answer_rows& rows, int32_t value, int direction) {
    const int32_t v = value + (direction > 0 ? 1 : -1);
    if (rows.layout == ROWS_HORIZONTAL) return std::clamp(v, 0, 15);
    if (rows.filled() > 10) return 0;
    return std::clamp(v, 0, 30);
}

void SetRowCount(answer_rows& rows, int row, int32_t count) {
    if (row < 0) return;
    if (row < rows.filled()) {
        rows.values[std::size_t(row)] = count;
    } else if (row == rows.filled() && rows.has_empty_row()) {
        rows.values.push_back(count);
    }
}

int32_t TotalCount(const answer_rows& rows) {
    return std::accumulate(rows.values.begin(), rows.values.end(), 0);
}

bool HasContent(const answer_rows& rows) {
    // Two rows of 0 already count as content.
    return !(rows.values.size() == 1 && rows.values.front() == 0);
}

double NumberBoxWidth(double font_size) {
    // 10.5 gives 105 * 8 * 3 / 100 = 25.2; digits past the tenths are dropped first.
    return std::trunc(font_size * 10) * 8 * 3 / 100;
}

int32_t MaxCountPerRow(const answer_rows& rows, double column_width, double char_size, double number_box) {
    // A selection start without a character size counts as 10.5 pt.
    if (char_size <= 0) char_size = 10.5;
    const double per = rows.layout == ROWS_VERTICAL ? char_size : number_box + char_size;
    // Horizontally 500 / (25.2 + 10.5) is just above 14, giving 14.
    return per <= 0 ? 0 : int32_t(std::floor(column_width / per));
}
