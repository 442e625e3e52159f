// 10,000 arrow-key moves over a composed and drawn worksheet of 20 pages, as
// the worksheet view handles them: down the worksheet with steps to the
// right and left, then back up, through problem numbers, jidori runs, boxed
// text, tables and the explanation and answer frames of every problem.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "main/compose/caret_nav.h"
#include "main/compose/hit_testing.h"
#include "tests/support/caret_sheets.h"

namespace {

constexpr int kMoves = 10000;

std::vector<std::string> long_worksheet(int problems) {
    std::vector<std::string> blocks = {nombre_frame(), title_frame()};
    for (int n = 1; n <= problems; ++n) {
        blocks.push_back(caret_sheet_frame("mondai", n,
                                     {caret_number_run(n) + sample_text(90, n),
                                      "あい<jidori width=\"4em\">うえ</jidori>お" + sample_text(30, n + 1),
                                      "<kakomi frame=\"thin\">かき</kakomi>く" + sample_text(40, n + 2),
                                      caret_table(), sample_text(120, n + 3)}));
        blocks.push_back(caret_sheet_frame("kaito", n, {sample_text(60, n + 4)}));
        blocks.push_back(caret_sheet_frame("kotae", n, {"答 " + std::to_string(n)}));
    }
    return blocks;
}

// One key as the view handles it; true when the caret moved.
bool press(fcmini_ctx& ctx, int key) {
    const caret_pos before = ctx.caret_rec;
    caret_arrow_key(ctx, key, 0);
    return !caret_same_place(before, ctx.caret_rec);
}

void BM_CaretMoves(benchmark::State& state) {
    // The drawing makes the application object the fonts need.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    drawn_sheet sheet;
    if (!sheet.build(long_worksheet(int(state.range(0))), one_column_style_text())) {
        state.SkipWithError("the worksheet did not compose");
        return;
    }
    fcmini_ctx& ctx = sheet.ctx;
    caret_to_char_index(ctx.caret_rec, nth_editable_line(0, ctx), 0, ctx);
    static const int down[] = {KEY_RIGHT, KEY_RIGHT, KEY_DOWN, KEY_LEFT};
    static const int up[] = {KEY_LEFT, KEY_UP, KEY_RIGHT};
    bool going_down = true;
    size_t step = 0;
    for (auto _ : state) {
        for (int m = 0; m < kMoves; ++m) {
            const int key = going_down ? down[step % std::size(down)] : up[step % std::size(up)];
            ++step;
            // At the end of the worksheet the walk turns back up, at its
            // start down again.
            if (!press(ctx, key) && (key == KEY_DOWN || key == KEY_UP)) {
                going_down = !going_down;
                step = 0;
            }
        }
        benchmark::DoNotOptimize(ctx.caret_rec.seg);
    }
    state.counters["pages"] = double(sheet.pages());
    state.counters["segments"] = ctx.seg_count;
    state.counters["moves/s"] = benchmark::Counter(kMoves, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CaretMoves)->Arg(80)->Unit(benchmark::kMillisecond);

}  // namespace
