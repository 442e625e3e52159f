// A page of 300 figures of the shapes gallery on a 96-dpi view: redrawn
// after a drag moved one of them, and the part under the pointer found for
// the figures that have parts (the highlight and the vertex tools ask it on
// every pointer move).
#include <benchmark/benchmark.h>

#include "editors/figure/figure_shapes_test_support.h"
#include "editors/figure/shapes/shapes_classes.h"
#include "editors/figure/shapes/shapes_gallery_test_support.h"

namespace {

// Four galleries side by side and below each other, the first 300 figures,
// on a view at 50 % that shows them all.
struct page {
    page() {
        figure_bench_app();
        zm_register_shape_classes();
        view = std::make_unique<figure_test_view>(800, 1150, 0.5);
        zm_set_view(view.get());
        std::vector<ZmObject*> all;
        for (gdi_point o : {gdi_point{0, 0}, gdi_point{18000, 0}, gdi_point{0, 29000}, gdi_point{18000, 29000}})
            for (ZmObject* f : shapes_gallery::make(o))
                all.push_back(f);
        for (size_t i = 0; i < all.size(); ++i) {
            if (i < 300) {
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

}  // namespace
