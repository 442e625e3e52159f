// The property bar offscreen with pages that answer as a test tells them:
// visibility and stacking on selection and tool changes, the scroll bar and
// its 5-pixel lines, command offering, the grid-control flag, the closing
// flag, and the formula control's variant.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QTest>

#include "editors/figure/figure_database.h"
#include "editors/figureui/ui/property_dialog_bar.h"
#include "editors/tools/core/controller_manager.h"
#include "main/app/ui/common/widgets_test_support.h"

namespace {

// Stands for a tool by its address alone: the fake pages only compare the pointer.
struct fake_tool : ZcController {};

// A page whose answers the test sets through its public fields. Each answer reads them afresh, so
// a test can change its mind between two steps.
class fake_page : public ZvPropertyDialog {
  public:
    fake_page(int template_id, int height, bool makes_window = true)
        : ZvPropertyDialog(template_id), height_(height), makes_window_(makes_window) {}
    int OnSelectionChanged(ZmGroup* group) override {
        ++asked;
        // No group is a no even with the flag set, so an empty selection hides the page.
        return for_selection && group ? 1 : 0;
    }
    int OnControllerChanged(ZcController* c) override {
        ++asked;
        // The null check matters because for_tool starts as null: without it a change to no tool
        // would match a page that has no tool set.
        return c && c == for_tool ? 1 : 0;
    }
    int OnBarCommand(uint32_t id) override {
        // Recorded before the answer, so a page that turns the command down still shows that it
        // was offered.
        offered.push_back(id);
        return id == handles ? 1 : 0;
    }
    bool OnInitDialog() override {
        // The resize sets Qt::WA_Resized, so Create skips adjustSize and the height given here is
        // the one the stacking sums use.
        resize(150, height_);
        return makes_window_;
    }
    bool for_selection = false;
    ZcController* for_tool = nullptr;
    uint32_t handles = 0;
    // Counts selection and tool questions together; a test sets it to 0 just before the change it
    // wants to count.
    int asked = 0;
    std::vector<uint32_t> offered;

  private:
    int height_;
    bool makes_window_;
};

class PropertyBar : public ::testing::Test {
  protected:
    void SetUp() override {
        widgets_test_app();
        // Dropping both singletons before and after a test keeps receivers and the selection from
        // carrying over to the next.
        ZpSingleton<ZcControllerManager>::Destroy();
        ZpSingleton<ZmModelManager>::Destroy();
    }
    // The bars live inside the test bodies, so they have unregistered from the manager by the time
    // it is destroyed here.
    void TearDown() override {
        ZpSingleton<ZcControllerManager>::Destroy();
        ZpSingleton<ZmModelManager>::Destroy();
    }
    fake_page* add(ZvPropertyDialogBar& bar, int template_id, int height, bool makes_window = true) {
        // The bar owns the page, so the pointer is good only as long as the bar. The cast holds
        // because the page is made as a fake_page right here.
        return static_cast<fake_page*>(bar.AddPage(std::make_unique<fake_page>(template_id, height, makes_window)));
    }
    // Where a page stands in the bar (-1: hidden).
    static int shown_at(ZvPropertyDialogBar& bar, QWidget* page) {
        // Measured from the container, so the header's height and the scroll position drop out.
        // isHidden reads the page's own flag, which works although the bar is not on the screen.
        return page->isHidden() ? -1 : page->mapTo(&bar, QPoint(0, 0)).y() - bar.Container()->mapTo(&bar, QPoint(0, 0)).y();
    }
    ZcControllerManager& manager() { return *ZcControllerManager::GetInstance(); }
};

}  // namespace

TEST_F(PropertyBar, PagesShowForTheSelectionAndTheToolStackedOnceInSelectionOrder) {
    ZvPropertyDialogBar bar(zv_property_bar_kind::figure_editor);
    bar.resize(200, 800);
    fake_page* figure = add(bar, 149, 100);
    fake_page* fill = add(bar, 618, 40);  // in both lists
    fake_page* polygon = add(bar, 184, 30);
    bar.ListSelectionPage(figure);
    bar.ListSelectionPage(fill);
    bar.ListControllerPage(fill);
    bar.ListControllerPage(polygon);
    bar.OnInitDialogBar(manager());
    ASSERT_EQ(bar.SelectionPages().size(), 2u);
    ASSERT_EQ(bar.ControllerPages().size(), 2u);
    for (fake_page* p : {figure, fill, polygon})
        EXPECT_EQ(p->parentWidget(), bar.Container());
    // isVisibleTo asks whether the button would show if the bar did; plain isVisible would be
    // false, as the bar is never shown here.
    EXPECT_TRUE(bar.Button(ZvPropertyDialogBar::kCancelButton)->isVisibleTo(&bar));
    EXPECT_TRUE(bar.Button(ZvPropertyDialogBar::kBackButton)->isVisibleTo(&bar));
    EXPECT_FALSE(bar.Button(ZvPropertyDialogBar::kPasteButton)->isVisibleTo(&bar));

    fake_tool tool;
    figure->for_selection = fill->for_selection = true;
    fill->for_tool = polygon->for_tool = &tool;
    ZmGroup group;
    // The steps build on each other. With heights 100, 40 and 30, the tool gives fill at 0 and
    // polygon at 40, 70 in all; the selection then puts figure on top, so fill moves to 100 and
    // polygon to 140, 170 in all. The empty selection hides fill too, though its tool is still
    // set: the last question asked decides.
    struct {
        const char* what;
        bool selection;  // a selection change (else a tool change)
        ZmGroup* group;
        ZcController* tool;
        int figure_y, fill_y, polygon_y, height;
    } steps[] = {
        {"the tool's pages", false, nullptr, &tool, -1, 0, 40, 70},
        {"a selection: the page in both lists keeps its selection place", true, &group, nullptr, 0, 100, 140, 170},
        {"an empty selection: the tool's own page moves up", true, nullptr, nullptr, -1, -1, 0, 30},
        {"no tool", false, nullptr, nullptr, -1, -1, -1, 0},
    };
    for (const auto& s : steps) {
        if (s.selection)
            bar.OnSelectionChanged(s.group);
        else
            bar.OnControllerChanged(s.tool);
        EXPECT_EQ(shown_at(bar, figure), s.figure_y) << s.what;
        EXPECT_EQ(shown_at(bar, fill), s.fill_y) << s.what;
        EXPECT_EQ(shown_at(bar, polygon), s.polygon_y) << s.what;
        EXPECT_EQ(bar.ContentHeight(), s.height) << s.what;
    }
    // The bar hears the manager's selection and tool changes.
    figure->asked = 0;
    // The selection is empty already, yet clearing it still tells the receivers. The figure page
    // is in the selection list only, so one change means one question.
    manager().GetSelection()->Clear();
    EXPECT_EQ(figure->asked, 1);
    polygon->asked = 0;
    // The polygon page is in the controller list only, so it counts tool changes alone.
    manager().SetController(nullptr);
    EXPECT_EQ(polygon->asked, 1);
}

TEST_F(PropertyBar, TallPagesScrollByFivePixelLinesAndBackToTheTopWhenTheyFit) {
    ZvPropertyDialogBar bar(zv_property_bar_kind::figure_editor);
    bar.resize(200, 300);
    // The two pages make 520 pixels in a bar 300 high, so the scroll bar has to appear.
    fake_page* tall = add(bar, 431, 500);
    fake_page* small = add(bar, 617, 20);
    bar.ListControllerPage(tall);
    bar.ListControllerPage(small);
    bar.OnInitDialogBar(manager());
    fake_tool tool;
    tall->for_tool = small->for_tool = &tool;
    bar.OnControllerChanged(&tool);
    ASSERT_FALSE(bar.ScrollBar()->isHidden());
    const int top = tall->mapTo(&bar, QPoint(0, 0)).y();
    // Each position follows from the one before: 5, 10, back to 5, then the bottom at 575 - 300 =
    // 275, where end_scroll leaves it. The last step leaves 5 for the check of the scroll bar's
    // own action below.
    struct {
        zv_scroll_code code;
        int position;
    } steps[] = {
        {zv_scroll_code::line_down, 5}, {zv_scroll_code::line_down, 10}, {zv_scroll_code::line_up, 5},
        {zv_scroll_code::bottom, 575 - 300}, {zv_scroll_code::end_scroll, 575 - 300}, {zv_scroll_code::top, 0},
        {zv_scroll_code::line_down, 5},
    };
    for (const auto& s : steps) {
        bar.OnVScroll(s.code);
        EXPECT_EQ(bar.ScrollPosition(), s.position) << static_cast<int>(s.code);
        EXPECT_EQ(bar.ScrollBar()->value(), s.position);
        // The header and the pages move together.
        EXPECT_EQ(tall->mapTo(&bar, QPoint(0, 0)).y(), top - s.position);
        // Cancel stands at 32 in the header, so at position 5 it is seen at 27.
        EXPECT_EQ(bar.Button(ZvPropertyDialogBar::kCancelButton)->mapTo(&bar, QPoint(0, 0)).y(),
                  32 - s.position);
    }
    // The scroll bar's own line step goes through the bar.
    bar.ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // One more line from 5. A step counted by both the scroll bar and the bar would give 15.
    EXPECT_EQ(bar.ScrollPosition(), 10);
    // Only the 20-pixel page is left and it fits, so the position falls from 10 to 0 and the page
    // stands where the tall one began.
    tall->for_tool = nullptr;
    bar.OnControllerChanged(&tool);
    EXPECT_TRUE(bar.ScrollBar()->isHidden());
    EXPECT_EQ(bar.ScrollPosition(), 0);
    EXPECT_EQ(small->mapTo(&bar, QPoint(0, 0)).y(), top);
}

TEST_F(PropertyBar, CommandsGoToEveryToolPageAndGridPagesNeedTheGridControl) {
    for (bool grid : {true, false}) {
        ZvPropertyDialogBar bar(zv_property_bar_kind::figure_editor);
        // This page is in both lists, the next in the controller list only, and the last two in
        // the selection list only.
        fake_page* axis = add(bar, 430, 50);
        fake_page* other = add(bar, 130, 50);
        fake_page* table = add(bar, 589, 50);
        fake_page* histogram = add(bar, 590, 50);
        axis->handles = 32900;
        bar.ListSelectionPage(axis);
        bar.ListSelectionPage(table, true);
        bar.ListSelectionPage(histogram, true);
        bar.ListControllerPage(axis);
        bar.ListControllerPage(other);
        bar.SetGridControlAvailable(grid);
        bar.OnInitDialogBar(manager());
        // Without the grid control the two pages that need it are left out, and only the axis page
        // remains.
        EXPECT_EQ(bar.SelectionPages().size(), grid ? 3u : 1u);
        // A page that is left out never gets its window made, so it is not a child of the
        // container either.
        EXPECT_EQ(table->parentWidget() == bar.Container(), grid);
        table->for_selection = histogram->for_selection = true;
        ZmGroup group;
        bar.OnSelectionChanged(&group);
        EXPECT_EQ(table->isHidden(), !grid);
        EXPECT_EQ(histogram->isHidden(), !grid);

        // Hidden pages are offered commands too; the answers are ORed.
        EXPECT_EQ(bar.OnBarCommand(32900), 1);
        EXPECT_EQ(bar.OnBarCommand(32901), 0);
        // Offered once per command although the page is in both lists, and the second command
        // comes even after the first was handled.
        EXPECT_EQ(axis->offered, (std::vector<uint32_t>{32900, 32901}));
        EXPECT_EQ(other->offered, (std::vector<uint32_t>{32900, 32901}));
        EXPECT_TRUE(table->offered.empty());
    }
}

TEST_F(PropertyBar, WhileTheFrameClosesSelectionChangesLeaveThePagesAndAnUnmadePageNeverShows) {
    ZvPropertyDialogBar bar(zv_property_bar_kind::figure_editor);
    bar.resize(200, 600);
    bool closing = false;
    bar.SetClosingFlag(&closing);
    fake_page* figure = add(bar, 149, 60);
    // Its OnInitDialog returns false, so it is listed but counts as not created: it is neither
    // asked nor given room, and the height stays 60.
    fake_page* broken = add(bar, 619, 60, false);
    bar.ListSelectionPage(figure);
    bar.ListSelectionPage(broken);
    bar.OnInitDialogBar(manager());
    figure->for_selection = broken->for_selection = true;
    ZmGroup group;
    bar.OnSelectionChanged(&group);
    EXPECT_EQ(shown_at(bar, figure), 0);
    EXPECT_TRUE(broken->isHidden());
    EXPECT_EQ(broken->asked, 0);
    EXPECT_EQ(bar.ContentHeight(), 60);
    // The bar holds a pointer to the flag and reads it at the next selection change, so no call to
    // the bar is needed.
    closing = true;
    figure->asked = 0;
    bar.OnSelectionChanged(nullptr);
    EXPECT_EQ(figure->asked, 0);
    EXPECT_EQ(shown_at(bar, figure), 0);
    EXPECT_EQ(bar.ContentHeight(), 60);
}

TEST_F(PropertyBar, TheControlsBarShowsItsPalettesWithoutScrollBarOrCommandsAndItsFrameHasNoCloseBox) {
    QMainWindow frame;
    auto* dock = new QDockWidget(&frame);
    auto* bar = new ZvPropertyDialogBar(zv_property_bar_kind::control, dock);
    dock->setWidget(bar);
    frame.addDockWidget(Qt::RightDockWidgetArea, dock);
    // Checked first, so that the last check of the test shows that the bar took the close box
    // away.
    ASSERT_TRUE(dock->features() & QDockWidget::DockWidgetClosable);
    // The palettes are 900 high in a bar of 300; the figure editor's bar would scroll here.
    fake_page* junior = add(*bar, 537, 900);
    fake_page* high = add(*bar, 186, 900);
    fake_page* science = add(*bar, 33067, 900);
    for (fake_page* p : {junior, high, science})
        bar->ListControllerPage(p);
    bar->OnInitDialogBar(manager());
    for (int id : {ZvPropertyDialogBar::kPasteButton, ZvPropertyDialogBar::kBackButton, ZvPropertyDialogBar::kCancelButton})
        EXPECT_FALSE(bar->Button(id)->isVisibleTo(bar)) << id;
    EXPECT_EQ(bar->Container()->pos(), QPoint(2, 8));
    bar->SetButtonsShown(true, false);
    // One button shown is enough to bring back the full header, 56 pixels high.
    EXPECT_EQ(bar->Container()->pos(), QPoint(1, 56));
    bar->SetButtonsShown(false, false);
    EXPECT_EQ(bar->Container()->pos(), QPoint(2, 8));

    fake_tool tool;
    high->for_tool = &tool;
    bar->resize(200, 300);
    bar->OnControllerChanged(&tool);
    EXPECT_TRUE(junior->isHidden());
    EXPECT_EQ(shown_at(*bar, high), 0);
    EXPECT_TRUE(science->isHidden());
    EXPECT_TRUE(bar->ScrollBar()->isHidden());
    high->handles = 33008;
    // The page would handle this id, but a bar of this kind answers 0 before it asks a page.
    EXPECT_EQ(bar->OnBarCommand(33008), 0);
    EXPECT_TRUE(high->offered.empty());

    frame.show();
    dock->setFloating(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dock));
    EXPECT_FALSE(dock->features() & QDockWidget::DockWidgetClosable);
}
