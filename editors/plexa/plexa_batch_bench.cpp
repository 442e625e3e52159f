// The export without a window (/i:) of a figure document of one dashed
// triangle, as saved and with one byte of it changed: the exponent of a
// stored 1.0 of its matrix, which makes the value infinite and throws a side
// of the triangle a kilometre away.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <sstream>

#include "editors/figure/figure_document.h"
#include "editors/figure/figure_shapes_test_support.h"
#include "editors/plexa/plexa_batch.h"
#include "platform/files/files_test_support.h"
#include "platform/storage/storage.h"

namespace {

// The triangle's document in a scratch folder, the byte changed when asked:
// of the stored 1.0s whose change still opens, the one that throws the
// drawing widest.
struct triangle_document {
    explicit triangle_document(bool changed) : dir("plexa_batch_bench") {
        figure_bench_app();
        figure_register_all();
        test_polygon::Register();
        view = std::make_unique<figure_test_view>(800, 600);
        zm_set_view(view.get());
        path = dir.root / "frm001.zqd";
        std::string msg;
        ZmDocument doc;
        doc.OnNewDocument();
        test_polygon* triangle = test_polygon::Make({{1000, 1000}, {5000, 1000}, {3000, 4000}});
        triangle->SetLineStyle(2);
        ZmModelManager::GetObjectDatabase()->AddObject(triangle, 1);
        doc.OnSaveDocument(path, msg);
        doc.OnNewDocument();
        if (!changed) return;
        std::vector<uint8_t> good, widest;
        stg_read_stream(path, "Contents", good, msg);
        const uint8_t one[8] = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
        int64_t widest_span = -1;
        for (size_t i = 0; i + 8 <= good.size(); ++i) {
            if (!std::equal(one, one + 8, good.begin() + std::ptrdiff_t(i))) continue;
            std::vector<uint8_t> bytes = good;
            bytes[i + 7] = 0x7F;
            stg_write_stream(path, "Contents", bytes, msg);
            if (doc.OnOpenDocument(path, msg) != 1) continue;
            gdi_rect b{};
            ZmModelManager::GetObjectDatabase()->GetDrawingBounds(b);
            if (int64_t(b.right) - b.left > widest_span) widest_span = int64_t(b.right) - b.left, widest = bytes;
        }
        doc.OnNewDocument();
        stg_write_stream(path, "Contents", widest, msg);
    }
    ~triangle_document() {
        zm_set_view(nullptr);
        ZpSingleton<ZmModelManager>::Destroy();
    }
    scratch_folder dir;
    std::unique_ptr<figure_test_view> view;
    std::filesystem::path path;
};

void export_document(benchmark::State& state, bool changed) {
    triangle_document d(changed);
    std::ostringstream err;
    for (auto _ : state)
        benchmark::DoNotOptimize(RunBatchExport({d.path.string()}, err));
    state.counters["bytes"] = double(std::filesystem::file_size(d.dir.root / "frm001.emf"));
}

void BM_BatchExportOfADashedTriangle(benchmark::State& state) {
    export_document(state, false);
}
BENCHMARK(BM_BatchExportOfADashedTriangle)->Unit(benchmark::kMillisecond);

void BM_BatchExportOfADashedTriangleWithAByteChanged(benchmark::State& state) {
    export_document(state, true);
}
BENCHMARK(BM_BatchExportOfADashedTriangleWithAByteChanged)->Unit(benchmark::kMillisecond);

}  // namespace
