// The print settings on the builder worksheet of about 20 pages: a margin
// typed into the basic page until the view has repainted the worksheet
// composed with it, and 作成・更新 of a 100-row answer-column layout until
// the answer sheet is repainted.
#include <benchmark/benchmark.h>

#include "main/app/ui/print_settings_test_support.h"
#include "main/settings/ui/answer_print_pages.h"
#include "platform/text/encoding.h"

namespace {

void BM_MarginChangeToRepaint(benchmark::State& state) {
    settings_sheet w;
    w.enter_settings();
    QLineEdit* top = w.basic<QLineEdit>(1113);
    int k = 0;
    for (auto _ : state) {
        top->setText(k++ % 2 ? "15" : "14");
        w.view().repaint();
    }
    state.counters["pages"] = w.view().page_count();
}
BENCHMARK(BM_MarginChangeToRepaint)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_CreateUpdateOf100Rows(benchmark::State& state) {
    settings_sheet w;
    w.enter_answer_sheet();
    CSolutionPrintSet* set = w.settings().bar()->print_set();
    answer_column_grid& g = set->grid()->grid();
    g.rows.clear();
    for (int i = 0; i < kAnswerGridRows; ++i) {
        const std::u16string n = utf8_to_ucs2(std::to_string(i + 1)).value_or(u"");
        g.rows.push_back({n, n, u"5", u"5"});
    }
    auto* create = qobject_cast<QPushButton*>(set->item(1633));
    PrintRecord& print = w.prints().records[0];
    for (auto _ : state) {
        // The sheet as created: no question before it is built anew.
        print.answer_update_date = print.answer_create_date;
        create->click();
        w.view().repaint();
    }
    state.counters["rows"] = print.answer_row_count;
    state.counters["pages"] = w.view().page_count();
}
BENCHMARK(BM_CreateUpdateOf100Rows)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
