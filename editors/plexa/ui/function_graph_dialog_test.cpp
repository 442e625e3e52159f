// The function-graph dialog offscreen: the tabs of a new and of an
// existing graph, the tab remembered per tab count, the buttons of the
// line-equation tab, the range box of "全ての実数", the vector's coordinates
// while typed, typing through the buttons into the working copy, and OK and
// Cancel.
#include <gtest/gtest.h>

#include "editors/figure/figure_factory.h"
#include "editors/figure/graphs/function_group.h"
#include "editors/figure/graphs/function_string.h"
#include "editors/plexa/function_dialog_rules.h"
#include "editors/plexa/ui/child_view.h"
#include "editors/plexa/ui/function_graph_dialog.h"
#include "editors/tools/figure_view_test_support.h"
#include "editors/tools/graph_tools.h"

namespace {

// Each test starts with one axis in the database, selected, and the graph-list tool as the current
// controller, which is the state the dialog is opened from and has to return to. The fixture owns
// both the group and the dialog, while the dialog holds the group by raw pointer.
class FunctionGraphDialog : public FigureViewTools {
  protected:
    void SetUp() override {
        FigureViewTools::SetUp();
        // The remembered tab is global and outlives a dialog. It is cleared here and again in
        // TearDown, so no test opens on a tab that another one left.
        function_last_tab() = {};
        axis = graphs_axis(graphs_range());
        db().AddObject(axis, 0);
        tools().GetSelection()->SelectOnly(axis);
        tools().SetController(tool(kZcGraphListTool));
    }
    void TearDown() override {
        // The dialog goes before the group it points to, and both go before the base fixture is
        // taken down.
        dialog.reset();
        group.reset();
        function_last_tab() = {};
        FigureViewTools::TearDown();
    }
    // A dialog for a new group or one of a kind.
    ZvFunctionGraphDialogBar& Open(int kind = 0, int offer_all = 0) {
        // Same order as in TearDown. A reference returned by an earlier Open is dead after this
        // line, so the tests go on through the dialog member.
        dialog.reset();
        group.reset(static_cast<ZmFunctionGroup*>(zm_factory().CreateFigure(ZmFunctionGroup::kTypeId)));
        group->CreateMembers(axis);
        // Set before SetGroup and Initialise, because the tabs offered depend on it: kind 0 gives
        // eight tabs, kind 5 gives one.
        group->kind = kind;
        dialog = std::make_unique<ZvFunctionGraphDialogBar>();
        dialog->SetGroup(group.get(), offer_all);
        dialog->Initialise();
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return *dialog;
    }
    ZmAxis* axis = nullptr;
    std::unique_ptr<ZmFunctionGroup> group;
    std::unique_ptr<ZvFunctionGraphDialogBar> dialog;
};

TEST_F(FunctionGraphDialog, TabsOfANewAndOfAnExistingGraph) {
    ZvFunctionGraphDialogBar& d = Open();
    ASSERT_EQ(d.Tabs()->count(), 8);
    EXPECT_EQ(d.Tabs()->tabText(3).toStdString(), "極方程式");
    EXPECT_EQ(d.Tabs()->tabText(7).toStdString(), "  点");
    // Opening the dialog has changed the current tool; Cancel must bring back the tool that SetUp
    // chose.
    EXPECT_EQ(current(), tool(kZcEditFunctionTool));
    d.OnCancel();
    EXPECT_EQ(current(), tool(kZcGraphListTool));
    // A kind is not a tab position: kind 5 is the tab at position 3 of the full set, and here the
    // same title stands at position 0.
    ZvFunctionGraphDialogBar& five = Open(5);
    ASSERT_EQ(five.Tabs()->count(), 1);
    EXPECT_EQ(five.Tabs()->tabText(0).toStdString(), "極方程式");
    five.OnCancel();
    // Kind 4 has no tab: every kind is offered.
    EXPECT_EQ(Open(4).Tabs()->count(), 8);
    dialog->OnCancel();
}

TEST_F(FunctionGraphDialog, TheLastTabIsRememberedPerTabCount) {
    // The tab is remembered even though the dialog is cancelled.
    Open().Tabs()->setCurrentIndex(5);
    dialog->OnCancel();
    EXPECT_EQ(Open().Tabs()->currentIndex(), 5);
    dialog->OnCancel();
    // One tab: its own count, tab 0; then eight again start at 0.
    EXPECT_EQ(Open(1).Tabs()->currentIndex(), 0);
    dialog->OnCancel();
    // The 5 is gone because the one-tab dialog in between replaced it: one tab count is remembered
    // at a time.
    EXPECT_EQ(Open().Tabs()->currentIndex(), 0);
    dialog->OnCancel();
}

TEST_F(FunctionGraphDialog, TheLineEquationTabGreysTheTranscendentalButtons) {
    ZvFunctionGraphDialogBar& d = Open();
    d.Tabs()->setCurrentIndex(6);
    for (int id : {3501, 3502, 3606, 4800, 4803, 3517, 3518, 3519, 4703, 3608, 4706, 3524})
        EXPECT_FALSE(d.Button(id)->isEnabled()) << id;
    EXPECT_TRUE(d.Button(3500)->isEnabled());
    EXPECT_FALSE(d.Button(3523)->isHidden());
    EXPECT_TRUE(d.Button(4501)->isHidden());
    // Going back must undo the greying and hiding, so the state has to follow the tab on each
    // change and not just the first time.
    d.Tabs()->setCurrentIndex(0);
    EXPECT_TRUE(d.Button(4800)->isEnabled());
    EXPECT_TRUE(d.Button(3523)->isHidden());
    d.OnCancel();
}

TEST_F(FunctionGraphDialog, AllRealNumbersDisablesTheRangeBoxOnlyForKindsOneTwoAndEight) {
    ZvFunctionGraphDialogBar& d = Open();
    // Positions 0, 1 and 6 stand for kinds 1, 2 and 8. Position 4, the vector page, has a page
    // class of its own and is tested below.
    for (int position : {0, 1, 6, 2, 3, 5}) {
        d.Tabs()->setCurrentIndex(position);
        auto* page = dynamic_cast<ZvFuncFunctionDialog*>(d.Pages()[size_t(position)]);
        ASSERT_NE(page, nullptr);
        // A list reports a row change only when the row differs, so the selection is dropped first
        // to make choosing row 0 a real change.
        page->RangeList()->setCurrentRow(-1);
        page->RangeList()->setCurrentRow(0);
        const bool greyed = position == 0 || position == 1 || position == 6;
        EXPECT_EQ(page->RangeView()->isEnabled(), !greyed) << position;
        if (greyed) {
            page->RangeList()->setCurrentRow(1);
            EXPECT_TRUE(page->RangeView()->isEnabled()) << position;
        }
    }
    d.OnCancel();
}

TEST_F(FunctionGraphDialog, AVectorCoordinateChangesNothingUntilComplete) {
    ZvFunctionGraphDialogBar& d = Open();
    d.Tabs()->setCurrentIndex(4);
    auto* page = dynamic_cast<ZvFuncVectorDialog*>(d.Pages()[4]);
    ASSERT_NE(page, nullptr);
    // Copies are numbered like the group's members, not like the tabs: the vector at tab 4 is copy
    // 13.
    auto* copy = static_cast<ZmFunctionNumericString*>(d.Copy(13));
    double x1, y1, x2, y2;
    copy->GetVectorPoints(x1, y1, x2, y2);
    // Both texts are stages on the way to a number, such as "-" before "-2". The exact comparison
    // shows that x2 was not written at all.
    for (const char* typed : {"-", "3."}) {
        page->edits[2]->setText(typed);
        double a, b, c, e;
        copy->GetVectorPoints(a, b, c, e);
        EXPECT_EQ(c, x2) << typed;
    }
    page->edits[2]->setText("3.5");
    copy->GetVectorPoints(x1, y1, x2, y2);
    EXPECT_DOUBLE_EQ(x2, 3.5);
    d.OnCancel();
}

TEST_F(FunctionGraphDialog, ButtonsTypeIntoTheCopyAndOnlyOKChangesTheGroup) {
    ZvFunctionGraphDialogBar& d = Open();
    // The pointer is kept because Cancel must leave the very same object in the group, not an
    // equal one.
    ZmObject* original = group->GetMembers()[0];
    // x, then squared: into the working copy of the explicit function.
    d.OnButton(3500);
    d.OnButton(4407);
    auto* copy = static_cast<ZmFunctionNumericString*>(d.Copy(0));
    EXPECT_EQ(graphs_shown(copy->Body()), "x=");
    EXPECT_EQ(graphs_shown(static_cast<ZmFunctionNumericString*>(original)->Body()), "");
    d.OnCancel();
    EXPECT_EQ(group->GetMembers()[0], original);
    EXPECT_EQ(group->kind, 0);
    EXPECT_TRUE(zm_factory().IsReleased(copy));

    ZvFunctionGraphDialogBar& again = Open();
    again.OnButton(3500);
    // Leaving the tab and coming back must not lose or replace what was typed.
    again.Tabs()->setCurrentIndex(1);
    again.Tabs()->setCurrentIndex(0);
    // OK puts the working copy itself into the group as member 0, so the test compares pointers
    // and not just the text.
    ZmObject* typed = again.Copy(0);
    again.OnOK();
    EXPECT_EQ(group->kind, 1);
    EXPECT_EQ(group->GetMembers()[0], typed);
    EXPECT_EQ(graphs_shown(group->GetNumericString(1)->Body()), "x");
    EXPECT_EQ(group->UpdateFunction(axis), 1);
}

}  // namespace
