// Typing in the view of the builder worksheet (the two sample problems; in
// the main window the school style's composition of the 20-page worksheet
// does not finish yet): one keystroke from
// the key to the repainted view (the flush and the edit through the typing
// entry with its store and undo filing, the recomposition, the redraw of
// the page bitmaps, the paint), and an input-method commit of 100
// characters. Stages are counters in ms per iteration.
#include <benchmark/benchmark.h>

#include <QInputMethodEvent>

#include <chrono>

#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/view_input_test_support.h"
#include "main/compose/caret_stops.h"

namespace {

using bench_clock = std::chrono::steady_clock;

double ms(bench_clock::time_point from) {
    return std::chrono::duration<double, std::milli>(bench_clock::now() - from).count();
}

struct timed_sheet {
    opened_sheet w{0};
    double compose_ms = 0, redraw_ms = 0;
    timed_sheet() {
        edit_commands_env env = w.frame().edit().commands().env();
        const std::function<int()> compose = env.compose;
        const std::function<void()> redraw = env.redraw;
        env.compose = [this, compose] {
            const auto t = bench_clock::now();
            const int r = compose();
            compose_ms += ms(t);
            return r;
        };
        env.redraw = [this, redraw] {
            const auto t = bench_clock::now();
            redraw();
            redraw_ms += ms(t);
        };
        w.frame().edit().commands().attach(env);
    }
    // The caret in the middle of a paragraph on page 10 (or the last page).
    bool place_caret() {
        int target = -1;
        for (int i = 1; i < w.ctx().seg_count && target < 0; ++i) {
            const fseg& f = w.seg(i);
            if (f.kind != FSEG_FRAME || f.frame.page_index < std::min(10, w.view().page_count())) continue;
            int chars = 0;
            for (int k = i + 1; k < w.ctx().seg_count && w.seg(k).kind != FSEG_FRAME; ++k)
                if (w.seg(k).kind == FSEG_CHAR && w.seg(k).run_flag == 0 && ++chars == 10) {
                    target = k;
                    break;
                }
        }
        if (target < 0) return false;
        w.ctx().anchor_rec = caret_pos{};
        caret_place(w.ctx().caret_rec, w.ctx(), target, 1);
        return true;
    }
};

void BM_KeystrokeToRepaint(benchmark::State& state) {
    timed_sheet s;
    state.counters["pages"] = s.w.view().page_count();
    if (!s.place_caret()) {
        state.SkipWithError("no caret place");
        return;
    }
    double edit = 0, compose = 0, redraw = 0, paint = 0;
    for (auto _ : state) {
        s.compose_ms = s.redraw_ms = 0;
        auto t = bench_clock::now();
        QTest::keyClick(&s.w.view(), Qt::Key_A);
        s.w.view().FlushTypedText();
        const double flush = ms(t);
        t = bench_clock::now();
        s.w.view().repaint();
        paint += ms(t);
        edit += flush - s.compose_ms - s.redraw_ms;
        compose += s.compose_ms;
        redraw += s.redraw_ms;
    }
    const double n = double(state.iterations());
    state.counters["flush_edit_ms"] = edit / n;
    state.counters["recompose_ms"] = compose / n;
    state.counters["redraw_ms"] = redraw / n;
    state.counters["paint_ms"] = paint / n;
}
BENCHMARK(BM_KeystrokeToRepaint)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_InputMethodCommitOfHundred(benchmark::State& state) {
    timed_sheet s;
    if (!s.place_caret()) {
        state.SkipWithError("no caret place");
        return;
    }
    std::u16string text;
    for (int k = 0; k < 100; ++k) text += char16_t(u'亜' + k % 50);
    for (auto _ : state) {
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromStdU16String(text));
        QApplication::sendEvent(&s.w.view(), &commit);
        s.w.view().repaint();
    }
}
BENCHMARK(BM_InputMethodCommitOfHundred)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
