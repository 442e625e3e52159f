// The figure editor's costs over a drawing of 300 figures at 150 %: a frame
// of the line tool's drag (the band erased and drawn again on the view's
// device), a frame of a resize of 100 selected figures by one handle (their
// group's preview erased and drawn again), the redraw after a commit, the
// picture the export writes, the main frame from its creation to its first
// paint, and the frame's idle update of its command states.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "editors/figure/figure_database.h"
#include "editors/figure/figure_picture.h"
#include "editors/figure/figure_shapes_test_support.h"
#include "editors/figure/figure_document.h"
#include "editors/figure/offscreen_bench_test_support.h"
#include "editors/figure/shapes/shapes_line.h"
#include "editors/figureui/view_manager.h"
#include "editors/plexa/ui/main_frame.h"
#include "editors/plexa/ui/plexa_app.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/figure_tools.h"
#include "editors/tools/line_controller.h"
#include "platform/gdi/qt/qt_dc.h"

namespace {

constexpr double kZoom = 1.5;

// 300 lines and boxes over an A4 page.
void fill_drawing() {
    figure_register_all();
    ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase();
    db->DeleteAll();
    for (int i = 0; i < 300; ++i) {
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

void BM_DragFrameOver300Figures(benchmark::State& state) {
    offscreen_bench_app(figure_register_fonts);
    test_polygon::Register();
    fill_drawing();
    gdi_bitmap client(1200, 900);
    gdi_qt_dc dc(client);
    zm_set_model_mapping(dc, kZoom);
    ZcControllerManager* tools = ZcControllerManager::GetInstance();
    zc_register_figure_tools(*tools->GetControllerTable());
    tools->Initialize();
    tools->OnCommand(ZcDrawLineController::kCommand);
    ZvViewManager* views = ZvViewManager::GetInstance();
    views->FireBeginDrag(1000, 1000, 0, &dc);
    int32_t x = 1000;
    for (auto _ : state) {
        x = x >= 15000 ? 1000 : x + 37;
        views->FireDrag(x, 9000, 0, &dc);
    }
    views->FireEndDrag(x, 9000, 0, &dc);
    tools->Finalize();
    ZpSingleton<ZcControllerManager>::Destroy();
    ZpSingleton<ZvViewManager>::Destroy();
}
BENCHMARK(BM_DragFrameOver300Figures)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ResizeFrameOf100SelectedFigures(benchmark::State& state) {
    offscreen_bench_app(figure_register_fonts);
    test_polygon::Register();
    fill_drawing();
    gdi_bitmap client(1200, 900);
    gdi_qt_dc dc(client);
    zm_set_model_mapping(dc, kZoom);
    ZcControllerManager* tools = ZcControllerManager::GetInstance();
    zc_register_figure_tools(*tools->GetControllerTable());
    tools->Initialize();
    ZvViewManager* views = ZvViewManager::GetInstance();
    views->AttachTrackerManager();
    std::vector<ZmObject*> all;
    ZmModelManager::GetObjectDatabase()->GetObjects(all);
    for (int i = 0; i < 100; ++i)
        tools->GetSelection()->Add(all[size_t(i) * 3]);
    views->GetTrackerManager()->Draw(&dc);
    const gdi_rect b = all[0]->BoundingRect();
    views->FireBeginDrag(b.right, b.bottom, 0, &dc);
    int32_t x = b.right;
    for (auto _ : state) {
        x = x >= b.right + 4000 ? b.right : x + 37;
        views->FireDrag(x, b.bottom + 500, 0, &dc);
    }
    views->FireEndDrag(x, b.bottom + 500, 0, &dc);
    views->DetachTrackerManager();
    tools->Finalize();
    ZpSingleton<ZcControllerManager>::Destroy();
    ZpSingleton<ZvViewManager>::Destroy();
}
BENCHMARK(BM_ResizeFrameOf100SelectedFigures)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_RedrawAfterCommit(benchmark::State& state) {
    offscreen_bench_app(figure_register_fonts);
    test_polygon::Register();
    fill_drawing();
    gdi_bitmap client(1200, 900);
    for (auto _ : state) {
        gdi_qt_dc dc(client);
        zm_set_model_mapping(dc, kZoom);
        ZmModelManager::GetObjectDatabase()->Draw(&dc, 1);
    }
}
BENCHMARK(BM_RedrawAfterCommit)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ExportPictureOf300Figures(benchmark::State& state) {
    offscreen_bench_app(figure_register_fonts);
    test_polygon::Register();
    fill_drawing();
    figure_test_view view(1200, 900, kZoom);
    zm_set_view(&view);
    std::vector<uint8_t> emf;
    for (auto _ : state) {
        ExportFigureMetafile(emf);
        benchmark::DoNotOptimize(emf.data());
    }
    zm_set_view(nullptr);
    state.counters["bytes"] = double(emf.size());
}
BENCHMARK(BM_ExportPictureOf300Figures)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_FrameToFirstPaint(benchmark::State& state) {
    offscreen_bench_app(figure_register_fonts);
    CKorrinApp korrin;
    korrin.StartManagers();
    ZmDocument doc;
    doc.OnNewDocument();
    test_polygon::Register();
    fill_drawing();
    for (auto _ : state) {
        auto frame = std::make_unique<CMainFrame>();
        frame->show();
        QImage shot = frame->View().viewport()->grab().toImage();
        benchmark::DoNotOptimize(shot.bits());
        frame.reset();
    }
    korrin.StopManagers();
}
BENCHMARK(BM_FrameToFirstPaint)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The frame's idle pass brings every command's state up to date; with the
// whole drawing selected the copy and delete states look at all of it.
void BM_IdleCommandStatesWith300Selected(benchmark::State& state) {
    offscreen_bench_app(figure_register_fonts);
    CKorrinApp korrin;
    korrin.StartManagers();
    ZmDocument doc;
    doc.OnNewDocument();
    test_polygon::Register();
    fill_drawing();
    {
        CMainFrame frame;
        ZcControllerManager::GetInstance()->OnCommand(57642);  // select all
        for (auto _ : state)
            frame.UpdateCommands();
    }
    korrin.StopManagers();
}
BENCHMARK(BM_IdleCommandStatesWith300Selected)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
