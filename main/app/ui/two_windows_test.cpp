// Two windows of one teacher, the second opened with 新規 (a program of its
// own, as 新規 starts it: this test program again, which then runs the
// second window's part below): both hold changed worksheets, Ctrl+Q in the
// second ends both, and each asks M0098 in its own box before it closes.
#include <QAction>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "main/app/command_ids.h"
#include "main/app/ui/common/timed_message_boxes.h"
#include "main/app/ui/file_commands.h"
#include "main/app/ui/file_commands_test_support.h"
#include "main/app/ui/issued_window_test_support.h"
#include "main/app/ui/main_frame_test_support.h"
#include "platform/files/files_test_support.h"

namespace fs = std::filesystem;

namespace {

// The second window's part runs in the program 新規 starts when these are
// set: it reports to the log.
constexpr const char* kSecondWindowLog = "VARNO_SECOND_WINDOW_LOG";
constexpr const char* kSecondWindowTest = "TwoWindows.DISABLED_SecondWindow";
// An instance started under the sanitizers on a loaded machine takes its
// time.
constexpr int kSecondWindowDeadlineMs = 180000;

void second_window_log(const std::string& line) {
    if (const char* log = std::getenv(kSecondWindowLog)) std::ofstream(log, std::ios::app) << line << "\n";
}

std::string second_window_said(const fs::path& log) {
    std::ifstream in(log);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(TwoWindows, CtrlQInTheSecondAsksForEachChangedWorksheet) {
    scratch_folder out{"two_windows"};
    std::unique_ptr<started> s;
    start_program(s);
    CMainFrame& first = s->frame();
    first.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
    // The first window's worksheet: problems issued, no file yet.
    const std::string why = issue_sample_problems(first, s->user.data_root(), out.root, 2);
    ASSERT_TRUE(why.empty()) << why;
    timed_message_boxes boxes;
    boxes.answers = {ANSWER_NO};
    // 新規 from the menu: the second window is this program again, running
    // its part below.
    const fs::path log = out.root / "second.log";
    {
        scoped_env role("GTEST_FILTER", std::string(kSecondWindowTest));
        scoped_env disabled("GTEST_ALSO_RUN_DISABLED_TESTS", std::string("1"));
        scoped_env to(kSecondWindowLog, log.string());
        first.update_command_states();
        ASSERT_TRUE(first.action(CMD_FILE_NEW)->isEnabled());
        first.action(CMD_FILE_NEW)->trigger();
    }
    // The second window's Ctrl+Q reaches this one, which asks about its
    // worksheet and closes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !first.isVisible(); }, kSecondWindowDeadlineMs))
        << second_window_said(log);
    EXPECT_EQ(boxes.numbers(), std::vector<int>{98});
    EXPECT_TRUE(QTest::qWaitFor([&] { return second_window_said(log).find("closed") != std::string::npos; },
                                kSecondWindowDeadlineMs))
        << second_window_said(log);
    EXPECT_NE(second_window_said(log).find("ready\nasked 98\nclosed"), std::string::npos) << second_window_said(log);
    s->app.ExitInstance();
}

// The second window (run by the program 新規 started): the command line 新規
// gives, problems issued into its worksheet, then Ctrl+Q, answered with
// いいえ.
TEST(TwoWindows, DISABLED_SecondWindow) {
    if (!std::getenv(kSecondWindowLog)) GTEST_SKIP() << "started by the two-window test only";
    widgets_test_app();
    timed_message_boxes boxes;
    boxes.answers = {ANSWER_NO};
    CmarloApp app{{"/n"}};
    app.session.program_folder = kProgramFolder;
    set_program_folder(kProgramFolder);
    set_sql_settings({});
    ASSERT_EQ(app.InitInstance(), 1);
    CMainFrame& second = *app.frame();
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    const fs::path scratch = fs::path(std::getenv(kSecondWindowLog)).parent_path();
    const std::string why = issue_sample_problems(second, app.session.data_root, scratch, 1, true, 0, false);
    ASSERT_TRUE(why.empty()) << why;
    second_window_log("ready");
    QTest::keyClick(&second, Qt::Key_Q, Qt::ControlModifier);
    QApplication::processEvents();
    std::string asked = "asked";
    for (const int n : boxes.numbers()) asked += " " + std::to_string(n);
    second_window_log(asked);
    if (!second.isVisible()) second_window_log("closed");
    app.ExitInstance();
}
