// The problem-array rebuild from a package's save text of 500 problems in
// five books, against a system database that holds them.
#include <benchmark/benchmark.h>

#include "main/database/database_test_support.h"
#include "main/document/files/data_root.h"
#include "main/document/print_doc.h"
#include "main/document/problem_lookups.h"
#include "main/search/records/mondai.h"
#include "tests/support/legacy_save_files.h"

namespace {

void BM_LoadPackageProblemList500(benchmark::State& state) {
    scratch_folder dir("bench_package_problem_list");
    scoped_env vndb("VNdb", dir.root.string());
    LoadDataRootOverride();
    use_built_catalogue();
    std::filesystem::path root;
    std::string msg;
    GetUserDataFolder(root, msg);
    const std::filesystem::path data = data_folder_of(root);
    std::filesystem::create_directories(data);
    {
        sql_db db;
        OpenDatabase(db, data, kSystemDatabase);
        sqlite3_exec(db.get(), schema_text().c_str(), nullptr, nullptr, nullptr);
        std::string sql = "BEGIN;";
        for (int b = 1; b <= 5; ++b)
            sql += "INSERT INTO BookInfo (BookID, CategoryCode, BookName) VALUES ('0101010" + std::to_string(b) +
                   "', '01', '数学" + std::to_string(b) + "');";
        for (int q = 0; q < 500; ++q)
            sql += "INSERT INTO QuestInfo (QuestID, FolderName) VALUES ('" + std::to_string(10000000 + q) +
                   "', '0101010" + std::to_string(q / 100 + 1) + "');";
        sqlite3_exec(db.get(), (sql + "COMMIT;").c_str(), nullptr, nullptr, nullptr);
    }
    std::vector<std::string> tree;
    for (int q = 0; q < 500; ++q)
        tree.push_back("0101010" + std::to_string(q / 100 + 1) + "," + std::to_string(10000000 + q) + "," +
                       std::to_string(q / 25 + 1));
    const std::filesystem::path p = dir.root / "other.vnus";
    write_scrambled_file(p, old_save_text("VNXS:2.100", "size:10.5;", 1, "数学1,数学2,数学3,数学4,数学5", tree));

    mondai_array problems;
    CPrintDoc doc;
    doc.env.problems = &problems;
    for (auto _ : state) {
        init_mondai_array(problems);
        print_id_list prints;
        if (LoadPackageProblemList(prints, p, doc, msg) != 1 || problems.count != 500) {
            state.SkipWithError("the rebuild failed");
            return;
        }
        benchmark::DoNotOptimize(prints.size());
    }
    state.counters["problems"] = problems.count;
}
BENCHMARK(BM_LoadPackageProblemList500)->Unit(benchmark::kMillisecond);

}  // namespace
