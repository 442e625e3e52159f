// The costly path of the statistics figures: three series of 5,000 values
// shown in a 20-class frequency table and a histogram with two frequency
// polygons; one series is edited, every chart recounts, and both charts are
// redrawn on a 96-dpi view.
#include <benchmark/benchmark.h>

#include <random>

#include "editors/figure/figure_shapes_test_support.h"
#include "editors/figure/graphs/graphs_build_test_support.h"
#include "editors/figure/statistics/statistics_gallery_test_support.h"

namespace {

void BM_SeriesEditRecountAndRedraw(benchmark::State& state) {
    figure_bench_app();
    figure_register_all();
    SetCurrentSchoolType(3);
    auto view = std::make_unique<figure_test_view>(800, 800);
    zm_set_view(view.get());
    std::mt19937 random(7);
    std::normal_distribution<double> height(155, 8);
    std::vector<std::vector<double>> values(3);
    for (auto& v : values)
        for (int i = 0; i < 5000; ++i)
            v.push_back(std::round(height(random) * 10) / 10);
    statistics_gallery::sheet s = statistics_gallery::make(values, 20);
    std::vector<std::string> texts;
    s.data->series[0]->GetValueTexts(texts);
    int step = 0;
    for (auto _ : state) {
        texts[size_t(step % 5000)] = step % 2 ? "171.5" : "139.5";
        ++step;
        s.data->series[0]->SetValues(texts);
        s.data->RefreshGraphs();
        gdi_bitmap image = view->paint([&](gdi_dc& dc) {
            s.table->Draw(&dc);
            s.histogram->Draw(&dc);
        });
        benchmark::DoNotOptimize(image.pixels.data());
    }
    for (ZmObject* o : s.figures())
        if (o != s.data) delete o;
    delete s.data;
    zm_set_view(nullptr);
    ZpSingleton<ZmModelManager>::Destroy();
}
BENCHMARK(BM_SeriesEditRecountAndRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
