// The teacher's own problems in bulk: export and import of 500 own problems
// (each with its file, parts and two key bindings) as one ".vnmydb"
// package, and the management list's refill and sort over 10,000 rows.
#include <benchmark/benchmark.h>

#include "main/app/message_box.h"
#include "main/mydb/manage_list.h"
#include "main/mydb/mydb_test_support.h"
#include "main/mydb/package_export.h"
#include "main/mydb/package_import.h"
#include "main/mydb/quest_files.h"

namespace fs = std::filesystem;

namespace {

// A refill leaves every row unticked, so the ticks are set here for an export of the whole list.
mydb_manage_state all_ticked() {
    mydb_manage_state s;
    RefillMydbList(s, u"");
    s.ticked.assign(s.listed.size(), true);
    return s;
}

// 500 own problems stored as a registration stores them.
struct five_hundred {
    own_data_root r{"bench_500"};
    // Built from r, which must therefore be declared first: members are initialised in the order
    // of their declaration.
    fs::path package = r.dir.root / "bench.vnmydb";
    five_hundred() {
        for (int i = 1; i <= 500; ++i) {
            char id[16];
            // Gives 80100001 to 80100500, eight digits each.
            std::snprintf(id, sizeof id, "801%05d", i);
            r.store_problem(id, "自作の問題 " + std::to_string(i), {"10101011", "10101012"}, 100, 2);
        }
    }
    // Removes the problems whose id begins with 803. The folders go first, because the ids are
    // read from the rows that the statements below delete.
    void remove_imported() {
        for (const std::string& id : r.rows("SELECT QuestID FROM MydbQuest WHERE substr(QuestID, 1, 3) = '803'"))
            RemoveQuestFolder(r.root, id);
        exec_sql(r.db.get(), "DELETE FROM MydbQuestKeyBSInfo WHERE substr(QuestID, 1, 3) = '803';"
                             "DELETE FROM MydbQuest WHERE substr(QuestID, 1, 3) = '803';");
    }
};

// Built at the first call and shared by export and import, so the 500 problems are stored once and
// outside the timed loops.
five_hundred& problems() {
    static five_hundred p;
    return p;
}

void BM_Export500(benchmark::State& state) {
    recording_answerer rec;
    five_hundred& p = problems();
    for (auto _ : state) {
        // Reading the list and removing the previous package are not part of the measured export.
        state.PauseTiming();
        mydb_manage_state s = all_ticked();
        fs::remove(p.package);
        state.ResumeTiming();
        if (ExportMydbQuests({p.r.root, p.r.work, {}}, s, p.package, 0) != 1) {
            state.SkipWithError("export failed");
            break;
        }
    }
    state.counters["problems"] = double(all_ticked().listed.size());
}
BENCHMARK(BM_Export500)->Unit(benchmark::kSecond)->Iterations(3);

void BM_Import500(benchmark::State& state) {
    recording_answerer rec;
    five_hundred& p = problems();
    {
        mydb_manage_state s = all_ticked();
        // The import can be run without the export benchmark; it then makes the package itself,
        // before the timing starts.
        if (!fs::exists(p.package) && ExportMydbQuests({p.r.root, p.r.work, {}}, s, p.package, 0) != 1) {
            state.SkipWithError("export failed");
            return;
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Each round must start without the problems of the round before, or it would import into
        // a database that already holds them.
        p.remove_imported();
        // Cleared so that the check for 420 speaks of this round alone.
        rec.clear();
        mydb_import_env env;
        env.data_root = p.r.root;
        env.work = p.r.work;
        state.ResumeTiming();
        CheckMydbPackage(env, p.package);
        if (!rec.shown(420)) {
            state.SkipWithError("import failed");
            break;
        }
    }
    // The last round's problems go too, since all_ticked would otherwise list them in a later
    // export.
    p.remove_imported();
}
BENCHMARK(BM_Import500)->Unit(benchmark::kSecond)->Iterations(3);

// 10,000 rows in the problem database (no files: the list reads rows only).
struct ten_thousand {
    own_data_root r{"bench_10000"};
    ten_thousand() {
        // 7919 shares no factor with 10,000, so the titles get 10,000 different numbers in
        // scattered order. The 37 authors give the sort many ties, and the days stay within 1 to
        // 28, valid in each month.
        exec_sql(r.db.get(),
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
                 "INSERT INTO MydbQuest (QuestID, QuestTitle, QuestTitleSearch, LevelCode, QuestExplanation, "
                 "QuestExplanationSearch, RegistrationName, RegistrationNameSearch, RegistrationDate, RegistrationVer, "
                 "KindCode, SubjectCode, MinorQuestNum) "
                 "SELECT printf('801%05d', i), '問題 ' || ((i * 7919) % 10000), '問題 ' || i, 1, '', '', "
                 "'作者 ' || (i % 37), 'サクシャ', printf('2024%02d%02d', 1 + i % 12, 1 + i % 28), 'VARNO 2.0.0', 100, "
                 "100, 0 FROM n;");
    }
};

void BM_RefillAndSort10000(benchmark::State& state) {
    // Static, because the library may call the function several times while it settles the number
    // of iterations.
    static ten_thousand t;
    mydb_manage_state s;
    int32_t code = 10;
    for (auto _ : state) {
        RefillMydbList(s, u"");
        SortMydbList(s, code);
        // Goes round title up, author down and date down, so the time is a mix of all three
        // columns.
        code = code == 10 ? 21 : code == 21 ? 31 : 10;
    }
    state.counters["rows"] = double(s.listed.size());
}
BENCHMARK(BM_RefillAndSort10000)->Unit(benchmark::kMillisecond);

void BM_SearchRefill10000(benchmark::State& state) {
    static ten_thousand t;
    mydb_manage_state s;
    // Two words, so a row that holds the first is searched again for the second.
    for (auto _ : state) RefillMydbList(s, u"問題 12");
    state.counters["rows"] = double(s.listed.size());
}
BENCHMARK(BM_SearchRefill10000)->Unit(benchmark::kMillisecond);

}  // namespace
