// The formula control in the worksheet view: from the double click on a
// formula to the control shown over it, and from Enter after an edit to
// the repainted page of the 36-page worksheet (the part, its picture and
// its placement written, the edit ended, the page drawn). The control is
// the real library, loaded from the build's program folder.
#include <benchmark/benchmark.h>

#include <QTest>

#include "main/view/ui/view_test_support.h"
#include "platform/files/user_folders.h"

namespace {

standalone_view& sheet() {
    // Kept to the end of the process, as the application it belongs to is
    // (a benchmark program ends without tearing it down).
    static auto* held = new std::unique_ptr<standalone_view>;
    std::unique_ptr<standalone_view>& s = *held;
    if (!s) {
        set_program_folder(std::filesystem::path(VARNO_BINARY_DIR) / "bin");
        s = std::make_unique<standalone_view>();
        s->view->resize(1000, 800);
        s->view->show();
        QTest::qWaitForWindowExposed(s->view.get());
        s->problems_for_pages(36);
        s->view->PrepareFormulaControl();
    }
    return *s;
}

// Opens the sample's formula (its part belongs to problem 3).
void open_formula(DummyView& v) {
    CaretInfo info;
    info.part_problem_id = 3;
    v.OpenFormulaAt(0, info, 1, 0);
}

void BM_DoubleClickToControl(benchmark::State& state) {
    DummyView& v = *sheet().view;
    if (!v.HasFormulaControl()) {
        state.SkipWithError("the formula control is not built");
        return;
    }
    for (auto _ : state) {
        open_formula(v);
        QApplication::processEvents();
        state.PauseTiming();
        if (!v.formula_editing())
            state.SkipWithError("no edit opened");
        v.EndFormulaEditWithoutSaving();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DoubleClickToControl)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_EnterToRepaintedPage(benchmark::State& state) {
    DummyView& v = *sheet().view;
    if (!v.HasFormulaControl()) {
        state.SkipWithError("the formula control is not built");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        open_formula(v);
        QApplication::processEvents();
        QTest::keyClick(&v, Qt::Key_End);
        QTest::keyClick(&v, Qt::Key_A);
        state.ResumeTiming();
        QTest::keyClick(&v, Qt::Key_Return);
        if (!QTest::qWaitFor([&] { return !v.formula_editing(); }, 10000))
            state.SkipWithError("the edit did not end");
        v.repaint();
    }
}
BENCHMARK(BM_EnterToRepaintedPage)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
