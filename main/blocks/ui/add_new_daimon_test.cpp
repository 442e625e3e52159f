// The dialog 新規大問追加 (QTest, offscreen): rows added by a count in the
// empty row, the clamps of typing and of the spin arrows, 作成's check
// against the page column, Cancel's question, and the rows handed over.
#include "main/blocks/ui/add_new_daimon.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "main/app/message_box.h"
#include "main/app/ui/common/widgets_test_support.h"

namespace {

struct dialog {
    QApplication& app = widgets_test_app();
    recording_answerer rec;
    CAddNewDaimon d;
    dialog() {
        d.measure = [](double& c, double& n, double& w) {
            c = 10.5, n = 25.2, w = 500;
            return true;
        };
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
    }
};

}  // namespace

TEST(AddNewDaimon, RowsCountsAndTheirLimits) {
    dialog t;
    CAddDaimonGrid* g = t.d.grid();
    EXPECT_EQ(g->rowCount(), 2);  // the row of 0 and the empty row
    g->EditCount(1, "7");
    EXPECT_EQ(t.d.rows().values, (std::vector<int32_t>{0, 7}));
    EXPECT_EQ(g->rowCount(), 3);
    EXPECT_EQ(t.d.total()->text(), "7");
    g->EditCount(0, "20");  // past 15 in the horizontal layout
    EXPECT_EQ(t.d.rows().values[0], 0);
    g->EditCount(0, "15");
    // The spin arrow up at 15 stays at 15; down steps.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->spin_rect(0, +1).center());
    EXPECT_EQ(t.d.rows().values[0], 15);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->spin_rect(0, -1).center());
    EXPECT_EQ(t.d.rows().values[0], 14);

    // 15 in a row of a 500 pt column at 10.5 pt: M0272 with 14.
    g->EditCount(0, "15");
    t.d.OnCreateButton();
    ASSERT_EQ(t.rec.numbers(), std::vector<int>{272});
    EXPECT_NE(t.rec.messages[0].text.find("14以下"), std::string::npos) << t.rec.messages[0].text;
    EXPECT_TRUE(t.d.isVisible());
    // Cancel after an edit asks; its own Cancel keeps the dialog.
    t.rec.clear();
    t.rec.script({ANSWER_CANCEL});
    t.d.reject();
    EXPECT_EQ(t.rec.numbers(), std::vector<int>{281});
    EXPECT_TRUE(t.d.isVisible());
}

// 作成 of rows 3, 0, 2 in the vertical layout hands them over and closes.
TEST(AddNewDaimon, CreateHandsTheRowsOver) {
    dialog t;
    CAddDaimonGrid* g = t.d.grid();
    t.d.button(1649)->click();
    g->EditCount(0, "3");
    g->EditCount(1, "0");
    g->EditCount(2, "2");
    EXPECT_EQ(t.d.rows().values, (std::vector<int32_t>{3, 0, 2}));
    t.d.button(1)->click();
    EXPECT_TRUE(t.rec.numbers().empty());
    EXPECT_EQ(t.d.result(), QDialog::Accepted);
    EXPECT_EQ(t.d.AnswerRowCounts, (std::vector<int32_t>{3, 0, 2}));
    EXPECT_EQ(t.d.AnswerLayoutType, ROWS_VERTICAL);
    // The next opening starts from one row of 0, and Cancel asks nothing.
    EXPECT_EQ(t.d.rows().values, std::vector<int32_t>{0});
}
