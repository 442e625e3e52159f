// The scatter page: the tick-count check and the series pair.
#include "editors/plexa/ui/statistics_pages_test_support.h"

namespace {

TEST_F(StatisticsPages, TheScatterPageChecksItsTickCountsAndStoresThePair) {
    auto page = Make<ZvDrawScatterDiagramDialog>();
    ZmStatisticsData* data = Data({{"1", "2"}, {"3", "4"}});
    auto* d = Chart_<ZmScatterDiagram>(data);
    ASSERT_EQ(page->OnSelectionChanged(Select(d)), 1);
    // 0 and 51 lie just outside the accepted range of 1 to 50.
    for (const char* bad : {"0", "51"}) {
        page->Edit(2559)->setText(bad);
        messages.messages.clear();
        // A known count is set before the refused Apply, so the last check shows that nothing was
        // written.
        d->xTickCount = 5;
        EXPECT_FALSE(page->Apply());
        EXPECT_EQ(messages.texts(), (std::vector<std::string>{zv_range_message(1, 50)}));
        EXPECT_EQ(d->xTickCount, 5);
    }
    page->Edit(2559)->setText("7");
    EXPECT_TRUE(page->Apply());
    EXPECT_EQ(d->xTickCount, 7);
    // Only an x series: the pair (series, none).
    page->YChooser()->setCurrentIndex(-1);
    page->XChooser()->setCurrentIndex(1);
    // setCurrentIndex doesn't emit activated, so the signal is sent by hand to run the page's
    // handler as a user's choice would.
    emit page->XChooser()->activated(1);
    EXPECT_EQ(d->GetDataSeries(), (std::vector<ZpStatisticsData*>{data->series[1], nullptr}));
}

}  // namespace
