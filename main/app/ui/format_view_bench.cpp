// Bold on a word of page 10 of the 20-page builder worksheet, and space
// before + on its paragraph, in the main window's worksheet view: the
// formatting block of the window over its document, history, composer and
// view. Stages (ms per iteration): the selection with the bars' sync, the
// edit context with the engine's call and the store and undo filing, the
// recomposition, the redraw of the pages (`RefreshView`), the paint of the
// view (`repaint()`); pages drawn at the command and at the paint.
#include <benchmark/benchmark.h>

#include <chrono>

#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/view_input_test_support.h"
#include "main/compose/caret_stops.h"
#include "main/format/ui/format_wiring.h"

namespace {

using bench_clock = std::chrono::steady_clock;

double ms(bench_clock::time_point from) {
    return std::chrono::duration<double, std::milli>(bench_clock::now() - from).count();
}

struct format_sheet {
    opened_sheet w{kExtraProblems};
    double compose_ms = 0, redraw_ms = 0;
    int drawn_at_command = 0;
    format_sheet() {
        // The fixture may leave the view out of print editing (in the
        // problem view): the worksheet composed again as print editing
        // shows it, which the format commands need.
        DummyView& v = w.view();
        if (v.display_state() != DISPLAY_PRINT || v.work_mode != WORK_MODE_PRINT_EDIT) {
            v.host().settings->CurrentView = DISPLAY_PRINT;
            v.work_mode = WORK_MODE_PRINT_EDIT;
            v.m_bEditEnabled = 1;
            v.m_bRebuildNeeded = 0;
            for (Mondai& m : w.frame().problems().entries) m.doc_value_a = m.print_position;
            v.StoreDocument(w.built.out);
            v.RefreshView();
            v.repaint();
        }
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
            const int before = w.view().pages_drawn;
            const auto t = bench_clock::now();
            redraw();
            redraw_ms += ms(t);
            drawn_at_command += w.view().pages_drawn - before;
        };
        w.frame().edit().commands().attach(env);
    }
    // The 60th character of the first body frame on page 10.
    int page_ten_word() {
        for (int i = 1; i < w.ctx().seg_count; ++i) {
            const fseg& f = w.seg(i);
            if (f.kind != FSEG_FRAME || f.frame.page_index != 10 || f.frame.frame_type != 2) continue;
            int chars = 0;
            for (int k = i + 1; k < w.ctx().seg_count && w.seg(k).kind != FSEG_FRAME; ++k)
                if (w.seg(k).kind == FSEG_CHAR && w.seg(k).run_flag == 0 && ++chars == 60) return k;
        }
        return -1;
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
    double select = 0, command = 0, compose = 0, redraw = 0, paint = 0;
    int on = 0, drawn_paint = 0;
    s.drawn_at_command = 0;
    for (auto _ : state) {
        s.compose_ms = s.redraw_ms = 0;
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
        select += ms(t);
        t = bench_clock::now();
        int r = 0;
        if (bold) {
            fw.format().bold = on = 1 - on;
            r = fw.state().ToggleCharStyle(0, 0);
        } else {
            r = fw.state().StepSpaceBefore(on ? 2 : 1);
            on = 1 - on;
        }
        const double all = ms(t);
        if (r != 1) {
            state.SkipWithError("the command changed nothing");
            return;
        }
        const int before = s.w.view().pages_drawn;
        t = bench_clock::now();
        s.w.view().repaint();
        const double painted = ms(t);
        paint += painted;
        drawn_paint += s.w.view().pages_drawn - before;
        command += all - s.compose_ms - s.redraw_ms;
        compose += s.compose_ms;
        redraw += s.redraw_ms;
        state.SetIterationTime((all + painted) / 1000.0);
    }
    const double n = double(state.iterations());
    state.counters["select_sync_ms"] = select / n;
    state.counters["context_engine_store_ms"] = command / n;
    state.counters["recompose_ms"] = compose / n;
    state.counters["redraw_ms"] = redraw / n;
    state.counters["paint_ms"] = paint / n;
    state.counters["drawn_at_command"] = double(s.drawn_at_command) / n;
    state.counters["drawn_at_paint"] = double(drawn_paint) / n;
}

void BM_ViewBoldPageTen(benchmark::State& state) {
    run_command(state, true);
}
void BM_ViewSpaceBeforePageTen(benchmark::State& state) {
    run_command(state, false);
}

}  // namespace

BENCHMARK(BM_ViewBoldPageTen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ViewSpaceBeforePageTen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
