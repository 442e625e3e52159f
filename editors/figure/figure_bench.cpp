// A drawing of 500 figures: opened from its document, drawn on a 96-dpi
// view, recorded as its picture, snapshotted and undone, and picked at 100
// points. The editor records a snapshot before an edit and redraws after
// it, so a snapshot and a redraw together are what one edit costs.
#include <benchmark/benchmark.h>

#include "editors/figure/figure_document.h"
#include "editors/figure/figure_picture.h"
#include "editors/figure/figure_shapes_test_support.h"

namespace {

// The view and a drawing of 500 figures over 200 x 160 mm: boxes and
// triangles, filled, patterned and in every line style.
struct bench_drawing {
    bench_drawing() {
        figure_bench_app();
        zm_register_core_classes();
        test_polygon::Register();
        view = std::make_unique<figure_test_view>(800, 640);
        zm_set_view(view.get());
        doc = std::make_unique<ZmDocument>();
        for (int i = 0; i < 500; ++i) {
            int32_t x = (i % 25) * 800, y = (i / 25) * 800;
            test_polygon* f = i % 2 ? test_polygon::Box(x, y, 600, 500)
                                    : test_polygon::Make({{x, y + 600}, {x + 300, y}, {x + 650, y + 600}});
            f->SetLineStyle(1 + i % 5);
            f->SetLineWidth(i % 3 ? 25 : 100);
            if (i % 4 == 0) f->SetFillColor(0x00CCFF);
            if (i % 8 == 0) f->SetFillPattern(557 + i % 17);
            ZmModelManager::GetObjectDatabase()->AddObject(f, 0);
        }
        contents = zqd_contents(ZmModelManager::GetObjectDatabase()->Root());
    }
    ~bench_drawing() {
        doc.reset();
        zm_set_view(nullptr);
        ZpSingleton<ZmModelManager>::Destroy();
    }
    void redraw() {
        gdi_bitmap image = view->paint([](gdi_dc& dc) { ZmModelManager::GetObjectDatabase()->Draw(&dc, 1); });
        benchmark::DoNotOptimize(image.pixels.data());
    }
    std::unique_ptr<figure_test_view> view;
    std::unique_ptr<ZmDocument> doc;
    std::vector<uint8_t> contents;
};

ZmObjectDatabase& db() {
    return *ZmModelManager::GetObjectDatabase();
}

void idle() {
    ZmModelManager::GetInstance()->GetFactory()->OnIdle();
}

void BM_Open(benchmark::State& state) {
    bench_drawing d;
    std::string msg;
    for (auto _ : state) {
        d.doc->OpenContents(d.contents, msg);
        idle();
    }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);

void BM_Draw(benchmark::State& state) {
    bench_drawing d;
    for (auto _ : state)
        d.redraw();
}
BENCHMARK(BM_Draw)->Unit(benchmark::kMillisecond);

void BM_Picture(benchmark::State& state) {
    bench_drawing d;
    for (auto _ : state) {
        std::vector<uint8_t> emf;
        ExportFigureMetafile(emf);
        benchmark::DoNotOptimize(emf.data());
    }
}
BENCHMARK(BM_Picture)->Unit(benchmark::kMillisecond);

void BM_SnapshotAndUndo(benchmark::State& state) {
    bench_drawing d;
    for (auto _ : state) {
        db().SaveUndoSnapshot();
        db().Undo();
        idle();
    }
}
BENCHMARK(BM_SnapshotAndUndo)->Unit(benchmark::kMillisecond);

// One edit: the snapshot before it, then the redraw of the view.
void BM_SnapshotAndRedraw(benchmark::State& state) {
    bench_drawing d;
    std::vector<ZmObject*> objects;
    db().GetObjects(objects);
    size_t i = 0;
    for (auto _ : state) {
        db().SaveUndoSnapshot();
        objects[i++ % objects.size()]->Move(10, 0);
        d.redraw();
        idle();
    }
}
BENCHMARK(BM_SnapshotAndRedraw)->Unit(benchmark::kMillisecond);

void BM_HundredPicks(benchmark::State& state) {
    bench_drawing d;
    for (auto _ : state)
        for (int k = 0; k < 100; ++k) {
            int32_t x = (k * 1733) % 20000, y = (k * 977) % 16000;
            benchmark::DoNotOptimize(db().FindObjectAt(x, y));
        }
}
BENCHMARK(BM_HundredPicks)->Unit(benchmark::kMillisecond);

}  // namespace
