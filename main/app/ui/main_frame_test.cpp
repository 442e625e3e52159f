// The main window as a new user starts it (QTest, offscreen): the first
// start, the window and its menus, bars, status bar and zoom, the view's
// print view, the recent files and the menu tips, and the close.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <fstream>

#include "main/app/app_test_support.h"
#include "main/app/command_ids.h"
#include "main/app/message_box.h"
#include "main/app/recent_files.h"
#include "main/app/ui/common/bar_controls.h"
#include "main/app/ui/common/widgets_test_support.h"
#include "main/app/ui/main_frame.h"
#include "main/app/ui/main_frame_test_support.h"
#include "main/app/ui/marlo_app.h"
#include "main/app/ui/menu_tips.h"
#include "main/view/ui/dummy_view.h"

namespace fs = std::filesystem;

namespace {

QAction* menu_action(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text) return a;
    return nullptr;
}

}  // namespace

TEST(MainFrame, FirstStartShowsTheWindowWithItsMenusBarsAndZoom) {
    const fs::path program = fs::temp_directory_path() / ("varno-program-" + std::to_string(::getpid()));
    fs::create_directories(program / "data");
    std::ofstream(program / "data" / "sample.vnpkg") << "PK";
    started s(program);
    ASSERT_EQ(s.app.InitInstance(), 1) << testing::PrintToString(s.rec.numbers());
    CMainFrame& f = s.frame();
    EXPECT_EQ(s.levels, 1);
    EXPECT_EQ(s.offered, std::vector<fs::path>{program / "data" / "sample.vnpkg"});
    EXPECT_EQ(f.size(), QSize(1139, 768));
    EXPECT_EQ(f.windowTitle(), "VARNO Ver.2.1.1");
    // Menu 128: ten menus, the File menu with the greyed recent-files item.
    const QList<QAction*> tops = f.menuBar()->actions();
    ASSERT_EQ(tops.size(), 10);
    EXPECT_EQ(tops[0]->text(), "ファイル(&F)");
    EXPECT_EQ(tops[9]->text(), "ヘルプ(&H)");
    QAction* recent = f.file_menu()->actions().value(2);
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->text(), "最近使用したファイル(&L)");
    EXPECT_FALSE(recent->isEnabled());
    // Accelerators: the table's 26 entries, Ctrl+N among them.
    const auto shortcuts = f.findChildren<QShortcut*>();
    EXPECT_EQ(shortcuts.size(), 26);
    bool ctrl_n = false;
    for (QShortcut* sc : shortcuts) ctrl_n |= sc->key() == QKeySequence("Ctrl+N") && sc->objectName() == "57600";
    EXPECT_TRUE(ctrl_n);
    // The workflow and management bars show; the editing bars do not.
    EXPECT_TRUE(f.bar(515)->isVisibleTo(&f));
    EXPECT_TRUE(f.bar(523)->isVisibleTo(&f));
    EXPECT_FALSE(f.bar(703)->isVisibleTo(&f));
    // The slider and "100%"; the search window's column hidden.
    EXPECT_EQ(f.status()->zoom_label()->text(), "100%");
    EXPECT_EQ(f.status()->slider()->value(), 100);
    EXPECT_EQ(f.splitter()->column_count(), 1);
    // Problem selection shows the problem view; button 1298 turns to the
    // print view of the first print.
    EXPECT_EQ(s.app.session.settings.CurrentView, 1);
    EXPECT_EQ(s.app.session.m_PrintTable.count, 1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    s.view().repaint();
    QToolButton* to_print = s.view().button(CMD_VIEW_SHOW_PRINT);
    ASSERT_TRUE(to_print->isVisible()) << s.view().isVisible() << " " << f.isVisible() << " " << s.view().size().width();
    QTest::mouseClick(to_print, Qt::LeftButton);
    s.view().repaint();
    EXPECT_EQ(s.app.session.settings.CurrentView, 2);
    EXPECT_GE(s.view().page_count(), 1);
    EXPECT_TRUE(s.view().button(CMD_VIEW_SHOW_PROBLEM)->isVisible());
    // The first start's settings are in the file.
    VarnoSettings back;
    ASSERT_GT(read_varno_settings(back, s.app.session.data_root), 0);
    EXPECT_EQ(back.OptionDisplayFlg, 1);
    EXPECT_EQ(back.SetName, "高校");
    // Closing: the work root goes, the placement is stored, the lock file is deleted.
    const fs::path work = s.app.session.work_root;
    f.move(40, 30);
    f.close();
    EXPECT_FALSE(fs::exists(work));
    s.app.ExitInstance();
    EXPECT_FALSE(fs::exists(s.user.data_root() / "LockFile.txt"));
    ASSERT_GT(read_varno_settings(back, s.user.data_root()), 0);
    EXPECT_EQ(back.ScreenMaxFlg, 0);
    EXPECT_EQ(back.ScreenSizeWidth, 1139);
    EXPECT_EQ(back.CurrentView, 2);
    fs::remove_all(program);
}

TEST(MainFrame, ZoomByMenuSliderAndWheel) {
    started s;
    ASSERT_EQ(s.app.InitInstance(), 1);
    CMainFrame& f = s.frame();
    f.set_zoom_presets({50, 75, 100, 125, 150, 200, 250, 300});
    f.commands().execute(CMD_ZOOM_FIRST);  // 50%
    EXPECT_FLOAT_EQ(s.view().zoom(), 0.5f);
    EXPECT_EQ(f.status()->zoom_label()->text(), "50%");
    EXPECT_TRUE(f.action(CMD_ZOOM_FIRST)->isChecked());
    f.commands().execute(CMD_ZOOM_FIRST + 7);  // 300%
    EXPECT_FLOAT_EQ(s.view().zoom(), 3.0f);
    EXPECT_FALSE(f.action(CMD_ZOOM_FIRST)->isChecked());
    // Ctrl + wheel at 300 % changes nothing; back gives 290 %.
    f.OnMouseWheelZoom(120);
    EXPECT_FLOAT_EQ(s.view().zoom(), 3.0f);
    f.OnMouseWheelZoom(-120);
    EXPECT_EQ(f.status()->zoom_label()->text(), "290%");
    // The slider with the Part's snap list.
    f.status()->slider()->set_snaps({25, 50, 75, 100, 150, 200});
    for (const auto& [at, to] : std::vector<std::pair<int, int>>{{60, 50}, {63, 75}, {250, 300}}) {
        f.status()->slider()->setValue(at);
        f.status()->slider()->release();
        EXPECT_EQ(f.status()->zoom_label()->text(), QString::number(to) + "%") << at;
    }
    // 全体 fits the page within 0.1 … 2.0.
    f.commands().execute(CMD_ZOOM_LAST);
    EXPECT_GE(s.view().zoom(), 0.1f);
    EXPECT_LE(s.view().zoom(), 2.0f);
    f.close();
    s.app.ExitInstance();
}

TEST(MainFrame, RecentFilesSubmenuAndItsTips) {
    started s;
    ASSERT_EQ(s.app.InitInstance(), 1);
    CMainFrame& f = s.frame();
    const fs::path file = s.user.root() / "数学.vnus";
    std::ofstream(file) << "PK";
    f.AddRecentFile(file.string(), "数学.vnus");
    QAction* entry = f.file_menu()->actions().value(2);
    ASSERT_TRUE(entry && entry->menu());
    EXPECT_EQ(entry->text(), "最近使用したファイル");
    EXPECT_EQ(menu_action(f.file_menu(), "最近使用したファイル(&L)"), nullptr);
    QMenu* recent = entry->menu();
    ASSERT_EQ(recent->actions().size(), 1);
    // The tip beside the submenu shows the full path; other items none.
    recent->popup(QPoint(100, 100));
    QApplication::processEvents();
    f.menu_tips().HandleMenuSelect(recent, recent->actions()[0]);
    EXPECT_TRUE(f.menu_tips().tip().isVisible());
    EXPECT_EQ(f.menu_tips().tip().text(), QString::fromStdString(file.string()));
    f.menu_tips().HandleMenuSelect(f.file_menu(), f.action(CMD_FILE_SAVE));
    EXPECT_FALSE(f.menu_tips().tip().isVisible());
    recent->hide();
    // A recent file that has gone: M0078, the entry stays.
    fs::remove(file);
    f.commands().execute(35001);
    EXPECT_EQ(s.rec.numbers().back(), 78);
    EXPECT_EQ(recent_menu_items(s.app.session.settings).size(), 1u);
    // Eleven names: the oldest drops out, the submenu holds ten.
    for (int k = 0; k < 11; ++k) f.AddRecentFile("/w/" + std::to_string(k) + ".vnus", std::to_string(k) + ".vnus");
    EXPECT_EQ(f.file_menu()->actions().value(2)->menu()->actions().size(), 10);
    f.close();
    s.app.ExitInstance();
}

// A dialog closed hands the keys back to the main window, whatever the
// window system did with the focus when the dialog went.
TEST(MainFrame, TheMainWindowTakesTheKeysBackWhenADialogCloses) {
    started s;
    ASSERT_EQ(s.app.InitInstance(), 1);
    CMainFrame& f = s.frame();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &f);
    QDialog dialog(&f);
    QTimer::singleShot(0, &dialog, [&] {
        dialog.activateWindow();
        // As the X server without a manager does: the focus to no window.
        QTimer::singleShot(0, &dialog, [&] {
            dialog.reject();
            QApplication::setActiveWindow(nullptr);
        });
    });
    dialog.exec();
    QTRY_COMPARE(QApplication::activeWindow(), &f);
}
