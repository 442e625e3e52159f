// The answer-column grid and the answer-column preview as a teacher uses
// them: typing into cells, the spin arrows, the trailing row, and the
// pixels of the preview.
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "main/app/ui/common/widgets_test_support.h"
#include "main/settings/ui/answer_column_grid.h"
#include "main/settings/ui/answer_preview.h"

namespace {

struct grid_window {
    QApplication& app = widgets_test_app();
    CSolutionColGrid grid;
    grid_window() {
        grid.resize(260, 300);
        grid.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    void type(int row, int column, const QString& keys) {
        grid.setCurrentCell(row, column);
        grid.setFocus();
        // Each character to the widget with the focus: the grid, then the
        // cell's edit it opens.
        for (QChar c : keys) {
            QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : &grid;
            QKeyEvent press(QEvent::KeyPress, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_unknown, Qt::NoModifier,
                            QString(c));
            QApplication::sendEvent(to, &press);
            QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(to, &release);
        }
        // The edit ends as the teacher leaves the cell.
        if (QWidget* editor = QApplication::focusWidget(); qobject_cast<QLineEdit*>(editor))
            QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    std::u16string cell(int row, int column) { return grid.grid().rows[std::size_t(row)].cell(column); }
};

TEST(AnswerColumnGridWindow, TypingIntoCells) {
    grid_window w;
    ASSERT_EQ(w.grid.rowCount(), 2);
    // Hiragana: the first fits, the second does not.
    w.type(0, COL_LABEL, QString::fromUtf16(u"あい"));
    EXPECT_EQ(w.cell(0, COL_LABEL), u"あ");
    // 250 sub-questions become 100; 0 a row becomes 1.
    w.type(0, COL_COUNT, "250");
    EXPECT_EQ(w.cell(0, COL_COUNT), u"100");
    w.type(0, COL_PER_ROW, "0");
    EXPECT_EQ(w.cell(0, COL_PER_ROW), u"1");
    // Typing into the trailing row makes it real and adds the next one.
    w.type(1, COL_LABEL, "2");
    ASSERT_EQ(w.grid.rowCount(), 3);
    EXPECT_EQ(w.cell(1, COL_COUNT), u"0");
    EXPECT_EQ(w.cell(1, COL_PER_ROW), u"1");
    EXPECT_TRUE(IsRowEmpty(w.grid.grid(), 2));
    EXPECT_EQ(w.grid.item(2, COL_NUMBER)->text(), "3");
}

TEST(AnswerColumnGridWindow, TheSpinArrows) {
    grid_window w;
    // The up arrow of the trailing row's empty count.
    const QRect up = w.grid.spin_rect(1, COL_COUNT, +1);
    QTest::mouseClick(w.grid.viewport(), Qt::LeftButton, {}, up.center());
    EXPECT_EQ(w.cell(1, COL_COUNT), u"0");
    EXPECT_EQ(w.cell(1, COL_PER_ROW), u"1");
    EXPECT_EQ(w.grid.rowCount(), 3);
    QTest::mouseClick(w.grid.viewport(), Qt::LeftButton, {}, w.grid.spin_rect(1, COL_PER_ROW, +1).center());
    EXPECT_EQ(w.cell(1, COL_PER_ROW), u"2");
    EXPECT_TRUE(w.grid.spun_recently(COL_PER_ROW));
    QTest::mouseClick(w.grid.viewport(), Qt::LeftButton, {}, w.grid.spin_rect(1, COL_PER_ROW, -1).center());
    QTest::mouseClick(w.grid.viewport(), Qt::LeftButton, {}, w.grid.spin_rect(1, COL_PER_ROW, -1).center());
    EXPECT_EQ(w.cell(1, COL_PER_ROW), u"1");
}

TEST(AnswerPreviewWindow, DrawsTheBoxesWithGreyNumberCells) {
    widgets_test_app();
    CPreviewAnswerColumn preview;
    preview.resize(200, 100);
    preview.preview().rows = 1;
    preview.preview().boxes[0] = 3;
    const QImage image = preview.grab().toImage();
    // The number cell's inside is grey, the answer part white, the border black.
    EXPECT_EQ(QColor(image.pixel(18, 20)), QColor(204, 204, 204));
    EXPECT_EQ(QColor(image.pixel(40, 20)), QColor(255, 255, 255));
    EXPECT_EQ(QColor(image.pixel(15, 20)), QColor(0, 0, 0));
    preview.Reset();
    const QImage blank = preview.grab().toImage();
    EXPECT_EQ(QColor(blank.pixel(18, 20)), QColor(255, 255, 255));
    EXPECT_EQ(QColor(blank.pixel(0, 50)), QColor(0, 0, 0));
}

}  // namespace
