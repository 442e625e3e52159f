#include <gtest/gtest.h>

#include "main/table/table_commands_test_support.h"
#include "main/table/table_segments.h"

namespace {

// A command's table, its undo back to the worksheet as it was byte for
// byte, and its redo.
void expect_undo_restores(table_sheet& s, const std::string& before) {
    const std::string after = s.text();
    ASSERT_NE(after, before);
    EXPECT_EQ(s.commands.Undo(), 1);
    EXPECT_EQ(s.text(), before);
    EXPECT_EQ(s.commands.Redo(), 1);
    EXPECT_EQ(s.text(), after);
}

TEST(TableRowColumnCommands, RowsAndColumnsAroundMergedCells) {
    struct row {
        const char* name;
        int r, c;  // the caret cell, 1-based
        void (TableCommands::*command)();
        std::string shape, golden;
    };
    const row rows[] = {
        {"below the master of a two-row merge", 1, 1, &TableCommands::InsertTableRowBelow, "A B C|^ . .|^ E F|G < I",
         "row_below_merge.txt"},
        {"above", 2, 2, &TableCommands::InsertTableRowAbove, "A B C|^ . .|^ E F|G < I", ""},
        {"right of a merged cell", 3, 1, &TableCommands::InsertTableColumnRight, "A B . C|^ E . F|G < . I",
         "column_right_merge.txt"},
        {"left", 1, 2, &TableCommands::InsertTableColumnLeft, "A . B C|^ . E F|G < < I", ""},
        {"deleting a row", 2, 2, &TableCommands::DeleteTableRows, "A B C|G < I", ""},
        {"deleting column 1", 1, 1, &TableCommands::DeleteTableColumns, "B C|E F|. I", "delete_column_1.txt"},
    };
    for (const row& r : rows) {
        table_sheet s({merged_table()});
        const std::string before = s.text();
        s.caret_in(0, r.r, r.c);
        (s.tables.*r.command)();
        EXPECT_EQ(s.shape(), r.shape) << r.name << " " << s.last_shown();
        if (!r.golden.empty()) expect_table_golden(s.table_text(), r.golden);
        expect_undo_restores(s, before);
    }
}

TEST(TableRowColumnCommands, TheCaretGoesToTheCellTheCommandNames) {
    table_sheet s({merged_table()});
    // Column 1 deleted: no cell of column 0 is left, the caret stands
    // before the table.
    s.caret_in(0, 1, 1);
    s.tables.DeleteTableColumns();
    EXPECT_NE(s.text().find("<caret /><table"), std::string::npos);
    // A row above: the caret in the new row's cell.
    s.caret_in(0, 1, 2);
    s.tables.InsertTableRowAbove();
    const std::string t = s.table_text();
    const std::size_t caret = t.find("<caret />");
    ASSERT_NE(caret, std::string::npos);
    EXPECT_LT(caret, t.find("</row>"));
    EXPECT_EQ(s.seg(s.ctx().caret_rec.seg).owner_frame, s.seg(s.in_cell(0, 1, 2)).owner_frame);
}

TEST(TableRowColumnCommands, NewCellsTakeTheBarsFont) {
    table_sheet s({letters_table("ab")});
    s.jfont_box = "ＭＳ ゴシック";
    s.size_box = "12";
    s.caret_in(0, 1, 1);
    s.tables.InsertTableRowBelow();
    EXPECT_NE(s.table_text().find("<font name=\"ＭＳ ゴシック\" size=\"12.00pt\" />"), std::string::npos);
}

TEST(TableRowColumnCommands, TheTablesLimits) {
    // 20 rows: the menus refuse a row insert, the command itself takes one.
    std::string rows20, rows21, cols;
    for (int i = 0; i < 20; ++i) rows20 += std::string(i ? "|" : "") + "ab";
    rows21 = rows20 + "|ab";
    std::string thirty = make_table_template(30, 1, 14.0f, "ＭＳ 明朝", 0);
    thirty.resize(thirty.size() - std::string("<caret />").size());
    table_sheet s({letters_table(rows20), letters_table(rows21), thirty});
    ASSERT_EQ(s.shown.size(), 0u) << s.doc.m_composeMessage;
    s.caret_in(0, 1, 1);
    EXPECT_FALSE(s.tables.OnUpdateInsertRow().enabled);
    EXPECT_TRUE(s.tables.OnUpdateInsertColumn().enabled);
    s.tables.InsertTableRowBelow();
    EXPECT_EQ(s.shown.size(), 0u) << s.last_shown();
    s.caret_in(1, 1, 1);
    s.tables.InsertTableRowBelow();
    EXPECT_EQ(s.last_shown(), "[M0234] 表の高さが最大値を超えるため行を挿入できません。");
    // 30 columns: no column insert from the menu; a range refuses both.
    s.caret_in(2, 1, 1);
    EXPECT_FALSE(s.tables.OnUpdateInsertColumn().enabled);
    s.select_cells(0, 1, 1, 1, 2);
    EXPECT_FALSE(s.tables.OnUpdateDeleteRowColumn().enabled);
    EXPECT_TRUE(s.tables.OnUpdateDeleteRowColumn().grey_delete_popup);
}

// A column goes in when the table with one more character-wide column
// still fits its frame: "左に列を挿入" to the frame's last point, "右に列を挿入"
// with one point to spare.
TEST(TableRowColumnCommands, AColumnTheFrameCannotHoldIsRefused) {
    int32_t frame_points = 0;
    {
        table_sheet probe({letters_table("a")});
        frame_points = GetFrameWidth(probe.ctx(), probe.seg(probe.in_cell(0, 1, 1)).owner_frame) / 100;
        ASSERT_GT(frame_points, 100);
    }
    // One column half a point narrower than the frame less one character.
    const double column_mm = (frame_points - 11) / 2.835;
    struct row {
        void (TableCommands::*command)();
        bool refused;
    };
    for (const row& r : {row{&TableCommands::InsertTableColumnLeft, false}, row{&TableCommands::InsertTableColumnRight, true}}) {
        table_sheet s({letters_table("a", column_mm)});
        const std::string before = s.text();
        s.caret_in(0, 1, 1);
        (s.tables.*r.command)();
        if (r.refused) {
            EXPECT_EQ(s.last_shown(), "[M0233] 表の横幅が最大値を超えるため列を挿入できません。");
            EXPECT_EQ(s.text(), before);
        } else {
            EXPECT_NE(s.last_shown(), "[M0233] 表の横幅が最大値を超えるため列を挿入できません。");
        }
    }
}

TEST(TableRowColumnCommands, TheOnlyRowOfATableOutsideAProblemRemovesTheTable) {
    table_sheet s({letters_table("x")});
    // A title frame of its own holding only a table.
    std::string doc = s.text();
    const std::string title = "<frame type=\"ptheader\" space-before=\"5pt\">" + letters_table("ab") + "</frame>";
    const std::size_t first = doc.find("<frame");
    doc.insert(first, title);
    for (std::size_t at = doc.find("<pend />"); at != std::string::npos; at = doc.find("<pend />")) doc.erase(at, 8);
    ASSERT_EQ(s.doc.SetXmlText(doc), 1);
    ASSERT_EQ(s.doc.Recompose(2, s.style, 0), 0) << s.last_shown();
    s.d.draw();
    s.commands.ClearUndo();
    s.caret_in(0, 1, 1);
    s.tables.DeleteTableRows();
    const std::string title_frame = s.text().substr(s.text().find("<frame type=\"ptheader\""));
    EXPECT_TRUE(title_frame.starts_with("<frame type=\"ptheader\" space-before=\"5pt\" edit-flg=\"1\" >"
                                        "<p text-align=\"right\" space-after=\"20pt\"><font size=\"12pt\" /></p>\r\n</frame>"))
        << title_frame.substr(0, 300);
    EXPECT_EQ(s.last_shown(), "");
    EXPECT_EQ(s.text().find("<pend />"), std::string::npos);
}

}  // namespace
