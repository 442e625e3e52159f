// The pages of the angle, mark, point and shape tools with the figure
// editor's real tools and figures: what a selection or a tool shows, and
// what a choice writes into the tool and the selected figures.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include "editors/figure/figure_group.h"
#include "editors/figure/figure_test_support.h"
#include "editors/figure/shapes/shapes_angle.h"
#include "editors/figure/shapes/shapes_line.h"
#include "editors/figure/shapes/shapes_point.h"
#include "editors/figure/shapes/shapes_tangent.h"
#include "editors/figureui/view_manager.h"
#include "editors/formula/formula_root.h"
#include "editors/plexa/ui/mark_pages.h"
#include "editors/plexa/ui/point_pages.h"
#include "editors/plexa/ui/shape_pages.h"
#include "editors/tools/angle_controller.h"
#include "editors/tools/core/tools_core_test_support.h"
#include "editors/tools/figure_tools.h"
#include "editors/tools/mark_controller.h"
#include "editors/tools/point_controller.h"
#include "editors/tools/polygon_controller.h"
#include "editors/tools/spray_tool.h"
#include "editors/tools/three_controller.h"
#include "main/app/ui/common/widgets_test_support.h"

namespace {

// Runs the pages against real tools and figures. The selection is handed to the pages directly, so
// a test decides when a page learns of it by calling OnSelectionChanged.
class ChoicePages : public ToolsTest {
  protected:
    // Figures and core classes are registered first and the tools are put into the controller
    // table before the manager is initialized. The view manager is destroyed so that no state of
    // an earlier test carries over.
    void SetUp() override {
        ToolsTest::SetUp();
        widgets_test_app();
        figure_register_all();
        zm_register_core_classes();
        ZpSingleton<ZvViewManager>::Destroy();
        zc_register_figure_tools(*manager().GetControllerTable());
        manager().Initialize();
        SetCurrentSchoolType(3);
    }
    // The selection is a member and outlives this method, so it is emptied here while the figures'
    // surroundings still stand. The school type is put back to 3 because it is set outside the
    // fixture and one test changes it.
    void TearDown() override {
        selection.RemoveAll();
        manager().Finalize();
        ZpSingleton<ZvViewManager>::Destroy();
        SetCurrentSchoolType(3);
        ToolsTest::TearDown();
    }
    static ZmObjectDatabase& db() { return *ZmModelManager::GetObjectDatabase(); }
    static ZcController* tool(int code) { return manager().GetControllerTable()->GetController(code); }
    // Puts the figure into the database and the selection and hands it back with its own type, so
    // calls can be chained.
    template <class F>
    F* Add(F* f) {
        db().AddObject(f, 0);
        selection.Add(f);
        return f;
    }
    // Only kind and size vary; the position is the same for each mark, as the pages are tested on
    // those two values.
    ZmMark* Mark(int kind, int32_t size) {
        auto* m = new ZmMark;
        m->SetMark(2000, 2000, size, 1000, 1000, 3000, 3000, kind);
        return Add(m);
    }
    ZmAngle* Angle(int kind) {
        auto* a = new ZmAngle;
        a->SetAngle(2000, 2000, 400, 5000, 2000, 2000, -1000, kind);
        return Add(a);
    }
    ZmGroup selection;
};

}  // namespace

// Checks both directions of the slider: a mark of size 600 sets it to 2, and moving it to 4 writes
// 1300 into the mark and into tool 66, which the page took up from the selection.
TEST_F(ChoicePages, AnEqualLengthMarkShowsItsSizeAndTheSliderSetsMarkAndTool) {
    ZvDrawAngleSizeDialog page;
    page.OnInitDialog();
    ZmMark* mark = Mark(1, 600);
    ASSERT_EQ(page.OnSelectionChanged(&selection), 1);
    EXPECT_EQ(page.Slider()->value(), 2);
    EXPECT_EQ(page.SizeTool(), tool(66));
    page.Slider()->setValue(4);  // 大
    EXPECT_EQ(mark->MarkSize(), 1300);
    EXPECT_EQ(page.SizeTool()->GetMarkSize(), 1300);
    // An angle mark with a line: neither page.
    selection.RemoveAll();
    // The angle alone would suit a page; it is the line added next that makes the selection mixed,
    // and both pages have to answer 0.
    Angle(1);
    auto* line = new ZmLine;
    line->SetLine(0, 0, 1000, 0);
    Add(line);
    ZvDrawAngleTypeDialog kinds;
    kinds.OnInitDialog();
    EXPECT_EQ(page.OnSelectionChanged(&selection), 0);
    EXPECT_EQ(kinds.OnSelectionChanged(&selection), 0);
    // The side and bisector tools have no size page.
    EXPECT_EQ(page.OnControllerChanged(tool(65)), 0);
    EXPECT_EQ(page.OnControllerChanged(tool(73)), 0);
    EXPECT_EQ(page.OnControllerChanged(tool(61)), 1);
}

// On this page button 2510 stands for kind 5 and 2508 for kind 4. An angle of kind 2 is turned
// down, and so is tool 61, which the size page accepts.
TEST_F(ChoicePages, AGeneralAngleOfKindFiveChecksItsButtonAndTheOtherMakesItKindFour) {
    ZvDrawGeneralAngleTypeDialog page;
    page.OnInitDialog();
    ZmAngle* a = Angle(5);
    ASSERT_EQ(page.OnSelectionChanged(&selection), 1);
    EXPECT_EQ(page.Buttons().Checked(), 2510);
    page.Buttons().Button(2508)->click();
    EXPECT_EQ(a->Kind(), 4);
    selection.RemoveAll();
    Angle(2);
    EXPECT_EQ(page.OnSelectionChanged(&selection), 0);
    EXPECT_EQ(page.OnControllerChanged(tool(61)), 0);
    EXPECT_EQ(page.OnControllerChanged(tool(62)), 1);
}

// Here a button's id is 2508 plus the kind: kind 3 checks 2511, and 2510 writes kind 2. The same
// 2510 means kind 5 on the general angle page, so ids cannot be carried from one page to another.
TEST_F(ChoicePages, TheAngleMarkKindPageWritesItsKindIntoTheMarks) {
    ZvDrawAngleTypeDialog page;
    page.OnInitDialog();
    ZmAngle* a = Angle(3);
    ASSERT_EQ(page.OnSelectionChanged(&selection), 1);
    EXPECT_EQ(page.Buttons().Checked(), 2511);
    page.Buttons().Button(2510)->click();
    EXPECT_EQ(a->Kind(), 2);
    // The choice has to reach the tool as well as the selected mark.
    EXPECT_EQ(dynamic_cast<ZcDrawAngleController*>(tool(61))->GetMarkKind(), 2);
    EXPECT_EQ(page.OnControllerChanged(tool(64)), 0);
}

// Size 120 checks button 1045. Button 1049 then writes 300 to two places, the size the point tools
// share through a static getter and the selected point.
TEST_F(ChoicePages, AWhitePointShowsItsSizeAndTheLargestButtonResizesIt) {
    ZvDrawPointDialog page;
    page.OnInitDialog();
    auto* p = new ZmWhitePoint;
    p->SetPoint(3000, 3000, 120);
    Add(p);
    ASSERT_EQ(page.OnSelectionChanged(&selection), 1);
    EXPECT_EQ(page.IconKind(), 2);
    EXPECT_EQ(page.Buttons().Checked(), 1045);
    page.Buttons().Button(1049)->click();
    EXPECT_EQ(ZcDrawBlackPointController::GetPointSize(), 300);
    EXPECT_EQ(p->GetSize(), 300);
    // A circle whose centre point is hidden among the points: no page.
    auto* circle = new ZmEllipse;
    circle->SetEllipse(0, 0, 1000, 1000);
    Add(circle);
    EXPECT_EQ(page.OnSelectionChanged(&selection), 0);
}

// With kinds 2 and 4 selected the page shows the later one, so 2513 is checked, and the tool takes
// kind 4 from the selection alone, before any click. A click then writes one kind to both marks,
// not just to the one shown.
TEST_F(ChoicePages, MarksOfKindsTwoAndFourShowTheLastAndGiveItToTheTool) {
    ZvDrawMuchMarkDialog page;
    page.OnInitDialog();
    ZmMark* first = Mark(2, 400);
    ZmMark* last = Mark(4, 400);
    ASSERT_EQ(page.OnSelectionChanged(&selection), 1);
    EXPECT_EQ(page.Buttons().Checked(), 2513);
    EXPECT_EQ(page.MarkTool()->GetMuchMarkKind(), 4);
    page.Buttons().Button(2508)->click();
    EXPECT_EQ(first->MarkKind(), 1);
    EXPECT_EQ(last->MarkKind(), 1);
}

TEST_F(ChoicePages, TheSideToolWritesItsUnitByTheSchoolType) {
    ZvDrawSideTypeDialog page;
    page.OnInitDialog();
    // The lookup by code gives the base type; the check after the cast stops the test before a
    // null tool is used.
    auto* side = dynamic_cast<ZcDrawSideController*>(tool(65));
    ASSERT_NE(side, nullptr);
    struct school_case {
        int school;
        bool with_unit;
        const char* label;
    } cases[] = {{3, false, "3"}, {2, true, "3cm"}};
    // The school type is set before the page is told of the tool, since that call is what brings
    // the unit setting up to date. For a length of 3000 the label is "3" under type 3 and "3cm"
    // under type 2.
    for (const school_case& c : cases) {
        SetCurrentSchoolType(c.school);
        ASSERT_EQ(page.OnControllerChanged(side), 1);
        EXPECT_EQ(page.WithUnit()->isChecked(), c.with_unit) << c.school;
        EXPECT_EQ(side->GetWithUnit(), c.with_unit ? 1 : 0);
        EXPECT_EQ(zc_side_label(3000, side->GetWithUnit()), c.label);
    }
}

// A step up from 12 has to leave the tool at 12; the lower limit is checked only as the spin box's
// minimum. Tool 44 is refused by the polygon page and accepted by the triangle page.
TEST_F(ChoicePages, ThePolygonPageStartsAtFiveAndStopsAtThreeAndTwelve) {
    ZvDrawRegularPolygonDialog page;
    page.OnInitDialog();
    auto* polygon = dynamic_cast<ZcDrawRegularPolygonController*>(tool(42));
    ASSERT_EQ(page.OnControllerChanged(polygon), 1);
    EXPECT_EQ(page.Edit()->text().toStdString(), "5");
    EXPECT_EQ(polygon->GetVertexCount(), 5);
    EXPECT_EQ(page.UpDown()->minimum(), 3);
    EXPECT_EQ(page.UpDown()->maximum(), 12);
    page.UpDown()->setValue(12);
    page.UpDown()->stepUp();
    EXPECT_EQ(polygon->GetVertexCount(), 12);
    EXPECT_EQ(page.OnControllerChanged(tool(44)), 0);
    ZvDrawRightAngledTriangleDialog triangle;
    triangle.OnInitDialog();
    auto* right = dynamic_cast<ZcDrawRightAngledTriangleController*>(tool(44));
    ASSERT_EQ(triangle.OnControllerChanged(right), 1);
    // The button has to set kind 2 in the tool itself, with no figure selected.
    triangle.Buttons().Button(2922)->click();  // 3:4:5
    EXPECT_EQ(right->GetKind(), 2);
}

// The circle's kind is set before the page sees the figure, because the symbol box is greyed
// according to it.
TEST_F(ChoicePages, ACircumscribedCircleGreysTheSymbol) {
    ZvDrawTangentDialog page;
    page.OnInitDialog();
    auto* t = new ZmTangent;
    t->SetCircleKind(ZmTangent::kCircumscribed);
    Add(t);
    ASSERT_EQ(page.OnSelectionChanged(&selection), 1);
    EXPECT_FALSE(page.Symbol()->isEnabled());
    page.Triangle()->click();
    // Compared with the box's own state after the click, so the test holds whether the triangle
    // was visible at the start or not.
    EXPECT_EQ(t->IsTriangleVisible(), page.Triangle()->isChecked() ? 1 : 0);
}

// Typed text is corrected in the field and the corrected number goes to the tool: an empty text
// and 0 become 1, 7 stays, 99 becomes 50.
TEST_F(ChoicePages, RatioTermsStayWithinOneToFifty) {
    ZvDrawEquinoctialPointDialog page;
    page.OnInitDialog();
    auto* divide = dynamic_cast<ZcBaseDividingPointController*>(tool(70));
    ASSERT_EQ(page.OnControllerChanged(divide), 1);
    EXPECT_EQ(page.OnControllerChanged(tool(67)), 0);
    // The page was just told of tool 67, which it refuses, so it is given the dividing tool again
    // before the typing starts.
    page.OnControllerChanged(divide);
    // The last row is the largest 32-bit int, which has to end at the upper limit like 99 does.
    struct row {
        const char* typed;
        const char* shown;
        int term;
    } rows[] = {{"", "1", 1}, {"0", "1", 1}, {"7", "7", 7}, {"99", "50", 50}, {"2147483647", "50", 50}};
    for (const row& r : rows) {
        page.Left()->setText(r.typed);
        EXPECT_EQ(page.Left()->text().toStdString(), r.shown) << r.typed;
        EXPECT_EQ(divide->GetLeftRatio(), r.term) << r.typed;
    }
    // The right term is set after the left one has been through its rows, and reaches the tool by
    // its own getter.
    page.Right()->setText("3");
    EXPECT_EQ(divide->GetRightRatio(), 3);
}

// The page reads the radius when it is told of the tool: 300 checks button 1049, the id that also
// stands for 300 on the point page. Button 1042 writes 38 back.
TEST_F(ChoicePages, TheSprayPageShowsItsRadiusAndSetsIt) {
    ZvDrawSpray page;
    page.OnInitDialog();
    auto* spray = dynamic_cast<ZcDrawSprayController*>(tool(ZcDrawSprayController::kCode));
    ASSERT_NE(spray, nullptr);
    EXPECT_EQ(page.OnControllerChanged(tool(67)), 0);
    ASSERT_EQ(page.OnControllerChanged(spray), 1);
    EXPECT_EQ(page.Buttons().Checked(), 1049);  // 300, the tool's start
    page.Buttons().Button(1042)->click();
    EXPECT_EQ(spray->SprayRadius(), 38u);
}
