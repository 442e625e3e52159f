// A page of 300 figures of the shapes gallery on a 96-dpi view: redrawn
// after a drag moved one of them, and the part under the pointer found for
// the figures that have parts (the highlight and the vertex tools ask it on
// every pointer move). A paint among 200 of them computing its region
// again, as it does after every change of a figure it overlaps; and 50 text
// figures laid out and drawn.
#include <benchmark/benchmark.h>

#include "editors/figure/figure_shapes_test_support.h"
#include "editors/figure/shapes/shapes_classes.h"
#include "editors/figure/shapes/shapes_gallery_test_support.h"
#include "editors/figure/shapes/shapes_paint.h"
#include "editors/figure/shapes/shapes_string.h"

namespace {

// Four galleries side by side and below each other, the first 300 figures,
// on a view at 50 % that shows them all.
struct page {
    explicit page(size_t count = 300) {
        figure_bench_app();
        zm_register_shape_classes();
        view = std::make_unique<figure_test_view>(800, 1150, 0.5);
        zm_set_view(view.get());
        std::vector<ZmObject*> all;
        for (gdi_point o : {gdi_point{0, 0}, gdi_point{18000, 0}, gdi_point{0, 29000}, gdi_point{18000, 29000}})
            for (ZmObject* f : shapes_gallery::make(o))
                all.push_back(f);
        for (size_t i = 0; i < all.size(); ++i) {
            if (i < count) {
                ZmModelManager::GetObjectDatabase()->AddObject(all[i], 0);
                figures.push_back(all[i]);
            } else {
                delete all[i];
            }
        }
    }
    ~page() {
        zm_set_view(nullptr);
        ZpSingleton<ZmModelManager>::Destroy();
    }
    std::unique_ptr<figure_test_view> view;
    std::vector<ZmObject*> figures;
};

void BM_RedrawAfterDrag(benchmark::State& state) {
    page p;
    size_t i = 0;
    for (auto _ : state) {
        p.figures[i++ % p.figures.size()]->Move(20, 0);
        gdi_bitmap image = p.view->paint([](gdi_dc& dc) { ZmModelManager::GetObjectDatabase()->Draw(&dc, 1); });
        benchmark::DoNotOptimize(image.pixels.data());
    }
    state.counters["figures"] = double(p.figures.size());
}
BENCHMARK(BM_RedrawAfterDrag)->Unit(benchmark::kMillisecond);

// The part under a point just off each figure's first part, which the
// second, 2-mm pass finds; per call.
void BM_HitInfoAtThePointer(benchmark::State& state) {
    page p;
    std::vector<std::pair<ZmFigure*, gdi_point>> probes;
    for (ZmObject* o : p.figures) {
        auto* f = dynamic_cast<ZmFigure*>(o);
        if (!f || dynamic_cast<ZmLine*>(f) || dynamic_cast<ZmAngle*>(f)) continue;
        gdi_rect b = f->BoundingRect();
        std::vector<gdi_point> v;
        f->GetWorldVertices(v);
        gdi_point at = v.size() >= 2 ? gdi_point{(v[0].x + v[1].x) / 2, (v[0].y + v[1].y) / 2 + 80}
                                     : gdi_point{b.left, b.top};
        probes.push_back({f, at});
    }
    size_t i = 0;
    for (auto _ : state) {
        auto& [f, at] = probes[i++ % probes.size()];
        std::vector<gdi_point> ends;
        benchmark::DoNotOptimize(f->HitPart(at.x, at.y, ends));
    }
    state.counters["probes"] = double(probes.size());
}
BENCHMARK(BM_HitInfoAtThePointer)->Unit(benchmark::kMicrosecond);

// A paint among 200 figures: over the first gallery's circle and the
// rectangle beside it (its seed inside the circle), or over the whole first
// gallery (its seed between the figures); per recomputation, and per move
// of a figure it overlaps (the move, its update and the paint's).
void BM_PaintRegionAmong200Figures(benchmark::State& state) {
    page p(200);
    auto* paint = new ZmPaint;
    ZmModelManager::GetObjectDatabase()->AddObject(paint, 0);
    ZmModelManager::GetObjectDatabase()->SendToBack(paint);
    if (state.range(0) == 0)
        paint->SetPaintArea(9000, 10000, 17000, 15000, 15000, 12500);
    else
        paint->SetPaintArea(0, 0, 18000, 29000, 8000, 16000);
    int overlapping = 0;
    std::vector<ZmObject*> all;
    ZmModelManager::GetObjectDatabase()->GetAllFigures(all);
    for (ZmObject* f : all)
        overlapping += f != paint && zm_rects_meet(f->BoundingRect(), paint->BoundingRect());
    for (auto _ : state) {
        paint->ComputeRegion();
        benchmark::DoNotOptimize(paint->Region().bands().size());
    }
    state.counters["figures"] = double(all.size());
    state.counters["overlapping"] = overlapping;
    state.counters["bands"] = double(paint->Region().bands().size());
}
BENCHMARK(BM_PaintRegionAmong200Figures)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PaintFollowsAMovedFigure(benchmark::State& state) {
    page p(200);
    auto* paint = new ZmPaint;
    ZmModelManager::GetObjectDatabase()->AddObject(paint, 0);
    ZmModelManager::GetObjectDatabase()->SendToBack(paint);
    paint->SetPaintArea(9000, 10000, 17000, 15000, 15000, 12500);
    // The rectangle of the first gallery lies in the paint's area.
    ZmObject* moved = nullptr;
    for (ZmObject* f : p.figures)
        if (dynamic_cast<ZmRectangle*>(f) && zm_rects_meet(f->BoundingRect(), paint->BoundingRect())) moved = f;
    int step = 20;
    for (auto _ : state) {
        moved->Move(step, 0);
        step = -step;
    }
}
BENCHMARK(BM_PaintFollowsAMovedFigure)->Unit(benchmark::kMillisecond);

// 25 text figures and 25 formula labels laid out again and drawn on the view.
void BM_FiftyTextFiguresLaidOutAndDrawn(benchmark::State& state) {
    page p(0);
    std::vector<ZmFigure*> texts;
    for (int i = 0; i < 25; ++i) {
        gdi_point at{1000 + (i % 5) * 3500, 1000 + (i / 5) * 2000};
        ZmString* s = shapes_gallery::text(at, "xあ ABC " + std::to_string(i), "ＭＳ ゴシック", 12);
        texts.push_back(s);
        texts.push_back(figure_label({at.x, at.y + 1000}, "12x" + std::to_string(i)));
    }
    for (ZmFigure* f : texts)
        ZmModelManager::GetObjectDatabase()->AddObject(f, 0);
    for (auto _ : state) {
        for (ZmFigure* f : texts) {
            if (auto* n = dynamic_cast<ZmBaseString*>(f)) n->UpdateLayout();
            f->Update();
        }
        gdi_bitmap image = p.view->paint([](gdi_dc& dc) { ZmModelManager::GetObjectDatabase()->Draw(&dc, 1); });
        benchmark::DoNotOptimize(image.pixels.data());
    }
    state.counters["texts"] = double(texts.size());
}
BENCHMARK(BM_FiftyTextFiguresLaidOutAndDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
