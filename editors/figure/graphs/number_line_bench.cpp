// The picture a figure edit hands back for a number line whose bounds reach
// far past the coordinate limit (±130000000 with its ticks shown): the whole
// drawing recorded as the enhanced metafile of the hand-off.
#include <benchmark/benchmark.h>

#include "editors/figure/figure_picture.h"
#include "editors/figure/figure_shapes_test_support.h"
#include "editors/figure/graphs/graphs_build_test_support.h"

namespace {

void BM_NumberLineWideBoundsPicture(benchmark::State& state) {
    figure_bench_app();
    figure_register_all();
    SetCurrentSchoolType(3);
    zm_headless_graph_host host;
    zm_set_graph_host(&host);
    auto view = std::make_unique<figure_test_view>(800, 800);
    zm_set_view(view.get());
    auto* line = static_cast<ZmNumberLine*>(zm_factory().CreateFigure(ZmNumberLine::kTypeId));
    line->SetPosition(1000, 2000);
    line->SetRange(-130000000, 130000000);
    line->SetShowTicks(1);
    ZmModelManager::GetObjectDatabase()->AddObject(line, 0);
    std::vector<uint8_t> emf;
    for (auto _ : state) {
        ExportFigureMetafile(emf);
        benchmark::DoNotOptimize(emf.data());
    }
    state.counters["bytes"] = double(emf.size());
    zm_set_view(nullptr);
    zm_set_graph_host(nullptr);
    ZpSingleton<ZmModelManager>::Destroy();
}
BENCHMARK(BM_NumberLineWideBoundsPicture)->Unit(benchmark::kMillisecond);

}  // namespace
