// What the teacher set is what she prints, on every road a worksheet takes
// into a program, through the main window as main builds it (offscreen) and
// the style the program itself chose at a fresh start (高校): a worksheet
// just issued from the search window prints its 答・解説 sheet whenever
// answers or explanations are shown (the view, PDF書き出し, 印刷 to a PDF
// file), and again after it was saved and opened by ファイル → 開く into an
// empty window, by the desktop's double click (the path on the command
// line) and by ファイル → 開く in a window that holds a worksheet (which
// starts a program with the path); a saved 段数 3 comes back as 3 on each
// of these roads, on the screen and in プリント設定, and a save keeps it.
#include <QApplication>
#include <QComboBox>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <set>

#include "main/app/command_ids.h"
#include "main/app/ui/file_commands.h"
#include "main/app/ui/issued_window_test_support.h"
#include "main/app/ui/navi_space.h"
#include "main/app/ui/print_job.h"
#include "main/app/ui/print_settings_wiring.h"
#include "main/document/package_files.h"
#include "main/document/records/scrambler.h"
#include "main/settings/ui/setting_tab.h"
#include "main/view/ui/dummy_view.h"
#include "main/zip/zip_archive.h"
#include "tests/support/run_tool.h"

namespace fs = std::filesystem;

namespace {

// The text of a PDF's pages (pdftotext, blanks dropped) and its page count
// (pdfinfo).
struct pdf_sheets {
    int pages = 0;
    std::vector<std::string> page_texts;
    std::string all() const {
        std::string t;
        for (const std::string& p : page_texts) t += p;
        return t;
    }
};
pdf_sheets read_pdf_sheets(const fs::path& pdf, const fs::path& scratch) {
    pdf_sheets r;
    const std::string info = run_tool("/usr/bin/pdfinfo", {pdf.string()}, scratch).out;
    const std::size_t at = info.find("Pages:");
    if (at != std::string::npos) r.pages = std::atoi(info.c_str() + at + 6);
    for (int p = 1; p <= r.pages; ++p) {
        std::string text =
            run_tool("/usr/bin/pdftotext", {"-f", std::to_string(p), "-l", std::to_string(p), pdf.string(), "-"}, scratch)
                .out;
        std::erase(text, ' ');
        r.page_texts.push_back(text);
    }
    return r;
}

// The window shown at a size that holds two pages side by side and painted
// once: its first paint has come, as it comes when the desktop maps it.
void show_and_paint_window(CMainFrame& frame) {
    frame.resize(1100, 800);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QApplication::processEvents();
    frame.view()->repaint();
}

// A program of the same teacher started again on her data root with a
// command line (empty, or a worksheet's path as the desktop or another
// program of hers passes it), shown and painted; it ends with the object.
struct program_again {
    fresh_user user;
    recording_answerer rec;
    CmarloApp app;
    program_again(const fs::path& data_base, std::vector<std::string> args) : app(std::move(args)) {
        user.set("VNdb", data_base.string());
        app.session.program_folder = kProgramFolder;
        app.hooks.choose_school_level = [] { return std::string("高校"); };
        app.hooks.offer_installation = [](const std::vector<fs::path>&) {};
        set_program_folder(kProgramFolder);
        set_sql_settings({});
        started_ = app.InitInstance() == 1;
        if (started_) show_and_paint_window(*app.frame());
    }
    ~program_again() {
        if (started_) app.ExitInstance();
    }
    program_again(const program_again&) = delete;
    program_again& operator=(const program_again&) = delete;
    bool started_ = false;
};

// The roads a saved worksheet takes into a program.
enum class reopen_road { open_in_empty_window, desktop_double_click, open_in_holding_window };
const char* reopen_road_name(reopen_road r) {
    switch (r) {
        case reopen_road::open_in_empty_window: return "ファイル → 開く into an empty window";
        case reopen_road::desktop_double_click: return "the desktop's double click";
        case reopen_road::open_in_holding_window: return "ファイル → 開く in a window holding a worksheet";
    }
    return "";
}

struct ReopenedStyle : ::testing::Test {
    scratch_folder out{"reopened_style_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
    std::unique_ptr<started> s;
    std::string save_to, open_from;
    std::vector<fs::path> instances;
    int printed_pages_offered = 0;

    void SetUp() override {
        FileDialogHooks().save_file = [this](const std::string&, const std::string&) { return save_to; };
        FileDialogHooks().open_file = [this](const std::string&) { return open_from; };
        // The second program's process is the one thing stood in for: the
        // path it would be started with is kept.
        StartInstanceHook() = [this](const fs::path& p, std::string&) {
            instances.push_back(p);
            return 0;
        };
        PrintDialogHooks().choose = [this](QPrinter& p, int pages) {
            printed_pages_offered = pages;
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(QString::fromStdString(save_to));
            return true;
        };
    }
    void TearDown() override {
        if (s && s->app.frame()) s->app.ExitInstance();
        s.reset();
        StartInstanceHook() = {};
        FileDialogHooks() = {};
        PrintDialogHooks() = {};
    }
    // The folder the data root of the first start lies under (its VNdb).
    fs::path data_base() { return s->user.root() / ".local" / "share"; }

    // A fresh start (the program chooses 高校), the sample book's first
    // three problems of its first chapter found and issued in the search
    // window, then プリント編集.
    void issue_three() {
        start_program(s);
        ASSERT_FALSE(HasFatalFailure());
        show_and_paint_window(s->frame());
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(s->view().document_style().name, u"高校");
        const std::string why = show_sample_results(s->frame(), s->user.data_root(), out.root);
        ASSERT_TRUE(why.empty()) << why;
        auto* pane = qobject_cast<CSearchMain*>(s->frame().search_window());
        // A tick fills the result tree again: each is found afresh.
        QTreeWidget* results = pane->quest_page()->result_page()->tree();
        ASSERT_GE(results->topLevelItem(0)->childCount(), 3);
        for (int i = 0; i < 3; ++i) results->topLevelItem(0)->child(i)->setCheckState(0, Qt::Checked);
        // (The window painted before the book was installed said M0079.)
        s->rec.clear();
        pane->OnIssue();
        s->frame().commands().execute(CMD_MODE_PRINT_EDIT);
        s->view().repaint();
        ASSERT_EQ(s->view().work_mode, WORK_MODE_PRINT_EDIT);
        ASSERT_TRUE(s->view().document_text());
        // Three problems of the book in the worksheet.
        std::set<std::string> ids;
        const std::string& text = *s->view().document_text();
        for (std::size_t at = text.find("mondai-id=\"0100"); at != std::string::npos; at = text.find("mondai-id=\"0100", at + 1))
            ids.insert(text.substr(at + 11, 8));
        ASSERT_EQ(ids.size(), 3u) << testing::PrintToString(ids);
    }
    // PDF書き出し through the file command, read back.
    pdf_sheets export_pdf(CMainFrame& frame, const std::string& name) {
        save_to = (out.root / name).string();
        frame.commands().execute(CMD_FILE_EXPORT_PDF);
        return read_pdf_sheets(save_to, out.root);
    }
    // 印刷 to a PDF file, read back.
    pdf_sheets print_to_file(CMainFrame& frame, const std::string& name) {
        save_to = (out.root / name).string();
        printed_pages_offered = 0;
        frame.commands().execute(CMD_FILE_PRINT);
        return read_pdf_sheets(save_to, out.root);
    }
    // The view, the PDF and the print of a window hold the question sheet
    // and, after it, the 答・解説 sheet.
    void expect_both_sheets(CMainFrame& frame, const std::string& name) {
        SCOPED_TRACE(name);
        frame.view()->repaint();
        EXPECT_EQ(frame.view()->page_count(), 2);
        const pdf_sheets pdf = export_pdf(frame, name + ".pdf");
        ASSERT_EQ(pdf.pages, 2) << pdf.all();
        EXPECT_EQ(pdf.page_texts[0].find("答・解説"), std::string::npos) << pdf.page_texts[0];
        EXPECT_NE(pdf.page_texts[1].find("答・解説"), std::string::npos) << pdf.page_texts[1];
        const pdf_sheets printed = print_to_file(frame, name + "-printed.pdf");
        EXPECT_EQ(printed_pages_offered, 2);
        ASSERT_EQ(printed.pages, 2);
        EXPECT_NE(printed.page_texts[1].find("答・解説"), std::string::npos) << printed.page_texts[1];
    }
    // Saved through 名前を付けて保存.
    void save_as(CMainFrame& frame, const fs::path& package) {
        save_to = package.string();
        frame.commands().execute(CMD_FILE_SAVE_AS);
        ASSERT_TRUE(fs::exists(package));
    }
    // The first program, holding its worksheet, asked by ファイル → 開く for
    // another package: the path the program it starts is given.
    std::vector<std::string> opened_in_holding_window(const fs::path& package) {
        instances.clear();
        open_from = package.string();
        s->frame().commands().execute(CMD_FILE_OPEN);
        EXPECT_EQ(instances, std::vector<fs::path>{package});
        return instances.empty() ? std::vector<std::string>{} : std::vector<std::string>{instances.front().string()};
    }
    // The program a road starts, the package opened in it.
    std::unique_ptr<program_again> reopen(reopen_road r, const fs::path& package, const std::vector<std::string>& started_with) {
        auto p = std::make_unique<program_again>(data_base(), r == reopen_road::open_in_empty_window
                                                               ? std::vector<std::string>{}
                                                               : started_with);
        EXPECT_TRUE(p->started_) << testing::PrintToString(p->rec.numbers());
        if (!p->started_) return p;
        if (r == reopen_road::open_in_empty_window) {
            open_from = package.string();
            p->app.frame()->commands().execute(CMD_FILE_OPEN);
            p->app.frame()->view()->repaint();
        }
        EXPECT_EQ(p->app.frame()->view()->work_mode, WORK_MODE_PRINT_EDIT);
        EXPECT_EQ(p->app.frame()->worksheet_path, package.string());
        return p;
    }
    // The style text of a package's save text.
    std::string saved_style_text(const fs::path& package, const std::string& name) {
        const fs::path x = out.root / ("unpacked-" + name);
        fs::create_directories(x);
        std::string msg, text;
        zip_extract_options limits = PackageExtractOptions();
        EXPECT_GE(zip_extract_all(package, x, msg, {}, limits), 0) << msg;
        EXPECT_EQ(read_scrambled_text(x / "vnxml" / "other.vnus", text), 0);
        return text;
    }
};

}  // namespace

// 出題, then PDF書き出し and 印刷 with the style the fresh start chose: the
// questions, then the 答・解説 sheet; with 答 and 解 both hidden one sheet,
// with either shown both again; saved and opened again by every road, the
// same two sheets.
TEST_F(ReopenedStyle, AnIssuedWorksheetPrintsItsAnswerSheetOnEveryRoad) {
    issue_three();
    ASSERT_FALSE(HasFatalFailure());
    CMainFrame& frame = s->frame();
    DummyView& view = s->view();
    // 表示 ▸ 答表示 and 解説表示 are ticked as the start left them.
    ASSERT_FALSE(view.m_bAnswersHidden);
    ASSERT_FALSE(view.m_bExplanationsHidden);
    expect_both_sheets(frame, "issued");

    // The toggles: both hidden, one sheet without the heading; either one
    // shown, the answer sheet again.
    frame.commands().execute(CMD_VIEW_ANSWERS);
    frame.commands().execute(CMD_VIEW_EXPLANATIONS);
    view.repaint();
    ASSERT_TRUE(view.m_bAnswersHidden && view.m_bExplanationsHidden);
    EXPECT_EQ(view.page_count(), 1);
    const pdf_sheets questions = export_pdf(frame, "questions.pdf");
    EXPECT_EQ(questions.pages, 1);
    EXPECT_EQ(questions.all().find("答・解説"), std::string::npos);
    frame.commands().execute(CMD_VIEW_ANSWERS);
    view.repaint();
    ASSERT_FALSE(view.m_bAnswersHidden);
    const pdf_sheets answers = export_pdf(frame, "answers.pdf");
    ASSERT_EQ(answers.pages, 2);
    EXPECT_NE(answers.page_texts[1].find("答・解説"), std::string::npos);
    frame.commands().execute(CMD_VIEW_EXPLANATIONS);
    ASSERT_FALSE(view.m_bExplanationsHidden);
    expect_both_sheets(frame, "shown again");

    const fs::path package = out.root / "sheet.vnus", other = out.root / "other.vnus";
    save_as(frame, package);
    ASSERT_FALSE(HasFatalFailure());
    fs::copy_file(package, other);
    const std::vector<std::string> started_with = opened_in_holding_window(other);
    EXPECT_EQ(s->rec.numbers(), std::vector<int>{}) << "the issue and the prints ask nothing";
    s->app.ExitInstance();

    for (const reopen_road r : {reopen_road::open_in_empty_window, reopen_road::desktop_double_click, reopen_road::open_in_holding_window}) {
        SCOPED_TRACE(reopen_road_name(r));
        const fs::path opened = r == reopen_road::open_in_holding_window ? other : package;
        const auto p = reopen(r, opened, r == reopen_road::desktop_double_click ? std::vector<std::string>{package.string()}
                                                                         : started_with);
        if (!p->started_) continue;
        CMainFrame& again = *p->app.frame();
        EXPECT_FALSE(again.view()->m_bAnswersHidden);
        EXPECT_FALSE(again.view()->m_bExplanationsHidden);
        expect_both_sheets(again, reopen_road_name(r));
        EXPECT_EQ(p->rec.numbers(), std::vector<int>{});
    }
}

// 段数 3 through プリント設定 → 適用, saved; opened again by every road the
// worksheet has three columns on the screen and in プリント設定, and the
// next Ctrl+S stores them.
TEST_F(ReopenedStyle, ASavedColumnCountComesBackOnEveryRoadAndASaveKeepsIt) {
    issue_three();
    ASSERT_FALSE(HasFatalFailure());
    CMainFrame& frame = s->frame();
    DummyView& view = s->view();
    auto columns_combo = [](CMainFrame& f) {
        return qobject_cast<QComboBox*>(f.print_settings().tab()->basic()->item(1098));
    };
    frame.commands().execute(CMD_MODE_PRINT_SETTINGS);
    view.repaint();
    ASSERT_EQ(view.work_mode, WORK_MODE_PRINT_SETTINGS);
    QComboBox* columns = columns_combo(frame);
    ASSERT_TRUE(columns);
    ASSERT_EQ(columns->currentText(), "2");
    const int three = columns->findText("3");
    ASSERT_GE(three, 0);
    columns->setCurrentIndex(three);
    emit columns->activated(three);
    qobject_cast<QPushButton*>(frame.print_settings().tab()->findChild<QWidget*>("1266"))->click();
    frame.commands().execute(CMD_MODE_PRINT_EDIT);
    view.repaint();
    ASSERT_EQ(view.work_mode, WORK_MODE_PRINT_EDIT);
    ASSERT_EQ(view.document_style().dansu, 3);

    const fs::path package = out.root / "columns.vnus", other = out.root / "other.vnus";
    save_as(frame, package);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(saved_style_text(package, "first").find(";dansu:3;"), std::string::npos);
    fs::copy_file(package, other);
    const std::vector<std::string> started_with = opened_in_holding_window(other);
    s->app.ExitInstance();

    for (const reopen_road r : {reopen_road::open_in_empty_window, reopen_road::desktop_double_click, reopen_road::open_in_holding_window}) {
        SCOPED_TRACE(reopen_road_name(r));
        const fs::path opened = r == reopen_road::open_in_holding_window ? other : package;
        const auto p = reopen(r, opened, r == reopen_road::desktop_double_click ? std::vector<std::string>{package.string()}
                                                                         : started_with);
        if (!p->started_) continue;
        CMainFrame& again = *p->app.frame();
        DummyView& shown = *again.view();
        shown.repaint();
        EXPECT_EQ(shown.document_style().dansu, 3);
        // On the screen: two column rules between three columns.
        shown.PlaceWaitingPages();
        const fcmini_ctx& ctx = again.context();
        std::set<int32_t> rules;
        for (int i = 0; i < ctx.seg_count; ++i) {
            const fseg& g = ctx.segs[std::size_t(i)];
            if (g.kind == FSEG_COLUMN_RULE) rules.insert(g.drawn_x);
        }
        EXPECT_EQ(rules.size(), 2u);
        // Ctrl+S keeps the columns in the package.
        again.commands().execute(CMD_FILE_SAVE);
        EXPECT_NE(saved_style_text(opened, std::to_string(int(r))).find(";dansu:3;"), std::string::npos);
        // プリント設定 shows them.
        again.commands().execute(CMD_MODE_PRINT_SETTINGS);
        shown.repaint();
        ASSERT_EQ(shown.work_mode, WORK_MODE_PRINT_SETTINGS);
        ASSERT_TRUE(columns_combo(again));
        EXPECT_EQ(columns_combo(again)->currentText(), "3");
        EXPECT_EQ(shown.edited_style().dansu, 3);
    }
}
