// For the tests of the statistics figures: the graph figures' fixture, data
// figures with series of given values, and the copy and paste of the
// figure editor through a memory clipboard.
#pragma once

#include <gtest/gtest.h>

#include "editors/figure/figure_clipboard.h"
#include "editors/figure/figure_database.h"
#include "editors/figure/graphs/graphs_test_support.h"
#include "editors/figure/statistics/statistics_graph.h"

class StatisticsTest : public GraphsTest {
  protected:
    void SetUp() override {
        GraphsTest::SetUp();
        zp_set_clipboard(&clip_);
        clipboard_.Register(kZpNeutralFormat);
    }
    void TearDown() override {
        zp_set_clipboard(nullptr);
        GraphsTest::TearDown();
    }
    // A series named name of the texts.
    static std::unique_ptr<ZpStatisticsData> series(const std::string& name, std::vector<std::string> texts) {
        auto s = std::make_unique<ZpStatisticsData>(name, 0);
        s->SetValues(texts);
        return s;
    }
    // The texts 1 ... n.
    static std::vector<std::string> one_to(int n) {
        std::vector<std::string> out;
        for (int i = 1; i <= n; ++i)
            out.push_back(std::to_string(i));
        return out;
    }
    // A data figure at (x, y) in the drawing with the series.
    static ZmStatisticsData* add_data(std::vector<std::unique_ptr<ZpStatisticsData>> list, int32_t x = 1000,
                                      int32_t y = 1000) {
        auto* d = static_cast<ZmStatisticsData*>(zm_factory().CreateFigure(ZmStatisticsData::kTypeId));
        d->InitializeAt(x, y);
        for (auto& s : list)
            d->AddSeries(std::move(s));
        db().AddObject(d, 0);
        return d;
    }
    // Copies the objects and pastes them as the selection tool does; the
    // pasted objects.
    std::vector<ZmObject*> copy_paste(const std::vector<ZmObject*>& objects) {
        EXPECT_EQ(clipboard_.Copy(objects), 1);
        std::vector<ZmObject*> list;
        EXPECT_EQ(clipboard_.Paste(list), 1);
        db().InsertPasted(list);
        return list;
    }
    static std::vector<ZmObject*> objects() {
        std::vector<ZmObject*> out;
        db().GetObjects(out);
        return out;
    }
    zp_memory_clipboard clip_;
    ZpClipboard clipboard_;
};
