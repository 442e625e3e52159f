// The edit bar, its page and the icon buttons offscreen: Cut, Copy and
// Paste go to the frame once and follow their commands' states, a tab
// change ends with the neutral tool, the tabs' size follows the screen,
// Enter and Escape keep the page open, the tips come from the editors'
// string table, a tab click leaves the focus in the drawing view; the
// buttons draw their pressed and checked states, keep their image when
// given icon 0, offer the favourites item of their kind and hand a right
// click to the palette receivers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QToolTip>

#include "editors/figureui/ui/edit_dialog_bar.h"
#include "editors/figureui/ui/frame_sink.h"
#include "editors/figureui/ui/tool_tab_page.h"
#include "editors/figureui/ui/view.h"
#include "editors/tools/core/controller_manager.h"
#include "main/app/ui/common/widgets_test_support.h"

namespace {

// The frame: records the commands and answers the states it was given.
struct frame : ZvFrameSink {
    std::vector<int> commands;
    std::map<int, int> enabled;  // a command missing here has no handler
    std::vector<int> prompts;
    bool SendCommand(int id) override {
        commands.push_back(id);
        return true;
    }
    bool UpdateCommand(int id, ZcCmdUI& ui) override {
        auto it = enabled.find(id);
        if (it == enabled.end()) return false;
        ui.Enable(it->second != 0);
        return true;
    }
    void SetStatusPrompt(int id) override { prompts.push_back(id); }
};

struct neutral : ZcController {
    int activations = 0;
    void Activate() override { ++activations; }
};

struct palette_receiver : ZvNumStringDlgEventReceiver {
    void* button = nullptr;
    void OnButtonRightUp(void* b, int) override { button = b; }
};

class EditBar : public ::testing::Test {
  protected:
    void SetUp() override {
        widgets_test_app();
        ZpSingleton<ZcControllerManager>::Destroy();
        ZpSingleton<ZvViewManager>::Destroy();
        ZcControllerManager::next_variant = zc_variant::control;
        ZvViewManager::next_variant = zv_variant::control;
        ZcControllerManager::GetInstance()->GetControllerTable()->RegisterTool(1, [this](int) {
            made = new neutral;
            return made;
        });
        zv_set_frame(&sink);
        bar = std::make_unique<ZvEditDialogBar>(*ZvViewManager::GetInstance());
        bar->OnInitDialogBar();
        bar->resize(bar->sizeHint());
    }
    void TearDown() override {
        bar.reset();
        zv_set_frame(nullptr);
        ZpSingleton<ZcControllerManager>::Destroy();
        ZpSingleton<ZvViewManager>::Destroy();
        ZcControllerManager::next_variant = zc_variant::figure_editor;
        ZvViewManager::next_variant = zv_variant::figure_editor;
    }
    ZvEditDialog& page() { return *static_cast<ZvEditDialog*>(bar->Pages().at(0)); }
    frame sink;
    neutral* made = nullptr;
    std::unique_ptr<ZvEditDialogBar> bar;
};

}  // namespace

TEST_F(EditBar, ItsPageSendsEachCommandOnceAndFollowsTheirStates) {
    bar->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
    ASSERT_EQ(bar->Tabs()->count(), 1);
    EXPECT_EQ(bar->Tabs()->tabText(0), QString::fromUtf8("編集"));
    EXPECT_TRUE(page().isVisible());
    for (auto [id, text] : {std::pair{57637, "貼り付け"}, {57635, "切り取り"}, {57634, "コピー"}}) {
        ASSERT_NE(page().Button(id), nullptr) << id;
        EXPECT_EQ(page().Button(id)->text(), QString::fromUtf8(text));
        EXPECT_FALSE(page().Button(id)->icon().isNull()) << id;
    }
    // Nothing selected: the frame greys copy and cut, paste has no handler.
    sink.enabled = {{57634, 0}, {57635, 0}};
    bar->OnUpdateCmdUI();
    EXPECT_FALSE(page().Button(57635)->isEnabled());
    EXPECT_FALSE(page().Button(57634)->isEnabled());
    EXPECT_FALSE(page().Button(57637)->isEnabled());
    sink.enabled = {{57634, 1}, {57635, 1}, {57637, 1}};
    bar->OnUpdateCmdUI();
    EXPECT_TRUE(page().Button(57635)->isEnabled());
    QTest::mouseClick(page().Button(57635), Qt::LeftButton);
    EXPECT_EQ(sink.commands, std::vector<int>{57635});
    // The buttons never take the focus.
    EXPECT_FALSE(page().Button(57635)->hasFocus());
}

TEST_F(EditBar, ATabChangeEndsWithTheNeutralTool) {
    ZcControllerManager* tools = ZcControllerManager::GetInstance();
    tools->SetController(nullptr);
    // A second tab, as the figure editor's bars have, to change to.
    bar->Tabs()->addTab("other");
    bar->Tabs()->setCurrentIndex(1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(tools->GetCurrentController(), made);
    EXPECT_FALSE(page().isVisible());
    bar->Tabs()->setCurrentIndex(0);
    EXPECT_EQ(made->activations, 2);
}

TEST_F(EditBar, TheTabsAreSixtySixByEighteenAtNinetySixDotsPerInch) {
    // The offscreen screen has 96 dots per inch.
    ASSERT_DOUBLE_EQ(zv_screen_scale(), 1.0);
    EXPECT_EQ(bar->Tabs()->tabSizeHint(0), QSize(66, 18));
}

TEST_F(EditBar, EnterAndEscapeKeepThePageOpenAndTipsComeFromTheTable) {
    bar->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QTest::keyClick(&page(), key);
        EXPECT_TRUE(page().isVisible()) << key;
    }
    std::string tip;
    EXPECT_TRUE(page().GetToolTipText(page().Button(57635), tip));
    EXPECT_EQ(tip, "切り取り");
    EXPECT_TRUE(page().GetToolTipText(page().Button(57637), tip));
    EXPECT_EQ(tip, "貼り付け");
    const QPoint at = page().Button(57634)->geometry().center();
    QHelpEvent help(QEvent::ToolTip, at, page().mapToGlobal(at));
    QApplication::sendEvent(&page(), &help);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QToolTip::text() == QString::fromUtf8("ｺﾋﾟｰ"); }, 5000));
    // The pointer over a button shows its command's prompt, over the page
    // the idle prompt.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(page().Button(57634), &enter);
    QApplication::sendEvent(&page(), &enter);
    EXPECT_EQ(sink.prompts, (std::vector<int>{57634, 57345}));
}

TEST_F(EditBar, ATabClickLeavesTheFocusInTheDrawingView) {
    QWidget window;
    bar->setParent(&window);
    ZvView view(*ZvViewManager::GetInstance(), nullptr, &window);
    view.setGeometry(0, 200, 300, 200);
    bar->Tabs()->addTab("other");
    window.resize(400, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    view.SetFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.hasFocus(); }, 5000));
    QTest::mouseClick(bar->Tabs(), Qt::LeftButton, {}, bar->Tabs()->tabRect(1).center());
    EXPECT_EQ(bar->Tabs()->currentIndex(), 1);
    QTest::mouseClick(page().Button(57634), Qt::LeftButton);
    EXPECT_TRUE(view.hasFocus());
    // Even focus given to the tabs goes on to the view.
    bar->Tabs()->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.hasFocus(); }, 5000));
    bar->setParent(nullptr);
}

TEST(CommandButtons, PressedAndCheckedButtonsSinkTheirBorderAndMoveTheirMark) {
    widgets_test_app();
    ZvImageButton b(57635);
    b.setText(QString::fromUtf8("切り取り"));
    b.resize(66, 60);
    auto shot = [&] { return b.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const QImage plain = shot();
    b.setDown(true);
    const QImage pressed = shot();
    b.setDown(false);
    b.SetCheck(1);
    EXPECT_EQ(b.GetCheck(), 1);
    const QImage checked = shot();
    const QPalette& pal = b.palette();
    // The background: the face colour, lighter when checked.
    EXPECT_EQ(plain.pixel(4, 4), pal.color(QPalette::Button).rgb());
    EXPECT_EQ(checked.pixel(4, 4), pal.color(QPalette::Midlight).rgb());
    // The outer border: raised (light top left) or sunken (dark top left).
    EXPECT_EQ(plain.pixel(0, 10), pal.color(QPalette::Light).rgb());
    EXPECT_EQ(pressed.pixel(0, 10), pal.color(QPalette::Shadow).rgb());
    EXPECT_EQ(checked.pixel(0, 10), pal.color(QPalette::Shadow).rgb());
    // The caption moves one pixel right and down while pressed. Its ink is
    // what covers at least half of the pixel, whatever the background and
    // whichever installed font draws the caption's kana and kanji.
    auto ink = [&](const QImage& img) {
        const int background = qGray(img.pixel(4, 4));
        QRect box;
        for (int y = 3; y < img.height() - 3; ++y)
            for (int x = 3; x < img.width() - 3; ++x)
                if (qGray(img.pixel(x, y)) * 2 < background) box |= QRect(x, y, 1, 1);
        return box;
    };
    EXPECT_EQ(ink(pressed).topLeft(), ink(plain).topLeft() + QPoint(1, 1));
    EXPECT_EQ(ink(checked).topLeft(), ink(plain).topLeft());
}

TEST(CommandButtons, IconsMenusAndRightClicks) {
    widgets_test_app();
    ZvReplicableCommandButton palette(32775, 0), favourite(32775, 1);
    palette.SetIcon(380);
    EXPECT_FALSE(palette.icon().isNull());
    palette.SetIcon(0);
    EXPECT_EQ(palette.IconId(), 0);
    EXPECT_FALSE(palette.icon().isNull());  // the image stays
    EXPECT_EQ(palette.MenuCommand(), 32980);
    EXPECT_EQ(favourite.MenuCommand(), 32982);
    EXPECT_EQ(favourite.MenuText(), QString::fromUtf8("よく使う機能から削除(&D)"));
    ZvPropertyButton prop(1700);
    prop.SetIcon(381);
    EXPECT_FALSE(prop.icon().isNull());
    prop.SetIcon(9999);  // an id without an icon removes the image
    EXPECT_TRUE(prop.icon().isNull());
    ZpSingleton<ZvViewManager>::Destroy();
    palette_receiver r;
    ZvViewManager::GetInstance()->AddNumStringReceiver(&r);
    prop.resize(40, 40);
    QTest::mouseClick(&prop, Qt::RightButton);
    EXPECT_EQ(r.button, &prop);
    ZpSingleton<ZvViewManager>::Destroy();
}

TEST(CommandButtons, AToolTabPageOfFiveEntriesFillsThreeRows) {
    widgets_test_app();
    ZvDrawToolTabPage page({{57637, 382}, {57635, 380}, {57634, 381}, {32775, 0}, {32773, 0}}, 1, 50, 40, 0);
    page.OnInitDialog();
    ASSERT_EQ(page.Buttons().size(), 5u);
    EXPECT_EQ(page.Buttons()[4]->geometry(), QRect(5, 89, 50, 40));
    EXPECT_EQ(page.Buttons()[1]->geometry(), QRect(58, 3, 50, 40));
    EXPECT_EQ(page.Buttons()[0]->text(), QString::fromUtf8("貼り付け"));
    ZvDrawToolTabPage other({{57637, 382}}, 1, 50, 40, 2);
    other.OnInitDialog();
    EXPECT_TRUE(other.Buttons().empty());
}
