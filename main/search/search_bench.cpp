// The search engine's speed: loading two installed books, and a chapter
// click over 100,000 records against the bare SQLite query that finds the
// same problems in a real database file.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "main/search/book_select.h"
#include "main/search/curriculum.h"
#include "main/search/result_tree.h"
#include "main/search/search_test_support.h"

namespace {

// 100,000 records in 20 chapters of 5 sections, levels 1 to 5.
void fill_records(quest_state& q, int n) {
    q.records.clear();
    q.CurrentBookCategory = 1;
    for (int i = 0; i < n; ++i) {
        QuestSelectStyType r;
        r.category_code = "01";
        r.book_id = "01000001";
        // Ids keep eight digits: 100,000 records run from 10000000 to 10099999.
        r.problem_id = std::to_string(10000000 + i);
        r.title = "問題" + std::to_string(i);
        r.level = 1 + i % 5;
        // The chapter follows i % 20 and the level i % 5, so a chapter holds a single level:
        // chapter 103 has i % 20 = 3 and therefore level 4 throughout. Changing either modulus
        // changes how many records the level range lets through.
        r.levels[0].code = std::to_string(100 + i % 20);
        r.levels[0].name = "章" + r.levels[0].code;
        r.levels[0].level_kind = 1;
        r.levels[1].code = std::to_string(1000 + i % 100);
        r.levels[1].name = "節" + r.levels[1].code;
        r.levels[1].level_kind = 2;
        q.records.push_back(std::move(r));
    }
}

void BM_ChapterChange100k(benchmark::State& state) {
    quest_state q;
    fill_records(q, 100000);
    // The lists are built once outside the timed loop, so what is measured is ChapterChange
    // repeated on an unchanged selection.
    curriculum_lists list(q);
    list.initList();
    list.lists[LIST_CHAPTER][3].list_selected = true;
    list.lower = 2;
    list.upper = 4;
    for (auto _ : state) benchmark::DoNotOptimize(list.ChapterChange());
}
BENCHMARK(BM_ChapterChange100k)->Unit(benchmark::kMillisecond);

void BM_BareSqliteChapterQuery100k(benchmark::State& state) {
    scratch_folder dir("search_bench_sql");
    const std::string file = (dir.root / "q.db").string();
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE q (id TEXT PRIMARY KEY, chapter INTEGER, section INTEGER, level INTEGER, title TEXT)",
                 nullptr, nullptr, nullptr);
    // One transaction around all inserts; otherwise SQLite would commit 100,000 times while
    // preparing the table.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO q VALUES (?, ?, ?, ?, ?)", -1, &ins, nullptr);
    for (int i = 0; i < 100000; ++i) {
        const std::string id = std::to_string(10000000 + i), title = "問題" + std::to_string(i);
        // SQLITE_TRANSIENT makes SQLite copy the text, which it needs because id and title end
        // with each pass of the loop.
        sqlite3_bind_text(ins, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(ins, 2, 100 + i % 20);
        sqlite3_bind_int(ins, 3, 1000 + i % 100);
        sqlite3_bind_int(ins, 4, 1 + i % 5);
        sqlite3_bind_text(ins, 5, title.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    // Prepared once, so parsing is not timed. The table has no index on chapter or level, so the
    // query scans all rows.
    sqlite3_prepare_v2(db, "SELECT id, section FROM q WHERE chapter = ? AND level BETWEEN ? AND ?", -1, &st, nullptr);
    for (auto _ : state) {
        // Chapter 103 with levels 2 to 4 matches 5,000 of the 100,000 rows, in five sections.
        sqlite3_bind_int(st, 1, 103);
        sqlite3_bind_int(st, 2, 2);
        sqlite3_bind_int(st, 3, 4);
        int rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) ++rows;
        // A stepped statement must be reset before it takes new bindings in the next pass.
        sqlite3_reset(st);
        benchmark::DoNotOptimize(rows);
    }
    // The statement goes before the connection, since sqlite3_close refuses to close while one is
    // open.
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_BareSqliteChapterQuery100k)->Unit(benchmark::kMillisecond);

void BM_FillResultTreeModel2000(benchmark::State& state) {
    quest_state q;
    fill_records(q, 2000);
    // FillResultTree passes over records without this match, and fill_records does not set it.
    for (QuestSelectStyType& r : q.records) r.condition_match = 1;
    worksheet_tree tree;
    // Each pass also clears the items of the previous one, so the time covers deleting as well as
    // building.
    for (auto _ : state) benchmark::DoNotOptimize(FillResultTree(q, tree));
}
BENCHMARK(BM_FillResultTreeModel2000)->Unit(benchmark::kMillisecond);

void BM_LoadTwoBooks(benchmark::State& state) {
    search_root r("bench_two_books");
    r.install(kSampleBookPackage);
    r.install(r.make_package({"--generate", "2000", "01000002"}, "second.vnpkg"));
    r.q.SelectedBookList = "01000001,01000002,";
    r.q.CurrentBookCategory = 1;
    for (auto _ : state) {
        // Resets the problem array within the timed loop, so that each load starts from an empty
        // one.
        init_mondai_array(r.problems, 8000);
        int32_t n = 0;
        CountBookProblems(r.q, n);
        benchmark::DoNotOptimize(GetQuestInfo(r.q));
    }
    state.counters["records"] = double(r.q.records.size());
}
// A fixed five passes replace the library's own choice of a count.
BENCHMARK(BM_LoadTwoBooks)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
