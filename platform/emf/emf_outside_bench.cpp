// Playing a large picture of another program into the page: a chart as a
// spreadsheet or a statistics program writes it (a y-up anisotropic
// mapping under a world transform, some 14,000 records: grid lines by move
// and line pairs, bars as paths of Bezier corners filled and stroked by
// geometric pens, markers as poly-polygons, labels by ExtTextOut with their
// spacing and turned axis titles, clip rectangles saved and restored, and a
// logo as stretched bits), drawn at its measured size as the page draws it.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "platform/emf/emf_outside_chart_test_support.h"
#include "platform/emf/emf_player.h"
#include "platform/gdi/qt/qt_dc.h"

namespace {

void BM_PlayOutsideChart(benchmark::State& state) {
    static int argc = 1;
    static char name[] = "emf_bench";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
    emf_file f;
    std::string msg;
    emf_read(emf_outside_chart(), f, msg);
    gdi_bitmap page(800, 600);
    gdi_qt_dc dc(page);
    for (auto _ : state) {
        emf_play(f, dc, {0, 0, 800, 600}, msg);
        benchmark::DoNotOptimize(page.pixels.data());
    }
    state.counters["records"] = double(f.records.size());
}
BENCHMARK(BM_PlayOutsideChart)->Unit(benchmark::kMillisecond);

}  // namespace
