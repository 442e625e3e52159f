// The formula editing tool's costs in the control's view offscreen: one
// keystroke in a 200-part formula until the view has drawn it, and pasting
// a list of 500 parts.
#include <benchmark/benchmark.h>

#include "editors/formula/input/edit_window_test_support.h"
#include "editors/formula/input/part_lists.h"

namespace {

// The control's view on a document with the tools, as the tests set it up.
struct bench_window : EditWindow {
    using EditWindow::code;
    using EditWindow::key;
    using EditWindow::type;
    void TestBody() override {}
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    void Repaint() {
        view->viewport()->repaint();
        QApplication::processEvents();
    }
};

void BM_KeystrokeInAFormulaOf200Parts(benchmark::State& state) {
    bench_window w;
    w.Start();
    for (int i = 0; i < 20; ++i) {
        w.type("x2y3z4a5b");
        w.code(2704);  // a fraction with a part in each box
        w.type("1");
        w.key(Qt::Key_Up);
        w.type("2");
        w.key(Qt::Key_Right);
        w.key(Qt::Key_Right);
    }
    w.key(Qt::Key_Home);
    w.Repaint();
    for (auto _ : state) {
        w.type("k");
        w.Repaint();
        state.PauseTiming();
        w.key(Qt::Key_Backspace);
        w.Repaint();
        state.ResumeTiming();
    }
    w.Stop();
}
BENCHMARK(BM_KeystrokeInAFormulaOf200Parts)->Unit(benchmark::kMillisecond);

void BM_PasteOf500Parts(benchmark::State& state) {
    bench_window w;
    w.Start();
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += "abc12+def3";
    w.type(text);
    w.key(Qt::Key_Home, Qt::ShiftModifier);
    ZcControllerManager::GetInstance()->OnCommand(57634);
    w.key(Qt::Key_End);
    for (auto _ : state) {
        ZcControllerManager::GetInstance()->OnCommand(57637);
        w.Repaint();
        state.PauseTiming();
        ZcControllerManager::GetInstance()->OnCommand(57643);
        w.Repaint();
        state.ResumeTiming();
    }
    w.Stop();
}
BENCHMARK(BM_PasteOf500Parts)->Unit(benchmark::kMillisecond);

}  // namespace
