// The worksheet view's speed: a worksheet shown for the first time (stored,
// composed, every page placed, the first paint), a scroll repaint of the
// 20-page worksheet at 100 % and 200 % (after the pause in which the view
// draws the held pages), the redraw after a recomposition
// (every page placed, the shown ones drawn), and the places pass of every
// page against the drawing of every page.
#include <benchmark/benchmark.h>

#include <QTest>

#include "main/view/ui/view_test_support.h"

namespace {

standalone_view& sheet_of(int pages) {
    // Kept to the end of the process, as the application they belong to is
    // (a benchmark program ends without tearing it down): views destroyed
    // among the exit handlers would reach Qt after its own state is gone.
    static auto* sheets = new std::map<int, std::unique_ptr<standalone_view>>;
    auto& s = (*sheets)[pages];
    if (!s) {
        s = std::make_unique<standalone_view>();
        s->view->show();
        QTest::qWaitForWindowExposed(s->view.get());
        s->problems_for_pages(pages);
    }
    return *s;
}

void BM_FirstPaintedPage(benchmark::State& state) {
    const std::string text = worksheet_text(two_column_blocks(sheet_of(20).problems_for_pages(20)));
    for (auto _ : state) {
        standalone_view s;
        s.view->show();
        QTest::qWaitForWindowExposed(s.view.get());
        s.view->StoreDocument(text);
        s.view->RefreshView();
        s.view->repaint();
    }
}
BENCHMARK(BM_FirstPaintedPage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ScrollRepaint(benchmark::State& state) {
    standalone_view& s = sheet_of(20);
    s.view->SetZoom(float(state.range(0)) / 100.0f);
    // The teacher scrolls after a pause, in which the view drew the held
    // pages.
    QTest::qWaitFor([&] { return s.view->held_pages_to_draw() == 0; }, 120000);
    int y = 0;
    for (auto _ : state) {
        y = (y + 97) % 20000;
        s.view->set_scroll(QPoint(0, y));
        s.view->repaint();
    }
    s.view->SetZoom(1.0f);
}
BENCHMARK(BM_ScrollRepaint)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_FullRedrawAfterRecomposition(benchmark::State& state) {
    standalone_view& s = sheet_of(20);
    const std::string text = *s.view->document_text();
    for (auto _ : state) {
        s.view->StoreDocument(text);
        s.view->RefreshView();
        s.view->repaint();
    }
}
BENCHMARK(BM_FullRedrawAfterRecomposition)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PlacesOfEveryPage(benchmark::State& state) {
    standalone_view& s = sheet_of(20);
    for (auto _ : state) s.view->PlacePages();
    state.counters["pages"] = s.view->page_count();
}
BENCHMARK(BM_PlacesOfEveryPage)->Unit(benchmark::kMillisecond);

void BM_DrawingOfEveryPage(benchmark::State& state) {
    standalone_view& s = sheet_of(20);
    for (auto _ : state) {
        s.view->RebuildPageBitmapsNoRedraw();
        for (int n = 1; n <= s.view->page_count(); ++n) benchmark::DoNotOptimize(s.view->page_bitmap(n));
    }
    state.counters["pages"] = s.view->page_count();
}
BENCHMARK(BM_DrawingOfEveryPage)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
