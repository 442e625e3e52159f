// The frequency polygon page: polygons added in the order chosen.
#include "editors/plexa/ui/statistics_pages_test_support.h"

namespace {

TEST_F(StatisticsPages, ThePolygonPageAddsThePolygonsInTheOrderChosen) {
    auto page = Make<ZvDrawFrequencyLineDialog>();
    ZmStatisticsData* data = Data({{"1"}, {"2"}, {"3"}, {"4"}});
    auto* h = Chart_<ZmHistogram>(data);
    h->propertyPage = 2;
    ASSERT_EQ(page->OnSelectionChanged(Select(h)), 1);
    zv_statistics_runners::select = [&](ZvDrawStatisticsDataSelectDialog& d) {
        d.chosen = {data->series[3], data->series[0], data->series[2]};
        return int(QDialog::Accepted);
    };
    Click(page->Button(2980));
    ASSERT_EQ(h->PolygonSeries().size(), 3u);
    EXPECT_EQ(h->PolygonSeries(), (std::vector<ZpStatisticsData*>{data->series[3], data->series[0], data->series[2]}));
    EXPECT_EQ(page->List()->count(), 3);
    EXPECT_EQ(page->List()->currentRow(), 2);
    // A polygon 0.75 mm wide leaves the width combo as it was; 更新 writes
    // the combo's width.
    auto* width = static_cast<QComboBox*>(page->Control(1003));
    width->setCurrentIndex(3);
    h->PolygonGraphs()[0]->SetLineWidth(75);
    ASSERT_EQ(page->OnSelectionChanged(Select(h)), 1);
    EXPECT_EQ(width->currentIndex(), 3);
    page->Apply();
    EXPECT_EQ(h->PolygonGraphs()[0]->LineWidth(), 150);
}

}  // namespace
