// The program's start-up to its first painted page: a first start of a new
// user (folders, lock file, settings, the font lists, the main window and
// its view painted once) and a later start on the same data root with the
// sample book installed, in the benchmark's process and as a process of the
// program of its own; the shut-down is not timed. A new user is offered
// the sample books in a dialog, which the first start passes by (the
// teacher's answer is not start-up time).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>

#include "main/app/app_test_support.h"
#include "main/app/message_box.h"
#include "main/app/ui/common/widgets_test_support.h"
#include "main/app/ui/main_frame.h"
#include "main/app/ui/marlo_app.h"
#include "main/database/openers.h"
#include "main/view/ui/dummy_view.h"
#include "tests/support/run_tool.h"

namespace {

namespace fs = std::filesystem;

const fs::path kStartupBenchBin = fs::path(VARNO_BINARY_DIR) / "bin";

// One start with the high school chosen, the view painted; stop() is
// called before the window closes.
template <typename Stop>
bool start_and_paint(Stop stop) {
    CmarloApp app{{}};
    app.session.program_folder = kStartupBenchBin;
    app.hooks.choose_school_level = [] { return std::string("高校"); };
    app.hooks.offer_installation = [](const std::vector<fs::path>&) {};
    const bool started = app.InitInstance() == 1;
    if (started) app.frame()->view()->repaint();
    stop();
    if (started) app.frame()->close();
    app.ExitInstance();
    QApplication::processEvents();
    return started;
}

// The sample book installed into the user's data root as the install tool
// installs it.
bool install_sample_book(const fresh_user& user) {
    sql_close_idle_connections();
    const tool_run t = run_tool(kStartupBenchBin / "install-book",
                                {"--data-root", user.data_root().string(), (kStartupBenchBin / "data" / "01000001.vnpkg").string()},
                                user.root());
    return t.status == 0;
}

void BM_StartUpToTheFirstPaintedPage(benchmark::State& state) {
    widgets_test_app();
    const bool first = state.range(0) == 1;
    auto user = std::make_unique<fresh_user>();
    recording_answerer answers;
    if (!first) {
        start_and_paint([] {});
        if (!install_sample_book(*user)) {
            state.SkipWithError("the sample book was not installed");
            return;
        }
    }
    for (auto _ : state) {
        if (!start_and_paint([&] { state.PauseTiming(); })) {
            state.SkipWithError("the start-up ended");
            break;
        }
        if (first) {
            user.reset();  // puts the environment back before the next user sets it
            user = std::make_unique<fresh_user>();
        }
        state.ResumeTiming();
    }
    state.counters["messages"] = double(answers.messages.size());
}
BENCHMARK(BM_StartUpToTheFirstPaintedPage)->ArgName("first_start")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same later start as the teacher starts the program: the release
// program run as a process, on the benchmark's own platform (offscreen as
// make bench runs it; QT_QPA_PLATFORM=xcb under a display, as the teacher
// sees it), for a user whose first start has passed and whose data root
// holds the sample book, from its exec to the first paint of its worksheet
// view (the program prints the time and quits there; the shut-down is not
// timed).
void BM_StartUpProcessToTheFirstPaint(benchmark::State& state) {
    widgets_test_app();
    fresh_user user;
    recording_answerer answers;
    start_and_paint([] {});
    if (!install_sample_book(user)) return state.SkipWithError("the sample book was not installed");
    sql_close_idle_connections();
    user.set("VARNO_PROBE_FIRST_PAINT", "1");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const tool_run t = run_tool(kStartupBenchBin / "varno", {}, user.root());
        const std::size_t at = t.out.find("first-paint ");
        if (t.status != 0 || at == std::string::npos) {
            state.SkipWithError(("no first paint: " + t.err).c_str());
            break;
        }
        const long long painted = std::stoll(t.out.substr(at + 12));
        const long long from = std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
        state.SetIterationTime(double(painted - from) / 1e9);
    }
}
BENCHMARK(BM_StartUpProcessToTheFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
