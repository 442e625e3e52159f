// The tool pages' costs over a drawing of 300 figures: 更新 of the text page
// on 100 selected texts, to the drawing painted again; and the main frame's
// property bar, with every page of the figure editor, stacking its pages
// again while the selection tool's box takes 100 figures.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "editors/figure/figure_database.h"
#include "editors/figure/figure_group.h"
#include "editors/figure/figure_shapes_test_support.h"
#include "editors/figure/shapes/shapes_line.h"
#include "editors/figure/shapes/shapes_string.h"
#include "editors/figureui/ui/property_dialog_bar.h"
#include "editors/plexa/ui/figure_property_page.h"
#include "editors/plexa/ui/graph_page_registry.h"
#include "editors/plexa/ui/main_frame.h"
#include "editors/plexa/ui/plexa_app.h"
#include "editors/plexa/ui/text_page.h"
#include "editors/plexa/ui/tool_page_registry.h"
#include "editors/figure/figure_document.h"
#include "editors/figureui/view_receivers.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/selection.h"
#include "editors/tools/figure_tools.h"
#include "platform/files/files_test_support.h"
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

// The main frame as the window run builds it, its selection tool taking
// 100 of the 300 figures in a box dragged around them, as the teacher
// drags it: each figure the box takes changes the selection, and the
// property bar offers the selection to its pages and stacks them again; the
// frame's waiting paints then run. Two boxes in turn, each about five rows
// of the drawing.
void BM_PropertyBarRestackOnASelectionOf100(benchmark::State& state) {
    start_app();
    ZpSingleton<ZcControllerManager>::Destroy();
    ZpSingleton<ZvViewManager>::Destroy();
    ZpSingleton<ZmModelManager>::Destroy();
    scratch_folder dir("tool_pages_bench");
    CKorrinApp app;
    app.SetProfile(dir.root / "Plexa.ini");
    app.SetProgramFolder(dir.root);
    app.PrepareWindowRun();
    ZmDocument doc;
    doc.OnNewDocument();
    tool_pages_bench_fill_drawing();
    int selected = 0;
    {
        CMainFrame frame;
        frame.show();
        if (!QTest::qWaitForWindowExposed(&frame)) return state.SkipWithError("the frame is not shown");
        ZvView& view = frame.View();
        auto box = [&view](gdi_point from, gdi_point to) {
            ZvViewManager* views = ZvViewManager::GetInstance();
            for (auto fire : {&ZvViewManager::FireLButtonDown, &ZvViewManager::FireBeginDrag, &ZvViewManager::FireDrag,
                              &ZvViewManager::FireEndDrag, &ZvViewManager::FireLButtonUp}) {
                const gdi_point at = fire == &ZvViewManager::FireLButtonDown || fire == &ZvViewManager::FireBeginDrag ? from : to;
                std::unique_ptr<gdi_dc> dc = view.ClientDC();
                (views->*fire)(at.x, at.y, ZV_MK_LBUTTON, dc.get());
            }
        };
        int n = 0;
        for (auto _ : state) {
            if (++n % 2)
                box({200, 200}, {18700, 9300});
            else
                box({200, 9300}, {18700, 18300});
            QApplication::processEvents();
        }
        selected = ZcControllerManager::GetInstance()->GetSelection()->GetCount();
        ZcControllerManager::GetInstance()->GetSelection()->Clear();
    }
    app.StopManagers();
    state.counters["selected"] = selected;
}
BENCHMARK(BM_PropertyBarRestackOnASelectionOf100)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
