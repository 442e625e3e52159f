/*
 * Runs the grid model by plain calls, with no window: records go in through FillFromRecord, edits,
 * spins and row moves change the cells, and StoreToRecord or the row texts show the result. The
 * calls within a test often share one grid, so a later check rests on the rows and current_row
 * that the earlier calls left. Messages land in a recorded_ui, which lets a test compare their
 * text and also prove that none came.
 */
#include "main/settings/answer_columns.h"

#include <gtest/gtest.h>

#include "main/settings/settings_test_support.h"

namespace {

std::vector<std::u16string> row_texts(const answer_column_grid& g, int row) {
    const answer_grid_row& r = g.rows[std::size_t(row)];
    return {r.number, r.label, r.count, r.per_row};
}

PrintRecord record_of(std::initializer_list<answer_row> rows) {
    PrintRecord r;
    int i = 0;
    for (const answer_row& e : rows) r.answer_rows[std::size_t(i++)] = e;
    r.answer_row_count = i;
    return r;
}

TEST(AnswerColumns, LabelWidths) {
    EXPECT_EQ(LabelWidth(u"あa"), 3);
    EXPECT_EQ(TruncateLabel(u"ああ"), u"あ");
    EXPECT_EQ(TruncateLabel(u"abcd"), u"abc");
    EXPECT_EQ(TruncateLabel(u"aあb"), u"aあ");
    EXPECT_TRUE(LabelFits(u"1(2"));
    EXPECT_FALSE(LabelFits(u"１２"));
}

TEST(AnswerColumns, FillingAndStoringARecord) {
    answer_column_grid g;
    PrintRecord empty;
    FillFromRecord(g, &empty);
    ASSERT_EQ(g.rows.size(), 2u);
    EXPECT_EQ(row_texts(g, 0), (std::vector<std::u16string>{u"1", u"", u"0", u"1"}));
    EXPECT_TRUE(IsRowEmpty(g, 1));
    EXPECT_EQ(g.rows[1].number, u"2");

    // Counts above their limits and a per-row value with no questions.
    PrintRecord r = record_of({{ucs2_to_sjis(u"１２"), 250, 20}, {"7", 0, 7}, {"3", 4, 2}});
    FillFromRecord(g, &r);
    ASSERT_EQ(g.rows.size(), 4u);
    // The label of 4 units is cut to 2, 250 becomes 100 and 20 becomes 15; in the next row a count
    // of 0 turns the 7 per row into 1.
    EXPECT_EQ(row_texts(g, 0), (std::vector<std::u16string>{u"1", u"１", u"100", u"15"}));
    EXPECT_EQ(row_texts(g, 1), (std::vector<std::u16string>{u"2", u"7", u"0", u"1"}));
    PrintRecord out;
    StoreToRecord(g, &out);
    EXPECT_EQ(out.answer_row_count, 3);
    EXPECT_EQ(SjisToWideString(out.answer_rows[0].major_issue), u"１");
    EXPECT_EQ(out.answer_rows[0].minor_number, 100);
    // row_number counts from 0, so the third row holds 2 although its number cell reads 3.
    EXPECT_EQ(out.answer_rows[2].row_number, 2);

    // 100 entries fill 100 rows and no trailing row; 100 rows whose last is
    // empty store 99.
    PrintRecord full;
    for (int i = 0; i < 100; ++i) full.answer_rows[std::size_t(i)] = {std::to_string(i + 1), 2, 2};
    full.answer_row_count = 100;
    FillFromRecord(g, &full);
    EXPECT_EQ(g.rows.size(), 100u);
    EXPECT_EQ(written_rows(g), 100);
    // The number stays in the cell: it plays no part in IsRowEmpty, so the row counts as the
    // trailing one and is left out of the store.
    g.rows[99] = answer_grid_row{u"100", u"", u"", u""};
    StoreToRecord(g, &out);
    EXPECT_EQ(out.answer_row_count, 99);
}

TEST(AnswerColumns, ValidationMessages) {
    struct row {
        answer_grid_row r;
        std::string text;
    };
    const row rows[] = {
        {{u"1", u"ああ", u"1", u"1"}, "大問には全角4文字及び半角8文字までを入力してください。"},
        {{u"1", u"1", u"101", u"1"}, "小問数には0～100を入力してください。"},
        {{u"1", u"1", u"3", u""}, "[M0330] 小問数/行には1~15の数値を入力してください。"},
        {{u"1", u"1", u"3", u"16"}, "[M0330] 小問数/行には1~15の数値を入力してください。"},
    };
    for (const row& c : rows) {
        answer_column_grid g;
        g.rows = {c.r};
        // The appended row takes the trailing place, so the tested row is one of the written rows
        // that Validate looks at.
        AppendRow(g);
        recorded_ui rec;
        EXPECT_EQ(Validate(g, rec.ui), 0);
        ASSERT_EQ(rec.messages.size(), 1u);
        EXPECT_EQ(rec.messages[0].text, c.text);
        // Closing silences the message but does not turn the fault into a pass: the result stays
        // 0.
        g.closing = true;
        recorded_ui quiet;
        EXPECT_EQ(Validate(g, quiet.ui), 0);
        EXPECT_TRUE(quiet.messages.empty());
    }
    answer_column_grid g;
    ResetGrid(g);
    recorded_ui rec;
    EXPECT_EQ(Validate(g, rec.ui), 1);
}

TEST(AnswerColumns, EditingRules) {
    answer_column_grid g;
    ResetGrid(g);
    // Two hiragana: the first fits, the second does not; three Latin
    // letters fit, a fourth does not.
    EXPECT_TRUE(VerifyKey(g, 0, COL_LABEL, u'あ', u"", 0, 0));
    EXPECT_FALSE(VerifyKey(g, 0, COL_LABEL, u'い', u"あ", 1, 0));
    EXPECT_TRUE(VerifyKey(g, 0, COL_LABEL, u'い', u"あ", 0, 1));  // replaces the selection
    EXPECT_TRUE(VerifyKey(g, 0, COL_LABEL, u'c', u"ab", 2, 0));
    EXPECT_FALSE(VerifyKey(g, 0, COL_LABEL, u'd', u"abc", 3, 0));
    EXPECT_FALSE(VerifyKey(g, 0, COL_COUNT, u'x', u"", 0, 0));
    // Key 8 is backspace; it passes in a count column although it is not a digit.
    EXPECT_TRUE(VerifyKey(g, 0, COL_COUNT, 8, u"1", 1, 0));
    // A key in the trailing row makes it real and adds the next.
    EXPECT_TRUE(VerifyKey(g, 1, COL_COUNT, u'3', u"", 0, 0));
    ASSERT_EQ(g.rows.size(), 3u);
    // The filter does not write the key itself: the row gets the defaults, so its count is 0 and
    // not the typed 3.
    EXPECT_EQ(row_texts(g, 1), (std::vector<std::u16string>{u"2", u"", u"0", u"1"}));
    // Finished edits beyond the limits are normalised when stored.
    struct row {
        int column;
        std::u16string typed, stored;
    };
    for (const row& r : {row{COL_COUNT, u"250", u"100"}, row{COL_PER_ROW, u"0", u"1"}, row{COL_LABEL, u"abcd", u"abc"},
                         row{COL_COUNT, u"42", u"42"}}) {
        // EditFinished has to come first, as it raises the flag that SetCellValue acts on; with
        // the flag down SetCellValue stores the text as it is.
        EditFinished(g, r.column, r.typed, false);
        SetCellValue(g, 0, r.column, r.typed);
        EXPECT_EQ(g.rows[0].cell(r.column), r.stored) << ucs2_to_utf8(r.typed);
    }
    // A cancelled edit raises no flag, so 250 is stored uncut; a flag left up by the cases before
    // would show here as 100.
    EditFinished(g, COL_COUNT, u"250", true);
    SetCellValue(g, 0, COL_COUNT, u"250");
    EXPECT_EQ(g.rows[0].count, u"250");
}

TEST(AnswerColumns, SpinSteps) {
    answer_column_grid g;
    ResetGrid(g);
    // Up on the trailing row's empty count: 0, per row 1, a new trailing row.
    SpinStep(g, 1, COL_COUNT, +1);
    EXPECT_EQ(row_texts(g, 1), (std::vector<std::u16string>{u"2", u"", u"0", u"1"}));
    EXPECT_EQ(g.rows.size(), 3u);
    struct row {
        std::u16string from;
        int column, direction;
        std::u16string to;
    };
    // The ends differ by column: a count stops at 0 and 100, a per-row value at 1 and 15. A step
    // outward from an end leaves the value there.
    for (const row& r : {row{u"100", COL_COUNT, +1, u"100"}, row{u"0", COL_COUNT, -1, u"0"}, row{u"5", COL_COUNT, -1, u"4"},
                         row{u"15", COL_PER_ROW, +1, u"15"}, row{u"0", COL_PER_ROW, +1, u"1"}, row{u"1", COL_PER_ROW, -1, u"1"}}) {
        g.rows[0].cell(r.column) = r.from;
        SpinStep(g, 0, r.column, r.direction);
        EXPECT_EQ(g.rows[0].cell(r.column), r.to) << ucs2_to_utf8(r.from);
    }
}

TEST(AnswerColumns, RowOperationsAndButtons) {
    answer_column_grid g;
    PrintRecord r = record_of({{"1", 1, 1}, {"2", 2, 2}, {"3", 3, 3}});
    FillFromRecord(g, &r);
    g.current_row = 0;
    // The new row goes below the current one and becomes current: the labels are then 1, empty, 2,
    // 3, followed by the trailing row.
    InsertRow(g);
    EXPECT_EQ(g.current_row, 1);
    EXPECT_EQ(row_texts(g, 1), (std::vector<std::u16string>{u"2", u"", u"0", u"1"}));
    EXPECT_EQ(g.rows[2].label, u"2");
    EXPECT_EQ(g.rows[2].number, u"3");
    g.current_row = 2;
    MoveRowUp(g);
    EXPECT_EQ(g.current_row, 1);
    EXPECT_EQ(g.rows[1].label, u"2");
    MoveRowDown(g);
    EXPECT_EQ(g.rows[2].label, u"2");
    // current_row followed both moves and is 2 again, so the row labelled 2 goes; five rows become
    // four and the row labelled 3 is numbered 3.
    DeleteCurrentRow(g);
    EXPECT_EQ(g.rows.size(), 4u);
    EXPECT_EQ(g.rows[2].label, u"3");
    EXPECT_EQ(g.rows[2].number, u"3");
    // Buttons with rows 1, (new), 3 and the trailing row.
    struct row {
        int current;
        answer_row_buttons b;
    };
    // Row 2 cannot move down because the trailing row is below it, and the trailing row itself
    // allows no operation.
    for (const row& c : {row{0, {true, false, true, true}}, row{2, {true, true, false, true}}, row{3, {false, false, false, false}}}) {
        g.current_row = c.current;
        const answer_row_buttons b = UpdateButtons(g);
        EXPECT_EQ(b.insert, c.b.insert) << c.current;
        EXPECT_EQ(b.up, c.b.up) << c.current;
        EXPECT_EQ(b.down, c.b.down) << c.current;
        EXPECT_EQ(b.remove, c.b.remove) << c.current;
    }
    // Deleting from 100 full rows leaves 99 and a new trailing row.
    PrintRecord full;
    for (int i = 0; i < 100; ++i) full.answer_rows[std::size_t(i)] = {"a", 1, 1};
    full.answer_row_count = 100;
    FillFromRecord(g, &full);
    g.current_row = 5;
    DeleteCurrentRow(g);
    EXPECT_EQ(g.rows.size(), 100u);
    EXPECT_TRUE(IsRowEmpty(g, 99));
    // Tab moves over the columns and on to the next row.
    g.current_row = 0;
    g.current_column = COL_PER_ROW;
    MoveByKey(g, false);
    EXPECT_EQ(g.current_row, 1);
    EXPECT_EQ(g.current_column, COL_NUMBER);
    MoveByKey(g, true);
    EXPECT_EQ(g.current_row, 0);
    EXPECT_EQ(g.current_column, COL_PER_ROW);
}

}  // namespace
