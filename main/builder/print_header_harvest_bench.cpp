// The harvest of a 100-problem worksheet in three prints (each problem with
// two sub-problems, questions then answers), as undo and redo run it before
// they regenerate the document.
#include <benchmark/benchmark.h>

#include "main/builder/print_header_harvest.h"
#include "main/builder/worksheet_builder.h"
#include "main/compose/id_set.h"
#include "main/compose/segments.h"
#include "tests/support/problem_text.h"

namespace {

// The document is built once, before the timed loop, so the loop measures the harvest alone. Later
// passes write into the same problem entries and title list that the first pass has already
// filled.
void BM_Harvest100Problems(benchmark::State& state) {
    worksheet_view_state view;
    PrintHeaderSet headers;
    worksheet_doc_fields doc;
    pending_start_number pending;
    builder_env env{view, headers, doc, pending, {}};
    mondai_array problems;
    id_set ids;
    fcmini_ctx ctx;
    varno_style style = sheet_style(MONDAITHENKAITO);
    style.show_nombre = 0;
    // The first print has no break tag. The two later ones carry one, and the first number after
    // the frame repeats the tag's reset-daimon value, so text and flags agree before the build.
    for (int p = 0; p < 3; ++p)
        headers.titles.push_back({p ? u"<ptbreak reset-page=\"false\" reset-daimon=\"true\" />" : u"",
                                  u"<frame type=\"ptheader\"><p>プリント</p></frame>", p ? 1 : 0, 0});
    part_set large, sub;
    large.problem = {para("次の方程式を解きなさい。")};
    large.conclusion = {para("答")};
    large.process = {para("解説")};
    sub.problem = {para("<font name=\"Kelda Roman\" />x + 3 = 5")};
    sub.conclusion = {para("<font name=\"Kelda Roman\" />x = 2")};
    sub.process = {para("3 を右辺に移項する。"), para("<font name=\"Kelda Roman\" />x = 5 - 3 = 2")};
    for (int i = 0; i < 100; ++i) {
        Mondai m;
        char id[16];
        std::snprintf(id, sizeof id, "%08d", 1000 + i);
        m.id = id;
        m.shown = 1;
        m.print_position = i;
        // Problems 0, 34 and 68 open prints 0, 1 and 2, and -1 leaves a problem in the print
        // before it, which gives prints of 34, 34 and 32 problems.
        m.print_header_index = i % 34 == 0 ? i / 34 : -1;
        set_problem_text(m, large, {sub, sub});
        // This has to follow set_problem_text, which fills the sub-problem list the loop runs
        // over.
        for (std::size_t k = 0; k < m.subs.size(); ++k)
            m.subs[k].committed_order = static_cast<int32_t>(k);
        problems.entries.push_back(m);
    }
    problems.count = 100;
    view.prev_order = style.order;
    std::string document, msg;
    if (mndb_make_print_xml("", "", document, style, problems, ids, msg, ctx, env) != 0) {
        state.SkipWithError("build failed");
        return;
    }
    harvest_env harvest{env, problems, style};
    for (auto _ : state) {
        BuildPrintHeaders(document, style, harvest, 0);
        // Marks the harvested entries as used, so that the optimizer cannot drop the work.
        benchmark::DoNotOptimize(problems.entries.data());
    }
    state.counters["bytes"] = static_cast<double>(document.size());
    state.counters["titles"] = static_cast<double>(headers.titles.size());
}
BENCHMARK(BM_Harvest100Problems)->Unit(benchmark::kMillisecond);

}  // namespace
