// The own-problem page's search over 10,000 own problems returning 2,000:
// the condition built, the statement run with its values bound, the rows
// taken over as records with their problem-array entries.
#include <benchmark/benchmark.h>

#include "main/database/database_test_support.h"
#include "main/search/own_search.h"
#include "main/search/search_test_support.h"

namespace {

// Each pass has to return 2,000 rows, the most the search accepts; with one more it would give 413
// and the run would stop with an error.
void BM_OwnSearch10kReturning2000(benchmark::State& state) {
    search_root r("bench_own_search");
    std::filesystem::create_directories(r.data);
    {
        // The block ends db's lifetime before the timed searches begin.
        sql_db db;
        make_schema_database(db, r.data, kSystemDatabase);
        // Ids run from 80100001 to 80110000, and i % 5 spreads the levels 0 to 4 evenly, so level
        // 1 holds 2,000 of the 10,000 rows.
        exec_sql(db.get(), "BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
                           "INSERT INTO MydbQuest (QuestID, QuestTitle, QuestTitleSearch, LevelCode, "
                           "RegistrationDate) SELECT printf('801%05d', i), '関数のグラフ ' || i, '関数のグラフ ' || i, "
                           "i % 5, '20240305' FROM n; COMMIT;");
    }
    own_search_conditions c;
    c.level = true;
    c.level_low = c.level_high = 1;
    c.words = true;
    c.text = "関数 グラフ";
    std::size_t found = 0;
    for (auto _ : state) {
        // Records and entries of the previous pass are dropped off the clock, so each pass fills
        // empty ones.
        state.PauseTiming();
        r.q.records.clear();
        init_mondai_array(r.problems, 100);
        state.ResumeTiming();
        own_search_result out;
        std::string msg;
        if (SearchOwnProblems(r.q, c, out, msg) != 0) return state.SkipWithError(msg.c_str());
        found = out.rows.size();
    }
    state.counters["found"] = double(found);
}
BENCHMARK(BM_OwnSearch10kReturning2000)->Unit(benchmark::kMillisecond);

}  // namespace
