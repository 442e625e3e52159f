// The tool pages' costs over a drawing of 300 figures: 更新 of the text page
// on 100 selected texts, to the drawing painted again; and the property
// bar, with every page of the figure editor, stacking its pages again for a
// new selection of 100 figures.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

#include "editors/figure/figure_database.h"
#include "editors/figure/figure_group.h"
#include "editors/figure/figure_shapes_test_support.h"
#include "editors/figure/shapes/shapes_line.h"
#include "editors/figure/shapes/shapes_string.h"
#include "editors/figureui/ui/property_dialog_bar.h"
#include "editors/plexa/ui/figure_property_page.h"
#include "editors/plexa/ui/graph_page_registry.h"
#include "editors/plexa/ui/main_frame.h"
#include "editors/plexa/ui/text_page.h"
#include "editors/plexa/ui/tool_page_registry.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/figure_tools.h"
#include "platform/gdi/qt/qt_dc.h"

namespace {

void start_app() {
    static int argc = 1;
    static char name[] = "tool-pages-bench";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    figure_register_fonts();
    new QApplication(argc, argv);
}

// 100 texts and 200 lines over an A4 page; the texts.
std::vector<ZmString*> tool_pages_bench_fill_drawing() {
    figure_register_all();
    ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase();
    db->DeleteAll();
    std::vector<ZmString*> texts;
    for (int i = 0; i < 300; ++i) {
        const int32_t x = 500 + (i % 20) * 900, y = 500 + (i / 20) * 1800;
        if (i % 3 == 0) {
            auto* s = new ZmString;
            s->SetTextRect(x, y, x + 50, y + 100);
            s->SetTextAndUpdate("AB");
            db->AddObject(s, 0);
            texts.push_back(s);
        } else {
            auto* l = new ZmLine;
            l->SetLine(x, y, x + 800, y + 1500);
            db->AddObject(l, 0);
        }
    }
    return texts;
}

void BM_TextPageApplyTo100Of300ToTheRepaint(benchmark::State& state) {
    start_app();
    figure_test_view view(1200, 900, 1.5);
    zm_set_view(&view);
    std::vector<ZmString*> texts = tool_pages_bench_fill_drawing();
    ZmGroup selection;
    for (ZmString* s : texts)
        selection.Add(s);
    ZvDrawStringDialog page;
    page.OnInitDialog();
    page.OnSelectionChanged(&selection);
    gdi_bitmap client(1200, 900);
    int n = 0;
    for (auto _ : state) {
        page.Edit()->setText(QString::number(++n % 2 ? 12 : 345));
        page.ApplyToStrings();
        gdi_qt_dc dc(client);
        zm_set_model_mapping(dc, 1.5);
        ZmModelManager::GetObjectDatabase()->Draw(&dc, 1);
    }
    selection.RemoveAll();
    zm_set_view(nullptr);
}
BENCHMARK(BM_TextPageApplyTo100Of300ToTheRepaint)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_PropertyBarRestackOnASelectionOf100(benchmark::State& state) {
    start_app();
    std::vector<ZmString*> texts = tool_pages_bench_fill_drawing();
    ZcControllerManager* tools = ZcControllerManager::GetInstance();
    zc_register_figure_tools(*tools->GetControllerTable());
    tools->Initialize();
    RegisterGraphPages();
    zv_register_plexa_property_pages();
    zv_register_tool_pages();
    ZvPropertyDialogBar bar(zv_property_bar_kind::figure_editor);
    for (const zv_figure_page_entry& entry : FigurePropertyPages()) {
        ZvPropertyDialog* page = bar.AddPage(entry.make());
        if (entry.selection) bar.ListSelectionPage(page, entry.needs_grid_control);
        if (entry.controller) bar.ListControllerPage(page, entry.needs_grid_control);
    }
    bar.OnInitDialogBar(*tools);
    bar.resize(260, 900);
    std::vector<ZmObject*> all;
    ZmModelManager::GetObjectDatabase()->GetObjects(all);
    ZmGroup texts_only, mixed;
    for (ZmString* s : texts)
        texts_only.Add(s);
    for (size_t i = 0; i < 100; ++i)
        mixed.Add(all[i]);
    int n = 0;
    for (auto _ : state)
        bar.OnSelectionChanged(++n % 2 ? &texts_only : &mixed);
    texts_only.RemoveAll();
    mixed.RemoveAll();
    tools->Finalize();
    ZpSingleton<ZcControllerManager>::Destroy();
    ZpSingleton<ZvViewManager>::Destroy();
}
BENCHMARK(BM_PropertyBarRestackOnASelectionOf100)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
