// The costly paths of the graph figures: the implicit curve x² + y² = 4 on
// -5 to 5 at a resolution of 0.01 (a million cells) swept in the worker
// thread, the graph of y = sin x sampled over 20 units, an axis with five
// graphs redrawn on a 96-dpi view after a drag moved it, and a number line
// whose bounds reach far past the view drawn with its ticks.
#include <benchmark/benchmark.h>

#include "editors/figure/figure_shapes_test_support.h"
#include "editors/figure/graphs/graphs_build_test_support.h"

namespace {

struct setting {
    setting() {
        figure_bench_app();
        figure_register_all();
        SetCurrentSchoolType(3);
        zm_set_graph_host(&host);
        view = std::make_unique<figure_test_view>(800, 800);
        zm_set_view(view.get());
    }
    ~setting() {
        zm_set_view(nullptr);
        zm_set_graph_host(nullptr);
        ZpSingleton<ZmModelManager>::Destroy();
    }
    zm_headless_graph_host host;
    std::unique_ptr<figure_test_view> view;
};

void circle(CNfContainer* b) {
    graphs_power(b, "x", "2");
    graphs_type(b, "+");
    graphs_power(b, "y", "2");
    graphs_type(b, "=4");
}

void BM_ImplicitCircleSweep(benchmark::State& state) {
    setting s;
    std::unique_ptr<ZmAxis> axis(graphs_axis(graphs_range(5, 10)));
    std::unique_ptr<ZmFunctionGroup> g(graphs_group(axis.get(), 7, circle));
    for (auto _ : state)
        benchmark::DoNotOptimize(g->UpdateFunction(axis.get()));
    state.counters["records"] = double(g->GetFunction(7)->GraphData().size());
}
// The sweep runs in a worker thread: the time is the process CPU time.
BENCHMARK(BM_ImplicitCircleSweep)->Unit(benchmark::kMillisecond)->MinTime(2.0)->MeasureProcessCPUTime();

void BM_SineOverTwentyUnits(benchmark::State& state) {
    setting s;
    std::unique_ptr<ZmAxis> axis(graphs_axis(graphs_range(10, 5)));
    std::unique_ptr<ZmFunctionGroup> g(
        graphs_group(axis.get(), 1, [](CNfContainer* b) { graphs_function(b, "sin", "x"); }));
    for (auto _ : state)
        benchmark::DoNotOptimize(g->UpdateFunction(axis.get()));
    state.counters["records"] = double(g->GetFunction(1)->GraphData().size());
}
BENCHMARK(BM_SineOverTwentyUnits)->Unit(benchmark::kMillisecond);

void BM_AxisWithFiveGraphsAfterADrag(benchmark::State& state) {
    setting s;
    ZmAxisRange r = graphs_range(5, 10);
    r.xTickStep = r.yTickStep = 1;
    r.xGridStep = r.yGridStep = 1;
    r.gridChoice = 0;
    r.showNumbers = r.showTicks = r.showArrows = r.showLetters = 1;
    std::unique_ptr<ZmAxis> axis(graphs_axis(r));
    const graphs_formula formulas[5] = {
        [](CNfContainer* b) { graphs_power(b, "x", "2"); },
        [](CNfContainer* b) { formula_typist::fraction(b, "1", "x"); },
        [](CNfContainer* b) { graphs_function(b, "sin", "x"); },
        [](CNfContainer* b) { graphs_function(b, "cos", "x"); },
        graphs_text("2x-1"),
    };
    for (const graphs_formula& f : formulas) {
        ZmFunctionGroup* g = graphs_group(axis.get(), 1, f);
        g->UpdateFunction(axis.get());
        axis->AddFunctionGroup(g);
    }
    int step = 0;
    for (auto _ : state) {
        int d = (step++ % 2) ? -100 : 100;
        axis->Move(d, d);
        gdi_bitmap image = s.view->paint([&](gdi_dc& dc) { axis->Draw(&dc); });
        benchmark::DoNotOptimize(image.pixels.data());
    }
}
BENCHMARK(BM_AxisWithFiveGraphsAfterADrag)->Unit(benchmark::kMillisecond);

void BM_NumberLineWideBounds(benchmark::State& state) {
    setting s;
    ZmNumberLine line;
    line.SetPosition(1000, 2000);
    line.SetRange(-130000000, 130000000);
    line.SetShowTicks(1);
    for (auto _ : state) {
        gdi_bitmap image = s.view->paint([&](gdi_dc& dc) { line.Draw(&dc); });
        benchmark::DoNotOptimize(image.pixels.data());
    }
}
BENCHMARK(BM_NumberLineWideBounds)->Unit(benchmark::kMillisecond);

}  // namespace
