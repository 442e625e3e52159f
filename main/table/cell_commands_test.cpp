#include <gtest/gtest.h>

#include "main/table/table_commands_test_support.h"

namespace {

TEST(TableCellCommands, MergingTwoByTwoJoinsTheTexts) {
    table_sheet s({letters_table("abc|def|ghi")});
    const std::string before = s.text();
    s.select_cells(0, 1, 1, 2, 2);
    EXPECT_TRUE(s.tables.OnUpdateMergeCells().enabled);
    s.tables.MergeTableCells();
    EXPECT_EQ(s.shape(), "adbe < c|^ ^ f|g h i") << s.last_shown();
    expect_table_golden(s.table_text(), "merge_2x2.txt");
    EXPECT_EQ(s.commands.Undo(), 1);
    EXPECT_EQ(s.text(), before);
}

TEST(TableCellCommands, ASelectionWithAGapCannotBeMerged) {
    table_sheet s({letters_table("abc|def")});
    // Cells (1, 1) and (1, 3) of one row, marked as the selection leaves
    // them.
    s.select_cells(0, 1, 1, 1, 1);
    s.ctx().segs[std::size_t(s.cell(0, 1, 3))].cell_selected = 1;
    s.ctx().marked_cells_last = std::max(s.ctx().marked_cells_last, s.cell(0, 1, 3));
    EXPECT_EQ(s.tables.HasCellSelectionGap(s.cell(0, 1, 1)), 1);
    // (1, 1), (1, 2) with (2, 1): none.
    s.select_cells(0, 1, 1, 1, 2);
    s.ctx().segs[std::size_t(s.cell(0, 2, 1))].cell_selected = 1;
    s.ctx().marked_cells_last = std::max(s.ctx().marked_cells_last, s.cell(0, 2, 1));
    EXPECT_EQ(s.tables.HasCellSelectionGap(s.cell(0, 1, 1)), 0);
}

TEST(TableCellCommands, SplittingIntoColumnsAndRows) {
    struct row {
        const char* name;
        std::string table;
        int columns, rows;
        std::string shape, widths, message;
    };
    std::string wide(29, 'a');
    std::string tall;
    for (int i = 0; i < 20; ++i) tall += std::string(i ? "|" : "") + "a";
    const row rows[] = {
        {"30 mm in three", letters_table("a", 30), 3, 1, "a . .", "10.00,10.00,10.00", ""},
        // Its 2 mm part cannot hold the cell's paragraph: the composer
        // refuses the table, the worksheet stays as it was.
        {"6 mm in three", letters_table("a", 6), 3, 1, "", "", "[M0348] セルの分割処理後の組版処理に失敗しました。"},
        {"two by two", letters_table("ab", 20), 2, 2, "a . b|. . ^", "10.00,10.00,20.00", ""},
        {"29 columns and 3 more", letters_table(wide, 5), 3, 1, "", "",
         "[M0358] 指定された列を作成することができません。列数を減らしてください。"},
        {"20 rows and 2 more", letters_table(tall), 1, 2, "", "", "[M0234] 表の高さが最大値を超えるため行を挿入できません。"},
    };
    for (const row& r : rows) {
        table_sheet s({r.table});
        ASSERT_TRUE(s.shown.empty()) << r.name << " " << s.doc.m_composeMessage;
        const std::string before = s.text();
        s.split_columns = r.columns;
        s.split_rows = r.rows;
        s.caret_in(0, 1, 1);
        s.tables.SplitTableCell();
        if (!r.message.empty()) {
            EXPECT_EQ(s.last_shown(), r.message) << r.name;
            EXPECT_EQ(s.text(), before) << r.name;
            continue;
        }
        TableModel m;
        std::string t = s.table_text();
        t.insert(t.find('>', t.find("<para")) + 1, "<rep-s />");
        ASSERT_EQ(m.Load(to_wide(t)), 0) << r.name;
        EXPECT_EQ(table_shape(m), r.shape) << r.name;
        EXPECT_EQ(table_widths(m), r.widths) << r.name;
    }
}

TEST(TableCellCommands, ACancelledSplitChangesNothingAndOneByOneStillFilesAStep) {
    table_sheet s({letters_table("ab")});
    const std::string before = s.text();
    s.caret_in(0, 1, 1);
    s.split_ok = false;
    s.tables.SplitTableCell();
    EXPECT_EQ(s.text(), before);
    EXPECT_FALSE(s.commands.CanUndo());
    s.split_ok = true;
    s.split_columns = s.split_rows = 1;
    s.tables.SplitTableCell();
    EXPECT_EQ(s.shape(), "a b");
    EXPECT_TRUE(s.commands.CanUndo());
}

TEST(TableCellCommands, UnmergingACell) {
    table_sheet s({merged_table()});
    s.caret_in(0, 1, 1);
    EXPECT_TRUE(s.tables.OnUpdateUnmergeCells().enabled);
    s.tables.UnmergeTableCells();
    EXPECT_EQ(s.shape(), "A B C|. E F|G < I");
    s.caret_in(0, 1, 2);
    EXPECT_FALSE(s.tables.OnUpdateUnmergeCells().enabled);
    const std::string before = s.shape();
    s.tables.UnmergeTableCells();
    EXPECT_EQ(s.shape(), before);
}

TEST(TableCellCommands, ThePropertiesGetTheCaretCellTheTopLeftCellAndTheFrame) {
    table_sheet s({merged_table()});
    s.caret_in(0, 2, 3);
    int rows_seen = 0;
    s.on_properties = [&](const table_property_request& r, int) { rows_seen = r.table ? r.table->GetRowCount() : 0; };
    s.tables.ShowTableProperties(-1);
    EXPECT_EQ(s.last_preset, -1);
    EXPECT_EQ(rows_seen, 3);
    EXPECT_EQ(s.last_request.caret_cell.cell.row_no, 2);
    EXPECT_EQ(s.last_request.caret_cell.cell.col_no, 3);
    EXPECT_EQ(s.last_request.top_left.cell.row_no, 1);
    EXPECT_EQ(s.last_request.top_left.cell.col_no, 1);
    EXPECT_GT(s.last_request.frame_width, 100);
    EXPECT_TRUE(s.tables.OnUpdateTableProperties().enabled);
    s.select_cells(0, 1, 2, 2, 3);
    EXPECT_FALSE(s.tables.OnUpdateTableProperties().enabled);
}

}  // namespace
