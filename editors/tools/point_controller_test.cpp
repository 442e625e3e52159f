// The point tools: internal and external division (truncation, the bad
// ratio, terms too large for 32 bits, a part of one point), the shared point
// size and its reset, and the centre-point switch without an undo step.
#include "editors/tools/point_controller.h"
#include "editors/figure/shapes/shapes_ellipse.h"
#include "editors/figure/shapes/shapes_line.h"
#include "editors/figure/shapes/shapes_point.h"
#include "editors/tools/shape_tools_test_support.h"

namespace {

// A figure whose part is a single point.
class PointTools : public ShapeTools {
  protected:
    void AddLine(gdi_point a, gdi_point b) {
        auto* line =
            dynamic_cast<ZmLine*>(ZmModelManager::GetInstance()->GetFactory()->CreateFigure(ZmLine::kTypeId));
        line->SetLine(a.x, a.y, b.x, b.y);
        db().AddObject(line, 0);
    }
};

TEST_F(PointTools, DivisionPointsOfAClickedSegment) {
    struct row {
        uint32_t command;
        int m, n;
        gdi_point b;
        bool builds;
        gdi_point want;
    };
    const std::vector<row> rows = {
        {ZcDrawDividingPointController::kCommand, 1, 2, {300, 0}, true, {100, 0}},
        {ZcDrawDividingPointController::kCommand, 2, 1, {300, 0}, true, {200, 0}},
        {ZcDrawDividingPointController::kCommand, 1, 2, {100, 0}, true, {33, 0}},
        {ZcDrawExternDividingPointController::kCommand, 2, 1, {100, 0}, true, {200, 0}},
        {ZcDrawExternDividingPointController::kCommand, 1, 2, {100, 0}, true, {-100, 0}},
        {ZcDrawExternDividingPointController::kCommand, 1, 1, {100, 0}, false, {}},
        // Terms beyond 32 bits in their products.
        {ZcDrawDividingPointController::kCommand, 2000000000, 2000000000, {3000, 0}, true, {1500, 0}},
    };
    for (const row& r : rows) {
        db().DeleteAll();
        AddLine({0, 0}, r.b);
        auto* tool = Use<ZcBaseDividingPointController>(r.command);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->Phase(), 1);
        tool->SetLeftRatio(r.m);
        tool->SetRightRatio(r.n);
        Click({r.b.x / 2, 0});
        const std::vector<ZmBlackPoint*> made = All<ZmBlackPoint>();
        ASSERT_EQ(made.size(), r.builds ? 1u : 0u) << r.m << ":" << r.n;
        if (r.builds) EXPECT_EQ(made[0]->Position(), r.want) << r.m << ":" << r.n;
        manager().SetNeutral();
    }
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{kZcMsgBadRatio}));
}

TEST_F(PointTools, APartOfOnePointIsNoSegmentToDivide) {
    auto* lone = new one_point_figure;
    lone->SetPoints({{1000, 1000}, {2000, 1000}, {2000, 2000}});
    db().AddObject(lone, 0);
    Use<ZcDrawDividingPointController>(ZcDrawDividingPointController::kCommand);
    Click({1500, 1000});
    EXPECT_TRUE(All<ZmBlackPoint>().empty());
}

TEST_F(PointTools, ThePointSizeIsSharedAndResetByTheFirstTool) {
    auto* black = Use<ZcDrawBlackPointController>(ZcDrawBlackPointController::kCommand);
    ASSERT_NE(black, nullptr);
    EXPECT_EQ(zc_point_defaults::size, 80);
    ZcDrawBlackPointController::SetPointSize(300);
    Click({5000, 5000});
    ASSERT_EQ(All<ZmBlackPoint>().size(), 1u);
    EXPECT_EQ(All<ZmBlackPoint>()[0]->BoundingRect(), (gdi_rect{4700, 4700, 5300, 5300}));
    EXPECT_EQ(db().SnapshotCount(), 1u);
    // Choosing a point tool again keeps the page's size; a new tool object
    // resets it.
    manager().SetNeutral();
    auto* white = Use<ZcDrawWhitePointController>(ZcDrawWhitePointController::kCommand);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->PointKind(), 2);
    EXPECT_EQ(zc_point_defaults::size, 300);
    {
        ZcDrawDividingPointController made;
        EXPECT_EQ(zc_point_defaults::size, 80);
    }
    Click({1000, 1000});
    auto* cross = Use<ZcDrawXPointController>(ZcDrawXPointController::kCommand);
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->PointKind(), 3);
    Click({2000, 1000});
    EXPECT_EQ(All<ZmWhitePoint>().size(), 1u);
    EXPECT_EQ(All<ZmXPoint>().size(), 1u);
}

TEST_F(PointTools, TheCentrePointIsSwitchedOnWithoutAnUndoStep) {
    auto* circle = dynamic_cast<ZmEllipse*>(
        ZmModelManager::GetInstance()->GetFactory()->CreateFigure(ZmEllipse::kTypeId));
    circle->SetEllipse(3000, 3000, 4000, 4000);
    db().AddObject(circle, 0);
    AddLine({0, 8000}, {2000, 8000});
    Use<ZcDrawCenterPointController>(ZcDrawCenterPointController::kCommand);
    EXPECT_EQ(manager().GetSelection()->GetCount(), 0);
    Click({1000, 8000});  // a line is not round
    EXPECT_EQ(circle->HasCenterPoint(), 0);
    Click({4000, 3000});
    EXPECT_EQ(circle->HasCenterPoint(), 1);
    EXPECT_EQ(db().SnapshotCount(), 0u);
}

}  // namespace
