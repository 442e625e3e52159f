// The worksheet marks of the results after every change of the worksheet
// tree: 100,000 loaded records against a tree of 100 problems.
#include <benchmark/benchmark.h>

#include "main/search/result_tree.h"

static void BM_MarkWorksheetProblems(benchmark::State& state) {
    mondai_array problems;
    init_mondai_array(problems, 100000);
    quest_state q;
    q.env.problems = &problems;
    q.records.resize(100000);
    // Ids run from "10000000" to "10099999", so they are distinct and equally long. A record is
    // tied to its entry by the index GetNewMondai hands back, not by the loop counter.
    for (int32_t i = 0; i < 100000; ++i) {
        int32_t index = 0;
        std::string msg;
        GetNewMondai(problems, index, msg)->id = std::to_string(10000000 + i);
        q.records[std::size_t(i)].mondai_index = index;
    }
    worksheet_tree ws;
    const tree_handle root = ws.InsertItem(kTreeNone, u"全ての問題(100問)", -1);
    const tree_handle print = ws.InsertItem(root, u"プリントNo.1", -3);
    for (int32_t i = 0; i < 100; ++i) {
        // Item data is the entry index times 1000 plus the sub number: i = 2 gives 1994000 with
        // sub-items 1994001 to 1994005. The factor 997 spreads the problems up to entry 98703.
        const tree_handle item = ws.InsertItem(print, u"[1] 問題", i * 997 * 1000);
        for (int32_t k = 1; k <= 5; ++k) ws.InsertItem(item, u"(1) 問題 1", i * 997 * 1000 + k);
    }
    for (auto _ : state) {
        MarkWorksheetProblems(q, ws);
        benchmark::DoNotOptimize(q.records.back().mark);
    }
}
BENCHMARK(BM_MarkWorksheetProblems)->Unit(benchmark::kMillisecond);
