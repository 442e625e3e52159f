// The palettes' cost: the control's property bar made with its three
// palettes and every page's controls and icons.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "editors/formula/formula_test_support.h"
#include "editors/formula/ui/palette_bars.h"
#include "editors/tools/core/controller_manager.h"
#include "main/app/ui/common/widgets_test_support.h"

namespace {

void BM_PropertyBarWithThreePalettesAndAllPages(benchmark::State& state) {
    widgets_test_app();
    formula_register_fonts();
    for (auto _ : state) {
        auto bar = std::make_unique<ZvPropertyDialogBar>(zv_property_bar_kind::control);
        zv_add_formula_palettes(*bar);
        bar->OnInitDialogBar(*ZcControllerManager::GetInstance());
        benchmark::DoNotOptimize(bar->ControllerPages().size());
    }
}
BENCHMARK(BM_PropertyBarWithThreePalettesAndAllPages)->Unit(benchmark::kMillisecond);

}  // namespace
