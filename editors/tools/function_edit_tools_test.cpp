// The function formula tool (90) on a graph's formula string: the dialog's
// variable button by kind, the typed power, brackets that insert nothing,
// the two roots of Ctrl+R, the range list setting the range shown, and the
// selected axis kept when the tool is left.
#include <gtest/gtest.h>

#include "editors/figure/graphs/function_group.h"
#include "editors/figure/graphs/function_string.h"
#include "editors/formula/formula_root.h"
#include "editors/tools/figure_view_test_support.h"
#include "editors/tools/graph_tools.h"

namespace {

class FunctionEditTool : public FigureViewTools {
  protected:
    // The formula string of a kind of a new group on a new axis, edited by
    // the function tool.
    ZmFunctionNumericString* Edit(int kind, int position) {
        axis = graphs_axis(graphs_range());
        db().AddObject(axis, 0);
        tools().GetSelection()->SelectOnly(axis);
        group.reset(static_cast<ZmFunctionGroup*>(zm_factory().CreateFigure(ZmFunctionGroup::kTypeId)));
        group->CreateMembers(axis);
        auto* s = static_cast<ZmFunctionNumericString*>(group->GetMembers()[size_t(position)]);
        tools().GetSelection()->SetCurrentNumericString(s);
        tools().SetController(tool(kZcEditFunctionTool));
        views().FireFunctionKindSelected(kind);
        return s;
    }
    void TearDown() override {
        tools().SetNeutral();
        tools().GetSelection()->SetCurrentNumericString(nullptr);
        group.reset();
        FigureViewTools::TearDown();
    }
    // The body of a formula string as text.
    static std::string body(ZmFunctionNumericString* s) { return edit_part_text(s->Body()); }
    ZmAxis* axis = nullptr;
    std::unique_ptr<ZmFunctionGroup> group;
};

TEST_F(FunctionEditTool, TheVariableButtonGivesTForCurvesAndXOtherwise) {
    for (auto [kind, position, variable] : {std::tuple{3, 6, "#519"}, {1, 0, "#523"}, {5, 10, "#519"}}) {
        SCOPED_TRACE(kind);
        ZmFunctionNumericString* s = Edit(kind, position);
        ASSERT_EQ(current(), tool(kZcEditFunctionTool));
        views().FireFunctionInputCode(3500);
        EXPECT_EQ(body(s), variable);
        tools().SetNeutral();
        group.reset();
    }
}

TEST_F(FunctionEditTool, TypedPowersBracketsAndRoots) {
    struct row {
        const char* name;
        std::function<void()> act;
        std::string body;
    };
    const row rows[] = {
        {"x ^ 2 is x with a superscript holding 2", [&] { type("x^2"); }, "xUpperFormula[(2)]"},
        {"[ inserts nothing", [&] { type("[x]"); }, "x"},
        {"Ctrl+R is the root of the second form", [&] { type("\x12", ZV_KEY_CTRL); }, "Root2[()]"},
        {"Ctrl+Shift+R is the root construct", [&] { type("\x12", ZV_KEY_CTRL | ZV_KEY_SHIFT); }, "Root[()()]"},
        {"the keypad's 7 and ＝ are the formula's digit and equals sign", [&] {
             views().FireFunctionInputCode(3657);
             views().FireFunctionInputCode(4407);
         },
         "#157#907"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        ZmFunctionNumericString* s = Edit(1, 0);
        r.act();
        EXPECT_EQ(body(s), r.body);
        tools().SetNeutral();
        group.reset();
    }
}

TEST_F(FunctionEditTool, TheRangeListSetsTheRangeShownAndTheAxisStaysSelected) {
    ZmFunctionNumericString* range = Edit(1, 1);
    views().FireFunctionListSelection(2);
    EXPECT_EQ(range->mode, 2);
    views().FireFunctionListSelection(1);
    EXPECT_EQ(range->mode, 1);
    tools().SetController(tool(kZcGraphListTool));
    EXPECT_EQ(tools().GetSelection()->GetFirst(), axis);
}

}  // namespace
