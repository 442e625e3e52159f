// One formula edit's costs in the control: a part file of a 200-character
// formula opened, laid out and written back (the .zqe, the picture and the
// placement file), and the repaint after one more character is typed into
// it.
#include <benchmark/benchmark.h>

#include "editors/control/formula_handback.h"
#include "editors/control/formula_picture.h"
#include "editors/formula/formula_test_support.h"

namespace {

std::filesystem::path bench_dir() {
    auto dir = std::filesystem::path(VARNO_BINARY_DIR) / "test_tmp" / "control_bench";
    std::filesystem::create_directories(dir);
    return dir;
}

// 200 characters: letters and digits with a fraction every 20.
std::unique_ptr<formula_document> long_formula() {
    auto doc = std::make_unique<formula_document>();
    auto* top = static_cast<CNfContainer*>(doc->Formula()->TopBox());
    for (int i = 0; i < 10; ++i) {
        formula_typist::type(top, "x2y3z4a5b6c7d8");
        auto* f = formula_typist::wrap<CNfFraction>(top);
        formula_typist::type(f->GetNumerator(), "12a");
        formula_typist::type(f->GetDenominator(), "b3c");
    }
    return doc;
}

void BM_OpenLayOutWriteBack(benchmark::State& state) {
    formula_test_app();
    formula_canvas canvas;
    auto dir = bench_dir();
    std::string msg;
    if (zqe_save(*long_formula(), dir / "frm001.zqe", msg) != 0) state.SkipWithError(msg.c_str());
    for (auto _ : state) {
        formula_document doc;
        if (zqe_open(doc, dir / "frm001.zqe", msg) != 0) state.SkipWithError(msg.c_str());
        doc.Formula()->Layout(canvas.dc.get());
        if (zqe_save(doc, dir / "frm001.zqe", msg) != 0 ||
            WriteHandBackFiles(doc, canvas.dc.get(), dir / "frm001.emf", dir / "frm001.txt", msg) != 0)
            state.SkipWithError(msg.c_str());
    }
}
BENCHMARK(BM_OpenLayOutWriteBack)->Unit(benchmark::kMillisecond);

// The same without the disk: the archive read and written in memory, the
// picture recorded and its placement walked.
void BM_OpenLayOutWriteBackInMemory(benchmark::State& state) {
    formula_test_app();
    formula_canvas canvas;
    std::vector<uint8_t> contents = zqe_contents(*long_formula());
    std::string msg;
    for (auto _ : state) {
        formula_document doc;
        if (zqe_read_contents(doc, contents, true, msg) != 0) state.SkipWithError(msg.c_str());
        doc.Formula()->Layout(canvas.dc.get());
        benchmark::DoNotOptimize(zqe_contents(doc));
        std::string text = placement_first_line();
        std::vector<uint8_t> picture;
        if (WritePicture(doc, canvas.dc.get(), 1.0, text, picture, msg) != 1 ||
            formula_placement_lines(picture, text, msg) != 0)
            state.SkipWithError(msg.c_str());
    }
}
BENCHMARK(BM_OpenLayOutWriteBackInMemory)->Unit(benchmark::kMillisecond);

// One character typed at the end of the 200-character formula and the
// formula drawn again; the character is taken out again (and the formula
// drawn) untimed, so that every iteration types into the same formula.
void BM_RepaintAfterAnEdit(benchmark::State& state) {
    formula_test_app();
    formula_canvas canvas(1600, 300);
    auto doc = long_formula();
    auto* top = static_cast<CNfContainer*>(doc->Formula()->TopBox());
    const auto draw = [&] {
        canvas.bitmap.pixels.assign(canvas.bitmap.pixels.size(), 0xFFFFFFFF);
        formula_draw_document(*doc, *canvas.dc);
    };
    draw();
    for (auto _ : state) {
        CNfCharacter* typed = formula_typist::table_char(top, 500 + ('k' - 'a'));
        draw();
        state.PauseTiming();
        typed->Delete();
        draw();
        state.ResumeTiming();
    }
    state.counters["parts"] = double(top->ChildCount());
}
BENCHMARK(BM_RepaintAfterAnEdit)->Unit(benchmark::kMillisecond);

}  // namespace
