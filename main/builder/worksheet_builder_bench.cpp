// Building the document of a 100-problem worksheet, in the questions-only
// order and in the questions-then-answers order with three prints: with the
// stand-in part writers (one frame with its number mark per part), which
// measure the builder's own work, and with the program's writers over
// problems of two sub-problems each.
#include <benchmark/benchmark.h>

#include "main/builder/worksheet_builder.h"
#include "main/compose/id_set.h"
#include "main/compose/segments.h"
#include "tests/support/builder_writers.h"
#include "tests/support/problem_text.h"

namespace {

void build_worksheet(benchmark::State& state, int order, bool own_writers) {
    worksheet_view_state view;
    PrintHeaderSet headers;
    worksheet_doc_fields doc;
    pending_start_number pending;
    builder_env env{view, headers, doc, pending, {}};
    if (!own_writers) env.writers = sample_writers::make();
    mondai_array problems;
    id_set ids;
    fcmini_ctx ctx;
    varno_style style = sheet_style(order);
    style.daimon_num = u"3";
    // The first title has no break; the other two begin with a break that restarts the problem
    // numbers.
    for (int p = 0; p < 3; ++p)
        headers.titles.push_back({p ? u"<ptbreak reset-page=\"false\" reset-daimon=\"true\" />" : u"",
                                  u"<frame type=\"ptheader\"><p>プリント</p></frame>", p ? 1 : 0, 0});
    for (int i = 0; i < 100; ++i) {
        Mondai m;
        char id[16];
        std::snprintf(id, sizeof id, "%08d", 1000 + i);
        m.id = id;
        m.shown = 1;
        m.print_position = i;
        // Problems 0, 34 and 68 open prints 0, 1 and 2, and the others continue the print before
        // them, so the prints hold 34, 34 and 32 problems.
        m.print_header_index = i % 34 == 0 ? i / 34 : -1;
        m.lines = {"次の方程式を解きなさい。<font name=\"Kelda Roman\" />x + 3 = 5"};
        if (own_writers) {
            part_set large, sub;
            large.problem = {para("次の方程式を解きなさい。")};
            large.conclusion = {para("答")};
            large.process = {para("解説")};
            sub.problem = {para("<font name=\"Kelda Roman\" />x + 3 = 5")};
            sub.conclusion = {para("<font name=\"Kelda Roman\" />x = 2")};
            sub.process = {para("3 を右辺に移項する。"), para("<font name=\"Kelda Roman\" />x = 5 - 3 = 2")};
            set_problem_text(m, large, {sub, sub});
        }
        problems.entries.push_back(m);
    }
    // count is stored beside the entries, not derived from them, so it must match the 100 pushed
    // above.
    problems.count = 100;
    // Shared by all iterations. The builder empties out at the start of each build, so the bytes
    // counter gives the size of one document, not a sum.
    std::string out, msg;
    for (auto _ : state) {
        int result = mndb_make_print_xml("", "", out, style, problems, ids, msg, ctx, env);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}

void BM_Build100QuestionsOnly(benchmark::State& state) {
    build_worksheet(state, MONDAIONLY, false);
}
void BM_Build100QuestionsThenAnswers(benchmark::State& state) {
    build_worksheet(state, MONDAITHENKAITO, false);
}
// Same answer order as the benchmark above; the difference in time comes from the program's
// writers and the fuller problem texts.
void BM_Build100ProblemsWithTheirParts(benchmark::State& state) {
    build_worksheet(state, MONDAITHENKAITO, true);
}

BENCHMARK(BM_Build100QuestionsOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Build100QuestionsThenAnswers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Build100ProblemsWithTheirParts)->Unit(benchmark::kMicrosecond);

}  // namespace
