// The shape tools' costs over a drawing of 300 figures at 150 %: a frame of
// the circle tool's drag (the band and its radius caption erased and drawn
// again on the view's device) and the parallel tool's pick of its reference
// segment by a click.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "editors/figure/figure_database.h"
#include "editors/figure/figure_shapes_test_support.h"
#include "editors/figure/offscreen_bench_test_support.h"
#include "editors/figure/shapes/shapes_line.h"
#include "editors/figureui/view_manager.h"
#include "editors/tools/circle_controller.h"
#include "editors/tools/construction_controller.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/figure_tools.h"
#include "platform/gdi/qt/qt_dc.h"

namespace {

constexpr double kZoom = 1.5;

// 300 lines and boxes over an A4 page.
void fill_drawing() {
    figure_register_all();
    test_polygon::Register();
    ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase();
    // A benchmark function can run more than once in a process, so the drawing is emptied first;
    // otherwise each run would add 300 more figures.
    db->DeleteAll();
    for (int i = 0; i < 300; ++i) {
        // Twenty columns 900 apart and fifteen rows 1800 apart: figure 299 stands in column 19,
        // row 14, at (17600, 25700). Each figure is 800 by 1500, so neighbours do not touch.
        const int32_t x = 500 + (i % 20) * 900, y = 500 + (i / 20) * 1800;
        if (i % 2) {
            auto* l = new ZmLine;
            l->SetLine(x, y, x + 800, y + 1500);
            db->AddObject(l, 0);
        } else {
            db->AddObject(test_polygon::Box(x, y, 800, 1500), 0);
        }
    }
}

ZcControllerManager* start_tools() {
    ZcControllerManager* tools = ZcControllerManager::GetInstance();
    zc_register_figure_tools(*tools->GetControllerTable());
    tools->Initialize();
    return tools;
}

void stop_tools(ZcControllerManager* tools) {
    // Finalize runs while both singletons still exist; they are destroyed only after it.
    tools->Finalize();
    ZpSingleton<ZcControllerManager>::Destroy();
    ZpSingleton<ZvViewManager>::Destroy();
}

void BM_CircleBandFrameOver300Figures(benchmark::State& state) {
    offscreen_bench_app(figure_register_fonts);
    fill_drawing();
    gdi_bitmap client(1200, 900);
    gdi_qt_dc dc(client);
    zm_set_model_mapping(dc, kZoom);
    ZcControllerManager* tools = start_tools();
    tools->OnCommand(ZcDrawCircleController::kCommand);
    ZvViewManager* views = ZvViewManager::GetInstance();
    views->FireBeginDrag(9000, 9000, 0, &dc);
    int32_t x = 9000;
    for (auto _ : state) {
        // Each frame moves x by 37 or jumps back to 9000, so no two frames in a row have the same
        // band. The largest x is 9000 + 163 * 37 = 15031.
        x = x >= 15000 ? 9000 : x + 37;
        views->FireDrag(x, 9500, 0, &dc);
    }
    views->FireEndDrag(x, 9500, 0, &dc);
    stop_tools(tools);
}
BENCHMARK(BM_CircleBandFrameOver300Figures)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ParallelPickOver300Figures(benchmark::State& state) {
    offscreen_bench_app(figure_register_fonts);
    fill_drawing();
    figure_test_view view(1200, 900, kZoom);
    zm_set_view(&view);
    gdi_bitmap client(1200, 900);
    gdi_qt_dc dc(client);
    zm_set_model_mapping(dc, kZoom);
    ZcControllerManager* tools = start_tools();
    tools->OnCommand(ZcDrawParallelLineController::kCommand);
    auto* tool = dynamic_cast<ZcDrawParallelLineController*>(tools->GetCurrentController());
    ZvViewManager* views = ZvViewManager::GetInstance();
    // The middle of a line in the middle of the drawing.
    const int i = 151;
    // Figure 151 has an odd index and so is a line, from (10400, 13100) to (11200, 14600); the
    // click goes to (10800, 13850).
    const int32_t x = 500 + (i % 20) * 900 + 400, y = 500 + (i / 20) * 1800 + 750;
    int picked = 0;
    for (auto _ : state) {
        views->FireClick(x, y, 0, &dc);
        // Counts the clicks that brought the tool to phase 2; a failed cast adds nothing. A
        // counter below the number of iterations means that some of the measured clicks picked
        // nothing.
        picked += tool && tool->Phase() == 2;
        // Takes the pick back, so that the next click chooses a reference again.
        views->FireStepBack();
    }
    state.counters["picked"] = picked;
    stop_tools(tools);
    // The view is a local object, so the global pointer to it is cleared before it goes out of
    // scope.
    zm_set_view(nullptr);
}
BENCHMARK(BM_ParallelPickOver300Figures)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
