// The box-and-whisker plot: the statistics it shows, its axis labels, the
// geometry of lying and standing boxes, narrow spreads, its series list and
// its stored form.
#include "editors/figure/statistics/box_plot.h"
#include "editors/figure/statistics/statistics_test_support.h"
#include "platform/gdi/gdi_trace_dc.h"

namespace {

// Builds charts from lists of value texts and reads the drawing back as text from a tracing device
// context.
class BoxPlot : public StatisticsTest {
  protected:
    void TearDown() override {
        // The defaults are one static object, so without this reset a change made in one test
        // would carry over to the next.
        ZmBoxAndWhiskerPlot::ResetBoxPlotDefaults();
        StatisticsTest::TearDown();
    }
    // Takes one inner list per series and names the series A, B, C and so on. The data member then
    // points at the figure made last, so a second call in one test redirects it.
    ZmBoxAndWhiskerPlot* plot(std::vector<std::vector<std::string>> values) {
        std::vector<std::unique_ptr<ZpStatisticsData>> list;
        char name = 'A';
        for (auto& v : values)
            list.push_back(series(std::string(1, name++), v));
        data = add_data(std::move(list));
        auto* p = static_cast<ZmBoxAndWhiskerPlot*>(zm_factory().CreateFigure(ZmBoxAndWhiskerPlot::kTypeId));
        p->InitializeAt(1000, 1000, data);
        p->SetDataSeries(data->series);
        db().AddObject(p, 0);
        return p;
    }
    // The polylines one box draws in a rectangle.
    static std::vector<std::string> box_lines(ZmBoxAndWhiskerPlotGraph& g, gdi_rect r, int horizontal) {
        gdi_trace_dc dc;
        g.DrawBox(r, &dc, 1, horizontal);
        std::vector<std::string> out;
        // A trace line holds the word polyline, the points and one last field. Nine characters are
        // cut from the front and the last field from the end, which leaves only the points.
        for (const std::string& l : dc.lines)
            if (l.starts_with("polyline ")) out.push_back(l.substr(9, l.rfind(' ') - 9));
        return out;
    }
    // Deletes the string after reading it, so a result can be passed straight in. A null gives
    // "none", which differs from the empty text of a blank value.
    static std::string text_of(ZmStatisticsNumericString* s) {
        std::string t = s ? s->Value().GetText() : "none";
        delete s;
        return t;
    }
    ZmStatisticsData* data = nullptr;
};

}  // namespace

TEST_F(BoxPlot, StatisticsItShows) {
    // The expected quartiles are the medians of the two halves, with the middle value left out
    // when the count is odd. For 1 to 9 the lower half is 1 to 4, which gives 2.5, and the upper
    // half is 6 to 9, which gives 7.5.
    const struct {
        int n;
        const char *min, *q1, *median, *q3, *max, *mean;
    } cases[] = {
        {7, "1", "2", "4", "6", "7", "4"},
        {4, "1", "1.5", "2.5", "3.5", "4", "2.5"},
        {9, "1", "2.5", "5", "7.5", "9", "5"},
        {1, "1", "", "1", "", "1", "1"},  // one value has no quartiles
    };
    for (const auto& c : cases) {
        ZmBoxAndWhiskerPlot* p = plot({one_to(c.n)});
        ZpStatisticsData* s = data->series[0];
        EXPECT_EQ(text_of(p->CreateMinimumString(s)), c.min) << c.n;
        EXPECT_EQ(text_of(p->CreateFirstQuartileString(s)), c.q1) << c.n;
        EXPECT_EQ(text_of(p->CreateMedianString(s)), c.median) << c.n;
        EXPECT_EQ(text_of(p->CreateThirdQuartileString(s)), c.q3) << c.n;
        EXPECT_EQ(text_of(p->CreateMaximumString(s)), c.max) << c.n;
        EXPECT_EQ(text_of(p->CreateMeanString(s)), c.mean) << c.n;
        EXPECT_EQ(p->CreateMeanString(nullptr), nullptr);
    }
    // The spread of 1 ... 7 as the series gives it.
    ZpStatisticsData* s = plot({one_to(7)})->Series()[0];
    // The quartiles are 2 and 6, so the range is 4 and the deviation is half of it. The squared
    // distances from the mean 4 add up to 28, and 28 / 7 gives the variance 4.
    EXPECT_EQ(s->GetInterquartileRange().GetText(), "4");
    EXPECT_EQ(s->GetQuartileDeviation().GetText(), "2");
    EXPECT_EQ(s->GetVariance().GetText(), "4");
    EXPECT_EQ(s->GetStandardDeviation().GetText(), "2");
}

TEST_F(BoxPlot, LabelsAndSlots) {
    ZmBoxAndWhiskerPlot* p = plot({one_to(9)});
    p->BuildAxisLabels();
    EXPECT_EQ(p->xLabels, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(p->yLabels, (std::vector<std::string>{"", "A", ""}));
    EXPECT_EQ(p->ValueAxisTop().GetText(), "9");
    trace(*p, kZmRenderScreen);  // lays the axes out
    std::vector<gdi_rect> spans = p->SlotRects();
    ASSERT_EQ(spans.size(), 1u);
    const gdi_rect& d = p->dataRect;
    // The axis runs from 0 to 9, so the minimum 1 lies one ninth of the way along and the maximum
    // 9 reaches the right edge.
    EXPECT_EQ(spans[0].left, d.left + (d.right - d.left) * 1 / 9);
    EXPECT_EQ(spans[0].right, d.right);
    // The box 2.5 to 7.5 of a 1 ... 9 slot, whiskers to its ends, lying.
    ZmBoxAndWhiskerPlotGraph& g = *p->BoxGraphs()[0];
    // The slot is 8000 wide for a spread of 8, so one unit is 1000 wide and the quartiles 2.5 and
    // 7.5 fall at 1500 and 6500.
    std::vector<std::string> lying = box_lines(g, {0, 0, 8000, 1000}, 1);
    ASSERT_GE(lying.size(), 6u);
    EXPECT_EQ(lying[0], "1500,1000 1500,0 6500,0 6500,1000 1500,1000");
    EXPECT_EQ(lying[1], "4000,1000 4000,0");  // the median
    EXPECT_EQ(lying[3], "0,500 1500,500");    // the lower whisker
    EXPECT_EQ(lying[5], "8000,500 6500,500");
    EXPECT_EQ(lying.size(), 8u);  // with the mean's plus sign
    std::vector<std::string> standing = box_lines(g, {0, 0, 1000, 8000}, 0);
    // Values grow upwards here: the first quartile is at 8000 - 1500 = 6500 and the third at 8000
    // - 6500 = 1500.
    EXPECT_EQ(standing[0], "0,6500 1000,6500 1000,1500 0,1500 0,6500");
    EXPECT_EQ(standing[3], "500,8000 500,6500");
    // Standing boxes swap the axes.
    p->orientation = 1;
    // Orientation is a plain field, so the labels change only when they are built again.
    p->BuildAxisLabels();
    EXPECT_EQ(p->xLabels, (std::vector<std::string>{"", "A", ""}));
    EXPECT_EQ(p->yLabels.back(), "9");
}

TEST_F(BoxPlot, NarrowSpreadsStillDrawABox) {
    const struct {
        std::vector<std::string> values;
        bool box;
    } cases[] = {
        {{"0.2", "0.7"}, true},
        {{"0.2", "0.2"}, false},
        {{"3"}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        ZmBoxAndWhiskerPlot* p = plot({c.values});
        // The spread of 0.5 is stretched over the full slot, so its size does not matter as long
        // as it is not zero.
        EXPECT_EQ(box_lines(*p->BoxGraphs()[0], {0, 0, 8000, 1000}, 1).empty(), !c.box) << c.values.size();
    }
}

TEST_F(BoxPlot, SeriesListAndValuesOnTheAxis) {
    ZmBoxAndWhiskerPlot* p = plot({{"1", "2"}, {"3", "9"}, {"0", "4"}});
    p->BuildAxisLabels();
    EXPECT_EQ(p->yLabels, (std::vector<std::string>{"", "A", "", "B", "", "C", ""}));
    p->showMinimum = p->showMaximum = 1;
    p->BuildAxisValues();
    ASSERT_EQ(p->xValues.size(), 2u);
    EXPECT_EQ(p->xValues[0].GetText(), "1");  // the first series only
    EXPECT_EQ(p->xValues[1].GetText(), "2");
    // Held by pointer, because its index in the lists changes as the others are removed.
    ZpStatisticsData* c = data->series[2];
    p->RemoveDataSeriesAt(1);
    ASSERT_EQ(p->BoxGraphs().size(), 2u);
    EXPECT_EQ(p->BoxGraphs()[1]->GetSeries(), c);
    // B has already left the chart, so deleting A from the data and refreshing leaves only the box
    // of C.
    data->DeleteSeriesAt(0);
    data->RefreshGraphs();
    ASSERT_EQ(p->BoxGraphs().size(), 1u);
    EXPECT_EQ(p->BoxGraphs()[0]->GetSeries(), c);
    // A stored interval of 0 or below labels nothing and draws.
    for (const char* bad : {"0", "-2"}) {
        p->SetScaleInterval(ZpObservedValue(bad));
        EXPECT_FALSE(trace(*p, kZmRenderScreen).empty());
        EXPECT_TRUE(p->xLabels.empty()) << bad;
    }
}

TEST_F(BoxPlot, StoredFormReadsBackToTheSameBytes) {
    ZmBoxAndWhiskerPlot* p = plot({one_to(9), {"0.2", "0.7"}});
    p->orientation = 1;
    p->showMedian = 1;
    // The data figure goes in with the chart, since the boxes refer to its series, and comes
    // first, so the chart is child 1 after loading.
    std::vector<uint8_t> first = store({data, p});
    loaded_group again;
    std::string msg;
    ASSERT_EQ(load(again, first, msg), 0) << msg;
    EXPECT_EQ(store(again.Children()), first);
    auto* p2 = dynamic_cast<ZmBoxAndWhiskerPlot*>(again.Children()[1]);
    ASSERT_TRUE(p2);
    // The box must point at the reloaded series itself, not at a second copy of it.
    EXPECT_EQ(p2->BoxGraphs()[1]->GetSeries(), p2->Series()[1]);
    // The top of the axis is not stored, so equal traces also show that it is derived again.
    EXPECT_EQ(trace(*p2, kZmRenderScreen), trace(*p, kZmRenderScreen));
    // A file cut short at its end has to be refused, not loaded in part.
    expect_refused(std::vector<uint8_t>(first.begin(), first.end() - 20));
}
