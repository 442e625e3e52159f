// The polygon tools: the parallelogram's fourth vertex, the regular
// polygon's vertices, the right-angled triangle's kinds, Shift on a
// pentagon, a rectangle dragged up and left, the square's side, and a
// polygon double-clicked too early.
#include <cmath>

#include "editors/figure/shapes/shapes_polygon.h"
#include "editors/tools/polygon_controller.h"
#include "editors/tools/shape_tools_test_support.h"

namespace {

using points = std::vector<gdi_point>;

points world(ZmPolygon* p) {
    points out;
    p->GetWorldVertices(out);
    return out;
}

TEST(PolygonGeometry, RegularPolygonsAndRightTriangles) {
    EXPECT_EQ(zc_regular_polygon({0, 0}, {1000, 0}, 4),
              (points{{0, 1000}, {-1000, 0}, {0, -1000}, {1000, 0}}));
    EXPECT_EQ(zc_regular_polygon({0, 0}, {1000, 0}, 5),
              (points{{309, 951}, {-809, 587}, {-809, -587}, {309, -951}, {999, 0}}));
    struct row {
        int kind;
        gdi_point c;
    };
    const std::vector<row> rows = {{0, {0, -400}}, {1, {0, -230}}, {2, {0, -300}}, {3, {0, -166}}};
    for (const row& r : rows)
        EXPECT_EQ(zc_right_triangle({0, 0}, {400, 0}, r.kind), (points{{0, 0}, {400, 0}, r.c})) << r.kind;
    EXPECT_TRUE(zc_right_triangle({5, 5}, {5, 5}, 0).empty());
}

class PolygonTools : public ShapeTools {};

TEST_F(PolygonTools, TheParallelogramsFourthVertexFollowsThePointer) {
    auto* tool = Use<ZcDrawParallelogramController>(ZcDrawParallelogramController::kCommand);
    ASSERT_NE(tool, nullptr);
    Drag({0, 0}, {1000, 0});
    EXPECT_EQ(tool->CurrentStep(), 3);
    EXPECT_EQ(tool->InProgress(), 1);
    Hover({200, 400});
    Click({300, 500});
    ASSERT_EQ(All<ZmPolygon>().size(), 1u);
    EXPECT_EQ(world(All<ZmPolygon>()[0]), (points{{0, 0}, {1000, 0}, {1300, 500}, {300, 500}}));
    EXPECT_EQ(tool->CurrentStep(), 1);
    EXPECT_EQ(tool->InProgress(), 0);
}

TEST_F(PolygonTools, RegularPolygonsTrianglesAndShift) {
    auto* regular = Use<ZcDrawRegularPolygonController>(ZcDrawRegularPolygonController::kCommand);
    ASSERT_NE(regular, nullptr);
    regular->SetVertexCount(4);
    Drag({0, 0}, {1000, 0});
    ASSERT_EQ(All<ZmPolygon>().size(), 1u);
    EXPECT_EQ(world(All<ZmPolygon>()[0]), (points{{0, 1000}, {-1000, 0}, {0, -1000}, {1000, 0}}));
    // Shift on a pentagon: the vertex direction in steps of 18 degrees.
    regular->SetVertexCount(5);
    Drag({0, 0}, {1000, 200}, ZV_MK_SHIFT);
    const points five = world(All<ZmPolygon>()[1]);
    ASSERT_EQ(five.size(), 5u);
    const double degrees = ZpMath::AngleDegrees(0, 0, five.back().x, five.back().y);
    const double steps = degrees / 18.0;
    EXPECT_NEAR(steps, std::round(steps), 0.01) << degrees;

    auto* triangle = Use<ZcDrawRightAngledTriangleController>(ZcDrawRightAngledTriangleController::kCommand);
    ASSERT_NE(triangle, nullptr);
    triangle->SetKind(2);
    Drag({0, 0}, {400, 0});
    ASSERT_EQ(All<ZmPolygon>().size(), 3u);
    EXPECT_EQ(world(All<ZmPolygon>()[2]), (points{{0, 0}, {400, 0}, {0, -300}}));
}

TEST_F(PolygonTools, ARectangleKeepsTheOrderItWasDraggedIn) {
    auto* tool = Use<ZcDrawRectangleController>(ZcDrawRectangleController::kCommand);
    ASSERT_NE(tool, nullptr);
    Drag({3000, 2000}, {1000, 500});
    ASSERT_EQ(All<ZmPolygon>().size(), 1u);
    EXPECT_EQ(world(All<ZmPolygon>()[0]), (points{{3000, 2000}, {1000, 2000}, {1000, 500}, {3000, 500}}));
    tool->SetFixStart(1);
    Click({4000, 4000});
    ASSERT_EQ(All<ZmPolygon>().size(), 2u);
    EXPECT_EQ(world(All<ZmPolygon>()[1]), (points{{3000, 2000}, {4000, 2000}, {4000, 4000}, {3000, 4000}}));
}

TEST_F(PolygonTools, TheSquareFollowsTheLongerMoveAndRepeatsItsSide) {
    auto* tool = Use<ZcDrawSquareController>(ZcDrawSquareController::kCommand);
    ASSERT_NE(tool, nullptr);
    Drag({1000, 1000}, {1600, 800});  // up and right, |dx| > |dy|: c = dx
    EXPECT_EQ(world(All<ZmPolygon>()[0]), (points{{1000, 1000}, {1600, 1000}, {1600, 1600}, {1000, 1600}}));
    EXPECT_EQ(tool->Side(), 600);
    Drag({0, 0}, {-300, 300});  // |dx| = |dy|: c = dy
    EXPECT_EQ(world(All<ZmPolygon>()[1]), (points{{0, 0}, {300, 0}, {300, 300}, {0, 300}}));
    tool->SetFixLength(1);
    Click({5000, 5000});  // the last side with its lower right corner at the click
    EXPECT_EQ(world(All<ZmPolygon>()[2]), (points{{4700, 4700}, {5000, 4700}, {5000, 5000}, {4700, 5000}}));
}

TEST_F(PolygonTools, APolygonNeedsThreeVerticesAndStepsBack) {
    auto* tool = Use<ZcDrawPolygonController>(ZcDrawPolygonController::kCommand);
    ASSERT_NE(tool, nullptr);
    Click({0, 0});
    Click({1000, 0});
    views().FireLButtonDblClk(1000, 0, 0, &dc);
    EXPECT_EQ(Count(), 0u);
    EXPECT_EQ(tool->Vertices().size(), 2u);
    Click({1000, 900}, ZV_MK_SHIFT);  // snapped straight down from (1000, 0)
    EXPECT_EQ(tool->Vertices().back(), (gdi_point{1000, 900}));
    views().FireLButtonDblClk(1000, 900, 0, &dc);
    ASSERT_EQ(All<ZmPolygon>().size(), 1u);
    EXPECT_EQ(world(All<ZmPolygon>()[0]).size(), 3u);
    EXPECT_EQ(tool->InProgress(), 0);
    Click({0, 0});
    EXPECT_EQ(tool->CurrentStep(), 2);
    views().FireStepBack();
    EXPECT_EQ(tool->CurrentStep(), 1);
    EXPECT_EQ(tool->InProgress(), 0);
}

}  // namespace
