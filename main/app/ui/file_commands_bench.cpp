// The file commands on a worksheet of about 20 pages: printing it to a PDF
// printer (time per page), saving it as a package and opening the package
// in a fresh instance.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPrinter>

#include <fstream>

#include "main/app/app_test_support.h"
#include "main/app/message_box.h"
#include "main/app/ui/common/widgets_test_support.h"
#include "main/app/ui/file_commands.h"
#include "main/app/ui/file_commands_test_support.h"
#include "main/app/ui/main_frame.h"
#include "main/app/ui/marlo_app.h"
#include "main/app/ui/print_job.h"
#include "main/database/catalogue.h"
#include "main/view/ui/dummy_view.h"
#include "platform/files/user_folders.h"
#include "tests/support/worksheet_fixture.h"
#include "tests/support/worksheet_samples.h"

namespace fs = std::filesystem;

namespace {

const fs::path kBin = fs::path(VARNO_BINARY_DIR) / "bin";

struct bench_program {
    fresh_user user;
    recording_answerer answers;
    CmarloApp app{{}};
    bool up = false;
    bench_program() {
        widgets_test_app();
        app.session.program_folder = kBin;
        app.hooks.choose_school_level = [] { return std::string("高校"); };
        up = app.InitInstance() == 1;
        set_program_folder(kBin);
        set_sql_settings({});
    }
    ~bench_program() { app.ExitInstance(); }
    DummyView& view() { return *app.frame()->view(); }
    // The two-column sample of at least that many pages, shown.
    int show(int long_problems) {
        if (view().StoreDocument(worksheet_text(two_column_blocks(long_problems, false))) != 0) return 0;
        view().RefreshView();
        return view().page_count();
    }
    int show_pages(int pages) {
        const int sample = std::max(1, show(8));
        for (int n = 8 * pages / sample + 2; n < 400 && show(n) < pages; n += 4) {
        }
        for (Mondai& m : view().problems().entries) m.doc_value_a = m.print_position;
        view().m_bRebuildNeeded = 0;
        return view().page_count();
    }
};

void BM_PrintTwentyPagesToAPdfPrinter(benchmark::State& state) {
    bench_program p;
    if (!p.up) return state.SkipWithError("the start-up ended");
    const int pages = p.show_pages(20);
    const fs::path out = p.user.root() / "printed.pdf";
    PrintDialogHooks().choose = [&](QPrinter& printer, int) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(out.string()));
        printer.setResolution(600);
        printer.setPrintRange(QPrinter::AllPages);
        return true;
    };
    for (auto _ : state)
        if (p.app.frame()->printing().PrintWorksheet() != 1) state.SkipWithError("the print failed");
    PrintDialogHooks() = {};
    state.counters["pages"] = pages;
    state.counters["s_per_page"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PrintTwentyPagesToAPdfPrinter)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

namespace {

// Save and open of the sample book's first chapter issued whole.
void BM_SaveAndOpenThePackage(benchmark::State& state) {
    const bool open = state.range(0) == 1;
    fs::path package;
    {
        bench_program p;
        if (!p.up) return state.SkipWithError("the start-up ended");
        const std::string why = issue_sample_problems(*p.app.frame(), p.user.data_root(), p.user.root(), 0);
        if (!why.empty()) return state.SkipWithError(why.c_str());
        package = fs::temp_directory_path() / ("varno-bench-" + std::to_string(::getpid()) + ".vnus");
        FileDialogHooks().save_file = [&](const std::string&, const std::string&) { return package.string(); };
        if (!open) {
            state.counters["pages"] = p.view().page_count();
            for (auto _ : state)
                if (p.app.frame()->files().SaveWorksheetAs() != 1) state.SkipWithError("the save failed");
            FileDialogHooks() = {};
            return;
        }
        if (p.app.frame()->files().SaveWorksheetAs() != 1) return state.SkipWithError("the save failed");
        FileDialogHooks() = {};
    }
    for (auto _ : state) {
        state.PauseTiming();
        {
            bench_program q;
            state.ResumeTiming();
            if (!q.app.frame()->files().OpenWorksheet(package)) state.SkipWithError("the open failed");
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    std::error_code ec;
    fs::remove(package, ec);
}
BENCHMARK(BM_SaveAndOpenThePackage)->ArgName("open")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
