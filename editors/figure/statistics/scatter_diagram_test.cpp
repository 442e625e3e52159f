// The scatter diagram: tick labels, breaks, where the dots go, series of
// different lengths or gone, tick counts and intervals a document may hold,
// and its stored form.
#include <cstdio>

#include "editors/figure/statistics/scatter_diagram.h"
#include "editors/figure/statistics/statistics_test_support.h"

namespace {

// Fixture that puts a diagram of two series into the drawing and counts its dots from the drawing
// trace. The data figure is kept so that tests can delete series or store it with the diagram.
class Scatter : public StatisticsTest {
  protected:
    void TearDown() override {
        // The scatter defaults are static, so anything a test changes in them would carry over
        // into the next one.
        ZmScatterDiagram::ResetScatterDefaults();
        StatisticsTest::TearDown();
    }
    ZmScatterDiagram* diagram(std::vector<std::string> xs, std::vector<std::string> ys) {
        std::vector<std::unique_ptr<ZpStatisticsData>> list;
        list.push_back(series("x", xs));
        list.push_back(series("y", ys));
        data = add_data(std::move(list));
        auto* d = static_cast<ZmScatterDiagram*>(zm_factory().CreateFigure(ZmScatterDiagram::kTypeId));
        d->InitializeAt(1000, 1000, data);
        d->SetDataSeries({data->series[0], data->series[1]});
        db().AddObject(d, 0);
        // The trace is thrown away, but drawing sets dataRect and the labels. Without it
        // DotCentres and Origin would work on an area not yet laid out.
        trace(*d, kZmRenderScreen);  // lays the axes out
        return d;
    }
    // Draws the diagram anew, so its labels and layout are up to date afterwards as well. half
    // gets the radius of the last dot and stays untouched if there is none.
    static int dots(ZmScatterDiagram& d, int* half = nullptr) {
        int n = 0;
        for (const std::string& l : trace(d, kZmRenderScreen))
            if (l.starts_with("ellipse")) {
                ++n;
                int x1, y1, x2, y2;
                if (half && std::sscanf(l.c_str(), "ellipse %d,%d %d,%d", &x1, &y1, &x2, &y2) == 4)
                    *half = (x2 - x1) / 2;
            }
        return n;
    }
    ZmStatisticsData* data = nullptr;
};

}  // namespace

TEST_F(Scatter, DefaultsPlaceTheCorners) {
    ZmScatterDiagram* d = diagram({"0", "4", "2"}, {"0", "4", "1"});
    EXPECT_EQ(d->xLabels, (std::vector<std::string>{"0", "1", "2", "3", "4"}));
    EXPECT_EQ(d->yLabels, d->xLabels);
    // Five ticks from 0 in steps of 1 span 0 to 4, so the pairs (0, 0) and (4, 4) land exactly on
    // the lower left and upper right corners.
    std::vector<gdi_point> c = d->DotCentres();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].x, d->dataRect.left);
    EXPECT_EQ(c[0].y, d->dataRect.bottom);
    EXPECT_EQ(c[1].x, d->dataRect.right);
    EXPECT_EQ(c[1].y, d->dataRect.top);
    int half = 0;
    EXPECT_EQ(dots(*d, &half), 3);
    EXPECT_EQ(half, 50);
    d->pointSize = 25;
    dots(*d, &half);
    // An odd size rounds up: (25 + 1) / 2 is 13.
    EXPECT_EQ(half, 13);
}

TEST_F(Scatter, BreakShiftsTheOrigin) {
    ZmScatterDiagram* d = diagram({"0"}, {"0"});
    d->xBreak = 1;
    // The break takes effect in labels and layout only with the next drawing.
    trace(*d, kZmRenderScreen);
    EXPECT_EQ(d->xLabels, (std::vector<std::string>{"", "0", "1", "2", "3", "4"}));
    const gdi_rect& r = d->dataRect;
    // The width is divided by the 5 ticks, not by the six labels the axis now has.
    EXPECT_EQ(d->Origin().x, r.left + (r.right - r.left) / 5);
    EXPECT_EQ(d->DotCentres()[0].x, d->Origin().x);
    // The marks are drawn with the dots off too.
    d->showPoints = 0;
    size_t with_break = trace(*d, kZmRenderScreen).size();
    d->xBreak = 0;
    // A mark is three strokes, one white and two black, so the trace must shrink by more than two
    // entries without it.
    EXPECT_GT(with_break, trace(*d, kZmRenderScreen).size() + 2);
}

TEST_F(Scatter, PairsOfTheShorterSeries) {
    ZmScatterDiagram* d = diagram(one_to(10), one_to(7));
    EXPECT_EQ(dots(*d), 7);
    // The y series gone: its place stays empty, the x series keeps its role.
    data->DeleteSeriesAt(1);
    // The delete changes the data; the refresh is what makes the diagram drop its pointer to the
    // lost series.
    data->RefreshGraphs();
    ASSERT_EQ(d->Series().size(), 2u);
    EXPECT_EQ(d->Series()[0], data->series[0]);
    EXPECT_EQ(d->Series()[1], nullptr);
    EXPECT_EQ(dots(*d), 0);
    // Stored with its empty place and read back to the same bytes.
    std::vector<uint8_t> first = store({data, d});
    loaded_group again;
    std::string msg;
    ASSERT_EQ(load(again, first, msg), 0) << msg;
    EXPECT_EQ(store(again.Children()), first);
    auto* d2 = dynamic_cast<ZmScatterDiagram*>(again.Children()[1]);
    ASSERT_TRUE(d2);
    EXPECT_EQ(d2->Series().size(), 2u);
}

TEST_F(Scatter, StoredCountsAndIntervalsNeverDivideByZero) {
    // The labels include the empty one of the break: a count of 0 or 1 gives 2, and 1000, held to
    // 50, gives 51. A refused interval gives none at all, not even the empty one.
    const struct {
        int32_t ticks;
        const char* interval;
        size_t labels;
        int dots;
    } cases[] = {
        {0, "1", 2, 0},     // used as one tick: a range of no extent, no dot
        {1, "1", 2, 0},
        {1000, "1", 51, 2},  // used as fifty
        {5, "0", 0, 0},
        {5, "-1", 0, 0},
        {5, "nan", 0, 0},
    };
    for (const auto& c : cases) {
        ZmScatterDiagram* d = diagram({"0", "1"}, {"0", "1"});
        d->xBreak = d->yBreak = 1;
        d->xTickCount = d->yTickCount = c.ticks;
        d->SetXInterval(ZpObservedValue(c.interval));
        d->SetYInterval(ZpObservedValue(c.interval));
        std::vector<uint8_t> bytes = store({data, d});
        loaded_group again;
        std::string msg;
        // Odd counts and intervals must load without an error; they are dealt with on drawing, not
        // refused.
        ASSERT_EQ(load(again, bytes, msg), 0) << msg;
        auto* d2 = dynamic_cast<ZmScatterDiagram*>(again.Children()[1]);
        // Has to run before the label check, because drawing is what fills the labels of the
        // loaded diagram.
        EXPECT_EQ(dots(*d2), c.dots) << c.ticks << " " << c.interval;
        EXPECT_EQ(d2->xLabels.size(), c.labels) << c.ticks << " " << c.interval;
    }
}
