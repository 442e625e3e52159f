// The problem loads of the search window over a book of 100,000 problems
// installed by the installation engine: the book's records as the search
// window loads them (in parts on threads where the cores allow), and a
// lookup of one chapter's problems at one level, each through the catalogue,
// the opener and the runner (as every statement user runs them), against
// the same load in one part on a connection opened once and the same SQL
// stepped bare.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "main/database/book_problems.h"
#include "main/database/catalogue.h"
#include "main/database/openers.h"
#include "main/database/runner.h"
#include "tools/bench_install.h"

namespace fs = std::filesystem;

namespace {

constexpr int kProblems = 100000;
constexpr const char* kBook = "01000001";

const std::string kChapterLevel =
    "SELECT Q.QuestID, Q.QuestTitle FROM QuestKeyBSInfo P JOIN QuestInfo Q ON Q.QuestID = P.QuestID "
    "WHERE P.ChapterKeyID = ? AND Q.LevelCode = ? ORDER BY Q.QuestSortNo, Q.QuestID";

// The data folder where the generated book was installed, and a program
// folder whose catalogue holds the shipped statements and the chapter lookup.
struct bench_book {
    fs::path root = kBenchWork / "book_lookup";
    fs::path data = data_folder_of(root / "installed"), program = root / "program";
    bool ready = false;
    bench_book() {
        const fs::path bin = kBenchBin;
        fs::create_directories(program / "etc");
        std::ifstream in(bin / "etc" / "sqlite3.property", std::ios::binary);
        std::ofstream out(program / "etc" / "bench.property", std::ios::binary);
        out << in.rdbuf() << "\n[BENCH]\nBENCH_001=" << kChapterLevel << "\n";
        out.close();
        if (!fs::exists(data / kSystemDatabase) &&
            !bench_install_fresh(bench_generated_package(kBook, kProblems), root / "installed"))
            return;
        set_program_folder(program);
        set_sql_settings({"bench.property"});
        ready = true;
    }
};

bench_book& book() {
    static bench_book b;
    return b;
}

// The book's records as the search window loads them: in parts side by
// side, as many as the cores the benchmark may run on (at most four), or in
// one part on one core.
std::size_t load_records(sqlite3* db, std::vector<QuestSelectStyType>& records, benchmark::State& state) {
    const auto parts = split_book_load(db, kBook, book_load_threads(), kBookLoadPartProblems);
    if (load_book_records(db, book().data, 1, kBook, parts, records, {}) != 1) state.SkipWithError("load");
    return std::max<std::size_t>(parts.size(), 1);
}

void BM_BookLoadThroughCatalogue(benchmark::State& state) {
    if (!book().ready) return state.SkipWithError("no book");
    std::size_t parts = 0;
    for (auto _ : state) {
        std::vector<QuestSelectStyType> records;
        records.reserve(kProblems);
        sql_db db;
        if (OpenSystemDatabaseEx(db, book().data, SQL_OPEN_READWRITE) != SQLITE_OK) return state.SkipWithError("open");
        parts = load_records(db.get(), records, state);
        if (records.size() != std::size_t(kProblems)) return state.SkipWithError("records");
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(state.iterations() * kProblems);
    state.counters["parts"] = double(parts);
}

void BM_BookLoadBare(benchmark::State& state) {
    if (!book().ready) return state.SkipWithError("no book");
    sqlite3* db = nullptr;
    sqlite3_open_v2((book().data / kSystemDatabase).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    for (auto _ : state) {
        std::vector<QuestSelectStyType> records;
        records.reserve(kProblems);
        if (load_book_records_on(db, 1, kBook, records) != 1) state.SkipWithError("load");
        benchmark::DoNotOptimize(records.data());
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kProblems);
}

void BM_ChapterLevelThroughCatalogue(benchmark::State& state) {
    if (!book().ready) return state.SkipWithError("no book");
    std::size_t found = 0;
    for (auto _ : state) {
        std::vector<std::string> ids;
        std::string msg;
        sql_db db;
        if (OpenSystemDatabaseEx(db, book().data, SQL_OPEN_READWRITE) != SQLITE_OK) return state.SkipWithError("open");
        const sql_value values[] = {sql_text("C7"), sql_int(3)};
        sql_named_query(db.get(), "BENCH", "BENCH_001", {}, values,
                        [&](const sql_row& r) {
                            ids.emplace_back(r.text(0));
                            return SQL_NEXT_ROW;
                        },
                        msg);
        found = ids.size();
        benchmark::DoNotOptimize(ids.data());
    }
    state.counters["problems"] = double(found);
}

void BM_ChapterLevelBare(benchmark::State& state) {
    if (!book().ready) return state.SkipWithError("no book");
    sqlite3* db = nullptr;
    sqlite3_open_v2((book().data / kSystemDatabase).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    std::size_t found = 0;
    for (auto _ : state) {
        std::vector<std::string> ids;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, kChapterLevel.c_str(), -1, &st, nullptr);
        sqlite3_bind_text(st, 1, "C7", -1, SQLITE_STATIC);
        sqlite3_bind_int(st, 2, 3);
        while (sqlite3_step(st) == SQLITE_ROW)
            ids.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        found = ids.size();
        benchmark::DoNotOptimize(ids.data());
    }
    sqlite3_close(db);
    state.counters["problems"] = double(found);
}

}  // namespace

BENCHMARK(BM_BookLoadThroughCatalogue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BookLoadBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChapterLevelThroughCatalogue)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChapterLevelBare)->Unit(benchmark::kMicrosecond);
