// The file, print and export commands of the main window as a teacher uses
// them (offscreen): the sample book installed, two problems issued, the
// worksheet saved, backed up, opened again, written as PDF, printed to a
// PDF printer, handed to a test converter, and sent by another program.
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QListWidget>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <map>
#include <set>

#include "main/app/app_folders.h"
#include "main/app/command_ids.h"
#include "main/app/docx_export.h"
#include "main/app/file_paths.h"
#include "main/app/issue_history.h"
#include "main/app/ui/common/bar_controls.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/file_commands.h"
#include "main/document/print_table.h"
#include "main/app/ui/file_commands_test_support.h"
#include "main/app/ui/navi_space.h"
#include "main/app/ui/issued_window_test_support.h"
#include "main/app/ui/main_frame_test_support.h"
#include "main/app/ui/print_job.h"
#include "main/compose/caret_stops.h"
#include "main/compose/frame_types.h"
#include "main/format/format_bars.h"
#include "main/format/ui/tool_bar_edit.h"
#include "main/database/catalogue.h"
#include "main/database/openers.h"
#include "platform/files/user_folders.h"
#include "main/document/package_files.h"
#include "main/document/print_doc.h"
#include "main/document/print_headers.h"
#include "main/document/records/scrambler.h"
#include "main/document/save_text.h"
#include "main/search/ui/book_sel_window.h"
#include "main/text/messages.h"
#include "main/search/ui/quest_main_window.h"
#include "main/search/ui/my_tree_ctrl.h"
#include "main/search/ui/problem_page.h"
#include "main/search/ui/quest_pages.h"
#include "main/search/ui/search_pane.h"
#include "main/zip/zip_archive.h"
#include "platform/files/files_test_support.h"
#include "platform/files/shared_settings.h"
#include "platform/gdi/qt/qt_dc.h"
#include "platform/instance/instance_registry.h"
#include "platform/instance/program_start.h"
#include "platform/text/encoding.h"
#include "tests/support/run_tool.h"
#include "tests/support/worksheet_fixture.h"
#include "tests/support/worksheet_samples.h"

namespace fs = std::filesystem;

namespace {

// How long a test waits for the other instance of a two-instance test: an
// instance started under the sanitizers on a loaded machine takes its time.
constexpr int kInstanceDeadlineMs = 180000;

std::string shell(const std::string& program, const std::vector<std::string>& args, const fs::path& scratch,
                  int* status = nullptr) {
    const tool_run r = run_tool(program, args, scratch);
    if (status) *status = r.status;
    return r.out;
}

// The problem and small-problem numbers ("id:seq") of a worksheet's
// question frames, in order.
std::vector<std::string> question_keys(const std::string& text) {
    PrintHeaderSet set;
    CollectDocumentFrames(set, text);
    std::vector<std::string> keys;
    for (const ProcessXML& f : set.frames)
        if (f.kind == 2) keys.push_back(std::to_string(f.mondaiId) + ":" + std::to_string(f.seq));
    return keys;
}

struct FileCommands : ::testing::Test {
    scratch_folder out{"file_commands_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
    std::unique_ptr<started> s;
    std::vector<fs::path> instances;
    std::string save_to;
    std::function<bool(QPrinter&, int)> choose_printer;

    void SetUp() override {
        StartInstanceHook() = [this](const fs::path& p, std::string&) {
            instances.push_back(p);
            return 0;
        };
        FileDialogHooks().save_file = [this](const std::string&, const std::string&) { return save_to; };
        PrintDialogHooks().choose = [this](QPrinter& p, int pages) { return choose_printer ? choose_printer(p, pages) : false; };
    }
    void TearDown() override {
        if (s) s->app.ExitInstance();
        s.reset();
        StartInstanceHook() = {};
        FileDialogHooks() = {};
        PrintDialogHooks() = {};
    }
    // The statement catalogue of the build's program folder.
    void start() { start_program(s); }
    CMainFrame& frame() { return s->frame(); }
    DummyView& view() { return s->view(); }
    file_commands& files() { return frame().files(); }
    CSearchMain& pane() { return *qobject_cast<CSearchMain*>(frame().search_window()); }
    fs::path database() { return s->user.data_root() / "Data" / "varnoSystem.db"; }

    // The sample book installed, 中学 and its first book ticked, the first
    // chapter's first two problems issued and the print view built.
    void issue_two() {
        const std::string why = issue_sample_problems(frame(), s->user.data_root(), out.root, 2);
        ASSERT_TRUE(why.empty()) << why;
    }
    // A saved package unpacked into a folder, its archive checked first.
    void unpack_package(const fs::path& package, const fs::path& into) {
        int status = -1;
        shell("/usr/bin/unzip", {"-tq", package.string()}, out.root, &status);
        EXPECT_EQ(status, 0);
        std::string msg;
        zip_extract_options limits = PackageExtractOptions();
        fs::create_directories(into);
        ASSERT_GE(zip_extract_all(package, into, msg, {}, limits), 0) << msg;
    }
    // Saves as the path; 1 when written.
    int save_as(const fs::path& path) {
        save_to = path.string();
        return files().SaveWorksheetAs();
    }
    // The sample book installed into this start's user, nothing ticked.
    void install_sample_book() {
        sql_close_idle_connections();
        int status = -1;
        shell((kProgramFolder / "install-book").string(),
              {"--data-root", s->user.data_root().string(), (kProgramFolder / "data" / "01000001.vnpkg").string()},
              out.root, &status);
        ASSERT_EQ(status, 0);
    }
    std::string history_kinds() {
        sql_close_idle_connections();
        return shell("/usr/bin/sqlite3", {database().string(), "SELECT IssueKind || ':' || count(*) FROM "
                                                               "MakeQuestHistory GROUP BY IssueKind"},
                     out.root);
    }
};

}  // namespace

// A worksheet printed as questions only, or answers only, is saved with
// every sheet: each problem and small problem keeps its answer and
// explanation frames in the package.
TEST_F(FileCommands, EveryOrderIsSavedWithItsAnswersAndExplanations) {
    start();
    issue_two();
    for (const int32_t order : {MONDAIONLY, KAITOONLY, MONDAITHENKAITO}) {
        varno_style& style = view().document_style();
        style.show_mondai = style.show_kotae = style.show_kaisetsu = 1;
        style.order = order;
        view().RebuildPrint("", "", 2, style);
        const std::string shown = *view().document_text();
        const fs::path package = out.root / ("order" + std::to_string(order) + ".vnus");
        ASSERT_EQ(save_as(package), 1) << order;
        EXPECT_EQ(*view().document_text(), shown) << order;
        std::string msg, text;
        const fs::path x = out.root / ("x" + std::to_string(order));
        fs::create_directories(x);
        zip_extract_options limits = PackageExtractOptions();
        ASSERT_GE(zip_extract_all(package, x, msg, {}, limits), 0) << msg;
        ASSERT_EQ(read_scrambled_text(x / "vnxml" / "vnxml.vnus", text), 0);
        for (const char* type : {"kotae", "kaito"}) {
            for (const char* problem : {"01000011", "01000012"})
                EXPECT_NE(text.find(std::string("type=\"") + type + "\" mondai-id=\"" + problem + "\""), std::string::npos)
                    << order << " " << type << " " << problem;
            for (const char* seq : {"1", "2"})
                EXPECT_NE(text.find(std::string("mondai-id=\"01000012\" space-before=\"16.5pt\" show=\"1\" seq=\"") + seq),
                          std::string::npos) << order << " " << seq;
        }
    }
}

TEST_F(FileCommands, SaveAsWritesTheSaveFormTheBackupFollowsAndTheScreenStays) {
    start();
    issue_two();
    varno_style& style = view().document_style();
    style.show_kaisetsu = 0;
    style.order = ALTERNATE;
    view().RebuildPrint("", "", 2, style);
    const std::string shown = *view().document_text();
    const fs::path package = out.root / "Test.VNUS";
    ASSERT_EQ(save_as(package), 1) << (s->rec.messages.empty() ? "" : s->rec.messages.back().text);
    EXPECT_EQ(*view().document_text(), shown);
    EXPECT_EQ(view().document_style().order, ALTERNATE);
    EXPECT_EQ(view().document_style().show_kaisetsu, 0);
    int status = -1;
    shell("/usr/bin/unzip", {"-tq", package.string()}, out.root, &status);
    EXPECT_EQ(status, 0);
    // The package holds the save form: all three sheets, MONDAITHENKAITO.
    std::string msg;
    zip_extract_options limits = PackageExtractOptions();
    fs::create_directories(out.root / "x");
    ASSERT_GE(zip_extract_all(package, out.root / "x", msg, {}, limits), 0) << msg;
    varno_style saved;
    save_text_read read;
    ASSERT_TRUE(read_save_text(out.root / "x" / "vnxml" / "other.vnus", saved, false, 0, read, msg)) << msg;
    EXPECT_EQ(saved.order, MONDAITHENKAITO);
    EXPECT_EQ(saved.show_mondai + saved.show_kotae + saved.show_kaisetsu, 3);
    // The document with every sheet, and the alternate order's answers and
    // explanations as the second text.
    std::string master, second;
    ASSERT_EQ(read_scrambled_text(out.root / "x" / "vnxml" / "vnxmlmaster.vnus", master), 0);
    ASSERT_EQ(read_scrambled_text(out.root / "x" / "vnxml" / "vnxml.vnus", second), 0);
    EXPECT_NE(master.find("type=\"mondai\""), std::string::npos);
    EXPECT_EQ(second.find("type=\"mondai\""), std::string::npos);
    EXPECT_NE(second.find("type=\"kotae\" mondai-id=\"01000011\""), std::string::npos);
    EXPECT_NE(second.find("type=\"kaito\" mondai-id=\"01000012\""), std::string::npos);
    // The backup after the interval, gone with the next save; the package stays.
    const fs::path backup = out.root / ".Test.vnbk";
    EXPECT_FALSE(fs::exists(backup));
    files().BackupTick();
    EXPECT_TRUE(fs::exists(backup));
    frame().commands().execute(CMD_FILE_SAVE);
    EXPECT_FALSE(fs::exists(backup));
    EXPECT_TRUE(fs::exists(package));
    EXPECT_EQ(history_kinds(), "2:2\n");
    // A title too long for the work folder's backup.
    const std::string title(240, 'a');
    s->rec.clear();
    EXPECT_EQ(save_as(out.root / (title + ".vnus")), 0);
    ASSERT_EQ(s->rec.numbers(), std::vector<int>{246});
    EXPECT_NE(s->rec.messages[0].text.find(title + "（240文字）"), std::string::npos);
    std::error_code ec;
    EXPECT_FALSE(fs::exists(out.root / (title + ".vnus"), ec));
}

TEST_F(FileCommands, OpenHereThenInAnotherInstanceAndTheRefusals) {
    const fs::path package = out.root / "a.vnus", copy = out.root / "b.vnus";
    start();
    issue_two();
    ASSERT_EQ(save_as(package), 1);
    s->app.ExitInstance();
    s.reset();
    fs::copy_file(package, copy);
    std::ofstream(out.root / "bad.vnus", std::ios::binary) << "PK\x03\x04 not an archive";

    start();
    // A missing file, a damaged one: this instance keeps its worksheet.
    files().OpenWorksheet(out.root / "missing.vnus");
    files().OpenWorksheet(out.root / "bad.vnus");
    EXPECT_EQ(s->rec.numbers().front(), 78);
    ASSERT_EQ(s->rec.messages.size(), 2u);
    EXPECT_EQ(s->rec.numbers()[1], 249);
    // The damaged package's message shows its number and what the reader found.
    EXPECT_EQ(s->rec.messages[1].text, std::string(message_text(249)) + "\n" + std::string(kSaveTextUnreadable));
    EXPECT_FALSE(files().holds_worksheet());
    // A package another program holds.
    {
        file_lock held;
        std::string msg;
        ASSERT_EQ(HoldPackage(held, copy, msg), 0) << msg;
        s->rec.clear();
        files().OpenWorksheet(copy);
        ASSERT_EQ(s->rec.messages.size(), 1u);
        EXPECT_EQ(s->rec.messages[0].text, message_text(87));
    }
    // The command line's paths: the first here, in print editing and the
    // recent files; the second in an instance of its own.
    s->rec.clear();
    files().OpenWorksheetFiles(SplitCommandLinePaths({"\"" + package.string() + "\"", copy.string()}));
    EXPECT_EQ(view().work_mode, WORK_MODE_PRINT_EDIT);
    // Print editing over the whole width, the search column hidden.
    EXPECT_EQ(view().full_width, 1);
    EXPECT_EQ(frame().splitter()->column_count(), 1);
    ASSERT_TRUE(view().document_text());
    EXPECT_NE(view().document_text()->find("mondai-id=\"01000011\""), std::string::npos);
    EXPECT_EQ(ucs2_to_utf8(files().document().m_packagePath), package.string());
    ASSERT_FALSE(frame().session().settings.history.empty());
    EXPECT_EQ(frame().session().settings.history[0].path, package.string());
    EXPECT_EQ(instances, std::vector<fs::path>{copy});
    const std::string text = *view().document_text();
    files().OpenWorksheet(copy);
    EXPECT_EQ(instances.size(), 2u);
    EXPECT_EQ(*view().document_text(), text);
}

TEST_F(FileCommands, APathSentByAnotherProgramOpensHere) {
    const fs::path package = out.root / "sent.vnus";
    start();
    issue_two();
    ASSERT_EQ(save_as(package), 1);
    s->app.ExitInstance();
    s.reset();
    start();
    // Refused: no package, a folder, a relative path.
    for (const std::string& r : {std::string("OPEN ") + (out.root / "x.txt").string(), std::string("OPEN sent.vnus"),
                                 std::string("HELLO")})
        EXPECT_EQ(files().OnInstanceRequest(r), kSentPathRefused) << r;
    EXPECT_FALSE(files().holds_worksheet());
    // The font tables are read again before a sent worksheet opens.
    fcmini_ctx& ctx = frame().context();
    ctx.jfont_list.clear();
    ctx.lfont_list.clear();
    ctx.jfont_count = ctx.lfont_count = 0;
    // Sent over the endpoint by another process of the user and answered there.
    const fs::path folder = frame().session().runtime_folder;
    const pid_t child = ::fork();
    if (child == 0) {
        std::string answer, msg;
        const std::string request = std::string("OPEN ") + package.string() + std::string("\0rest", 5);
        const int r = send_instance_request(folder, int(::getppid()), request, answer, msg, kInstanceDeadlineMs);
        ::_exit(r == 0 && answer == kSentPathOpened ? 0 : 1);
    }
    int status = -1;
    QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) != 0; }, kInstanceDeadlineMs);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(view().work_mode, WORK_MODE_PRINT_EDIT);
    EXPECT_EQ(ucs2_to_utf8(files().document().m_packagePath), package.string());
    EXPECT_GT(ctx.jfont_count, 0);
    EXPECT_EQ(ctx.jfont_count, int32_t(ctx.jfont_list.size()));
}

// A path sent while the worksheet shown has unsaved changes asks M0098
// first, with the close question's meaning: Cancel keeps the worksheet and
// refuses, No gives the changes up, Yes saves them; both then open it.
TEST_F(FileCommands, APathSentOverAModifiedWorksheetAsksFirst) {
    const fs::path a = out.root / "a.vnus", b = out.root / "b.vnus";
    start();
    issue_two();
    ASSERT_EQ(save_as(b), 1);
    s->app.ExitInstance();
    s.reset();
    start();
    ASSERT_TRUE(issue_sample_problems(frame(), s->user.data_root(), out.root, 1).empty());
    ASSERT_EQ(save_as(a), 1);
    struct step {
        int answer;
        fs::path sent;
        const char* reply;
        fs::path shown;  // the worksheet afterwards
        std::string history;
    };
    const step steps[] = {
        {ANSWER_CANCEL, b, kSentPathRefused, a, ""},
        {ANSWER_NO, b, kSentPathOpened, b, ""},
        {ANSWER_YES, a, kSentPathOpened, a, "2:2\n"},  // b saved, its two problems issued
    };
    for (const step& st : steps) {
        frame().edit().flags().modified = 1;
        const std::string before = *view().document_text();
        s->rec.clear();
        s->rec.script({st.answer});
        EXPECT_EQ(files().OnInstanceRequest("OPEN " + st.sent.string()), st.reply) << st.answer;
        EXPECT_EQ(s->rec.numbers(), std::vector<int>{98}) << st.answer << " " << (s->rec.messages.empty() ? "" : s->rec.messages.back().text);
        EXPECT_EQ(ucs2_to_utf8(files().document().m_packagePath), st.shown.string()) << st.answer;
        EXPECT_EQ(files().worksheet_modified(), st.answer == ANSWER_CANCEL) << st.answer;
        EXPECT_EQ(*view().document_text() == before, st.answer == ANSWER_CANCEL) << st.answer;
        EXPECT_EQ(history_kinds(), st.history) << st.answer;
    }
}

// The second instance of the two-instance exit test below, run as a
// process of its own: this test program started again with this test
// alone, in the first instance's user environment. Started otherwise it
// skips. It opens its worksheet as a started instance does, changes it,
// serves requests until its window closes and reports the messages it
// showed, its worksheet and whether it closed.
TEST(SecondInstance, ServesRequestsUntilItsWindowCloses) {
    const char* report = std::getenv("VARNO_TEST_SECOND_REPORT");
    const char* sheet = std::getenv("VARNO_TEST_SECOND_SHEET");
    if (!report || !*report || !sheet || !*sheet) GTEST_SKIP() << "started by the two-instance exit test only";
    widgets_test_app();
    recording_answerer rec;  // Yes to the save question
    CmarloApp app{{sheet}};
    app.session.program_folder = kProgramFolder;
    app.hooks.choose_school_level = [] { return std::string("高校"); };
    app.hooks.offer_installation = [](const std::vector<fs::path>&) {};
    ASSERT_EQ(app.InitInstance(), 1);
    set_program_folder(kProgramFolder);
    set_sql_settings({});
    CMainFrame& f = *app.frame();
    f.edit().flags().modified = 1;
    // Until the first instance's exit request closes the window, however
    // long a loaded machine takes to send it.
    QTest::qWaitFor([&] { return !f.isVisible(); }, kInstanceDeadlineMs);
    std::ofstream out(report);
    for (int n : rec.numbers()) out << n << ' ';
    out << ucs2_to_utf8(f.files().document().m_packagePath) << (f.isVisible() ? " open" : " closed") << '\n';
    app.ExitInstance();
}

// Ctrl+Q in one of two instances of the user: each asks about its own
// unsaved worksheet and both end.
TEST_F(FileCommands, CtrlQEndsBothInstancesEachAskingAboutItsOwnWorksheet) {
    const fs::path a = out.root / "a.vnus", b = out.root / "b.vnus", report = out.root / "second.txt";
    start();
    issue_two();
    ASSERT_EQ(save_as(a), 1);
    fs::copy_file(a, b);
    s->user.set("VARNO_TEST_SECOND_REPORT", report.string());
    s->user.set("VARNO_TEST_SECOND_SHEET", b.string());
    child_process second;
    std::string msg;
    ASSERT_EQ(second.start(running_program_path(), {"--gtest_filter=SecondInstance.*"}, msg), 0) << msg;
    const fs::path folder = frame().session().runtime_folder;
    QTest::qWaitFor([&] { return list_running_instances(folder).size() >= 2; }, kInstanceDeadlineMs);
    ASSERT_EQ(list_running_instances(folder).size(), 2u);

    frame().edit().flags().modified = 1;
    s->rec.clear();
    s->rec.script({ANSWER_NO});
    QApplication::setActiveWindow(&frame());
    QTest::keyClick(&frame(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(s->rec.numbers(), std::vector<int>{98});
    EXPECT_FALSE(frame().isVisible());
    int code = -1;
    QTest::qWaitFor([&] { return second.poll(code) != 0; }, kInstanceDeadlineMs);
    if (second.running()) second.cancel();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(read_whole(report), "98 " + b.string() + " closed\n");
    // Only the second instance saved (Yes): its worksheet's two problems.
    EXPECT_EQ(history_kinds(), "2:2\n");
}

TEST_F(FileCommands, PdfExportAndItsRefusals) {
    start();
    issue_two();
    const fs::path pdf = out.root / "sheet.pdf";
    save_to = pdf.string();
    frame().commands().execute(CMD_FILE_EXPORT_PDF);
    ASSERT_TRUE(fs::exists(pdf)) << (s->rec.messages.empty() ? "" : s->rec.messages.back().text);
    int status = -1;
    shell("/usr/bin/qpdf", {"--check", pdf.string()}, out.root, &status);
    EXPECT_EQ(status, 0);
    const std::string fonts = shell("/usr/bin/pdffonts", {pdf.string()}, out.root);
    EXPECT_NE(fonts.find("+"), std::string::npos) << fonts;  // subset names "ABCDEF+…"
    const std::string text = shell("/usr/bin/pdftotext", {pdf.string(), "-"}, out.root);
    EXPECT_NE(text.find("数直線"), std::string::npos) << text.substr(0, 400);
    EXPECT_EQ(history_kinds(), "3:2\n");
    // An unwritable target, and the problem view.
    s->rec.clear();
    save_to = "/proc/varno-no/sheet.pdf";
    EXPECT_EQ(files().ExportPdf(), 0);
    frame().session().settings.CurrentView = 1;
    EXPECT_EQ(files().ExportPdf(), 0);
    EXPECT_EQ(s->rec.numbers(), (std::vector<int>{366, 70}));
}

// With 答表示 and 解説表示 off the view and the printer hide the answer and
// explanation frames: so does the PDF.
TEST_F(FileCommands, PdfExportLeavesOutTheFramesTheViewHides) {
    start();
    issue_two();
    rebuild_problems_then_answers(view());
    const fs::path shown = out.root / "shown.pdf", hidden = out.root / "hidden.pdf";
    save_to = shown.string();
    ASSERT_EQ(files().ExportPdf(), 1) << (s->rec.messages.empty() ? "" : s->rec.messages.back().text);
    // The text without the blanks and line ends pdftotext puts in.
    auto text_of = [&](const fs::path& pdf) {
        std::string t = shell("/usr/bin/pdftotext", {pdf.string(), "-"}, out.root), out_text;
        for (char c : t)
            if (c != ' ' && c != '\n') out_text += c;
        return out_text;
    };
    const std::string all = text_of(shown);
    ASSERT_NE(all.find("A－２，B＋１．５"), std::string::npos) << all;
    ASSERT_NE(all.find("絶対値は数直線上で原点からの距離である。"), std::string::npos) << all;
    ASSERT_NE(all.find("答・解説"), std::string::npos) << all;
    view().OnToggleAnswer();
    view().OnToggleExplanation();
    ASSERT_TRUE(view().m_bAnswersHidden && view().m_bExplanationsHidden);
    save_to = hidden.string();
    ASSERT_EQ(files().ExportPdf(), 1) << (s->rec.messages.empty() ? "" : s->rec.messages.back().text);
    const std::string questions = text_of(hidden);
    EXPECT_NE(questions.find("次の数の絶対値を答えなさい。"), std::string::npos) << questions;
    EXPECT_EQ(questions.find("A－２，B＋１．５"), std::string::npos) << questions;
    EXPECT_EQ(questions.find("絶対値は数直線上で原点からの距離"), std::string::npos) << questions;
    EXPECT_EQ(questions.find("答・解説"), std::string::npos) << questions;
}

// The answer sheet shown in display state 3 whose print was changed after
// it: printing and the PDF ask M0285 first; Cancel stops them, OK goes on
// and stamps the sheet.
TEST_F(FileCommands, AnAnswerSheetOlderThanItsPrintIsAskedAboutBeforePrintingOrExport) {
    start();
    issue_two();
    PrintTable& table = *view().host().prints;
    ASSERT_GT(table.count, 0);
    PrintRecord& print = table.records[0];
    print.answer_update_date = 1000;
    print.question_update_date = 2000;
    frame().session().settings.CurrentView = 3;
    save_to = (out.root / "sheet.pdf").string();
    int offered = 0;
    choose_printer = [&](QPrinter&, int) { return ++offered, false; };
    s->rec.clear();
    s->rec.script({ANSWER_CANCEL, ANSWER_CANCEL});
    EXPECT_EQ(files().ExportPdf(), 0);
    EXPECT_EQ(frame().printing().PrintWorksheet(), 0);
    EXPECT_EQ(s->rec.numbers(), (std::vector<int>{285, 285}));
    EXPECT_EQ(offered, 0);
    EXPECT_FALSE(fs::exists(out.root / "sheet.pdf"));
    EXPECT_EQ(print.answer_update_date, 1000);
    s->rec.clear();
    s->rec.script({ANSWER_OK});
    EXPECT_EQ(files().ExportPdf(), 1) << testing::PrintToString(s->rec.numbers());
    EXPECT_EQ(s->rec.numbers(), std::vector<int>{285});
    EXPECT_GE(print.answer_update_date, print.question_update_date);
    EXPECT_TRUE(fs::exists(out.root / "sheet.pdf"));
    // The sheet now as new as its print: no question; the printer is preset
    // with the answer sheet's own paper.
    print.print_style.paper_size = u"A3";
    print.print_style.orientation = 2;
    choose_printer = [&](QPrinter& p, int) {
        ++offered;
        EXPECT_EQ(p.pageLayout().pageSize().id(), QPageSize::A3);
        EXPECT_EQ(p.pageLayout().orientation(), QPageLayout::Landscape);
        return false;
    };
    s->rec.clear();
    EXPECT_EQ(frame().printing().PrintWorksheet(), 0);
    EXPECT_TRUE(s->rec.numbers().empty()) << testing::PrintToString(s->rec.numbers());
    EXPECT_EQ(offered, 1);
}

TEST_F(FileCommands, PrintingToAPdfPrinter) {
    start();
    issue_two();
    // Seven pages of the two-column sample, JIS B4 landscape.
    varno_style& style = view().document_style();
    style.paper_size = u"B4";
    style.orientation = 2;
    int n = 8;
    for (; n < 200; n += 8) {
        ASSERT_EQ(view().StoreDocument(worksheet_text(two_column_blocks(n, false))), 0)
            << (s->rec.messages.empty() ? "" : s->rec.messages.back().text) << view().compose_message;
        view().RefreshView();
        if (view().page_count() >= 7) break;
    }
    ASSERT_GE(view().page_count(), 7);
    // The stored sample stands for the issued problems' worksheet: a paint
    // does not build it again from them.
    for (Mondai& m : view().problems().entries) m.doc_value_a = m.print_position;
    view().m_bRebuildNeeded = 0;
    const fs::path pdf = out.root / "printed.pdf";
    int offered = 0;
    choose_printer = [&](QPrinter& p, int pages) {
        offered = pages;
        EXPECT_EQ(p.pageLayout().pageSize().id(), QPageSize::JisB4);
        EXPECT_EQ(p.pageLayout().orientation(), QPageLayout::Landscape);
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(pdf.string()));
        p.setResolution(600);
        p.setPrintRange(QPrinter::PageRange);
        p.setFromTo(3, 5);
        return true;
    };
    frame().commands().execute(CMD_MODE_PRINT);
    EXPECT_EQ(offered, 7) << (s->rec.messages.empty() ? "" : s->rec.messages.back().text);
    EXPECT_EQ(frame().printing().drawn, (std::vector<int>{3, 4, 5}));
    const std::string info = shell("/usr/bin/pdfinfo", {pdf.string()}, out.root);
    EXPECT_NE(info.find("Pages:           3\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size:       1032 x 729 pts"), std::string::npos) << info;  // JIS B4 landscape
    EXPECT_EQ(history_kinds(), "1:2\n");
    // The printed page against the view's drawing: about the same ink.
    shell("/usr/bin/pdftoppm", {"-r", "96", "-f", "1", "-l", "1", "-gray", pdf.string(), (out.root / "p").string()},
          out.root);
    const QImage printed(QString::fromStdString((out.root / "p-1.pgm").string()));
    ASSERT_FALSE(printed.isNull());
    const gdi_bitmap* shown = view().page_bitmap(3);
    ASSERT_TRUE(shown);
    auto ink = [](const QImage& img) {
        int64_t dark = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) dark += qGray(img.pixel(x, y)) < 128;
        return dark;
    };
    const int64_t a = ink(printed), b = ink(gdi_qt_image(*shown));
    EXPECT_GT(a, 0);
    EXPECT_NEAR(double(a), double(b), 0.25 * double(b)) << a << " " << b;
    // An output that cannot be written: told, and no history row.
    choose_printer = [&](QPrinter& p, int) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName("/proc/varno-no/printed.pdf");
        return true;
    };
    s->rec.clear();
    frame().commands().execute(CMD_FILE_PRINT);
    ASSERT_EQ(s->rec.messages.size(), 1u);
    EXPECT_EQ(s->rec.messages[0].text, kPrintFailedText);
    EXPECT_EQ(history_kinds(), "1:2\n");
    // The problem view prints nothing.
    s->rec.clear();
    frame().session().settings.CurrentView = 1;
    EXPECT_EQ(frame().printing().PrintWorksheet(), 0);
    EXPECT_EQ(s->rec.numbers(), std::vector<int>{15});
}

TEST_F(FileCommands, PrintEveryProblemInOneJob) {
    start();
    issue_two();
    const fs::path pdf = out.root / "all.pdf";
    choose_printer = [&](QPrinter& p, int pages) {
        EXPECT_EQ(pages, 0);
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(pdf.string()));
        return true;
    };
    s->rec.script({ANSWER_YES});
    EXPECT_EQ(frame().printing().PrintAllProblems(), 1) << testing::PrintToString(s->rec.numbers());
    std::set<int> problems;
    for (int d : frame().printing().drawn) problems.insert(d / 1000);
    EXPECT_GE(problems.size(), 2u);
    const std::string text = shell("/usr/bin/pdftotext", {pdf.string(), "-"}, out.root);
    EXPECT_NE(text.find("(1)"), std::string::npos) << text.substr(0, 300);
    EXPECT_TRUE(history_kinds().empty());
}

TEST_F(FileCommands, DocxWithTheTestConverter) {
    start();
    issue_two();
    view().document_style().order = ALTERNATE;
    // The converter beside the program, told in the shared settings.
    const fs::path program = out.root / "program";
    const fs::path converter = DocxConverterPath(program);
    fs::create_directories(converter.parent_path());
    std::ofstream(converter) << "#!/bin/sh\n"
                                "here=$(dirname \"$0\")\n"
                                "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$here/args\"\n"
                                "src=${1#/src:}\n"
                                "cp -r \"$src/vnxml\" \"$here/tree\"\n"
                                "echo docx > \"${2#/dst:}\"\n"
                                "exit $(cat \"$here/code\" 2>/dev/null || echo 0)\n";
    ::chmod(converter.c_str(), 0755);
    const fs::path saved_program = frame().session().program_folder;
    frame().session().program_folder = program;
    EXPECT_FALSE(frame().commands().query(CMD_FILE_EXPORT_DOCX).enabled);
    std::string msg;
    ASSERT_EQ(write_shared_setting(kDocxConverterKey, "1.2.2", msg), 0) << msg;
    EXPECT_TRUE(frame().commands().query(CMD_FILE_EXPORT_DOCX).enabled);
    const fs::path docx = out.root / "sheet.docx";
    save_to = docx.string();
    // The export runs after the event that asked for it.
    frame().commands().execute(CMD_FILE_EXPORT_DOCX);
    QApplication::processEvents();
    const fs::path work = process_work_folder(frame().session().work_root);
    EXPECT_EQ(read_whole(converter.parent_path() / "args"),
              "/src:" + work.string() + "\n/dst:" + docx.string() + "\n/collabo\n");
    EXPECT_TRUE(fs::exists(docx));
    EXPECT_FALSE(fs::exists(work / "vnxml"));
    varno_style handed;
    save_text_read read;
    ASSERT_TRUE(read_save_text(converter.parent_path() / "tree" / "other.vnus", handed, false, 0, read, msg)) << msg;
    EXPECT_EQ(handed.order, ALTERNATE);
    EXPECT_EQ(view().document_style().order, ALTERNATE);
    EXPECT_EQ(history_kinds(), "4:2\n");
    // A converter that fails: a message and no history row.
    std::ofstream(converter.parent_path() / "code") << 5;
    fs::remove_all(converter.parent_path() / "tree");
    s->rec.clear();
    frame().commands().execute(CMD_FILE_EXPORT_DOCX);
    QApplication::processEvents();
    ASSERT_EQ(s->rec.messages.size(), 1u);
    EXPECT_NE(s->rec.messages[0].text.find("5"), std::string::npos);
    EXPECT_EQ(history_kinds(), "4:2\n");
    frame().session().program_folder = saved_program;
}

namespace {

// Runs f in a child process while this one serves its window; the child's
// exit code.
int while_serving(const std::function<int()>& f) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(f());
    int status = -1;
    QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) != 0; }, kInstanceDeadlineMs);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

}  // namespace

TEST_F(FileCommands, AnOversizedFrameAndAPeerOfAnotherUserAreRefused) {
    const fs::path package = out.root / "sent.vnus";
    std::ofstream(package) << "PK";
    start();
    const fs::path folder = frame().session().runtime_folder;
    const fs::path socket = folder / (std::to_string(::getpid()) + ".sock");
    const int parent = int(::getpid());
    // More than 4 KiB: no answer, nothing opened.
    EXPECT_EQ(while_serving([&] {
                  std::string answer, msg;
                  const std::string request = "OPEN " + package.string() + std::string(5000, 'x');
                  return send_instance_request(folder, parent, request, answer, msg, 5000) == 0 ? 1 : 0;
              }),
              0);
    EXPECT_FALSE(files().holds_worksheet());
    if (::getuid() != 0) GTEST_SKIP() << "another user needs root to be had";
    // Another user that can reach the socket is refused by its user id.
    ::chmod(folder.c_str(), 0711);
    ::chmod(socket.c_str(), 0666);
    EXPECT_EQ(while_serving([&] {
                  if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 2;
                  std::string answer, msg;
                  const int r = send_instance_request(folder, parent, "OPEN " + package.string(), answer, msg, 5000);
                  return r == 0 && answer == kSentPathOpened ? 1 : 0;
              }),
              0);
    // Nor does its exit request end this instance.
    EXPECT_EQ(while_serving([&] {
                  if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 2;
                  std::string answer, msg;
                  return send_instance_request(folder, parent, kExitRequest, answer, msg, 5000) == 0 ? 1 : 0;
              }),
              0);
    QTest::qWait(20);
    EXPECT_TRUE(frame().isVisible());
    ::chmod(folder.c_str(), 0700);
    EXPECT_FALSE(files().holds_worksheet());
}

// Every small problem of the issued worksheet comes back when the saved
// package is opened again, on screen, in the worksheet tree and in every
// later rebuild from the opened worksheet's problems.
TEST_F(FileCommands, AReopenedWorksheetKeepsEverySmallProblem) {
    const fs::path package = out.root / "small.vnus";
    const auto questions = question_keys;
    auto tree_text = [&] {
        std::string t;
        QTreeWidget* tree = pane().quest_page()->problem_page()->tree();
        for (QTreeWidgetItemIterator it(tree); *it; ++it) t += (*it)->text(0).toStdString() + "\n";
        return t;
    };
    start();
    issue_two();
    const std::vector<std::string> issued = questions(*view().document_text());
    // The second problem holds two small problems.
    ASSERT_EQ(std::count_if(issued.begin(), issued.end(), [](const std::string& k) { return k.back() != '0'; }), 2);
    const std::string tree_before = tree_text();
    ASSERT_EQ(save_as(package), 1);
    s->app.ExitInstance();
    s.reset();

    start();
    // The book installed, nothing searched yet.
    ASSERT_NO_FATAL_FAILURE(install_sample_book());
    ASSERT_TRUE(files().OpenWorksheet(package));
    ASSERT_TRUE(view().document_text());
    EXPECT_EQ(questions(*view().document_text()), issued);
    // The window's title names the opened worksheet beside the program's own
    // title.
    EXPECT_TRUE(frame().windowTitle().endsWith("[*] - VARNO Ver.2.1.1")) << frame().windowTitle().toStdString();
    // The tree holds the prints, problems and small problems it held, named
    // as they were before any search has read the book.
    auto lines = [](const std::string& t) { return std::count(t.begin(), t.end(), '\n'); };
    EXPECT_EQ(tree_text(), tree_before);
    // Built again from the opened worksheet's problems, as a change of the
    // print style does.
    view().RebuildPrint("", "", 2, view().document_style());
    ASSERT_TRUE(view().document_text());
    EXPECT_EQ(questions(*view().document_text()), issued) << *view().document_text();
    EXPECT_EQ(lines(tree_text()), lines(tree_before)) << tree_text();
}

// The sample book's number line (problem 1) is a figure part: its figure
// document, picture and text go into the package and come back with it, so
// the worksheet saves and reopens with its figure.
TEST_F(FileCommands, AWorksheetWithTheNumberLineSavesAndReopensWithItsFigure) {
    const fs::path package = out.root / "figure.vnus";
    auto part_files = [](const fs::path& root) {
        std::map<std::string, std::string> found;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->path().stem() == "frm001" && it->path().parent_path().filename().string().starts_with("01000011"))
                found[it->path().extension().string()] = read_whole(it->path());
        return found;
    };
    start();
    const std::string why = issue_sample_problems(frame(), s->user.data_root(), out.root, 1);
    ASSERT_TRUE(why.empty()) << why;
    ASSERT_NE(view().document_text()->find("<dobj id=\"01000011_frm001\""), std::string::npos);
    const auto issued = part_files(process_work_folder(frame().session().work_root));
    ASSERT_EQ(issued.size(), 3u);
    s->rec.clear();
    ASSERT_EQ(save_as(package), 1) << testing::PrintToString(s->rec.numbers());
    EXPECT_TRUE(s->rec.numbers().empty()) << testing::PrintToString(s->rec.numbers());
    unpack_package(package, out.root / "x");
    EXPECT_EQ(part_files(out.root / "x"), issued);
    s->app.ExitInstance();
    s.reset();

    start();
    ASSERT_TRUE(files().OpenWorksheet(package));
    ASSERT_TRUE(view().document_text());
    EXPECT_NE(view().document_text()->find("<dobj id=\"01000011_frm001\""), std::string::npos);
    EXPECT_EQ(part_files(process_work_folder(frame().session().work_root)), issued);
    // Saved again from the opened worksheet.
    s->rec.clear();
    EXPECT_EQ(save_as(out.root / "again.vnus"), 1) << testing::PrintToString(s->rec.numbers());
}

// The sample book's equation (problem 30, the third chapter's second) is a
// formula part: its part file goes into the package with its picture.
TEST_F(FileCommands, AWorksheetWithTheSampleFormulaSaves) {
    start();
    const std::string why = issue_sample_problems(frame(), s->user.data_root(), out.root, 2, true, 2);
    ASSERT_TRUE(why.empty()) << why;
    ASSERT_NE(view().document_text()->find("<mobj id=\"01000030_frm001\""), std::string::npos);
    const fs::path package = out.root / "formula.vnus";
    s->rec.clear();
    ASSERT_EQ(save_as(package), 1) << testing::PrintToString(s->rec.numbers());
    EXPECT_TRUE(s->rec.numbers().empty()) << testing::PrintToString(s->rec.numbers());
    unpack_package(package, out.root / "x");
    int found = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(out.root / "x", ec); it != fs::recursive_directory_iterator();
         it.increment(ec))
        found += it->path().filename() == "frm001.zqe" &&
                 it->path().parent_path().filename().string().starts_with("01000030");
    EXPECT_EQ(found, 1);
}

// Issuing problems from problem selection on the worksheet the started
// program shows is one step of the undo history: Undo gives that worksheet
// back, Redo the issued problems again, and both show on the bars' buttons.
TEST_F(FileCommands, IssuingIsOneUndoStep) {
    start();
    frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    view().repaint();
    QCoreApplication::processEvents();
    frame().update_command_states();
    EXPECT_FALSE(frame().action(CMD_EDIT_UNDO)->isEnabled());
    const std::string why = issue_sample_problems(frame(), s->user.data_root(), out.root, 2, false);
    ASSERT_TRUE(why.empty()) << why;
    frame().update_command_states();
    ASSERT_TRUE(frame().action(CMD_EDIT_UNDO)->isEnabled());
    ASSERT_TRUE(frame().commands().execute(CMD_EDIT_UNDO));
    view().repaint();
    QCoreApplication::processEvents();
    ASSERT_TRUE(view().document_text());
    EXPECT_EQ(view().document_text()->find("mondai-id=\"01000011\""), std::string::npos) << *view().document_text();
    frame().update_command_states();
    ASSERT_TRUE(frame().action(CMD_EDIT_REDO)->isEnabled());
    ASSERT_TRUE(frame().commands().execute(CMD_EDIT_REDO));
    EXPECT_NE(view().document_text()->find("mondai-id=\"01000011\""), std::string::npos);
}

// In print editing, with the search beside the worksheet, a further issue is
// one undo step too: Undo takes the added problem away and keeps the others.
TEST_F(FileCommands, IssuingInPrintEditingIsOneUndoStep) {
    start();
    issue_two();
    const std::string two = *view().document_text();
    QTreeWidgetItem* root = pane().quest_page()->result_page()->tree()->topLevelItem(0);
    ASSERT_TRUE(root && root->childCount() >= 3);
    root->child(2)->setCheckState(0, Qt::Checked);
    pane().OnIssue();
    view().repaint();
    QCoreApplication::processEvents();
    const std::string three = *view().document_text();
    ASSERT_NE(three, two);
    frame().update_command_states();
    ASSERT_TRUE(frame().action(CMD_EDIT_UNDO)->isEnabled());
    ASSERT_TRUE(frame().commands().execute(CMD_EDIT_UNDO));
    view().repaint();
    QCoreApplication::processEvents();
    PrintHeaderSet a, b;
    CollectDocumentFrames(a, two);
    CollectDocumentFrames(b, *view().document_text());
    auto ids = [](const PrintHeaderSet& s) {
        std::set<int> r;
        for (const ProcessXML& f : s.frames)
            if (f.mondaiId) r.insert(f.mondaiId);
        return r;
    };
    EXPECT_EQ(ids(b), ids(a));
    frame().update_command_states();
    ASSERT_TRUE(frame().action(CMD_EDIT_REDO)->isEnabled());
    ASSERT_TRUE(frame().commands().execute(CMD_EDIT_REDO));
    PrintHeaderSet c;
    CollectDocumentFrames(c, *view().document_text());
    EXPECT_EQ(ids(c).size(), 3u);
}

// In print editing at a window 1280 pixels wide every button of every bar
// shown is on screen: none waits behind a bar's overflow.
TEST_F(FileCommands, EveryButtonOfPrintEditingShowsAt1280Pixels) {
    start();
    frame().resize(1280, 800);
    frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    issue_two();
    view().repaint();
    QCoreApplication::processEvents();
    int bars = 0;
    for (QToolBar* bar : frame().findChildren<QToolBar*>()) {
        if (!bar->isVisible() || bar->isFloating()) continue;
        ++bars;
        for (QAction* a : bar->actions()) {
            if (a->isSeparator() || !a->isVisible()) continue;
            QWidget* w = bar->widgetForAction(a);
            EXPECT_TRUE(w && w->isVisible() && bar->rect().contains(w->geometry()))
                << bar->objectName().toStdString() << " " << a->text().toStdString();
        }
    }
    EXPECT_GE(bars, 3);
}

// The close question answered Yes after typing, Bold and centring in a
// problem with a figure and a few undos and redos: the package the close
// writes holds the problems on screen, and the view still shows them. The
// same close with the save dialog given up keeps the window and its
// worksheet. With every sheet shown the save writes the text shown; with
// the explanations hidden it builds the save form from the problems.
TEST_F(FileCommands, CloseAfterEditsUndoneAndRedoneSavesTheWorksheetShown) {
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "explanations hidden" : "every sheet shown");
        const std::string name = hidden ? "hidden" : "shown";
        const fs::path package = out.root / (name + ".vnus");
        if (s) s->app.ExitInstance();
        s.reset();
        const auto problems_of = question_keys;
        start();
        issue_two();
        frame().resize(1200, 900);
        frame().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
        QApplication::setActiveWindow(&frame());
        // Print editing through the mode buttons, as the teacher turns to it,
        // and a third problem issued there: one undo step.
        frame().commands().execute(CMD_MODE_PROBLEM_SELECTION);
        frame().commands().execute(CMD_MODE_PRINT_EDIT);
        ASSERT_EQ(view().work_mode, WORK_MODE_PRINT_EDIT);
        ASSERT_EQ(view().m_bEditEnabled, 1);
        if (hidden) {
            varno_style& style = view().document_style();
            style.show_kaisetsu = 0;
            view().RebuildPrint("", "", 2, style);
        }
        view().repaint();
        QTreeWidgetItem* results = pane().quest_page()->result_page()->tree()->topLevelItem(0);
        ASSERT_TRUE(results && results->childCount() >= 3);
        results->child(2)->setCheckState(0, Qt::Checked);
        pane().OnIssue();
        view().setFocus();
        view().repaint();
        QApplication::processEvents();
        const std::vector<std::string> issued = problems_of(*view().document_text());
        ASSERT_EQ(std::set<std::string>(issued.begin(), issued.end()).size(), issued.size());
        ASSERT_NE(view().document_text()->find("mondai-id=\"01000013\""), std::string::npos)
            << testing::PrintToString(s->rec.numbers());
        fcmini_ctx& ctx = frame().context();
        const auto seg = [&](int i) -> const fseg& { return ctx.segs[std::size_t(i)]; };
        // The first problem frame holding a figure, and its first characters the
        // caret can stand before.
        int part = -1;
        for (int i = 1; i < ctx.seg_count && part < 0; ++i) {
            if (seg(i).kind != FSEG_FRAME || seg(i).frame.frame_type != FRAME_MONDAI) continue;
            for (int k = i + 1; k < ctx.seg_count && seg(k).kind != FSEG_FRAME; ++k)
                if (seg(k).kind == FSEG_FIGURE) part = i;
        }
        ASSERT_GT(part, 0) << "no problem with a figure";
        const auto char_of_part = [&](int nth) {
            for (int i = part + 1; i < ctx.seg_count && seg(i).kind != FSEG_FRAME; ++i)
                if (seg(i).kind == FSEG_CHAR && seg(i).run_flag == 0 && seg(i).no_caret == 0 && nth-- == 0)
                    return i;
            return -1;
        };
        const auto caret_before = [&](int i) {
            caret_place(ctx.caret_rec, ctx, i, 1);
            ctx.anchor_rec = caret_pos{};
        };
        // The characters the view shows, a bold one marked by a '*' after it.
        const auto screen = [&] {
            std::u16string out;
            for (int i = 0; i < ctx.seg_count; ++i) {
                if (fseg_base_kind(seg(i).kind) != FSEG_CHAR) continue;
                out.push_back(char16_t(seg(i).chr.codes[0]));
                if (seg(i).chr.bold > 0) out.push_back(u'*');
            }
            return out;
        };
        ASSERT_GT(char_of_part(3), 0);
        caret_before(char_of_part(2));
        QTest::keyClicks(&view(), "abc");
        view().FlushTypedText();
        ASSERT_NE(view().document_text()->find("abc"), std::string::npos);
        // The typed word selected with Shift+Right and made bold, its paragraph
        // centred.
        caret_before(char_of_part(2));
        for (int k = 0; k < 3; ++k)
            QTest::keyClick(&view(), Qt::Key_Right, Qt::ShiftModifier);
        ASSERT_TRUE(caret_has_selection(ctx));
        frame().character_bar()->button(CMD_FORMAT_BOLD)->trigger();
        ASSERT_NE(view().document_text()->find("<bold-s />"), std::string::npos);
        const std::u16string bold_shown = screen();
        ASSERT_NE(bold_shown.find(u"a*b*c*"), std::u16string::npos);
        caret_before(char_of_part(3));
        QTest::keyClick(&view(), Qt::Key_Right);
        frame().paragraph_bar()->button(CMD_ALIGN_CENTRE)->trigger();
        ASSERT_NE(view().document_text()->find("text-align=\"center\""), std::string::npos);
        // Undo back past the third issue, to the two problems issued before
        // print editing, then Redo up to the Bold: the Redo stops one step
        // short of the centring.
        const undo_history& history = frame().edit().commands().history();
        const auto key = [&](bool redo) {
            QTest::keyClick(&frame(), Qt::Key_Z, redo ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
            view().repaint();
            QApplication::processEvents();
        };
        key(false);
        const std::string bold = *view().document_text();
        for (int k = 0; k < 20 && history.undo_count() > 0; ++k) key(false);
        EXPECT_EQ(history.undo_count(), 0u);
        EXPECT_EQ(view().document_text()->find("mondai-id=\"01000013\""), std::string::npos);
        EXPECT_EQ(view().document_text()->find("abc"), std::string::npos);
        for (int k = 0; k < 20 && history.redo_count() > 1; ++k) key(true);
        ASSERT_TRUE(frame().edit().flags().modified);
        const std::string shown = *view().document_text();
        EXPECT_TRUE(shown == bold);
        EXPECT_TRUE(screen() == bold_shown);
        EXPECT_EQ(problems_of(shown), issued);
        EXPECT_NE(shown.find("<bold-s />abc<bold-e />"), std::string::npos);

        // Yes, the save dialog given up: the window stays with its worksheet.
        save_to.clear();
        s->rec.clear();
        s->rec.script({ANSWER_YES});
        frame().commands().execute(CMD_FILE_CLOSE);
        EXPECT_EQ(s->rec.numbers(), std::vector<int>{98}) << testing::PrintToString(s->rec.numbers());
        EXPECT_TRUE(frame().isVisible());
        view().repaint();
        ASSERT_TRUE(view().document_text());
        EXPECT_EQ(*view().document_text(), shown);
        EXPECT_EQ(problems_of(*view().document_text()), issued);
        EXPECT_EQ(view().work_mode, WORK_MODE_PRINT_EDIT);

        // Yes, saved: the package holds the worksheet shown, edits and all.
        save_to = package.string();
        s->rec.clear();
        s->rec.script({ANSWER_YES});
        frame().commands().execute(CMD_FILE_CLOSE);
        EXPECT_EQ(s->rec.numbers(), std::vector<int>{98})
            << (s->rec.messages.empty() ? "" : s->rec.messages.back().text);
        EXPECT_FALSE(frame().isVisible());
        ASSERT_TRUE(view().document_text());
        EXPECT_EQ(problems_of(*view().document_text()), issued);
        std::string msg, text;
        const fs::path x = out.root / name;
        fs::create_directories(x);
        zip_extract_options limits = PackageExtractOptions();
        ASSERT_GE(zip_extract_all(package, x, msg, {}, limits), 0) << msg;
        ASSERT_EQ(read_scrambled_text(x / "vnxml" / "vnxml.vnus", text), 0);
        EXPECT_EQ(problems_of(text), issued);
        EXPECT_NE(text.find("<bold-s />abc<bold-e />"), std::string::npos);
        EXPECT_EQ(history_kinds(), "2:3\n");
    }
}

// The results' marks follow the worksheet open now: after a worksheet is
// opened, with the results shown before or after it, the rows of its
// problems are grey and keep their ticks off, and every other row takes a
// tick and is issued as itself.
TEST_F(FileCommands, ResultMarksFollowTheOpenedWorksheet) {
    const fs::path package = out.root / "marks.vnus";
    auto results = [&] { return pane().quest_page()->result_page()->tree()->topLevelItem(0); };
    auto show_results = [&] {
        const std::string why = show_sample_results(frame(), s->user.data_root(), out.root);
        ASSERT_TRUE(why.empty()) << why;
        ASSERT_TRUE(results() && results()->childCount() >= 4);
    };
    auto grey_rows = [&] {
        std::string grey;
        for (int i = 0; i < 4; ++i)
            grey += results()->child(i)->foreground(0).color() == QColor(0x80, 0x80, 0x80) ? 'g' : '-';
        return grey;
    };
    // The worksheet holds the chapter's second and third problems.
    start();
    show_results();
    results()->child(1)->setCheckState(0, Qt::Checked);
    results()->child(2)->setCheckState(0, Qt::Checked);
    pane().OnIssue();
    ASSERT_EQ(question_keys(*view().document_text()).front(), "1000012:0");
    ASSERT_EQ(save_as(package), 1);
    s->app.ExitInstance();
    s.reset();
    for (const bool results_first : {true, false}) {
        SCOPED_TRACE(results_first ? "results shown, then the worksheet opened" : "worksheet opened, then the results");
        start();
        if (results_first) show_results();
        ASSERT_TRUE(files().OpenWorksheet(package));
        if (!results_first) show_results();
        QApplication::processEvents();
        EXPECT_EQ(grey_rows(), "-gg-");
        // A problem on the worksheet refuses its tick; one that is not takes it.
        results()->child(1)->setCheckState(0, Qt::Checked);
        EXPECT_EQ(results()->child(1)->checkState(0), Qt::Unchecked);
        results()->child(3)->setCheckState(0, Qt::Checked);
        EXPECT_EQ(results()->child(3)->checkState(0), Qt::Checked);
        pane().OnIssue();
        QApplication::processEvents();
        std::set<std::string> ids;
        for (const std::string& k : question_keys(*view().document_text())) ids.insert(k.substr(0, k.find(':')));
        EXPECT_EQ(ids, (std::set<std::string>{"1000012", "1000013", "1000014"}));
        EXPECT_EQ(grey_rows(), "-ggg");
        s->app.ExitInstance();
        s.reset();
    }
}

// 開く without a ticked textbook: the first textbook is ticked for the
// teacher and the dialog asks for the file; with no textbook installed at
// all M0178 and no dialog.
TEST_F(FileCommands, OpeningWithoutATickedTextbookTicksTheFirst) {
    int asked = 0;
    FileDialogHooks().open_file = [&](const std::string&) {
        ++asked;
        return std::string();
    };
    start();
    files().OnFileOpen();
    EXPECT_EQ(s->rec.numbers(), std::vector<int>{178});
    EXPECT_EQ(asked, 0);
    ASSERT_NO_FATAL_FAILURE(install_sample_book());
    pane().Start();
    ASSERT_TRUE(pane().book_page()->engine().CollectCheckedBooks().empty());
    s->rec.clear();
    files().OnFileOpen();
    EXPECT_TRUE(s->rec.messages.empty());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(pane().book_page()->engine().CollectCheckedBooks().size(), 1u);
    EXPECT_EQ(pane().book_page()->category_combo()->currentText(), "中学");
}

namespace {

// Takes the URLs the program hands to the desktop instead of a viewer.
class url_catcher : public QObject {
    Q_OBJECT
  public:
    std::vector<QUrl> opened;
  public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

}  // namespace

// 数式エディタのショートカット一覧: the guide beside the program opens in the
// desktop's viewer; without it M0385.
TEST_F(FileCommands, TheShortcutListOpensTheGuideOrSaysItCannot) {
    start();
    url_catcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    const fs::path program = out.root / "program";
    fs::create_directories(program);
    frame().session().program_folder = program;
    frame().commands().execute(CMD_FORMULA_SHORTCUTS);
    EXPECT_EQ(s->rec.numbers(), std::vector<int>{385});
    EXPECT_TRUE(catcher.opened.empty());
    std::ofstream(program / "zentrel-guide.pdf") << "%PDF-1.4\n";
    s->rec.clear();
    frame().commands().execute(CMD_FORMULA_SHORTCUTS);
    EXPECT_TRUE(s->rec.messages.empty());
    ASSERT_EQ(catcher.opened.size(), 1u);
    EXPECT_EQ(catcher.opened[0].toLocalFile().toStdString(), (program / "zentrel-guide.pdf").string());
    QDesktopServices::unsetUrlHandler("file");
    frame().session().program_folder = kProgramFolder;
}

// The books' problems loaded after a worksheet was opened: the worksheet
// shown keeps every problem (the load sets the problems' orders aside, the
// worksheet's tree gives them back).
TEST_F(FileCommands, AnOpenedWorksheetStaysWhenTheBooksAreLoaded) {
    const fs::path package = out.root / "a.vnus";
    start();
    issue_two();
    const std::vector<std::string> issued = question_keys(*view().document_text());
    ASSERT_EQ(save_as(package), 1);
    s->app.ExitInstance();
    s.reset();
    start();
    ASSERT_NO_FATAL_FAILURE(install_sample_book());
    frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    ASSERT_TRUE(files().OpenWorksheet(package));
    view().repaint();
    ASSERT_EQ(question_keys(*view().document_text()), issued);
    frame().navi().OnModeCommand(CMD_MODE_PROBLEM_SELECTION);
    pane().Start();
    QTreeWidgetItem* book = pane().book_page()->book_tree()->topLevelItem(0);
    while (book && book->childCount()) book = book->child(0);
    ASSERT_TRUE(book);
    book->setCheckState(0, Qt::Checked);
    pane().OnGoToProblems();
    ASSERT_EQ(pane().mode(), 2);
    view().repaint();
    EXPECT_EQ(question_keys(*view().document_text()), issued);
}

#include "file_commands_test.moc"
