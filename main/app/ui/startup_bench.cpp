// The program's start-up to its first painted page: a first start of a new
// user (folders, lock file, settings, the font lists, the main window and
// its view painted once) and a later start on the same data root; the
// shut-down is not timed.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "main/app/app_test_support.h"
#include "main/app/message_box.h"
#include "main/app/ui/common/widgets_test_support.h"
#include "main/app/ui/main_frame.h"
#include "main/app/ui/marlo_app.h"
#include "main/view/ui/dummy_view.h"

namespace {

// One start with the high school chosen, the view painted; stop() is
// called before the window closes.
template <typename Stop>
bool start_and_paint(Stop stop) {
    CmarloApp app{{}};
    app.session.program_folder = std::filesystem::path(VARNO_BINARY_DIR) / "bin";
    app.hooks.choose_school_level = [] { return std::string("高校"); };
    const bool started = app.InitInstance() == 1;
    if (started) app.frame()->view()->repaint();
    stop();
    if (started) app.frame()->close();
    app.ExitInstance();
    QApplication::processEvents();
    return started;
}

void BM_StartUpToTheFirstPaintedPage(benchmark::State& state) {
    widgets_test_app();
    const bool first = state.range(0) == 1;
    auto user = std::make_unique<fresh_user>();
    recording_answerer answers;
    if (!first) start_and_paint([] {});
    for (auto _ : state) {
        if (!start_and_paint([&] { state.PauseTiming(); })) state.SkipWithError("the start-up ended");
        if (first) {
            user.reset();  // puts the environment back before the next user sets it
            user = std::make_unique<fresh_user>();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToTheFirstPaintedPage)->ArgName("first_start")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
