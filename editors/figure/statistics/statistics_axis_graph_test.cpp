// The axis frame the charts share, and the charts' statistics against
// Python's statistics module over random series.
#include <cstdio>
#include <random>
#include <sstream>

#include "editors/figure/statistics/box_plot.h"
#include "editors/figure/statistics/statistics_test_support.h"
#include "platform/gdi/gdi_trace_dc.h"
#include "tests/support/run_tool.h"

namespace {

// An axis chart whose labels and values the test sets.
struct fixed_axes : ZmStatisticsAxisGraph {
    // Initialise resets the page fields, so a test's own settings have to come after construction.
    fixed_axes() { Initialise({0, 0, 8000, 6000}, nullptr); }
};

class AxisFrame : public StatisticsTest {
  protected:
    // The top-left corners of the texts drawn (one per character).
    static std::vector<std::pair<std::string, gdi_point>> placed(fixed_axes& a) {
        // Tracing draws the chart, which also refreshes dataRect, so tests read that rectangle
        // after calling this. Each entry holds what stands between the first pair of quotes, one
        // character, so the label "50" gives two entries.
        std::vector<std::pair<std::string, gdi_point>> out;
        for (const std::string& l : trace(a, kZmRenderScreen))
            if (l.starts_with("text ")) {
                int x = 0, y = 0;
                std::sscanf(l.c_str(), "text %d,%d", &x, &y);
                size_t q = l.find('"');
                out.push_back({l.substr(q + 1, l.find('"', q + 1) - q - 1), {x, y}});
            }
        return out;
    }
};

}  // namespace

TEST_F(AxisFrame, HiddenAxesReserveNothing) {
    fixed_axes a;
    a.axesVisible = 0;
    a.xLabels = {"0", "1"};
    gdi_trace_dc dc;
    EXPECT_EQ(a.ComputeLabelMargins(&dc), (gdi_rect{}));
    // This draw has to come before the rectangles are read. With zero margins axisRect is the
    // whole frame, and dataRect loses 600 of 6000 at the top and 800 of 8000 at the right.
    EXPECT_TRUE(texts(trace(a, kZmRenderScreen)).empty());
    EXPECT_EQ(a.axisRect, (gdi_rect{0, 0, 8000, 6000}));
    EXPECT_EQ(a.dataRect, (gdi_rect{0, 600, 7200, 6000}));
}

TEST_F(AxisFrame, LabelRowsTicksAndValues) {
    fixed_axes a;
    // With heads and units off, the labels are the only texts drawn; the axis names are off by
    // default.
    a.arrowsVisible = 0;
    a.xUnitVisible = a.yUnitVisible = 0;
    a.xLabels = {"", "1", "2"};
    auto t = placed(a);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1].second.y, t[0].second.y);
    const int32_t row = t[0].second.y - a.dataRect.bottom;
    a.xLabelLayout = 1;
    t = placed(a);
    EXPECT_EQ(t[0].second.y - a.dataRect.bottom, row);  // the empty label does not switch the row
    EXPECT_GT(t[1].second.y - a.dataRect.bottom, row);
    // One label: at the left edge, no tick.
    auto lines = [&] {
        int n = 0;
        for (const std::string& l : trace(a, kZmRenderScreen))
            n += l.starts_with("line ");
        return n;
    };
    a.xLabels = {"5"};
    a.xTicksVisible = 1;
    // With one label the count holds no tick, so it serves as the baseline and the next check sees
    // just the added one.
    const int one = lines();
    EXPECT_LT(placed(a)[0].second.x, a.dataRect.left);
    a.xLabels = {"5", "6"};
    EXPECT_EQ(lines(), one + 1);  // one tick
    // Value labels in proportion; an empty or unusable range places none.
    a.xLabels.clear();
    a.xValues = {ZpObservedValue("50")};
    a.xMin.SetText("0");
    a.xMax.SetText("100");
    t = placed(a);
    ASSERT_EQ(t.size(), 2u);
    // 50 between 0 and 100 lies at mid and its text is centred there, so "5" starts left of mid
    // and "0" at about mid.
    int32_t mid = a.dataRect.left + (a.dataRect.right - a.dataRect.left) / 2;
    EXPECT_LT(t[0].second.x, mid);
    EXPECT_GE(t[1].second.x, mid - 10);
    // UsableRange refuses all three: "0" makes the span zero, while NaN and infinity make it not
    // finite. With xLabels cleared nothing else is drawn.
    for (const char* hi : {"0", "nan", "inf"}) {
        a.xMax.SetText(hi);
        EXPECT_TRUE(placed(a).empty()) << hi;
    }
    // The caption of a series' name.
    ZpStatisticsData named("A (cm)", 0);
    std::unique_ptr<ZmString> caption(ZmStatisticsAxisGraph::CreateCaption(&named, ZmStatisticsAxisGraph::CaptionFont(), 9));
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->Text(), "A (cm)");
    zm_logfont f;
    gdi_color colour;
    caption->GetFont(f, colour);
    EXPECT_EQ(colour, 9u);
    EXPECT_EQ(ZmStatisticsAxisGraph::CreateCaption(nullptr, ZmStatisticsAxisGraph::CaptionFont(), 9), nullptr);
    // Arrow heads follow the line width.
    a.SetLineWidth(100);
    EXPECT_EQ(a.ArrowWidth(), 100);
}

TEST_F(AxisFrame, ChartStatisticsMatchPython) {
    std::mt19937 random(20261216);
    std::ostringstream script;
    script << "import statistics as s\n";
    std::vector<std::vector<std::string>> all;
    for (int n : {2, 3, 8, 11, 40, 97}) {
        std::vector<std::string> v;
        std::uniform_int_distribution<int> pick(-5000, 5000);
        for (int i = 0; i < n; ++i)
            v.push_back(zp_number_text(pick(random) / 100.0));
        all.push_back(v);
        script << "v=sorted([";
        for (auto& t : v)
            script << t << ",";
        // With an odd count the middle value belongs to neither half: 11 values give h = 5 and the
        // halves 0 to 4 and 6 to 10. The quartiles expected of the program are the medians of
        // these halves, and pvariance divides by n, not n - 1.
        script << "]); h=len(v)//2\n"
               << "print(repr(s.median(v[:h])), repr(s.median(v)), repr(s.median(v[len(v)-h:])), "
                  "repr(s.mean(v)), repr(s.pvariance(v)))\n";
    }
    auto dir = std::filesystem::path(VARNO_BINARY_DIR) / "test_tmp" / "figure_statistics" /
               ("x_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir);
    // One Python run handles all the series and prints a line for each in the order of the list,
    // which the loop below relies on when it reads them back.
    tool_run py = run_tool("/usr/bin/python3", {"-c", script.str()}, dir);
    ASSERT_EQ(py.status, 0) << py.err;
    std::istringstream lines(py.out);
    for (auto& v : all) {
        auto* d = add_data({});
        ZpStatisticsData* s = d->AddSeries(series("R", v));
        auto* p = static_cast<ZmBoxAndWhiskerPlot*>(factory().CreateFigure(ZmBoxAndWhiskerPlot::kTypeId));
        p->InitializeAt(0, 0, d);
        p->SetDataSeries({s});
        db().AddObject(p, 0);
        double q1, median, q3, mean, variance;
        lines >> q1 >> median >> q3 >> mean >> variance;
        // The labels show the statistics as the program writes numbers.
        auto text = [](ZmStatisticsNumericString* label) {
            // The Create calls hand the label over to the caller, so it is deleted once its text
            // is copied.
            std::string t = label->Value().GetText();
            delete label;
            return t;
        };
        EXPECT_EQ(text(p->CreateFirstQuartileString(s)), zp_number_text(q1)) << v.size();
        EXPECT_EQ(text(p->CreateMedianString(s)), zp_number_text(median));
        EXPECT_EQ(text(p->CreateThirdQuartileString(s)), zp_number_text(q3));
        // The mean's text is rounded from the program's own sum.
        EXPECT_NEAR(std::stod(text(p->CreateMeanString(s))), mean, 0.0005 + 1e-9);
        // The variance is compared as a number and not as text, so a small tolerance absorbs the
        // rounding differences between the two computations.
        EXPECT_NEAR(s->GetVariance().GetValue(), variance, 1e-6);
    }
}
