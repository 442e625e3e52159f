// The worksheet named on the command line, as a file manager or the
// desktop entry starts the program with it (QTest, offscreen): it opens as
// the File menu's opening opens it, in print editing with the search column
// hidden and in the print style it was saved with, wherever it lies; 開く
// in a window that holds a worksheet starts a program of its own for it
// (this test program again, which then runs the started program's part).
#include <QAction>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "main/app/app_folders.h"
#include "main/app/command_ids.h"
#include "main/app/ui/common/bar_controls.h"
#include "main/app/ui/common/timed_message_boxes.h"
#include "main/app/ui/file_commands.h"
#include "main/app/ui/issued_window_test_support.h"
#include "main/app/ui/main_frame_test_support.h"
#include "main/document/package_files.h"
#include "main/view/ui/dummy_view.h"
#include "platform/files/file_lock.h"
#include "platform/files/files_test_support.h"

namespace fs = std::filesystem;

namespace {

// The started program's part runs in the program 開く starts when these are
// set: it reports to the log.
constexpr const char* kStartedProgramLog = "VARNO_STARTED_PROGRAM_LOG";
constexpr const char* kStartedProgramTest = "CommandLineOpen.DISABLED_TheStartedProgram";
// An instance started under the sanitizers on a loaded machine takes its
// time.
constexpr int kStartedProgramDeadlineMs = 180000;

// A folder as `mktemp -d` makes it in the user's temporary folder
// ("tmp." and six characters): its path holds "/tm" twice when that folder
// is below /tmp, as the fresh user's is. Below it a folder with a blank.
fs::path made_like_mktemp(const fs::path& tmpdir) {
    std::string t = (tmpdir / "tmp.XXXXXX").string();
    const char* made = ::mkdtemp(t.data());
    EXPECT_NE(made, nullptr);
    const fs::path folder = fs::path(t) / "第1回 tmp";
    fs::create_directories(folder);
    return folder;
}

// The program's command line as main hands it on: every argument after the
// program's own name.
std::vector<std::string> own_arguments() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> args;
    for (std::string a; std::getline(in, a, '\0');) args.push_back(a);
    if (!args.empty()) args.erase(args.begin());
    return args;
}

std::string started_program_said(const fs::path& log) {
    std::ifstream in(log);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A program as main starts it with this command line, the school level
// answered.
void prepare_start(CmarloApp& app) {
    app.session.program_folder = kProgramFolder;
    app.hooks.choose_school_level = [] { return std::string("高校"); };
    app.hooks.offer_installation = [](const std::vector<fs::path>&) {};
    set_program_folder(kProgramFolder);
    set_sql_settings({});
}

// The same teacher's program started anew with a command line: a user of
// its own with the first start's data (VNdb).
struct started_again {
    fresh_user user;
    CmarloApp app;
    started_again(const started& first, std::vector<std::string> args) : app(std::move(args)) {
        user.set("VNdb", (first.user.root() / ".local" / "share").string());
        prepare_start(app);
    }
};

// The sample book's first two problems issued and saved as the package.
void save_issued_worksheet(started& s, const fs::path& scratch, const fs::path& package) {
    const std::string why = issue_sample_problems(s.frame(), s.user.data_root(), scratch, 2);
    ASSERT_TRUE(why.empty()) << why;
    FileDialogHooks().save_file = [&](const std::string&, const std::string&) { return package.string(); };
    ASSERT_EQ(s.frame().files().SaveWorksheetAs(), 1);
    FileDialogHooks() = {};
}

}  // namespace

TEST(CommandLineOpen, AWorksheetOfTheCommandLineOpensInItsOwnColumns) {
    scratch_folder out{"command_line_open"};
    const fs::path package = out.root / "columns.vnus";
    std::unique_ptr<started> first;
    start_program(first);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    const std::string why = issue_sample_problems(first->frame(), first->user.data_root(), out.root, 2);
    ASSERT_TRUE(why.empty()) << why;
    first->view().document_style().dansu = 2;
    first->view().RebuildPrint("", "", DISPLAY_PRINT, first->view().document_style());
    FileDialogHooks().save_file = [&](const std::string&, const std::string&) { return package.string(); };
    ASSERT_EQ(first->frame().files().SaveWorksheetAs(), 1);
    FileDialogHooks() = {};
    first->app.ExitInstance();

    // The same teacher starts the program with the worksheet's path.
    started_again again(*first, {package.string()});
    CmarloApp& app = again.app;
    recording_answerer rec;
    ASSERT_EQ(app.InitInstance(), 1) << testing::PrintToString(rec.numbers());
    CMainFrame& frame = *app.frame();
    DummyView& view = *frame.view();
    QCoreApplication::processEvents();
    view.repaint();
    EXPECT_EQ(view.work_mode, WORK_MODE_PRINT_EDIT);
    EXPECT_EQ(view.document_style().dansu, 2);
    EXPECT_EQ(frame.splitter()->column_count(), 1) << "no search column";
    ASSERT_TRUE(view.document_text());
    EXPECT_NE(view.document_text()->find("mondai-id=\"01000011\""), std::string::npos);
    app.ExitInstance();
}

// The desktop's double click on a worksheet in a folder that `mktemp -d`
// made: the path's first three characters come again in it ("/tm"), and it
// holds a blank; the program opens it, as it opens one in /home/teacher/
// homework (where "/ho" comes again).
TEST(CommandLineOpen, AWorksheetWhosePathRepeatsItsFirstCharactersOpens) {
    scratch_folder out{"command_line_repeat"};
    std::unique_ptr<started> first;
    start_program(first);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    const fs::path folder = made_like_mktemp(first->user.root());
    const fs::path package = folder / "test.vnus";
    const std::string head = package.string().substr(0, 3);
    ASSERT_NE(package.string().find(head, 3), std::string::npos) << package;
    save_issued_worksheet(*first, out.root, package);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    first->app.ExitInstance();

    started_again again(*first, {package.string()});
    CmarloApp& app = again.app;
    recording_answerer rec;
    ASSERT_EQ(app.InitInstance(), 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(rec.messages.empty()) << testing::PrintToString(rec.numbers());
    EXPECT_EQ(app.frame()->worksheet_path, package.string());
    ASSERT_TRUE(app.frame()->view()->document_text());
    EXPECT_NE(app.frame()->view()->document_text()->find("mondai-id=\"01000011\""), std::string::npos);
    app.ExitInstance();
}

// 開く in a window that holds a worksheet: the program it starts for the
// chosen worksheet (a folder of `mktemp -d` again) gets the path as one
// argument and opens it.
TEST(CommandLineOpen, OpenInAWindowThatHoldsAWorksheetStartsAProgramThatOpensIt) {
    scratch_folder out{"command_line_started"};
    std::unique_ptr<started> s;
    start_program(s);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    const fs::path held = out.root / "held.vnus";
    save_issued_worksheet(*s, out.root, held);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    const fs::path chosen = made_like_mktemp(s->user.root()) / "test.vnus";
    fs::copy_file(held, chosen);
    FileDialogHooks().open_file = [&](const std::string&) { return chosen.string(); };
    const fs::path log = out.root / "started.log";
    {
        scoped_env role("GTEST_FILTER", std::string(kStartedProgramTest));
        scoped_env disabled("GTEST_ALSO_RUN_DISABLED_TESTS", std::string("1"));
        scoped_env to(kStartedProgramLog, log.string());
        s->frame().commands().execute(CMD_FILE_OPEN);
    }
    FileDialogHooks() = {};
    EXPECT_TRUE(s->rec.messages.empty()) << testing::PrintToString(s->rec.numbers());
    EXPECT_EQ(s->frame().worksheet_path, held.string()) << "this window keeps its worksheet";
    EXPECT_TRUE(QTest::qWaitFor([&] { return started_program_said(log).find("ended") != std::string::npos; },
                                kStartedProgramDeadlineMs))
        << started_program_said(log);
    EXPECT_EQ(started_program_said(log), "arguments " + chosen.string() + "\nsaid\nopened " + chosen.string() +
                                             "\nended\n");
    s->app.ExitInstance();
}

// The program 開く started (run by the test above): its command line as
// main hands it on, what it said and what it opened.
TEST(CommandLineOpen, DISABLED_TheStartedProgram) {
    const char* log_path = std::getenv(kStartedProgramLog);
    if (!log_path) GTEST_SKIP() << "started by the open test only";
    std::ofstream log(log_path, std::ios::app);
    widgets_test_app();
    const std::vector<std::string> args = own_arguments();
    std::string line = "arguments";
    for (const std::string& a : args) line += " " + a;
    log << line << std::endl;
    recording_answerer rec;
    CmarloApp app{args};
    prepare_start(app);
    const int up = app.InitInstance();
    QCoreApplication::processEvents();
    std::string said = "said";
    for (const int n : rec.numbers()) said += " " + std::to_string(n);
    log << said << std::endl;
    if (up == 1) log << "opened " << app.frame()->worksheet_path << std::endl;
    app.ExitInstance();
    log << "ended" << std::endl;
}

// A recent file clicked twice on a slow machine starts two programs for one
// worksheet: the one that finds the worksheet held by the other says M0087
// (in its box) and ends, and no empty window stays.
TEST(CommandLineOpen, AProgramStartedForAWorksheetAnotherHoldsSaysSoAndEnds) {
    scratch_folder out{"command_line_held"};
    std::unique_ptr<started> first;
    start_program(first);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    const fs::path package = out.root / "held.vnus";
    save_issued_worksheet(*first, out.root, package);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    first->app.ExitInstance();
    // The program started first holds the worksheet.
    file_lock held;
    std::string msg;
    ASSERT_EQ(HoldPackage(held, package, msg), 0) << msg;

    started_again again(*first, {package.string()});
    CmarloApp& app = again.app;
    timed_message_boxes boxes;
    ASSERT_EQ(app.InitInstance(), 1);
    CMainFrame& frame = *app.frame();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame.isVisible(); }, 5000)) << "an empty window stays";
    EXPECT_EQ(boxes.numbers(), std::vector<int>{87});
    EXPECT_FALSE(fs::exists(process_work_folder(app.session.work_root))) << "the work folder is cleared as at a close";
    EXPECT_TRUE(frame.worksheet_path.empty());
    app.ExitInstance();
}
