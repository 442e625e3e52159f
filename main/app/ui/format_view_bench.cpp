// Bold on a word of page 10 of the long builder worksheet, and space
// before + on its paragraph, in the main window's worksheet view: the
// formatting block of the window over its document, history, composer and
// view. Stages (ms per iteration): the selection with the bars' sync, the
// edit context with the engine's call and the store and undo filing, the
// recomposition, the redraw of the pages (`RefreshView`), the paint of what
// the view asked to repaint (the events the command left, as the event loop
// delivers them); pages drawn at the command and at the paint, and the
// frames the recompositions composed. The first command after the
// worksheet was shown composes every frame once more (print editing was
// entered after the opening): it is timed apart (first_ms).
#include <benchmark/benchmark.h>

#include <chrono>

#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/view_input_test_support.h"
#include "main/compose/caret_stops.h"
#include "main/format/ui/format_wiring.h"

namespace {

using bench_clock = std::chrono::steady_clock;

struct format_sheet {
    opened_sheet w{kExtraProblems};
    command_timers timers{w};
    // The 60th character of the first question part on page 10.
    int page_ten_word() {
        const int part = w.part_on_page(10);
        return part < 0 ? -1 : w.char_of_part(part, 59);
    }
};

void run_command(benchmark::State& state, bool bold) {
    format_sheet s;
    state.counters["pages"] = s.w.view().page_count();
    const int seg = s.page_ten_word();
    if (seg < 0) {
        state.SkipWithError(("no page 10 of " + std::to_string(s.w.view().page_count())).c_str());
        return;
    }
    format_wiring& fw = s.w.frame().format();
    // Page 10 in view, as the teacher sees the word.
    s.w.view().scroll_to_page(10);
    s.w.view().repaint();
    double select = 0, command = 0, compose = 0, redraw = 0, paint = 0, composed = 0;
    int on = 0, drawn_paint = 0;
    bool first = true;
    for (;;) {
        if (!first && !state.KeepRunning()) break;
        s.timers.reset();
        auto t = bench_clock::now();
        if (bold) {
            caret_place(s.w.ctx().anchor_rec, s.w.ctx(), seg, 1);
            caret_place(s.w.ctx().caret_rec, s.w.ctx(), seg + 2, 2);
        } else {
            s.w.ctx().anchor_rec = caret_pos{};
            caret_place(s.w.ctx().caret_rec, s.w.ctx(), seg, 1);
        }
        // The editing commands' document level with the view, as every
        // bar command starts.
        if (s.w.frame().edit().host().sync) s.w.frame().edit().host().sync();
        fw.SyncFormatToolbar();
        select += ms_since(t);
        t = bench_clock::now();
        int r = 0;
        if (bold) {
            fw.format().bold = on = 1 - on;
            r = fw.state().ToggleCharStyle(0, 0);
        } else {
            r = fw.state().StepSpaceBefore(on ? 2 : 1);
            on = 1 - on;
        }
        const double all = ms_since(t);
        if (r != 1) {
            state.SkipWithError("the command changed nothing");
            return;
        }
        const int before = s.w.view().pages_drawn;
        t = bench_clock::now();
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        const double painted = ms_since(t);
        if (first) {
            first = false;
            state.counters["first_ms"] = all + painted;
            s.timers.drawn = 0;
            continue;
        }
        paint += painted;
        drawn_paint += s.w.view().pages_drawn - before;
        command += all - s.timers.compose_ms - s.timers.redraw_ms;
        compose += s.timers.compose_ms;
        redraw += s.timers.redraw_ms;
        composed += s.w.view().frames_composed();
        state.SetIterationTime((all + painted) / 1000.0);
    }
    const double n = double(state.iterations());
    state.counters["select_sync_ms"] = select / n;
    state.counters["context_engine_store_ms"] = command / n;
    state.counters["recompose_ms"] = compose / n;
    state.counters["redraw_ms"] = redraw / n;
    state.counters["paint_ms"] = paint / n;
    state.counters["drawn_at_command"] = double(s.timers.drawn) / n;
    state.counters["drawn_at_paint"] = double(drawn_paint) / n;
    state.counters["frames_composed"] = composed / n;
}

void BM_ViewBoldPageTen(benchmark::State& state) {
    run_command(state, true);
}
void BM_ViewSpaceBeforePageTen(benchmark::State& state) {
    run_command(state, false);
}

}  // namespace

BENCHMARK(BM_ViewBoldPageTen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_ViewSpaceBeforePageTen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
