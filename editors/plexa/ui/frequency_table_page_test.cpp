// The frequency table page: a shared table's classes from the data maximum,
// an own-data table's series rebuilt from typed frequencies.
#include "editors/plexa/ui/statistics_pages_test_support.h"

namespace {

// A start of 0 and a width of 10 cover the largest value, 35, with four classes: 0, 10, 20 and 30.
// The grid then has 6 rows: the heading, the four classes and the empty last row.
TEST_F(StatisticsPages, TheSharedTableBuildsItsClassesFromTheDataMaximum) {
    auto page = Make<ZvDrawFrequencyTableDialog>();
    ZmStatisticsData* data = Data({{"5", "15", "25", "35"}});
    auto* t = Chart_<ZmFrequencyTable>(data);
    t->AddDataSeries(data->series[0]);
    t->SetLineWidth(75);
    ASSERT_EQ(page->OnSelectionChanged(Select(t)), 1);
    auto* width = static_cast<QComboBox*>(page->Control(1003));
    EXPECT_EQ(width->currentIndex(), 0);
    // A negative width is answered with the class width message. The log is compared as a whole,
    // so a second message would fail the test too.
    page->Edit(2945)->setText("0");
    page->Edit(2946)->setText("-2");
    page->Button(2947)->click();
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{kZvMsgClassWidth}));
    page->Edit(2946)->setText("10");
    page->Button(2947)->click();
    ASSERT_EQ(page->Grid()->GetRows(), 6);
    EXPECT_EQ(page->Grid()->GetTextMatrix(4, 0), "30");
    // Only 35 falls in the class that starts at 30, so its frequency is 1.
    EXPECT_EQ(page->Grid()->GetTextMatrix(4, 3), "1");
    // 追加 in the empty last row inserts nothing.
    page->Grid()->SetRow(5);
    page->Button(2949)->click();
    EXPECT_EQ(page->Grid()->GetRows(), 6);
    // Index 2 stands for a line width of 100, as index 0 stood for 75 above.
    width->setCurrentIndex(2);
    ASSERT_TRUE(page->Apply());
    EXPECT_EQ(t->Classes().size(), 4u);
    EXPECT_EQ(t->LineWidth(), 100);
}

TEST_F(StatisticsPages, TheOwnDataTableRebuildsItsSeriesFromTypedFrequencies) {
    auto page = Make<ZvDrawFrequencyTableDialog>();
    auto* t = Chart_<ZmFrequencyTable>(nullptr);
    ASSERT_TRUE(t->OwnsStatisticsData());
    std::vector<ZmClassInterval> classes(2);
    classes[0].lower = ZpObservedValue("10");
    classes[0].upper = ZpObservedValue("20");
    classes[1].lower = ZpObservedValue("20");
    classes[1].upper = ZpObservedValue("30");
    t->SetClasses(classes);
    // This stands in for the name dialog: it fills in "f" and accepts at once, so the click below
    // needs no user.
    zv_statistics_runners::name = [](ZvDrawStatisticsDataNameInputDialog& d) {
        d.name = "f";
        return int(QDialog::Accepted);
    };
    ASSERT_EQ(page->OnSelectionChanged(Select(t)), 1);
    Click(page->Button(2942));
    ASSERT_EQ(t->Series().size(), 1u);
    ZpStatisticsData* s = t->Series()[0];
    EXPECT_EQ(page->Grid()->ColumnKinds(), (std::vector<int>{1, 0, 1, 1}));
    page->Grid()->SetTextMatrix(1, 3, "2");
    page->Grid()->SetTextMatrix(2, 3, "3");
    page->OnCellEdited();
    ASSERT_TRUE(page->Apply());
    // Each frequency becomes that many copies of its class's lower limit: 2 in 10 to 20 gives two
    // "10", and 3 in 20 to 30 gives three "20".
    EXPECT_EQ(Texts(*s), (std::vector<std::string>{"10", "10", "20", "20", "20"}));
    // Deleting the series takes it from the table's own data too.
    page->List()->setCurrentRow(0);
    page->Button(2943)->click();
    EXPECT_TRUE(t->Series().empty());
    EXPECT_TRUE(t->Data()->series.empty());
}

}  // namespace
