// The costs of the arrange and paint tools over a drawing of 300 figures at
// 150 %: one frame of the rotation preview of 100 selected figures turned
// as a group (the preview erased and drawn again on the view's device), and
// the paint tool's outline of the cell under a resting mouse (the cell
// computed from the figures meeting the search rectangle, or found among the
// cells computed before, then framed).
#include <benchmark/benchmark.h>

#include <QApplication>

#include "editors/figure/figure_database.h"
#include "editors/figure/figure_shapes_test_support.h"
#include "editors/figure/offscreen_bench_test_support.h"
#include "editors/figure/shapes/shapes_line.h"
#include "editors/figure/shapes/shapes_polygon.h"
#include "editors/figureui/view_manager.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/draw_controller.h"
#include "editors/tools/figure_tools.h"
#include "editors/tools/paint_tools.h"
#include "platform/gdi/qt/qt_dc.h"

namespace {

constexpr double kTransformPaintBenchZoom = 1.5;

// 300 lines and polygons over an A4 page.
std::vector<ZmObject*> transform_paint_bench_fill_drawing() {
    figure_register_all();
    ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase();
    db->DeleteAll();
    std::vector<ZmObject*> made;
    for (int i = 0; i < 300; ++i) {
        const int32_t x = 500 + (i % 20) * 900, y = 500 + (i / 20) * 1800;
        ZmObject* o = nullptr;
        if (i % 2) {
            auto* l = new ZmLine;
            l->SetLine(x, y, x + 800, y + 1500);
            o = l;
        } else {
            auto* p = new ZmPolygon;
            p->SetVertices({{x, y}, {x + 800, y}, {x + 800, y + 1500}, {x, y + 1500}});
            o = p;
        }
        o->Update();
        db->AddObject(o, 0);
        made.push_back(o);
    }
    return made;
}

void BM_GroupRotationPreviewFrame(benchmark::State& state) {
    offscreen_bench_app(figure_register_fonts);
    const std::vector<ZmObject*> made = transform_paint_bench_fill_drawing();
    gdi_bitmap client(1200, 900);
    gdi_qt_dc dc(client);
    zm_set_model_mapping(dc, kTransformPaintBenchZoom);
    // The 100 selected figures carried by a scratch group, as the
    // selection handles turn them.
    ZmGroup* group = ZmModelManager::GetInstance()->GetFactory()->CreateGroup(0);
    for (int i = 0; i < 100; ++i)
        group->Add(made[size_t(i * 3)]);
    group->ComputeBoundingRect();
    const gdi_rect r = group->BoundingRect();
    const int32_t cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    zc_xor_feedback pen(dc);
    float angle = 0;
    group->DrawRotateFeedback(cx, cy, angle, &dc);
    for (auto _ : state) {
        group->DrawRotateFeedback(cx, cy, angle, &dc);
        angle = angle >= 359 ? 0 : angle + 1.5f;
        group->DrawRotateFeedback(cx, cy, angle, &dc);
    }
    group->DrawRotateFeedback(cx, cy, angle, &dc);
    group->RemoveAll();
    delete group;
}
BENCHMARK(BM_GroupRotationPreviewFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The search rectangle: the whole page (range 0), or 6 cm square about a
// junction of the figures (range 1). The mouse rests in one cell, then in
// another, each time (the cells found before are kept while the drawing is
// unchanged); or (BM_PaintOutlineOnFirstHover) each rest follows a change of
// the drawing, so that every outline is a cell found anew.
void paint_outline_on_hover(benchmark::State& state, bool after_a_change) {
    offscreen_bench_app(figure_register_fonts);
    const std::vector<ZmObject*> made = transform_paint_bench_fill_drawing();
    gdi_bitmap client(1200, 900);
    gdi_qt_dc dc(client);
    zm_set_model_mapping(dc, kTransformPaintBenchZoom);
    ZcControllerManager* tools = ZcControllerManager::GetInstance();
    zc_register_figure_tools(*tools->GetControllerTable());
    tools->Initialize();
    tools->OnCommand(32776);
    ZvViewManager* views = ZvViewManager::GetInstance();
    const bool page = state.range(0) == 0;
    const gdi_rect search = page ? gdi_rect{0, 0, 18500, 27500} : gdi_rect{6000, 6000, 12000, 12000};
    views->FireBeginDrag(search.left, search.top, 0, &dc);
    views->FireDrag(search.right - 100, search.bottom - 100, 0, &dc);
    views->FireEndDrag(search.right, search.bottom, 0, &dc);
    int turn = 0;
    for (auto _ : state) {
        if (after_a_change) {
            state.PauseTiming();
            ZmModelManager::GetObjectDatabase()->NotifyChanged(made.back());
            state.ResumeTiming();
        }
        const int32_t x = (turn++ % 2) ? 7250 : 9950;
        views->FireHoverTimer(x, 9000, 0, &dc);
    }
    tools->Finalize();
    ZpSingleton<ZcControllerManager>::Destroy();
    ZpSingleton<ZvViewManager>::Destroy();
}

void BM_PaintOutlineOnHover(benchmark::State& state) {
    paint_outline_on_hover(state, false);
}
BENCHMARK(BM_PaintOutlineOnHover)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_PaintOutlineOnFirstHover(benchmark::State& state) {
    paint_outline_on_hover(state, true);
}
BENCHMARK(BM_PaintOutlineOnFirstHover)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
