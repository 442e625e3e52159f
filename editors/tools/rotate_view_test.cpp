// 自由回転 and vertex editing on the drawing view offscreen with the
// selection handles: the tool turns the handles into rotation handles and
// takes its undo step at once, a corner dragged with Shift turns the figure
// in 45° steps; the vertex tools hide the handles and hand their squares
// over.
#include <cmath>

#include "editors/figure/shapes/shapes_polygon.h"
#include "editors/figureui/tracker_manager.h"
#include "editors/tools/figure_view_test_support.h"
#include "editors/tools/transform_tools.h"
#include "editors/tools/vertex_tools.h"

namespace {

class RotateView : public FigureViewTools {
  protected:
    void SetUp() override {
        FigureViewTools::SetUp();
        views().AttachTrackerManager();
    }
    void TearDown() override {
        views().DetachTrackerManager();
        FigureViewTools::TearDown();
    }
    static ZvTrackerManager& trackers() { return *views().GetTrackerManager(); }
    ZmPolygon* Selected() {
        auto* p = new ZmPolygon;
        p->SetVertices({{3000, 3000}, {9000, 3000}, {9000, 6000}, {3000, 6000}});
        p->Update();
        db().AddObject(p, 0);
        tools().GetSelection()->SelectOnly(p);
        QApplication::processEvents();
        return p;
    }
    // The angle of the polygon's first edge, counter-clockwise on the page.
    static double EdgeAngle(ZmPolygon* p) {
        std::vector<gdi_point> v;
        p->GetWorldVertices(v);
        return std::atan2(-(double(v[1].y) - v[0].y), double(v[1].x) - v[0].x) * 180.0 / M_PI;
    }
};

TEST_F(RotateView, FreeRotationTurnsTheHandlesAndShiftTurnsIn45DegreeSteps) {
    ZmPolygon* p = Selected();
    ASSERT_EQ(trackers().Trackers().size(), 1u);
    tools().OnCommand(ZcRotateController::kCommand);
    auto* tool = dynamic_cast<ZcRotateController*>(current());
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(trackers().IsRotationMode());
    // The step is taken when the tool is chosen.
    EXPECT_EQ(db().SnapshotCount(), 1u);
    ZcCmdUI ui;
    tools().OnUpdateCmdUI(ZcRotateController::kCommand, &ui);
    EXPECT_EQ(ui.check, 1);

    // The top-right corner's handle, dragged round the centre with Shift.
    QApplication::processEvents();
    ZvTracker* t = trackers().Trackers()[0];
    const gdi_rect corner = t->HandleRects()[1];
    const QPoint from = view->ToDevice({(corner.left + corner.right) / 2, (corner.top + corner.bottom) / 2});
    const QPoint centre = view->ToDevice({6000, 4500});
    const QPoint to = centre + QPoint(-(from.y() - centre.y()) / 2, (from.x() - centre.x()));
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, from);
    // Shift held, as the view hands the key on (virtual key 16).
    views().FireKeyDown(16, 1, 0, nullptr);
    ASSERT_TRUE(trackers().Trackers()[0]->IsConstrained());
    for (int i = 1; i <= 5; ++i)
        QTest::mouseMove(view->viewport(), from + (to - from) * i / 5);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, to);
    views().FireKeyUp(16, 1, 0, nullptr);
    const double a = EdgeAngle(p);
    EXPECT_GT(std::abs(a), 1.0) << "turned";
    EXPECT_NEAR(std::remainder(a, 45.0), 0.0, 0.5) << a;

    // Back to the selection tool: plain handles again.
    tools().OnCommand(ZcRotateController::kCommand);
    EXPECT_FALSE(trackers().IsRotationMode());
}

TEST_F(RotateView, TheVertexToolsHideTheHandlesAndHandTheirSquaresOver) {
    Selected();
    tools().OnCommand(32850);
    auto* edit = dynamic_cast<ZcEditVertex*>(current());
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(trackers().IsHidden());
    tools().OnCommand(32852);
    auto* add = dynamic_cast<ZcAddVertex*>(current());
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(add->Shown());
    EXPECT_TRUE(trackers().IsHidden());
    tools().SetNeutral();
    EXPECT_FALSE(add->Shown());
    EXPECT_FALSE(trackers().IsHidden());
}

}  // namespace
