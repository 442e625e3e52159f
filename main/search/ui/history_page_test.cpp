// The history page as the teacher uses it: dates typed into the pickers,
// 検索実行 clicked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTest>

#include "main/app/message_box.h"
#include "main/app/ui/common/widgets_test_support.h"
#include "main/search/search_test_support.h"
#include "main/search/ui/history_page.h"

namespace {

TEST(CQuestHistory, SwappedDatesGoInOrderAndTomorrowIsRefused) {
    widgets_test_app();
    search_root r{"history_page"};
    recording_answerer answers;
    CQuestHistory page(r.q);
    // Pins the day, so that the accepted and the refused range below do not depend on the clock.
    page.set_today(QDate(2024, 3, 20));
    EXPECT_EQ(page.start_picker()->displayFormat(), "yyyy/MM/dd");
    EXPECT_EQ(page.kind_combo()->count(), 5);
    page.kind_combo()->setCurrentIndex(1);
    page.start_picker()->setDate(QDate(2024, 3, 10));
    page.end_picker()->setDate(QDate(2024, 3, 1));
    // The click runs OnSearch before it returns, so the pickers and the result can be checked at
    // once.
    QTest::mouseClick(page.search_button(), Qt::LeftButton);
    EXPECT_TRUE(answers.messages.empty());
    EXPECT_EQ(page.start_picker()->date(), QDate(2024, 3, 1));
    EXPECT_EQ(page.end_picker()->date(), QDate(2024, 3, 10));
    EXPECT_EQ(r.q.result_kind, 4);
    // One day past the pinned 20 March. The start still holds 1 March from the first search, so
    // the end alone puts this range out of bounds.
    page.end_picker()->setDate(QDate(2024, 3, 21));
    QTest::mouseClick(page.search_button(), Qt::LeftButton);
    // The first search left no message, so the list holds just the one number of the refusal.
    EXPECT_EQ(answers.numbers(), std::vector<int>{200});
}

}  // namespace
