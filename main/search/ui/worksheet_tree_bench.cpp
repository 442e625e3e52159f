// The worksheet page after an edit of a 100-problem worksheet (five
// sub-questions each): a tick carried into the problem array, the labels
// and the widget refreshed in place; and after a move, the widget rebuilt.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "main/search/ui/my_tree_ctrl.h"
#include "main/search/ui/problem_page.h"

namespace {

void ensure_app() {
    if (QCoreApplication::instance()) return;
    // Static because QApplication refers to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "search_ui_bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// The page is declared last and so destroyed first, while the state, prints and problems it points
// to still exist. These links are addresses within this object, so it has to stay where it was
// built.
struct hundred_problems {
    mondai_array problems;
    quest_state q;
    PrintTable prints;
    std::unique_ptr<CQuestProblem> page;

    hundred_problems() {
        ensure_app();
        init_mondai_array(problems, 200);
        q.env.problems = &problems;
        q.CurrentBookCategory = 1;
        prints.count = 1;
        prints.records[0].print_id = 1;
        page = std::make_unique<CQuestProblem>(q);
        page->env().prints = &prints;
        worksheet_tree& ws = page->model();
        const tree_handle root = ws.InsertItem(kTreeNone, u"全ての問題(100問)", -1);
        const tree_handle print = ws.InsertItem(root, u"プリントNo.1", print_node_data(1));
        ws.SetCheck(print, 1);
        ws.Expand(root);
        ws.Expand(print);
        for (int32_t i = 0; i < 100; ++i) {
            // GetNewMondai sets the index, which the tree items below carry in their data.
            int32_t index = 0;
            std::string msg;
            Mondai* m = GetNewMondai(problems, index, msg);
            m->id = std::to_string(1000001 + i);
            m->frames_loaded = 1;
            m->search.category_code = "01";
            m->subs.resize(5);
            m->sub_count = 5;
            // A problem's data is its index times 1000, and small problem k adds k: index 7 gives
            // 7000, with 7001 to 7005 below it.
            const tree_handle item = ws.InsertItem(print, u"[1] 問題", index * 1000);
            ws.SetCheck(item, 1);
            ws.Expand(item);
            for (int32_t k = 1; k <= 5; ++k) ws.SetCheck(ws.InsertItem(item, u"(1) 問題 1", index * 1000 + k), 1);
        }
        page->resize(400, 700);
        page->show();
        // The first fill happens here, outside the timed loops, so they measure updates of a
        // filled widget.
        page->UpdateProblemTree(1);
    }
};

void BM_WorksheetTreeRefreshAfterATick(benchmark::State& state) {
    hundred_problems h;
    worksheet_tree& ws = h.page->model();
    const tree_handle item = ws.GetChildItem(ws.GetChildItem(ws.GetRootItem()));
    // All items start ticked, so the first pass clears the tick and later ones alternate; each
    // pass has a real change to carry through.
    int32_t check = 0;
    for (auto _ : state) {
        ws.SetCheck(item, check);
        // The tick goes down to the five small problems, then up to the print and root, before the
        // page takes over the result.
        CheckDescendants(ws, item);
        UpdateAncestorChecks(ws, item);
        h.page->UpdateProblemTree(1);
        QApplication::processEvents();
        check = 1 - check;
    }
}
BENCHMARK(BM_WorksheetTreeRefreshAfterATick)->Unit(benchmark::kMillisecond);

void BM_WorksheetTreeRefreshAfterAMove(benchmark::State& state) {
    hundred_problems h;
    worksheet_tree& ws = h.page->model();
    for (auto _ : state) {
        // Asked for in every pass, since the move puts another problem first.
        const tree_handle first = ws.GetChildItem(ws.GetChildItem(ws.GetRootItem()));
        h.page->RunCommand(CMD_TREE_MOVE_DOWN, first);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_WorksheetTreeRefreshAfterAMove)->Unit(benchmark::kMillisecond);

}  // namespace
