// The drawing tools in the figure editor's main frame, started as the
// program starts its window (the same services, pages and managers, the
// formula palettes the program adds among them): the
// circumcircle of the 五心 menu through all three vertices, the 加工 menu
// with its pop-ups, the polygon ended by a double click on its last vertex,
// 元に戻す while a tool is half-way, its pages staying, the menu items
// that show a check box, the bisector refusing one side picked twice, the
// drawing scrolling while a tool drags past the view's edge, the first axes
// numbering their ticks, the triangle page showing what the next circle of a
// triangle draws, a double click on a graph tool's palette button, the
// shortcut keys in the graph dialog's formula boxes, the wheel on the
// property bar, the axes: selected by one click anywhere on them or by a
// box, their letters dragged, their handles on the page when they run past
// its edge; and a named triangle's names going round with it when it turns.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QLabel>
#include <array>
#include <cmath>

#include "editors/figure/figure_document.h"
#include "editors/figure/figure_invisible_rect.h"
#include "editors/figure/figure_test_support.h"
#include "editors/figure/graphs/graphs_build_test_support.h"
#include "editors/figure/graphs/axis.h"
#include "editors/figure/shapes/shapes_line.h"
#include "editors/figure/shapes/shapes_polygon.h"
#include "editors/figure/shapes/shapes_polyline.h"
#include "editors/figure/shapes/shapes_tangent.h"
#include "editors/figureui/ui/property_dialog_bar.h"
#include "editors/figureui/ui/tool_tab_page.h"
#include "editors/plexa/function_dialog_rules.h"
#include "editors/plexa/program/plexa_program_pages.h"
#include "editors/plexa/ui/child_view.h"
#include "editors/plexa/ui/function_graph_dialog.h"
#include "editors/plexa/ui/graph_list_page.h"
#include "editors/plexa/ui/child_view.h"
#include "editors/plexa/ui/main_frame.h"
#include "editors/plexa/ui/select_bar.h"
#include "editors/plexa/ui/plexa_app.h"
#include "editors/plexa/ui/plexa_frame_test_support.h"
#include "editors/plexa/ui/select_bar.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/editor_messages.h"
#include "editors/tools/core/selection.h"
#include "editors/tools/core/tool_table.h"
#include "editors/tools/draw_controller.h"
#include "editors/tools/graph_tools.h"
#include "editors/tools/neutral_controller.h"
#include "editors/tools/vertex_names.h"
#include "editors/tools/angle_string_controller.h"
#include "editors/plexa/ui/text_page.h"
#include "editors/figure/shapes/shapes_string.h"
#include "main/app/ui/common/widgets_test_support.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_trace_dc.h"
#include "platform/files/files_test_support.h"

namespace {

// While it lives, every message box the frame shows is read and closed
// with OK once it is up, as the teacher would close it.
class box_closer {
  public:
    box_closer() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            texts << box->text();
            box->done(QMessageBox::Ok);
        });
        timer_.start();
    }
    QStringList texts;

  private:
    QTimer timer_;
};

class ToolsFrame : public plexa_frame_test {
  protected:
    void SetUp() override {
        StartProcess("tools_frame_");
        plexa_add_program_pages();
        app.PrepareWindowRun();
        NewDocument();
        OpenFrame(true);
    }
    void TearDown() override {
        frame.reset();
        doc.reset();
        zv_set_message_answerer(nullptr);
        plexa_frame_test::TearDown();
    }
    static ZcControllerManager* tools() { return ZcControllerManager::GetInstance(); }
    static ZvViewManager* views() { return ZvViewManager::GetInstance(); }
    static std::vector<ZmObject*> drawn() {
        std::vector<ZmObject*> all;
        ZmModelManager::GetObjectDatabase()->GetObjects(all);
        return all;
    }
    template <class T>
    static std::vector<T*> drawn_of() {
        std::vector<T*> out;
        for (ZmObject* o : drawn())
            if (auto* t = dynamic_cast<T*>(o)) out.push_back(t);
        return out;
    }
    // The menu bar's pop-up of a title.
    QMenu* Menu(QMenu* in, const QString& title) {
        const QList<QAction*> actions = in ? in->actions() : frame->menuBar()->actions();
        for (QAction* a : actions)
            if (a->menu() && a->text() == title) return a->menu();
        return nullptr;
    }
    // The item of a command under a path of pop-ups, as the teacher opens
    // them.
    QAction* Item(const QStringList& path, uint32_t command) {
        QMenu* m = nullptr;
        for (const QString& title : path) {
            m = Menu(m, title);
            if (!m) return nullptr;
        }
        for (QAction* a : m->actions())
            if (a->data().toUInt() == command) return a;
        return nullptr;
    }
    void Click(gdi_point p) {
        views()->FireLButtonDown(p.x, p.y, 0, nullptr);
        views()->FireLButtonUp(p.x, p.y, 0, nullptr);
        views()->FireClick(p.x, p.y, 0, nullptr);
    }
    // The view's double click: its first click, then the second press.
    void DoubleClick(gdi_point p) {
        Click(p);
        views()->FireLButtonDown(p.x, p.y, 0, nullptr);
        views()->FireLButtonDblClk(p.x, p.y, 0, nullptr);
        views()->FireLButtonUp(p.x, p.y, 0, nullptr);
    }
    void Drag(gdi_point from, gdi_point to) {
        views()->FireLButtonDown(from.x, from.y, 0, nullptr);
        views()->FireBeginDrag(from.x, from.y, 0, nullptr);
        views()->FireDrag(to.x, to.y, 0, nullptr);
        views()->FireEndDrag(to.x, to.y, 0, nullptr);
        views()->FireLButtonUp(to.x, to.y, 0, nullptr);
    }
    // The property bar's pages on show.
    std::vector<ZvPropertyDialog*> ShownPages() {
        std::vector<ZvPropertyDialog*> shown;
        ZvPropertyDialogBar* bar = frame->PropertyBar();
        for (const auto* list : {&bar->SelectionPages(), &bar->ControllerPages()})
            for (ZvPropertyDialog* p : *list)
                if (p->Created() && !p->isHidden() && std::find(shown.begin(), shown.end(), p) == shown.end())
                    shown.push_back(p);
        return shown;
    }
    // A check box of the pages on show, by its text.
    QCheckBox* PageCheckBox(const char* text) {
        for (ZvPropertyDialog* page : ShownPages())
            for (QCheckBox* box : page->findChildren<QCheckBox*>())
                if (box->text() == QString::fromUtf8(text)) return box;
        return nullptr;
    }
    void Idle() {
        QApplication::processEvents();
        frame->OnIdle();
    }
};

double distance(gdi_point a, gdi_point b) {
    return std::hypot(double(a.x) - b.x, double(a.y) - b.y);
}

TEST_F(ToolsFrame, TheCircumcircleOfTheCentresMenuPassesThroughTheThreeVertices) {
    const QStringList path = {"描画(&D)", "五心など(&T)"};
    QAction* item = Item(path, 32788);
    ASSERT_NE(item, nullptr);
    // Triangles of every lie: a level side first, a level side last, a
    // vertical side, none level, clicked either way round.
    const std::vector<std::array<gdi_point, 3>> triangles = {
        {{{3000, 2000}, {1000, 6000}, {6000, 6000}}},
        {{{1000, 6000}, {6000, 6000}, {3000, 2000}}},
        {{{2000, 2000}, {2000, 7000}, {6500, 5000}}},
        {{{1500, 2500}, {7000, 3500}, {3500, 8000}}},
        {{{3500, 8000}, {7000, 3500}, {1500, 2500}}},
    };
    // A third point on the line of the first two is refused with a box;
    // the two points wait for another third one.
    {
        box_closer boxes;
        item->trigger();
        Click({1000, 1000});
        Click({5000, 1000});
        Click({9000, 1000});
        EXPECT_EQ(boxes.texts, QStringList{QString::fromUtf8("指定した箇所には描画できません")});
        EXPECT_TRUE(drawn_of<ZmTangent>().empty());
        Click({1000, 4000});
        ASSERT_EQ(drawn_of<ZmTangent>().size(), 1u);
        EXPECT_NEAR(drawn_of<ZmTangent>()[0]->RadiusX(), 2500, 2);
        item->trigger();
    }
    for (const auto& t : triangles) {
        const size_t before = drawn_of<ZmTangent>().size();
        item->trigger();
        ASSERT_NE(tools()->GetCurrentController(), tools()->GetControllerTable()->GetController(1));
        for (gdi_point p : t)
            Click(p);
        Idle();
        const std::vector<ZmTangent*> circles = drawn_of<ZmTangent>();
        ASSERT_EQ(circles.size(), before + 1);
        ZmTangent* c = circles.back();
        EXPECT_EQ(c->CircleKind(), ZmTangent::kCircumscribed);
        // The circle drawn: its outline stays as far from each vertex as
        // the drawing's resolution allows.
        std::vector<gdi_point> outline;
        c->AppendMappedOutline(outline);
        ASSERT_FALSE(outline.empty());
        const gdi_point centre = c->GetMappedCenter();
        for (gdi_point v : t) {
            EXPECT_NEAR(distance(centre, v), c->RadiusX(), 3) << v.x << "," << v.y;
            double nearest = 1e9;
            for (gdi_point o : outline)
                nearest = std::min(nearest, distance(o, v));
            // One degree of outline apart at most.
            EXPECT_LT(nearest, c->RadiusX() * 0.02 + 3) << v.x << "," << v.y;
        }
        item->trigger();
    }
}

TEST_F(ToolsFrame, TheProcessMenuHoldsItsPopUpsAndFollowsTheSelection) {
    QStringList titles;
    for (QAction* a : frame->menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{"ﾌｧｲﾙ(&F)", "編集(&E)", "表示(&V)", "描画(&D)", "加工(&P)"}));
    struct pop_up {
        QString title;
        std::vector<std::pair<uint32_t, QString>> items;
    };
    const std::vector<pop_up> expected = {
        {"回転(&R)",
         {{32802, "左90度(&L)"}, {32803, "右90度(&R)"}, {32800, "自由回転(&F)"}, {32994, "垂直回転(&V)"},
          {32995, "水平回転(&H)"}}},
        {"順序ほか(&G)",
         {{32798, "ｸﾞﾙｰﾌﾟ化(&G)"}, {32799, "ｸﾞﾙｰﾌﾟ解除(&E)"}, {32804, "最前面(&F)"}, {32806, "最背面(&B)"},
          {32807, "前面(&R)"}, {32808, "背面(&A)"}}},
        {"頂点編集(&V)", {{32850, "頂点編集(&E)"}, {32851, "頂点削除(&D)"}, {32852, "頂点追加(&A)"}}},
        {"対称移動(&M)",
         {{32853, "左右反転(&L)"}, {32854, "上下反転(&T)"}, {32855, "線対称(&L)"}, {32856, "点対称(&P)"}}},
    };
    QMenu* process = Menu(nullptr, "加工(&P)");
    ASSERT_NE(process, nullptr);
    QStringList pop_ups;
    for (QAction* a : process->actions())
        pop_ups << a->text();
    EXPECT_EQ(pop_ups, (QStringList{"回転(&R)", "順序ほか(&G)", "頂点編集(&V)", "対称移動(&M)"}));
    for (const pop_up& p : expected) {
        QMenu* m = Menu(process, p.title);
        ASSERT_NE(m, nullptr) << p.title.toStdString();
        ASSERT_EQ(m->actions().size(), qsizetype(p.items.size())) << p.title.toStdString();
        for (size_t i = 0; i < p.items.size(); ++i) {
            EXPECT_EQ(m->actions()[qsizetype(i)]->data().toUInt(), p.items[i].first);
            EXPECT_EQ(m->actions()[qsizetype(i)]->text(), p.items[i].second);
            EXPECT_EQ(m->actions()[qsizetype(i)], frame->Action(p.items[i].first));
        }
    }
    // Nothing selected: the selection's commands are greyed.
    Idle();
    EXPECT_FALSE(frame->Action(32802)->isEnabled());
    EXPECT_FALSE(frame->Action(32853)->isEnabled());
    EXPECT_FALSE(frame->Action(32850)->isEnabled());
    // A polygon drawn and left selected: the rotations, flips and the
    // vertex tools are there; grouping wants two figures.
    frame->Action(32801)->trigger();
    Click({1000, 1000});
    Click({5000, 1000});
    DoubleClick({3000, 4000});
    frame->Action(32801)->trigger();
    Idle();
    ASSERT_EQ(drawn_of<ZmPolygon>().size(), 1u);
    for (uint32_t id : {32802u, 32803u, 32800u, 32853u, 32854u, 32855u, 32804u, 32850u, 32851u, 32852u})
        EXPECT_TRUE(frame->Action(id)->isEnabled()) << id;
    EXPECT_FALSE(frame->Action(32798)->isEnabled());
    // 左90度 turns it, one undo step.
    std::vector<gdi_point> before, after;
    drawn_of<ZmPolygon>()[0]->GetWorldVertices(before);
    frame->Action(32802)->trigger();
    drawn_of<ZmPolygon>()[0]->GetWorldVertices(after);
    EXPECT_NE(before, after);
    // 頂点編集 is a tool: its item checks while it is current, and the
    // neutral tool's commands grey.
    frame->Action(32850)->trigger();
    Idle();
    EXPECT_TRUE(frame->Action(32850)->isChecked());
    EXPECT_FALSE(frame->Action(32802)->isEnabled());
    frame->Action(32850)->trigger();
    Idle();
    EXPECT_FALSE(frame->Action(32850)->isChecked());
}

TEST_F(ToolsFrame, OnlyAToolsCurrentItemShowsACheckMarkAndTheSwitchesKeepTheirBox) {
    Idle();
    // The tools' items are no check boxes while their tool rests.
    for (uint32_t id : {32775u, 32801u, 32788u, 32850u, 32802u})
        EXPECT_FALSE(frame->Action(id)->isCheckable()) << id;
    frame->Action(32775)->trigger();
    Idle();
    EXPECT_TRUE(frame->Action(32775)->isCheckable());
    EXPECT_TRUE(frame->Action(32775)->isChecked());
    EXPECT_FALSE(frame->Action(32801)->isCheckable());
    frame->Action(32775)->trigger();
    Idle();
    EXPECT_FALSE(frame->Action(32775)->isCheckable());
    // The palettes, the zoom and the grid are switches with their box.
    for (uint32_t id : {32812u, 32813u, 32815u, 33014u, 33004u, 33028u})
        EXPECT_TRUE(frame->Action(id)->isCheckable()) << id;
}

TEST_F(ToolsFrame, ADoubleClickOnTheLastVertexEndsTheFigureThere) {
    struct double_click_case {
        const char* what;
        uint32_t command;
        std::vector<gdi_point> clicks;  // single clicks before the double click
        gdi_point double_click;
        size_t vertices;
    };
    const std::vector<double_click_case> cases = {
        // The last vertex clicked once, then double-clicked a pixel away.
        {"polygon, last vertex clicked then double-clicked", 32801, {{1000, 1000}, {6000, 1000}, {4000, 5000}},
         {4020, 5010}, 3},
        {"polygon, ended by the double click alone", 32801, {{1000, 1000}, {6000, 1000}}, {4000, 5000}, 3},
        {"broken line, last point clicked then double-clicked", 32828, {{1000, 1000}, {6000, 1000}, {4000, 5000}},
         {4000, 5000}, 3},
        {"spline, last point clicked then double-clicked", 32857, {{1000, 1000}, {6000, 1000}, {4000, 5000}},
         {3990, 4985}, 3},
    };
    for (const double_click_case& c : cases) {
        const size_t before = drawn().size();
        frame->Action(c.command)->trigger();
        for (gdi_point p : c.clicks)
            Click(p);
        DoubleClick(c.double_click);
        ASSERT_EQ(drawn().size(), before + 1) << c.what;
        std::vector<gdi_point> points;
        static_cast<ZmFigure*>(drawn().back())->GetWorldVertices(points);
        EXPECT_EQ(points.size(), c.vertices) << c.what;
        for (size_t i = 1; i < points.size(); ++i)
            EXPECT_GT(distance(points[i - 1], points[i]), 100) << c.what << " vertex " << i;
        // The tool is ready for the next figure.
        auto* tool = dynamic_cast<ZcDrawGuidanceAttribute*>(tools()->GetCurrentController());
        ASSERT_NE(tool, nullptr) << c.what;
        EXPECT_EQ(tool->CurrentStep(), 1) << c.what;
        EXPECT_EQ(tool->InProgress(), 0) << c.what;
        frame->Action(c.command)->trigger();
    }
}

TEST_F(ToolsFrame, UndoWorksWhileAToolIsHalfWayAndItsPagesStay) {
    frame->Action(32775)->trigger();
    Drag({1000, 1000}, {5000, 3000});
    Drag({1000, 4000}, {5000, 6000});
    Idle();
    ASSERT_EQ(drawn_of<ZmLine>().size(), 2u);
    const std::vector<ZvPropertyDialog*> pages = ShownPages();
    ASSERT_FALSE(pages.empty());
    // Ctrl+Z on the drawing with the line tool current.
    frame->View().setFocus();
    Idle();
    EXPECT_TRUE(frame->Action(57643)->isEnabled());
    QTest::keyClick(&frame->View(), Qt::Key_Z, Qt::ControlModifier);
    Idle();
    EXPECT_EQ(drawn_of<ZmLine>().size(), 1u);
    EXPECT_EQ(ShownPages(), pages);
    auto* line_tool = tools()->GetCurrentController();
    EXPECT_EQ(tools()->GetControllerTable()->CodeOf(line_tool), 25);
    // The polygon tool half-way: 元に戻す gives up the polygon and takes
    // the last line back; the tool starts again from its first step.
    frame->Action(32801)->trigger();
    Click({1000, 7000});
    Click({4000, 7000});
    Idle();
    const std::vector<ZvPropertyDialog*> polygon_pages = ShownPages();
    auto* polygon_tool = dynamic_cast<ZcDrawController*>(tools()->GetCurrentController());
    ASSERT_NE(polygon_tool, nullptr);
    ASSERT_EQ(polygon_tool->CurrentStep(), 2);
    EXPECT_TRUE(frame->Action(57643)->isEnabled());
    frame->Action(57643)->trigger();
    Idle();
    EXPECT_TRUE(drawn().empty());
    EXPECT_EQ(tools()->GetCurrentController(), polygon_tool);
    EXPECT_EQ(polygon_tool->CurrentStep(), 1);
    EXPECT_EQ(polygon_tool->InProgress(), 0);
    EXPECT_EQ(ShownPages(), polygon_pages);
    // Nothing left to undo: greyed. The next polygon is drawn whole.
    EXPECT_FALSE(frame->Action(57643)->isEnabled());
    Click({1000, 7000});
    Click({4000, 7000});
    DoubleClick({2000, 9000});
    ASSERT_EQ(drawn_of<ZmPolygon>().size(), 1u);
}

TEST_F(ToolsFrame, ADoubleClickOnAGraphToolsPaletteButtonChoosesTheToolOnce) {
    ZmAxis* axis = graphs_axis(graphs_range());
    ZmModelManager::GetObjectDatabase()->AddObject(axis, 1);
    axis->Update();
    const uint32_t graph_tools[] = {32864, 32865, 32866, 33060};
    // 点をとる, ｸﾞﾗﾌ一覧 and ｸﾞﾗﾌ削除 double-clicked on their palette page
    // with the axis selected, as the system delivers it: press, release,
    // the double click, release.
    for (auto [command, code] : {std::pair{33060u, kZcGraphPointTool}, {32866u, kZcGraphListTool},
                                 {32865u, kZcGraphDeleteTool}}) {
        tools()->SetNeutral();
        tools()->GetSelection()->SelectOnly(axis);
        ZvReplicableCommandButton* button = nullptr;
        for (QWidget* w : frame->SelectBar()->findChildren<QWidget*>())
            if (auto* b = dynamic_cast<ZvReplicableCommandButton*>(w); b && b->ControlId() == int(command)) button = b;
        ASSERT_NE(button, nullptr) << command;
        views()->FirePaletteSelected(static_cast<ZvDrawToolTabPage*>(button->parentWidget())->PageId());
        Idle();
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << command;
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseDClick(button, Qt::LeftButton);
        QTest::mouseRelease(button, Qt::LeftButton);
        Idle();
        EXPECT_EQ(tools()->GetCurrentController(), tools()->GetControllerTable()->GetController(code)) << command;
        EXPECT_EQ(tools()->GetSelection()->GetFirst(), axis) << command;
        for (uint32_t id : graph_tools)
            EXPECT_TRUE(frame->Action(id)->isEnabled()) << command << " greys " << id;
        // A click of its own later still puts the tool away.
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(tools()->GetCurrentController(), tools()->GetControllerTable()->GetController(1)) << command;
    }
}

// The parts of a formula as their classes, nested.
std::string shape_of(const CEPart* p) {
    std::string out(p->runtime_class().name);
    if (auto* k = dynamic_cast<const CEContainer*>(p)) {
        out += "(";
        for (const CEPart* q = k->FirstChild(); q; q = q->GetNext())
            out += shape_of(q) + " ";
        out += ")";
    }
    return out;
}

TEST_F(ToolsFrame, TheGraphDialogsFormulaBoxesRunTheShortcutKeys) {
    function_last_tab() = {};
    ZmAxis* axis = graphs_axis(graphs_range());
    ZmModelManager::GetObjectDatabase()->AddObject(axis, 1);
    axis->Update();
    // ｸﾞﾗﾌ一覧 → 追加, twice: a fraction typed into the formula box by its
    // key Ctrl+/, then by its button, and x; what the box holds, then
    // ｷｬﾝｾﾙ.
    std::vector<std::string> typed;
    for (bool by_key : {true, false}) {
        // ｷｬﾝｾﾙ leaves the list tool current.
        if (tools()->GetCurrentController() != tools()->GetControllerTable()->GetController(kZcGraphListTool)) {
            tools()->GetSelection()->SelectOnly(axis);
            frame->Action(32866)->trigger();
        }
        Idle();
        QPushButton* add = nullptr;
        for (QWidget* w : frame->findChildren<QWidget*>())
            if (auto* page = dynamic_cast<ZvDrawFunctionListDialog*>(w); page && page->isVisible()) add = page->Button(2555);
        ASSERT_NE(add, nullptr);
        QTimer driver;
        driver.setInterval(10);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            auto* dialog = dynamic_cast<ZvFunctionGraphDialogBar*>(QApplication::activeModalWidget());
            if (!dialog) return;
            if (QWidget* box = dialog->Pages()[size_t(dialog->Tabs()->currentIndex())]->FormulaView()) {
                if (by_key)
                    QTest::keyClick(box, Qt::Key_Slash, Qt::ControlModifier);
                else
                    dialog->Button(4704)->click();
                QTest::keyClick(box, Qt::Key_X);
                typed.push_back(shape_of(static_cast<ZmFunctionNumericString*>(dialog->Copy(0))->Body()));
            }
            dialog->OnCancel();
        });
        driver.start();
        add->click();
        driver.stop();
    }
    ASSERT_EQ(typed.size(), 2u);
    EXPECT_EQ(typed[0], typed[1]);
    EXPECT_NE(typed[0].find("CNfFraction"), std::string::npos) << typed[0];
    EXPECT_TRUE(axis->GetFunctionGroups().empty());
}

TEST_F(ToolsFrame, TheWheelScrollsThePropertyBar) {
    frame->resize(1024, 768);
    // The axis tool's page is taller than the bar.
    frame->Action(32863)->trigger();
    Idle();
    ZvPropertyDialogBar* bar = frame->PropertyBar();
    QLabel* label = nullptr;
    for (ZvPropertyDialog* p : ShownPages())
        if (!label) label = p->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(bar->ScrollPosition(), 0);
    // Over a label of the page: the system passes a wheel its widget does
    // not take on to the bar (an event sent by hand goes to its receiver
    // only, so it is sent to the bar).
    auto turn = [&](int degrees_8) {
        const QPointF at = bar->mapFromGlobal(label->mapToGlobal(label->rect().center()));
        QWheelEvent wheel(at, bar->mapToGlobal(at), {}, {0, degrees_8}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar, &wheel);
    };
    // A notch towards the teacher scrolls down, half a notch waits for its
    // other half, a notch away scrolls back.
    turn(-120);
    const int one_notch = bar->ScrollPosition();
    EXPECT_GT(one_notch, 0);
    turn(-60);
    EXPECT_EQ(bar->ScrollPosition(), one_notch);
    turn(-60);
    EXPECT_GT(bar->ScrollPosition(), one_notch);
    turn(240);
    EXPECT_EQ(bar->ScrollPosition(), 0);
    frame->Action(32863)->trigger();
}

TEST_F(ToolsFrame, TheBisectorRefusesTheFirstSideAgainWithItsStepsInstruction) {
    // Two sides whose extensions meet at (4666, 1000), apart on the page.
    frame->Action(32775)->trigger();
    Drag({1000, 1000}, {7000, 1000});
    Drag({500, 6000}, {3000, 3000});
    frame->Action(32775)->trigger();
    ASSERT_EQ(drawn_of<ZmLine>().size(), 2u);
    frame->Action(32839)->trigger();
    auto* tool = dynamic_cast<ZcDrawController*>(tools()->GetCurrentController());
    ASSERT_NE(tool, nullptr);
    Click({2000, 1000});
    ASSERT_EQ(tool->CurrentStep(), 2);
    Click({3000, 1500});
    ASSERT_EQ(tool->CurrentStep(), 3);
    box_closer boxes;
    Click({6000, 1000});
    EXPECT_EQ(boxes.texts, QStringList{"③もう一方の辺をクリックします"});
    EXPECT_EQ(tool->CurrentStep(), 3);
    EXPECT_EQ(drawn_of<ZmLine>().size(), 2u);
    // The other side: the bisector is drawn at the next click.
    Click({1750, 4500});
    EXPECT_EQ(tool->CurrentStep(), 4);
    Click({2000, 3000});
    EXPECT_EQ(drawn_of<ZmLine>().size(), 3u);
    EXPECT_EQ(boxes.texts.size(), 1);
}

TEST_F(ToolsFrame, ADragPastTheViewsEdgeScrollsTheDrawing) {
    frame->Action(32775)->trigger();
    ZvView& view = frame->View();
    const QSize client = view.viewport()->size();
    ASSERT_EQ(view.verticalScrollBar()->value(), 0);
    ASSERT_GT(view.verticalScrollBar()->maximum(), 0);
    const gdi_point inside = view.ToLogical({client.width() / 2, client.height() / 2});
    const gdi_point below = view.ToLogical({client.width() / 2, client.height() + 40});
    // The view's own device, as its mouse handlers make it.
    std::unique_ptr<gdi_dc> dc = view.ClientDC();
    views()->FireLButtonDown(inside.x, inside.y, 0, dc.get());
    views()->FireBeginDrag(inside.x, inside.y, 0, dc.get());
    views()->FireDrag(inside.x, inside.y + 100, 0, dc.get());
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
    views()->FireDrag(below.x, below.y, 0, dc.get());
    EXPECT_GT(view.verticalScrollBar()->value(), 0);
    // The point dragged to has come into the view.
    const QPoint shown = view.ToDevice(below);
    EXPECT_GE(shown.y(), 0);
    EXPECT_LT(shown.y(), client.height());
    views()->FireEndDrag(below.x, below.y, 0, dc.get());
    views()->FireLButtonUp(below.x, below.y, 0, dc.get());
    ASSERT_EQ(drawn_of<ZmLine>().size(), 1u);
    const ZmLine* line = drawn_of<ZmLine>()[0];
    const gdi_point end{line->End(1).x + line->Origin().x, line->End(1).y + line->Origin().y};
    EXPECT_EQ(end, below);
}

TEST_F(ToolsFrame, TheFirstAxesNumberTheirTicks) {
    frame->Action(32863)->trigger();
    Idle();
    QCheckBox* numbers = PageCheckBox("数値");
    ASSERT_NE(numbers, nullptr);
    numbers->click();
    Click({3000, 3000});
    ASSERT_EQ(drawn_of<ZmAxis>().size(), 1u);
    ZmAxis* axis = drawn_of<ZmAxis>()[0];
    EXPECT_EQ(axis->range.xTickStep, 1.0);
    EXPECT_EQ(axis->range.yTickStep, 1.0);
    // -5 to 5 each way: 1 to 4 on every half, the edges left to the arrow
    // heads and the letters.
    gdi_trace_dc dc;
    axis->RenderPlain(kZmRenderScreen, &dc);
    std::string shown;
    for (const std::string& l : dc.lines)
        if (l.starts_with("text ")) {
            const size_t a = l.find('"'), b = l.find('"', a + 1);
            shown += l.substr(a + 1, b - a - 1);
        }
    EXPECT_EQ(shown, "Oxy1-2-3-4-12341-2-3-4-1234");
}

TEST_F(ToolsFrame, TheTrianglePageShowsWhatTheNextCircleDraws) {
    frame->Action(32788)->trigger();
    Idle();
    QCheckBox* triangle = PageCheckBox("三角形を表示");
    ASSERT_NE(triangle, nullptr);
    EXPECT_FALSE(triangle->isChecked());
    const std::array<gdi_point, 3> corners = {{{1000, 1000}, {5000, 1000}, {1000, 4000}}};
    for (gdi_point p : corners)
        Click(p);
    Idle();
    ASSERT_EQ(drawn_of<ZmTangent>().size(), 1u);
    EXPECT_EQ(drawn_of<ZmTangent>()[0]->IsTriangleVisible(), 0);
    EXPECT_FALSE(triangle->isChecked());
    // Ticked, the next circle comes with its triangle, and the page stays
    // ticked for the one after.
    triangle->click();
    for (gdi_point p : corners)
        Click({p.x + 6000, p.y});
    Idle();
    ASSERT_EQ(drawn_of<ZmTangent>().size(), 2u);
    EXPECT_EQ(drawn_of<ZmTangent>()[1]->IsTriangleVisible(), 1);
    EXPECT_TRUE(triangle->isChecked());
    triangle->click();
}

}  // namespace

namespace {

// Axes placed with the axis tool (-5 to 5 both ways, 5 mm a unit) at a
// point, a graph y = x/2 on them, and the selection tool current with
// nothing selected; the view at 30 %, so that the whole page is in view.
class AxesFrame : public ToolsFrame {
  protected:
    ZmAxis* PlaceAxes(gdi_point corner) {
        frame->Action(33012)->trigger();
        frame->Action(32863)->trigger();
        Idle();
        Click(corner);
        EXPECT_EQ(drawn_of<ZmAxis>().size(), 1u);
        if (drawn_of<ZmAxis>().size() != 1) return nullptr;
        ZmAxis* axis = drawn_of<ZmAxis>()[0];
        ZmFunctionGroup* g = graphs_group(axis, 1, [](CNfContainer* b) { formula_typist::fraction(b, "x", "2"); });
        g->UpdateFunction(axis);
        axis->AddFunctionGroup(g);
        frame->Action(32777)->trigger();
        tools()->GetSelection()->Clear();
        Idle();
        return axis;
    }
    // The model point of axis coordinates.
    static gdi_point At(ZmAxis* axis, double u, double v) {
        gdi_point o;
        axis->ComputeOrigin(o);
        return {o.x + int32_t(u * axis->range.xScale * 100), o.y - int32_t(v * axis->range.yScale * 100)};
    }
    // The graph commands the axes' selection enables: グラフ追加, ｸﾞﾗﾌ一覧 and
    // 点をとる.
    void ExpectGraphCommands(bool enabled, const char* road) {
        Idle();
        for (uint32_t id : {32864u, 32866u, 33060u})
            EXPECT_EQ(frame->Action(id)->isEnabled(), enabled) << road << ": " << id;
    }
};

TEST_F(AxesFrame, ASingleClickOnTheAxesSelectsThem) {
    ZmAxis* axis = PlaceAxes({3000, 3000});
    ASSERT_NE(axis, nullptr);
    gdi_rect box;
    axis->GetAxisRect(box);
    ExpectGraphCommands(false, "nothing selected");
    const gdi_point empty{15000, 20000};
    struct road {
        const char* name;
        gdi_point at;
    };
    for (const road& r : {road{"the x axis", At(axis, 3.5, 0)}, road{"the y axis", At(axis, 0, -3.5)},
                          road{"the curve", At(axis, 3, 1.5)}, road{"inside the box", At(axis, -3, 3)}}) {
        Click(empty);
        ASSERT_EQ(tools()->GetSelection()->GetCount(), 0) << r.name;
        Click(r.at);
        ASSERT_EQ(tools()->GetSelection()->GetCount(), 1) << r.name;
        EXPECT_EQ(tools()->GetSelection()->GetFirst(), axis) << r.name;
        EXPECT_EQ(tools()->GetCurrentController(), tools()->GetControllerTable()->GetController(1)) << r.name;
        ExpectGraphCommands(true, r.name);
    }
    // A box dragged round the axes from empty paper.
    Click(empty);
    Drag({box.left - 500, box.top - 500}, {box.right + 500, box.bottom + 500});
    ASSERT_EQ(tools()->GetSelection()->GetCount(), 1);
    EXPECT_EQ(tools()->GetSelection()->GetFirst(), axis);
    ExpectGraphCommands(true, "a box");
    // A press on a letter of the axes takes the letter: dragged 5 mm
    // right, it lands there and the axes are selected again.
    Click(empty);
    std::unique_ptr<gdi_dc> dc = frame->View().ClientDC();
    const gdi_rect letter = axis->GetYCaptionBox(kZmRenderScreen, {}, dc.get());
    dc.reset();
    const gdi_point on_letter{(letter.left + letter.right) / 2, (letter.top + letter.bottom) / 2};
    ASSERT_EQ(axis->HitTestLabel(on_letter.x, on_letter.y, nullptr), 2);
    views()->FireLButtonDown(on_letter.x, on_letter.y, 0, nullptr);
    ASSERT_EQ(tools()->GetSelection()->GetCount(), 1);
    EXPECT_EQ(tools()->GetSelection()->GetFirst()->GetTypeId(), ZmUIInvisibleRect::kTypeId);
    views()->FireBeginDrag(on_letter.x, on_letter.y, 0, nullptr);
    views()->FireDrag(on_letter.x + 500, on_letter.y, 0, nullptr);
    views()->FireEndDrag(on_letter.x + 500, on_letter.y, 0, nullptr);
    views()->FireLButtonUp(on_letter.x + 500, on_letter.y, 0, nullptr);
    Idle();
    EXPECT_EQ(axis->LabelOffset(2).x, -500);
    EXPECT_EQ(tools()->GetSelection()->GetFirst(), axis);
    EXPECT_EQ(drawn().size(), 1u);
    ExpectGraphCommands(true, "a letter dragged");
}

TEST_F(AxesFrame, AxesPastThePageEdgeHaveTheirHandlesOnThePage) {
    const int32_t page = frame->View().PageWidth();
    ZmAxis* axis = PlaceAxes({page - 3000, 3000});
    ASSERT_NE(axis, nullptr);
    gdi_rect box;
    axis->GetAxisRect(box);
    ASSERT_GT(box.right, page);
    Click(At(axis, -3, 0));
    ASSERT_EQ(tools()->GetSelection()->GetFirst(), axis);
    frame->View().repaint();
    ASSERT_EQ(views()->GetTrackerManager()->Trackers().size(), 1u);
    ZvTracker* tracker = views()->GetTrackerManager()->Trackers()[0];
    const std::array<gdi_rect, 9>& h = tracker->HandleRects();
    auto centre_x = [](const gdi_rect& r) { return (r.left + r.right) / 2; };
    const gdi_rect& bounds = axis->BoundingRect();
    // The left column at the axes' left, the right one at the page's edge,
    // the middle ones between: round what the page shows of the axes.
    for (int i : {0, 3, 4})
        EXPECT_EQ(centre_x(h[size_t(i)]), bounds.left) << i;
    for (int i : {1, 2, 6})
        EXPECT_EQ(centre_x(h[size_t(i)]), page) << i;
    for (int i : {5, 7})
        EXPECT_EQ(centre_x(h[size_t(i)]), (bounds.left + page) / 2) << i;
    // The right handle at the page's edge, dragged 1 cm left, narrows the
    // whole axes by that much.
    const double scale = axis->range.xScale;
    const int32_t width = bounds.right - bounds.left;
    const gdi_point grab{centre_x(h[6]), (h[6].top + h[6].bottom) / 2};
    ASSERT_EQ(tracker->HitHandle(grab.x, grab.y), 6);
    Drag(grab, {grab.x - 1000, grab.y});
    EXPECT_LT(axis->range.xScale, scale);
    EXPECT_NEAR(axis->range.xScale, scale * (width - 1000) / width, 0.1);
}

// A triangle named ABC with the vertex-name tool, the names typed on its
// text page and the triangle clicked, as the teacher names one; the
// selection tool current again.
class NamedTriangleFrame : public ToolsFrame {
  protected:
    void NameTriangle(gdi_point shift = {}) {
        auto* p = static_cast<ZmPolygon*>(zm_factory().CreateFigure(ZmPolygon::kTypeId));
        p->SetVertices({{2000 + shift.x, 6000 + shift.y}, {7000 + shift.x, 6000 + shift.y},
                        {3000 + shift.x, 2000 + shift.y}});
        p->Update();
        ZmModelManager::GetObjectDatabase()->AddObject(p, 1);
        triangles.push_back(p);
        frame->Action(ZcDrawAngleStringController::kCommand)->trigger();
        Idle();
        QLineEdit* edit = nullptr;
        for (ZvPropertyDialog* page : ShownPages())
            if (auto* text = dynamic_cast<ZvDrawStringDialog*>(page)) edit = text->Edit();
        ASSERT_NE(edit, nullptr);
        edit->clear();
        QTest::keyClicks(edit, "ABC");
        Click({4500 + shift.x, 6000 + shift.y});
        frame->Action(32777)->trigger();
        Idle();
    }
    // The names by the corners: where each stands, against where the tool
    // would set it by the triangle as it is now.
    void ExpectNamesByTheCorners(ZmPolygon* p, const char* road) {
        std::vector<gdi_point> corners;
        p->GetOrientedVertices(corners);
        ASSERT_EQ(corners.size(), 3u);
        const std::vector<ZmString*> names = drawn_of<ZmString>();
        for (size_t i = 0; i < 3; ++i) {
            const std::string text(1, char('A' + i));
            const ZmString* name = nullptr;
            for (const ZmString* n : names)
                if (n->Text() == text && Near(n, p)) name = n;
            ASSERT_NE(name, nullptr) << road << ": " << text;
            const gdi_rect& b = name->BoundingRect();
            const gdi_point spot = zc_vertex_name_spot(corners, i, b.bottom - b.top);
            EXPECT_NEAR((b.left + b.right) / 2, spot.x, 3) << road << ": " << text;
            EXPECT_NEAR((b.top + b.bottom) / 2, spot.y, 3) << road << ": " << text;
        }
    }
    // A name belongs to the triangle whose bounds, grown by 1 cm, hold it.
    static bool Near(const ZmString* n, ZmPolygon* p) {
        const gdi_rect& t = p->BoundingRect();
        const gdi_rect& b = n->BoundingRect();
        return b.left > t.left - 1000 && b.right < t.right + 1000 && b.top > t.top - 1000 &&
               b.bottom < t.bottom + 1000;
    }
    std::vector<ZmPolygon*> triangles;
};

TEST_F(NamedTriangleFrame, ARotatedTrianglesNamesGoRoundWithIt) {
    box_closer boxes;
    frame->Action(33012)->trigger();
    NameTriangle();
    NameTriangle({9000, 0});
    ASSERT_EQ(drawn_of<ZmString>().size(), 6u);
    ZmPolygon* turned = triangles[0];
    ZmPolygon* other = triangles[1];
    ExpectNamesByTheCorners(turned, "named");
    std::vector<gdi_rect> others;
    for (const ZmString* n : drawn_of<ZmString>())
        if (Near(n, other)) others.push_back(n->BoundingRect());
    ASSERT_EQ(others.size(), 3u);
    // 左90度, 右90度 and 自由回転 (a corner handle dragged a quarter turn
    // round), each undone after.
    const std::vector<uint8_t> before = zqd_contents(ZmModelManager::GetObjectDatabase()->Root());
    for (uint32_t command : {32802u, 32803u, 32800u}) {
        Click({4500, 6000});
        ASSERT_EQ(tools()->GetSelection()->GetFirst(), turned) << command;
        ASSERT_EQ(tools()->GetSelection()->GetCount(), 1) << command;
        const std::vector<gdi_point> corners_before = [&] {
            std::vector<gdi_point> c;
            turned->GetWorldVertices(c);
            return c;
        }();
        Idle();
        ASSERT_TRUE(frame->Action(command)->isEnabled()) << command;
        frame->Action(command)->trigger();
        Idle();
        if (command == 32800) {
            frame->View().repaint();
            ZvTracker* t = views()->GetTrackerManager()->Trackers()[0];
            const gdi_rect& h = t->HandleRects()[0];
            const gdi_point grab{(h.left + h.right) / 2, (h.top + h.bottom) / 2};
            const gdi_point c = t->GetFigureCenter();
            ASSERT_EQ(t->HitHandle(grab.x, grab.y), 0);
            Drag(grab, {c.x + (grab.y - c.y), c.y - (grab.x - c.x)});
            frame->Action(32777)->trigger();
            Idle();
        }
        std::vector<gdi_point> corners_after;
        turned->GetWorldVertices(corners_after);
        ASSERT_NE(corners_after, corners_before) << command;
        ExpectNamesByTheCorners(turned, command == 32802 ? "左90度" : command == 32803 ? "右90度" : "自由回転");
        // The other triangle's names stay.
        std::vector<gdi_rect> still;
        for (const ZmString* n : drawn_of<ZmString>())
            if (Near(n, other)) still.push_back(n->BoundingRect());
        EXPECT_EQ(still, others) << command;
        // One 元に戻す puts the triangle and its names back.
        frame->Action(57643)->trigger();
        Idle();
        EXPECT_EQ(zqd_contents(ZmModelManager::GetObjectDatabase()->Root()), before) << command;
        triangles[0] = turned = drawn_of<ZmPolygon>()[0];
        triangles[1] = other = drawn_of<ZmPolygon>()[1];
    }
    // A name the teacher set apart is no vertex name: it stays.
    ZmString* apart = nullptr;
    for (ZmString* n : drawn_of<ZmString>())
        if (n->Text() == "C" && Near(n, turned)) apart = n;
    ASSERT_NE(apart, nullptr);
    apart->Move(0, -900);
    const gdi_rect apart_at = apart->BoundingRect();
    const gdi_rect turned_at = turned->BoundingRect();
    Click({4500, 6000});
    Idle();
    frame->Action(32802)->trigger();
    Idle();
    EXPECT_NE(drawn_of<ZmPolygon>()[0]->BoundingRect(), turned_at);
    EXPECT_EQ(apart->BoundingRect(), apart_at);
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.join("\n").toStdString();
}

}  // namespace

namespace {

// The list of line styles on the property bar, if one shows.
QComboBox* shown_style_list(const std::vector<ZvPropertyDialog*>& pages) {
    for (ZvPropertyDialog* page : pages)
        for (QComboBox* box : page->findChildren<QComboBox*>())
            if (box->isVisibleTo(page) && box->findText(QString::fromUtf8("破線")) >= 0 &&
                box->findText(QString::fromUtf8("実線")) >= 0)
                return box;
    return nullptr;
}

int style_of(ZmFigure* f) {
    int s = -1;
    f->GetLineStyle(s);
    return s;
}

}  // namespace

TEST_F(ToolsFrame, ALineStyleChosenRightAfterDrawingALineAppliesToThatLine) {
    frame->Action(32775)->trigger();
    Drag({1000, 1000}, {5000, 3000});
    Idle();
    ASSERT_EQ(drawn_of<ZmLine>().size(), 1u);
    ZmLine* line = drawn_of<ZmLine>()[0];
    ASSERT_NE(style_of(line), 2);
    QComboBox* styles = shown_style_list(ShownPages());
    ASSERT_NE(styles, nullptr) << "no 線種 on show after the line";
    ASSERT_TRUE(styles->isEnabled());
    const int dashed = styles->findText(QString::fromUtf8("破線"));
    styles->setCurrentIndex(dashed);
    emit styles->activated(dashed);
    Idle();
    EXPECT_EQ(style_of(line), 2) << "the line just drawn stays solid";
    // The next line is drawn dashed as well.
    Drag({1000, 4000}, {5000, 6000});
    Idle();
    ASSERT_EQ(drawn_of<ZmLine>().size(), 2u);
    EXPECT_EQ(style_of(drawn_of<ZmLine>()[1]), 2);
    EXPECT_EQ(style_of(line), 2);
}

TEST_F(AxesFrame, APointTakenNearAGraphGoesOnTheGraphAtTheClickedX) {
    ZmAxis* axis = PlaceAxes({3000, 3000});
    ASSERT_NE(axis, nullptr);
    // y = x² − 4x + 3 besides y = x/2.
    ZmFunctionGroup* parabola = graphs_group(axis, 1, [](CNfContainer* b) {
        graphs_power(b, "x", "2");
        graphs_type(b, "-4x+3");
    });
    ASSERT_EQ(parabola->UpdateFunction(axis), 1);
    axis->AddFunctionGroup(parabola);
    Idle();
    struct road {
        const char* what;
        double u, v;
        const char* x;
        const char* y;
    };
    for (const road& r : {road{"near the vertex", 1.83, -0.92, "1.83", "−0.97"},
                          road{"below the vertex", 2.0, -1.3, "2.00", "−1.00"},
                          road{"near y = x/2 above the parabola", 1.0, 0.6, "1.00", "0.50"},
                          road{"near the parabola's right arm", 3.5, 1.1, "3.50", "1.25"}}) {
        SCOPED_TRACE(r.what);
        // The axes chosen with a click, then 点をとる.
        frame->Action(32777)->trigger();
        Idle();
        Click(At(axis, -4, 4));
        ASSERT_EQ(tools()->GetSelection()->GetFirst(), axis);
        Idle();
        ASSERT_TRUE(frame->Action(33060)->isEnabled());
        frame->Action(33060)->trigger();
        Idle();
        ASSERT_EQ(tools()->GetCurrentController(), tools()->GetControllerTable()->GetController(kZcGraphPointTool));
        const size_t before = axis->GetFunctionGroups().size();
        Click(At(axis, r.u, r.v));
        Idle();
        ASSERT_EQ(axis->GetFunctionGroups().size(), before + 1);
        ZmFunctionGroup* point = axis->GetFunctionGroups().back();
        EXPECT_EQ(point->kind, 9);
        EXPECT_EQ(graphs_shown(graphs_member(point, 22)->Body()), r.x);
        EXPECT_EQ(graphs_shown(graphs_member(point, 23)->Body()), r.y);
    }
}
