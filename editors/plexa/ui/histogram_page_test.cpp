// The histogram page: typed frequencies rebuilding its series, the interval
// check, and the axis page taking over and giving it back.
#include "editors/plexa/ui/statistics_pages_test_support.h"

namespace {

// Covers a histogram made without outside data, which therefore owns its own and takes typed
// frequencies.
TEST_F(StatisticsPages, TheHistogramPageRebuildsTypedFrequenciesAndChecksTheInterval) {
    auto page = Make<ZvDrawHistgramDialog>();
    auto* h = Chart_<ZmHistogram>(nullptr);
    ZpStatisticsData* s = h->Data()->AddSeries(std::make_unique<ZpStatisticsData>("f", 0));
    h->SetDataSeries({s});
    std::vector<ZmClassInterval> classes(2);
    classes[0].lower = ZpObservedValue("10");
    classes[0].upper = ZpObservedValue("20");
    classes[0].frequency = ZpObservedValue("2");
    classes[1].lower = ZpObservedValue("20");
    classes[1].upper = ZpObservedValue("30");
    classes[1].frequency = ZpObservedValue("3");
    h->SetClassList(classes);
    ASSERT_EQ(page->OnSelectionChanged(Select(h)), 1);
    // The last 1 shows the entry mode: the frequency column would be 0 if the values were counted.
    EXPECT_EQ(page->Grid()->ColumnKinds(), (std::vector<int>{1, 0, 1, 1}));
    EXPECT_EQ(page->Grid()->GetTextMatrix(2, 3), "3");
    page->Edit(2968)->setText("1");
    ASSERT_TRUE(page->Apply());
    // Each lower limit is repeated by its frequency, 10 twice and 20 three times.
    EXPECT_EQ(Texts(*s), (std::vector<std::string>{"10", "10", "20", "20", "20"}));
    for (const char* bad : {"0", "-1"}) {
        page->Edit(2968)->setText(bad);
        // Cleared on each round, so the check below proves exactly one message for each bad value.
        messages.messages.clear();
        EXPECT_FALSE(page->Apply());
        EXPECT_EQ(messages.texts(), (std::vector<std::string>{kZvMsgTickInterval}));
        EXPECT_EQ(QApplication::focusWidget(), page->Edit(2968));
    }
}

// Follows one histogram from its own page to the axis page and back; propertyPage decides which of
// the two answers 1.
TEST_F(StatisticsPages, TheAxisPageTakesOverAndGivesBackTheHistogram) {
    auto histogram_page = Make<ZvDrawHistgramDialog>();
    auto axis_page = Make<ZvDrawStatisticsAxisDialog>();
    ZmStatisticsData* data = Data({{"12", "15", "27"}});
    auto* h = Chart_<ZmHistogram>(data);
    ASSERT_EQ(histogram_page->OnSelectionChanged(Select(h)), 1);
    EXPECT_EQ(axis_page->OnSelectionChanged(Select(h)), 0);
    histogram_page->Edit(2968)->setText("2");
    histogram_page->Button(2965)->click();
    EXPECT_EQ(h->propertyPage, 1);
    EXPECT_EQ(h->previousPropertyPage, 0);
    EXPECT_EQ(histogram_page->OnSelectionChanged(Select(h)), 0);
    ASSERT_EQ(axis_page->OnSelectionChanged(Select(h)), 1);
    // The blank entry stores -1 decimals, "2" stores 2.
    axis_page->Combo(1004)->setCurrentIndex(0);
    // The stored number is the list index less one: index 0 gives -1 and index 3 gives 2.
    axis_page->Combo(1006)->setCurrentIndex(3);
    axis_page->Check(2971)->setChecked(true);
    // This button both stores the axis settings and gives the histogram back, which resets
    // propertyPage to 0.
    axis_page->Button(2979)->click();
    EXPECT_EQ(h->xDecimals, -1);
    EXPECT_EQ(h->yDecimals, 2);
    EXPECT_EQ(h->gridVisible, 1);
    EXPECT_EQ(h->propertyPage, 0);
    // The interval typed before the switch survived, as SwitchTo applies the page before leaving
    // it.
    EXPECT_EQ(h->scaleInterval.GetText(), "2");
    // Uses the tools' live selection, so the histogram must still be selected after both switches.
    EXPECT_EQ(histogram_page->OnSelectionChanged(tools().GetSelection()->GetContainer()), 1);
}

}  // namespace
