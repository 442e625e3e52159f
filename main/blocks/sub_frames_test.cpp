#include "main/blocks/sub_frames.h"

#include <gtest/gtest.h>

#include "main/table/model/table_model.h"
#include "main/table/model/table_shape_test_support.h"
#include "main/table/model/table_test_support.h"

namespace {

sub_frame_request request(int row, int column, int count) {
    sub_frame_request r;
    r.row = row, r.column = column, r.count = count;
    r.number_width_pt = 25;
    r.shomon_size = 10.5;
    r.number_font = r.answer_font = "ＭＳ 明朝";
    return r;
}

// The widths of the visible cells of a row, two decimals.
std::string row_widths(const TableModel& t, int row) {
    std::string s;
    for (int k = 0; VisibleCellColumn(t, row, k) >= 0; ++k)
        s += (k ? "," : "") + fixed_str(t.GetCellWidth(row, VisibleCellColumn(t, row, k)), 2);
    return s;
}

// The cell that holds the caret marker: row and visible place.
std::pair<int, int> caret_cell(const TableModel& t) {
    for (int r = 0; r < t.GetRowCount(); ++r)
        for (int c = 0; c < t.GetColumnCount(); ++c)
            if (t.cell(r, c)->text.find(u"<caret />") != std::u16string::npos) return {r, VisibleCellOrdinal(t, r, c)};
    return {-1, -1};
}

}  // namespace

// 小問枠を分割: a 60 mm cell split in 3 gives 20 mm each, the caret in the
// first piece; with 29 cells in the row 2 pieces still fit and 3 do not
// (M0359, the table unchanged).
TEST(SubFrames, SplittingACell) {
    TableModel t(&kTestCellFont);
    ASSERT_TRUE(load_table(t, letters_table("A", 60)));
    ASSERT_EQ(SplitSubQuestionFrame(t, request(0, 0, 3)), 0);
    EXPECT_EQ(row_widths(t, 0), "20.00,20.00,20.00");
    EXPECT_EQ(caret_cell(t), std::make_pair(0, 0));
    EXPECT_TRUE(valid(t));

    struct row {
        int count, message, cells;
    };
    for (const row& c : {row{2, 0, 30}, row{3, 359, 29}}) {
        TableModel w(&kTestCellFont);
        ASSERT_TRUE(load_table(w, letters_table("ABCDEFGHIJKLMNOPQRSTUVWXYZabc")));
        ASSERT_EQ(VisibleCellCount(w, 0), 29);
        EXPECT_EQ(SplitSubQuestionFrame(w, request(0, 5, c.count)), c.message) << c.count;
        EXPECT_EQ(VisibleCellCount(w, 0), c.cells) << c.count;
        EXPECT_TRUE(valid(w));
    }
}

// 小問枠を分割して挿入 on an answer cell whose number cell stands to its
// left: answer, number, answer; the last answer and the number get their
// widths (A = (W - K) / 2), the new number cell is centred.
TEST(SubFrames, SplittingBesideANumberCell) {
    TableModel t(&kTestCellFont);
    ASSERT_TRUE(load_table(t, letters_table("NA", 40)));
    sub_frame_request r = request(0, 1, 2);
    r.left_is_cell = 1;
    r.left_width_mm = 10;
    ASSERT_EQ(SplitInsertSubQuestionFrame(t, r), 0);
    EXPECT_EQ(row_widths(t, 0), "40.00,15.00,10.00,15.00");
    const CCellEdit* number = t.cell(0, VisibleCellColumn(t, 0, 2));
    EXPECT_NE(number->text.find(u"text-align=\"center\""), std::u16string::npos);
    EXPECT_EQ(caret_cell(t), std::make_pair(0, 1));
    EXPECT_TRUE(valid(t));
}

// A new row of n frames: 2n cells of number boxes and answers sharing the
// table's width, the caret in the new row above and in the caret's row
// below; 16 frames are 32 cells: M0359 at once.
TEST(SubFrames, AddingARow) {
    TableModel t(&kTestCellFont);
    ASSERT_TRUE(load_table(t, letters_table("AB|CD", 40)));
    ASSERT_EQ(AddSubQuestionFrameAbove(t, request(0, 0, 2)), 0);
    ASSERT_EQ(t.GetRowCount(), 3);
    EXPECT_EQ(VisibleCellCount(t, 0), 4);
    EXPECT_EQ(row_widths(t, 0), "8.82,31.18,8.82,31.18");
    // Number cells centred, answer cells of two lines.
    const std::u16string& answer = t.cell(0, VisibleCellColumn(t, 0, 1))->text;
    EXPECT_NE(answer.find(u"</para><para"), std::u16string::npos);
    EXPECT_NE(t.cell(0, VisibleCellColumn(t, 0, 0))->text.find(u"text-align=\"center\""), std::u16string::npos);
    EXPECT_EQ(caret_cell(t).first, 0);
    EXPECT_EQ(VisibleCellCount(t, 1), 2);
    EXPECT_TRUE(valid(t));

    TableModel b(&kTestCellFont);
    ASSERT_TRUE(load_table(b, letters_table("AB|CD", 40)));
    ASSERT_EQ(AddSubQuestionFrameBelow(b, request(0, 1, 3)), 0);
    ASSERT_EQ(b.GetRowCount(), 3);
    EXPECT_EQ(VisibleCellCount(b, 1), 6);
    EXPECT_EQ(caret_cell(b).first, 0);
    EXPECT_EQ(VisibleCellCount(b, 2), 2);
    EXPECT_TRUE(valid(b));

    TableModel m(&kTestCellFont);
    ASSERT_TRUE(load_table(m, letters_table("AB|CD", 40)));
    const std::string before = table_shape(m);
    EXPECT_EQ(AddSubQuestionFrameBelow(m, request(0, 0, 16)), 359);
    EXPECT_EQ(table_shape(m), before);
}

// A new row above the first keeps the borders of the rows after it on
// those rows (each old row's own, not another's); below a vertically merged
// cell the new row goes under the merge and is the row split into frames,
// the rows after it untouched.
TEST(SubFrames, TheRowsAroundANewRowKeepTheirShape) {
    auto row_of = [](const char* a, const char* b, const char* frame) {
        return "<row>" + model_entry("colname=\"1\" ", a, frame) + model_entry("colname=\"2\" ", b, frame) + "</row>";
    };
    const char* kThin = "thin,thin,thin,thin,none,none,none";
    const char* kThick = "thick,thick,thick,thick,none,none,none";
    const char* kDotted = "dotted,dotted,dotted,dotted,none,none,none";
    TableModel t(&kTestCellFont);
    ASSERT_TRUE(load_table(t, model_head(2, 40) + row_of("A", "B", kThin) + row_of("C", "D", kThick) +
                                  row_of("E", "F", kDotted) + kModelTail));
    ASSERT_EQ(AddSubQuestionFrameAbove(t, request(0, 0, 1)), 0);
    ASSERT_EQ(t.GetRowCount(), 4);
    EXPECT_EQ(caret_cell(t).first, 0);
    const std::u16string want[] = {u"thin,thin,thin,thin,none,none,none", u"thick,thick,thick,thick,none,none,none",
                                   u"dotted,dotted,dotted,dotted,none,none,none"};
    for (int r = 1; r < 4; ++r)
        EXPECT_EQ(t.cell(r, VisibleCellColumn(t, r, 1))->GetBorderText(), want[r - 1]) << r;
    EXPECT_TRUE(valid(t));

    // A spans rows 1 and 2 of column 1.
    TableModel m(&kTestCellFont);
    ASSERT_TRUE(load_table(m, merged_table()));
    ASSERT_EQ(AddSubQuestionFrameBelow(m, request(0, 0, 2)), 0);
    ASSERT_EQ(m.GetRowCount(), 4);
    EXPECT_EQ(VisibleCellCount(m, 2), 4) << table_shape(m);
    EXPECT_EQ(VisibleCellCount(m, 3), 2) << table_shape(m);
    EXPECT_EQ(table_shape(m), "A < B < C <|^ ^ E < F <|. . < . < .|G < < < I <");
    EXPECT_TRUE(valid(m));
}
