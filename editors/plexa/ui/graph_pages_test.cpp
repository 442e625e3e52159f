// The axis, graph list, graph, point and attribute pages offscreen on the
// figure editor's managers and drawing view: corrections while typing and
// the values they store, the list's rows and a failed change, the graph
// page's controls by kind, the back-line widths and their default, the
// fill page for mixed selections, and Tab round the point page's boxes.
#include <gtest/gtest.h>

#include <QToolButton>

#include "editors/figure/graphs/function_graph.h"
#include "editors/figure/graphs/function_group.h"
#include "editors/figure/graphs/function_string.h"
#include "editors/figure/shapes/shapes_column.h"
#include "editors/figure/shapes/shapes_line.h"
#include "editors/figure/shapes/shapes_square.h"
#include "editors/figure/shapes/shapes_solid.h"
#include "editors/plexa/function_dialog_rules.h"
#include "editors/plexa/ui/attribute_pages.h"
#include "editors/plexa/ui/axis_page.h"
#include "editors/plexa/ui/child_view.h"
#include "editors/plexa/ui/function_graph_dialog.h"
#include "editors/plexa/ui/graph_host.h"
#include "editors/plexa/ui/graph_list_page.h"
#include "editors/plexa/ui/graph_pages.h"
#include "editors/plexa/ui/list_boxes.h"
#include "editors/tools/figure_view_test_support.h"
#include "editors/tools/graph_edit_tools.h"
#include "editors/tools/graph_tools.h"

namespace {

class GraphPages : public FigureViewTools {
  protected:
    void SetUp() override {
        FigureViewTools::SetUp();
        container = std::make_unique<QWidget>();
        container->resize(300, 900);
    }
    void TearDown() override {
        zc_set_graph_dialog_runner({});
        tools().SetNeutral();
        container.reset();
        FigureViewTools::TearDown();
    }
    template <class Page, class... Args>
    std::unique_ptr<Page> Make(Args... args) {
        auto p = std::make_unique<Page>(args...);
        EXPECT_TRUE(p->Create(0, container.get()));
        p->show();
        return p;
    }
    ZmAxis* PlaceAxis() {
        ZmAxis* a = graphs_axis(graphs_range());
        db().AddObject(a, 0);
        a->Update();
        tools().GetSelection()->SelectOnly(a);
        return a;
    }
    static ZmFunctionGroup* Graph(ZmAxis* a, int kind, const graphs_formula& f, const graphs_formula& second = {}) {
        ZmFunctionGroup* g = graphs_group(a, kind, f, second);
        EXPECT_EQ(g->UpdateFunction(a), 1);
        a->AddFunctionGroup(g);
        return g;
    }
    // Types a text into a field as the teacher does, one key at a time.
    static void Type(QLineEdit* e, const char* text) {
        e->clear();
        e->setFocus();
        QTest::keyClicks(e, QString::fromUtf8(text));
    }
    std::unique_ptr<QWidget> container;
};

TEST_F(GraphPages, TheAxisPageCorrectsTheFieldsAndStoresWhatTheyMean) {
    auto page = Make<ZvDrawAxisDialog>();
    tools().OnCommand(32863);
    ASSERT_EQ(page->OnControllerChanged(current()), 1);
    QLineEdit* max = page->Field(axis_field::x_max);
    for (auto [typed, shown] : {std::pair{"3", "3"}, {"-7", "-4"}, {"150", "100"}}) {
        Type(max, typed);
        EXPECT_EQ(max->text().toStdString(), shown) << typed;
    }
    // The up-down buttons step by a tenth.
    QLineEdit* min = page->Field(axis_field::x_min);
    auto* up = page->findChild<QToolButton*>(QString(), Qt::FindChildrenRecursively);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(ZvUncloseableDialog::ControlId(up), 2561);
    up->click();
    EXPECT_EQ(min->text().toStdString(), "-4.9");
    QLineEdit* unit = page->Field(axis_field::x_unit);
    unit->setFocus();
    unit->selectAll();
    QTest::keyClicks(unit, "0.55");
    EXPECT_EQ(unit->text().toStdString(), "0.6");
    // A corrected field is selected whole, the caret at its start: the next
    // key replaces the correction.
    Type(max, "150");
    EXPECT_EQ(max->selectedText().toStdString(), "100");
    EXPECT_EQ(max->cursorPosition(), 0);
    QTest::keyClicks(max, "8");
    EXPECT_EQ(max->text().toStdString(), "8");
    // 90° is π/2 with the degrees flag.
    page->TickX()->setCurrentIndex(11);
    page->Apply();
    auto* tool = static_cast<ZcEditGraphController*>(current());
    EXPECT_DOUBLE_EQ(tool->Range().xTickStep, kZmAxisPi / 2);
    EXPECT_EQ(tool->Range().xInDegrees, 1);
    // The page's values go into an axis placed now and follow onto it.
    views().FireClick(2000, 2000, 0, nullptr);
    ZmAxis* axis = zc_selected_axis();
    ASSERT_NE(axis, nullptr);
    EXPECT_DOUBLE_EQ(axis->range.xTickStep, kZmAxisPi / 2);
    tools().SetNeutral();
    tools().GetSelection()->SelectOnly(axis);
    ASSERT_EQ(page->OnSelectionChanged(tools().GetSelection()->GetContainer()), 1);
    EXPECT_EQ(page->TickX()->currentIndex(), 11);
    page->Arrows()->click();
    EXPECT_EQ(axis->range.showArrows, page->Arrows()->isChecked() ? 1 : 0);
    // Two axes, or an axis and a line: the page is hidden.
    auto* line = new ZmLine;
    db().AddObject(line, 0);
    tools().GetSelection()->Add(line);
    EXPECT_EQ(page->OnSelectionChanged(tools().GetSelection()->GetContainer()), 0);
}

TEST_F(GraphPages, TheListPageMeasuresInversesAndAFailedChangeRestoresTheFormula) {
    ZmAxis* axis = PlaceAxis();
    ZmFunctionGroup* f = Graph(axis, 1, graphs_text("x"));
    ZmFunctionGroup* inverse = Graph(axis, 2, graphs_text("x"));
    auto page = Make<ZvDrawFunctionListDialog>();
    tools().OnCommand(32866);
    ASSERT_EQ(page->OnControllerChanged(current()), 1);
    ASSERT_EQ(page->List()->count(), 2);
    const gdi_size suffix = page->MeasureText(kGraphInverseSuffix);
    EXPECT_GT(suffix.cx, 0);
    const int32_t plain = f->GetNumericString(1)->BoundingRect().right;
    EXPECT_EQ(page->RowExtent(inverse).cx, inverse->GetNumericString(2)->BoundingRect().right + suffix.cx);
    EXPECT_EQ(page->RowExtent(f).cx, plain);
    // No selection: only 追加 and 座標書式.
    EXPECT_FALSE(page->Button(2556)->isEnabled());
    EXPECT_TRUE(page->Button(2555)->isEnabled());
    page->List()->setCurrentRow(0);
    EXPECT_TRUE(page->Button(2556)->isEnabled());
    EXPECT_TRUE(page->Button(2561)->isEnabled());
    EXPECT_FALSE(page->Button(3012)->isEnabled());

    // A change to "x +" cannot be drawn: the formula is x again and the
    // dialog opens once more; then the teacher cancels.
    int runs = 0;
    std::string seen_second;
    zc_set_graph_dialog_runner([&](ZmFunctionGroup* g, int) {
        if (++runs == 2) {
            seen_second = graphs_shown(g->GetNumericString(1)->Body());
            return 2;
        }
        auto* s = g->GetNumericString(1);
        graphs_type(s->Body(), "+");
        s->UpdateLayout();
        return 1;
    });
    page->ChangeGraph(nullptr);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(seen_second, "x");
    EXPECT_EQ(graphs_shown(f->GetNumericString(1)->Body()), "x");
    EXPECT_EQ(db().SnapshotCount(), 0u);

    // A change that goes through is one undo step.
    zc_set_graph_dialog_runner([&](ZmFunctionGroup* g, int) {
        auto* s = g->GetNumericString(1);
        graphs_type(s->Body(), "+1");
        s->UpdateLayout();
        return 1;
    });
    page->ChangeGraph(f);
    const std::string changed = graphs_shown(f->GetNumericString(1)->Body());
    EXPECT_EQ(changed.size(), 3u) << changed;
    EXPECT_EQ(changed.back(), '1');
    EXPECT_EQ(db().SnapshotCount(), 1u);
    // Deleting asks; Cancel keeps the graph.
    messages.answers = {ZV_ID_CANCEL};
    page->List()->setCurrentRow(1);
    page->DeleteGraph();
    EXPECT_EQ(axis->GetFunctionGroups().size(), 2u);
    messages.answers = {ZV_ID_OK};
    page->DeleteGraph();
    EXPECT_EQ(axis->GetFunctionGroups().size(), 1u);
    EXPECT_EQ(db().SnapshotCount(), 2u);
}

TEST_F(GraphPages, TheGraphPageFollowsTheKindAndWritesTheStyles) {
    ZmAxis* axis = PlaceAxis();
    ZmFunctionGroup* curve = Graph(axis, 3, graphs_text("t"), graphs_text("t"));
    ZmFunctionGroup* point = graphs_group(axis, 9, {});
    auto page = Make<ZvDrawGraphDialog>();
    zc_edit_graph(curve);
    ASSERT_EQ(page->OnControllerChanged(current()), 1);
    EXPECT_FALSE(page->OutsideShown()->isEnabled());
    EXPECT_FALSE(page->OutsideStyle()->isEnabled());
    EXPECT_FALSE(page->OutsideWidth()->isEnabled());
    EXPECT_TRUE(page->InsideStyle()->isEnabled());
    page->InsideStyle()->setCurrentIndex(1);  // 破線
    page->Apply();
    EXPECT_EQ(curve->GetFunction(3)->insideStyle, 1);
    EXPECT_NE(page->Preview()->Object(), nullptr);
    // A point graph has its own page.
    static_cast<ZcGraphController*>(current())->SetTarget(point);
    EXPECT_EQ(page->OnControllerChanged(current()), 0);
    auto points = Make<ZvDrawGraphPointDialog>();
    EXPECT_EQ(points->OnControllerChanged(current()), 1);
    points->LineWidth()->setCurrentIndex(3);
    points->ApplyPoint();
    int32_t w = 0;
    points->Point()->GetLineWidth(w);
    EXPECT_EQ(w, 150);
    delete point;
}

TEST_F(GraphPages, BackLinesFillsAndArrowHeads) {
    auto lines = Make<Zv3DAttribute>();
    auto* cone = new ZmColumn;
    auto* prism = new ZmSquare;
    // A solid of a version-110 document: black, dashed, as wide as its
    // outline.
    cone->SetHiddenLineColour(0);
    cone->SetHiddenLineStyle(2);
    cone->SetHiddenLineWidth(50);
    prism->SetHiddenLineWidth(100);
    db().AddObject(cone, 0);
    db().AddObject(prism, 0);
    tools().GetSelection()->SelectOnly(cone);
    tools().GetSelection()->Add(prism);
    ASSERT_EQ(lines->OnSelectionChanged(tools().GetSelection()->GetContainer()), 1);
    EXPECT_EQ(lines->Style()->currentText().toStdString(), "破線");
    EXPECT_EQ(lines->Width()->currentText().toStdString(), "0.5 mm");
    EXPECT_EQ(lines->Colour()->GetSelectedColor(), 0u);
    lines->Width()->setCurrentIndex(3);  // 1.5 mm
    lines->OnWidth();
    EXPECT_EQ(cone->GetHiddenLineWidth(), 150);
    EXPECT_EQ(prism->GetHiddenLineWidth(), 150);
    EXPECT_EQ((ZmColumn().GetHiddenLineWidth()), 150);
    Zm3DAttribute::ResetDefaults();

    // A formula with a line hides the fill page; formulas alone show it.
    auto fill = Make<ZvFigurePropertyFill>();
    ZmNumericString* s = ZmNumericString::New();
    db().AddObject(s, 0);
    auto* line = new ZmLine;
    db().AddObject(line, 0);
    tools().GetSelection()->SelectOnly(s);
    EXPECT_EQ(fill->OnSelectionChanged(tools().GetSelection()->GetContainer()), 1);
    tools().GetSelection()->Add(line);
    EXPECT_EQ(fill->OnSelectionChanged(tools().GetSelection()->GetContainer()), 0);
    // Two lines show the two-end arrow page; a line and an axis hide it.
    auto arrows = Make<ZvArrowProperty>(2);
    auto* second = new ZmLine;
    db().AddObject(second, 0);
    tools().GetSelection()->SelectOnly(line);
    tools().GetSelection()->Add(second);
    EXPECT_EQ(arrows->OnSelectionChanged(tools().GetSelection()->GetContainer()), 1);
    EXPECT_EQ(arrows->Head(0)->count(), 19);
    ZmAxis* axis = graphs_axis(graphs_range());
    db().AddObject(axis, 0);
    tools().GetSelection()->Add(axis);
    EXPECT_EQ(arrows->OnSelectionChanged(tools().GetSelection()->GetContainer()), 0);
}

TEST_F(GraphPages, TabInTheLastBoxOfThePointPageFocusesTheFirst) {
    ZmAxis* axis = PlaceAxis();
    std::unique_ptr<ZmFunctionGroup> g(graphs_group(axis, 9, {}));
    ZvFunctionGraphDialogBar dialog;
    dialog.SetGroup(g.get(), 0);
    function_last_tab() = {};
    dialog.Initialise();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_EQ(dialog.Pages().size(), 1u);
    auto* page = dynamic_cast<ZvFuncPointDialog*>(dialog.Pages()[0]);
    ASSERT_NE(page, nullptr);
    ZvChildView::FocusBox(page->Boxes()[4]);
    EXPECT_EQ(views().GetActiveView(), page->Boxes()[4]);
    QTest::keyClick(page->Boxes()[4], Qt::Key_Tab);
    EXPECT_EQ(views().GetActiveView(), page->Boxes()[0]);
    QTest::keyClick(page->Boxes()[0], Qt::Key_Return);
    EXPECT_EQ(views().GetActiveView(), page->Boxes()[1]);
    dialog.OnCancel();
}

TEST_F(GraphPages, AnImplicitCurveIsSweptBehindTheProgressDialog) {
    ZmAxis* axis = PlaceAxis();
    std::unique_ptr<ZmFunctionGroup> g(graphs_group(axis, 7, [](CNfContainer* b) {
        graphs_power(b, "x", "2");
        graphs_type(b, "+");
        graphs_power(b, "y", "2");
        graphs_type(b, "=16");
    }));
    InstallGraphHost();
    EXPECT_EQ(g->UpdateFunction(axis), 1);
    // A formula that is wrong: its message through the editor's box.
    graphs_type(g->GetNumericString(7)->Body(), "+", false);
    g->GetNumericString(7)->UpdateLayout();
    EXPECT_EQ(g->UpdateFunction(axis), 0);
    RemoveGraphHost();
    EXPECT_FALSE(messages.texts().empty());
}

}  // namespace
