// For the tests of the statistics dialogs and pages: the figure editor's
// managers and drawing view offscreen, a shown and active container for the
// pages, data figures of given values, charts placed on them, and the
// dialogs' runners put back after each test.
#pragma once

#include <gtest/gtest.h>

#include <QTest>

#include "editors/figure/figure_factory.h"
#include "editors/figure/figure_group.h"
#include "editors/figure/statistics/box_plot.h"
#include "editors/figure/statistics/frequency_table.h"
#include "editors/figure/statistics/histogram.h"
#include "editors/figure/statistics/scatter_diagram.h"
#include "editors/figure/shapes/shapes_line.h"
#include "editors/plexa/data_exchange.h"
#include "editors/plexa/statistics_rules.h"
#include "editors/plexa/ui/class_interval_grid.h"
#include "editors/plexa/ui/statistics_data_page.h"
#include "editors/plexa/ui/statistics_dialogs.h"
#include "editors/plexa/ui/statistics_pages.h"
#include "editors/tools/figure_view_test_support.h"

// Test fixture that gives each test a shown, active container and short ways to fill it. Data
// builds a data figure, Chart_ places a chart on it, and Select makes a figure the tools' only
// selection and returns the group that holds it. Make creates a page on the container, and Click
// and Texts drive and read the result. Since the dialogs' runners are shared by all tests,
// TearDown gives them back their real exec calls.
class StatisticsPages : public FigureViewTools {
  protected:
    void SetUp() override {
        FigureViewTools::SetUp();
        container = std::make_unique<QWidget>();
        container->resize(300, 900);
        container->show();
        // A failed assertion here ends SetUp, and googletest then skips the test body but still
        // runs TearDown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(container.get()));
        container->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(container.get()));
    }
    void TearDown() override {
        ZvDrawStatisticsDataDialog::run_input = [](ZvDrawStatisticsDataInputDialog& d) { return d.exec(); };
        zv_statistics_runners::select = [](ZvDrawStatisticsDataSelectDialog& d) { return d.exec(); };
        zv_statistics_runners::name = [](ZvDrawStatisticsDataNameInputDialog& d) { return d.exec(); };
        tools().SetNeutral();
        container.reset();
        FigureViewTools::TearDown();
    }
    template <class Page>
    std::unique_ptr<Page> Make() {
        auto p = std::make_unique<Page>();
        // EXPECT, because ASSERT needs a function returning void. The page comes back even when
        // Create fails. The caller owns it and must drop it before TearDown resets the container.
        EXPECT_TRUE(p->Create(0, container.get()));
        p->show();
        return p;
    }
    // A data figure in the drawing with series of the given values.
    static ZmStatisticsData* Data(std::vector<std::vector<std::string>> series) {
        auto* d = static_cast<ZmStatisticsData*>(zm_factory().CreateFigure(ZmStatisticsData::kTypeId));
        d->InitializeAt(500, 500);
        int i = 0;
        for (auto& v : series) {
            // Series are named by position: {{"1","2"},{"3"}} gives s0 with two values and s1 with
            // one.
            auto s = std::make_unique<ZpStatisticsData>("s" + std::to_string(i++), 0);
            s->SetValues(v);
            d->AddSeries(std::move(s));
        }
        db().AddObject(d, 0);
        return d;
    }
    template <class Chart>
    static Chart* Chart_(ZmStatisticsData* data) {
        auto* c = static_cast<Chart*>(zm_factory().CreateFigure(Chart::kTypeId));
        c->InitializeAt(3000, 3000, data);
        db().AddObject(c, 0);
        c->Update();
        return c;
    }
    static ZmGroup* Select(ZmObject* o) {
        tools().GetSelection()->SelectOnly(o);
        return tools().GetSelection()->GetContainer();
    }
    static void Click(QPushButton* b) {
        ASSERT_NE(b, nullptr);
        // click() on a disabled button does nothing, so without this check a test could go on as
        // if it had pressed it.
        ASSERT_TRUE(b->isEnabled());
        b->click();
    }
    static std::vector<std::string> Texts(const ZpStatisticsData& s) {
        std::vector<std::string> out;
        s.GetValueTexts(out);
        return out;
    }
    std::unique_ptr<QWidget> container;
};
