// The data entry dialog's results, a new series and the typing kept on a
// cancelled switch; the choice dialog's order; the class dialog's building,
// its questions and its empty frequency column.
#include "editors/plexa/ui/statistics_pages_test_support.h"

namespace {

// A null series opens the dialog on the new-series item with blank fields, and OK turns what was
// typed into a second series. Before any input the first result already reads 0, while the next
// one is blank.
TEST_F(StatisticsPages, TheDataEntryDialogShowsTheResultsAndAppendsANewSeries) {
    ZmStatisticsData* data = Data({{"1"}});
    ZvDrawStatisticsDataInputDialog dialog(data, 30, nullptr);
    EXPECT_EQ(dialog.Chooser()->currentText().toStdString(), kZvNewSeriesItem);
    EXPECT_TRUE(dialog.NameEdit()->text().isEmpty());
    EXPECT_TRUE(dialog.ValuesEdit()->toPlainText().isEmpty());
    EXPECT_EQ(dialog.Result(0)->text().toStdString(), "0");
    EXPECT_TRUE(dialog.Result(1)->text().isEmpty());
    EXPECT_FALSE(dialog.ValuesEdit()->testAttribute(Qt::WA_InputMethodEnabled));
    dialog.ValuesEdit()->setPlainText("3\n1\n4\n1\n5");
    dialog.Button(2936)->click();
    // Sorted, the input is 1 1 3 4 5. Its sum 14 gives the mean 2.8; the squared deviations add up
    // to 12.8, and 12.8 / 5 = 2.56 with root 1.6, so the variance divides by the count and not by
    // one less. The halves around the median 3 give 1 and 4.5, their distance 3.5 and half of that
    // 1.75.
    const char* expected[12] = {"5", "1", "5", "2.8", "3", "1", "3", "4.5", "3.5", "1.75", "2.56", "1.6"};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(dialog.Result(i)->text().toStdString(), expected[i]) << i;
    dialog.Button(2938)->click();
    EXPECT_EQ(dialog.result(), ZvDrawStatisticsDataInputDialog::kResultOk);
    ASSERT_EQ(data->series.size(), 2u);
    // The values keep the order they were typed in, not the sorted one.
    EXPECT_EQ(Texts(*data->series[1]), (std::vector<std::string>{"3", "1", "4", "1", "5"}));
    EXPECT_FALSE(data->series[1]->GetId() == data->series[0]->GetId());
}

TEST_F(StatisticsPages, SwitchingSeriesWithChangesAndCancelKeepsTheTyping) {
    ZmStatisticsData* data = Data({{"1"}, {"2"}});
    ZvDrawStatisticsDataInputDialog dialog(data, 30, data->series[0]);
    QTest::keyClicks(dialog.ValuesEdit(), "9");
    const QString typed = dialog.ValuesEdit()->toPlainText();
    messages.answers = {ZV_ID_CANCEL};
    // setCurrentIndex alone does not emit activated, which Qt sends for a choice by the user, so
    // the test emits it to act out the choice.
    dialog.Chooser()->setCurrentIndex(1);
    emit dialog.Chooser()->activated(1);
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{kZvMsgDataChanged}));
    EXPECT_EQ(dialog.Chooser()->currentIndex(), 0);
    EXPECT_EQ(dialog.ValuesEdit()->toPlainText(), typed);
    EXPECT_EQ(Texts(*data->series[0]), (std::vector<std::string>{"1"}));
}

TEST_F(StatisticsPages, EscapeAsksAboutChangesBeforeTheDialogCloses) {
    ZmStatisticsData* data = Data({{"1"}});
    ZvDrawStatisticsDataInputDialog dialog(data, 30, data->series[0]);
    dialog.setResult(0);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), 2);
    EXPECT_TRUE(messages.texts().empty());
    dialog.setResult(0);
    QTest::keyClicks(dialog.ValuesEdit(), "7");
    // Two Escapes use up the two answers: Cancel leaves the dialog open with its result at 0, Yes
    // stores the typing and closes it with 2. The 7 went in before the existing 1, hence 71.
    messages.answers = {ZV_ID_CANCEL, ZV_ID_YES};
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), 0);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), 2);
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{kZvMsgDataChanged, kZvMsgDataChanged}));
    EXPECT_EQ(Texts(*data->series[0]), (std::vector<std::string>{"71"}));
}

TEST_F(StatisticsPages, TheChoiceDialogReturnsTheChosenInListOrder) {
    ZmStatisticsData* data = Data({{"1"}, {"2"}, {"3"}});
    {
        ZvDrawStatisticsDataSelectDialog d(data->series);
        // With nothing clicked, OK returns the first series, so the dialog opens with its first
        // row selected.
        d.accept();
        EXPECT_EQ(d.chosen, (std::vector<ZpStatisticsData*>{data->series[0]}));
    }
    ZvDrawStatisticsDataSelectDialog d(data->series);
    d.List()->clearSelection();
    // Picked in reverse, 2 before 0, to show that the result follows the rows and not the clicks.
    d.List()->item(2)->setSelected(true);
    d.List()->item(0)->setSelected(true);
    d.accept();
    EXPECT_EQ(d.chosen, (std::vector<ZpStatisticsData*>{data->series[0], data->series[2]}));
    ZvDrawStatisticsDataSelectDialog none({});
    none.accept();
    EXPECT_TRUE(none.chosen.empty());
}

TEST_F(StatisticsPages, TheClassDialogBuildsAndAsksAsTheCountNeeds) {
    ZpStatisticsData s("a", 0);
    s.SetValues({"5", "15", "47"});
    // From 0 in steps of 10 up to the maximum 47 gives the lower limits 0, 10, 20, 30 and 40: five
    // classes.
    ZvDrawStatisticsClassInfoDialog d(false, "0", "10", ZpObservedValue(47.0), {}, &s);
    d.BuildClasses();
    EXPECT_TRUE(messages.texts().empty());
    std::vector<ZmClassInterval> c = d.GetClasses();
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[4].lower.GetText(), "40");
    EXPECT_EQ(c[0].frequency.GetText(), "1");
    EXPECT_EQ(d.Grid()->GetRows(), 7);
    // Width 1 up to 30: the discard question, then the count; No keeps it.
    ZvDrawStatisticsClassInfoDialog e(false, "0", "1", ZpObservedValue(30.0), c, nullptr);
    e.WidthEdit()->setText("1");
    messages.answers = {ZV_ID_YES, ZV_ID_NO};
    e.BuildClasses();
    char ask[80];
    // The maximum 30 needs a class that starts at 30, so steps of 1 from 0 make 31 classes.
    std::snprintf(ask, sizeof ask, kZvMsgAddClasses, 31);
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{kZvMsgDiscardClasses, ask}));
    EXPECT_EQ(e.GetClasses().size(), 5u);
    // Without a series the frequency column stays empty.
    EXPECT_TRUE(e.Grid()->GetTextMatrix(1, 3).isEmpty());
    // Typed frequencies: the build controls are off, the column editable.
    ZvDrawStatisticsClassInfoDialog f(true, "0", "1", ZpObservedValue(), c, nullptr);
    EXPECT_FALSE(f.BuildButton()->isEnabled());
    EXPECT_FALSE(f.StartEdit()->isEnabled());
    EXPECT_EQ(f.Grid()->ColumnKinds(), (std::vector<int>{1, 0, 1, 1}));
    EXPECT_EQ(f.minimumSize(), f.size());
}

}  // namespace
