/*
 * Drives the caret moves over composed and drawn sheets and compares where the caret, the anchor
 * and the marked cells end up. The sheets are built once for the whole suite and shared, so a test
 * first puts a sheet into a known state through start, which sets the view switches, empties the
 * selection and places the caret. The two table-driven tests then send keys through
 * caret_arrow_key. The last two mainly call the box and fixed-frame functions directly with
 * records of their own. Places are written as text to look up on the sheet, not as segment
 * numbers, so expectations don't depend on how the composer numbers segments.
 */
#include "main/compose/caret_nav.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/caret_sheets.h"

namespace {

// The values index CaretKeys::sheets, so they have to run from 0 without gaps, and SHEET_COUNT has
// to stay last because it is both the array size and the loop bound.
enum sheet_id { SAMPLE, COLUMNS, SOURCE_ONLY, NUMBER_AND_SOURCE, SHEET_COUNT };

// One source run, to be put in front of a paragraph's text. Its first character is the full-width
// bracket that the source cases look up.
const std::string kSource = "<source-s />（教科書 12ページ）<source-e />";

// Two columns with a column break after the first problem and a page break
// after the second.
std::vector<std::string> column_blocks() {
    return {nombre_frame(),
            title_frame("二段組の確認"),
            caret_sheet_frame("mondai", 1, {"左上の行", "左下の行"}),
            "<cbreak />",
            caret_sheet_frame("mondai", 2, {"右上の行", "右下の行"}),
            "<pgbreak />",
            caret_sheet_frame("mondai", 3, {"次頁の行"})};
}

// SAMPLE has no case of its own and takes the default branch. A new sheet_id without a case here
// would silently get the sample blocks too.
std::vector<std::string> blocks_of(sheet_id id) {
    switch (id) {
        case COLUMNS:
            return column_blocks();
        case SOURCE_ONLY:
            // Both problems start with the same source run, so the bracket occurs twice on the
            // sheet; the cases tell the two apart by occurrence, 0 for the first problem and 1 for
            // the second.
            return {caret_sheet_frame("mondai", 1, {kSource + "問題文"}),
                    caret_sheet_frame("mondai", 2, {kSource + "二番"})};
        case NUMBER_AND_SOURCE:
            return {caret_sheet_frame("mondai", 1, {caret_number_run(1) + kSource + "問題文"}),
                    caret_sheet_frame("mondai", 2, {kSource + "二番"})};
        default:
            return caret_sample_blocks();
    }
}

// The sheets are static because composing and drawing is done once per suite, not per test.
// Whatever a test changes in a sheet's context is therefore still there for the next one.
struct CaretKeys : ::testing::Test {
    static std::unique_ptr<drawn_sheet> sheets[SHEET_COUNT];

    static void SetUpTestSuite() {
        for (int id = 0; id < SHEET_COUNT; ++id) {
            sheets[id] = std::make_unique<drawn_sheet>();
            // Only COLUMNS gets the two-column style; its column break and page break are what the
            // cases about crossing columns and pages rely on.
            sheets[id]->build(blocks_of(sheet_id(id)), id == COLUMNS ? two_column_style_text() : "");
        }
    }
    // Destroys the sheets when the suite ends instead of leaving them to static destruction at
    // program exit.
    static void TearDownTestSuite() {
        for (auto& s : sheets)
            s.reset();
    }

    // The caret before a segment as a move leaves it, without a selection.
    static void start(drawn_sheet& s, const sheet_place& at, int explanations = 1, int answers = 1) {
        // Set on each call, since the sheet may still carry the switches of the case before, for
        // example explanations and answers both off.
        s.show(explanations, answers);
        // A default record stands for "no selection"; the cell marks are kept on the segments,
        // apart from the anchor, and need clearing separately.
        s.ctx.anchor_rec = caret_pos{};
        clear_cell_selection(s.ctx);
        // A place that isn't on the sheet must not pass for a start position, so an index of 0 or
        // less fails here. Fatal assertions return from the enclosing function, which is why this
        // helper has to return void.
        ASSERT_GT(place_index(s, at), 0);
        s.ctx.caret_rec = caret_before_place(s, at);
    }

    // The selected cells as "row,col" texts in array order.
    static std::vector<std::string> selected_cells(const drawn_sheet& s) {
        std::vector<std::string> out;
        for (int i = 0; i < s.ctx.seg_count; ++i)
            if (s.seg(i).kind == FSEG_CELL && s.seg(i).cell_selected)
                out.push_back(std::to_string(s.seg(i).cell.row_no) + "," +
                              std::to_string(s.seg(i).cell.col_no));
        return out;
    }
};

std::unique_ptr<drawn_sheet> CaretKeys::sheets[SHEET_COUNT];

// An empty text with a kind finds the segment by its kind. The last value is the distance from the
// place's start: 0 stands before the run and 1 behind it, just as 2 after the two characters of かき
// means the end of that text.
const sheet_place kRun{u"", 0, FSEG_JIDORI}, kAfterRun{u"", 0, FSEG_JIDORI, 1};
const sheet_place kBox{u"", 0, FSEG_BOX}, kTable{u"", 0, FSEG_TABLE}, kAfterTable{u"", 0, FSEG_TABLE, 1};

// One key without Shift per case, each from a fresh start, so the cases don't build on one another
// and can be reordered.
TEST_F(CaretKeys, ArrowKeysMoveTheCaret) {
    // Both switches default to on; a case that hides explanations or answers gives them as its
    // last two values.
    struct key_case {
        const char* name;
        sheet_id sheet;
        sheet_place from;
        int key;
        sheet_place expected;
        int explanations = 1, answers = 1;
    };
    // The table cases assume two rows of two cells, 甲 乙 above 丙 丁. Right from the end of 甲 reaches
    // 乙 and from the end of 丁 leaves the table, while Down from 甲 reaches 丙 and from 丙 reaches そ
    // on the line below.
    const key_case cases[] = {
        // Right.
        {"Right steps over a character", SAMPLE, {u"計"}, KEY_RIGHT, {u"算"}},
        {"Right at a paragraph end: the next line", SAMPLE, {u"よ。", 0, 0, 2}, KEY_RIGHT, {u"あい"}},
        {"Right before a jidori run: into the run", SAMPLE, kRun, KEY_RIGHT, {u"え"}},
        {"Right inside a jidori run: behind the run", SAMPLE, {u"え"}, KEY_RIGHT, kAfterRun},
        {"Right at the end of a box's text: out of the box", SAMPLE, {u"かき", 0, 0, 2}, KEY_RIGHT, {u"く"}},
        {"Right before a box: into its text", SAMPLE, kBox, KEY_RIGHT, {u"か"}},
        {"Right before a table: into its first cell", SAMPLE, kTable, KEY_RIGHT, {u"甲"}},
        {"Right at the end of a cell: the next cell", SAMPLE, {u"甲", 0, 0, 1}, KEY_RIGHT, {u"乙"}},
        {"Right at the end of the last cell: out of the table",
         SAMPLE,
         {u"丁", 0, 0, 1},
         KEY_RIGHT,
         kAfterTable},
        {"Right at a problem's end: its explanation", SAMPLE, {u"そたち", 0, 0, 3}, KEY_RIGHT, {u"解"}},
        {"Right past explanation, answer and hidden frames when off",
         SAMPLE,
         {u"そたち", 0, 0, 3},
         KEY_RIGHT,
         {u"二番"},
         0,
         0},
        {"Right at the end of a column: the next column",
         COLUMNS,
         {u"左下の行", 0, 0, 4},
         KEY_RIGHT,
         {u"右上"}},
        {"Right at the end of a page: the next page", COLUMNS, {u"右下の行", 0, 0, 4}, KEY_RIGHT, {u"次頁"}},
        // Left.
        {"Left steps over a character", SAMPLE, {u"算"}, KEY_LEFT, {u"計"}},
        {"Left behind a problem number: the end of the line before",
         SAMPLE,
         {u"次"},
         KEY_LEFT,
         {u"テスト", 0, 0, 3}},
        {"Left behind a jidori run: its last character", SAMPLE, kAfterRun, KEY_LEFT, {u"え"}},
        {"Left on a run's first character: before the run", SAMPLE, {u"え"}, KEY_LEFT, kRun},
        {"Left at the start of a box's text: before the box", SAMPLE, {u"か"}, KEY_LEFT, kBox},
        {"Left behind a box: the end of its text", SAMPLE, {u"く"}, KEY_LEFT, {u"かき", 0, 0, 2}},
        {"Left behind a table: its last cell's last stop", SAMPLE, kAfterTable, KEY_LEFT, {u"丁", 0, 0, 1}},
        {"Left at the start of the first cell: before the table", SAMPLE, {u"甲"}, KEY_LEFT, kTable},
        {"Left at the start of the line below a table: behind the table",
         SAMPLE,
         {u"そ"},
         KEY_LEFT,
         kAfterTable},
        {"Left past a hidden frame to the answer", SAMPLE, {u"二番"}, KEY_LEFT, {u"答の文", 0, 0, 3}},
        {"Left past the answer when it is off", SAMPLE, {u"二番"}, KEY_LEFT, {u"解説の文", 0, 0, 4}, 1, 0},
        {"Left past explanation and answer when both are off",
         SAMPLE,
         {u"二番"},
         KEY_LEFT,
         {u"そたち", 0, 0, 3},
         0,
         0},
        {"Left at the start of a column: the column before",
         COLUMNS,
         {u"右上"},
         KEY_LEFT,
         {u"左下の行", 0, 0, 4}},
        {"Left at the start of a page: the page before",
         COLUMNS,
         {u"次頁"},
         KEY_LEFT,
         {u"右下の行", 0, 0, 4}},
        {"Left onto a source line: the start of the frame's first run",
         SOURCE_ONLY,
         {u"問題文"},
         KEY_LEFT,
         {u"（"}},
        {"Left onto the source run of the next frame", SOURCE_ONLY, {u"二番"}, KEY_LEFT, {u"（", 1}},
        {"Left with number and source runs: the caret stays",
         NUMBER_AND_SOURCE,
         {u"問題文"},
         KEY_LEFT,
         {u"問題文"}},
        // Up and Down.
        {"Down at the same x: the nearest stop below", SAMPLE, {u"次"}, KEY_DOWN, kRun},
        {"Down inside a table: the cell below", SAMPLE, {u"甲"}, KEY_DOWN, {u"丙"}},
        {"Down from the last row: out of the table", SAMPLE, {u"丙"}, KEY_DOWN, {u"そ"}},
        {"Up from the first row: out of the table", SAMPLE, {u"甲"}, KEY_UP, kBox},
        {"Up from below a table: onto the table", SAMPLE, {u"そ"}, KEY_UP, kTable},
        {"Down into the explanation", SAMPLE, {u"そ"}, KEY_DOWN, {u"解"}},
        {"Down past explanation, answer and hidden frames when off",
         SAMPLE,
         {u"そ"},
         KEY_DOWN,
         {u"二番"},
         0,
         0},
        {"Up past a header frame: the caret stays", SAMPLE, {u"数学"}, KEY_UP, {u"数学"}},
        {"Down into the all-answers heading", SAMPLE, {u"最後"}, KEY_DOWN, {u"全解答"}},
        {"Down from a column's last line: the next column's first line",
         COLUMNS,
         {u"左下"},
         KEY_DOWN,
         {u"右上"}},
        {"Up into a column whose stops lie left: the line's last stop",
         COLUMNS,
         {u"右上"},
         KEY_UP,
         {u"左下の行", 0, 0, 4}},
        {"Down from a page's last line: the next page", COLUMNS, {u"右下"}, KEY_DOWN, {u"次頁の行", 0, 0, 4}},
        {"Up from a page's first line: the page before", COLUMNS, {u"次頁"}, KEY_UP, {u"右下"}},
    };
    for (const key_case& c : cases) {
        drawn_sheet& s = *sheets[c.sheet];
        start(s, c.from, c.explanations, c.answers);
        caret_arrow_key(s.ctx, c.key, 0);
        expect_caret_before(s, s.ctx.caret_rec, c.expected, c.name);
        EXPECT_TRUE(caret_anchor_empty(s.ctx.anchor_rec)) << c.name;
        // The moves read current_key from the context, so the value set while Left is handled must
        // be gone afterwards or it would influence later calls.
        EXPECT_EQ(s.ctx.current_key, 0) << c.name;
    }
}

// Keys within a case build on each other, and only the state after the last one is compared.
TEST_F(CaretKeys, ShiftWidensTheSelectionByTheWorksheetsRules) {
    // The expected anchor is listed separately because it may differ from the start: from え inside
    // a jidori run, one Right moves the anchor back before the run and the caret behind it.
    struct shift_case {
        const char* name;
        sheet_place from;
        std::vector<int> keys;  // each with Shift
        sheet_place anchor, caret;
        std::vector<std::string> cells;
    };
    // Traced for "down a row": the first Right goes to the end of 甲, the second to 乙, and Down to
    // 丁. The rectangle from 1,1 to 2,2 then also holds 2,1, a cell the caret never entered. In the
    // refused cases the anchor is set but the caret is taken back, so both stand at the start.
    const shift_case cases[] = {
        {"a jidori run is selected whole", kRun, {KEY_RIGHT}, kRun, kAfterRun, {}},
        {"from inside a run: the whole run", {u"え"}, {KEY_RIGHT}, kRun, kAfterRun, {}},
        {"to a cell's end, then into the next cell",
         {u"甲"},
         {KEY_RIGHT, KEY_RIGHT},
         {u"甲"},
         {u"乙"},
         {"1,1", "1,2"}},
        {"at the last column nothing moves",
         {u"甲"},
         {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT},
         {u"甲"},
         {u"乙"},
         {"1,1", "1,2"}},
        {"down a row: the rectangle of cells",
         {u"甲"},
         {KEY_RIGHT, KEY_RIGHT, KEY_DOWN},
         {u"甲"},
         {u"丁"},
         {"1,1", "1,2", "2,1", "2,2"}},
        {"left at the first cell's start: nothing moves", {u"甲"}, {KEY_LEFT}, {u"甲"}, {u"甲"}, {"1,1"}},
        {"over a table from outside: the whole table", kTable, {KEY_RIGHT}, kTable, kAfterTable, {}},
        {"over a box from outside: past it, not into it", kBox, {KEY_RIGHT}, kBox, {u"く"}, {}},
        {"up onto a table from below: the whole table", {u"そ"}, {KEY_UP}, {u"そ"}, kTable, {}},
        {"down into the all-answers heading: refused",
         {u"最後の行", 0, 0, 4},
         {KEY_DOWN},
         {u"最後の行", 0, 0, 4},
         {u"最後の行", 0, 0, 4},
         {}},
        {"left into the print title: refused", {u"次"}, {KEY_LEFT}, {u"次"}, {u"次"}, {}},
        {"up into the print title: refused", {u"次"}, {KEY_UP}, {u"次"}, {u"次"}, {}},
        {"within one frame: character by character", {u"計"}, {KEY_RIGHT, KEY_RIGHT}, {u"計"}, {u"を"}, {}},
    };
    drawn_sheet& s = *sheets[SAMPLE];
    for (const shift_case& c : cases) {
        start(s, c.from);
        for (int key : c.keys)
            caret_arrow_key(s.ctx, key, 1);
        expect_caret_before(s, s.ctx.anchor_rec, c.anchor, c.name);
        expect_caret_before(s, s.ctx.caret_rec, c.caret, c.name);
        // The vectors are compared in order, so the expected cells must be listed as they lie in
        // the segment array, here row by row.
        EXPECT_EQ(selected_cells(s), c.cells) << c.name;
    }
}

TEST_F(CaretKeys, AnUnshiftedKeyClearsTheSelection) {
    drawn_sheet& s = *sheets[SAMPLE];
    start(s, {u"甲"});
    caret_arrow_key(s.ctx, KEY_RIGHT, 1);
    caret_arrow_key(s.ctx, KEY_RIGHT, 1);
    // Makes sure there is a selection to clear; otherwise the checks below would prove nothing
    // about clearing.
    ASSERT_FALSE(selected_cells(s).empty());
    caret_arrow_key(s.ctx, KEY_RIGHT, 0);
    EXPECT_TRUE(caret_anchor_empty(s.ctx.anchor_rec));
    // Of the marks on 1,1 and 1,2 one remains: the caret now stands behind 乙, and its own cell
    // stays marked although the anchor is empty.
    EXPECT_EQ(selected_cells(s), std::vector<std::string>{"1,2"});
    expect_caret_before(s, s.ctx.caret_rec, {u"乙", 0, 0, 1}, "unshifted");
}

TEST_F(CaretKeys, EnteringABoxNeedsNoAnchorAndABoxAtTheCaret) {
    drawn_sheet& s = *sheets[SAMPLE];
    start(s, kBox);
    caret_pos r;
    // The caret is read from the context and the result goes into r, so the context's caret still
    // stands before the box for the next call.
    ASSERT_EQ(EnterBoxAtCaret(r, s.ctx, CARET_LEFT), 1);
    expect_caret_before(s, r, {u"かき", 0, 0, 2}, "from the end");
    // Anchor and caret are equal here, which shows that an anchor being set is enough to refuse,
    // even when the selection spans nothing.
    s.ctx.anchor_rec = s.ctx.caret_rec;
    caret_pos untouched;
    EXPECT_EQ(EnterBoxAtCaret(untouched, s.ctx, CARET_RIGHT), 0);
    // On a refusal the record isn't written: seg keeps its default of 0.
    EXPECT_EQ(untouched.seg, 0);
    // start empties the anchor again, so this second 0 comes from the place alone: く follows the
    // box, and no box begins there.
    start(s, {u"く"});
    EXPECT_EQ(EnterBoxAtCaret(untouched, s.ctx, CARET_RIGHT), 0);
}

TEST_F(CaretKeys, FixedFramesRefuseSelectionsFromOtherFrames) {
    drawn_sheet& s = *sheets[SAMPLE];
    // The outcome depends on the frames the two records lie in. A cell and the text around its
    // table share a frame and so give 0, and two ordinary problems give 0 although their frames
    // differ.
    struct cross_case {
        sheet_place anchor, caret;
        int crosses;
    };
    const cross_case cases[] = {
        {{u"次"}, {u"数学"}, 1},      // from a problem into the print title
        {{u"最後"}, {u"全解答"}, 1},  // into the all-answers heading
        {{u"数学"}, {u"テスト"}, 0},  // within the print title
        {{u"次"}, {u"二番"}, 0},      // between two problems
        {{u"甲"}, {u"計"}, 0},        // from a cell to its frame's text
    };
    for (const cross_case& c : cases) {
        // Fresh records are filled and passed in, so the check needs no key press and leaves the
        // context's caret and anchor alone.
        caret_pos a, r;
        caret_before_segment(s.ctx, a, place_index(s, c.anchor));
        caret_before_segment(s.ctx, r, place_index(s, c.caret));
        EXPECT_EQ(sel_crosses_fixed_frame(s.ctx, a, r), c.crosses);
    }
    // A right click into a fixed frame puts the caret on its first character.
    caret_pos r;
    const int title = s.find_frame(20);
    ASSERT_EQ(caret_into_fixed_frame(s.ctx, r, title), 1);
    EXPECT_EQ(r.seg, s.find(u"数学"));
    // An index below 1 names no segment and is answered with 0.
    EXPECT_EQ(caret_into_fixed_frame(s.ctx, r, 0), 0);
}

}  // namespace
