// The box plot page: its value buttons without a series, and its selector.
#include "editors/plexa/ui/statistics_pages_test_support.h"

namespace {

TEST_F(StatisticsPages, TheBoxPlotPageGreysTheValueButtonsWithoutASeries) {
    auto page = Make<ZvDrawBoxAndWhiskerPlotDialog>();
    ZmStatisticsData* data = Data({{"1", "2", "3"}});
    auto* p = Chart_<ZmBoxAndWhiskerPlot>(data);
    ASSERT_EQ(page->OnSelectionChanged(Select(p)), 1);
    for (int id : {2966, 2967, 2968, 2969, 2970, 2971, 2565})
        EXPECT_FALSE(page->Button(id)->isEnabled()) << id;
    EXPECT_TRUE(page->Button(2980)->isEnabled());
    p->AddDataSeries(data->series[0]);
    ASSERT_EQ(page->OnSelectionChanged(Select(p)), 1);
    EXPECT_TRUE(page->Button(2968)->isEnabled());
    // An interval of 0 is refused, and 軸の設定 goes on all the same.
    page->Edit(2987)->setText("0");
    p->scaleInterval.SetText("1");
    page->Button(2965)->click();
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{kZvMsgTickInterval}));
    EXPECT_EQ(p->scaleInterval.GetText(), "1");
    EXPECT_EQ(p->propertyPage, 1);
    EXPECT_EQ(page->OnSelectionChanged(Select(p)), 0);
}

}  // namespace
