// The result tree with 2,000 problems: the model filled and the offscreen
// widget mirroring it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>

#include "main/search/result_tree.h"
#include "main/search/ui/tree_mirror.h"

namespace {

// Category, book and type are the same in all records; only the id, title and level vary. The
// level runs 1 to 5 and starts over, so i = 7 gives 3.
void fill(quest_state& q, int n) {
    for (int i = 0; i < n; ++i) {
        QuestSelectStyType r;
        r.category_code = "01";
        r.book_id = "01000001";
        r.book_name = "中学数学1年";
        r.type_name = "基本";
        r.problem_id = std::to_string(10000000 + i);
        r.title = "問題" + std::to_string(i);
        r.level = 1 + i % 5;
        r.condition_match = 1;
        q.records.push_back(std::move(r));
    }
}

void BM_FillResultTreeModelAndWidget2000(benchmark::State& state) {
    // QApplication refers to argc and argv for as long as it lives, so these outlast the call.
    static int argc = 1;
    static char name[] = "search_ui_bench";
    static char* argv[] = {name, nullptr};
    // One application for every benchmark of the program.
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    quest_state q;
    fill(q, 2000);
    worksheet_tree model;
    QTreeWidget widget;
    widget.resize(400, 600);
    widget.show();
    // Records, model and widget are made outside the timed loop. Each pass fills the same model
    // again, and processEvents brings pending layout and painting into the time.
    for (auto _ : state) {
        FillResultTree(q, model);
        mirror_tree(&widget, model);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_FillResultTreeModelAndWidget2000)->Unit(benchmark::kMillisecond);

}  // namespace
