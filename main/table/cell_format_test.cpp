// The table mode of the Edit menu and the formatting bars: whole cells cut,
// copied, emptied and formatted, each one undo step.
#include <gtest/gtest.h>

#include "main/table/table_commands_test_support.h"

namespace {

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

std::string without_caret(std::string text) {
    for (std::size_t at = text.find("<caret />"); at != std::string::npos; at = text.find("<caret />"))
        text.erase(at, 9);
    return text;
}

TEST(TableCellClipboard, CopyingPutsTheCellsThatShowSomethingOnTheClipboard) {
    table_sheet s({letters_table("a.|bc")});
    const std::string before = s.text();
    s.select_cells(0, 1, 1, 2, 2);
    EXPECT_EQ(s.tables.CopyTableCells(), 1);
    ASSERT_EQ(s.fragments.size(), 1u);
    const std::string& f = s.fragments.front();
    EXPECT_EQ(cells_text(f), "abc");
    EXPECT_EQ(count(f, "<p "), 3u);
    EXPECT_EQ(f.find("<para"), std::string::npos);
    // The table is stored again unchanged: one undo step, back to the text.
    EXPECT_TRUE(s.commands.CanUndo());
    EXPECT_EQ(s.shape(), "a .|b c");
    EXPECT_EQ(s.commands.Undo(), 1);
    EXPECT_EQ(s.text(), before);
}

TEST(TableCellClipboard, CutAndClearEmptyTheCells) {
    table_sheet s({letters_table("ab|cd")});
    s.select_cells(0, 1, 1, 1, 2);
    EXPECT_EQ(s.tables.CutTableCells(), 1);
    EXPECT_EQ(cells_text(s.fragments.back()), "ab");
    EXPECT_EQ(s.shape(), ". .|c d");
    // Clear takes the bar's font for the emptied cells.
    s.jfont_box = "ＭＳ ゴシック";
    s.size_box = "14";
    s.select_cells(0, 2, 1, 2, 2);
    EXPECT_EQ(s.tables.ClearTableCells(), 1);
    EXPECT_EQ(s.shape(), ". .|. .");
    EXPECT_EQ(count(s.table_text(), "<font name=\"ＭＳ ゴシック\" size=\"14.00pt\" />"), 2u);
    EXPECT_EQ(s.fragments.size(), 1u);
}

TEST(TableCellFormat, BoldGoesOnOverTheCellsThenOff) {
    table_sheet s({letters_table("ab|cd")});
    s.select_cells(0, 1, 1, 2, 2);
    s.tables.ApplyCellCharStyle(0, 0);
    EXPECT_EQ(count(s.table_text(), "<bold-s />"), 4u) << s.last_shown();
    s.select_cells(0, 1, 1, 2, 2);
    s.tables.ApplyCellCharStyle(0, 0);
    EXPECT_EQ(count(s.table_text(), "bold-"), 0u);
    // An underline kind writes its name.
    s.select_cells(0, 1, 1, 1, 1);
    s.tables.ApplyCellCharStyle(1, 4);
    EXPECT_NE(s.table_text().find("<ul-s frame=\"wavedash\"/>a<ul-e />"), std::string::npos);
}

TEST(TableCellFormat, AlignmentsIndentsAndFonts) {
    table_sheet s({letters_table("ab|cd")});
    s.select_cells(0, 1, 1, 2, 2);
    const std::string before = s.table_text();
    // Bottom alignment changes only the entries' valign (and the caret
    // goes into the first cell).
    s.tables.ApplyCellVerticalAlign(14);
    std::string bottom = without_caret(s.table_text());
    EXPECT_EQ(count(bottom, " valign=\"bottom\""), 4u);
    for (std::size_t at = bottom.find(" valign=\"bottom\""); at != std::string::npos; at = bottom.find(" valign=\"bottom\""))
        bottom.replace(at, 16, " valign=\"top\"");
    EXPECT_EQ(bottom, before);

    s.select_cells(0, 1, 1, 2, 2);
    s.tables.ApplyCellParagraphAlign(6);
    EXPECT_EQ(count(s.table_text(), "text-align=\"center\""), 4u);

    // Indent down from 0 changes nothing; up and down again gives 0.00em.
    s.select_cells(0, 1, 1, 1, 1);
    const std::string flat = s.table_text();
    s.tables.StepCellIndent(2);
    EXPECT_EQ(s.table_text(), flat);
    s.select_cells(0, 1, 1, 1, 1);
    s.tables.StepCellIndent(1);
    EXPECT_NE(s.table_text().find("margin-left=\"0.50em\""), std::string::npos);
    s.select_cells(0, 1, 1, 1, 1);
    s.tables.StepCellSpacing1(1);
    EXPECT_NE(s.table_text().find("space-before=\"0.50\""), std::string::npos);

    // A size of 12 pt writes "12.0"; a Latin font leaves Japanese font tags.
    s.size_box = "12";
    s.select_cells(0, 2, 1, 2, 2);
    s.tables.ApplyCellFontAttribute(3);
    EXPECT_EQ(count(s.table_text(), "size=\"12.0\""), 2u);
    s.latin_box = "Kelda Roman";
    s.select_cells(0, 2, 1, 2, 2);
    s.tables.ApplyCellFontAttribute(2);
    EXPECT_EQ(count(s.table_text(), "name=\"Kelda Roman\""), 0u);
}

}  // namespace
