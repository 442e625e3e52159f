// A page of 200 formulas (fractions, roots, scripts, column arithmetic,
// brackets, matrices, tables and answer frames) laid out and drawn onto a
// 96-dpi page image, and each recorded as its picture; and the same page
// written as MathML and read back into new formulas. Items are formulas.
#include <benchmark/benchmark.h>

#include "editors/formula/formula_mathml.h"
#include "editors/control/formula_picture.h"
#include "editors/formula/formula_test_support.h"

namespace {

std::vector<gallery_formula> page_of_formulas() {
    const char* kinds[] = {"fraction",      "root",       "quadratic", "addition",
                           "tall brackets", "matrix 2x2", "tables",    "blank frames"};
    std::vector<gallery_formula> page;
    for (int i = 0; i < 25; ++i)
        for (auto& g : formula_gallery())
            if (std::find(std::begin(kinds), std::end(kinds), g.name) != std::end(kinds))
                page.push_back(std::move(g));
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

void BM_FormulaPageMathML(benchmark::State& state) {
    formula_register_fonts();
    std::vector<gallery_formula> page = page_of_formulas();
    for (auto _ : state) {
        size_t bytes = 0;
        for (auto& g : page) {
            formula_mathml_output out;
            formula_get_mathml(*g.doc->Formula(), out);
            bytes += out.text.size();
            formula_document back;
            formula_mathml_input in;
            in.text = out.text;
            if (formula_set_mathml(*back.Formula(), in, nullptr) != 1)
                state.SkipWithError("a formula does not read back");
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(page.size()));
}
BENCHMARK(BM_FormulaPageMathML)->Unit(benchmark::kMillisecond);

}  // namespace
