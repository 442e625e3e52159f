// The function-graph tools on the figure editor's drawing: the axis tool
// placing an axis and going on to the graph list, a graph added through the
// dialog (answered by the test) and its undo step, the dialog reopened for
// input that cannot be drawn and a cancel releasing the group, the delete
// tool asking once over two graphs, a graph point's coordinates, the graph
// editing tool following clicks, and the selection kept or emptied by the
// next tool.
#include <gtest/gtest.h>

#include "editors/figure/figure_factory.h"
#include "editors/figure/graphs/function_graph.h"
#include "editors/figure/graphs/function_group.h"
#include "editors/figure/graphs/function_string.h"
#include "editors/tools/figure_view_test_support.h"
#include "editors/tools/graph_edit_tools.h"
#include "editors/tools/core/editor_strings.h"
#include "editors/tools/graph_tools.h"

namespace {

class GraphTools : public FigureViewTools {
  protected:
    void TearDown() override {
        zc_set_graph_dialog_runner({});
        FigureViewTools::TearDown();
    }
    // An axis on the drawing (-5 to 5, 10 mm a unit), selected.
    ZmAxis* PlaceAxis() {
        ZmAxis* a = graphs_axis(graphs_range());
        db().AddObject(a, 0);
        a->Update();
        tools().GetSelection()->SelectOnly(a);
        return a;
    }
    // The model point of axis coordinates.
    static gdi_point At(ZmAxis* a, double u, double v) {
        gdi_point o{};
        a->ComputeOrigin(o);
        return {o.x + int32_t(u * a->range.xScale * 100), o.y - int32_t(v * a->range.yScale * 100)};
    }
    // A graph of y = a formula attached to the axis.
    static ZmFunctionGroup* Graph(ZmAxis* a, const std::string& formula) {
        ZmFunctionGroup* g = graphs_group(a, 1, graphs_text(formula));
        EXPECT_EQ(g->UpdateFunction(a), 1);
        a->AddFunctionGroup(g);
        return g;
    }
    // The dialog answered by the test: each call types the next formula into
    // the group's explicit function and answers OK, or Cancel when none is
    // left.
    void AnswerDialog(std::vector<graphs_formula> formulas) {
        answers = std::move(formulas);
        zc_set_graph_dialog_runner([this](ZmFunctionGroup* g, int retry) {
            retries.push_back(retry);
            current_string = tools().GetSelection()->GetCurrentNumericString();
            if (answers.empty()) return 2;
            graphs_formula f = answers.front();
            answers.erase(answers.begin());
            auto* s = g->GetNumericString(1);
            graphs_type(s->Body(), "", true);
            f(s->Body());
            s->UpdateLayout();
            g->kind = 1;
            return 1;
        });
    }
    std::vector<graphs_formula> answers;
    std::vector<int> retries;
    ZmNumericString* current_string = nullptr;
};

TEST_F(GraphTools, TheAxisToolPlacesAnAxisAndGoesOnToTheGraphList) {
    tools().OnCommand(32863);
    ASSERT_EQ(current(), tool(kZcGraphAxisTool));
    views().FireClick(2000, 2000, 0, nullptr);
    std::vector<ZmObject*> axes;
    db().GetFiguresOfType(axes, ZmAxis::kTypeId);
    ASSERT_EQ(axes.size(), 1u);
    auto* axis = static_cast<ZmAxis*>(axes[0]);
    EXPECT_EQ(tools().GetSelection()->GetFirst(), axis);
    EXPECT_EQ(current(), tool(kZcGraphListTool));
    EXPECT_EQ(db().SnapshotCount(), 1u);
    EXPECT_DOUBLE_EQ(axis->range.xTo, 5);
    EXPECT_DOUBLE_EQ(axis->range.xScale, 5);
}

TEST_F(GraphTools, AddingYEqualsXSquaredDrawsItWithOneUndoStep) {
    ZmAxis* axis = PlaceAxis();
    AnswerDialog({[](CNfContainer* b) { graphs_power(b, "x", "2"); }});
    tools().OnCommand(32864);  // ｸﾞﾗﾌ追加
    ASSERT_EQ(axis->GetFunctionGroups().size(), 1u);
    ZmFunctionGroup* g = axis->GetFunctionGroups()[0];
    EXPECT_EQ(current(), tool(kZcEditGraphLineTool));
    EXPECT_EQ(static_cast<ZcEditGraphLineController*>(current())->Group(), g);
    EXPECT_EQ(retries, std::vector<int>{0});
    // The palettes typed into the group's formula while the dialog ran.
    EXPECT_EQ(current_string, g->GetNumericString(0));
    EXPECT_EQ(tools().GetSelection()->GetCurrentNumericString(), nullptr);
    // One step takes the graph back and leaves the axis.
    EXPECT_EQ(db().SnapshotCount(), 1u);
    ASSERT_TRUE(db().Undo());
    std::vector<ZmObject*> axes;
    db().GetFiguresOfType(axes, ZmAxis::kTypeId);
    ASSERT_EQ(axes.size(), 1u);
    EXPECT_TRUE(static_cast<ZmAxis*>(axes[0])->GetFunctionGroups().empty());
}

TEST_F(GraphTools, InputThatCannotBeDrawnReopensTheDialogAndCancelReleasesTheGroup) {
    ZmAxis* axis = PlaceAxis();
    ZmFunctionGroup* seen = nullptr;
    // "x +" cannot be drawn; the second time the teacher cancels.
    zc_set_graph_dialog_runner([&](ZmFunctionGroup* g, int retry) {
        retries.push_back(retry);
        seen = g;
        if (retries.size() > 1) return 2;
        auto* s = g->GetNumericString(1);
        graphs_type(s->Body(), "x+");
        s->UpdateLayout();
        g->kind = 1;
        return 1;
    });
    tools().OnCommand(32864);
    EXPECT_EQ(retries, (std::vector<int>{0, 1}));
    EXPECT_TRUE(axis->GetFunctionGroups().empty());
    EXPECT_TRUE(zm_factory().IsReleased(seen));
    EXPECT_EQ(db().SnapshotCount(), 0u);
    EXPECT_EQ(current(), tool(kZcGraphListTool));
}

TEST_F(GraphTools, TheDeleteToolAsksOnceOverTwoGraphs) {
    ZmAxis* axis = PlaceAxis();
    ZmFunctionGroup* first = Graph(axis, "x");
    ZmFunctionGroup* second = Graph(axis, "x");
    tools().OnCommand(32865);
    ASSERT_EQ(current(), tool(kZcGraphDeleteTool));
    const gdi_point p = At(axis, 1, 1);
    messages.answers = {ZV_ID_CANCEL};
    views().FireClick(p.x, p.y, 0, nullptr);
    EXPECT_EQ(messages.texts(), std::vector<std::string>{kZcMsgDeleteGraph});
    EXPECT_EQ(axis->GetFunctionGroups().size(), 2u);
    EXPECT_EQ(current(), tool(kZcGraphDeleteTool));
    messages.answers = {ZV_ID_OK};
    views().FireClick(p.x, p.y, 0, nullptr);
    EXPECT_EQ(messages.messages.size(), 2u);
    ASSERT_EQ(axis->GetFunctionGroups().size(), 1u);
    EXPECT_EQ(axis->GetFunctionGroups()[0], second);
    EXPECT_TRUE(zm_factory().IsReleased(first));
    EXPECT_EQ(db().SnapshotCount(), 1u);
    // Outside the axis the tool ends with nothing selected.
    views().FireClick(axis->BoundingRect().right + 3000, p.y, 0, nullptr);
    EXPECT_EQ(current(), tool(1));
    EXPECT_EQ(tools().GetSelection()->GetCount(), 0);
}

TEST_F(GraphTools, AGraphPointGetsItsCoordinatesWithTwoDecimals) {
    ZmAxis* axis = PlaceAxis();
    tools().OnCommand(33060);
    ASSERT_EQ(current(), tool(kZcGraphPointTool));
    const gdi_point p = At(axis, 2.5, -1);
    views().FireClick(p.x, p.y, 0, nullptr);
    ASSERT_EQ(axis->GetFunctionGroups().size(), 1u);
    ZmFunctionGroup* g = axis->GetFunctionGroups()[0];
    EXPECT_EQ(g->kind, 9);
    EXPECT_EQ(graphs_shown(graphs_member(g, 22)->Body()), "2.50");
    EXPECT_EQ(graphs_shown(graphs_member(g, 23)->Body()), "−1.00");
    EXPECT_EQ(current(), tool(kZcEditGraphLineTool));
    EXPECT_EQ(db().SnapshotCount(), 1u);
}

TEST_F(GraphTools, GraphEditingFollowsClicksAndTheNextToolKeepsOrEmptiesTheSelection) {
    ZmAxis* axis = PlaceAxis();
    Graph(axis, "x");
    ZmFunctionGroup* flat = Graph(axis, "1");
    tools().OnCommand(32866);
    ASSERT_EQ(current(), tool(kZcGraphListTool));
    const gdi_point on_flat = At(axis, -3, 1);
    views().FireClick(on_flat.x, on_flat.y, 0, nullptr);
    ASSERT_EQ(current(), tool(kZcEditGraphLineTool));
    EXPECT_EQ(static_cast<ZcEditGraphLineController*>(current())->Group(), flat);
    // The list tool took its highlight with it; a click in the graph
    // editing tool on the other graph turns to that one, highlighted.
    EXPECT_EQ(flat->GetFunction(1)->GetHighlight(), 0);
    const gdi_point on_slope = At(axis, -3, -3);
    views().FireClick(on_slope.x, on_slope.y, 0, nullptr);
    ASSERT_EQ(current(), tool(kZcEditGraphLineTool));
    ZmFunctionGroup* slope = axis->GetFunctionGroups()[0];
    EXPECT_EQ(static_cast<ZcEditGraphLineController*>(current())->Group(), slope);
    EXPECT_EQ(slope->GetFunction(1)->GetHighlight(), 1);
    // Another graph tool keeps the axis; the line tool does not.
    tools().SetController(tool(kZcGraphDeleteTool));
    EXPECT_EQ(tools().GetSelection()->GetFirst(), axis);
    tools().SetController(tool(25));
    EXPECT_FALSE(tools().GetSelection()->Contains(axis));
    tools().SetNeutral();
    // Outside the axis the graph editing ends with nothing selected.
    tools().GetSelection()->SelectOnly(axis);
    zc_edit_graph(slope);
    views().FireClick(axis->BoundingRect().right + 3000, on_slope.y, 0, nullptr);
    EXPECT_EQ(current(), tool(1));
    EXPECT_EQ(tools().GetSelection()->GetCount(), 0);
    tools().GetSelection()->SelectOnly(nullptr);
    // Without an axis the graph commands are not available.
    ZcCmdUI ui;
    EXPECT_EQ(tools().OnUpdateCmdUI(32864, &ui), 0);
    EXPECT_EQ(tool(kZcGraphListTool)->IsAvailable(), 0);
    EXPECT_EQ(tool(kZcGraphAxisTool)->IsAvailable(), 1);
}

TEST_F(GraphTools, OpeningAnAxisListsItsGraphs) {
    ZmAxis* axis = PlaceAxis();
    Graph(axis, "x");
    int dialogs = 0;
    zc_set_graph_dialog_runner([&](ZmFunctionGroup*, int) { return ++dialogs, 2; });
    // The axis holds its graphs itself: opening it lists them, without the
    // dialog of a new graph.
    tools().OpenFigure(ZmAxis::kTypeId, axis, {0, 0});
    EXPECT_EQ(current(), tool(kZcGraphListTool));
    EXPECT_EQ(dialogs, 0);
    tools().SetNeutral();
    tools().GetSelection()->SelectOnly(axis);
    axis->RemoveFunctionGroup(axis->GetFunctionGroups()[0]);
    tools().OpenFigure(ZmAxis::kTypeId, axis, {0, 0});
    EXPECT_EQ(dialogs, 1);
}

TEST_F(GraphTools, TheProgramsOwnGuidanceTextsComeFirst) {
    // 32964 is the add-graph tool's guidance in the figure editor and a
    // formula command's tip in the formula control.
    static const zv_string_entry own[] = {{32964, "ﾌｧｲﾙの内容を貼り付け\nﾌｧｲﾙから貼り付け"}};
    const std::string control(zv_string(32964));
    zv_set_program_strings(own, 1);
    EXPECT_EQ(zv_string(32964), own[0].text);
    EXPECT_EQ(zv_string(57345), zv_string_prompt(57345));
    zv_set_program_strings(nullptr, 0);
    EXPECT_EQ(std::string(zv_string(32964)), control);
    EXPECT_NE(control, own[0].text);
}

}  // namespace
