#include "main/commands/block_check.h"
#include "main/commands/block_insert.h"
#include "main/commands/breaks.h"
#include "main/commands/problem_search.h"
#include "main/document/records/print_style.h"
#include "main/document/records/view_state.h"

#include <gtest/gtest.h>

#include "main/view/view_state.h"
#include "tests/support/caret_sheets.h"

namespace {

// The caret sample composed and drawn: problem 1 with a jidori run, a boxed
// text and a table, its explanation and answer, a hidden problem, problem
// 2, the print title and the all-answers heading.
class BlockCheckSheet : public ::testing::Test {
  protected:
    drawn_sheet s;
    void SetUp() override {
        ASSERT_TRUE(s.build(caret_sample_blocks()));
        s.problems.count = 2;
        s.problems.entries.resize(2);
    }
    void caret(const sheet_place& p) {
        s.ctx.caret_rec = caret_before_place(s, p);
        s.ctx.anchor_rec = caret_pos();
    }
    void select(const sheet_place& from, const sheet_place& to) {
        s.ctx.anchor_rec = caret_before_place(s, from);
        s.ctx.caret_rec = caret_before_place(s, to);
    }
    CBlockCheck check(int32_t work_mode = WORK_MODE_PRINT_EDIT) const {
        return CBlockCheck(s.ctx, {}, &s.problems, work_mode);
    }
    void place_problem(bool placed) { s.problems.entries[0].print_position = placed ? 0 : -1; }
};

const char* state_name(insert_state st) {
    return st == insert_state::enable ? "enable" : st == insert_state::disable ? "disable" : "unchanged";
}

}  // namespace

// Content goes into a shown frame of a problem; the print title and the
// all-answers heading take it once a problem is placed (always in
// answer-sheet editing); never a hidden frame or a frame without a problem.
TEST_F(BlockCheckSheet, TheFramesThatTakeNewContent) {
    struct row {
        const char16_t* at;
        bool placed;
        int32_t mode;
        int refuse, ordinary;
    };
    const row rows[] = {
        {u"次の計算", false, WORK_MODE_PRINT_EDIT, 0, 1},
        {u"解説の文", false, WORK_MODE_PRINT_EDIT, 0, 1},
        {u"二番の問題", false, WORK_MODE_PRINT_EDIT, 0, 1},
        {u"隠れた問題", true, WORK_MODE_PRINT_EDIT, 1, 1},
        {u"見出しの枠", true, WORK_MODE_PRINT_EDIT, 1, 1},
        {u"数学", false, WORK_MODE_PRINT_EDIT, 1, 0},
        {u"数学", true, WORK_MODE_PRINT_EDIT, 0, 0},
        {u"数学", false, WORK_MODE_ANSWER_SHEET, 0, 0},
        {u"全解答", false, WORK_MODE_PRINT_EDIT, 1, 0},
        {u"全解答", true, WORK_MODE_PRINT_EDIT, 0, 0},
    };
    for (const row& r : rows) {
        caret({r.at});
        place_problem(r.placed);
        const std::string name = ucs2_to_utf8(r.at);
        EXPECT_EQ(check(r.mode).CheckCaretFrameForInsert(), r.refuse) << name;
        EXPECT_EQ(check(r.mode).IsCaretInOrdinaryFrame(), r.ordinary) << name;
    }
    // The selection start decides: a selection from the hidden problem
    // into problem 2 is refused.
    place_problem(true);
    select({u"隠れた問題"}, {u"二番の問題"});
    EXPECT_EQ(check().CheckCaretFrameForInsert(), 1);
}

// The composer writes a frame's cells and nested texts before the frame's
// own segment: the cells of the table lie before its table segment.
TEST_F(BlockCheckSheet, CellsBoxesAndFrameWidths) {
    const CBlockCheck c = check();
    const int table = s.find_kind(FSEG_TABLE), box = s.find_kind(FSEG_BOX);
    const int in_cell = s.find(u"甲"), boxed = s.find(u"かき");
    const int text = s.find(u"次の計算"), after = s.find(u"そたち");
    ASSERT_GT(table, text);
    ASSERT_LT(in_cell, text);
    ASSERT_GT(box, text);
    ASSERT_LT(boxed, text);
    // Ranges in either order; equal ends or no last end count nothing.
    EXPECT_EQ(c.IsRangeFreeOfCells(text, after), 1);
    EXPECT_EQ(c.IsRangeFreeOfCells(in_cell, text), 0);
    EXPECT_EQ(c.IsRangeFreeOfCells(text, in_cell), 0);
    EXPECT_EQ(c.IsRangeFreeOfCells(in_cell, in_cell), 1);
    EXPECT_EQ(c.IsRangeFreeOfCells(in_cell, -1), 1);
    EXPECT_EQ(c.RangeHasKind6Segment(text, after), 1);
    EXPECT_EQ(c.RangeHasKind6Segment(after, text), 0);
    EXPECT_EQ(c.RangeHasKind6Segment(table, after), 0);
    // A selection from a cell to its table's segment, the caret in the cell.
    s.ctx.anchor_rec = caret_before_place(s, {u"そたち"});
    s.ctx.caret_rec = caret_before_place(s, {u"乙"});
    EXPECT_EQ(c.IsRangeFreeOfCells(text, table), 0);
    s.ctx.anchor_rec = s.ctx.caret_rec = caret_before_place(s, {u"次の計算"});
    s.ctx.anchor_rec.x += 100;
    EXPECT_EQ(c.IsRangeFreeOfCells(text, table), 1);
    // The boxed text lies in a box; the table's cells and running text do not.
    EXPECT_EQ(c.IsInKind6Frame(boxed, -1), 1);
    EXPECT_EQ(c.IsInKind6Frame(boxed, text), 1);
    // From the last end the walk stops at the frame that opens the nested
    // text.
    EXPECT_EQ(c.IsInKind6Frame(text, boxed), 0);
    EXPECT_EQ(c.IsInKind6Frame(text, -1), 0);
    EXPECT_EQ(c.IsInKind6Frame(in_cell, -1), 0);
    EXPECT_EQ(c.IsInKind6Frame(-1, -1), 0);

    // The width of a frame is its top-level segment's, never a copy's in a
    // cell or a nested text; a frame only inside a cell has none.
    const int32_t frame = s.seg(text).owner_frame;
    const int32_t width = c.GetFrameWidth(frame);
    EXPECT_GT(width, 0);
    EXPECT_EQ(c.GetFrameWidth(9999), 0);
    EXPECT_EQ(c.SelectionBlock().frame.frame_type, FRAME_MONDAI);
    for (int i = 1; i < s.ctx.seg_count; ++i)
        if (s.seg(i).kind == FSEG_FRAME && s.seg(i).owner_frame == frame && s.seg(i - 1).kind != FSEG_CELL &&
            s.seg(i - 1).kind != FSEG_NEST)
            s.ctx.segs[size_t(i - 1)].kind = FSEG_CELL;
    EXPECT_EQ(c.GetFrameWidth(frame), 0);
}

// The enabling rules of the text-file and image inserts, the table insert
// and the formula edit mode, by where the caret or the selection is.
TEST_F(BlockCheckSheet, TheInsertRules) {
    place_problem(true);
    struct row {
        sheet_place from, to;  // from.text empty: no selection
        insert_rule_view view;
        insert_state text, table, formula;
    };
    const insert_state E = insert_state::enable, D = insert_state::disable;
    const insert_rule_view plain{0, 1}, all{1, 1}, reading{0, 0};
    const row rows[] = {
        {{}, {u"次の計算"}, plain, E, E, E},
        {{}, {u"甲"}, plain, E, D, E},
        {{}, {u"かき"}, plain, D, D, D},
        {{}, {u"隠れた問題"}, plain, D, D, D},
        {{}, {u"見出しの枠"}, plain, D, D, D},
        {{}, {u"次の計算"}, all, D, D, D},
        {{}, {u"次の計算"}, reading, E, E, D},
        {{u"次の計算"}, {u"あい"}, plain, E, E, E},
        {{u"次の計算"}, {u"そたち"}, plain, D, D, D},
        {{u"二番の問題"}, {u"全解答"}, plain, D, D, D},
        {{u"甲"}, {u"乙"}, plain, D, D, D},
    };
    for (const row& r : rows) {
        if (r.from.text.empty())
            caret(r.to);
        else
            select(r.from, r.to);
        const CBlockCheck c = check();
        const std::string name = ucs2_to_utf8(r.from.text) + " -> " + ucs2_to_utf8(r.to.text);
        EXPECT_STREQ(state_name(InsertTextFileState(c, s.ctx, r.view)), state_name(r.text)) << name;
        EXPECT_STREQ(state_name(InsertTableState(c, s.ctx, r.view)), state_name(r.table)) << name;
        EXPECT_STREQ(state_name(FormulaEditState(c, s.ctx, r.view)), state_name(r.formula)) << name;
    }
    // Nothing composed: the caret's information cannot be read and the
    // state stays as it was.
    const fcmini_ctx empty;
    fseg problem_block;
    for (int i = 0; i < s.ctx.seg_count; ++i)
        if (s.seg(i).kind == FSEG_FRAME && s.seg(i).frame.frame_type == FRAME_MONDAI) {
            problem_block = s.seg(i);
            break;
        }
    ASSERT_GT(problem_block.frame.mondai_id, 0);
    const CBlockCheck none(empty, [&](int32_t) { return problem_block; }, &s.problems, 1);
    EXPECT_STREQ(state_name(InsertTextFileState(none, empty, plain)), "unchanged");
    EXPECT_STREQ(state_name(FormulaEditState(none, empty, plain)), "unchanged");
}

// The ids of problems and text blocks written in the worksheet: one more
// than the largest of the series, other series not counted, a full series
// none.
TEST(BlockInsertIds, NextIdOfTheSeries) {
    struct row {
        const char* text;
        const char* prefix;
        const char* expect;
    };
    const row rows[] = {
        {"<frame mondai-id=\"00000001\">", "90", "90000001"},
        {"<frame mondai-id=\"90000010\"><frame mondai-id=\"90000003\">", "90", "90000011"},
        {"<frame mondai-id=\"91000007\"><frame mondai-id=\"80000020\">", "90", "90000001"},
        {"<frame mondai-id=\"91000007\">", "91", "91000008"},
        {"<frame mondai-id=\"90999999\">", "90", ""},
        {"", "90", ""},
    };
    for (const row& r : rows) EXPECT_EQ(NextSeriesId(r.text, r.prefix), r.expect) << r.text;
}

// The break request by where the selection starts: inside a paragraph a
// split; on a paragraph end behind the frame when an ordinary block follows;
// on the last problem's paragraph end, with only the all-answers heading
// after it, none.
TEST(Breaks, TheRequestByWhereTheCaretStands) {
    drawn_sheet s;
    s.marks(1);
    ASSERT_TRUE(s.build(caret_sample_blocks()));
    auto end_mark_of = [&](std::u16string_view text) {
        for (int i = s.find(text); i > 0 && i < s.ctx.seg_count; ++i)
            if (s.seg(i).kind == FSEG_CHAR && caret_code(s.seg(i)) == kParaEndMark) return i;
        return -1;
    };
    struct row {
        int at;
        int result;
        int32_t request;
    };
    const row rows[] = {
        {s.find(u"計算"), 1, BREAK_REQUEST_PARAGRAPH},
        {end_mark_of(u"答の文"), 1, BREAK_REQUEST_FRAME},
        {end_mark_of(u"最後の行"), 0, BREAK_REQUEST_NONE},
    };
    for (const row& r : rows) {
        ASSERT_GT(r.at, 0);
        caret_place(s.ctx.caret_rec, s.ctx, r.at, 1);
        s.ctx.anchor_rec = caret_pos();
        for (int kind : {BREAK_COLUMN, BREAK_PAGE}) {
            worksheet_view_state view;
            EXPECT_EQ(PrepareBreakRequest(s.ctx, view, kind), r.result) << r.at;
            EXPECT_EQ(kind == BREAK_PAGE ? view.page_break_request : view.column_break_request, r.request) << r.at;
        }
    }
}

// The range the problem search records for the caret's problem, by the
// style; a print head or a frame of no problem is no target.
TEST_F(BlockCheckSheet, TheProblemSearchTarget) {
    auto block_of = [&](const char16_t* text) { return s.seg(s.find(text)).owner_frame; };
    const int32_t question = block_of(u"次の計算"), kaito = block_of(u"解説の文"), kotae = block_of(u"答の文");
    struct row {
        const char16_t* caret;
        int order, show_mondai, show_kotae, show_kaisetsu;
        int32_t first, end;
    };
    const row rows[] = {
        {u"解説の文", MONDAITHENKAITO, 1, 1, 1, question, question + 1},
        {u"次の計算", MONDAIONLY, 1, 1, 1, question, question + 1},
        {u"次の計算", MONDAITHENKAITO, 0, 1, 1, kotae, kotae + 1},
        {u"次の計算", MONDAITHENKAITO, 0, 0, 1, kaito, kaito + 1},
        {u"答の文", ALTERNATE, 1, 1, 1, question, kotae + 1},
    };
    for (const row& r : rows) {
        caret({r.caret});
        varno_style st;
        st.order = r.order;
        st.show_mondai = r.show_mondai;
        st.show_kotae = r.show_kotae;
        st.show_kaisetsu = r.show_kaisetsu;
        ProblemSearchTarget t;
        ASSERT_EQ(FindProblemSearchTarget(s.ctx, st, t), 0) << ucs2_to_utf8(r.caret);
        EXPECT_EQ(t.mondaiId, 90000001);
        EXPECT_EQ(t.firstBlockId, r.first) << ucs2_to_utf8(r.caret) << " " << r.order;
        EXPECT_EQ(t.endBlockId, r.end) << ucs2_to_utf8(r.caret) << " " << r.order;
    }
    for (const char16_t* at : {u"数学", u"全解答", u"見出しの枠"}) {
        caret({at});
        ProblemSearchTarget t;
        EXPECT_EQ(FindProblemSearchTarget(s.ctx, varno_style{}, t), -1) << ucs2_to_utf8(at);
    }
}
