// The search window's own-problem search over 99,999 own problems: one
// search word through CMydbQuestSerchDBAccess::SearchQuests (catalogue,
// opener, condition filled in, word bound, records built), against the same
// filled statement prepared and stepped bare on a connection opened once.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "main/database/catalogue.h"
#include "main/database/mydb_quest_access.h"
#include "main/database/mydb_search_access.h"
#include "main/document/files/data_root.h"
#include "platform/files/user_folders.h"

namespace fs = std::filesystem;

namespace {

constexpr int kOwnProblems = 99999;
const std::string kCondition = "WHERE A.SearchString LIKE ?";
const std::string kWord = "%問題 4242%";

// A data root whose system database holds the own problems, each with a
// title and a description to search and two key bindings.
struct own_book {
    fs::path base = fs::path(VARNO_BINARY_DIR) / "bench_work" / "own_search";
    fs::path data;
    bool ready = false;
    own_book() {
        fs::create_directories(base);
        setenv("VNdb", base.c_str(), 1);
        LoadDataRootOverride();
        set_program_folder(fs::path(VARNO_BINARY_DIR) / "bin");
        set_sql_settings({});
        fs::path root;
        std::string msg;
        if (GetUserDataFolder(root, msg) != 0) return;
        data = data_folder_of(root);
        fs::create_directories(data);
        if (!fs::exists(data / kSystemDatabase) && !fill()) return;
        ready = true;
    }
    bool fill() {
        std::string schema, msg;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2((data / kSystemDatabase).c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK)
            return false;
        std::FILE* f = std::fopen((fs::path(VARNO_BINARY_DIR) / "bin" / "etc" / "schema.sql").c_str(), "rb");
        if (!f) return false;
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
            schema.append(buf, n);
        std::fclose(f);
        const std::string sql =
            "BEGIN;" + schema +
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kOwnProblems) +
            ") INSERT INTO MydbQuest SELECT printf('8%07d', i), '自作の問題 ' || i, '自作の問題 ' || i, i % 5, "
            "'説明 ' || i, '説明 ' || i, '作者', '作者', '20240401', 'VARNO 2.0.0', 100, 100, 2 FROM n;"
            "INSERT INTO MydbQuestKeyBSInfo SELECT printf('%08d', 2 * rowid), QuestID, '00000010' FROM MydbQuest;"
            "INSERT INTO MydbQuestKeyBSInfo SELECT printf('%08d', 2 * rowid + 1), QuestID, '00000011' FROM MydbQuest;"
            "COMMIT;";
        const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return ok;
    }
};

own_book& book() {
    static own_book b;
    return b;
}

void BM_OwnSearchThroughAccess(benchmark::State& state) {
    if (!book().ready) return state.SkipWithError("no own problems");
    CMydbQuestSerchDBAccess search;
    std::size_t found = 0;
    for (auto _ : state) {
        std::vector<tagFcminiMydbQuestInfo> quests;
        std::string msg;
        if (search.SearchQuests("T_MYDBQUEST_S006", kCondition, {kWord}, quests, msg) < 0)
            return state.SkipWithError("search failed");
        found = quests.size();
        benchmark::DoNotOptimize(quests.data());
    }
    state.counters["problems"] = double(found);
}

void BM_OwnSearchBare(benchmark::State& state) {
    if (!book().ready) return state.SkipWithError("no own problems");
    std::string sql, msg;
    sql_fill(sql, named_statement("T_MYDBQUEST", "T_MYDBQUEST_S006"), {kCondition}, msg);
    sqlite3* db = nullptr;
    sqlite3_open_v2((book().data / kSystemDatabase).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    std::size_t found = 0;
    for (auto _ : state) {
        std::vector<tagFcminiMydbQuestInfo> quests;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        sqlite3_bind_text(st, 1, kWord.c_str(), int(kWord.size()), SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW) {
            quests.emplace_back();
            mydb_quest_from_row(sql_row(st), quests.back(), " ");
        }
        sqlite3_finalize(st);
        found = quests.size();
        benchmark::DoNotOptimize(quests.data());
    }
    sqlite3_close(db);
    state.counters["problems"] = double(found);
}

}  // namespace

BENCHMARK(BM_OwnSearchThroughAccess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OwnSearchBare)->Unit(benchmark::kMillisecond);
