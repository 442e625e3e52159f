// The constructed lines: the end's projection for the parallel, the
// perpendicular and the bisector (one table), a parallel drawn through the
// view; the broken line with Shift and back; the diagonal of a
// quadrilateral; the diameter and radius of a circle and the message for a
// scaled one.
#include "editors/tools/construction_controller.h"
#include "editors/figure/figure_group.h"
#include "editors/figure/shapes/shapes_ellipse.h"
#include "editors/figure/shapes/shapes_line.h"
#include "editors/figure/shapes/shapes_polygon.h"
#include "editors/figure/shapes/shapes_polyline.h"
#include "editors/tools/chart_line_controller.h"
#include "editors/tools/shape_tools_test_support.h"

namespace {

using points = std::vector<gdi_point>;

// The want column follows from the slope of the constructed line: up to 1 in size the pointer
// keeps x and y is computed, above 1 it keeps y. For the first row the slope is 500/1000, so x 400
// gives y 200. In the third row the perpendicular has slope -2, so y 600 is kept and x becomes
// -300.
TEST(Construction, TheEndMovesOntoTheConstructedLineTheShorterWay) {
    using k = zc_construction;
    struct row {
        k kind;
        gdi_point a, b, s, p, want;
    };
    const std::vector<row> rows = {
        {k::parallel, {0, 0}, {1000, 500}, {0, 0}, {400, 600}, {400, 200}},  // |k| < 1 keeps x
        {k::parallel, {0, 0}, {500, 1000}, {0, 0}, {400, 600}, {300, 600}},  // |k| > 1 keeps y
        {k::perpendicular, {0, 0}, {1000, 500}, {0, 0}, {400, 600}, {-300, 600}},
        {k::parallel, {0, 0}, {1000, 1000}, {0, 500}, {300, 900}, {300, 800}},    // the tie keeps x
        {k::perpendicular, {0, 0}, {2000, 0}, {500, 0}, {900, 700}, {500, 700}},  // level reference
        {k::parallel, {0, 0}, {2000, 0}, {500, 100}, {900, 700}, {900, 100}},
        {k::parallel, {0, 0}, {0, 2000}, {500, 100}, {900, 700}, {500, 700}},  // upright reference
        {k::bisector, {0, 0}, {1001, 0}, {500, 0}, {800, 700}, {500, 700}},
        {k::bisector, {0, 0}, {0, 1000}, {0, 500}, {800, 700}, {800, 500}},
    };
    // The pointer position is added to a failure because the rows carry no names.
    for (const row& r : rows)
        EXPECT_EQ(zc_project_construction(r.kind, r.a, r.b, r.s, r.p), r.want) << r.p.x << "," << r.p.y;
}

class ConstructionTools : public ShapeTools {
  protected:
    // The line gets its coordinates before it enters the database, so the tools never meet it
    // without a shape. The returned pointer stays usable for comparison with what a tool picks.
    ZmLine* AddLine(gdi_point a, gdi_point b) {
        auto* line =
            dynamic_cast<ZmLine*>(ZmModelManager::GetInstance()->GetFactory()->CreateFigure(ZmLine::kTypeId));
        line->SetLine(a.x, a.y, b.x, b.y);
        db().AddObject(line, 0);
        return line;
    }
    // End() answers relative to the line's origin, so the origin is added to both ends to compare
    // them with clicked paper coordinates.
    static std::pair<gdi_point, gdi_point> Ends(ZmLine* l) {
        const gdi_point o = l->Origin();
        return {{l->End(0).x + o.x, l->End(0).y + o.y}, {l->End(1).x + o.x, l->End(1).y + o.y}};
    }
};

TEST_F(ConstructionTools, AParallelThroughAClickedStart) {
    ZmLine* reference = AddLine({1000, 1000}, {3000, 2000});
    auto* tool = Use<ZcDrawParallelLineController>(ZcDrawParallelLineController::kCommand);
    ASSERT_NE(tool, nullptr);
    // A click that hits no line must not advance the tool: the phase stays 1 and the next click
    // can still choose the reference.
    Click({9000, 9000});  // empty paper
    EXPECT_EQ(tool->Phase(), 1);
    // This point is the middle of the reference, which runs from (1000, 1000) with slope 1/2.
    Click({2000, 1500});
    EXPECT_EQ(tool->Phase(), 2);
    EXPECT_EQ(tool->Reference(), reference);
    EXPECT_EQ(tool->InProgress(), 1);
    Click({1000, 3000});
    // The pointer is 400 to the right of the start, so slope 1/2 puts the end 200 below it, at y
    // 3200. The pointer's own y of 3600 is dropped.
    Hover({1400, 3600});
    EXPECT_EQ(tool->End(), (gdi_point{1400, 3200}));
    Click({1400, 3600});
    const std::vector<ZmLine*> lines = All<ZmLine>();
    ASSERT_EQ(lines.size(), 2u);
    // Index 1 is the new line, since the reference was added to the drawing first.
    EXPECT_EQ(Ends(lines[1]), (std::pair<gdi_point, gdi_point>{{1000, 3000}, {1400, 3200}}));
    // After the line is made the tool has let go of the reference and stands at its first step,
    // ready for another construction.
    EXPECT_EQ(tool->Reference(), nullptr);
    EXPECT_EQ(tool->CurrentStep(), 1);
}

// The picked reference is the inner line and not the group around it, so the highlight sits on a
// child. Releasing it has to reach that child directly.
TEST_F(ConstructionTools, AReferenceInsideAGroupLosesItsHighlightWhenTheToolLetsGo) {
    ZmLine* inner = AddLine({1000, 1000}, {3000, 1000});
    ZmLine* other = AddLine({1000, 4000}, {3000, 4000});
    auto* group = new ZmGroup;
    group->Add(inner);
    group->Add(other);
    db().GroupObjects(group);
    auto* tool = Use<ZcDrawParallelLineController>(ZcDrawParallelLineController::kCommand);
    ASSERT_NE(tool, nullptr);
    Click({2000, 1000});
    ASSERT_EQ(tool->Reference(), inner);
    EXPECT_EQ(inner->GetHighlight(), 1);
    views().FireStepBack();
    EXPECT_EQ(tool->Reference(), nullptr);
    EXPECT_EQ(inner->GetHighlight(), 0);
}

// One click on the reference both chooses it and fixes the start, so the second click already
// completes the line. The middle of 0 and 1001 is 500.5, which becomes 500. The reference is
// level, so the bisector is upright: x stays 500 and the click supplies y 2500.
TEST_F(ConstructionTools, TheBisectorStartsAtTheMidpoint) {
    AddLine({0, 1000}, {1001, 1000});
    auto* tool = Use<ZcDrawPerpendBisectorController>(ZcDrawPerpendBisectorController::kCommand);
    ASSERT_NE(tool, nullptr);
    Click({500, 1000});
    EXPECT_EQ(tool->Start(), (gdi_point{500, 1000}));
    Click({900, 2500});
    ASSERT_EQ(All<ZmLine>().size(), 2u);
    EXPECT_EQ(Ends(All<ZmLine>()[1]), (std::pair<gdi_point, gdi_point>{{500, 1000}, {500, 2500}}));
}

// The Shift click lies 1000 across and 100 down from the first point, nearest to the level
// direction. The segment keeps its length of about 1004.99, cut to 1004, so the point lands at
// (2004, 1000). The third click has no Shift and is taken as it is.
TEST_F(ConstructionTools, ABrokenLineSnapsWithShiftAndStepsBack) {
    auto* tool = Use<ZcDrawChartLineController>(ZcDrawChartLineController::kCommand);
    ASSERT_NE(tool, nullptr);
    Click({1000, 1000});
    Click({2000, 1100}, ZV_MK_SHIFT);
    Click({2000, 3000});
    EXPECT_EQ(tool->Points(), (points{{1000, 1000}, {2004, 1000}, {2000, 3000}}));
    // Stepping back removes the latest point but leaves the broken line in progress at step 2.
    views().FireStepBack();
    EXPECT_EQ(tool->Points().size(), 2u);
    EXPECT_EQ(tool->CurrentStep(), 2);
    // The double click falls on the last point that remains, and the finished polyline must not
    // hold that vertex twice.
    views().FireLButtonDblClk(2004, 1000, 0, &dc);
    const std::vector<ZmPolyline*> made = All<ZmPolyline>();
    ASSERT_EQ(made.size(), 1u);
    points world;
    made[0]->GetWorldVertices(world);
    EXPECT_EQ(world, (points{{1000, 1000}, {2004, 1000}}));
    EXPECT_EQ(tool->CurrentStep(), 1);
    // With a single point placed, stepping back abandons the line altogether instead of leaving an
    // empty one in progress.
    Click({0, 0});
    views().FireStepBack();
    EXPECT_EQ(tool->CurrentStep(), 1);
    EXPECT_EQ(tool->InProgress(), 0);
}

// A corner is named by clicking the two sides that meet in it, in either order. AB and DA share A,
// then BC and CD share C, so the diagonal runs from (1000, 1000) to (4000, 3000).
TEST_F(ConstructionTools, TheDiagonalJoinsTwoCornersGivenByTheirSides) {
    auto* quad = dynamic_cast<ZmPolygon*>(
        ZmModelManager::GetInstance()->GetFactory()->CreateFigure(ZmPolygon::kTypeId));
    ASSERT_NE(quad, nullptr);
    quad->SetVertices({{1000, 1000}, {4000, 1000}, {4000, 3000}, {1000, 3000}});  // A B C D
    db().AddObject(quad, 0);
    auto* tool = Use<ZcDrawDiagonalLineController>(ZcDrawDiagonalLineController::kCommand);
    ASSERT_NE(tool, nullptr);
    Click({2500, 1000});  // AB
    Click({1000, 2000});  // DA: corner A
    EXPECT_EQ(tool->FirstCorner(), (gdi_point{1000, 1000}));
    Click({4000, 2000});  // BC
    Click({2500, 3000});  // CD: corner C
    const std::vector<ZmLine*> lines = All<ZmLine>();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Ends(lines[0]), (std::pair<gdi_point, gdi_point>{{1000, 1000}, {4000, 3000}}));
    EXPECT_EQ(tool->CurrentStep(), 1);
}

TEST_F(ConstructionTools, DiametersAndRadiiOfACircle) {
    auto* circle = dynamic_cast<ZmEllipse*>(
        ZmModelManager::GetInstance()->GetFactory()->CreateFigure(ZmEllipse::kTypeId));
    // The circle has its centre at (1000, 1000) and a radius of 500, as the expected ends below
    // show.
    circle->SetEllipse(1000, 1000, 1500, 1500);
    db().AddObject(circle, 0);
    struct row {
        uint32_t command;
        gdi_point on_circle;
        std::pair<gdi_point, gdi_point> want;
    };
    // The first command draws across the circle, from x 500 to x 1500; the second draws from the
    // centre to the outline.
    const std::vector<row> rows = {
        {ZcDrawDiameterLineController::kCommands[0], {1500, 1000}, {{500, 1000}, {1500, 1000}}},
        {ZcDrawDiameterLineController::kCommands[1], {1000, 1500}, {{1000, 1000}, {1500, 1000}}},
    };
    for (const row& r : rows) {
        auto* tool = Use<ZcDrawDiameterLineController>(r.command);
        ASSERT_NE(tool, nullptr);
        // Lines recorded during the previous row are dropped, because the check after the click
        // expects none.
        dc.lines.clear();
        Click(r.on_circle);
        EXPECT_EQ(tool->CurrentStep(), 2);
        EXPECT_EQ(Traced("line"), 0);  // no band before the end is known
        // The hover to the right of the centre sets the direction, which puts the end at (1500,
        // 1000). The click far off at (9000, 9000) confirms that end and does not turn the line.
        Hover({3000, 1000});
        Click({9000, 9000});
        ASSERT_FALSE(All<ZmLine>().empty());
        EXPECT_EQ(Ends(All<ZmLine>().back()), r.want);
        // Going neutral makes the next row enter its tool from the start.
        manager().SetNeutral();
    }
    // Doubling the width about the centre moves the rightmost point from 1500 to 2000, so the
    // click below still hits the outline. The exact list of texts also proves that the two rows
    // above showed no message.
    circle->Scale(1000, 1000, 2.0f, 1.0f);
    Use<ZcDrawDiameterLineController>(ZcDrawDiameterLineController::kCommands[0]);
    Click({2000, 1000});
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{kZcMsgDeformedCircle}));
}

}  // namespace
