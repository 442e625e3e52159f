// The histogram: its axis labels, the bars and polygons it draws, the
// table made from it and back, relinking its polygons, its stored form, and
// stored values that must neither hang nor divide by zero.
#include <cstdio>

#include "editors/figure/figure_picture.h"
#include "editors/figure/statistics/frequency_table.h"
#include "editors/figure/statistics/histogram.h"
#include "editors/figure/statistics/statistics_test_support.h"
#include "platform/emf/emf_reader.h"

namespace {

// Fixture for the histogram tests. It builds classes and figures and reads the results back
// through labels, point lists, drawing traces and stored bytes.
class Histogram : public StatisticsTest {
  protected:
    // The histogram and table defaults are static and outlive a figure; scaling a histogram, for
    // one, writes its matrix there. Both sets are reset here so that one test's settings don't
    // become the next one's starting values.
    void TearDown() override {
        ZmHistogram::ResetHistogramDefaults();
        ZmFrequencyTable::ResetTableDefaults();
        StatisticsTest::TearDown();
    }
    // Classes of the bounds with the frequencies typed in.
    static std::vector<ZmClassInterval> typed(std::vector<int> bounds, std::vector<int> counts) {
        // One class per count, so bounds must hold one entry more than counts: {0, 10, 20} with
        // {3, 1} gives 0 to 10 with 3 and 10 to 20 with 1. Neighbours share a bound.
        std::vector<ZmClassInterval> out(counts.size());
        for (size_t i = 0; i < counts.size(); ++i) {
            out[i].lower.SetIntValue(bounds[i]);
            out[i].upper.SetIntValue(bounds[i + 1]);
            out[i].frequency.SetIntValue(counts[i]);
        }
        return out;
    }
    // Returns a bare pointer: the caller either wraps it in a unique_ptr or adds it to the
    // drawing.
    static ZmHistogram* histogram(ZmStatisticsData* d = nullptr) {
        auto* h = static_cast<ZmHistogram*>(zm_factory().CreateFigure(ZmHistogram::kTypeId));
        h->InitializeAt(1000, 1000, d);
        return h;
    }
    static std::vector<std::string> y_labels(ZmHistogram& h, const char* interval) {
        // The new interval stays on the histogram after the call. The classes and maxima are left
        // alone, so the caller must have rebuilt the graphs first.
        h.SetScaleInterval(ZpObservedValue(interval));
        h.BuildAxisLabels();
        return h.yLabels;
    }
};

}  // namespace

TEST_F(Histogram, AxisLabelsFromTheClasses) {
    std::unique_ptr<ZmHistogram> h(histogram());
    h->BuildAxisLabels();
    // Without classes just the two empty margin labels remain on the x axis, and a highest
    // frequency of 0 leaves the single label 0 on the other.
    EXPECT_EQ(h->xLabels, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(h->yLabels, (std::vector<std::string>{"0"}));
    // No series is bound here, so the typed frequencies are the ones that count.
    h->SetClassList(typed({0, 10, 20, 30}, {2, 5, 3}));
    h->RebuildGraphs();
    h->BuildAxisLabels();
    EXPECT_EQ(h->xLabels, (std::vector<std::string>{"", "0", "10", "20", "30", ""}));
    // The axis ends at the first step that reaches the highest frequency: at 5 for a maximum of 5
    // in steps of 1.
    EXPECT_EQ(h->yLabels, (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(h->FrequencyAxisTop().GetText(), "5");
    h->SetClassList(typed({0, 10, 20}, {3, 1}));
    h->RebuildGraphs();
    // In steps of 2 the label 2 is still below the maximum of 3, so one more step is taken and the
    // top is 4, not 3.
    EXPECT_EQ(y_labels(*h, "2"), (std::vector<std::string>{"0", "2", "4"}));
    EXPECT_EQ(h->FrequencyAxisTop().GetText(), "4");
    // Steps that cannot reach the limit label nothing; huge counts are capped.
    for (const char* bad : {"0", "-1", "nan", "inf"})
        EXPECT_TRUE(y_labels(*h, bad).empty()) << bad;
    // Reaching 3 in steps of a millionth would take three million labels; the cap stops the loop
    // at 1000.
    EXPECT_EQ(y_labels(*h, "0.000001").size(), ZmHistogram::kMaxFrequencyLabels);
}

TEST_F(Histogram, BarsAndPolygonsItDraws) {
    std::vector<std::unique_ptr<ZpStatisticsData>> list;
    list.push_back(series("A", {"1", "12", "15", "25"}));
    list.push_back(series("B", {"5", "6", "7"}));
    list.push_back(series("C", {"22"}));
    ZmStatisticsData* d = add_data(std::move(list));
    ZmHistogram* h = histogram(d);
    // The zeros typed in are placeholders: once a series is bound, the frequencies come from its
    // values.
    h->SetClassList(typed({0, 10, 20, 30}, {0, 0, 0}));
    h->SetDataSeries({d->series[0]});
    // The result is the number of polygons after the call.
    EXPECT_EQ(h->AddFrequencyPolygon(d->series[1]), 1);
    EXPECT_EQ(h->AddFrequencyPolygon(d->series[2]), 2);
    // A puts 1, 2 and 1 values into the three classes, so the bars peak at 2. All three values of
    // B fall into the first class, so the polygons peak at 3.
    EXPECT_EQ(h->BarMaximum().GetText(), "2");
    EXPECT_EQ(h->PolygonMaximum().GetText(), "3");
    h->BuildAxisLabels();
    // Bars and polygons share one axis, so the larger of the two maxima sets its top.
    EXPECT_EQ(h->FrequencyAxisTop().GetText(), "3");
    // The polygon starts and ends on the zero line half a margin class out.
    gdi_rect r{0, 0, 5000, 3000};
    // Three classes and two margins split the width of 5000 into columns of 1000. The first
    // class's middle is therefore at 1500 and the polygon's ends are at 500 and 4500. y grows
    // downwards, which puts the zero line at 3000 and a full frequency at 0.
    std::vector<gdi_point> p = h->PolygonGraphs()[0]->Points(r, h->FrequencyAxisTop());
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0].x, 1000 - 500);
    EXPECT_EQ(p[0].y, 3000);
    EXPECT_EQ(p[1].x, 1000 + 500);
    EXPECT_EQ(p[1].y, 0);  // 3 of 3
    EXPECT_EQ(p[4].x, 4000 + 500);
    EXPECT_EQ(p[4].y, 3000);
    // Markers of radius 37 at the width of 25.
    h->PolygonGraphs()[0]->showMarkers = 1;
    int ellipses = 0;
    for (const std::string& l : trace(*h, kZmRenderScreen))
        if (l.starts_with("ellipse")) {
            ++ellipses;
            int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            ASSERT_EQ(std::sscanf(l.c_str(), "ellipse %d,%d %d,%d", &x1, &y1, &x2, &y2), 4) << l;
            EXPECT_EQ(x2 - x1, 2 * 37);
            EXPECT_EQ(y2 - y1, 2 * 37);
        }
    // One ellipse per class, although the polygon has five points. The other polygon still has its
    // markers off and adds none.
    EXPECT_EQ(ellipses, 3);
    // A series deleted from the data takes its polygon along.
    d->DeleteSeriesAt(1);
    d->RefreshGraphs();
    // With B deleted, index 1 of the data is C. The remaining polygon must be C's, and the graph
    // list must have shrunk along with the series list.
    ASSERT_EQ(h->PolygonSeries(), std::vector<ZpStatisticsData*>{d->series[1]});
    EXPECT_EQ(h->PolygonGraphs().size(), 1u);
    db().AddObject(h, 0);
}

TEST_F(Histogram, TableToHistogramToTable) {
    std::vector<std::unique_ptr<ZpStatisticsData>> list;
    list.push_back(series("A", {"0", "5", "10", "20"}));
    ZmStatisticsData* d = add_data(std::move(list));
    auto* t = static_cast<ZmFrequencyTable*>(zm_factory().CreateFigure(ZmFrequencyTable::kTypeId));
    t->InitializeAt(0, 0, d);
    t->SetDataSeries(d->series);
    t->SetStartValue(ZpObservedValue("0"));
    t->SetClassWidth(ZpObservedValue("10"));
    // The typed zeros must be replaced by counts of the series, which the checks on the histogram
    // below depend on.
    t->SetClasses(typed({0, 10, 20}, {0, 0}));
    db().AddObject(t, 0);
    std::unique_ptr<ZmHistogram> h(t->CreateHistogram(d->series[0]));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->Data(), d);
    EXPECT_EQ(h->classWidth.GetText(), "10");
    // A lower bound belongs to its class and an upper bound does not: 0 and 5 fall into the first
    // class, 10 into the second, and 20 into neither.
    EXPECT_EQ(h->Classes()[0].frequency.GetText(), "2");
    EXPECT_EQ(h->Classes()[1].frequency.GetText(), "1");
    std::unique_ptr<ZmFrequencyTable> back(h->CreateFrequencyTable(d->series[0]));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->SeriesClasses()[0][0].frequency.GetText(), "2");
    // The total covers the counted values alone, so it is 3 for a series of four.
    EXPECT_EQ(back->SeriesTotals()[0].GetText(), "3");
    // From a table of private data the histogram gets a copy of the series.
    std::unique_ptr<ZmFrequencyTable> own(static_cast<ZmFrequencyTable*>(zm_factory().CreateFigure(35)));
    own->InitializeAt(0, 0, nullptr);
    // The table's private data takes the series over; s only points to it and is kept to compare
    // with the copy.
    ZpStatisticsData* s = own->Data()->AddSeries(series("P", {"1", "2"}));
    own->SetDataSeries({s});
    own->SetClasses(typed({0, 10}, {0}));
    std::unique_ptr<ZmHistogram> h2(own->CreateHistogram(s));
    ASSERT_TRUE(h2->OwnsStatisticsData());
    ASSERT_EQ(h2->Series().size(), 1u);
    // A shared pointer would tie the histogram to a series that belongs to the table's private
    // data. The copy has the same number of values but is an object of its own.
    EXPECT_NE(h2->Series()[0], s);
    EXPECT_EQ(h2->Series()[0]->GetCount(), 2);
    std::unique_ptr<ZmStatisticsNumericString> mode(h->CreateModeString(nullptr));
    // The mode is the middle of the fullest class: 0 to 10 holds two values, which gives 5.
    EXPECT_EQ(mode->Value().GetText(), "5");
}

TEST_F(Histogram, PastedPolygonsFollowTheirSeries) {
    std::vector<std::unique_ptr<ZpStatisticsData>> list;
    for (const char* n : {"A", "B", "C"})
        list.push_back(series(n, {"1"}));
    ZmStatisticsData* d = add_data(std::move(list));
    ZmHistogram* h = histogram(d);
    h->SetClassList(typed({0, 10}, {0}));
    h->SetDataSeries({d->series[0]});
    h->AddFrequencyPolygon(d->series[1]);
    h->AddFrequencyPolygon(d->series[2]);
    db().AddObject(h, 0);
    // Another data figure that holds only A and C: B's polygon goes with B.
    auto* other = add_data({});
    // The series of the second data figure are new objects that carry over the names and ids of A
    // and C. A match by address would find neither.
    for (int i : {0, 2}) {
        auto s = series(d->series[size_t(i)]->GetName(), {"1"});
        s->SetId(d->series[size_t(i)]->GetId());
        other->AddSeries(std::move(s));
    }
    // The histogram is taken off the old data's list before it is relinked and put on the new
    // one's afterwards, so that it is not left registered with data it no longer uses.
    d->RemoveGraph(h);
    h->RebindStatisticsData(other);
    other->AddGraph(h);
    // B's entry stood first in both parallel lists. Dropping it from just one of them would leave
    // C's series paired with B's graph.
    EXPECT_EQ(h->PolygonSeries(), std::vector<ZpStatisticsData*>{other->series[1]});
    ASSERT_EQ(h->PolygonGraphs().size(), 1u);
    // The sub-figures hold series pointers of their own, so the polygon graph and the bar graph
    // must be relinked as well as the histogram's lists.
    EXPECT_EQ(h->PolygonGraphs()[0]->GetSeries(), other->series[1]);
    EXPECT_EQ(h->BarGraph()->GetSeries(), other->series[0]);
}

TEST_F(Histogram, StoredFormReadsBackToTheSameBytes) {
    std::vector<std::unique_ptr<ZpStatisticsData>> list;
    list.push_back(series("A", {"1", "12", "15"}));
    list.push_back(series("B", {"5", "26"}));
    list.push_back(series("C", {"22"}));
    ZmStatisticsData* d = add_data(std::move(list));
    ZmHistogram* h = histogram(d);
    h->SetClassList(typed({0, 10, 20, 30}, {0, 0, 0}));
    h->SetDataSeries({d->series[0]});
    h->AddFrequencyPolygon(d->series[1]);
    h->AddFrequencyPolygon(d->series[2]);
    db().AddObject(h, 0);
    std::vector<uint8_t> first = store({h, d});
    loaded_group again;
    std::string msg;
    ASSERT_EQ(load(again, first, msg), 0) << msg;
    // Storing the loaded group again and comparing bytes covers every stored field at once,
    // including those without a check of their own here.
    EXPECT_EQ(store(again.Children()), first);
    auto* h2 = dynamic_cast<ZmHistogram*>(again.Children()[0]);
    auto* d2 = dynamic_cast<ZmStatisticsData*>(again.Children()[1]);
    ASSERT_TRUE(h2 && d2);
    // The links must lead to the series of the loaded data figure, not to those of the original.
    EXPECT_EQ(h2->PolygonSeries(), (std::vector<ZpStatisticsData*>{d2->series[1], d2->series[2]}));
    // 5 and 26 fall into different classes and 22 is alone in its series, so no class of a polygon
    // holds more than one value.
    EXPECT_EQ(h2->PolygonMaximum().GetText(), "1");
    EXPECT_EQ(trace(*h2, kZmRenderScreen), trace(*h, kZmRenderScreen));
    // A stored scale interval of 0 reads and draws without labels.
    h->SetScaleInterval(ZpObservedValue("0"));
    loaded_group zero;
    ASSERT_EQ(load(zero, store({h, d}), msg), 0) << msg;
    auto* h3 = dynamic_cast<ZmHistogram*>(zero.Children()[0]);
    EXPECT_FALSE(trace(*h3, kZmRenderScreen).empty());
    EXPECT_TRUE(h3->yLabels.empty());
    // Cut short anywhere: refused.
    for (size_t cut : {first.size() / 3, first.size() - 30})
        expect_refused(std::vector<uint8_t>(first.begin(), first.begin() + long(cut)));
}

TEST_F(Histogram, ThePictureHandedBackHoldsWhatPrints) {
    // The data icon stands above the chart on screen but never prints: the
    // picture's frame is the chart's alone, with no blank band for the icon.
    std::vector<std::unique_ptr<ZpStatisticsData>> list;
    list.push_back(series("A", {"1", "12", "15", "25"}));
    ZmStatisticsData* d = add_data(std::move(list), 1000, 1000);
    ZmHistogram* h = histogram(d);
    h->SetClassList(typed({0, 10, 20, 30}, {0, 0, 0}));
    h->SetDataSeries({d->series[0]});
    db().AddObject(h, 0);
    // The chart is moved down until it is clear of the icon. If the two overlapped, a frame that
    // wrongly took in the icon could look the same as the right one.
    h->Move(0, 6000);
    gdi_rect chart{}, icon{};
    h->GetBoundingRect(chart);
    d->GetBoundingRect(icon);
    ASSERT_LT(icon.bottom, chart.top);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(ExportFigureMetafile(bytes), 1);
    emf_file picture;
    std::string msg;
    ASSERT_EQ(emf_read(bytes, picture, msg), 0) << msg;
    // The frame reaches 50 units past the bounds on the right and at the bottom, and starts
    // exactly at them on the left and at the top.
    EXPECT_EQ(picture.header.frame, (gdi_rect{chart.left, chart.top, chart.right + 50, chart.bottom + 50}));
    // A drawing of the data alone keeps the icon's bounds.
    db().RemoveObject(h, 0);
    ASSERT_EQ(ExportFigureMetafile(bytes), 1);
    ASSERT_EQ(emf_read(bytes, picture, msg), 0) << msg;
    EXPECT_EQ(picture.header.frame, (gdi_rect{icon.left, icon.top, icon.right + 50, icon.bottom + 50}));
}

TEST_F(Histogram, StoredDecimalPlacesAreHeldToTheAxisPagesChoices) {
    // A damaged count of places (a million, or below none) reads as the
    // page's nearest choice, and the numbers draw with at most five places.
    std::vector<std::unique_ptr<ZpStatisticsData>> list;
    list.push_back(series("A", {"1", "12", "15"}));
    ZmStatisticsData* d = add_data(std::move(list));
    ZmHistogram* h = histogram(d);
    h->SetClassList(typed({0, 10, 20}, {0, 0}));
    h->SetDataSeries({d->series[0]});
    db().AddObject(h, 0);
    const struct {
        int32_t stored, held;
    } cases[] = {{2, 2}, {1000000, 5}, {INT32_MAX, 5}, {-7, -1}, {INT32_MIN, -1}};
    // The held values run from -1 to 5. Values inside pass unchanged and the others go to the
    // nearer end, so -7 becomes -1 and a million becomes 5.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The fields take the bad count as it is and it is written out unchanged; the limit
        // applies on loading, so the check is made on the loaded histogram.
        h->xDecimals = h->yDecimals = c.stored;
        loaded_group again;
        std::string msg;
        ASSERT_EQ(load(again, store({h, d}), msg), 0) << msg;
        auto* h2 = dynamic_cast<ZmHistogram*>(again.Children()[0]);
        ASSERT_NE(h2, nullptr);
        EXPECT_EQ(h2->xDecimals, c.held);
        EXPECT_EQ(h2->yDecimals, c.held);
        for (const std::string& l : trace(*h2, kZmRenderScreen))
            if (l.starts_with("text ")) EXPECT_LT(l.size(), 100u) << l;
    }
    // The last case leaves INT32_MIN in the original, which is still in the drawing. It gets a
    // usable count back before the fixture is torn down.
    h->xDecimals = h->yDecimals = 0;
}
