// The statistics palette's click tools on the figure editor's drawing: the
// data figure placed and selected under the selection tool, the chart tools
// keeping the data figure selected first (or none), their guidance with and
// without data, the commands refused without data, the histogram asking
// for its own series' name, the rotation symbol's two points and the
// formula tool handing over to formula editing.
#include <gtest/gtest.h>

#include "editors/figure/graphs/number_line.h"
#include "editors/figure/shapes/shapes_rotation.h"
#include "editors/figure/statistics/box_plot.h"
#include "editors/figure/statistics/frequency_table.h"
#include "editors/figure/statistics/histogram.h"
#include "editors/figure/statistics/scatter_diagram.h"
#include "editors/tools/figure_view_test_support.h"
#include "editors/tools/statistics_tools.h"

namespace {

// Drives the palette tools through their commands and FireClick, then looks at the database and
// the selection.
class StatisticsTools : public FigureViewTools {
  protected:
    // The runner lives outside the fixture, and the histogram test installs a lambda that captures
    // its own locals by reference. Clearing it here keeps a later test from calling into a stack
    // frame that is gone.
    void TearDown() override {
        zc_set_data_name_runner({});
        FigureViewTools::TearDown();
    }
    template <class T>
    std::vector<T*> Figures() {
        // Filters by dynamic_cast and keeps the database's order, so a figure of a class derived
        // from T counts as well.
        std::vector<ZmObject*> all;
        db().GetObjects(all);
        std::vector<T*> out;
        for (ZmObject* o : all)
            if (auto* f = dynamic_cast<T*>(o)) out.push_back(f);
        return out;
    }
    // A data figure placed with the data tool at (x, y).
    ZmStatisticsData* PlaceData(int32_t x, int32_t y) {
        tools().OnCommand(ZcDrawStatisticsDataController::kCommand);
        EXPECT_EQ(current(), tool(ZcDrawStatisticsDataController::kCode));
        views().FireClick(x, y, 0, nullptr);
        // Takes the last match as the new figure, which relies on the database listing later
        // additions after earlier ones and on the click having placed something, as back() needs a
        // non-empty list.
        return Figures<ZmStatisticsData>().back();
    }
    static ZcCmdUI State(uint32_t id) {
        // A fresh ZcCmdUI for each query, so no flag set for one command can carry over to the
        // next.
        ZcCmdUI ui;
        tools().OnUpdateCmdUI(id, &ui);
        return ui;
    }
};

TEST_F(StatisticsTools, ThePlacedDataFigureIsSelectedUnderTheSelectionTool) {
    ZmStatisticsData* data = PlaceData(2000, 3000);
    EXPECT_EQ(current(), tool(1));
    EXPECT_EQ(tools().GetSelection()->GetCount(), 1);
    EXPECT_EQ(tools().GetSelection()->GetFirst(), data);
    // The placement is one undo step: a single Undo empties the drawing of data figures again.
    EXPECT_EQ(db().CanUndo(), 1);
    ASSERT_TRUE(db().Undo());
    EXPECT_TRUE(Figures<ZmStatisticsData>().empty());
}

TEST_F(StatisticsTools, ChartToolsTakeTheDataFigureSelectedFirst) {
    ZmStatisticsData* a = PlaceData(1000, 1000);
    ZmStatisticsData* b = PlaceData(5000, 1000);
    // The figure placed second is selected first. A tool that went by drawing order instead of
    // selection order would bind to a and fail below.
    tools().GetSelection()->SelectOnly(b);
    tools().GetSelection()->Add(a);
    struct row {
        uint32_t command;
        int code;
    };
    for (const row& r : {row{33043, 104}, row{33044, 105}, row{33045, 106}, row{33046, 107}}) {
        SCOPED_TRACE(r.code);
        tools().SetNeutral();
        // The previous round ended with its chart as the whole selection, so both data figures
        // have to be selected again, b still first.
        tools().GetSelection()->SelectOnly(b);
        tools().GetSelection()->Add(a);
        ASSERT_TRUE(tools().OnCommand(r.command));
        // The four tools have different chart types, so the recorded data is read through their
        // common base.
        auto* chart = dynamic_cast<ZcDrawStatisticsGraphController*>(current());
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(chart, tool(r.code));
        EXPECT_EQ(chart->Data(), b);
        // With data the guidance is 61495; the tests without data expect 61496 from the same
        // tools.
        EXPECT_EQ(chart->guidance_id, 61495);
        EXPECT_EQ(State(r.command).check, 1);
        views().FireClick(3000, 6000, 0, nullptr);
        EXPECT_EQ(current(), tool(1));
        // The selection now holds the chart, no longer the data figures, and the chart must keep
        // its link to b.
        auto* placed = dynamic_cast<ZmStatisticsGraph*>(tools().GetSelection()->GetFirst());
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(placed->Data(), b);
        EXPECT_EQ(tools().GetSelection()->GetCount(), 1);
    }
}

TEST_F(StatisticsTools, WithoutDataTheBoxPlotAndScatterAreRefused) {
    for (uint32_t command : {33045u, 33046u}) {
        SCOPED_TRACE(command);
        // Both routes are checked: the command is not offered as enabled, and sending it anyway
        // returns false and leaves the selection tool current.
        EXPECT_NE(State(command).enabled, 1);
        EXPECT_FALSE(tools().OnCommand(command));
        EXPECT_EQ(current(), tool(1));
    }
    // The frequency table works without data: its own values.
    ASSERT_TRUE(tools().OnCommand(33043));
    auto* table = dynamic_cast<ZcDrawFrequencyTableController*>(current());
    ASSERT_NE(table, nullptr);
    // A null Data() is a valid state for this tool; the table it places then owns its statistics
    // data.
    EXPECT_EQ(table->Data(), nullptr);
    EXPECT_EQ(table->guidance_id, 61496);
    views().FireClick(3000, 3000, 0, nullptr);
    ASSERT_EQ(Figures<ZmFrequencyTable>().size(), 1u);
    EXPECT_TRUE(Figures<ZmFrequencyTable>()[0]->OwnsStatisticsData());
    EXPECT_EQ(current(), tool(1));
}

TEST_F(StatisticsTools, AHistogramWithoutDataAsksForItsSeriesName) {
    // Cancel for the first histogram, OK for the second. There are just two answers, so a third
    // question would index past the end.
    std::vector<bool> answers{false, true};
    int asked = 0;
    zc_set_data_name_runner([&](std::string& name) {
        const bool ok = answers[size_t(asked++)];
        if (ok) name = "身長";
        return ok;
    });
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(tools().OnCommand(33044));
        EXPECT_EQ(static_cast<ZcDrawHistogramController*>(current())->guidance_id, 61496);
        // The clicks fall at x 2000 and x 8000.
        views().FireClick(2000 + 6000 * i, 3000, 0, nullptr);
        EXPECT_EQ(current(), tool(1));
    }
    EXPECT_EQ(asked, 2);
    const std::vector<ZmHistogram*> h = Figures<ZmHistogram>();
    ASSERT_EQ(h.size(), 2u);
    // Cancel does not stop the placement: the histogram is in the drawing, only without a series.
    EXPECT_TRUE(h[0]->Series().empty());
    // OK gives exactly one series, under the name the runner wrote back through its reference
    // parameter.
    ASSERT_EQ(h[1]->Series().size(), 1u);
    EXPECT_EQ(h[1]->Series()[0]->GetName(), "身長");
    EXPECT_EQ(tools().GetSelection()->GetFirst(), h[1]);
}

TEST_F(StatisticsTools, TheRotationSymbolSpansFromTheClickAndTheToolStays) {
    ASSERT_TRUE(tools().OnCommand(33032));
    auto* rot = dynamic_cast<ZcDrawRotationAxisController*>(current());
    ASSERT_NE(rot, nullptr);
    EXPECT_EQ(tools().GetSelection()->GetFirst(), rot->Pending());
    views().FireClick(1000, 1000, 0, nullptr);
    const std::vector<ZmRotationAxis*> r = Figures<ZmRotationAxis>();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]->Centre(), (gdi_point{1000, 1000}));
    EXPECT_EQ(r[0]->HalfWidth(), 150);
    // The tool's second point is the click plus (150, 350), here (1150, 1350). The click is the
    // centre, so these offsets come back as the half width and half height.
    EXPECT_EQ(r[0]->HalfHeight(), 350);
    EXPECT_EQ(current(), rot);
    // Pending() is read anew after the click, so this holds for the figure the tool keeps now,
    // ready for another click.
    EXPECT_EQ(tools().GetSelection()->GetFirst(), rot->Pending());
    EXPECT_EQ(db().CanUndo(), 1);
}

TEST_F(StatisticsTools, TheNumberLineIsPlacedAndTheSelectionToolFollows) {
    ASSERT_TRUE(tools().OnCommand(32999));
    auto* nl = dynamic_cast<ZcDrawNumberLineController*>(current());
    ASSERT_NE(nl, nullptr);
    EXPECT_EQ(nl->guidance_id, 61468);
    EXPECT_EQ(tools().GetSelection()->GetFirst(), nl->Pending());
    views().FireClick(2000, 2000, 0, nullptr);
    EXPECT_EQ(Figures<ZmNumberLine>().size(), 1u);
    // Unlike the rotation symbol, one placement ends this tool.
    EXPECT_EQ(current(), tool(1));
}

TEST_F(StatisticsTools, TheFormulaToolEndsInFormulaEditingOnTheNewFormula) {
    ASSERT_TRUE(tools().OnCommand(32825));
    ASSERT_EQ(current(), tool(82));
    // The formula waiting for its click stays out of the selection.
    EXPECT_EQ(tools().GetSelection()->GetCount(), 0);
    // Its second command leaves it too.
    EXPECT_EQ(State(32826).check, 1);
    ASSERT_TRUE(tools().OnCommand(32826));
    EXPECT_EQ(current(), tool(1));
    // The second command has gone back to the selection tool, so the formula tool must be chosen
    // again before the click.
    ASSERT_TRUE(tools().OnCommand(32825));
    views().FireClick(3000, 4000, 0, nullptr);
    EXPECT_EQ(current(), tool(kZcEditFormulaTool));
    const std::vector<ZmNumericString*> s = Figures<ZmNumericString>();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(tools().GetSelection()->GetFirst(), s[0]);
}

}  // namespace
