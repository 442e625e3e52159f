/*
 * Edits small loaded tables and compares what is left with short texts such as "A B C|^ E F|G <
 * I". Most tests hand a list of cases to `run_cases`, which gives each case a fresh model, applies
 * the operation, compares cells and widths, validates the model, and then stores and reloads it.
 * The border test instead makes several changes to one model, so its steps build on each other and
 * their order matters.
 */
#include "main/table/model/table_model.h"

#include <gtest/gtest.h>

#include <functional>

#include "main/table/model/table_shape_test_support.h"

namespace {

// One edit and its expected result. `op` may hold expectations of its own, which is how some cases
// check return values. `shape` must match the text of `table_shape` exactly.
struct op_case {
    const char* name;
    std::string table;
    std::function<void(TableModel&)> op;
    std::string shape;
    // Column widths in millimetres with two decimals, joined by commas. Left empty, the widths are
    // not compared.
    std::string widths = {};
};

// Each operation on a loaded table: the cells and widths it leaves, the
// model's invariants kept, and a table that reads back as the same cells.
void run_cases(const std::vector<op_case>& cases) {
    for (const op_case& c : cases) {
        TableModel m(&kTestCellFont);
        // A failed ASSERT leaves `run_cases`, so the cases after it don't run; the EXPECT checks
        // below let the list go on.
        ASSERT_TRUE(load_table(m, c.table)) << c.name;
        c.op(m);
        EXPECT_EQ(table_shape(m), c.shape) << c.name;
        if (!c.widths.empty()) {
            EXPECT_EQ(table_widths(m), c.widths) << c.name;
        }
        EXPECT_TRUE(valid(m)) << c.name;
        std::u16string out;
        m.Store(out);
        TableModel again(&kTestCellFont);
        const std::size_t table = out.find(u"<table");
        // Without a stored table there is nothing to read back, and the loop goes on with the next
        // case.
        if (table == std::u16string::npos) continue;
        // Puts the mark at the start of the first cell's paragraph, where `load_table` has it by
        // default. The search begins at the table, so a paragraph before it can't receive the
        // mark.
        out.insert(out.find(u'>', out.find(u"<para", table)) + 1, u"<rep-s />");
        ASSERT_EQ(again.Load(out), 0) << c.name;
        EXPECT_EQ(table_shape(again), table_shape(m)) << c.name;
    }
}

// A merge grows only when the new row falls inside it: below row 0 the cell "A" covers three rows,
// below row 1 its merge has ended and the new row is free. Deleting the master's row drops its
// text, and the row left below starts with an empty cell. Inserting outside the table returns 0,
// otherwise the new row count.
TEST(TableOperations, RowsGrowAndShrinkWithTheMerges) {
    const std::string merged = merged_table();
    run_cases({
        {"below the master of a two-row merge", merged, [](TableModel& m) { EXPECT_EQ(m.InsertRowBelow(0), 4); },
         "A B C|^ . .|^ E F|G < I"},
        {"below the merge's last row", merged, [](TableModel& m) { m.InsertRowBelow(1); }, "A B C|^ E F|. . .|G < I"},
        {"below a row of a horizontal merge", merged, [](TableModel& m) { m.InsertRowBelow(2); },
         "A B C|^ E F|G < I|. < ."},
        {"above the first row", merged, [](TableModel& m) { m.InsertRowAbove(0); }, ". . .|A B C|^ E F|G < I"},
        {"above a covered row", merged, [](TableModel& m) { m.InsertRowAbove(1); }, "A B C|^ . .|^ E F|G < I"},
        {"a row outside the table", merged, [](TableModel& m) { EXPECT_EQ(m.InsertRowBelow(3), 0); },
         "A B C|^ E F|G < I"},
        {"deleting the master's row", merged, [](TableModel& m) { EXPECT_EQ(m.DeleteRow(0), 2); }, ". E F|G < I"},
        {"deleting a covered row", merged, [](TableModel& m) { m.DeleteRow(1); }, "A B C|G < I"},
        {"deleting a merged row", merged, [](TableModel& m) { m.DeleteRow(2); }, "A B C|^ E F"},
    });
}

// The arguments are column, row and width. Width 0 takes the width of the cell named: "G" covers
// two columns of 10 mm, so the new column gets 20. A width of 1 stays 1.00 behind the last column
// but becomes 3.00 between columns.
TEST(TableOperations, ColumnsGoBehindAMergedCell) {
    const std::string merged = merged_table();
    run_cases({
        {"right of a two-column cell", merged, [](TableModel& m) { m.InsertColumnRight(0, 2, 0); },
         "A B . C|^ E . F|G < . I", "10.00,10.00,20.00,10.00"},
        {"right of a two-row cell", merged, [](TableModel& m) { m.InsertColumnRight(0, 0, 5); },
         "A . B C|^ ^ E F|G < < I", "10.00,5.00,10.00,10.00"},
        {"right of the last column, narrow", merged, [](TableModel& m) { m.InsertColumnRight(2, 0, 1); },
         "A B C .|^ E F .|G < I .", "10.00,10.00,10.00,1.00"},
        {"left of a column a merge crosses", merged, [](TableModel& m) { m.InsertColumnLeft(1, 0, 1); },
         "A . B C|^ . E F|G < < I", "10.00,3.00,10.00,10.00"},
        {"deleting the first column", merged, [](TableModel& m) { m.DeleteColumn(0); }, "B C|E F|. I",
         "10.00,10.00"},
        {"deleting a column a merge crosses", merged, [](TableModel& m) { m.DeleteColumn(1); }, "A C|^ F|G I",
         "10.00,10.00"},
    });
}

// Texts are joined down each column, then across: "ab" over "de" gives "adbe". Unmerging keeps the
// whole text in the first cell and leaves the others empty.
TEST(TableOperations, MergingJoinsTheTexts) {
    run_cases({
        {"two by two", letters_table("abc|def|ghi"), [](TableModel& m) { m.MergeCells(0, 0, 1, 1); },
         "adbe < c|^ ^ f|g h i"},
        {"empty cells give no text", letters_table("a.|bc"), [](TableModel& m) { m.MergeCells(0, 0, 1, 1); },
         "abc <|^ ^"},
        // The range grows over the two-row cell its first corner masters.
        {"over a wider merge", merged_table(), [](TableModel& m) { m.MergeCells(0, 0, 1, 0); }, "ABE < C|^ ^ F|G < I"},
        {"a merged cell again with its right neighbour", merged_table(),
         [](TableModel& m) { m.MergeCells(0, 2, 2, 2); }, "A B C|^ E F|GI < <"},
        {"unmerging a merge of two rows", merged_table(), [](TableModel& m) { m.UnmergeCell(0, 0); },
         "A B C|. E F|G < I"},
        {"unmerging a merge of two columns", merged_table(), [](TableModel& m) { m.UnmergeCell(0, 2); },
         "A B C|^ E F|G . I"},
        {"unmerging a block", letters_table("abc|def"),
         [](TableModel& m) {
             m.MergeCells(0, 0, 1, 1);
             m.UnmergeCell(0, 0);
         },
         "adbe . c|. . f"},
    });
}

TEST(TableOperations, SplittingIntoColumnsAndRows) {
    // "X" covers all three columns of the first row; `letters_table` makes plain cells only, so
    // this table is put together by hand.
    const std::string spanning = model_head(3) + "<row>" + model_entry("namest=\"1\" nameend=\"3\" ", "X") +
                                 "</row><row>" + model_entry("colname=\"1\" ", "a") + model_entry("colname=\"2\" ", "b") +
                                 model_entry("colname=\"3\" ", "c") + "</row>" + kModelTail;
    run_cases({
        {"30 mm in three", letters_table("a|b", 30), [](TableModel& m) { m.SplitCell(3, 0, 0); }, "a . .|b < <",
         "10.00,10.00,10.00"},
        // Each cut part is raised to 3 mm, the rest taken from the unraised
        // part: the table grows by 2 mm.
        {"6 mm in three", letters_table("a", 6), [](TableModel& m) { m.SplitCell(3, 0, 0); }, "a . .",
         "3.00,3.00,2.00"},
        {"a cell over three equal columns in three", spanning, [](TableModel& m) { m.SplitCell(3, 0, 0); },
         "X . .|a b c", "10.00,10.00,10.00"},
        {"two rows", letters_table("ab|cd"), [](TableModel& m) { m.SplitCellRows(2, 1, 0); }, "a b|^ .|c d"},
        {"the rows of a merge first", merged_table(), [](TableModel& m) { m.SplitCellRows(2, 0, 0); },
         "A B C|. E F|G < I"},
        {"a grid of two by two", letters_table("ab|cd", 20), [](TableModel& m) { m.SplitCellGrid(0, 2, 0, 2); },
         "a . b|. . ^|c < d", "10.00,10.00,20.00"},
        {"one by one changes nothing", merged_table(), [](TableModel& m) { m.SplitCellGrid(0, 1, 0, 1); },
         "A B C|^ E F|G < I", "10.00,10.00,10.00"},
    });
}

// `MoveCellEdge` takes the row first, while `SetCellWidth` and `ResizeCell` take the column first.
// Moving an edge by 4 turns 10 and 10 into 14 and 6; moving it by 50 leaves the neighbour at 0.10,
// so the table grows.
TEST(TableOperations, WidthsAndBoundaries) {
    run_cases({
        {"a boundary moved for every row", letters_table("ab|cd"), [](TableModel& m) { m.MoveCellEdge(0, 0, 4); },
         "a b|c d", "14.00,6.00"},
        {"no column narrower than 0.1 mm", letters_table("ab"), [](TableModel& m) { m.MoveCellEdge(0, 0, 50); },
         "a b", "60.00,0.10"},
        {"the table's left edge", letters_table("ab"), [](TableModel& m) { m.MoveCellEdge(0, -1, -3); }, "a b",
         "13.00,10.00"},
        {"a merged cell scales its columns", merged_table(), [](TableModel& m) { EXPECT_EQ(m.SetCellWidth(0, 2, 30), 30); },
         "A B C|^ E F|G < I", "15.00,15.00,10.00"},
        // The edge of a merged cell moves into its own columns: the row
        // below keeps its boundaries, a column is split for the new edge.
        {"a merged cell narrowed past its last column", merged_table(),
         [](TableModel& m) { m.MoveCellEdge(2, 0, -15); }, "A < B C|^ ^ E F|G I < <", "5.00,5.00,10.00,10.00"},
        {"no right neighbour: the cell takes the width", letters_table("ab"),
         [](TableModel& m) { m.ResizeCell(1, 0, 5); }, "a b", "10.00,15.00"},
    });
}

// The border text lists top, right, bottom and left, then three more entries. `cell` takes the row
// first.
TEST(TableOperations, Borders) {
    TableModel m(&kTestCellFont);
    ASSERT_TRUE(load_table(m, letters_table("abc|def|ghi")));
    m.SetOuterBorders(2, 3, 4, 6);
    EXPECT_EQ(m.cell(0, 0)->GetBorderText(), u"double,thin,thin,thick,none,none,none");
    EXPECT_EQ(m.cell(2, 2)->GetBorderText(), u"thin,dotted,dashed,thin,none,none,none");
    EXPECT_EQ(m.cell(1, 1)->GetBorderText(), u"thin,thin,thin,thin,none,none,none");

    // A border of 0 reads "none", while -1 leaves the side as it was: left and right stay thin.
    // The cells above and below change their facing sides too.
    m.SetRowBorders(0, 1, 0, -1, 0, -1);
    EXPECT_EQ(m.cell(1, 1)->GetBorderText(), u"none,thin,none,thin,none,none,none");
    EXPECT_EQ(m.cell(0, 1)->borders[BORDER_BOTTOM], 0);
    EXPECT_EQ(m.cell(2, 1)->borders[BORDER_TOP], 0);
    EXPECT_EQ(m.cell(1, 1)->rowsepTop, 0);

    // The left side of the last column becomes 4, and so does the right side of the cell before
    // it, since both describe one edge.
    m.SetColumnBorders(0, 2, -1, 6, -1, 4);
    EXPECT_EQ(m.cell(1, 2)->borders[BORDER_LEFT], 4);
    EXPECT_EQ(m.cell(1, 1)->borders[BORDER_RIGHT], 4);
    EXPECT_EQ(m.cell(0, 2)->borders[BORDER_RIGHT], 6);

    // One value for each entry of the border text, in the same order.
    const int32_t seven[BORDER_COUNT] = {2, 2, 2, 2, 1, 1, -1};
    m.SetCellBorders(1, 1, seven);
    EXPECT_EQ(m.cell(1, 1)->GetBorderText(), u"thick,thick,thick,thick,thin,thin,none");
    EXPECT_EQ(m.cell(0, 1)->borders[BORDER_BOTTOM], 2);
    EXPECT_EQ(m.cell(1, 0)->borders[BORDER_RIGHT], 2);
    EXPECT_TRUE(valid(m));
}

}  // namespace
