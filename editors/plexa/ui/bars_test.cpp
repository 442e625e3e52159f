// The select bar, the favourites bar and the guidance bar in a real frame
// offscreen: the category bar's keys choose the pages, favourites come from
// a button's context menu and survive a restart, the guidance follows the
// tool and its tabs step it back, and the 表示 menu shows and hides them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <fstream>

#include "editors/figure/figure_document.h"
#include "editors/figure/figure_test_support.h"
#include "editors/figureui/ui/tool_tab_page.h"
#include "editors/plexa/edit_page_rules.h"
#include "editors/plexa/guidance_steps.h"
#include "editors/plexa/plexa_strings.h"
#include "editors/plexa/ui/draw_tool_bar.h"
#include "editors/plexa/ui/edit_pages.h"
#include "editors/plexa/ui/guidance_bar.h"
#include "editors/plexa/ui/main_frame.h"
#include "editors/plexa/ui/plexa_app.h"
#include "editors/plexa/ui/plexa_frame_test_support.h"
#include "editors/plexa/ui/select_bar.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/editor_messages.h"
#include "editors/tools/core/tool_table.h"
#include "editors/tools/draw_controller.h"
#include "main/app/ui/common/widgets_test_support.h"
#include "platform/files/files_test_support.h"
#include "platform/profile/profile.h"

namespace {

// A drawing tool of three steps; it steps back when asked unless told not
// to (as the line tool, which keeps the default).
class three_step_tool : public ZcDrawController {
  public:
    // Goes straight to the last of its three steps, so a test can ask for steps back at once. The
    // base class's Activate runs first, so the values set here stand.
    void Activate() override {
        ZcDrawController::Activate();
        guidance_id = 32888;
        declared_steps = 3;
        SetStep(3);
    }
    // Counts the request before deciding whether to move, so a test can tell a refused request
    // from none. With steps_back set, the step goes down by one and stops at 1.
    void OnStepBack() override {
        ++asked;
        if (steps_back && CurrentStep() > 1) SetStep(CurrentStep() - 1);
    }
    bool steps_back = true;
    int asked = 0;
};

// Each test calls Open itself, so it can write the profile before the frame exists, or destroy the
// frame and open a second one on the same profile.
class PlexaBars : public plexa_frame_test {
  protected:
    void SetUp() override {
        StartProcess("plexa_bars_");
        app.SetCommandLine(ParseKorrinCommandLine({}));
        app.StartManagers();
        NewDocument();
    }
    void TearDown() override {
        // The hooks may hold lambdas that capture a test's locals by reference, and tool is a
        // member of the fixture. Both must be let go here, because the hooks and the controller
        // manager outlive the test and would keep dangling references.
        ZvEditToolHooks() = {};
        if (ZcControllerManager::GetInstance()->GetCurrentController() == &tool)
            ZcControllerManager::GetInstance()->SetNeutral();
        plexa_frame_test::TearDown();
    }
    void Open() { OpenFrame(); }
    // The category tab of a key, chosen as a press does.
    void ChooseCategory(int key) {
        // Finds the tab by its caption, so the order of the tabs does not matter. ASSERT and FAIL
        // end this helper only; the test that called it runs on.
        ZvColorTabCtrl* tabs = frame->DrawToolBar()->Tabs();
        for (int i = 0; i < tabs->Count(); ++i)
            if (tabs->ItemText(i).toStdString() == plexa_string(key)) {
                ASSERT_TRUE(tabs->Select(i));
                return;
            }
        FAIL() << "no category " << key;
    }
    // Searches the tool pages only, not the edit pages or the favourites, and does so whether or
    // not the page is in view. Gives null when the page has no such button.
    ZvReplicableCommandButton* ToolButton(int page_key, int command) {
        for (ZvDrawToolTabPage* p : frame->SelectBar()->ToolPages())
            if (p->PageId() == page_key)
                for (ZvReplicableCommandButton* b : p->Buttons())
                    if (b->ControlId() == command) return b;
        return nullptr;
    }

    zv_recording_answerer messages;
    three_step_tool tool;
};

}  // namespace

TEST_F(PlexaBars, TheCategoryKeyShowsItsPageAndHidesTheOthers) {
    Open();
    ZvSelectBar* bar = frame->SelectBar();
    ASSERT_EQ(bar->ToolPages().size(), 18u);
    QWidget* lines = bar->ToolPages().front();
    EXPECT_EQ(bar->CurrentPage(), lines);
    EXPECT_TRUE(lines->isVisible());
    ChooseCategory(32883);
    QWidget* rotation = bar->EditPage(32883);
    ASSERT_NE(rotation, nullptr);
    EXPECT_TRUE(rotation->isVisible());
    EXPECT_FALSE(lines->isVisible());
    EXPECT_EQ(bar->CurrentPage(), rotation);
    // A drawing category shows its tool page with its buttons and captions.
    ChooseCategory(32870);
    ZvReplicableCommandButton* circle = ToolButton(32870, 32773);
    ASSERT_NE(circle, nullptr);
    EXPECT_TRUE(circle->isVisible());
    EXPECT_EQ(circle->text().toStdString(), "円");
    EXPECT_FALSE(rotation->isVisible());
    // A key without a page hides every page and keeps the current one.
    QWidget* current = bar->CurrentPage();
    bar->OnPaletteSelected(12345);
    EXPECT_FALSE(current->isVisible());
    EXPECT_EQ(bar->CurrentPage(), current);
    // A palette button's click runs its command: the line tool is current.
    ChooseCategory(32868);
    ToolButton(32868, 32775)->click();
    ZcController* now = ZcControllerManager::GetInstance()->GetCurrentController();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now, ZcControllerManager::GetInstance()->GetControllerTable()->GetController(zc_tool_of_command(32775)));
}

TEST_F(PlexaBars, EveryPaletteButtonHasItsIcon) {
    Open();
    int buttons = 0;
    // Copied into a list of plain widgets so that the edit pages can join it. findChildren also
    // finds the children of hidden pages, so no category has to be chosen first.
    std::vector<QWidget*> pages(frame->SelectBar()->ToolPages().begin(), frame->SelectBar()->ToolPages().end());
    for (int key : kZvEditPageKeys)
        pages.push_back(frame->SelectBar()->EditPage(key));
    for (QWidget* page : pages)
        for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
            if (auto* button = dynamic_cast<ZvReplicableCommandButton*>(b)) {
                ++buttons;
                EXPECT_FALSE(button->icon().isNull()) << button->IconId();
                EXPECT_FALSE(button->text().isEmpty()) << button->ControlId();
            }
    // 75 and 21, so 96 in all. The total is checked because the loop by itself would pass if a
    // page had lost its buttons or none were found.
    EXPECT_EQ(buttons, 75 + 3 + 4 + 3 + 5 + 6);
}

TEST_F(PlexaBars, FavouritesComeFromTheContextMenuAndSurviveARestart) {
    Open();
    ZvShortcutBar* bar = frame->ShortcutBar();
    EXPECT_TRUE(bar->Favourites().empty());
    EXPECT_EQ(bar->Page()->Buttons().size(), 0u);
    // Five additions against a limit of four: 32828, the last, is dropped, so 32858 ends the list.
    const int commands[] = {32775, 32792, 32827, 32858, 32828};
    for (int c : commands)
        ToolButton(32868, c)->OnMenuCommand(kZvCmdAddFavourite);
    ASSERT_EQ(bar->Favourites().size(), 4u);  // the fifth is ignored
    EXPECT_EQ(bar->Favourites().back().command, 32858);
    ASSERT_EQ(bar->Page()->Buttons().size(), 4u);
    // A favourites button offers removal; added again it goes last.
    ZvReplicableCommandButton* first = bar->Page()->Buttons().front();
    EXPECT_EQ(first->Kind(), 1);
    EXPECT_EQ(first->MenuText().toStdString(), "よく使う機能から削除(&D)");
    first->OnMenuCommand(kZvCmdRemoveFavourite);
    // No event loop runs at this point, so deletions put off with deleteLater are carried out
    // here. first must not be used after this line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(bar->Favourites().size(), 3u);
    ToolButton(32868, 32775)->OnMenuCommand(kZvCmdAddFavourite);
    ASSERT_EQ(bar->Favourites().size(), 4u);
    EXPECT_EQ(bar->Favourites().back(), (zv_palette_entry{32775, 211}));
    EXPECT_EQ(bar->Page()->Buttons().back()->ControlId(), 32775);
    // The next start reads the four back.
    const std::vector<zv_palette_entry> kept = bar->Favourites();
    // kept is a copy because the bar goes away with the frame here. By the next line the count
    // must be in the profile; the default of -1 tells a missing key from a stored 0.
    frame.reset();
    EXPECT_EQ(profile_get_int(app.Profile(), "Shortcut", "Count", -1), 4);
    Open();
    EXPECT_EQ(frame->ShortcutBar()->Favourites(), kept);
    EXPECT_EQ(frame->ShortcutBar()->Page()->Buttons().size(), 4u);
}

TEST_F(PlexaBars, AProfileCountOfSixReadsTheFirstFourDistinctPairs) {
    {
        std::ofstream out(app.Profile());
        out << "[Shortcut]\r\nCount=6\r\n";
        // Pair 1 repeats pair 0 and is passed over, which leaves five distinct pairs. The list
        // takes those with icons 211, 212, 219 and 237 and is full before 238.
        const int pairs[][2] = {{32775, 211}, {32775, 211}, {32792, 212}, {32773, 219}, {32794, 237}, {32795, 238}};
        for (int i = 0; i < 6; ++i)
            out << "CommandID_00" << i << "=" << pairs[i][0] << "\r\nIconID_00" << i << "=" << pairs[i][1] << "\r\n";
    }
    Open();
    EXPECT_EQ(frame->ShortcutBar()->Favourites(),
              (std::vector<zv_palette_entry>{{32775, 211}, {32792, 212}, {32773, 219}, {32794, 237}}));
}

TEST_F(PlexaBars, TheGuidanceBarFollowsTheToolAndItsTabsStepBack) {
    Open();
    ZvGuidanceDialogBar* bar = frame->GuidanceBar();
    ZcControllerManager::GetInstance()->SetController(&tool);
    // The test plays the idle turn at which the bar takes up the tool. Step n belongs to tab n -
    // 1, so step 3 selects index 2.
    frame->OnIdle();
    ASSERT_EQ(bar->Tabs()->count(), 3);
    EXPECT_EQ(bar->Tabs()->tabText(0).toStdString(), "手順①");
    EXPECT_EQ(bar->Tabs()->tabText(2).toStdString(), "手順③");
    EXPECT_EQ(bar->Tabs()->currentIndex(), 2);
    // 手順① at step 3 steps back twice.
    bar->Tabs()->setCurrentIndex(0);
    EXPECT_EQ(tool.asked, 2);
    EXPECT_EQ(tool.CurrentStep(), 1);
    frame->OnIdle();
    EXPECT_EQ(bar->Tabs()->currentIndex(), 0);
    // 手順③ at step 1 changes nothing, and the next idle selects the
    // current step's tab again.
    bar->Tabs()->setCurrentIndex(2);
    // Still the 2 from before: a tab later than the current step sends the tool no request.
    EXPECT_EQ(tool.asked, 2);
    EXPECT_EQ(tool.CurrentStep(), 1);
    frame->OnIdle();
    EXPECT_EQ(bar->Tabs()->currentIndex(), 0);
}

TEST_F(PlexaBars, ATabClickOnAToolThatDoesNotStepBackAsksOnce) {
    Open();
    // OnStepBack now counts the request but leaves the step at 3. The bar wants step 1, sees no
    // progress after the first request and gives up, so asked ends at 1.
    tool.steps_back = false;
    ZcControllerManager::GetInstance()->SetController(&tool);
    frame->OnIdle();
    ASSERT_EQ(frame->GuidanceBar()->Tabs()->currentIndex(), 2);
    // Without the stop this would ask for ever.
    frame->GuidanceBar()->Tabs()->setCurrentIndex(0);
    EXPECT_EQ(tool.asked, 1);
    EXPECT_EQ(tool.CurrentStep(), 3);
}

TEST_F(PlexaBars, TheTipsButtonSwapsTheTextAtTheNextIdle) {
    Open();
    ZvGuidanceDialogBar* bar = frame->GuidanceBar();
    frame->OnCommand(32775);  // the line tool
    frame->OnIdle();
    const std::string guidance = bar->ShownText();
    EXPECT_NE(guidance.find("①描画したい直線"), std::string::npos);
    EXPECT_EQ(bar->ShownTextId(), 32888);
    EXPECT_EQ(bar->Tabs()->count(), 2);
    bar->TipsButton()->click();
    // The click alone changes nothing on show; the text is swapped at the next OnIdle. A second
    // click brings the guidance back the same way.
    EXPECT_EQ(bar->ShownText(), guidance);
    frame->OnIdle();
    EXPECT_EQ(bar->ShownTextId(), 61480);
    EXPECT_NE(bar->TextBox()->toPlainText().toStdString().find("[回転]"), std::string::npos);
    bar->TipsButton()->click();
    frame->OnIdle();
    EXPECT_EQ(bar->ShownText(), guidance);
    // A tool without step guidance leaves the text and the tabs.
    ZcController* no_guidance = ZcControllerManager::GetInstance()->GetControllerTable()->GetController(7);
    // Skipped if the table has no tool under 7 or if that tool has step guidance, as the check
    // would then prove nothing.
    if (no_guidance && !dynamic_cast<ZcDrawGuidanceAttribute*>(no_guidance)) {
        ZcControllerManager::GetInstance()->SetController(no_guidance);
        frame->OnIdle();
        EXPECT_EQ(bar->ShownText(), guidance);
        EXPECT_EQ(bar->Tabs()->count(), 2);
    }
    // The selection tool tells what the edit page in view does.
    ZcControllerManager::GetInstance()->SetNeutral();
    ChooseCategory(32883);
    frame->OnIdle();
    EXPECT_EQ(bar->ShownTextId(), 61479);
    EXPECT_EQ(bar->Tabs()->count(), 0);
    // With the neutral tool the text goes with the page: the rotation page has one, this drawing
    // category has none, so the text becomes empty.
    ChooseCategory(32868);
    frame->OnIdle();
    EXPECT_EQ(bar->ShownText(), "");
}

TEST_F(PlexaBars, TheRotationAndScalingPagesHandTheirValuesToTheTools) {
    Open();
    std::vector<std::pair<int, int>> angles;
    std::vector<std::pair<int, int>> factors;
    std::vector<int> keeps;
    // The hooks take the place of the tools and record what the pages hand over. angles holds the
    // tool code first, factors the vertical factor before the horizontal one.
    ZvEditToolHooks().set_rotate_angle = [&](int tool_code, int angle) { angles.push_back({tool_code, angle}); };
    ZvEditToolHooks().set_scaling_factors = [&](int v, int h) { factors.push_back({v, h}); };
    ZvEditToolHooks().set_keep_on_rotate = [&](int keep) { keeps.push_back(keep); };
    auto* rotate = static_cast<ZvEditRotateDialog*>(frame->SelectBar()->EditPage(32883));
    EXPECT_EQ(rotate->AngleEdit()->text().toStdString(), "0");
    rotate->AngleEdit()->setText("400");
    EXPECT_EQ(rotate->AngleEdit()->text().toStdString(), "360");
    static_cast<QPushButton*>(rotate->Control(32974))->click();
    rotate->AngleEdit()->setText("45");
    static_cast<QPushButton*>(rotate->Control(32973))->click();
    // 400 was cut to 360 in the field, and that 360 reaches tool 20 as 0, while 45 reaches tool 21
    // unchanged.
    EXPECT_EQ(angles, (std::vector<std::pair<int, int>>{{20, 0}, {21, 45}}));
    static_cast<QCheckBox*>(rotate->Control(ZvEditRotateDialog::kKeepCheck))->click();
    EXPECT_EQ(keeps, std::vector<int>{1});
    // Typing: digits only.
    rotate->AngleEdit()->clear();
    // The x is refused and the digits around it stay. The field was cleared first, or the 45 would
    // still be in it.
    QTest::keyClicks(rotate->AngleEdit(), "1x2");
    EXPECT_EQ(rotate->AngleEdit()->text().toStdString(), "12");

    auto* scaling = static_cast<ZvEditScalingDialog*>(frame->SelectBar()->EditPage(32884));
    EXPECT_EQ(scaling->VerticalEdit()->text().toStdString(), "100");
    scaling->VerticalEdit()->setText("1500");
    EXPECT_EQ(scaling->VerticalEdit()->text().toStdString(), "1000");
    scaling->VerticalEdit()->setText("150");
    scaling->HorizontalEdit()->setText("80");
    auto* aspect = static_cast<QCheckBox*>(scaling->Control(ZvEditScalingDialog::kKeepAspect));
    aspect->click();
    EXPECT_FALSE(scaling->HorizontalEdit()->isEnabled());
    // With the aspect kept, the vertical factor serves for both, giving 150 and 150. The 80 stays
    // in the disabled field and counts again once the box is cleared, giving 150 and 80.
    static_cast<QPushButton*>(scaling->Control(32809))->click();
    aspect->click();
    static_cast<QPushButton*>(scaling->Control(32809))->click();
    EXPECT_EQ(factors, (std::vector<std::pair<int, int>>{{150, 150}, {150, 80}}));
}

TEST_F(PlexaBars, TheViewMenuShowsAndHidesThePalettes) {
    Open();
    struct row {
        uint32_t command;
        QWidget* bar;
    } rows[] = {{32988, frame->SelectBar()}, {32989, frame->ShortcutBar()}, {32810, frame->GuidanceBar()}};
    // isVisible is true only if the parents are shown too, so this needs the open frame. The same
    // command hides a bar and shows it again.
    for (const row& r : rows) {
        ASSERT_NE(frame->Action(r.command), nullptr) << r.command;
        EXPECT_TRUE(r.bar->isVisible()) << r.command;
        frame->OnCommand(r.command);
        EXPECT_FALSE(r.bar->isVisible()) << r.command;
        // Brings the check mark of the menu entry in line with the hidden bar, so it has to come
        // before the mark is tested.
        frame->UpdateCommands();
        EXPECT_FALSE(frame->Action(r.command)->isChecked()) << r.command;
        frame->OnCommand(r.command);
        EXPECT_TRUE(r.bar->isVisible()) << r.command;
    }
}
