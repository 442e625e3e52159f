// The three-point tools: the circle through three points (with the
// bisectors level), the arc through the second click whatever the order,
// the triangle's centres with their labels and centre points, the
// in-circle, and three points on one line refused until a fourth click.
#include "editors/tools/three_controller.h"
#include "editors/figure/figure_base.h"
#include "editors/figure/shapes/shapes_arc.h"
#include "editors/figure/shapes/shapes_ellipse.h"
#include "editors/figure/shapes/shapes_tangent.h"
#include "editors/tools/shape_tools_test_support.h"

namespace {

TEST(ThreeCircle, TheCircleThroughThreePoints) {
    struct row {
        gdi_point a, b, c;
        bool valid;
        gdi_point centre;
    };
    // The third row has p0 and p2 level as well, with a sloping bisector for p0p1: m1 = -1 and b1
    // = 0, so the centre falls on the origin. This shows that validity is told by the flag, not by
    // a centre other than (0,0).
    const std::vector<row> rows = {
        {{0, 0}, {2000, 0}, {0, 2000}, true, {1000, 1000}},  // p0, p1 level
        {{0, 0}, {0, 2000}, {2000, 0}, true, {1000, 1000}},  // p0, p2 level
        {{1000, 0}, {0, 1000}, {-1000, 0}, true, {0, 0}},
        {{0, 0}, {1000, 1000}, {2000, 2000}, false, {}},   // one line
        {{500, 500}, {500, 500}, {3000, 100}, false, {}},  // two equal
    };
    for (const row& r : rows) {
        const zc_three_circle c = zc_circle_through_points(r.a, r.b, r.c);
        EXPECT_EQ(c.valid, r.valid) << r.a.x << "," << r.b.x << "," << r.c.x;
        if (r.valid) EXPECT_EQ(c.centre, r.centre);
    }
}

TEST(ThreeCircle, TheInCircleOfATriangle) {
    // A right triangle with sides 3000, 4000 and 5000: the inradius is (3000 + 4000 - 5000) / 2 =
    // 1000, and with the right angle at the origin the incentre lies 1000 from both axes.
    const gdi_point p[3] = {{0, 0}, {3000, 0}, {0, 4000}};
    gdi_point in{};
    int32_t r = 0;
    ASSERT_TRUE(zc_incircle(p, in, r));
    EXPECT_EQ(in, (gdi_point{1000, 1000}));
    EXPECT_EQ(r, 1000);
    // The level line is refused by the circle test at the start, before any bisector is taken.
    const gdi_point line[3] = {{0, 0}, {1000, 0}, {3000, 0}};
    EXPECT_FALSE(zc_incircle(line, in, r));
}

class ThreeTools : public ShapeTools {};

TEST_F(ThreeTools, TheThreePointArcPassesThroughTheSecondClickInEitherOrder) {
    auto* tool = Use<ZcDrawThreeArcController>(ZcDrawThreeArcController::kCommand);
    ASSERT_NE(tool, nullptr);
    // All three lie 2000 from (1000,1000): to its right, below it and to its left. The two outer
    // clicks are opposite each other, so only the middle one decides which half is drawn.
    const std::vector<gdi_point> clicks = {{3000, 1000}, {1000, 3000}, {-1000, 1000}};
    for (int order = 0; order < 2; ++order) {
        for (int i = 0; i < 3; ++i) {
            // The second round clicks the same points backwards, with the tool still active from
            // the first.
            Click(order == 0 ? clicks[i] : clicks[2 - i]);
            if (i < 2) EXPECT_EQ(tool->CurrentStep(), i + 2);
        }
        EXPECT_EQ(tool->CurrentStep(), 1);
        EXPECT_EQ(tool->InProgress(), 0);
    }
    const std::vector<ZmArc*> arcs = All<ZmArc>();
    ASSERT_EQ(arcs.size(), 2u);
    for (ZmArc* a : arcs) {
        EXPECT_EQ(a->Center(), (gdi_point{1000, 1000}));
        EXPECT_EQ(a->RadiusX(), 2000);
        // From the start counter-clockwise on the screen to the end: through
        // the point straight below the centre (y down).
        const gdi_point s = a->StartPoint(), e = a->EndPoint();
        const double from = ZpMath::AngleDegrees(0, 0, s.x, s.y), to = ZpMath::AngleDegrees(0, 0, e.x, e.y);
        EXPECT_TRUE(ZpThreeD::IsAngleInRange(from, to, 270.0)) << from << " " << to;
    }
    // Clicked forwards, the ends are swapped; clicked backwards, they are kept. Both arcs
    // therefore start at the left point and end at the right one.
    EXPECT_EQ(arcs[0]->StartPoint(), arcs[1]->StartPoint());
    EXPECT_EQ(arcs[0]->EndPoint(), arcs[1]->EndPoint());
}

TEST_F(ThreeTools, ThreePointsOnALineWaitForAnotherThird) {
    auto* tool = Use<ZcDrawThreeCircleController>(ZcDrawThreeCircleController::kCommand);
    ASSERT_NE(tool, nullptr);
    Click({1000, 1000});
    Click({2000, 2000});
    // On the line of the first two, so TakeThird puts the count back to 2 and the construction
    // stays in progress.
    Click({3000, 3000});
    EXPECT_EQ(Count(), 0u);
    EXPECT_EQ(tool->Count(), 2);
    EXPECT_EQ(tool->InProgress(), 1);
    // The right angle is at this click, so the centre is the middle of the other two points,
    // (1500,1500). No side is level between the first point and the others, which takes the
    // general branch of the bisector code.
    Click({1000, 2000});  // the same two with a third off their line
    ASSERT_EQ(All<ZmEllipse>().size(), 1u);
    EXPECT_EQ(All<ZmEllipse>()[0]->Center(), (gdi_point{1500, 1500}));
    EXPECT_EQ(tool->Count(), 0);
    // The refused click left no snapshot of its own.
    EXPECT_EQ(db().SnapshotCount(), 1u);
}

TEST_F(ThreeTools, BackRemovesTheLastCrossAndEndsTheConstructionAtTheFirst) {
    // The sector tool declares three steps, so the step number can be followed down as well as up.
    auto* tool = Use<ZcDrawThreeSectorController>(ZcDrawThreeSectorController::kCommand);
    ASSERT_NE(tool, nullptr);
    // With no point collected, StepBack returns at once.
    views().FireStepBack();
    EXPECT_EQ(tool->Count(), 0);
    Click({1000, 1000});
    Click({2000, 1000});
    EXPECT_EQ(tool->CurrentStep(), 3);
    views().FireStepBack();
    EXPECT_EQ(tool->Count(), 1);
    EXPECT_EQ(tool->CurrentStep(), 2);
    EXPECT_EQ(tool->InProgress(), 1);
    views().FireStepBack();
    EXPECT_EQ(tool->Count(), 0);
    EXPECT_EQ(tool->CurrentStep(), 1);
    EXPECT_EQ(tool->InProgress(), 0);
    // Every cross was drawn as two dotted strokes, and each is gone again.
    EXPECT_EQ(Traced("pen=2/"), 4);
}

TEST_F(ThreeTools, TheTriangleCentresCarryTheirLabelsAndCentrePoints) {
    struct kind_case {
        int code;
        const char* label;
        int centre_point;
        int centroid;
    };
    const std::vector<kind_case> cases = {{39, "G", 0, 1}, {40, "I", 1, 0}, {41, "O", 1, 0}};
    for (const kind_case& c : cases) {
        // The codes 39 to 41 run in the same order as kCommands, so code - 39 is the kind.
        const uint32_t command = ZcDrawTriangleController::kCommands[c.code - 39];
        ASSERT_NE(Use<ZcDrawTriangleController>(command), nullptr);
        Click({0, 0});
        Click({3000, 0});
        Click({0, 4000});
        manager().SetNeutral();
    }
    const std::vector<ZmTangent*> made = All<ZmTangent>();
    ASSERT_EQ(made.size(), 3u);
    // Pairs figures with cases by index, which relies on All returning them in the order they were
    // built.
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i]->CenterLabel(), cases[i].label);
        // The qualified name calls the ZmBaseEllipse version even if a derived class overrides it.
        EXPECT_EQ(made[i]->ZmBaseEllipse::HasCenterPoint(), cases[i].centre_point);
        EXPECT_EQ(made[i]->IsCentroidVisible(), cases[i].centroid);
        EXPECT_EQ(made[i]->CircleKind(), ZmTangent::kNoCircle);
    }
    EXPECT_EQ(made[1]->Center(), (gdi_point{1000, 1000}));  // the incentre
    // The circumcentre of a right triangle is the middle of its longest side, here from (3000,0)
    // to (0,4000).
    EXPECT_EQ(made[2]->Center(), (gdi_point{1500, 2000}));  // the circumcentre
}

TEST_F(ThreeTools, TheInCircleToolBuildsTheInscribedCircle) {
    // Set before the tool starts, because Prepare reads it on activation and OnClick reads it
    // again at the third click. It is static and shared by the tools of this base, hence the
    // return to 0 after the last click.
    ZcTangentController::show_triangle_default = 1;
    auto* tool = Use<ZcDrawInCircleController>(ZcDrawInCircleController::kCommand);
    ASSERT_NE(tool, nullptr);
    Click({0, 0});
    Click({3000, 0});
    // Refused by zc_incircle on the candidate points, so the first two stay and the next click is
    // again a third.
    Click({6000, 0});  // on the line of the first two: nothing
    EXPECT_EQ(Count(), 0u);
    Click({0, 4000});
    ZcTangentController::show_triangle_default = 0;
    const std::vector<ZmTangent*> made = All<ZmTangent>();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->Center(), (gdi_point{1000, 1000}));
    EXPECT_EQ(made[0]->RadiusX(), 1000);
    EXPECT_EQ(made[0]->CircleKind(), ZmTangent::kInscribed);
    EXPECT_EQ(made[0]->IsTriangleVisible(), 1);
    // The construction is over although the tool is still active, with the next figure already
    // prepared.
    EXPECT_EQ(tool->InProgress(), 0);
}

}  // namespace
