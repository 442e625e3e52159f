// Registering a problem of the 36-page builder worksheet as the teacher's own
// problem in the main window, from the sheet's OK to the view painted with
// the own problem in the old one's place. Stages (ms per registration): the
// registration itself (the worksheet built for the sections the file needs,
// the problem file, its parts and the database rows), the recomposition of
// the worksheet with the own problem, the redraw of the pages and the paint
// of the view. Each iteration registers the next problem of page 10 on.
#include <benchmark/benchmark.h>

#include <QTimer>

#include "main/app/command_ids.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/mydb_wiring.h"
#include "main/app/ui/view_input_test_support.h"
#include "main/database/catalogue.h"
#include "main/database/openers.h"
#include "main/mydb/ui/basic_info_page.h"
#include "main/mydb/ui/property_sheet.h"
#include "main/search/search_test_support.h"
#include "tests/support/run_tool.h"

namespace {

struct register_sheet {
    opened_sheet w{kExtraProblems};
    command_timers timers{w};
    bool installed = false;
    int next_page = 10;
    register_sheet() {
        set_program_folder(kSearchBin);
        set_sql_settings({});
        sql_close_idle_connections();
        // The own problems' tables and the classification keys.
        const tool_run t = run_tool(kSearchBin / "install-book",
                                    {"--data-root", w.s.app.session.data_root.string(), kSampleBookPackage.string()},
                                    w.s.user.root());
        installed = t.status == 0;
        sql_close_idle_connections();
        mydb_registration& m = w.s.app.session.mydb;
        m.last.QuestTitle = "自作の問題";
        m.last.RegistrationName = "山川";
        m.last.MydbKeyID[0] = "10101000";
    }
    mydb_wiring* wiring() { return w.frame().findChild<mydb_wiring*>(); }
    // The caret into the first problem frame on the page: true when found.
    bool caret_on_page(int page) {
        const int part = w.part_on_page(page);
        const int c = part < 0 ? -1 : w.char_of_part(part, 0);
        if (c < 0) return false;
        w.caret_before(c);
        return true;
    }
};

void BM_RegisterProblemOf36Pages(benchmark::State& state) {
    register_sheet r;
    if (!r.installed || r.w.view().page_count() < 30) {
        state.SkipWithError("no 36-page worksheet with the sample book");
        return;
    }
    double registering = 0, compose = 0, redraw = 0, paint = 0;
    int registered = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool placed = r.caret_on_page(r.next_page++);
        r.timers.reset();
        r.w.s.rec.clear();
        state.ResumeTiming();
        if (!placed) {
            state.SkipWithError("no problem on the page");
            break;
        }
        double ok_ms = 0;
        QTimer::singleShot(0, [&] {
            CMydbQuestProperty* sheet = r.wiring()->sheet();
            if (!sheet) return;
            const auto t = std::chrono::steady_clock::now();
            sheet->OnOK();
            ok_ms = ms_since(t);
            if (sheet->isVisible()) sheet->done(0);
        });
        r.w.frame().commands().execute(CMD_REGISTER_MYDB);
        const auto t = std::chrono::steady_clock::now();
        r.w.view().repaint();
        const double paint_ms = ms_since(t);
        if (!r.w.s.rec.shown(406)) {
            state.SkipWithError("the problem was not registered");
            break;
        }
        ++registered;
        registering += ok_ms - r.timers.compose_ms - r.timers.redraw_ms;
        compose += r.timers.compose_ms;
        redraw += r.timers.redraw_ms;
        paint += paint_ms;
    }
    if (registered == 0) return;
    state.counters["register_ms"] = registering / registered;
    state.counters["compose_ms"] = compose / registered;
    state.counters["redraw_ms"] = redraw / registered;
    state.counters["paint_ms"] = paint / registered;
    state.counters["pages"] = r.w.view().page_count();
}
BENCHMARK(BM_RegisterProblemOf36Pages)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
