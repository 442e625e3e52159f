// The worksheet's file as the teacher meets it through the main window
// (offscreen): the title naming it, the save and export dialogs starting
// with it, the automatic backup found again through the open dialog, the
// temporary files of saves killed mid-write cleared away, and 印刷 with no
// printer and with Qt's print dialog.
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "main/app/command_ids.h"
#include "main/app/ui/edit_wiring.h"
#include "main/app/ui/file_commands.h"
#include "main/database/catalogue.h"
#include "platform/files/user_folders.h"
#include "main/app/ui/file_commands_test_support.h"
#include "main/app/ui/issued_window_test_support.h"
#include "main/app/ui/main_frame_test_support.h"
#include "main/app/ui/print_job.h"
#include "main/app/ui/navi_space.h"
#include "main/app/ui/print_settings_wiring.h"
#include "main/settings/ui/setting_tab.h"
#include "main/search/ui/book_sel_window.h"
#include "main/search/ui/quest_main_window.h"
#include "platform/gdi/qt/qt_catalogue.h"
#include "tests/support/run_tool.h"
#include "main/database/openers.h"
#include "main/document/print_doc.h"
#include "platform/files/files_test_support.h"
#include "platform/text/encoding.h"

namespace fs = std::filesystem;

namespace {

// Waits on the event loop until the condition holds; false after about
// twenty seconds.
bool wait_until(const std::function<bool()>& holds) {
    for (int i = 0; i < 2000; ++i) {
        if (holds()) return true;
        QTest::qWait(10);
    }
    return holds();
}

QString canonical(const QString& path) {
    return QFileInfo(path).canonicalFilePath();
}

// A process id that no process has: a child's, after it ended.
pid_t ended_process() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

struct WorksheetFiles : ::testing::Test {
    scratch_folder out{"worksheet_files_" +
                       std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
    std::unique_ptr<started> s;
    std::string save_to;

    void SetUp() override {
        StartInstanceHook() = [](const fs::path&, std::string&) { return 0; };
        FileDialogHooks().save_file = [this](const std::string&, const std::string&) { return save_to; };
    }
    void TearDown() override {
        if (s) s->app.ExitInstance();
        s.reset();
        ended.reset();
        StartInstanceHook() = {};
        FileDialogHooks() = {};
        PrintDialogHooks() = {};
    }
    void start() { start_program(s); }
    // The program ended and started again for the same user: the first
    // user's folders stay, and the second start takes its data root.
    std::unique_ptr<started> ended;
    void restart() {
        s->app.ExitInstance();
        ended = std::move(s);
        s = std::make_unique<started>(kProgramFolder);
        s->user.set("VNdb", (ended->user.root() / ".local" / "share").string());
        set_program_folder(kProgramFolder);
        set_sql_settings({});
        ASSERT_EQ(s->app.InitInstance(), 1) << testing::PrintToString(s->rec.numbers());
        qobject_cast<CSearchMain*>(frame().search_window())->Start();
    }
    CMainFrame& frame() { return s->frame(); }
    DummyView& view() { return s->view(); }
    file_commands& files() { return frame().files(); }
    void issue_two() {
        const std::string why = issue_sample_problems(frame(), s->user.data_root(), out.root, 2);
        ASSERT_TRUE(why.empty()) << why;
    }
    int save_as(const fs::path& path) {
        save_to = path.string();
        return files().SaveWorksheetAs();
    }
    // Runs a command whose file dialog the handler sees (the Qt dialog
    // itself, read while it shows); the handler closes it.
    void with_file_dialog(int command, const std::function<void(QFileDialog&)>& handle) {
        with_dialog<QFileDialog>(command, handle);
    }
    template <class Dialog>
    void with_dialog(int command, const std::function<void(Dialog&)>& handle) {
        with_modal_dialog<Dialog>(frame(), command, handle);
    }
};

}  // namespace

// The title names the worksheet's file with the modified mark beside the
// program's title, from a save and from an opening; the save and export
// dialogs start in the file's folder with its name.
TEST_F(WorksheetFiles, TheTitleAndTheSaveDialogsNameTheWorksheetsFile) {
    start();
    EXPECT_EQ(frame().windowTitle(), "VARNO Ver.2.1.1");
    issue_two();
    // Changed before it has a file: untitled, with the mark.
    EXPECT_TRUE(wait_until([&] { return frame().windowTitle() == "無題[*] - VARNO Ver.2.1.1"; }))
        << frame().windowTitle().toStdString();
    EXPECT_TRUE(frame().isWindowModified());
    const fs::path package = out.root / "二次関数.vnus";
    ASSERT_EQ(save_as(package), 1);
    EXPECT_EQ(frame().windowTitle(), "二次関数.vnus[*] - VARNO Ver.2.1.1");
    EXPECT_FALSE(frame().isWindowModified());
    frame().edit().flags().modified = 1;
    EXPECT_TRUE(wait_until([&] { return frame().isWindowModified(); }));
    frame().commands().execute(CMD_FILE_SAVE);
    EXPECT_TRUE(wait_until([&] { return !frame().isWindowModified(); }));

    restart();
    EXPECT_EQ(frame().windowTitle(), "VARNO Ver.2.1.1");
    ASSERT_TRUE(files().OpenWorksheet(package));
    EXPECT_EQ(frame().windowTitle(), "二次関数.vnus[*] - VARNO Ver.2.1.1");
    EXPECT_FALSE(frame().isWindowModified());

    FileDialogHooks().save_file = {};
    const QString folder = canonical(QString::fromStdString(out.root.string()));
    for (const int command : {CMD_FILE_SAVE_AS, CMD_FILE_EXPORT_PDF}) {
        with_file_dialog(command, [&](QFileDialog& d) {
            EXPECT_EQ(canonical(d.directory().absolutePath()), folder) << command;
            ASSERT_FALSE(d.selectedFiles().isEmpty()) << command;
            EXPECT_EQ(QFileInfo(d.selectedFiles().front()).fileName(),
                      command == CMD_FILE_SAVE_AS ? "二次関数.vnus" : "二次関数.pdf")
                << command;
        });
    }
}

// A backup written by the timer is a hidden file; the open dialog's backup
// filter lists it, and the worksheet opens from it. Temporary files of
// saves killed mid-write go with the next save and the next start; one of a
// running process stays.
TEST_F(WorksheetFiles, TheBackupIsFoundByTheOpenDialogAndLeftoversOfKilledSavesGo) {
    start();
    issue_two();
    const fs::path package = out.root / "Test.vnus";
    ASSERT_EQ(save_as(package), 1);
    const pid_t ended = ended_process();
    const fs::path left = out.root / ("Test.vnus.tmp" + std::to_string(ended) + "-17");
    const fs::path left_backup = out.root / (".Test.vnbk.tmp" + std::to_string(ended) + "-3");
    const fs::path running = out.root / "Test.vnus.tmp1-5";
    const fs::path other = out.root / ("Other.vnus.tmp" + std::to_string(ended) + "-2");
    for (const fs::path& p : {left, left_backup, running, other}) std::ofstream(p) << "PK";
    frame().commands().execute(CMD_FILE_SAVE);
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(other));
    files().BackupTick();
    const fs::path backup = out.root / ".Test.vnbk";
    ASSERT_TRUE(fs::exists(backup));
    EXPECT_FALSE(fs::exists(left_backup));

    // A crash leaves the backup and a leftover beside the recent worksheet
    // (the orderly end here removes the backup: it is put back); the next
    // start clears the leftover.
    const fs::path kept = out.root / "kept.vnbk";
    fs::copy_file(backup, kept);
    s->app.ExitInstance();
    if (!fs::exists(backup)) fs::copy_file(kept, backup);
    std::ofstream(left) << "PK";
    restart();
    EXPECT_FALSE(fs::exists(left)) << frame().session().settings.history[0].path;
    EXPECT_TRUE(fs::exists(running));
    ASSERT_TRUE(fs::exists(backup));

    // 開く: the backup filter chosen as the teacher chooses it, the backup
    // listed and opened.
    bool listed = false;
    with_file_dialog(CMD_FILE_OPEN, [&](QFileDialog& d) {
        d.setDirectory(QString::fromStdString(out.root.string()));
        auto* types = d.findChild<QComboBox*>("fileTypeCombo");
        auto* list = d.findChild<QListView*>("listView");
        ASSERT_TRUE(types && list);
        ASSERT_EQ(types->count(), 2);
        EXPECT_TRUE(types->itemText(1).contains("*.vnbk")) << types->itemText(1).toStdString();
        QTest::keyClick(types, Qt::Key_Down);
        ASSERT_EQ(types->currentIndex(), 1);
        listed = wait_until([&] {
            const QModelIndex root = list->rootIndex();
            for (int r = 0; r < list->model()->rowCount(root); ++r)
                if (list->model()->index(r, 0, root).data().toString() == ".Test.vnbk") return true;
            return false;
        });
        if (!listed) return;
        // Typed as the teacher types the listed name.
        auto* name = d.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(name);
        name->setText(".Test.vnbk");
        // The dialog's own accept, as its 開く button runs it.
        static_cast<QDialog&>(d).accept();
        EXPECT_EQ(d.result(), QDialog::Accepted) << testing::PrintToString(d.selectedFiles());
    });
    ASSERT_TRUE(listed) << testing::PrintToString(s->rec.numbers());
    EXPECT_EQ(ucs2_to_utf8(files().document().m_packagePath), backup.string())
        << testing::PrintToString(s->rec.numbers());
    ASSERT_TRUE(view().document_text());
    EXPECT_NE(view().document_text()->find("mondai-id=\"01000011\""), std::string::npos);
}

// 印刷 with no printer set up says so and offers PDF書き出し: No prints
// nothing, Yes writes the PDF; the printer dialog is not shown.
TEST_F(WorksheetFiles, PrintingWithoutAPrinterSaysSoAndOffersThePdf) {
    start();
    issue_two();
    int offered = 0;
    PrintDialogHooks().has_printer = [] { return false; };
    PrintDialogHooks().choose = [&](QPrinter&, int) { return ++offered, false; };
    const fs::path pdf = out.root / "印刷.pdf";
    save_to = pdf.string();
    s->rec.clear();
    s->rec.script({ANSWER_NO});
    frame().commands().execute(CMD_FILE_PRINT);
    ASSERT_EQ(s->rec.messages.size(), 1u);
    EXPECT_EQ(s->rec.messages[0].text, kNoPrinterText);
    EXPECT_FALSE(fs::exists(pdf));
    s->rec.clear();
    s->rec.script({ANSWER_YES});
    frame().commands().execute(CMD_FILE_PRINT);
    ASSERT_TRUE(fs::exists(pdf)) << testing::PrintToString(s->rec.numbers());
    EXPECT_EQ(run_tool("/usr/bin/qpdf", {"--check", pdf.string()}, out.root).status, 0);
    EXPECT_EQ(offered, 0);
}

// Qt's print dialog as 印刷 shows it: every text of its buttons, labels and
// groups is Japanese (the installed catalogue and the program's own texts
// for what it lacks). What the machine's printers are called and described
// as (a queue's name, its driver's make and model, its location) is the
// teacher's data that the dialog shows, not its own words, and is left out.
TEST_F(WorksheetFiles, ThePrintDialogSpeaksJapanese) {
    start();
    issue_two();
    ASSERT_TRUE(install_qt_translations(*qApp));
    PrintDialogHooks().has_printer = [] { return true; };
    QStringList printer_data;
    for (const QPrinterInfo& p : QPrinterInfo::availablePrinters())
        printer_data << p.printerName() << p.description() << p.location() << p.makeAndModel();
    printer_data.removeAll(QString());
    // The longest first, so that a name inside another is not cut out of it.
    std::sort(printer_data.begin(), printer_data.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    std::vector<std::string> english;
    // Two or more Latin letters in a row, apart from the names of formats.
    const QRegularExpression latin("[A-Za-z]{2,}");
    const auto english_in = [&](const QString& text) {
        QString rest = text;
        for (const QString& data : printer_data) rest.remove(data);
        for (const char* name : {"PDF", "OK", "PostScript"}) rest.remove(name);
        if (latin.match(rest).hasMatch()) english.push_back(text.toStdString());
    };
    with_dialog<QPrintDialog>(CMD_FILE_PRINT, [&](QPrintDialog& d) {
        for (QAbstractButton* b : d.findChildren<QAbstractButton*>()) english_in(b->text());
        for (QLabel* l : d.findChildren<QLabel*>()) english_in(l->text());
        for (QGroupBox* g : d.findChildren<QGroupBox*>()) english_in(g->title());
    });
    EXPECT_TRUE(english.empty()) << testing::PrintToString(english);
}

// A reopened worksheet comes back with the style name of the settings in
// use (設定名称, shown by プリント設定) and its book ticked in the book
// selection.
TEST_F(WorksheetFiles, AReopenedWorksheetKeepsItsStyleNameAndItsBookTick) {
    start();
    issue_two();
    const fs::path package = out.root / "style.vnus";
    ASSERT_EQ(save_as(package), 1);
    restart();
    auto* pane = qobject_cast<CSearchMain*>(frame().search_window());
    ASSERT_TRUE(pane && pane->book_page());
    ASSERT_EQ(pane->book_page()->engine().checked_count, 0);
    ASSERT_TRUE(files().OpenWorksheet(package));
    EXPECT_EQ(view().document_style().name, u"高校");
    {
        book_selector& e = pane->book_page()->engine();
        std::string keys;
        for (const BookTreeKey& k : e.keys) keys += std::to_string(k[0]) + "/" + std::to_string(k[1]) + " ";
        EXPECT_GT(e.checked_count, 0) << ucs2_to_utf8(files().document().m_bookList) << " | root " << e.tree.GetRootItem()
                                      << " | " << keys;
    }
    frame().navi().OnModeCommand(CMD_MODE_PRINT_SETTINGS);
    ASSERT_EQ(view().work_mode, WORK_MODE_PRINT_SETTINGS);
    SettingTab* tab = frame().print_settings().tab();
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->style_combo()->currentText(), "[高校]");
}
