// The data page: shown for data figures alone, its limit of 30, deletion,
// Enter, and the marking of the data of the charts a selected group holds.
#include "editors/plexa/ui/statistics_pages_test_support.h"

namespace {

TEST_F(StatisticsPages, TheDataPageFollowsTheSelectionAndItsLimit) {
    auto page = Make<ZvDrawStatisticsDataDialog>();
    std::vector<std::vector<std::string>> thirty(30, std::vector<std::string>{"1"});
    ZmStatisticsData* data = Data(thirty);
    ASSERT_EQ(page->OnSelectionChanged(Select(data)), 1);
    // The selection tool taking over keeps the page for the selected data.
    EXPECT_EQ(page->OnControllerChanged(tool(1)), 1);
    EXPECT_EQ(page->List()->count(), 30);
    EXPECT_FALSE(page->AddButton()->isEnabled());
    // Another figure along hides the page.
    auto* line = static_cast<ZmLine*>(zm_factory().CreateFigure(ZmLine::kTypeId));
    db().AddObject(line, 0);
    tools().GetSelection()->Add(line);
    EXPECT_EQ(page->OnSelectionChanged(tools().GetSelection()->GetContainer()), 0);
    ASSERT_EQ(page->OnSelectionChanged(Select(data)), 1);
    // Deleting the last item leaves the new last selected and 追加 back.
    page->List()->setCurrentRow(29);
    page->DeleteButton()->click();
    EXPECT_EQ(data->series.size(), 29u);
    EXPECT_EQ(page->List()->currentRow(), 28);
    EXPECT_TRUE(page->AddButton()->isEnabled());
    // Enter in the list opens the entry dialog on the selected series.
    ZpStatisticsData* opened = nullptr;
    ZvDrawStatisticsDataDialog::run_input = [&](ZvDrawStatisticsDataInputDialog& d) {
        opened = d.Entry().edited;
        return 2;
    };
    page->List()->setFocus();
    QTest::keyClick(page->List(), Qt::Key_Return);
    EXPECT_EQ(opened, data->series[28]);
}

TEST_F(StatisticsPages, SelectingAGroupMarksTheDataOfEachChartInIt) {
    auto page = Make<ZvDrawStatisticsDataDialog>();
    ZmStatisticsData* data = Data({{"1", "2"}});
    auto* h = static_cast<ZmHistogram*>(zm_factory().CreateFigure(ZmHistogram::kTypeId));
    h->InitializeAt(3000, 3000, data);
    auto* p = static_cast<ZmBoxAndWhiskerPlot*>(zm_factory().CreateFigure(ZmBoxAndWhiskerPlot::kTypeId));
    p->InitializeAt(9000, 3000, data);
    auto* inner = new ZmGroup;
    inner->Add(p);
    auto* group = new ZmGroup;
    group->Add(h);
    group->Add(inner);
    db().AddObject(group, 0);
    EXPECT_EQ(data->IconId(), ZmStatisticsData::kIconPlain);
    Select(group);
    EXPECT_EQ(data->IconId(), ZmStatisticsData::kIconSelected);
    tools().GetSelection()->Remove(group);
    EXPECT_EQ(data->IconId(), ZmStatisticsData::kIconPlain);
}

}  // namespace
