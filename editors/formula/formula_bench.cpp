// A page of 200 formulas (fractions, roots, scripts, column arithmetic)
// laid out and drawn onto a 96-dpi page image, and each recorded as its
// picture. Items are formulas.
#include <benchmark/benchmark.h>

#include "editors/formula/formula_picture.h"
#include "editors/formula/formula_test_support.h"

namespace {

std::vector<gallery_formula> page_of_formulas() {
    const char* kinds[] = {"fraction", "root", "quadratic", "addition"};
    std::vector<gallery_formula> page;
    for (int i = 0; i < 50; ++i)
        for (auto& g : formula_gallery())
            if (std::find(std::begin(kinds), std::end(kinds), g.name) != std::end(kinds)) page.push_back(std::move(g));
    return page;
}

void BM_FormulaPage(benchmark::State& state) {
    formula_register_fonts();
    static int argc = 1;
    static char name[] = "formula-bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = QGuiApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
    std::vector<gallery_formula> page = page_of_formulas();
    formula_face_resolver resolver;
    gdi_qt_font_engine fonts(&resolver);
    gdi_bitmap image(794, 1123);  // A4 at 96 dpi
    for (auto _ : state) {
        gdi_qt_dc dc(image, &fonts);
        formula_set_mapping(dc);
        size_t bytes = 0;
        for (size_t i = 0; i < page.size(); ++i) {
            // Ten formulas a row, twenty rows.
            dc.set_window_org(-int32_t(i % 10) * 2000, -int32_t(i / 10) * 1400);
            formula_draw_document(*page[i].doc, dc);
            std::vector<uint8_t> emf;
            std::string msg;
            formula_record_emf(*page[i].doc, dc, emf, msg);
            bytes += emf.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(page.size()));
}
BENCHMARK(BM_FormulaPage)->Unit(benchmark::kMillisecond);

}  // namespace
