// The class grid's edit box: a digit, Escape, ten characters, the growing
// last row, Tab.
#include "editors/plexa/ui/statistics_pages_test_support.h"

namespace {

TEST_F(StatisticsPages, TheClassGridEditsItsCellsInPlace) {
    ZvClassIntervalGrid grid(container.get());
    zv_setup_class_table(grid, kZvClassColumnWidths, kZvClassAlignments, kZvClassHeadingAlignments);
    grid.SetColumnKinds({1, 0, 1, 1});
    grid.SetGrow(true);
    int edits = 0;
    grid.edited = [&] { ++edits; };
    grid.resize(280, 200);
    grid.show();
    grid.SetRows(3);
    grid.SetTextMatrix(1, 0, "7");
    grid.SetRow(1);
    grid.SetCol(0);
    grid.setFocus();
    // A digit opens the box with it; Escape leaves the cell as it was.
    QTest::keyClick(&grid, Qt::Key_5);
    QApplication::processEvents();
    ASSERT_TRUE(grid.Editing());
    EXPECT_EQ(grid.EditBox()->text(), "5");
    EXPECT_FALSE(grid.EditBox()->testAttribute(Qt::WA_InputMethodEnabled));
    QTest::keyClick(grid.EditBox(), Qt::Key_Escape);
    EXPECT_FALSE(grid.Editing());
    EXPECT_EQ(grid.GetTextMatrix(1, 0), "7");
    // At most ten characters.
    QTest::keyClick(&grid, Qt::Key_F2);
    QTest::keyClicks(grid.EditBox(), "123456789012");
    EXPECT_EQ(grid.EditBox()->text().size(), 10);
    QTest::keyClick(grid.EditBox(), Qt::Key_Escape);
    // A committed text in the last row grows the table; an empty one not.
    grid.SetRow(2);
    grid.SetCol(2);
    QTest::keyClick(&grid, Qt::Key_Return);
    ASSERT_TRUE(grid.Editing());
    grid.EditBox()->setText("20");
    QTest::keyClick(grid.EditBox(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(grid.GetRows(), 4);
    EXPECT_EQ(grid.GetTextMatrix(2, 2), "20");
    EXPECT_EQ(edits, 1);
    grid.SetRow(3);
    grid.StartEdit();
    grid.EditBox()->clear();
    grid.EndEdit(true);
    EXPECT_EQ(grid.GetRows(), 4);
    // Tab on the last cell stays and opens nothing.
    grid.SetRow(3);
    grid.SetCol(3);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Tab);
    EXPECT_FALSE(grid.Editing());
    EXPECT_EQ(grid.GetRow(), 3);
    EXPECT_EQ(grid.GetCol(), 3);
    // Tab elsewhere goes on and edits the next cell when it is editable.
    grid.SetRow(1);
    grid.SetCol(1);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Tab);
    EXPECT_TRUE(grid.Editing());
    EXPECT_EQ(grid.GetCol(), 2);
}

}  // namespace
