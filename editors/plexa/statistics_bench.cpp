// The statistics windows' costly paths: 更新 of the data entry dialog on
// 5,000 typed values; one typed value changed and applied, with a 20-class
// histogram, its frequency polygon and a box plot of that data recounted
// and redrawn on a 96-dpi view; and a CSV file of 30 series of 5,000
// values read into a data figure.
#include <benchmark/benchmark.h>

#include <fstream>
#include <random>

#include "editors/figure/figure_shapes_test_support.h"
#include "editors/figure/statistics/statistics_gallery_test_support.h"
#include "editors/plexa/statistics_rules.h"
#include "editors/tools/core/editor_messages.h"
#include "platform/files/files_test_support.h"

namespace {

std::string scores(int n, int seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> score(60, 15);
    std::string out;
    for (int i = 0; i < n; ++i)
        out += zp_number_text(std::round(score(random) * 10) / 10) + "\r\n";
    return out;
}

void BM_DataDialogUpdate5000(benchmark::State& state) {
    ZmStatisticsData data;
    zv_data_entry e(&data, 30, nullptr);
    e.FillChoices();
    e.values = scores(5000, 3);
    for (auto _ : state) {
        e.ShowStatistics();
        benchmark::DoNotOptimize(e.results[11].data());
    }
}
BENCHMARK(BM_DataDialogUpdate5000)->Unit(benchmark::kMillisecond);

void BM_ValueChangeRedrawsHistogramPolygonAndBoxPlot(benchmark::State& state) {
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
    // One polygon of the first series over its own bars.
    while (!s.histogram->PolygonSeries().empty())
        s.histogram->RemoveFrequencyPolygonAt(0);
    s.histogram->AddFrequencyPolygon(s.data->series[0]);
    s.lying->SetDataSeries({s.data->series[0]});
    zv_data_entry e(s.data, 30, s.data->series[0]);
    e.FillChoices();
    e.SelectSeries(e.chosen);
    std::vector<std::string> lines = zv_split_values(e.values);
    int step = 0;
    for (auto _ : state) {
        // The teacher changes one line and presses 適用.
        lines[size_t(step % 5000)] = step % 2 ? "171.5" : "139.5";
        ++step;
        std::string text;
        for (const std::string& l : lines)
            text += l + "\r\n";
        e.values = std::move(text);
        e.modified = true;
        e.Apply();
        gdi_bitmap image = view->paint([&](gdi_dc& dc) {
            s.histogram->Draw(&dc);
            s.lying->Draw(&dc);
        });
        benchmark::DoNotOptimize(image.pixels.data());
    }
    for (ZmObject* o : s.figures())
        if (o != s.data) delete o;
    delete s.data;
    zm_set_view(nullptr);
    ZpSingleton<ZmModelManager>::Destroy();
}
BENCHMARK(BM_ValueChangeRedrawsHistogramPolygonAndBoxPlot)->Unit(benchmark::kMillisecond);

void BM_LoadCsv30SeriesOf5000(benchmark::State& state) {
    scratch_folder dir{"statistics_bench_csv"};
    const auto path = dir.root / "class.csv";
    {
        std::ofstream f(path, std::ios::binary);
        for (int k = 0; k < 30; ++k) {
            f << "series" << k;
            const std::string v = scores(5000, k);
            for (const std::string& line : zv_split_values(v))
                f << ',' << line;
            f << "\r\n";
        }
    }
    zv_recording_answerer quiet;
    for (auto _ : state) {
        ZmStatisticsData data;
        zv_data_entry e(&data, 30, nullptr);
        e.FillChoices();
        e.LoadFile(path);
        if (data.series.size() != 30) state.SkipWithError("not 30 series");
        benchmark::DoNotOptimize(data.series.data());
    }
}
BENCHMARK(BM_LoadCsv30SeriesOf5000)->Unit(benchmark::kMillisecond);

}  // namespace
