// Saving and opening a worksheet package of about 20 pages with 40 formula
// parts: 40 problems written in the worksheet, each with a long question and
// a formula part, in one print.
#include <benchmark/benchmark.h>

#include "main/document/package_test_support.h"

namespace {

struct bench_sheet {
    scratch_folder dir{"bench_package"};
    scoped_env vndb{"VNdb", dir.root.string()};
    fs::path root;

    bench_sheet() {
        LoadDataRootOverride();
        use_built_catalogue();
        std::string msg;
        GetUserDataFolder(root, msg);
        fs::create_directories(data_folder_of(root));
        sql_db db;
        make_schema_database(db, data_folder_of(root), kSystemDatabase);
    }
};

void fill(package_worksheet& w) {
    std::string long_text;
    for (int i = 0; i < 40; ++i)
        long_text += "次の方程式を解きなさい。";
    for (int n = 1; n <= 40; ++n) {
        char id[16];
        std::snprintf(id, sizeof id, "%08d", 90000000 + n);
        Mondai& m = w.add(id, "00000000",
                          long_text + " <mobj id=\"" + std::string(id) + "_frm001\" fw=\"3000\" fh=\"1500\" />");
        m.print_header_index = n == 1 ? 0 : -1;
        w.formula(fs::path("Original") / "Parts" / (std::string(id) + "_D"));
    }
    w.headers.titles.push_back({u"", u"<frame type=\"ptheader\"><p>第1回</p></frame>", 0, 0});
    w.prints.count = 1;
    w.prints.records[0].print_id = 1;
    w.prints.records[0].answer_rebuild_flg = 1;
    const tree_handle top = w.tree.InsertItem(kTreeNone, u"ワークシート", 0);
    const tree_handle print = w.tree.InsertItem(top, u"プリント1", print_node_data(1));
    for (int32_t i = 0; i < 40; ++i)
        w.tree.InsertItem(print, u"問", problem_item_data(i, 0));
    w.doc.m_workingState.style = sheet_style(MONDAITHENKAITO);
    std::string text, msg;
    w.doc.env.package.make_print_xml(text, w.doc.m_workingState.style, msg);
    w.doc.SetXmlText(text);
}

void BM_SavePackage40Parts(benchmark::State& state) {
    bench_sheet b;
    package_worksheet w(b.root, "0001");
    fill(w);
    const fs::path target = b.dir.root / "sheet.vnus";
    for (auto _ : state)
        if (w.doc.SavePackage(target, false) != 1) state.SkipWithError("save failed");
}
BENCHMARK(BM_SavePackage40Parts)->Unit(benchmark::kMillisecond);

void BM_OpenPackage40Parts(benchmark::State& state) {
    bench_sheet b;
    const fs::path target = b.dir.root / "sheet.vnus";
    {
        package_worksheet w(b.root, "0001");
        fill(w);
        w.doc.SavePackage(target, false);
    }
    package_worksheet o(b.root, "0002");
    for (auto _ : state) {
        o.doc.m_packageFile.close();
        if (o.doc.Open(target) != 1) state.SkipWithError("open failed");
    }
}
BENCHMARK(BM_OpenPackage40Parts)->Unit(benchmark::kMillisecond);

}  // namespace
