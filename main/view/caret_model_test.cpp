/*
 * Composes one small worksheet and checks how caret records turn into selection ranges, and what
 * the queries on a selection or on one segment answer. The sheet is built once and shared by the
 * tests of the suite, so a test that changes a segment has to put it back. Places are named by
 * text and kind, and the fixture's two helpers turn them into caret records or segment indices.
 * The table-driven tests print the case's name with each failure.
 */
#include "main/view/caret_model.h"

#include <gtest/gtest.h>

#include <memory>

#include "main/compose/char_array.h"
#include "main/view/view_state.h"
#include "tests/support/caret_sheets.h"

namespace {

// A problem with a number, an underline, a centred line, raised and
// lowered characters, a boxed text and a table.
std::vector<std::string> model_blocks() {
    // A test names a place by its character, so a character used twice here changes what a lookup
    // finds. "1" already stands in the problem number, and the lowered one has to be asked for as
    // the second.
    return {title_frame("選択の確認"),
            "<frame type=\"mondai\" mondai-id=\"" + sample_problem_id(1) +
                "\" show=\"1\">\r\n"
                "<p>" +
                caret_number_run(1) +
                "あい<ul-s />うえ<ul-e />お</p>\r\n"
                "<p text-align=\"center\">中央の行</p>\r\n"
                "<p>x<superscript-s />2<superscript-e />+y<subscript-s />1<subscript-e /></p>\r\n"
                "<p><kakomi frame=\"thin\">かき</kakomi>く</p>\r\n"
                "<p>" +
                caret_table() + "</p>\r\n<p>そ</p>\r\n</frame>"};
}

struct CaretModel : ::testing::Test {
    // Static because the test framework makes a new fixture object for each test, while the sheet
    // is to be composed only once.
    static std::unique_ptr<drawn_sheet> sheet;

    static void SetUpTestSuite() {
        sheet = std::make_unique<drawn_sheet>();
        sheet->build(model_blocks());
    }
    // Frees the sheet after the suite's last test, not at program exit.
    static void TearDownTestSuite() { sheet.reset(); }

    // An end of the selection before the segment named; an empty text and
    // kind names the empty anchor.
    static caret_pos end_at(const sheet_place& p) {
        // Both members are tested: kTable has an empty text too, but its kind is set, so it goes
        // on to the lookup.
        if (p.text.empty() && p.kind == 0) return caret_pos{};
        return caret_before_place(*sheet, p);
    }
    static int index_of(const sheet_place& p) {
        // A range holds -1 where it has no segment at an end, so an expected kNone compares
        // directly with it.
        return p.text.empty() && p.kind == 0 ? -1 : place_index(*sheet, p);
    }
};

std::unique_ptr<drawn_sheet> CaretModel::sheet;

const sheet_place kNone{};
// The two differ only in the last member; 1 there asks for the place after the named segment.
const sheet_place kTable{u"", 0, FSEG_TABLE}, kAfterTable{u"", 0, FSEG_TABLE, 1};

TEST_F(CaretModel, SelectionsInDocumentOrder) {
    // Expected ends are given as places, not as indices, so that a change to the sheet's blocks
    // does not renumber the table.
    struct selection_case {
        const char* name;
        sheet_place anchor, caret;
        sheet_place first;
        int first_side;
        sheet_place last;
        int last_side;
    };
    // An end is a place between characters, while a range names the segments it covers. From
    // before "あ" to before "お" the last segment is therefore "え", on side 2.
    const selection_case cases[] = {
        {"no anchor: the caret's segment alone", kNone, {u"い"}, {u"い"}, 1, kNone, 2},
        {"anchor and caret at one place: no selection", {u"い"}, {u"い"}, {u"い"}, 1, kNone, 2},
        {"within a line", {u"あ"}, {u"お"}, {u"あ"}, 1, {u"え"}, 2},
        {"the caret before the anchor: the same range", {u"お"}, {u"あ"}, {u"あ"}, 1, {u"え"}, 2},
        // The paragraph mark is not drawn and has no width: the end at the
        // line's end stops at the last character.
        {"to a line's end with paragraph marks hidden", {u"あ"}, {u"お", 0, 0, 1}, {u"あ"}, 1, {u"お"}, 2},
        {"across lines", {u"い"}, {u"央"}, {u"い"}, 1, {u"中"}, 2},
        {"a table from before to after it", kTable, kAfterTable, kTable, 1, kTable, 2},
    };
    for (const selection_case& c : cases) {
        const selection_range sel = NormalizeSelection(end_at(c.anchor), end_at(c.caret), sheet->ctx);
        EXPECT_EQ(sel.first_index, index_of(c.first)) << c.name;
        EXPECT_EQ(sel.first_side, c.first_side) << c.name;
        EXPECT_EQ(sel.last_index, index_of(c.last)) << c.name;
        EXPECT_EQ(sel.last_side, c.last_side) << c.name;
    }
    // Both ends point into the shared sheet while the context is a default one, and the range
    // comes back without a first segment.
    EXPECT_EQ(NormalizeSelection(end_at({u"あ"}), end_at({u"い"}), fcmini_ctx{}).first_index, -1);
}

TEST_F(CaretModel, ATableSetApartIsSelectedAsOneUnit) {
    // The composer sets apart pictures and parts only; a table that the
    // selection takes as one unit is marked so by hand here.
    fseg& table = sheet->at(sheet->find_kind(FSEG_TABLE));
    int index = 0;
    // The same ends before the mark is set: a table that is not set apart is no single unit, even
    // when it is all that is selected.
    ASSERT_EQ(IsSingleTableSelection(end_at(kTable), end_at(kAfterTable), sheet->ctx, index), 0);
    // The reference reaches into the shared sheet, so the mark is seen through sheet->ctx at once.
    table.line_obj_attr = 2;
    // The ends are swapped here, since their order must not matter.
    EXPECT_EQ(IsSingleTableSelection(end_at(kAfterTable), end_at(kTable), sheet->ctx, index), 1);
    EXPECT_EQ(index, sheet->find_kind(FSEG_TABLE));
    const selection_range sel = NormalizeSelection(end_at(kTable), end_at(kAfterTable), sheet->ctx);
    EXPECT_EQ(sel.first_index, index);
    EXPECT_EQ(sel.last_index, index);
    // Both ends stand on side 1 of the one segment; the unmarked table in the test above ends on
    // side 2.
    EXPECT_EQ(sel.first_side, 1);
    EXPECT_EQ(sel.last_side, 1);
    // More than the table: not a single table.
    EXPECT_EQ(IsSingleTableSelection(end_at(kTable), end_at({u"そ", 0, 0, 1}), sheet->ctx, index), 0);
    // Puts the shared sheet back; a mark left behind would change the plain table case in
    // whichever test runs later.
    table.line_obj_attr = 0;
}

TEST_F(CaretModel, TypedTextReplacesTheSelection) {
    const caret_pos after_a = end_at({u"い"});  // after "あ", drawn where "い" begins
    // The same drawn point as after_a, but recorded on side 1 of "い": only the segment and the
    // side are replaced.
    caret_pos before_i = after_a;
    before_i.seg = place_index(*sheet, {u"い"});
    before_i.side = 1;
    struct typed_case {
        const char* name;
        caret_pos a, b;
        int split;
        int first, first_side, last, last_side;
    };
    const int a = place_index(*sheet, {u"あ"}), i = place_index(*sheet, {u"い"});
    const int e = place_index(*sheet, {u"え"});
    // An empty range has its first index after its last: "い" on side 1 up to "あ" on side 2. With
    // no anchor the last index is -1.
    const typed_case cases[] = {
        {"a split caret selects the segment between its halves", after_a, before_i, 1, a, 1, a, 2},
        {"without the split: nothing between the ends", after_a, before_i, 0, i, 1, a, 2},
        {"no anchor: before the caret's stop", caret_pos{}, end_at({u"い"}), 0, i, 1, -1, 2},
        {"a range: its first stop to the stop before the end", end_at({u"い"}), end_at({u"お"}), 0, i, 1, e,
         2},
    };
    for (const typed_case& c : cases) {
        const selection_range sel = NormalizeTypedSelection(c.a, c.b, c.split, sheet->ctx);
        EXPECT_EQ(sel.first_index, c.first) << c.name;
        EXPECT_EQ(sel.first_side, c.first_side) << c.name;
        EXPECT_EQ(sel.last_index, c.last) << c.name;
        EXPECT_EQ(sel.last_side, c.last_side) << c.name;
    }
}

TEST_F(CaretModel, SegmentsAtTheSelection) {
    const fcmini_ctx& ctx = sheet->ctx;
    // Finds the first occurrence of the text; a later one needs place_index with its number. No
    // capture is needed, as the sheet is static.
    auto at = [](const char16_t* text) { return place_index(*sheet, {text}); };
    // Underlined "うえ": the rule reaches to the left edge of "お".
    EXPECT_EQ(IsCharUnderRule(ctx, at(u"う"), 2), 1);
    EXPECT_EQ(IsCharUnderRule(ctx, at(u"あ"), 1), 0);
    EXPECT_EQ(IsCharUnderRule(ctx, at(u"お"), 1), 1);
    EXPECT_EQ(IsCharUnderRule(ctx, at(u"お"), 2), 0);

    EXPECT_EQ(GetLineAlign(ctx, at(u"央")), ALIGN_CENTER);
    EXPECT_NE(GetLineAlign(ctx, at(u"あ")), ALIGN_CENTER);
    EXPECT_EQ(GetLineAlign(ctx, 0), 0);

    // 1 stands for raised, 2 for lowered and 0 for the ordinary line. A line's end and a table
    // give 0 as well.
    EXPECT_EQ(GetVerticalPosition(ctx, at(u"2")), 1);
    EXPECT_EQ(GetVerticalPosition(ctx, place_index(*sheet, {u"1", 1})), 2);  // not the number's "1"
    EXPECT_EQ(GetVerticalPosition(ctx, at(u"x")), 0);
    EXPECT_EQ(GetVerticalPosition(ctx, sheet->line_end(at(u"x"))), 0);
    EXPECT_EQ(GetVerticalPosition(ctx, sheet->find_kind(FSEG_TABLE)), 0);

    // The problem number's marks and the TAB behind them.
    EXPECT_EQ(IsOverlaySegment(at(u"【"), ctx), 1);
    EXPECT_EQ(IsOverlaySegment(at(u"あ"), ctx), 0);
    // A failed lookup's -1 is answered with 0.
    EXPECT_EQ(IsOverlaySegment(-1, ctx), 0);
}

TEST_F(CaretModel, SelectionPredicates) {
    const sheet_place box{u"", 0, FSEG_BOX};
    // holds_box and cell_state use 0 for yes and -1 for no. The cell state is 0 only in the cases
    // where both ends lie in cells, be it the same cell or two.
    struct predicate_case {
        const char* name;
        sheet_place anchor, caret;
        int holds_box, cell_state;
        bool nested_head;
    };
    const predicate_case cases[] = {
        {"a line without the box", {u"あ"}, {u"お"}, -1, -1, false},
        {"over the boxed text", {u"y"}, {u"く"}, 0, -1, false},
        {"the caret at the box alone", kNone, box, 0, -1, false},
        {"inside one cell", {u"甲"}, {u"甲", 0, 0, 1}, -1, 0, false},
        {"from one cell into another", {u"甲"}, {u"丁"}, -1, 0, false},
        // In array order the table's content comes before its frame's text.
        {"from a cell to the frame's text", {u"甲"}, {u"そ"}, 0, -1, false},
        {"inside the box's text", {u"か"}, {u"き"}, -1, -1, true},
    };
    const fcmini_ctx& ctx = sheet->ctx;
    for (const predicate_case& c : cases) {
        const caret_pos a = end_at(c.anchor), b = end_at(c.caret);
        EXPECT_EQ(SelectionContainsKind(ctx, FSEG_BOX, a, b), c.holds_box) << c.name;
        EXPECT_EQ(GetSelectionCellState(ctx, a, b), c.cell_state) << c.name;
        // The head is the segment that opens a nested layout. Its object_index leads back to the
        // box that owns the layout, which is how an end inside can be moved out to the box.
        const int head = GetSelectionNestedHead(ctx, a, b);
        if (c.nested_head) {
            ASSERT_GT(head, 0) << c.name;
            EXPECT_EQ(sheet->seg(head).kind, FSEG_NEST) << c.name;
            EXPECT_EQ(sheet->seg(head).nest.object_index, sheet->find_kind(FSEG_BOX)) << c.name;
        } else {
            EXPECT_EQ(head, -1) << c.name;
        }
    }
}

}  // namespace
