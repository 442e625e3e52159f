// The progress dialog with a real worker thread: cancel, an end racing a
// cancel, an empty range, a failure, and a dialog that never shows. These
// tests also run once under ThreadSanitizer (built by hand with
// -DVARNO_TSAN_STANDALONE from this file, the dialog and the message path).
#include "editors/plexa/ui/progress_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <thread>
#include <vector>

#include "editors/tools/core/editor_messages.h"

#ifdef VARNO_TSAN_STANDALONE
namespace {
QApplication& progress_test_app() {
    static int argc = 1;
    static char name[] = "progress-test";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}
}  // namespace
#else
#include "main/app/ui/common/widgets_test_support.h"
namespace {
QApplication& progress_test_app() {
    return widgets_test_app();
}
}  // namespace
#endif

namespace {

using namespace std::chrono_literals;

// Runs `step` on the user-interface thread every few milliseconds until it
// answers true (at most ten seconds: a generous deadline, not a timing).
void poll(QObject* context, std::function<bool()> step) {
    auto* timer = new QTimer(context);
    auto deadline = std::chrono::steady_clock::now() + 10s;
    QObject::connect(timer, &QTimer::timeout, context, [timer, step, deadline] {
        if (step() || std::chrono::steady_clock::now() > deadline) timer->stop();
    });
    timer->start(2);
}

// A worker that makes one record per column and checks the abort flag
// before each, as the graph computation does.
struct column_worker {
    explicit column_worker(int n) : columns(n) {}
    int columns;
    std::vector<int> made;
    std::atomic<int> count{0};
    std::atomic<bool> hold{false};  // waits after this many columns while set
    int hold_after = -1;

    void operator()(zv_progress_job& job) {
        if (!job.WaitShown()) return;
        for (int c = 0; c < columns; ++c) {
            if (c == hold_after)
                while (hold.load() && !job.Aborted())
                    std::this_thread::sleep_for(1ms);
            if (job.Aborted()) return;
            job.SetPos(c);
            made.push_back(c);
            count.store(int(made.size()));
        }
        job.Finish();
    }
};

}  // namespace

TEST(ProgressDialog, CancelClosesAtOnceAndTheWorkerKeepsWhatItMade) {
    progress_test_app();
    ZvProgressDialog dialog("グラフデータを作成しています。", 100);
    EXPECT_EQ(dialog.Bar()->maximum(), 100);
    column_worker worker(100);
    worker.hold = true;
    worker.hold_after = 3;
    std::atomic<bool> abort{true};
    bool closed_at_once = false;
    poll(&dialog, [&] {
        if (worker.count.load() < 3) return false;
        dialog.CancelButton()->click();
        closed_at_once = !dialog.isVisible();
        return true;
    });
    const int result = zv_run_with_progress(dialog, abort, [&](zv_progress_job& job) { worker(job); });
    EXPECT_EQ(result, 2);
    EXPECT_TRUE(closed_at_once);
    EXPECT_TRUE(abort.load());
    EXPECT_EQ(worker.made, (std::vector<int>{0, 1, 2}));
}

TEST(ProgressDialog, AWorkerEndingDuringCancelClosesTheDialogOnce) {
    progress_test_app();
    for (bool end_first : {false, true}) {
        ZvProgressDialog dialog("グラフデータを作成しています。", 4);
        int finished = 0;
        QObject::connect(&dialog, &QDialog::finished, [&] { ++finished; });
        std::atomic<bool> go{false}, posted{false};
        poll(&dialog, [&] {
            // The worker posts its end while this handler runs, so the end
            // waits in the queue: Cancel is pressed before it is delivered,
            // or after it when it comes first.
            go.store(true);
            const auto deadline = std::chrono::steady_clock::now() + 10s;
            while (!posted.load() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(1ms);
            if (end_first) QCoreApplication::sendPostedEvents(&dialog);
            dialog.CancelButton()->click();
            return true;
        });
        std::atomic<bool> abort{false};
        const int result = zv_run_with_progress(dialog, abort, [&](zv_progress_job& job) {
            job.WaitShown();
            while (!go.load() && !job.Aborted())
                std::this_thread::sleep_for(1ms);
            job.Finish();
            posted.store(true);
        });
        QCoreApplication::processEvents();  // a late end finds the dialog closed
        QCoreApplication::sendPostedEvents(&dialog);
        EXPECT_EQ(finished, 1) << end_first;
        EXPECT_EQ(result, end_first ? 1 : 2);
        EXPECT_EQ(abort.load(), !end_first);
    }
}

TEST(ProgressDialog, ARangeOfNoColumnsEndsAtOnce) {
    progress_test_app();
    ZvProgressDialog dialog("グラフデータを作成しています。", 0);
    EXPECT_EQ(dialog.Bar()->minimum(), 0);
    EXPECT_EQ(dialog.Bar()->maximum(), 0);
    column_worker worker(0);
    std::atomic<bool> abort{false};
    EXPECT_EQ(zv_run_with_progress(dialog, abort, [&](zv_progress_job& job) { worker(job); }), 1);
    EXPECT_FALSE(abort.load());
    EXPECT_TRUE(worker.made.empty());
}

TEST(ProgressDialog, TheWorkersPostsReachTheBarAndTheCaption) {
    progress_test_app();
    ZvProgressDialog dialog("グラフデータを作成しています。", 10);
    std::atomic<bool> abort{false};
    int seen = -1;
    QString caption;
    QObject::connect(dialog.Bar(), &QProgressBar::valueChanged, [&](int v) {
        seen = v;
        caption = dialog.windowTitle();
    });
    zv_run_with_progress(dialog, abort, [&](zv_progress_job& job) {
        job.WaitShown();
        job.SetCaption("直線の方程式");
        for (int c = 0; c < 10; ++c)
            job.SetPos(c);
        job.Finish();
    });
    EXPECT_EQ(seen, 9);
    EXPECT_EQ(caption.toStdString(), "直線の方程式");
}

TEST(ProgressDialog, AFailureIsShownByTheUserInterfaceAfterTheDialogClosed) {
    progress_test_app();
    zv_recording_answerer answers;
    ZvProgressDialog dialog("グラフデータを作成しています。", 10);
    std::atomic<bool> abort{false};
    const std::thread::id ui = std::this_thread::get_id();
    bool shown_while_open = true;
    std::thread::id shown_on;
    struct watcher : zv_message_answerer {
        std::function<int(const zv_message&)> f;
        int answer(const zv_message& m) override { return f(m); }
    } watch;
    watch.f = [&](const zv_message& m) {
        shown_on = std::this_thread::get_id();
        shown_while_open = dialog.isVisible();
        return answers.answer(m);
    };
    zv_message_answerer* before = zv_set_message_answerer(&watch);
    const int result = zv_run_with_progress(dialog, abort, [&](zv_progress_job& job) {
        job.WaitShown();
        job.Fail("描画できません。");
    });
    zv_set_message_answerer(before);
    EXPECT_EQ(result, 2);
    EXPECT_TRUE(abort.load());
    EXPECT_EQ(answers.texts(), std::vector<std::string>{"描画できません。"});
    EXPECT_EQ(shown_on, ui);
    EXPECT_FALSE(shown_while_open);
}

TEST(ProgressDialog, TheWaitForTheDialogIsBounded) {
    progress_test_app();
    ZvProgressDialog dialog("グラフデータを作成しています。", 10);
    std::atomic<bool> abort{false};
    zv_progress_job job(dialog, abort);
    // Never shown: the wait gives up.
    bool shown = true;
    std::thread worker([&] { shown = job.WaitShown(30ms); });
    worker.join();
    EXPECT_FALSE(shown);
    // A modal loop that already ended wakes a waiting worker at once.
    QTimer::singleShot(0, &dialog, [&] { dialog.CancelButton()->click(); });
    EXPECT_EQ(dialog.DoModal(), 2);
    std::thread late([&] { shown = job.WaitShown(std::chrono::hours(1)); });
    late.join();
    EXPECT_FALSE(shown);
}
