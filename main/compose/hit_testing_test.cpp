/*
 * Checks hit-testing and caret placement on sheets that are really composed and drawn, not on
 * segments built by hand. Most tests share one sample sheet and walk through a table of cases: a
 * place named by its text or segment kind becomes a point, the point becomes a caret record, and
 * the record is compared with another named place. The display switches, the anchor and the jump
 * flag carry over between calls, so the tests set the ones they depend on for each case.
 */
#include "main/compose/hit_testing.h"

#include <gtest/gtest.h>

#include "main/compose/frame_types.h"
#include "tests/support/caret_sheets.h"

namespace {

// Where on a segment the teacher clicks.
enum point_at { MIDDLE, LEFT_HALF, RIGHT_HALF, LEFT_MARGIN, RIGHT_MARGIN };

// Builds the sample sheet anew for each test, so changes to its anchor or display switches do not
// reach the next test. If the sheet cannot be built, the test body does not run.
struct CaretHit : ::testing::Test {
    drawn_sheet s;
    void SetUp() override { ASSERT_TRUE(s.build(caret_sample_blocks())); }

    // The height is the same for all choices, the middle of the segment, so a case varies only in
    // x. For a segment at x 2000 with width 400, LEFT_HALF gives 2100 and RIGHT_HALF 2300, one on
    // each side of the middle at 2200.
    std::pair<int32_t, int32_t> point(const sheet_place& p, point_at where) const {
        const fseg& g = s.seg(place_index(s, p));
        const int32_t y = g.drawn_y + g.drawn_h / 2;
        switch (where) {
            case LEFT_HALF:
                return {g.drawn_x + g.drawn_w / 4, y};
            case RIGHT_HALF:
                return {g.drawn_x + g.drawn_w * 3 / 4, y};
            case LEFT_MARGIN:
                // The margins are fixed columns, 10 pt and 500 pt, so the point need not lie on
                // the segment and the nearest stop has to be found.
                return {1000, y};
            case RIGHT_MARGIN:
                return {50000, y};
            default:
                return {g.drawn_x + g.drawn_w / 2, y};
        }
    }
};

TEST_F(CaretHit, ClicksLandOnTheStopNearestByMiddle) {
    struct click_case {
        const char* name;
        sheet_place on;
        point_at where;
        int explanations, answers;
        // When false, hit_test_caret must return 0 and expected is not looked at, as the record
        // may be partly written by then.
        bool lands;
        sheet_place expected;
    };
    // With an empty text the place is found by its segment kind. A last value of 1, as in the
    // cases with "計" and after the run, means the place one further on.
    const sheet_place run{u"", 0, FSEG_JIDORI};
    const click_case cases[] = {
        {"on a problem number: behind it", {u"【"}, MIDDLE, 1, 1, true, {u"次"}},
        {"on the number's closing bracket", {u"】"}, MIDDLE, 1, 1, true, {u"次"}},
        {"left of the number's line", {u"【"}, LEFT_MARGIN, 1, 1, true, {u"次"}},
        {"right of a line: before its paragraph end",
         {u"よ。"},
         RIGHT_MARGIN,
         1,
         1,
         true,
         {u"よ。", 0, 0, 2}},
        {"left half of a character", {u"計"}, LEFT_HALF, 1, 1, true, {u"計"}},
        {"right half of a character", {u"計"}, RIGHT_HALF, 1, 1, true, {u"計", 0, 0, 1}},
        {"inside a box: a stop of the box's text", {u"き"}, LEFT_HALF, 1, 1, true, {u"き"}},
        {"inside a table cell", {u"丁"}, LEFT_HALF, 1, 1, true, {u"丁"}},
        {"first half of a jidori run: before the run", {u"う"}, LEFT_HALF, 1, 1, true, run},
        {"last half of a jidori run: after the run",
         {u"え"},
         RIGHT_HALF,
         1,
         1,
         true,
         {u"", 0, FSEG_JIDORI, 1}},
        {"an explanation shown", {u"解"}, LEFT_HALF, 1, 1, true, {u"解"}},
        // A frame whose display is off takes part in no line search: the
        // click lands on the nearest line shown.
        {"an explanation switched off", {u"解"}, LEFT_HALF, 0, 1, true, {u"そ"}},
        {"an answer switched off", {u"答の"}, LEFT_HALF, 1, 0, true, {u"解"}},
        {"a hidden problem", {u"隠"}, LEFT_HALF, 1, 1, true, {u"答の"}},
        {"the page number takes no caret", {u"-"}, MIDDLE, 1, 1, false, {}},
        {"a header frame takes no caret", {u"見出しの枠"}, MIDDLE, 1, 1, false, {}},
    };
    for (const click_case& c : cases) {
        s.show(c.explanations, c.answers);
        // An empty anchor keeps the rules for drags out of the test: no jump between cells, no box
        // chosen by the anchor and no widening over runs.
        s.ctx.anchor_rec = caret_pos{};
        const auto [x, y] = point(c.on, c.where);
        caret_pos r;
        const int hit = hit_test_caret(r, x, y, s.ctx);
        // An assertion, because the record is worth comparing only after the expected result.
        ASSERT_EQ(hit, c.lands ? 1 : 0) << c.name;
        if (c.lands) expect_caret_before(s, r, c.expected, c.name);
    }
}

TEST_F(CaretHit, DraggingOutOfACellJumpsFromCellStartToCellStart) {
    // The anchor before "甲", the first cell; points as parts of the
    // table's width and height.
    struct drag_case {
        const char* name;
        // Parts of the table's size counted from its top left corner, so values below 0 or above 1
        // lie outside. In a table 2000 wide, fx -0.2 is 400 to the left of it and 1.3 is 600
        // beyond its right edge.
        double fx, fy;
        sheet_place expected;
    };
    const drag_case cases[] = {
        {"into another cell: its first stop", 0.75, 0.75, {u"丁"}},
        {"above the table: row 1 of the column under the point", 0.75, -0.5, {u"乙"}},
        {"below the table: the last row", 0.25, 1.5, {u"丙"}},
        {"left of the table: column 1 of the row under the point", -0.2, 0.75, {u"丙"}},
        {"right of the table: the last column", 1.3, 0.25, {u"乙"}},
        {"in the anchor's own cell: the ordinary hit", 0.25, 0.25, {u"甲", 0, 0, 1}},
    };
    const fseg& t = s.seg(s.find_kind(FSEG_TABLE));
    for (const drag_case& c : cases) {
        // Caret and anchor are set to the same place again for each case. The last case relies on
        // the anchor: its point is in the anchor's own cell, so the cell jump steps aside and the
        // ordinary search has to enter the table.
        s.ctx.caret_rec = caret_before_place(s, {u"甲"});
        s.ctx.anchor_rec = s.ctx.caret_rec;
        caret_pos r = s.ctx.caret_rec;
        const int32_t x = t.drawn_x + int32_t(c.fx * t.width), y = t.drawn_y + int32_t(c.fy * t.height);
        ASSERT_EQ(hit_test_caret(r, x, y, s.ctx), 1) << c.name;
        expect_caret_before(s, r, c.expected, c.name);
    }
}

TEST_F(CaretHit, DraggingIntoAJidoriRunTakesTheWholeRun) {
    struct drag_case {
        const char* name;
        sheet_place anchor;
        sheet_place caret_expected, anchor_expected;
    };
    // The two edges of the run. The caret must end on the edge away from the anchor, so that the
    // selection takes in both characters.
    const sheet_place before_run{u"", 0, FSEG_JIDORI}, after_run{u"", 0, FSEG_JIDORI, 1};
    const drag_case cases[] = {
        {"from before the run", {u"あ"}, after_run, {u"あ"}},
        {"from after the run", {u"お↲"}, before_run, {u"お↲"}},
    };
    for (const drag_case& c : cases) {
        s.ctx.anchor_rec = caret_before_place(s, c.anchor);
        s.ctx.caret_rec = s.ctx.anchor_rec;
        // Between the run's two characters.
        const fseg& e = s.seg(s.find(u"え"));
        caret_pos r = s.ctx.caret_rec;
        // The point is 10 units into the second character, in its left half. That gives the place
        // before it, which is inside the run and cannot be snapped to an edge, so the widening has
        // to act.
        ASSERT_EQ(hit_test_caret(r, e.drawn_x + 10, e.drawn_y + 100, s.ctx), 1) << c.name;
        expect_caret_before(s, r, c.caret_expected, c.name);
        // The anchor is checked as well because the hit-test may move it; here it stands outside
        // the run and has to stay.
        expect_caret_before(s, s.ctx.anchor_rec, c.anchor_expected, c.name);
    }
}

TEST_F(CaretHit, CaretOnTheNthStopOfALine) {
    struct index_case {
        const char* name;
        sheet_place line_of;
        int n, jump;
        sheet_place expected;
    };
    const index_case cases[] = {
        {"the first stop of a problem: behind its number", {u"次"}, 0, 0, {u"次"}},
        {"the same while a jump command places the caret", {u"次"}, 0, 1, {u"次"}},
        {"the second stop", {u"あい"}, 1, 0, {u"い"}},
        {"past the last stop: before the last one", {u"あい"}, 99, 0, {u"お↲", 0, 0, 1}},
        {"a line that begins with a table: before the table",
         {u"", 0, FSEG_TABLE},
         0,
         0,
         {u"", 0, FSEG_TABLE}},
    };
    for (const index_case& c : cases) {
        // The flag lives outside the sheet, so a new fixture would not clear it. It is reset
        // before the comparison, and nothing between the two calls can leave the test early.
        set_caret_jump_flag(c.jump);
        caret_pos r;
        // The line is named through a stop that lies on it, whose line_index is what
        // caret_to_char_index expects.
        caret_to_char_index(r, s.seg(place_index(s, c.line_of)).line_index, c.n, s.ctx);
        set_caret_jump_flag(0);
        expect_caret_before(s, r, c.expected, c.name);
    }
}

TEST_F(CaretHit, FirstPaintPutsTheCaretOnTheFirstEditableLine) {
    // The page number is no line of the body; the header frame is passed
    // over; the print title is the first line a teacher edits.
    ASSERT_GT(count_body_lines(s.ctx), 0);
    const int line = nth_editable_line(0, s.ctx);
    // The sheet begins with a header frame, so a line at index 0 could not be the right answer.
    ASSERT_GT(line, 0);
    caret_pos r;
    caret_to_char_index(r, line, 0, s.ctx);
    expect_caret_before(s, r, {u"数学"}, "first paint");
    // With fewer than 1001 editable lines in the sample, the count runs out and -1 must come back.
    EXPECT_EQ(nth_editable_line(1000, s.ctx), -1);
}

TEST_F(CaretHit, ContainersAndBlockFramesOfSegments) {
    struct lookup_case {
        sheet_place at;
        int32_t container_kind;  // 0: the text of a worksheet frame
        int32_t frame_type;
    };
    const lookup_case cases[] = {
        {{u"次"}, 0, FRAME_MONDAI},          {{u"き"}, FSEG_BOX, FRAME_MONDAI},
        {{u"丁"}, FSEG_TABLE, FRAME_MONDAI}, {{u"う"}, FSEG_JIDORI, FRAME_MONDAI},
        {{u"解"}, 0, FRAME_KAITO},           {{u"数学"}, 0, FRAME_PTHEADER},
    };
    for (const lookup_case& c : cases) {
        const int i = place_index(s, c.at);
        // 0 means that the segment has no container. It is compared as kind 0, since looking it up
        // would give the kind of the sheet's first segment.
        const int container = find_enclosing_cell(i, s.ctx);
        EXPECT_EQ(container ? s.seg(container).kind : 0, c.container_kind) << i;
        const int frame = find_block_frame(s.ctx, i);
        ASSERT_GT(frame, 0) << i;
        EXPECT_EQ(s.seg(frame).frame.frame_type, c.frame_type) << i;
    }
    // An index before the array and the first segment must both give the answer for nothing found.
    EXPECT_EQ(find_enclosing_cell(-1, s.ctx), 0);
    EXPECT_EQ(find_block_frame(s.ctx, 0), 0);
}

// Needs a sheet of its own with a source run at the start of the problem. Each part of the run is
// clicked close to its left edge, and each click must end before the first character of the
// problem text.
TEST(CaretRuns, AClickOnASourceLineLandsBehindIt) {
    drawn_sheet s;
    ASSERT_TRUE(
        s.build({caret_sheet_frame("mondai", 1, {"<source-s />（教科書 12ページ）<source-e />問題文"})}));
    for (const char16_t* on : {u"（", u"12", u"）"}) {
        const fseg& g = s.seg(s.find(on));
        // Makes sure that the segment found belongs to the run; otherwise the click would test
        // ordinary text.
        ASSERT_EQ(g.run_flag, 2);
        caret_pos r;
        ASSERT_EQ(hit_test_caret(r, g.drawn_x + 10, g.drawn_y + 100, s.ctx), 1);
        EXPECT_EQ(caret_order(r), s.find(u"問題文")) << caret_describe(s, r);
    }
}

}  // namespace
