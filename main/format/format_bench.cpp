// Bold on a word of page 10 of the 20-page builder worksheet, and space
// before + on its paragraph, through the formatting block over the real
// document, history and composer: each command from the press to the pages
// drawn again. Stages (ms per iteration): the selection and edit context
// with the engine's call (or the marking and the paragraph record), and the
// frame's store, undo filing and recomposition, and the redraw of the pages
// the view shows at the edit (pages 10 and 11, as the view draws only the
// pages on screen).
#include <benchmark/benchmark.h>

#include <chrono>

#include "main/commands/commands_test_support.h"
#include "main/format/bulk_format.h"
#include "main/format/text_border_state.h"
#include "tests/support/edit_bench.h"

namespace {

using bench_clock = std::chrono::steady_clock;

double ms(bench_clock::time_point from, bench_clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void run_command(benchmark::State& state, bool bold) {
    command_sheet s(edit_bench::kExtraProblems);
    TypingFormat format;
    TextBorderState block;
    text_border_env env;
    env.commands = &s.commands;
    env.format = &format;
    block.attach(env);
    // The redraw of the pages the view shows at the edit is timed apart.
    double draw_ms = 0;
    edit_commands_env ce = s.commands.env();
    ce.redraw = [&] {
        const auto t = bench_clock::now();
        s.d.draw_pages(edit_bench::kShownFirstPage, edit_bench::kShownLastPage);
        draw_ms += ms(t, bench_clock::now());
    };
    s.commands.attach(ce);
    const int seg = page_ten_character(s);
    if (seg < 0) {
        state.SkipWithError("no page 10");
        return;
    }
    double total = 0, draws = 0;
    int on = 0;
    for (auto _ : state) {
        draw_ms = 0;
        if (bold) {
            s.select(seg, seg + 2);
            format.bold = on = 1 - on;
        } else {
            s.caret(seg, 1);
        }
        const auto t = bench_clock::now();
        const int r = bold ? block.ToggleCharStyle(0, 0) : block.StepSpaceBefore(on ? 2 : 1);
        const double all = ms(t, bench_clock::now());
        if (!bold) on = 1 - on;
        if (r != 1) {
            state.SkipWithError("the command changed nothing");
            return;
        }
        total += all;
        draws += draw_ms;
        state.SetIterationTime(all / 1000.0);
    }
    const double n = double(state.iterations());
    state.counters["command_ms"] = total / n;
    state.counters["edit_store_compose_ms"] = (total - draws) / n;
    state.counters["redraw_ms"] = draws / n;
    state.counters["document_kb"] = double(s.text().size()) / 1024.0;
}

void BM_BoldPageTen(benchmark::State& state) {
    run_command(state, true);
}
void BM_SpaceBeforePageTen(benchmark::State& state) {
    run_command(state, false);
}

// The bulk conversion of the sizes of both sides (10.5 to 12 points) on the
// builder worksheet of 36 pages: the conversion, its store, undo filing and
// recomposition. The worksheet goes back between iterations (not timed).
void BM_BulkSizeConversion(benchmark::State& state) {
    // The 20-page worksheet's problems scaled to 36 pages.
    command_sheet s(edit_bench::kExtraProblems * 36 / 20);
    kept_line_spacing kept;
    s.doc.env.kept_spacing = &kept;
    bulk_format_env env;
    env.commands = &s.commands;
    env.style = &s.style;
    env.kept = &kept;
    int pages = 0;
    for (int i = 0; i < s.ctx().seg_count; ++i)
        if (s.seg(i).kind == FSEG_FRAME && s.seg(i).frame.page_start && !s.seg(i).frame.hidden) ++pages;
    state.counters["pages"] = pages;
    bulk_format_values v;
    v.size[BULK_PROBLEM_SIDE] = v.size[BULK_ANSWER_SIDE] = 12.0f;
    const float size = s.style.mondai_size, answer = s.style.kaito_size;
    for (auto _ : state) {
        const auto t = bench_clock::now();
        const int r = RunBulkFormatConversion(env, v);
        state.SetIterationTime(ms(t, bench_clock::now()) / 1000.0);
        if (r != 1) {
            state.SkipWithError("the conversion changed nothing");
            return;
        }
        state.PauseTiming();
        s.commands.Undo();
        s.style.mondai_size = size;
        s.style.kaito_size = answer;
        state.ResumeTiming();
    }
    state.counters["document_kb"] = double(s.text().size()) / 1024.0;
}

}  // namespace

BENCHMARK(BM_BulkSizeConversion)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BoldPageTen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SpaceBeforePageTen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
