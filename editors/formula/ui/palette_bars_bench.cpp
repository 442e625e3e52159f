// The palettes' and the library's costs: the control's property bar made
// with its three palettes and every page's controls and icons, and the
// library dialog opened and shown on a page of 12 entries with pictures.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "editors/formula/formula_test_support.h"
#include "editors/formula/ui/library_dialog.h"
#include "editors/formula/ui/palette_bars.h"

#include <fstream>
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

namespace {

// A library of one page of 12 entries with pictures, in the build folder.
std::filesystem::path twelve_entry_library() {
    const auto folder = std::filesystem::path(VARNO_BINARY_DIR) / "test_tmp" / "library_bench";
    std::filesystem::create_directories(folder);
    QImage picture(120, 40, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.save(QString::fromStdString((folder / "p.bmp").string()), "BMP");
    std::ofstream index(folder / "F.int", std::ios::binary);
    index << "[Page0]\r\nPageName=p\r\n";
    for (int i = 0; i < 12; ++i)
        index << "String" << i << "=e" << i << "\r\nBitmap" << i << "=p.bmp\r\nFileName" << i << "=f.zqt\r\n";
    return folder;
}

void BM_LibraryDialogOnATwelveEntryPage(benchmark::State& state) {
    widgets_test_app();
    const auto folder = twelve_entry_library();
    for (auto _ : state) {
        ZvIntFileDialog dialog;
        dialog.SetSource(folder, "F.int", 0);
        dialog.OnInitDialog();
        dialog.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(dialog.TabPage(0)->Buttons().size());
    }
}
BENCHMARK(BM_LibraryDialogOnATwelveEntryPage)->Unit(benchmark::kMillisecond);

}  // namespace
