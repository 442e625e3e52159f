// The circle, ellipse, arc and sector tools: the band and its radius
// caption, radius 0 on the press point, the fix-start circles, the tiny
// ellipses refused, the arc committed on its start point, back after the
// end edge, the elliptic arc's fix-start circle and the sector's radius.
#include "editors/tools/circle_controller.h"
#include "editors/figure/shapes/shapes_arc.h"
#include "editors/figure/shapes/shapes_ellipse.h"
#include "editors/tools/draw_captions.h"
#include "editors/tools/shape_tools_test_support.h"

namespace {

// The captions read 1000 units as one centimetre, so 2500 shows as 2.5cm. Angles come out in whole
// degrees.
TEST(DragCaptions, RadiusAndAngleTexts) {
    EXPECT_EQ(zc_radius_caption(0, 0, 0, 2500, {-2500, -2500, 2500, 2500}), "  r=2.5cm");
    EXPECT_EQ(zc_angle_caption({1000, 0}, {0, 0}, {0, 1000}), "90°");
    // The true angle is about 179.94 degrees, so the caption has to round to the nearest degree;
    // cutting the fraction off would show 179°.
    EXPECT_EQ(zc_angle_caption({1000, 0}, {0, 0}, {-1000, 1}), "180°");
    EXPECT_EQ(zc_angle_caption({0, 0}, {0, 0}, {0, 1000}), "0°");  // a ray of no length
}

class CircleTools : public ShapeTools {};

// The band is drawn in a way that a second identical drawing removes, so the traced ellipse is
// counted once after the drag and twice after the release.
TEST_F(CircleTools, ACircleIsDraggedFromItsCentreWithItsRadiusCaption) {
    auto* tool = Use<ZcDrawCircleController>(ZcDrawCircleController::kCommand);
    ASSERT_NE(tool, nullptr);
    // Choosing the tool already prepares and selects the figure to come, before any press.
    EXPECT_EQ(manager().GetSelection()->GetFirst(), tool->Pending());
    views().FireBeginDrag(1000, 1000, 0, &dc);
    views().FireDrag(1300, 1100, 0, &dc);
    EXPECT_EQ(tool->CurrentStep(), 2);
    // The radius is the larger of the differences 300 and 100, so the box runs 300 either way from
    // (1000, 1000).
    EXPECT_EQ(tool->Box(), (gdi_rect{700, 700, 1300, 1300}));
    EXPECT_EQ(Traced("ellipse 700,700 1300,1300 brush=null pen=2/"), 1);
    EXPECT_EQ(zc_radius_caption(1000, 1000, 1300, 1100, tool->Box()), "  r=0.3cm");
    views().FireEndDrag(1300, 1100, 0, &dc);
    EXPECT_EQ(Traced("ellipse 700,700 1300,1300 brush=null pen=2/"), 2);  // erased
    EXPECT_EQ(tool->CurrentStep(), 1);
    ASSERT_EQ(All<ZmEllipse>().size(), 1u);
    EXPECT_EQ(All<ZmEllipse>()[0]->RadiusX(), 300);
    EXPECT_EQ(All<ZmEllipse>()[0]->Center(), (gdi_point{1000, 1000}));
    EXPECT_EQ(db().SnapshotCount(), 1u);

    // A release on the press point still builds a circle, of radius 0; the ellipse tool refuses
    // the same drag.
    Drag({5000, 5000}, {5000, 5000});
    ASSERT_EQ(All<ZmEllipse>().size(), 2u);
    EXPECT_EQ(All<ZmEllipse>()[1]->RadiusX(), 0);

    // Fix-start: each click a circle about the last centre.
    tool->SetFixStart(1);
    // The click lies 400 and 100 from the last centre, (5000, 5000), so the larger difference
    // gives radius 400.
    Click({5400, 5100});
    ASSERT_EQ(All<ZmEllipse>().size(), 3u);
    EXPECT_EQ(All<ZmEllipse>()[2]->Center(), (gdi_point{5000, 5000}));
    EXPECT_EQ(All<ZmEllipse>()[2]->RadiusX(), 400);
}

TEST_F(CircleTools, TinyEllipsesAreRefused) {
    auto* tool = Use<ZcDrawEllipseController>(ZcDrawEllipseController::kCommand);
    ASSERT_NE(tool, nullptr);
    struct row {
        gdi_point release;
        bool builds;
    };
    // The second and third rows are about 2000 from the centre, so only the limit on a single axis
    // can refuse them; the third shows that the sign of the difference does not matter.
    const std::vector<row> rows = {
        {{1009, 1000}, false},  // 9 from the centre
        {{1001, 3000}, false},  // x + 1
        {{3000, 999}, false},   // y - 1
        {{1500, 1200}, true},
    };
    // One tool runs all the rows, so a refusal must also leave it ready for the next press.
    for (const row& r : rows) {
        const size_t before = Count();
        Drag({1000, 1000}, r.release);
        EXPECT_EQ(Count(), before + (r.builds ? 1 : 0)) << r.release.x << "," << r.release.y;
    }
    ASSERT_EQ(All<ZmEllipse>().size(), 1u);
    // Unlike the circle's, each radius follows its own axis: 500 in x and 200 in y.
    EXPECT_EQ(All<ZmEllipse>()[0]->RadiusX(), 500);
    EXPECT_EQ(All<ZmEllipse>()[0]->RadiusY(), 200);
}

TEST_F(CircleTools, AnArcCommitsOnItsThirdClickAndStepsBackEdgeByEdge) {
    auto* tool = Use<ZcDrawArcController>(ZcDrawArcController::kCommand);
    ASSERT_NE(tool, nullptr);
    // The drag fixes only the centre and the radius of 500; phase 2 then waits for the start edge
    // and phase 3 for the end edge.
    Drag({1000, 1000}, {1500, 1000});
    EXPECT_EQ(tool->Phase(), 2);
    EXPECT_EQ(tool->CurrentStep(), 3);
    EXPECT_EQ(tool->InProgress(), 1);
    Hover({1000, 500});
    Click({1000, 500});
    EXPECT_EQ(tool->Phase(), 3);
    // Back removes the end edge only.
    views().FireStepBack();
    EXPECT_EQ(tool->Phase(), 2);
    // Stepping back lowers the phase but leaves the old start point readable; the next click sets
    // it again.
    EXPECT_EQ(tool->StartPoint(), (gdi_point{1000, 500}));
    EXPECT_EQ(tool->RadiusPoint(), (gdi_point{1500, 1000}));
    EXPECT_EQ(tool->CurrentStep(), 3);
    Click({1000, 500});
    Click({1000, 500});  // the end on the start point still commits
    ASSERT_EQ(All<ZmArc>().size(), 1u);
    EXPECT_EQ(All<ZmArc>()[0]->RadiusX(), 500);
    EXPECT_EQ(tool->Phase(), 0);
    EXPECT_EQ(tool->InProgress(), 0);
    views().FireStepBack();  // nothing left to step back
    EXPECT_EQ(tool->Phase(), 0);
}

// The drag differs by 300 and 500, so the radius is 500, where the distance would give about 583.
// The corner is the centre plus that radius on both axes.
TEST_F(CircleTools, TheSectorsRadiusIsTheLargerCoordinateDifference) {
    auto* tool = Use<ZcDrawSectorController>(ZcDrawSectorController::kCommand);
    ASSERT_NE(tool, nullptr);
    Drag({1000, 1000}, {1300, 500});
    // Both edge clicks lie 1000 from the centre, yet the radius stays 500: they give only
    // directions.
    Click({2000, 1000});
    Click({1000, 0});
    const std::vector<ZmSector*> sectors = All<ZmSector>();
    ASSERT_EQ(sectors.size(), 1u);
    EXPECT_EQ(sectors[0]->Corner(), (gdi_point{1500, 1500}));
    EXPECT_EQ(sectors[0]->RadiusX(), 500);
    // Fix-start: a concentric sector of the click's radius.
    tool->SetFixStart(1);
    // One click makes the whole second sector, with no new edge clicks; its radius is the larger
    // of 0 and 800.
    Click({1000, 1800});
    ASSERT_EQ(All<ZmSector>().size(), 2u);
    EXPECT_EQ(All<ZmSector>()[1]->RadiusX(), 800);
}

// The failed commit keeps phase 3 and the operation in progress, whereas a committed arc returns
// to phase 0.
TEST_F(CircleTools, AnEllipticSectorOfNoSizeBuildsNothingAndWaits) {
    auto* tool = Use<ZcDrawEllipseSectorController>(ZcDrawEllipseSectorController::kCommand);
    ASSERT_NE(tool, nullptr);
    Drag({2000, 2000}, {2000, 2000});
    Click({3000, 2000});
    Click({2000, 1000});
    EXPECT_EQ(Count(), 0u);
    EXPECT_EQ(tool->Phase(), 3);
    EXPECT_EQ(tool->InProgress(), 1);
}

TEST_F(CircleTools, TheEllipticArcWithFixStartMakesACircularArc) {
    // A tool made while the default is on starts with the option.
    zc_draw_defaults::fix_start = 1;
    EXPECT_EQ(ZcDrawEllipseArcController().GetFixStart(), 1);
    // The default is shared by the tools made afterwards, so it is put back before the next one is
    // chosen.
    zc_draw_defaults::fix_start = 0;
    auto* tool = Use<ZcDrawEllipseArcController>(ZcDrawEllipseArcController::kCommand);
    ASSERT_NE(tool, nullptr);
    // The tool answers 0 to CanFixStart, yet the option set here still takes effect on the click
    // after the first arc.
    tool->SetFixStart(1);
    Drag({2000, 2000}, {3000, 2500});
    Click({3000, 2000});
    Click({2000, 1000});
    ASSERT_EQ(All<ZmArc>().size(), 1u);
    EXPECT_EQ(All<ZmArc>()[0]->RadiusX(), 1000);
    EXPECT_EQ(All<ZmArc>()[0]->RadiusY(), 500);
    // The click differs from the centre by 700 in x and 3000 in y, and the radius is 700: here the
    // x difference decides, not the larger one.
    Click({2700, 5000});
    ASSERT_EQ(All<ZmArc>().size(), 2u);
    EXPECT_EQ(All<ZmArc>()[1]->Center(), (gdi_point{2000, 2000}));
    EXPECT_EQ(All<ZmArc>()[1]->RadiusX(), 700);
    EXPECT_EQ(All<ZmArc>()[1]->RadiusY(), 700);
}

}  // namespace
