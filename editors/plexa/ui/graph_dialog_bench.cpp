// The figure editor's formula and graph costs on its drawing view
// offscreen: a keystroke in a formula of 40 characters on the drawing up to
// the repainted view; OK of y = x² in the graph dialog up to the drawn
// graph; and an implicit curve x² + y² = 16 at the default resolution
// computed under the window's graph host.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "editors/figure/figure_database.h"
#include "editors/figure/figure_document.h"
#include "editors/figure/figure_factory.h"
#include "editors/figure/figure_numeric_string.h"
#include "editors/figure/graphs/function_group.h"
#include "editors/figure/graphs/function_string.h"
#include "editors/figure/graphs/graphs_build_test_support.h"
#include "editors/figure/offscreen_bench_test_support.h"
#include "editors/figureui/ui/view.h"
#include "editors/figureui/ui/view_services.h"
#include "editors/formula/formula_test_support.h"
#include "editors/plexa/plexa_drawing.h"
#include "editors/plexa/ui/function_graph_dialog.h"
#include "editors/plexa/ui/graph_host.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/figure_tools.h"
#include "editors/tools/formula_edit_tools.h"
#include "editors/tools/graph_tools.h"

namespace {

// The figure editor's managers, tools and drawing view.
struct editor {
    // Declaration order matters: the font engine keeps the address of the resolver, and the view
    // is built on the drawing.
    formula_face_resolver resolver;
    gdi_qt_font_engine fonts{&resolver};
    ZmDocument doc;
    CKorrinDrawing drawing;
    std::unique_ptr<ZvView> view;
    std::unique_ptr<zv_view_services> services;
    editor() {
        // The application has to exist before the first widget is made.
        offscreen_bench_app(formula_register_fonts);
        // The variants are set ahead of the first GetInstance calls. The destructor destroys the
        // managers, so this is repeated for each editor built.
        ZcControllerManager::next_variant = zc_variant::figure_editor;
        ZvViewManager::next_variant = zv_variant::figure_editor;
        figure_register_all();
        ZmModelManager::GetInstance()->RegisterFactory();
        doc.OnNewDocument();
        view = std::make_unique<ZvView>(*ZvViewManager::GetInstance(), &drawing);
        drawing.SetListener(view.get());
        view->SetFontEngine(&fonts);
        ZvViewManager::GetInstance()->SetModel(&drawing);
        ZvViewManager::GetInstance()->SetActiveView(view.get());
        services = std::make_unique<zv_view_services>(*view);
        services->Install();
        view->resize(1000, 700);
        view->show();
        QApplication::processEvents();
        // The controller table is filled before Initialize runs on the manager.
        zc_register_figure_tools(*ZcControllerManager::GetInstance()->GetControllerTable());
        ZcControllerManager::GetInstance()->Initialize();
        InstallGraphHost();
        InstallFunctionGraphDialog();
    }
    ~editor() {
        // Taken down roughly in reverse: the global hooks first, then the controllers, the view
        // with its services before the view manager it was built on, and the objects of the
        // drawing last.
        RemoveGraphHost();
        // An empty runner also clears the one a benchmark has put in place of the dialog's own.
        zc_set_graph_dialog_runner({});
        ZcControllerManager::GetInstance()->Finalize();
        ZpSingleton<ZcControllerManager>::Destroy();
        services.reset();
        view.reset();
        ZpSingleton<ZvViewManager>::Destroy();
        ZmModelManager::GetInstance()->DeleteAllObjects();
        ZpSingleton<ZmModelManager>::Destroy();
    }
    static ZcController* tool(int code) {
        return ZcControllerManager::GetInstance()->GetControllerTable()->GetController(code);
    }
    ZmAxis* Axis() {
        ZmAxis* a = graphs_axis(graphs_range());
        ZmModelManager::GetObjectDatabase()->AddObject(a, 0);
        a->Update();
        // The axis is left selected because the graph commands work on the selection.
        ZcControllerManager::GetInstance()->GetSelection()->SelectOnly(a);
        return a;
    }
};

void BM_KeystrokeToRepaintInA40CharacterFormula(benchmark::State& state) {
    // Built outside the timed loop, so starting the editor is not measured, though it is repeated
    // whenever the library calls this function again with another iteration count.
    editor e;
    ZmNumericString* s = ZmNumericString::New();
    s->SetPosition({3000, 3000});
    ZmModelManager::GetObjectDatabase()->AddObject(s, 0);
    ZcControllerManager* tools = ZcControllerManager::GetInstance();
    tools->GetSelection()->SelectOnly(s);
    tools->SetController(e.tool(kZcEditFormulaTool));
    ZvViewManager* views = ZvViewManager::GetInstance();
    // The letters wrap round after z: i = 26 gives "a" again, and the last one, i = 39, gives "n".
    for (int i = 0; i < 40; ++i)
        views->FireChar(uint8_t('a' + i % 26), 1, 0, nullptr);
    // Paints the forty characters now, so the first timed pass does not pay for them.
    e.view->repaint();
    // Typing and deleting take turns, which keeps the formula at 40 or 41 characters however many
    // passes run. The reported time is the mean of both keystrokes.
    bool type = true;
    for (auto _ : state) {
        // A character in the middle of the line, then away again.
        if (type)
            views->FireChar('x', 1, 0, nullptr);
        else
            views->FireKeyDown(0x08, 1, 0, nullptr);  // Backspace
        type = !type;
        // repaint() paints before it returns, unlike update(), so the painting falls inside the
        // timed pass.
        e.view->repaint();
    }
    tools->SetNeutral();
}
BENCHMARK(BM_KeystrokeToRepaintInA40CharacterFormula)->Unit(benchmark::kMillisecond);

void BM_OkOfYEqualsXSquaredToTheDrawnGraph(benchmark::State& state) {
    editor e;
    ZmAxis* axis = e.Axis();
    ZcControllerManager* tools = ZcControllerManager::GetInstance();
    // The dialog answered at once: x squared by its button, then OK.
    zc_set_graph_dialog_runner([](ZmFunctionGroup* g, int retry) {
        // Made anew for each graph, so building and filling the dialog is part of the measured
        // time; it is neither shown nor run in an event loop.
        ZvFunctionGraphDialogBar d;
        d.SetGroup(g, retry);
        d.Initialise();
        // The dialog opens on the tab it remembers, so the tab is set explicitly before the button
        // types into it.
        d.Tabs()->setCurrentIndex(0);
        d.OnButton(3501);
        d.OnOK();
        // 1 is the answer for OK; any other value makes the caller give the group up.
        return 1;
    });
    for (auto _ : state) {
        tools->GetSelection()->SelectOnly(axis);
        tools->OnCommand(32864);  // ｸﾞﾗﾌ追加
        e.view->repaint();
        // The check and the clean-up are not timed. Each pass has to start from an axis without
        // graphs, or the count of 1 below would fail from the second pass on.
        state.PauseTiming();
        if (axis->GetFunctionGroups().size() != 1) state.SkipWithError("no graph");
        tools->SetNeutral();
        for (ZmFunctionGroup* g : axis->GetFunctionGroups())
            axis->RemoveFunctionGroup(g);
        zm_factory().OnIdle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OkOfYEqualsXSquaredToTheDrawnGraph)->Unit(benchmark::kMillisecond);

void BM_ImplicitCurveAtTheDefaultResolution(benchmark::State& state) {
    editor e;
    ZmAxis* axis = e.Axis();
    // This group is never attached to the axis, so it is deleted by hand after the loop.
    ZmFunctionGroup* g = graphs_group(axis, 7, [](CNfContainer* b) {
        graphs_power(b, "x", "2");
        graphs_type(b, "+");
        graphs_power(b, "y", "2");
        graphs_type(b, "=16");
    });
    for (auto _ : state)
        if (g->UpdateFunction(axis) != 1) state.SkipWithError("not drawn");
    delete g;
}
// CPU time is normally taken from the benchmark's own thread. Counting the whole process also
// covers work done on other threads.
BENCHMARK(BM_ImplicitCurveAtTheDefaultResolution)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
