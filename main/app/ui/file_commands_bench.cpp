// The file commands on a worksheet of 20 pages: printing it to a PDF printer
// (time per page), saving it as a package, and opening that package in a
// fresh instance. The worksheet is two problems of the sample book issued
// with the two-column sample of 20 pages stored as its document (the
// builder's 20-page worksheet of the view's input tests composes as one page
// in the main window yet). Each program is a fresh user's first start with
// the school level and the installation offer answered: the offer's dialog
// is modal and would wait for a teacher.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPrinter>

#include <unistd.h>

#include "main/app/ui/file_commands.h"
#include "main/app/ui/file_commands_test_support.h"
#include "main/app/ui/main_frame_test_support.h"
#include "main/app/ui/print_job.h"
#include "main/database/catalogue.h"
#include "platform/files/user_folders.h"
#include "tests/support/worksheet_fixture.h"
#include "tests/support/worksheet_samples.h"

namespace fs = std::filesystem;

namespace {

const fs::path kBin = fs::path(VARNO_BINARY_DIR) / "bin";

// A folder outside every fresh user's (each user's TMPDIR goes with it).
struct bench_folder {
    fs::path root = fs::path("/tmp") / ("varno-bench-" + std::to_string(::getpid()));
    bench_folder() { fs::create_directories(root); }
    ~bench_folder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

struct bench_program {
    started s{kBin};
    bool up = false;
    bench_program() {
        up = s.app.InitInstance() == 1;
        set_program_folder(kBin);
        set_sql_settings({});
    }
    ~bench_program() { s.app.ExitInstance(); }
    DummyView& view() { return s.view(); }
    CMainFrame& frame() { return s.frame(); }
    // The two-column sample of that many long problems, shown; its pages.
    int show(int long_problems) {
        if (view().StoreDocument(worksheet_text(two_column_blocks(long_problems, false))) != 0) return 0;
        view().RefreshView();
        return view().page_count();
    }
    // Two problems issued, then the smallest sample of at least that
    // many pages standing for its worksheet; empty, or what went wrong.
    std::string twenty_pages(const fs::path& scratch, int pages = 20) {
        if (!up) return "the start-up ended";
        std::string why = issue_sample_problems(frame(), s.user.data_root(), scratch, 2);
        if (!why.empty()) return why;
        frame().session().settings.CurrentView = 2;
        const int sample = std::max(1, show(8));
        int n = std::max(8, 8 * pages / sample - 4);
        while (n < 400 && show(n) < pages) n += 2;
        if (view().page_count() < pages) return "the sample has " + std::to_string(view().page_count()) + " pages";
        // The stored sample stands for the issued problems' worksheet: a
        // paint does not build it again from them.
        for (Mondai& m : view().problems().entries) m.doc_value_a = m.print_position;
        view().m_bRebuildNeeded = 0;
        return {};
    }
};

void BM_PrintTwentyPagesToAPdfPrinter(benchmark::State& state) {
    bench_folder folder;
    bench_program p;
    const std::string why = p.twenty_pages(folder.root);
    if (!why.empty()) return state.SkipWithError(why.c_str());
    const int pages = p.view().page_count();
    const fs::path out = folder.root / "printed.pdf";
    PrintDialogHooks().choose = [&](QPrinter& printer, int) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(out.string()));
        printer.setResolution(600);
        printer.setPrintRange(QPrinter::AllPages);
        return true;
    };
    for (auto _ : state)
        if (p.frame().printing().PrintWorksheet() != 1) state.SkipWithError("the print failed");
    PrintDialogHooks() = {};
    state.counters["pages"] = pages;
    state.counters["s_per_page"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PrintTwentyPagesToAPdfPrinter)->Unit(benchmark::kSecond)->Iterations(3);

// Save as (open 0), and the open of the saved package in a fresh instance
// (open 1).
void BM_SaveAndOpenThePackage(benchmark::State& state) {
    const bool open = state.range(0) == 1;
    bench_folder folder;
    const fs::path package = folder.root / "twenty.vnus";
    FileDialogHooks().save_file = [&](const std::string&, const std::string&) { return package.string(); };
    {
        bench_program p;
        const std::string why = p.twenty_pages(folder.root);
        if (!why.empty()) {
            FileDialogHooks() = {};
            return state.SkipWithError(why.c_str());
        }
        state.counters["pages"] = p.view().page_count();
        if (!open) {
            for (auto _ : state)
                if (p.frame().files().SaveWorksheetAs() != 1) state.SkipWithError("the save failed");
        } else if (p.frame().files().SaveWorksheetAs() != 1) {
            state.SkipWithError("the save failed");
        }
    }
    FileDialogHooks() = {};
    if (!open || state.error_occurred()) return;
    for (auto _ : state) {
        state.PauseTiming();
        {
            bench_program q;
            q.frame().session().settings.CurrentView = 2;
            state.ResumeTiming();
            const bool opened = q.up && q.frame().files().OpenWorksheet(package);
            state.PauseTiming();
            if (!opened) state.SkipWithError("the open failed");
            else state.counters["opened_pages"] = q.view().page_count();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveAndOpenThePackage)->ArgName("open")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
