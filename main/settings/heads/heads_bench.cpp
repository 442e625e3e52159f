// テンプレートを保存する on the builder worksheet's title holding a formula:
// the count, the insert in its transaction (the stored list loaded, the id
// and name made), the head's marking and the copy of its part files, per
// save (ms). The preview picture is drawn by the view and not part of this
// engine's time. Each saved row is removed again outside the timing, so
// that the table stays below its limit.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "main/commands/commands_test_support.h"
#include "main/compose/frame_types.h"
#include "main/database/database_test_support.h"
#include "main/settings/heads/head_apply.h"

namespace fs = std::filesystem;

namespace {

void save_template(benchmark::State& state) {
    command_sheet s;
    scratch_folder dir("heads_bench");
    use_built_catalogue();
    const fs::path root = dir.root / "root", data = root / "Data";
    fs::create_directories(data);
    {
        sql_db db;
        make_schema_database(db, data, kSystemDatabase);
        for (int i = 1; i <= 50; ++i)
            exec_sql(db.get(), "INSERT INTO PrintHead VALUES ('" + std::to_string(10000000 + i) +
                                   "', '新しいプリントヘッド" + std::to_string(i) + "', '<frame></frame>', '')");
    }
    s.ctx().temp_root = (dir.root / "Temp").string();
    char pid[16];
    std::snprintf(pid, sizeof pid, "%04d", int(getpid()));
    const fs::path process = dir.root / "Temp" / pid, parts = root / "UserCreate/PrintheadTemplate/00000001/Parts";
    fs::create_directories(parts);
    for (const char* f : {"frm001.emf", "frm001.zqe", "frm001.txt"})
        std::ofstream(parts / f) << std::string(20000, 'x');
    head_apply_env a;
    a.commands = &s.commands;
    a.ctx = &s.ctx();
    a.data_root = root;
    a.process_folder = process;
    a.print_id = 1;
    int title = -1;
    for (int i = 0; i < s.ctx().seg_count && title < 0; ++i)
        if (s.seg(i).kind == FSEG_CHAR && HeadFrameKind(s.ctx(), s.seg(i).owner_frame) == FRAME_PTHEADER) title = i;
    s.caret(title, 1);
    const tagPrinthead head{"00000001", "", "<frame type=\"ptheader\"><p>数学　小テスト<mobj id=\"92100001_frm001\" "
                                            "fw=\"3000\" fh=\"1500\" /></p></frame>", ""};
    if (title < 0 || ApplyTemplateToHead(a, head) != HEAD_APPLY_DONE) {
        state.SkipWithError("no title to save");
        return;
    }
    head_save_env e;
    e.commands = &s.commands;
    e.ctx = &s.ctx();
    e.data_root = root;
    e.process_folder = process;
    e.print_id = 1;
    for (auto _ : state) {
        s.caret(title, 1);
        std::string id;
        if (SaveHeadAsTemplate(e, id) != 1) {
            state.SkipWithError("nothing saved");
            return;
        }
        state.PauseTiming();
        std::string msg;
        DeletePrintHeadTemplate(data, id, msg);
        DeleteTemplateFolder(root, id);
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(save_template)->Unit(benchmark::kMillisecond);
