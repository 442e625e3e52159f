// The figure editor's main frame offscreen: its menus and accelerators, the
// zoom box, the placement and bar layout kept in Plexa.ini (hand-made files
// giving the defaults), the parent watch of a process that is not the
// editor's parent, the export commands' failures, and the close handing the
// figure back.
#include "editors/plexa/ui/main_frame.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QComboBox>
#include <functional>
#include <QDockWidget>
#include <QLineEdit>
#include <QMenuBar>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include "editors/figure/figure_document.h"
#include "editors/figure/figure_test_support.h"
#include "editors/figure/shapes/shapes_line.h"
#include "editors/figureui/ui/property_dialog_bar.h"
#include "editors/plexa/ui/change_bar.h"
#include "editors/plexa/ui/draw_tool_bar.h"
#include "editors/plexa/ui/plexa_app.h"
#include "editors/plexa/ui/plexa_frame_test_support.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/editor_messages.h"
#include "editors/tools/core/tool_table.h"
#include "main/app/ui/common/widgets_test_support.h"
#include "platform/emf/emf_reader.h"
#include "platform/files/files_test_support.h"

namespace {

// Runs a real editor frame in process and drives it through commands, widgets and simulated mouse
// input, then checks the frame's state, the recorded messages and the files in the test's folder.
// Start has to come before any use of the frame, and an ini file meant for the frame has to be
// written before that. The tools, selection, drawing database and view receivers are singletons,
// so the tests reach the same objects the frame works with. Restoring is tested by closing and
// destroying the frame, then making a second one over the same ini.
class PlexaFrame : public plexa_frame_test {
  protected:
    void SetUp() override { StartProcess("plexa_frame_"); }
    // The managers, the document and the frame of a command line.
    void Start(const std::vector<std::string>& args) {
        // The order matters: the frame takes its zoom from the command line while it is
        // constructed, so the parsed arguments must be in the application before OpenFrame.
        app.SetCommandLine(ParseKorrinCommandLine(args));
        app.StartManagers();
        NewDocument();
        OpenFrame();
    }
    // The line tool current, as a category change finds it.
    static void manager_line_tool() {
        // The command goes straight to the controller manager and not through the frame's
        // OnCommand, so the property bar is not offered it. Controller 1 is the selection tool,
        // the one SetNeutral returns to, hence the check that the current tool is another.
        ZcControllerManager::GetInstance()->OnCommand(32775);
        ASSERT_NE(ZcControllerManager::GetInstance()->GetCurrentController(),
                  ZcControllerManager::GetInstance()->GetControllerTable()->GetController(1));
    }
    QStringList MenuTitles() {
        QStringList titles;
        for (QAction* a : frame->menuBar()->actions())
            titles << a->text();
        return titles;
    }

    // Records the messages shown and supplies the answers queued in it. Tests compare the exact
    // sequence of texts, so one with two phases clears the list in between.
    zv_recording_answerer messages;
};

TEST_F(PlexaFrame, MenusAndAcceleratorsCarryTheirCommands) {
    Start({});
    EXPECT_EQ(MenuTitles(), (QStringList{"ﾌｧｲﾙ(&F)", "編集(&E)", "表示(&V)", "描画(&D)", "加工(&P)"}));
    // The shortcut lists are compared in order. Qt treats the first key as the primary one, so
    // swapping Ctrl+Z and Alt+Backspace would fail here although both keys would still work.
    struct key_case {
        uint32_t id;
        QList<QKeySequence> keys;
    };
    const std::vector<key_case> cases = {
        {57643, {QKeySequence("Ctrl+Z"), QKeySequence("Alt+Backspace")}},
        {57635, {QKeySequence("Ctrl+X"), QKeySequence("Shift+Del")}},
        {57634, {QKeySequence("Ctrl+C"), QKeySequence("Ctrl+Ins")}},
        {57637, {QKeySequence("Ctrl+V"), QKeySequence("Shift+Ins")}},
        {32772, {QKeySequence("Del")}},
        {57642, {QKeySequence("Ctrl+A")}},
        {57601, {QKeySequence("Ctrl+O")}},
        {57604, {QKeySequence("Ctrl+S")}},
    };
    for (const key_case& c : cases) {
        QAction* a = frame->Action(c.id);
        ASSERT_NE(a, nullptr) << c.id;
        EXPECT_EQ(a->shortcuts(), c.keys) << c.id;
    }
    // The view's zoom commands are the tools': the 200 % item checks.
    ASSERT_NE(frame->Action(33014), nullptr);
    frame->Action(33014)->trigger();
    EXPECT_FLOAT_EQ(frame->View().GetViewScale(), 2.0f);
    EXPECT_EQ(frame->ZoomBox()->currentText(), "200%");
    // The check marks are refreshed by hand because the test has not gone back to the event loop,
    // where an idle pass would do it. The second item must stay unchecked, so a refresh that
    // ticked everything would be caught.
    frame->UpdateCommands();
    EXPECT_TRUE(frame->Action(33014)->isChecked());
    EXPECT_FALSE(frame->Action(32815)->isChecked());
    // Without a mode in science.int there is no clip-art item.
    bool clip_art = false;
    // Compares pointers over the direct entries of each menu. If the frame has no action for the
    // command, Action gives null, which matches no entry, and the flag stays false. Each title in
    // the menu bar must own a menu for the inner loop to work.
    for (QAction* m : frame->menuBar()->actions())
        for (QAction* a : m->menu()->actions())
            clip_art |= a == frame->Action(32972);
    EXPECT_FALSE(clip_art);
}

TEST_F(PlexaFrame, TheZoomBoxHoldsItsTextToTheRange) {
    Start({"/ZOOM:150"});
    struct zoom_case {
        const char* typed;
        const char* shown;
        float zoom;
        int item;  // -1: the text stands in the edit field only
    };
    // The rows run in order on one frame and build on each other: "abc" expects 30% only because
    // the row before left the view there. 700 is cut to 500. 10 lies inside the box's own range of
    // 1 to 500 but still ends at 30%, so the view's zoom does not go that low. 75 is applied
    // although the list has no such item, hence index -1.
    const std::vector<zoom_case> cases = {
        {"700", "500%", 5.0f, 7},
        {"75", "75%", 0.75f, -1},
        {"10", "30%", 0.3f, 0},
        {"abc", "30%", 0.3f, 0},
        {"150%", "150%", 1.5f, 3},
    };
    QLineEdit* edit = frame->ZoomBox()->lineEdit();
    for (const zoom_case& c : cases) {
        SCOPED_TRACE(c.typed);
        edit->clear();
        QTest::keyClicks(edit, QString::fromUtf8(c.typed));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(frame->ZoomBox()->currentText(), QString::fromUtf8(c.shown));
        EXPECT_EQ(frame->ZoomBox()->currentIndex(), c.item);
        EXPECT_FLOAT_EQ(frame->View().GetViewScale(), c.zoom);
    }
    // Esc after typing puts the view's zoom back into the box.
    edit->clear();
    QTest::keyClicks(edit, "42");
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(frame->ZoomBox()->currentText(), "150%");
    EXPECT_EQ(frame->ZoomBox()->currentIndex(), 3);
    EXPECT_FLOAT_EQ(frame->View().GetViewScale(), 1.5f);
}

TEST_F(PlexaFrame, PlacementAndBarsComeBackAndDamagedSettingsGiveDefaults) {
    std::string msg;
    const std::filesystem::path ini = dir->root / "Plexa.ini";
    // The stored window is well formed, 1000 by 500, but lies far to the left of the screen. Its
    // position alone must make the frame fall back to the origin and to 1024 by 768 times the
    // screen scale.
    dir->write("Plexa.ini", "[Window]\r\nLeft=-30000\r\nTop=0\r\nRight=-29000\r\nBottom=500\r\n");
    Start({});
    EXPECT_EQ(frame->pos(), QPoint(0, 0));
    EXPECT_EQ(frame->geometry().size(), QSize(ScaleForDpi(1024, frame->Scale()), ScaleForDpi(768, frame->Scale())));
    frame->move(40, 30);
    frame->resize(700, 500);
    frame->close();
    // The close writes the placement as edges, not as a size: 40 + 700 = 740 and 30 + 500 = 530.
    EXPECT_EQ(ReadWindowRect(ini, 1.0f, {0, 0, 4000, 4000}), (gdi_rect{40, 30, 740, 530}));
    EXPECT_FALSE(ReadBarLayout(ini).empty());
    // The first frame is destroyed before the ini is replaced, so nothing it might still save can
    // overwrite the hand-made contents the second frame is to read.
    frame.reset();
    // Random bytes as the bar layout: the bars stand as they start.
    dir->write("Plexa.ini", "[Window]\r\nKorrinBars=00FF13370000DEADBEEF\r\n");
    frame = std::make_unique<CMainFrame>();
    frame->show();
    // isVisibleTo asks whether the box would show when the frame does, so the answer rests on the
    // bar layout and not on the state of the window itself.
    EXPECT_TRUE(frame->findChild<QComboBox*>("ZoomBox32997")->isVisibleTo(frame.get()));
}

TEST_F(PlexaFrame, AParentThatIsNotTheEditorsParentClosesItWithCodeTwo) {
    const std::string zqd = (dir->root / "frm001.zqd").string();
    // This test's own process id is not its parent's.
    Start({"/Collabo:" + std::to_string(getpid()), "/e:" + zqd});
    // The drawing must not be empty: with a shape in it, the missing files at the end show that
    // the hand-off was skipped, not that there was nothing to hand over.
    ZmModelManager::GetObjectDatabase()->AddObject(test_polygon::Box(0, 0, 500, 500), 1);
    frame->CheckParent();
    ASSERT_EQ(messages.texts(), (std::vector<std::string>{kPlexaMsgParentGone}));
    EXPECT_EQ(messages.messages.front().caption, kPlexaCaption);
    // The window is examined after a turn of the event loop, so a close that was queued by
    // CheckParent has had its chance to run.
    QTest::qWait(0);
    QApplication::processEvents();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(app.ExitCode(), kPlexaExitParentGone);
    for (const char* name : {"frm001.zqd", "frm001.emf", "frm001.txt"})
        EXPECT_FALSE(std::filesystem::exists(dir->root / name)) << name;
}

TEST_F(PlexaFrame, TheRealParentKeepsTheEditorOpenAndTheCloseHandsBack) {
    const std::string zqd = (dir->root / "frm002.zqd").string();
    Start({"/Collabo:" + std::to_string(getppid()), "/e:" + zqd, "/ZOOM:200"});
    ZmModelManager::GetObjectDatabase()->AddObject(test_polygon::Box(1000, 2000, 4000, 4000), 1);
    // The bounds are read while the document is still open, for comparison with the metafile
    // written by the close. The metafile's frame keeps the left and top edges and adds 50 units at
    // the right and bottom, so bounds ending at 4000, 4000 would give a frame ending at 4050,
    // 4050.
    gdi_rect bounds;
    ZmModelManager::GetObjectDatabase()->GetDrawingBounds(bounds);
    frame->CheckParent();
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(app.ExitCode(), kPlexaExitNormal);
    // The zoom handed back is the view's, here still the 200 from the command line, written as a
    // whole percentage with CRLF line ends.
    EXPECT_EQ(file_bytes(dir->root / "frm002.txt"), "zoom=200\r\nschool=2\r\n");
    emf_file emf;
    std::string msg;
    ASSERT_EQ(emf_read_file(dir->root / "frm002.emf", emf, msg), 0) << msg;
    EXPECT_EQ(emf.header.frame, (gdi_rect{bounds.left, bounds.top, bounds.right + 50, bounds.bottom + 50}));
}

TEST_F(PlexaFrame, ExportsReportWhatTheyCannotWrite) {
    Start({});
    // Nothing drawn: nothing to export.
    EXPECT_FALSE(frame->ExportMetafile(dir->root / "none.emf"));
    EXPECT_FALSE(frame->ExportImage(dir->root / "none.bmp"));
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{kPlexaMsgMetafileFailed, kPlexaMsgExportFailed}));
    messages.messages.clear();
    // From here on there is something to export, so the next two failures can come only from the
    // folder that does not exist. The texts are the same as for an empty drawing.
    ZmModelManager::GetObjectDatabase()->AddObject(test_polygon::Box(1000, 1000, 2540, 2540), 1);
    EXPECT_FALSE(frame->ExportMetafile(dir->root / "no such folder" / "a.emf"));
    EXPECT_FALSE(frame->ExportImage(dir->root / "no such folder" / "a.png"));
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{kPlexaMsgMetafileFailed, kPlexaMsgExportFailed}));
    EXPECT_TRUE(frame->ExportMetafile(dir->root / "a.emf"));
    EXPECT_TRUE(frame->ExportImage(dir->root / "a.png"));
    QImage png(QString::fromStdString((dir->root / "a.png").string()));
    emf_file emf;
    std::string msg;
    ASSERT_EQ(emf_read_file(dir->root / "a.emf", emf, msg), 0) << msg;
    // The picture's frame at 96 pixels per inch, white where nothing is.
    auto px = [](int32_t units) { return int((units * 96 + 2539) / 2540); };
    // Frame units are hundredths of a millimetre, 2540 to the inch, and px rounds up so that a
    // partly covered pixel is kept. A width of 1590 units is 152640 / 2540 = 60.09 pixels, which
    // gives 61.
    EXPECT_EQ(png.size(), QSize(px(emf.header.frame.width()), px(emf.header.frame.height())));
    // The mask drops the alpha byte, so only the colour is compared. The top right corner lies in
    // the extra margin of the frame, outside the box, and must therefore be background.
    EXPECT_EQ(png.pixel(png.width() - 1, 0) & 0xFFFFFF, 0xFFFFFFu);
    // Goes down the middle column of the picture. An unfilled box is crossed there twice, one
    // pixel each time; a fill, a thicker pen or smoothed edges would raise the count.
    int ink = 0;
    for (int y = 0; y < png.height(); ++y)
        ink += (png.pixel(png.width() / 2, y) & 0xFFFFFF) != 0xFFFFFFu;
    EXPECT_EQ(ink, 2);  // the box's top and bottom edges
}

// Hears the categories the bar announces.
struct category_log : ZvMainFrameEventReceiver {
    std::vector<int> keys;
    void OnPaletteSelected(int key) override { keys.push_back(key); }
};

TEST_F(PlexaFrame, TheCategoryBarRefusesTheSpacerAndAnnouncesTheRest) {
    Start({});
    ZvDrawToolDialogBar* bar = frame->DrawToolBar();
    ASSERT_NE(bar, nullptr);
    ZvColorTabCtrl* tabs = bar->Tabs();
    ASSERT_EQ(tabs->Count(), 24);
    EXPECT_EQ(tabs->ItemText(6), "線");
    EXPECT_EQ(bar->GetCurrentCategory(), 32868);
    // Two columns of tabs.
    EXPECT_EQ(tabs->ItemRect(7).top(), tabs->ItemRect(6).top());
    EXPECT_GT(tabs->ItemRect(7).left(), tabs->ItemRect(6).left());
    category_log log;
    // The manager is given the address of a local, so the log has to be removed again before the
    // test returns. The checks in between are EXPECTs for that reason: a failing ASSERT would
    // leave the function early and skip the removal.
    ZvViewManager::GetInstance()->AddMainFrameReceiver(&log);
    // A drawing tool is made current first, so that the category change has something to undo: the
    // accepted click must bring back the selection tool.
    manager_line_tool();
    // Tab 21 is the spacer. A click on it must change neither the current category nor reach the
    // receivers, while tab 18 below does both, with one announcement.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->ItemRect(21).center());
    EXPECT_EQ(bar->GetCurrentCategory(), 32868);
    EXPECT_TRUE(log.keys.empty());
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->ItemRect(18).center());
    EXPECT_EQ(bar->GetCurrentCategory(), 32870);
    EXPECT_EQ(log.keys, (std::vector<int>{32870}));
    EXPECT_EQ(ZcControllerManager::GetInstance()->GetCurrentController(),
              ZcControllerManager::GetInstance()->GetControllerTable()->GetController(1));
    ZvViewManager::GetInstance()->RemoveMainFrameReceiver(&log);
    // The palette command hides and shows the bar.
    ASSERT_TRUE(bar->isVisible());
    frame->OnCommand(32812);
    EXPECT_FALSE(bar->isVisible());
}

}  // namespace

namespace {

// A page of the line tool that keeps the commands offered to it.
struct line_tool_page : ZvControllerPropertyDialog {
    // Static because the bar makes and owns the page through the factory, which leaves the test no
    // typed pointer to it. The list therefore outlives the frame and has to be cleared before each
    // use.
    static inline std::vector<uint32_t> offered;
    // The answer decides whether the bar shows the page. A null tool gives 0, as does any tool
    // other than the one that command 32775 selects.
    int OnControllerChanged(ZcController* tool) override {
        return tool && tool == ZcControllerManager::GetInstance()->GetControllerTable()->GetController(
                                   zc_tool_of_command(32775));
    }
    // Each offered command is kept, but only 40001 is claimed. That separates a command that
    // merely passes by from one the page handles, which decides what the frame's OnCommand
    // returns.
    int OnBarCommand(uint32_t id) override {
        offered.push_back(id);
        return id == 40001;
    }
};

TEST_F(PlexaFrame, ThePropertyBarShowsItsPagesHearsEveryCommandAndKeepsItsPlace) {
    // The bar of this frame shows the one page; the program's pages other
    // suites registered come back after.
    const std::vector<zv_figure_page_entry> kept = FigurePropertyPages();
    // The lambda captures nothing, so it converts to the plain function pointer the entry holds.
    // The flags list the page as a controller page, not as a selection page, and without need of
    // the grid control.
    FigurePropertyPages() = {{[]() -> std::unique_ptr<ZvPropertyDialog> {
                                  return std::make_unique<line_tool_page>();
                              },
                              false, true, false}};
    line_tool_page::offered.clear();
    Start({});
    // The list is read while the frame is made, so it can be put back at once. Doing it before the
    // first ASSERT keeps a failure from leaking the test's page into later tests. The second frame
    // below is thus built with the original pages.
    FigurePropertyPages() = kept;
    QDockWidget* dock = frame->PropertyDock();
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->objectName(), "PropertyBar1");
    EXPECT_EQ(frame->dockWidgetArea(dock), Qt::RightDockWidgetArea);
    EXPECT_TRUE(dock->isVisible());
    ZvPropertyDialogBar* bar = frame->PropertyBar();
    ASSERT_EQ(bar->ControllerPages().size(), 1u);
    ZvPropertyDialog* page = bar->ControllerPages().front();
    EXPECT_FALSE(page->isVisibleTo(bar));
    manager_line_tool();
    EXPECT_TRUE(page->isVisibleTo(bar));
    // A command the tool takes still reaches the bar; one only the bar
    // knows is handled too.
    EXPECT_TRUE(frame->OnCommand(33014));
    EXPECT_TRUE(frame->OnCommand(40001));
    EXPECT_FALSE(frame->OnCommand(40002));
    // 33014 is taken by the tools and still offered, 40001 is taken by the page, and 40002 is
    // taken by nobody and returns false. The line tool's command is absent because the helper did
    // not send it through the frame.
    EXPECT_EQ(line_tool_page::offered, (std::vector<uint32_t>{33014, 40001, 40002}));
    // The palette command hides the bar; the stored layout keeps it hidden.
    frame->OnCommand(32813);
    EXPECT_FALSE(dock->isVisible());
    frame->UpdateCommands();
    EXPECT_FALSE(frame->Action(32813)->isChecked());
    EXPECT_TRUE(frame->close());
    frame.reset();
    EXPECT_FALSE(ReadBarLayout(dir->root / "Plexa.ini").empty());
    frame = std::make_unique<CMainFrame>();
    frame->show();
    // Waits until the window is really on the screen, so that a hidden dock afterwards means the
    // stored layout hid it. The drawing bar checked next shows that the layout hides the one bar
    // and not the rest.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    EXPECT_FALSE(frame->PropertyDock()->isVisible());
    EXPECT_TRUE(frame->DrawToolBar()->isVisible());
}

TEST_F(PlexaFrame, ThePropertyBarsCancelButtonLeavesWithoutHandingBack) {
    const std::string zqd = (dir->root / "frm005.zqd").string();
    Start({"/e:" + zqd});
    ZmModelManager::GetObjectDatabase()->AddObject(test_polygon::Box(0, 0, 500, 500), 1);
    QPushButton* cancel = frame->PropertyBar()->Button(ZvPropertyDialogBar::kCancelButton);
    ASSERT_TRUE(cancel->isVisibleTo(frame.get()));
    // The answer is queued before the click, because the cancel button asks its question while the
    // click is being handled. Yes confirms leaving, which ends with the discarded exit code and no
    // metafile.
    messages.answers = {ZV_ID_YES};
    cancel->click();
    QTest::qWait(0);
    QApplication::processEvents();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(app.ExitCode(), kPlexaExitDiscarded);
    EXPECT_FALSE(std::filesystem::exists(dir->root / "frm005.emf"));
}

}  // namespace

namespace {

TEST_F(PlexaFrame, TheStatusBarShowsAStringsPromptAndTheTitleIsTheDocumentsString) {
    Start({});
    EXPECT_EQ(frame->windowTitle(), "Kelda 関数・図形ｴﾃﾞｨﾀ for VARNO");
    // The last row comes after a text has been shown, so the empty result also proves that an id
    // without a string clears the previous text instead of leaving it.
    const std::vector<std::pair<int, const char*>> cases = {
        {32775, "ﾌﾘｰ直線を描画"}, {32870, "円"}, {1, ""}};
    for (const auto& [id, text] : cases) {
        frame->SetStatusText(id);
        EXPECT_EQ(frame->StatusText(), QString::fromUtf8(text)) << id;
    }
}

}  // namespace

namespace {

// The line tool's band through the view's own devices, as the mouse gives
// it: a new client device for every step.
struct band_drag {
    ZvView& view;
    // Fires one mouse event of the view manager, in drawing coordinates and with the left button
    // held. The device lives for this call only, so a tool cannot rely on pens, modes or pixels it
    // left in the device of the step before.
    void step(void (ZvViewManager::*fire)(int32_t, int32_t, uint32_t, gdi_dc*), gdi_point p) {
        std::unique_ptr<gdi_dc> dc = view.ClientDC();
        (ZvViewManager::GetInstance()->*fire)(p.x, p.y, ZV_MK_LBUTTON, dc.get());
    }
    // What the teacher sees once every waiting paint has run.
    QImage shown() {
        // repaint paints at once, where update would wait for the event loop. The back buffer is
        // copied so that later painting does not change a picture already taken.
        view.viewport()->repaint();
        return view.BackBuffer().copy();
    }
    // Gives the picture drawn from scratch, while shown gives what the partial repaints have left.
    // Comparing the two is how the drag tests find remains of an old band or missing pieces of the
    // present one.
    QImage repainted() {
        view.InvalidateAll();
        return shown();
    }
};

// Compares only the area both pictures share, so a difference in size is not counted.
int differing_pixels(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

TEST_F(PlexaFrame, ARepaintInTheMiddleOfADragNeitherLosesNorDoublesTheBand) {
    Start({"/ZOOM:100"});
    manager_line_tool();
    band_drag drag{frame->View()};
    const QImage empty = drag.repainted();
    // A tool expects the sequence of a real drag: button down and begin at the starting point, any
    // number of drag steps, then end and button up at the last point.
    drag.step(&ZvViewManager::FireLButtonDown, {1000, 1000});
    drag.step(&ZvViewManager::FireBeginDrag, {1000, 1000});
    drag.step(&ZvViewManager::FireDrag, {3000, 2000});
    const QImage band = drag.shown();
    ASSERT_GT(differing_pixels(empty, band), 50);
    // A whole repaint, then one over half of the band: the same picture.
    EXPECT_EQ(differing_pixels(band, drag.repainted()), 0);
    // The rectangle covers the first half of a band running from 1000, 1000 to 3000, 2000. A band
    // drawn by inverting pixels would vanish or double along the edge of such a partial repaint.
    frame->View().InvalidateModelRect({1000, 1000, 2000, 1500});
    EXPECT_EQ(differing_pixels(band, drag.shown()), 0);
    // The band moves on after the repaint without a trace of the old one.
    drag.step(&ZvViewManager::FireDrag, {5000, 1000});
    const QImage moved = drag.shown();
    EXPECT_EQ(differing_pixels(moved, drag.repainted()), 0);
    // Released: the line stands and no band is left.
    drag.step(&ZvViewManager::FireEndDrag, {5000, 1000});
    drag.step(&ZvViewManager::FireLButtonUp, {5000, 1000});
    const QImage done = drag.shown();
    EXPECT_EQ(differing_pixels(done, drag.repainted()), 0);
}

}  // namespace

namespace {

TEST_F(PlexaFrame, TheChangeBarFollowsTheToolsGuidanceAndCancelsTheDrawing) {
    Start({});
    ZvChangeBar* bar = frame->ChangeBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(frame->dockWidgetArea(bar), Qt::TopDockWidgetArea);
    QPushButton* back = bar->Button(ZvChangeBar::kBackButton);
    QPushButton* cancel = bar->Button(ZvChangeBar::kCancelButton);
    ZcControllerManager* tools = ZcControllerManager::GetInstance();
    ZcController* neutral = tools->GetControllerTable()->GetController(1);
    struct state_case {
        const char* what;
        std::function<void()> act;
        bool back, cancel;
    };
    // The rows are steps of one story, each starting from the state the one before left. The null
    // tool in the third row must change nothing, so it repeats the values of the line tool, and
    // the click in the last row needs the cancel button still enabled.
    const std::vector<state_case> cases = {
        {"the selection tool cannot cancel", [&] { tools->SetNeutral(); }, false, false},
        {"the line tool can", [&] { manager_line_tool(); }, false, true},
        {"a tool without guidance leaves them", [&] { bar->OnControllerChanged(nullptr); }, false, true},
        {"描画解除 goes back to the selection tool", [&] { cancel->click(); }, false, false},
    };
    for (const state_case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_EQ(back->isEnabled(), c.back);
        EXPECT_EQ(cancel->isEnabled(), c.cancel);
    }
    EXPECT_EQ(tools->GetCurrentController(), neutral);
    frame->OnCommand(32987);
    EXPECT_FALSE(bar->isVisible());
}

}  // namespace

namespace {

// A line from the line tool at 100 %, left selected by the selection tool.
ZmLine* draw_line(ZvView& view, gdi_point from, gdi_point to) {
    ZcControllerManager* tools = ZcControllerManager::GetInstance();
    tools->OnCommand(32775);
    band_drag drag{view};
    drag.step(&ZvViewManager::FireLButtonDown, from);
    drag.step(&ZvViewManager::FireBeginDrag, from);
    drag.step(&ZvViewManager::FireDrag, to);
    drag.step(&ZvViewManager::FireEndDrag, to);
    drag.step(&ZvViewManager::FireLButtonUp, to);
    tools->SetNeutral();
    // The new line is found through the selection, which relies on the line staying selected when
    // the tool changes. The cast gives null if the selected object is not a line, so callers
    // assert on the result before using it.
    return dynamic_cast<ZmLine*>(tools->GetSelection()->GetFirst());
}

// The mouse through the view's window: pressed, moved in steps past the
// drag threshold, released.
void mouse_drag(ZvView& view, QPoint from, QPoint to, Qt::KeyboardModifiers keys = {}) {
    QWidget* w = view.viewport();
    QTest::mousePress(w, Qt::LeftButton, keys, from);
    // Several moves are sent because a single jump would not look like a drag in progress. Over 40
    // pixels they land at 10, 20, 30 and 40. The modifier keys go with the press and the release,
    // since QTest's mouse move takes none.
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(w, from + (to - from) * i / 4);
    QTest::mouseRelease(w, Qt::LeftButton, keys, to);
    QApplication::processEvents();
}

QPoint device(ZvView& view, gdi_point p) {
    return view.ToDevice(p);
}

// The event loop runs until it waits for more: an idle pass.
void run_until_idle() {
    QEventLoop loop;
    // The timer has to be set before exec, which does not return until something quits the loop.
    // The 30 milliseconds leave time for the loop to run out of events and go idle.
    QTimer::singleShot(30, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

TEST_F(PlexaFrame, ALinesHandlesShowAndItIsResizedMovedAndCopiedByThemWithTheMouse) {
    Start({"/ZOOM:100"});
    ZvView& view = frame->View();
    ZmLine* line = draw_line(view, {2000, 2000}, {6000, 4000});
    ASSERT_NE(line, nullptr);
    band_drag shot{view};
    const QImage handles = shot.repainted();
    ZcSelection* selection = ZcControllerManager::GetInstance()->GetSelection();
    selection->Clear();
    // Both pictures are full repaints of the same drawing, so only the handles can differ. The
    // outline of an 8-pixel square has 28 pixels, 224 for eight; the bound of 160 leaves room for
    // those that fall on the line itself.
    const QImage plain = shot.repainted();
    // Eight squares of 8 pixels: their outlines differ.
    EXPECT_GT(differing_pixels(handles, plain), 8 * 20);
    selection->Add(line);
    shot.repainted();

    // The bottom-right handle pulled 40 pixels right: the line grows about
    // its top-left corner.
    const gdi_rect before = line->BoundingRect();
    const QPoint corner = device(view, {before.right, before.bottom});
    // Over the handle the cursor tells a diagonal resize, over the line a
    // move, away from it the arrow.
    QTest::mouseMove(view.viewport(), corner);
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::SizeFDiagCursor);
    QTest::mouseMove(view.viewport(), device(view, {(before.left + before.right) / 2, (before.top + before.bottom) / 2}));
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::SizeAllCursor);
    QTest::mouseMove(view.viewport(), corner + QPoint(100, 100));
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::ArrowCursor);
    mouse_drag(view, corner, corner + QPoint(40, 0));
    const gdi_rect resized = line->BoundingRect();
    EXPECT_NEAR(resized.left, before.left, 30);
    EXPECT_NEAR(resized.top, before.top, 30);
    // At 100 % the 40 pixels are 40 * 2540 / 96 = 1058 drawing units. The tolerance of 80 units is
    // about three pixels, for rounding on the way to the screen and back.
    EXPECT_NEAR(resized.width(), before.width() + 40 * 2540 / 96, 80);
    EXPECT_EQ(ZmModelManager::GetObjectDatabase()->CanUndo(), 1);

    // Its middle dragged: it moves, the drawing keeps one line.
    const gdi_point middle{(resized.left + resized.right) / 2, (resized.top + resized.bottom) / 2};
    // The line is a diagonal, so the centre of its bounding box lies on the line and well away
    // from the corner handles. Grabbing it there moves the line instead of resizing it.
    mouse_drag(view, device(view, middle), device(view, middle) + QPoint(0, 50));
    EXPECT_NEAR(line->BoundingRect().top, resized.top + 50 * 2540 / 96, 40);
    std::vector<ZmObject*> all;
    ZmModelManager::GetObjectDatabase()->GetObjects(all);
    EXPECT_EQ(all.size(), 1u);

    // With Ctrl the drag leaves the line and selects a copy where it ended.
    const gdi_rect moved = line->BoundingRect();
    const gdi_point now{(moved.left + moved.right) / 2, (moved.top + moved.bottom) / 2};
    mouse_drag(view, device(view, now), device(view, now) + QPoint(60, 0), Qt::ControlModifier);
    all.clear();
    ZmModelManager::GetObjectDatabase()->GetObjects(all);
    ASSERT_EQ(all.size(), 2u);
    // The original is compared exactly, without a tolerance, since a copying drag must not shift
    // it at all. The copy, being placed by the mouse, is given one.
    EXPECT_EQ(line->BoundingRect(), moved);
    ASSERT_EQ(selection->GetCount(), 1);
    EXPECT_NE(selection->GetFirst(), line);
    EXPECT_NEAR(selection->GetFirst()->BoundingRect().left, moved.left + 60 * 2540 / 96, 40);
    // Nothing of the previews is left on the screen.
    const QImage after = shot.shown();
    EXPECT_EQ(differing_pixels(after, shot.repainted()), 0);
}

TEST_F(PlexaFrame, TheEditCommandsFollowTheSelectionAtIdleWithoutAMenuOpening) {
    Start({});
    run_until_idle();
    // Nothing selected, nothing copied: cut, copy and delete are greyed
    // from the start, so their keys do nothing.
    for (uint32_t id : {57635u, 57634u, 32772u})
        EXPECT_FALSE(frame->Action(id)->isEnabled()) << id;
    auto* line = new ZmLine;
    line->SetLine(1000, 1000, 3000, 1000);
    ZmModelManager::GetObjectDatabase()->AddObject(line, 0);
    // The selection is changed directly, with no command and no menu involved, so the idle pass
    // that follows is what has to enable the three actions.
    ZcControllerManager::GetInstance()->GetSelection()->SelectOnly(line);
    run_until_idle();
    for (uint32_t id : {57635u, 57634u, 32772u})
        EXPECT_TRUE(frame->Action(id)->isEnabled()) << id;
}

TEST_F(PlexaFrame, ARepaintDuringABoxOrAHandleDragKeepsWhatTheDragShows) {
    Start({"/ZOOM:100"});
    ZvView& view = frame->View();
    ZmLine* line = draw_line(view, {2000, 2000}, {6000, 4000});
    ASSERT_NE(line, nullptr);
    band_drag drag{view};
    const gdi_rect b = line->BoundingRect();
    // The starting point picks the gesture: empty space away from the line opens a selection box,
    // the corner of its bounds takes the handle, and the centre takes the line itself. The points
    // are worked out once, so each round must leave the line where it found it.
    struct {
        const char* name;
        gdi_point from, to;
    } cases[] = {
        {"the selection box", {9000, 9000}, {12000, 11000}},
        {"a resize by the bottom-right handle", {b.right, b.bottom}, {b.right + 2000, b.bottom + 1000}},
        {"a move", {(b.left + b.right) / 2, (b.top + b.bottom) / 2}, {(b.left + b.right) / 2, b.bottom + 3000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZcControllerManager::GetInstance()->GetSelection()->SelectOnly(line);
        drag.repainted();
        // The count tells later whether this gesture changed the drawing. A selection box does
        // not, and an unconditional Undo would then take back the drawing of the line itself.
        const size_t steps = ZmModelManager::GetObjectDatabase()->SnapshotCount();
        drag.step(&ZvViewManager::FireLButtonDown, c.from);
        drag.step(&ZvViewManager::FireBeginDrag, c.from);
        drag.step(&ZvViewManager::FireDrag, c.to);
        const QImage shown = drag.shown();
        EXPECT_EQ(differing_pixels(shown, drag.repainted()), 0);
        drag.step(&ZvViewManager::FireEndDrag, c.to);
        drag.step(&ZvViewManager::FireLButtonUp, c.to);
        const QImage done = drag.shown();
        EXPECT_EQ(differing_pixels(done, drag.repainted()), 0);
        // Cleared before the undo, so that the selection holds no pointer to an object the undo
        // may replace. For the same reason the line is fetched from the database again before the
        // next round selects it.
        ZcControllerManager::GetInstance()->GetSelection()->Clear();
        if (ZmModelManager::GetObjectDatabase()->SnapshotCount() > steps) ZmModelManager::GetObjectDatabase()->Undo();
        std::vector<ZmObject*> all;
        ZmModelManager::GetObjectDatabase()->GetObjects(all);
        ASSERT_EQ(all.size(), 1u);
        line = dynamic_cast<ZmLine*>(all[0]);
        ASSERT_NE(line, nullptr);
    }
}
