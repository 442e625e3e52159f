// Undo and redo of one typed character on the 20-page built worksheet, the
// history's own work (engine) beside the composition of the restored
// document through the print document; and what the history holds after
// 1,000 typed edits.
#include <benchmark/benchmark.h>

#include <chrono>

#include "main/commands/commands_test_support.h"
#include "tests/support/edit_bench.h"

namespace {

using bench_clock = std::chrono::steady_clock;

double ms_since(bench_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(bench_clock::now() - t).count();
}

// The sheet's commands composing through the document (timed), without the
// page drawing of the tests.
struct timed_sheet {
    command_sheet s{edit_bench::kExtraProblems};
    double compose_ms = 0;
    timed_sheet() {
        edit_commands_env env = s.commands.env();
        env.redraw = {};
        env.compose = [this] {
            const auto t = bench_clock::now();
            const int r = s.doc.Recompose(2, s.style, 0);
            compose_ms += ms_since(t);
            return r;
        };
        s.commands.attach(env);
    }
    // A character typed in the middle of the document.
    std::string typed() const {
        std::string text = s.text();
        text.insert(text.find("<p ", text.size() / 2), "字");
        return text;
    }
};

void BM_UndoRedoTypedCharacter(benchmark::State& state) {
    timed_sheet t;
    std::string edit = t.typed();
    if (t.s.commands.ApplyEdit(edit, 309) != 1) {
        state.SkipWithError("the edit did not compose");
        return;
    }
    double undo_total = 0, redo_total = 0, undo_compose = 0, redo_compose = 0;
    for (auto _ : state) {
        t.compose_ms = 0;
        auto start = bench_clock::now();
        if (t.s.commands.Undo() != 1) {
            state.SkipWithError("undo failed");
            return;
        }
        undo_total += ms_since(start);
        undo_compose += t.compose_ms;
        t.compose_ms = 0;
        start = bench_clock::now();
        if (t.s.commands.Redo() != 1) {
            state.SkipWithError("redo failed");
            return;
        }
        redo_total += ms_since(start);
        redo_compose += t.compose_ms;
    }
    const double n = double(state.iterations());
    state.counters["undo_engine_ms"] = (undo_total - undo_compose) / n;
    state.counters["undo_composition_ms"] = undo_compose / n;
    state.counters["redo_engine_ms"] = (redo_total - redo_compose) / n;
    state.counters["redo_composition_ms"] = redo_compose / n;
    state.counters["document_kb"] = double(t.s.text().size()) / 1024.0;
}
BENCHMARK(BM_UndoRedoTypedCharacter)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_HistoryAfterThousandTypedEdits(benchmark::State& state) {
    timed_sheet t;
    std::string msg;
    for (auto _ : state) {
        state.PauseTiming();
        t.s.commands.ClearUndo();
        std::string text = t.s.text();
        const std::size_t at = text.find("<p ", text.size() / 2);
        state.ResumeTiming();
        for (int n = 0; n < 1000; ++n) {
            text.insert(at, "字");
            std::string filed = text;
            t.s.commands.PushUndo(filed, msg);
        }
    }
    state.counters["held_kb"] = double(t.s.commands.history().held_bytes()) / 1024.0;
    state.counters["entries"] = double(t.s.commands.history().undo_count());
    state.counters["current_kb"] = double(t.s.commands.history().current_text().size()) / 1024.0;
}
BENCHMARK(BM_HistoryAfterThousandTypedEdits)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
