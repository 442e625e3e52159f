#include "main/app/answer_sheet_rules.h"

#include <gtest/gtest.h>

#include "main/commands/commands_test_support.h"

// The answer-field commands and the paragraph properties by where the
// caret stands in the worksheet: plain text of a problem, a table cell.
TEST(AnswerSheetRules, ByTheCaretsPlace) {
    command_sheet s;
    struct row {
        const char* name;
        std::u16string at;
        int32_t display;
        std::vector<int> enabled, disabled;
    };
    const row rows[] = {
        {"problem text", u"の計", 2, {33257, 33081}, {33258, 33259, 33260, 33261}},
        {"a table cell", u"甲", 2, {33258, 33260}, {33257, 33081}},
        {"a table cell in the problem view", u"甲", 1, {}, {33258, 33259, 33260, 33261}},
    };
    for (const row& r : rows) {
        s.caret(s.at({r.at}), 2);
        CaretInfo info;
        CaretContextFlags flags;
        ASSERT_EQ(GetCaretInfo(s.ctx(), s.ctx().caret_rec, s.ctx().anchor_rec, info, flags), 0);
        answer_rule_input in;
        in.editing = true;
        in.display_state = r.display;
        in.flags = &flags;
        for (int id : r.enabled) EXPECT_TRUE(AnswerCommandEnabled(id, in, s.ctx())) << r.name << " " << id;
        for (int id : r.disabled) EXPECT_FALSE(AnswerCommandEnabled(id, in, s.ctx())) << r.name << " " << id;
        in.editing = false;
        EXPECT_FALSE(AnswerCommandEnabled(33081, in, s.ctx())) << r.name;
    }
    s.caret(s.at({u"甲"}), 2);
    EXPECT_EQ(CellsInCaretRow(s.ctx()), 2);

    // A table of 20 rows takes no new row of frames; its cells still split.
    CaretInfo info;
    CaretContextFlags flags;
    ASSERT_EQ(GetCaretInfo(s.ctx(), s.ctx().caret_rec, s.ctx().anchor_rec, info, flags), 0);
    answer_rule_input in;
    in.editing = true;
    in.display_state = 2;
    in.flags = &flags;
    int cell = s.ctx().caret_rec.seg;
    while (cell > 0 && fseg_base_kind(s.ctx().segs[std::size_t(cell)].kind) != FSEG_CELL) --cell;
    ASSERT_GT(cell, 0);
    fseg& table = s.ctx().segs[std::size_t(s.ctx().segs[std::size_t(cell)].cell.table_index)];
    for (const auto& [rows, adds] : {std::pair{19, true}, {20, false}}) {
        table.table.row_count = rows;
        EXPECT_EQ(AnswerCommandEnabled(33258, in, s.ctx()), adds) << rows;
        EXPECT_EQ(AnswerCommandEnabled(33259, in, s.ctx()), adds) << rows;
        EXPECT_TRUE(AnswerCommandEnabled(33261, in, s.ctx())) << rows;
    }
}

// The main window asks these states whenever it refreshes its commands, also
// while its context counts segments its array does not hold (before the
// first composition, or a recomposition that failed with the array aside):
// every answer-field command is greyed and nothing reads past the array.
TEST(AnswerSheetRules, ACountAboveTheArrayGreysTheAnswerFieldCommands) {
    command_sheet s;
    s.caret(s.at({u"甲"}), 2);
    CaretInfo info;
    CaretContextFlags flags;
    ASSERT_EQ(GetCaretInfo(s.ctx(), s.ctx().caret_rec, s.ctx().anchor_rec, info, flags), 0);
    fcmini_ctx& ctx = s.ctx();
    ctx.spare_segs.swap(ctx.segs);
    ctx.segs.clear();
    ctx.segs.shrink_to_fit();
    answer_rule_input in;
    in.editing = true;
    in.display_state = 2;
    for (int id : {33257, 33258, 33259, 33260, 33261}) EXPECT_FALSE(AnswerCommandEnabled(id, in, ctx)) << id;
    EXPECT_EQ(CaretFrameType(ctx), 0);
    EXPECT_EQ(CellsInCaretRow(ctx), 0);
    ctx.segs.swap(ctx.spare_segs);
}
