// The commands a teacher waits for, through the main window as the program
// builds it, each from the command to the repainted view: 出題する of five
// problems of the installed sample book, the open of a saved worksheet of
// 36 pages in a fresh instance (and the first key typed after it), 段数 2 chosen in the print settings of that
// worksheet, and 出題順序を繰り上げる of a problem on page 10. The stages are
// counters in ms per iteration.
#include <benchmark/benchmark.h>

#include <QComboBox>

#include <unistd.h>

#include "main/app/command_ids.h"
#include "main/app/ui/file_commands.h"
#include "main/app/ui/file_commands_test_support.h"
#include "main/app/ui/print_settings_test_support.h"
#include "main/app/ui/view_input_test_support.h"
#include "main/database/catalogue.h"
#include "platform/files/user_folders.h"

namespace fs = std::filesystem;

namespace {

using bench_clock = std::chrono::steady_clock;

// A folder outside every fresh user's.
struct scratch_folder {
    fs::path root = fs::path("/tmp") / ("varno-commands-bench-" + std::to_string(::getpid()));
    scratch_folder() { fs::create_directories(root); }
    ~scratch_folder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// A fresh user's first start of the program of the build's program folder.
struct fresh_program {
    started s{kViewProgramFolder};
    bool up = false;
    fresh_program() {
        up = s.app.InitInstance() == 1;
        set_program_folder(kViewProgramFolder);
        set_sql_settings({});
        if (up) {
            s.frame().resize(1200, 900);
            s.frame().show();
            up = QTest::qWaitForWindowExposed(&s.frame());
        }
    }
    ~fresh_program() { s.app.ExitInstance(); }
};

// The messages the timed commands showed, and the first one's number.
void report_messages(benchmark::State& state, const recording_answerer& rec) {
    const std::vector<int> shown = rec.numbers();
    state.counters["messages"] = double(shown.size());
    if (!shown.empty()) {
        state.counters["first_message"] = shown.front();
        state.SetLabel(rec.messages.front().text.substr(0, 120));
    }
}

void settle_view(DummyView& view) {
    view.repaint();
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}

// 出題する of the first five results of the sample book's first chapter,
// then the worksheet shown in print editing (what the issue leaves on the
// screen). A fresh program each iteration, untimed up to the results.
void BM_IssueFiveProblems(benchmark::State& state) {
    scratch_folder folder;
    double issue = 0, show = 0;
    int pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto p = std::make_unique<fresh_program>();
        std::string why = p->up ? show_sample_results(p->s.frame(), p->s.user.data_root(), folder.root) : "no start";
        auto* search = qobject_cast<CSearchMain*>(p->s.frame().search_window());
        QTreeWidgetItem* root = why.empty() ? search->quest_page()->result_page()->tree()->topLevelItem(0) : nullptr;
        if (!root || root->childCount() < 5) {
            state.SkipWithError(why.empty() ? "fewer than five results" : why.c_str());
            break;
        }
        for (int i = 0; i < 5; ++i) root->child(i)->setCheckState(0, Qt::Checked);
        DummyView& view = p->s.view();
        state.ResumeTiming();
        auto t = bench_clock::now();
        search->OnIssue();
        issue += ms_since(t);
        t = bench_clock::now();
        view.work_mode = WORK_MODE_PRINT_EDIT;
        view.RebuildPrint("", "", 2, view.document_style());
        settle_view(view);
        show += ms_since(t);
        state.PauseTiming();
        if (!view.document_text() || view.document_text()->find("mondai-id=\"01000011\"") == std::string::npos)
            state.SkipWithError("the worksheet was not built");
        pages = view.page_count();
        p.reset();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["issue_ms"] = issue / n;
    state.counters["print_edit_ms"] = show / n;
    state.counters["pages"] = pages;
}
BENCHMARK(BM_IssueFiveProblems)->Unit(benchmark::kMillisecond)->Iterations(3);

// The 36-page worksheet saved as a package, then opened in a fresh
// instance (the open and its first paint timed).
void BM_OpenSavedWorksheet(benchmark::State& state) {
    scratch_folder folder;
    const fs::path package = folder.root / "long.vnus";
    FileDialogHooks().save_file = [&](const std::string&, const std::string&) { return package.string(); };
    int saved_pages = 0;
    {
        opened_sheet w(kExtraProblems);
        saved_pages = w.view().page_count();
        const bool saved = w.frame().files().SaveWorksheetAs() == 1;
        w.s.app.ExitInstance();
        if (!saved) {
            FileDialogHooks() = {};
            return state.SkipWithError("the save failed");
        }
    }
    FileDialogHooks() = {};
    int pages = 0;
    double open_ms = 0, first_key_ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto p = std::make_unique<fresh_program>();
        p->s.frame().session().settings.CurrentView = 2;
        state.ResumeTiming();
        auto t = bench_clock::now();
        const bool opened = p->up && p->s.frame().files().OpenWorksheet(package);
        settle_view(p->s.view());
        open_ms += ms_since(t);
        state.PauseTiming();
        if (!opened) state.SkipWithError("the open failed");
        DummyView& view = p->s.view();
        pages = view.page_count();
        state.counters["segments"] = view.context().seg_count;
        // The first key after the open, into the text a quarter into the
        // worksheet, to the repainted view (outside the iteration's time).
        fcmini_ctx& c = view.context();
        int at = -1;
        for (int i = c.seg_count / 4; i < c.seg_count && at < 0; ++i)
            if (c.segs[std::size_t(i)].kind == FSEG_CHAR) at = i;
        if (at > 0) {
            caret_place(c.caret_rec, c, at, 1);
            c.anchor_rec = caret_pos{};
            t = bench_clock::now();
            QTest::keyClicks(&view, "a");
            view.FlushTypedText();
            settle_view(view);
            first_key_ms += ms_since(t);
        }
        p.reset();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["open_ms"] = open_ms / n;
    state.counters["first_key_ms"] = first_key_ms / n;
    state.counters["open_and_first_key_ms"] = (open_ms + first_key_ms) / n;
    state.counters["saved_pages"] = saved_pages;
    state.counters["pages"] = pages;
}
BENCHMARK(BM_OpenSavedWorksheet)->Unit(benchmark::kMillisecond)->Iterations(3);

// 段数 chosen 2 and 1 in turn on the basic page of the print settings, to
// the repainted worksheet.
void BM_TwoColumns(benchmark::State& state) {
    settings_sheet w(kExtraProblems);
    w.enter_settings();
    QComboBox* columns = w.basic<QComboBox>(1098);
    const int two = columns ? columns->findText("2") : -1, one = columns ? columns->findText("1") : -1;
    if (two < 0 || one < 0) return state.SkipWithError("no 段数 2 and 1");
    w.s.rec.clear();
    int k = 0;
    for (auto _ : state) {
        const int index = k++ % 2 ? one : two;
        columns->setCurrentIndex(index);
        emit columns->activated(index);
        settle_view(w.view());
    }
    state.counters["pages"] = w.view().page_count();
    report_messages(state, w.s.rec);
}
BENCHMARK(BM_TwoColumns)->Unit(benchmark::kMillisecond)->Iterations(6);

// 出題順序を繰り上げる of the problem on page 10, and 繰り下げる in turn
// (the caret stays in the moved problem), to the repainted view.
void BM_MoveProblemUp(benchmark::State& state) {
    opened_sheet w(kExtraProblems);
    // Problems written in the worksheet: no folder of an installed book.
    for (Mondai& m : w.frame().problems().entries)
        if (m.folder_name.empty()) m.folder_name = "00000000";
    const int part = w.part_on_page(10);
    const int at = part < 0 ? -1 : w.char_of_part(part, 10);
    if (at < 0) return state.SkipWithError("no problem on page 10");
    w.view().scroll_to_page(10);
    w.caret_before(at);
    settle_view(w.view());
    w.s.rec.clear();
    int k = 0, failed = 0;
    for (auto _ : state) {
        const int command = k++ % 2 ? CMD_BLOCK_DOWN : CMD_BLOCK_UP;
        if (!w.frame().commands().query(command).enabled) ++failed;
        w.frame().commands().execute(command);
        settle_view(w.view());
    }
    if (failed) state.SkipWithError("the move was not enabled");
    state.counters["pages"] = w.view().page_count();
    report_messages(state, w.s.rec);
}
BENCHMARK(BM_MoveProblemUp)->Unit(benchmark::kMillisecond)->Iterations(6);

}  // namespace
