// The worksheet rebuild follows every edit of the worksheet: 100 problems of
// five small problems each, rebuilt from the document with the tree kept.
#include <benchmark/benchmark.h>

#include "main/search/worksheet_rebuild.h"
#include "main/search/worksheet_rebuild_test_support.h"

static void BM_RebuildFromDocument(benchmark::State& state) {
    mondai_array problems;
    init_mondai_array(problems, 200);
    quest_state q;
    q.env.problems = &problems;
    for (int32_t i = 0; i < 100; ++i) {
        int32_t index = 0;
        std::string msg;
        GetNewMondai(problems, index, msg)->id = rebuild_test_id(i);
    }
    quest_problem p;
    worksheet_tree ws;
    worksheet_rebuild_env env;
    env.worksheet = &ws;
    const std::string doc = rebuild_test_document(100, 6);
    RebuildFromDocument(p, q, env, doc);
    for (auto _ : state) {
        RebuildFromDocument(p, q, env, doc);
        benchmark::DoNotOptimize(ws.GetCount());
    }
}
BENCHMARK(BM_RebuildFromDocument)->Unit(benchmark::kMillisecond);
