// Typing in the view of the long builder worksheet opened in the high school
// style (36 pages), at a paragraph of page 10: one keystroke from the key to
// the repainted view, and an input-method commit of 100 characters. Stages
// are counters in ms per iteration: the flush of the pending text up to the
// edit, the edit through the typing entry with its store and undo filing,
// the recomposition, the redraw of the page bitmaps, the paint.
#include <benchmark/benchmark.h>

#include <QInputMethodEvent>

#include <chrono>

#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/view_input_test_support.h"

namespace {

using bench_clock = std::chrono::steady_clock;

// The stages of the passes timed so far, summed.
struct stages {
    double flush = 0, edit = 0, compose = 0, redraw = 0, paint = 0;
};

struct timed_sheet {
    opened_sheet w{kExtraProblems};
    command_timers timers{w};
    double apply_ms = 0;
    stages total;
    timed_sheet() {
        const std::function<int(const std::string&)> apply = w.view().apply_typed_text;
        w.view().apply_typed_text = [this, apply](const std::string& text) {
            const auto t = bench_clock::now();
            const int r = apply(text);
            apply_ms += ms_since(t);
            return r;
        };
    }
    // The caret in the middle of a paragraph on page 10.
    bool place_caret() {
        const int part = w.part_on_page(10);
        const int at = part < 0 ? -1 : w.char_of_part(part, 24);
        if (at < 0) return false;
        w.caret_before(at);
        return true;
    }
    // One input (a key or a commit) to the repainted view, its stages added.
    template <class Input>
    void pass(Input input) {
        apply_ms = 0;
        timers.reset();
        auto t = bench_clock::now();
        input();
        const double through = ms_since(t);
        t = bench_clock::now();
        w.view().repaint();
        total.paint += ms_since(t);
        total.flush += through - apply_ms;
        total.edit += apply_ms - timers.compose_ms - timers.redraw_ms;
        total.compose += timers.compose_ms;
        total.redraw += timers.redraw_ms;
    }
    void report(benchmark::State& state) {
        const double n = double(state.iterations());
        state.counters["pages"] = w.view().page_count();
        state.counters["flush_ms"] = total.flush / n;
        state.counters["edit_ms"] = total.edit / n;
        state.counters["recompose_ms"] = total.compose / n;
        state.counters["redraw_ms"] = total.redraw / n;
        state.counters["paint_ms"] = total.paint / n;
    }
};

void BM_KeystrokeToRepaint(benchmark::State& state) {
    timed_sheet s;
    if (!s.place_caret()) {
        state.SkipWithError("no caret place");
        return;
    }
    for (auto _ : state)
        s.pass([&] {
            QTest::keyClick(&s.w.view(), Qt::Key_A);
            s.w.view().FlushTypedText();
        });
    s.report(state);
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
    for (auto _ : state)
        s.pass([&] {
            QInputMethodEvent commit;
            commit.setCommitString(QString::fromStdU16String(text));
            QApplication::sendEvent(&s.w.view(), &commit);
        });
    s.report(state);
}
BENCHMARK(BM_InputMethodCommitOfHundred)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
