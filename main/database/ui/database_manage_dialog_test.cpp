// The database management dialog as the teacher uses it, on a scratch data
// root: the first start's sample book installed, deleted and its history
// cleared; the refusals while other instances run; the data-area change for
// the next start and the data-area deletion; the volumes that come and go;
// the packages that are refused.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <fstream>
#include <QTest>
#include <QTreeWidget>

#include "main/app/message_box.h"
#include "main/app/ui/common/widgets_test_support.h"
#include "main/database/install_test_support.h"
#include "main/database/ui/data_change_area.h"
#include "main/database/ui/database_history_page.h"
#include "main/database/ui/database_manage_dialog.h"
#include "main/database/ui/database_manage_page.h"
#include "main/document/files/data_root.h"
#include "platform/files/files_test_support.h"

namespace fs = std::filesystem;

namespace {

// The fixture packages are looked up in the build tree, so they must have been made there before
// these tests run.
const fs::path kFixtures = fs::path(VARNO_BINARY_DIR) / "tests" / "fixtures" / "packages";

// Answers like recording_answerer and, while a chosen message is shown,
// runs a probe (the close box pressed meanwhile).
struct probing_answerer : recording_answerer {
    // Number of the message that triggers the probe. Until a test sets both fields, probe is empty
    // and the struct answers just as its base does.
    int at = 0;
    std::function<void()> probe;
    // The probe runs before the base class answers, so the code that showed the message is still
    // waiting inside its operation at that moment.
    int answer(const shown_message& m) override {
        if (m.number == at && probe) probe();
        return recording_answerer::answer(m);
    }
};

// Gives each test a scratch folder named after it, so tests do not see one another's data. The
// order of the members matters: config reads dir.root, so dir has to be declared, and thus built,
// first. Pointing XDG_CONFIG_HOME into the scratch folder keeps the tests away from the settings
// of whoever runs them.
struct dialog_test : ::testing::Test {
    scratch_folder dir{"database_ui_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
    scoped_env config{"XDG_CONFIG_HOME", (dir.root / "config").string()};
    database_manage_env env;
    fs::path data;

    // Sets up a data root without a system database; a test that needs one installs the sample
    // book first. Tests change env before they build the dialog, because the dialog works on its
    // own copy.
    void SetUp() override {
        widgets_test_app();
        use_built_catalogue();
        env.root = dir.root / "root";
        env.work = env.root / "Temp" / "0042";
        data = data_folder_of(env.root);
        fs::create_directories(data);
        fs::create_directories(env.work);
        env.program_version = 2.1;
        // No pause at the end of an operation, so the tests do not wait for it.
        env.end_pause_ms = 0;
        // The media folder does not exist yet and first_disc finds nothing, so the dialog starts
        // without a disc whatever drives the machine has. Tests make volumes by creating folders
        // in media.
        env.volume_roots = {dir.root / "media"};
        env.first_disc = [] { return fs::path(); };
    }
    // Setting the check state fires itemChanged just as a click on the box does, so the page's
    // buttons follow.
    static void tick(QTreeWidget* list, int row) { list->topLevelItem(row)->setCheckState(0, Qt::Checked); }
    static QString cell(QTreeWidget* list, int row, int column) { return list->topLevelItem(row)->text(column); }
    static int rows(QTreeWidget* list) { return list->topLevelItemCount(); }
    // Tells a book's row from the single message row an empty list shows, which has no check box.
    static bool tickable(QTreeWidget* list, int row) {
        return list->topLevelItem(row)->flags() & Qt::ItemIsUserCheckable;
    }
    // The sample book installed through the page.
    void install_sample(CDatabaseManage& page) {
        // Follows the order of a real first start: the package is handed over, the lists are read,
        // the row is ticked, and then the install runs. It ends with message 164, so the calling
        // test needs an answerer in place.
        page.add_found(kSamplePackage);
        page.OnInitDialog();
        tick(page.new_list(), 0);
        page.OnInstall();
    }
    // The page enables its lists and CD以外を選択 again shortly after an
    // operation.
    static bool wait_enabled(QWidget* w) {
        // Up to 500 waits of 10 ms, 5 seconds in all. QTest::qWait runs the event loop, without
        // which the page's delayed enabling would not happen. The final state is returned, so the
        // caller's assertion reports a timeout.
        for (int i = 0; i < 500 && !w->isEnabled(); ++i)
            QTest::qWait(10);
        return w->isEnabled();
    }
    // Counts through a read-only connection of its own instead of asking the page. A table that
    // cannot be read gives -1, so a failed query is not mistaken for a cleared history, which
    // gives 0.
    int64_t history_rows() {
        sqlite3* db = nullptr;
        sqlite3_open_v2((data / kSystemDatabase).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM MakeQuestHistory", -1, &st, nullptr);
        const int64_t n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
        sqlite3_finalize(st);
        sqlite3_close(db);
        return n;
    }
};

TEST_F(dialog_test, FirstStartInstallsTheSampleBookWithTheCloseBoxRefused) {
    probing_answerer answers;
    CDatabaseManageDialog dlg(env, {kSamplePackage});
    dlg.show();
    CDatabaseManage* page = dlg.manager();
    ASSERT_EQ(rows(page->new_list()), 1);
    EXPECT_EQ(cell(page->new_list(), 0, 1), "中学数学1年 サンプル問題集");
    EXPECT_EQ(cell(page->new_list(), 0, 2), " 2012 年 04 月版");
    EXPECT_EQ(cell(page->installed_list(), 0, 1), "使用可能な書目が見つかりませんでした");
    EXPECT_FALSE(tickable(page->installed_list(), 0));
    EXPECT_FALSE(page->install_button()->isEnabled());
    // The columns: 25 for the box, the rest shared three to two.
    const int w = page->new_list()->minimumWidth() - 2 * page->new_list()->frameWidth() - 25;
    // The expected widths use integer division as well: if w were 447, the columns would be 268
    // and 178, one pixel short of the whole.
    EXPECT_EQ(page->new_list()->columnWidth(0), 25);
    EXPECT_EQ(page->new_list()->columnWidth(1), w * 3 / 5);
    EXPECT_EQ(page->installed_list()->columnWidth(2), w * 2 / 5);
    tick(page->new_list(), 0);
    EXPECT_TRUE(page->install_button()->isEnabled());
    int positions = 0;
    // Counts how often the bar moves, so that the check below can tell steady progress from a
    // single jump to the end.
    QObject::connect(page->progress(), &QProgressBar::valueChanged, [&] { ++positions; });
    bool visible_after_close = false;
    answers.at = 164;
    answers.probe = [&] {
        // Pressed while message 164 is still up. The page is busy until the install has returned,
        // so the close event is ignored and the dialog stays visible.
        dlg.close();
        visible_after_close = dlg.isVisible();
    };
    QTest::mouseClick(page->install_button(), Qt::LeftButton);
    // Comparing the whole list also proves that no other message came up during the install.
    EXPECT_EQ(answers.numbers(), std::vector<int>{164});
    EXPECT_TRUE(visible_after_close);
    EXPECT_GT(positions, 100);
    EXPECT_EQ(page->progress()->value(), 1000);
    EXPECT_EQ(cell(page->installed_list(), 0, 1), "中学数学1年 サンプル問題集");
    // The installed book has left the upper list, which asks for a disc again.
    EXPECT_EQ(cell(page->new_list(), 0, 1), "CD-ROMを挿入してください");
    EXPECT_TRUE(page->database_changed);
    EXPECT_EQ(page->selected_books, "01000001,");
    EXPECT_TRUE(fs::is_directory(data / "01000001"));
    // The same close that was refused during the install now works, and ends with Accepted
    // although it went through reject().
    dlg.close();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(dialog_test, DeletingABookAsksFirstAndHistoryIsClearedPerBook) {
    recording_answerer answers;
    CDatabaseManageDialog dlg(env);
    CDatabaseManage* page = dlg.manager();
    install_sample(*page);
    ASSERT_TRUE(answers.shown(164));
    // Issue history of two problems of the book.
    {
        // The history is written straight into the database, as the dialog has no means of issuing
        // problems.
        sqlite3* db = nullptr;
        sqlite3_open((data / kSystemDatabase).c_str(), &db);
        sqlite3_exec(db, "INSERT INTO MakeQuestHistory (QuestID, BookID, IssueNo, IssueKind, IssueTime) VALUES "
                         "('01000002', '01000001', 1, 1, '20240101090000'), ('01000003', '01000001', 1, 2, '20240102090000')",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        sql_close_idle_connections();
    }
    CDatabaseManageHistory* history = dlg.history();
    // The constructor filled this page before the book and its history existed, so it has to be
    // read again.
    history->OnInitDialog();
    // Two problems of one book make two history rows in the table but one row in the list, which
    // is by book.
    ASSERT_EQ(rows(history->list()), 1);
    EXPECT_EQ(cell(history->list(), 0, 1), "中学数学1年 サンプル問題集");
    tick(history->list(), 0);
    answers.clear();
    answers.script({ANSWER_NO});
    QTest::mouseClick(history->delete_button(), Qt::LeftButton);
    EXPECT_EQ(answers.numbers(), std::vector<int>{217});
    EXPECT_EQ(history_rows(), 2);
    // After No the tick is still there, so the button is enabled again; the next click needs no
    // new tick.
    EXPECT_TRUE(history->delete_button()->isEnabled());
    answers.clear();
    // Nothing is scripted this time, and the recorder's own answer lets the deletion go ahead: 217
    // asks, 218 reports success.
    QTest::mouseClick(history->delete_button(), Qt::LeftButton);
    EXPECT_EQ(answers.numbers(), (std::vector<int>{217, 218}));
    EXPECT_EQ(history_rows(), 0);
    // With its last record gone the list shows the message row, which cannot be ticked.
    EXPECT_EQ(cell(history->list(), 0, 1), "履歴情報が見つかりませんでした");
    EXPECT_FALSE(tickable(history->list(), 0));

    // The book: No keeps it, Yes deletes its rows and its folder.
    tick(page->installed_list(), 0);
    ASSERT_TRUE(page->delete_button()->isEnabled());
    answers.clear();
    answers.script({ANSWER_NO});
    QTest::mouseClick(page->delete_button(), Qt::LeftButton);
    EXPECT_EQ(answers.numbers(), std::vector<int>{153});
    EXPECT_TRUE(page->delete_button()->isEnabled());
    EXPECT_TRUE(page->installed_list()->isEnabled());
    answers.clear();
    QTest::mouseClick(page->delete_button(), Qt::LeftButton);
    EXPECT_EQ(answers.numbers(), (std::vector<int>{153, 167}));
    EXPECT_EQ(cell(page->installed_list(), 0, 1), "使用可能な書目が見つかりませんでした");
    EXPECT_FALSE(fs::exists(data / "01000001"));
    // Unticking the last ticked row disables 削除 again.
    install_sample(*page);
    tick(page->installed_list(), 0);
    // Goes through itemChanged like ticking does; with no ticked row left the button must go off.
    page->installed_list()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(page->delete_button()->isEnabled());
}

TEST_F(dialog_test, OtherInstancesRefuseEveryChange) {
    recording_answerer answers;
    {
        // A dialog in its own block installs a book, so that there is something to delete later,
        // and is gone before the database is dumped.
        CDatabaseManageDialog dlg(env);
        install_sample(*dlg.manager());
    }
    const std::string before = database_dump(data / kSystemDatabase);
    env.other_instances = [] { return true; };
    answers.clear();
    // The refusal comes before a dialog is built, so this call returns at once instead of waiting
    // in a modal loop.
    EXPECT_FALSE(OpenDatabaseManagement(env, nullptr, {}).opened);
    EXPECT_EQ(answers.numbers(), std::vector<int>{248});
    // Another instance started while the dialog is open.
    bool others = false;
    // The dialog copies env, but the copied function still refers to this same variable. Setting
    // others to true after construction therefore reaches the open dialog.
    env.other_instances = [&] { return others; };
    // An update package gives the new list a row to tick while the installed list still holds the
    // sample book.
    CDatabaseManageDialog dlg(env, {kSampleUpdate});
    CDatabaseManage* page = dlg.manager();
    others = true;
    struct refusal {
        const char* what;
        std::function<void()> run;
        int message;
    };
    // Each entry pairs an action with the one message that must refuse it. The history entry ticks
    // nothing, since OnDeleteHistory asks about other instances before it looks at the rows.
    const refusal refusals[] = {
        {"install", [&] { tick(page->new_list(), 0); page->OnInstall(); }, 361},
        {"delete", [&] { tick(page->installed_list(), 0); page->OnDeleteBooks(); }, 362},
        {"history", [&] { dlg.history()->OnDeleteHistory(); }, 363},
        {"data area", [&] { page->OnDeleteDataArea(); }, 290},
    };
    for (const refusal& r : refusals) {
        answers.clear();
        r.run();
        // A second number, such as the question 217, would mean that the action went on past the
        // refusal.
        EXPECT_EQ(answers.numbers(), std::vector<int>{r.message}) << r.what;
    }
    // Equal dumps show that none of the four actions touched the database.
    EXPECT_EQ(database_dump(data / kSystemDatabase), before);
    EXPECT_TRUE(fs::is_directory(env.root));
}

TEST_F(dialog_test, DataAreaChangeIsStoredForTheNextStart) {
    // Loaded once XDG_CONFIG_HOME points into the scratch folder, so the running value does not
    // come from the user's own settings.
    LoadDataRootOverride();
    const std::string running = DataRootOverride();
    fs::path base;
    ASSERT_EQ(GetDataRootBase(base), 0);
    const fs::path chosen = dir.root / "chosen";
    fs::create_directories(chosen);
    const fs::path conf = dir.root / "config" / "varno" / "varno.conf";
    // Stands in for the system's folder dialog, which a test could not operate.
    env.choose_data_folder = [&] { return QString::fromStdString(chosen.string()); };
    recording_answerer answers;
    CDatabaseManageDialog dlg(env);
    auto open_change = [&](const char* button) {
        // The click below does not return while the modal dialog is open. The timer is queued
        // first and fires inside that dialog's event loop, where it can reach the dialog and press
        // its buttons. button is captured by value because it is a parameter of the enclosing
        // lambda.
        QTimer::singleShot(0, [&, button] {
            auto* area = qobject_cast<CDataChangeArea*>(QApplication::activeModalWidget());
            ASSERT_NE(area, nullptr);
            // Holds on both runs: neither cancelling nor opening the dialog again changes the base
            // folder in use.
            EXPECT_EQ(area->path_edit()->text().toStdString(), base.string());
            QTest::mouseClick(area->browse_button(), Qt::LeftButton);
            EXPECT_EQ(area->path_edit()->text().toStdString(), chosen.string());
            QTest::mouseClick(area->findChild<QPushButton*>(button), Qt::LeftButton);
        });
        QTest::mouseClick(dlg.manager()->data_change_button(), Qt::LeftButton);
    };
    open_change("2");  // キャンセル
    // Browsing had already changed the edit, yet without OK no settings file is written.
    EXPECT_FALSE(fs::exists(conf));
    open_change("1");  // OK
    EXPECT_EQ(file_bytes(conf), "VNdb=" + chosen.string() + "\n");
    // The new folder is in the file, but the running program keeps the override it started with.
    EXPECT_EQ(DataRootOverride(), running);
    EXPECT_TRUE(answers.messages.empty());
}

TEST_F(dialog_test, CtrlShiftDeleteRemovesTheDataAreaAndEndsTheProgram) {
    const fs::path outside = dir.root / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "keep.txt") << "x";
    // A link inside the data area to a folder outside it. The deletion has to remove the link
    // without following it, which keep.txt shows at the end.
    fs::create_directory_symlink(outside, data / "link");
    std::ofstream(data / "varnoSystem.lock") << "";
    int released = 0, quits = 0;
    bool held = true;
    // Stands in for the session's lock: the count shows how often the page tries to release it,
    // and held decides whether it succeeds.
    env.release_data_lock = [&] {
        ++released;
        return held;
    };
    env.quit = [&] { ++quits; };
    recording_answerer answers;
    CDatabaseManageDialog dlg(env);
    // Sends the keys to a list inside a page, to show that the shortcut works from a child widget.
    // Shortcuts need an active window, hence the wait; the dialog is shown again because an
    // earlier round may have closed it.
    auto press = [&] {
        dlg.show();
        dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        QTest::keyClick(dlg.manager()->installed_list(), Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
    };
    answers.script({ANSWER_CANCEL});
    press();
    // Cancelling at 294 ends it there: nothing is deleted and the program goes on.
    EXPECT_EQ(answers.numbers(), std::vector<int>{294});
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(fs::is_directory(data));
    // Without the lock held the deletion fails, and the program ends all the same.
    held = false;
    answers.clear();
    press();
    // 296 reports the failure. The data folder is still there, but quit has been called and the
    // dialog has closed.
    EXPECT_EQ(answers.numbers(), (std::vector<int>{294, 296}));
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(dlg.isVisible());
    held = true;
    answers.clear();
    press();
    EXPECT_EQ(answers.numbers(), (std::vector<int>{294, 295}));
    // The whole root is gone, including the Temp folder beside the data folder.
    EXPECT_FALSE(fs::exists(env.root));
    EXPECT_EQ(file_bytes(outside / "keep.txt"), "x");
    EXPECT_EQ(quits, 2);
    // Three key presses but two releases: the cancelled round never reached the lock.
    EXPECT_EQ(released, 2);
}

TEST_F(dialog_test, VolumesThatComeAndGoAreListed) {
    recording_answerer answers;
    CDatabaseManageDialog dlg(env);
    CDatabaseManage* page = dlg.manager();
    EXPECT_EQ(cell(page->new_list(), 0, 1), "CD-ROMを挿入してください");
    const fs::path stick = dir.root / "media" / "STICK";
    // A volume without the VARNO/Data folder counts as an arrival but offers no package, so the
    // request for a disc stays.
    fs::create_directories(stick / "photos");
    // Called directly, so the test does not depend on the timer's interval.
    dlg.check_volumes();
    EXPECT_EQ(cell(page->new_list(), 0, 1), "CD-ROMを挿入してください");
    const fs::path disc = dir.root / "media" / "VARNO_DISC";
    fs::create_directories(disc / "VARNO" / "Data");
    fs::copy_file(kSamplePackage, disc / "VARNO" / "Data" / "01000001.vnpkg");
    dlg.check_volumes();
    ASSERT_EQ(rows(page->new_list()), 1);
    EXPECT_EQ(cell(page->new_list(), 0, 1), "中学数学1年 サンプル問題集");
    // A stick going leaves the disc's books; the disc going takes them.
    fs::remove_all(stick);
    // The stick's departure is scanned too, but the listed package is not on it, so the row must
    // survive.
    dlg.check_volumes();
    EXPECT_TRUE(tickable(page->new_list(), 0));
    fs::remove_all(disc);
    dlg.check_volumes();
    EXPECT_EQ(cell(page->new_list(), 0, 1), "CD-ROMを挿入してください");
    // Volumes coming and going must not bring up any message, not even for the stick without
    // packages.
    EXPECT_TRUE(answers.messages.empty());
}

TEST_F(dialog_test, AWrongMarkIsNotListedAndADamagedArchiveLeavesTheDatabaseSound) {
    recording_answerer answers;
    const fs::path folder = dir.root / "chosen";
    // The folder is created further down; the function is not called until the choose button is
    // clicked.
    env.choose_package_folder = [&] { return QString::fromStdString(folder.string()); };
    CDatabaseManageDialog dlg(env);
    CDatabaseManage* page = dlg.manager();
    // Installing a book first gives a live database whose contents can be compared after the
    // failed install.
    install_sample(*page);
    const fs::path live = data / kSystemDatabase;
    const std::string before = database_dump(live);
    fs::create_directories(folder);
    fs::copy_file(kFixtures / "01000001_mark.vnpkg", folder / "a.vnpkg");
    fs::copy_file(kFixtures / "01000002_damaged-archive.vnpkg", folder / "b.vnpkg");
    answers.clear();
    // The install above left the button disabled for a moment, and a click on a disabled button
    // would do nothing.
    ASSERT_TRUE(wait_enabled(page->choose_button()));
    QTest::mouseClick(page->choose_button(), Qt::LeftButton);
    // Both files are found but one is listed: the wrong mark is refused at listing, while the
    // damaged archive still looks valid and fails later, during the install. Row 0 therefore
    // belongs to b.vnpkg.
    ASSERT_EQ(page->listing().found.size(), 2u);
    ASSERT_EQ(rows(page->new_list()), 1);
    EXPECT_EQ(page->listing().listed_paths[0], folder / "b.vnpkg");
    tick(page->new_list(), 0);
    QTest::mouseClick(page->install_button(), Qt::LeftButton);
    EXPECT_EQ(answers.numbers(), std::vector<int>{188});
    EXPECT_TRUE(answers.messages.back().topmost);
    // The failed install must leave no trace, neither in the database nor as a book folder.
    EXPECT_EQ(database_dump(live), before);
    EXPECT_FALSE(fs::exists(data / "01000002"));
    sql_close_idle_connections();
    // The sqlite3 program checks the file from a separate process, so the result does not rest on
    // the connections of this one. The test needs it installed at this path.
    QProcess shell;
    shell.start("/usr/bin/sqlite3", {QString::fromStdString(live.string()), "PRAGMA integrity_check;"});
    ASSERT_TRUE(shell.waitForFinished(20000));
    EXPECT_EQ(shell.readAllStandardOutput().trimmed().toStdString(), "ok");
    // An empty folder: M0162.
    fs::remove_all(folder);
    // The folder exists again but holds no package, so the page answers with a message instead of
    // a list.
    fs::create_directories(folder);
    answers.clear();
    ASSERT_TRUE(wait_enabled(page->choose_button()));
    QTest::mouseClick(page->choose_button(), Qt::LeftButton);
    EXPECT_EQ(answers.numbers(), std::vector<int>{162});
}

TEST_F(dialog_test, EnterNeverClosesAndEscapeStopsInsideAPage) {
    recording_answerer answers;
    CDatabaseManageDialog dlg(env);
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    // Enter must not close the dialog from a list, nor, two lines down, with the focus on 閉じる
    // itself.
    QTest::keyClick(dlg.manager()->new_list(), Qt::Key_Return);
    // The page swallows Escape pressed inside it, so the key does not reach the dialog's reject().
    QTest::keyClick(dlg.manager()->new_list(), Qt::Key_Escape);
    QTest::keyClick(dlg.close_button(), Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    // The tab bar lies outside the pages, so here Escape reaches the dialog, which ends with
    // Accepted.
    QTest::keyClick(dlg.tabs()->tabBar(), Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

}  // namespace
