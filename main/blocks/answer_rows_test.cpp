#include "main/blocks/answer_rows.h"

#include <gtest/gtest.h>

TEST(AnswerRows, CountsByLayout) {
    answer_rows h;
    EXPECT_EQ(TypedCount(h, 7), 7);
    EXPECT_EQ(TypedCount(h, 20), 0);  // past 15 in the horizontal layout
    EXPECT_EQ(SteppedCount(h, 15, +1), 15);
    EXPECT_EQ(SteppedCount(h, 0, -1), 0);
    answer_rows v;
    v.layout = ROWS_VERTICAL;
    EXPECT_EQ(TypedCount(v, 20), 20);
    EXPECT_EQ(TypedCount(v, 31), 0);
    EXPECT_EQ(SteppedCount(v, 30, +1), 30);
    // A count in the empty row adds a row.
    SetRowCount(h, 1, 7);
    EXPECT_EQ(h.values, (std::vector<int32_t>{0, 7}));
    SetRowCount(h, 5, 3);  // no such row
    EXPECT_EQ(h.filled(), 2);
    EXPECT_EQ(TotalCount(h), 7);
    EXPECT_TRUE(HasContent(h));
    EXPECT_FALSE(HasContent(answer_rows{}));
}

TEST(AnswerRows, WhichLayoutFits) {
    answer_rows r;
    EXPECT_EQ(RequiredLayout(r), -1);
    r.values = {16, 0};
    EXPECT_EQ(RequiredLayout(r), 1);
    r.values = std::vector<int32_t>(10, 0);
    r.values[3] = 1;
    EXPECT_EQ(RequiredLayout(r), 2);
    r.values = {5, 3};
    EXPECT_EQ(RequiredLayout(r), -1);
}

// A column of 500 pt with characters of 10.5 pt: 14 per row horizontally
// (number boxes of 25.2 pt), 47 vertically; a character size of 0 counts
// as 10.5 pt.
TEST(AnswerRows, TheLargestCountPerRow) {
    answer_rows r;
    EXPECT_DOUBLE_EQ(NumberBoxWidth(10.5), 25.2);
    EXPECT_EQ(MaxCountPerRow(r, 500, 10.5, NumberBoxWidth(10.5)), 14);
    r.layout = ROWS_VERTICAL;
    EXPECT_EQ(MaxCountPerRow(r, 500, 10.5, NumberBoxWidth(10.5)), 47);
    EXPECT_EQ(MaxCountPerRow(r, 500, 0, 0), 47);
}
