// The angle tools and the marks on their base: the rays chosen by
// whole-degree sectors, the same side twice, parallel sides, the angle
// value's kind, the bisector's projection (an axis-parallel bisector
// included), the equal-length mark on a segment and on an arc, and the side
// mark's label, direction and undo steps.
#include "editors/tools/angle_controller.h"
#include "editors/figure/figure_numeric_string.h"
#include "editors/figure/shapes/shapes_angle.h"
#include "editors/figure/shapes/shapes_arc.h"
#include "editors/figure/shapes/shapes_line.h"
#include "editors/formula/input/edit_window_test_support.h"
#include "editors/tools/mark_controller.h"
#include "editors/tools/shape_tools_test_support.h"

namespace {

using points = std::vector<gdi_point>;

// The sides are given straight to zc_angle_rays, without a tool or a drawing. The fourth row lies
// at about 321 degrees, past the last ray at 270, so its start is the downward ray and its end the
// one at 0.
TEST(AngleRays, TheSidePointChoosesTheSectorBetweenTwoRays) {
    // Four rays from the origin: right (0), up (90, y down), left (180),
    // down (270).
    const points candidates = {{1000, 0}, {-1000, 0}, {0, -1000}, {0, 1000}};
    struct row {
        gdi_point side, start, end;
    };
    const std::vector<row> rows = {
        {{500, -400}, {1000, 0}, {0, -1000}},  // 39 degrees: between 0 and 90
        {{-500, -400}, {0, -1000}, {-1000, 0}}, {{-500, 400}, {-1000, 0}, {0, 1000}},
        {{500, 400}, {0, 1000}, {1000, 0}},   // the wrap-around sector
        {{1000, -1}, {1000, 0}, {0, -1000}},  // 0.06 degrees rounds up to 1
    };
    for (const row& r : rows) {
        // The last row depends on rounding up: were its direction cut to 0, the ray at 0 would
        // become the end and the downward ray the start.
        gdi_point start, end;
        zc_angle_rays({0, 0}, candidates, r.side, start, end);
        EXPECT_EQ(start, r.start) << r.side.x << "," << r.side.y;
        EXPECT_EQ(end, r.end) << r.side.x << "," << r.side.y;
    }
}

TEST(AngleRays, TheBisectorEndMovesOntoItTheShorterWay) {
    // In the tie, p (1000, 1300) on a diagonal can go up to (1000, 1000) or across to (1300,
    // 1300), 300 either way. The last two rows have no rise or no run, where a slope or its
    // inverse would divide by zero.
    struct row {
        gdi_point p, v, m, want;
    };
    const std::vector<row> rows = {
        {{1000, 300}, {0, 0}, {500, 1000}, {150, 300}},      // beside is shorter
        {{1000, 1300}, {0, 0}, {1000, 1000}, {1000, 1000}},  // a tie moves vertically
        {{700, 5000}, {0, 0}, {0, 1000}, {0, 5000}},         // an upright bisector
        {{700, 5000}, {0, 0}, {1000, 0}, {700, 0}},          // a level one
    };
    for (const row& r : rows)
        EXPECT_EQ(zc_project_onto_bisector(r.p, r.v, r.m), r.want) << r.p.x << "," << r.p.y;
}

// Lengths come in 0.01 mm, so 4500 is 4.5 cm and rounds to 5, while 4490 is 4.49 cm and gives 4.
// The second argument adds the unit.
TEST(SideLabel, WholeCentimetresRoundedHalfUp) {
    EXPECT_EQ(zc_side_label(4500, 0), "5");
    EXPECT_EQ(zc_side_label(4500, 1), "5cm");
    EXPECT_EQ(zc_side_label(4490, 0), "4");
}

class AngleTools : public ShapeTools {
  protected:
    // The ends are set before the line joins the drawing, so a tool can pick it straight away.
    ZmLine* AddLine(gdi_point a, gdi_point b) {
        auto* line =
            dynamic_cast<ZmLine*>(ZmModelManager::GetInstance()->GetFactory()->CreateFigure(ZmLine::kTypeId));
        line->SetLine(a.x, a.y, b.x, b.y);
        db().AddObject(line, 0);
        return line;
    }
};

// The sides share the end (1000, 5000), which becomes the vertex. Their far ends lie at 0 and 90
// degrees and the inner click at 45, so the mark spans 90 degrees.
TEST_F(AngleTools, AnAngleMarkBetweenTwoSides) {
    AddLine({1000, 5000}, {5000, 5000});
    AddLine({1000, 5000}, {1000, 1000});
    for (uint32_t command : {ZcDrawAngleController::kCommands[0], ZcDrawAngleController::kCommands[1]}) {
        auto* tool = Use<ZcDrawBaseAngleController>(command);
        ASSERT_NE(tool, nullptr);
        // Both tools are given kind 2, but only the angle mark uses it: in mode 1 BuildKind
        // answers 9.
        tool->SetMarkKind(2);
        Click({3000, 5000});
        EXPECT_EQ(tool->Phase(), 2);
        EXPECT_EQ(tool->InProgress(), 1);
        Click({2000, 4000});
        EXPECT_EQ(tool->Phase(), 3);
        Click({1000, 3000});
        // The finished mark leads to phase 0, not back to the 1 of a newly chosen tool; the first
        // side can be picked again from there.
        EXPECT_EQ(tool->Phase(), 0);
        EXPECT_EQ(tool->InProgress(), 0);
        manager().SetNeutral();
    }
    const std::vector<ZmAngle*> marks = All<ZmAngle>();
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0]->Center(), (gdi_point{1000, 5000}));
    EXPECT_EQ(marks[0]->Kind(), 2);
    EXPECT_EQ(marks[1]->Kind(), 9);  // the angle value, whatever the kind
    EXPECT_EQ(marks[0]->AngleValue(), 90);
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(AngleTools, TheSameSideTwiceAndParallelSidesAreRefused) {
    AddLine({1000, 5000}, {5000, 5000});
    AddLine({1000, 3000}, {5000, 3000});
    auto* tool = Use<ZcDrawAngleController>(ZcDrawAngleController::kCommands[0]);
    ASSERT_NE(tool, nullptr);
    Click({3000, 5000});
    Click({3000, 4000});
    // This click hits the first side at another place. The refusal drops all picks, which is why
    // the next three clicks begin with a first side again.
    Click({4000, 5000});
    Click({3000, 5000});
    Click({3000, 4000});
    // The third click picks the parallel side, so the lines have no intersection.
    Click({3000, 3000});
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{kZcMsgSameSide, kZcMsgNoIntersection}));
    EXPECT_TRUE(All<ZmAngle>().empty());
    EXPECT_EQ(tool->Phase(), 0);
    // The right-angle mark refuses parallel sides without a word.
    Use<ZcDrawRightAngleController>(ZcDrawRightAngleController::kCommand);
    // The message count stays at 2, because QuietVertex is true for this tool.
    Click({3000, 5000});
    Click({3000, 4000});
    Click({3000, 3000});
    EXPECT_EQ(messages.texts().size(), 2u);
}

// A figure whose part is a single point.
TEST_F(AngleTools, APartOfOnePointIsNoSide) {
    auto* lone = new one_point_figure;
    lone->SetPoints({{1000, 1000}, {2000, 1000}, {2000, 2000}});
    db().AddObject(lone, 0);
    for (uint32_t command : {ZcDrawAngleController::kCommands[0], ZcDrawAngleBisectorController::kCommand,
                             ZcDrawRightAngleController::kCommand}) {
        auto* tool = Use<ZcDrawBaseAngleController>(command);
        ASSERT_NE(tool, nullptr);
        // The click lands between the figure's first two points, so it is aimed at the figure and
        // not at empty paper. PickSide refuses the part for having fewer than two points, so the
        // phase stays at the 1 set by Begin and nothing is highlighted.
        Click({1500, 1000});
        EXPECT_EQ(tool->Phase(), 1) << command;
        EXPECT_EQ(lone->GetHighlight(), 0) << command;
        manager().SetNeutral();
    }
}

// The sides are the same as for the angle mark, so the bisector rises at 45 degrees from (1000,
// 5000).
TEST_F(AngleTools, TheBisectorFollowsThePointerAlongIt) {
    AddLine({1000, 5000}, {5000, 5000});
    AddLine({1000, 5000}, {1000, 1000});
    auto* tool = Use<ZcDrawAngleBisectorController>(ZcDrawAngleBisectorController::kCommand);
    ASSERT_NE(tool, nullptr);
    Click({3000, 5000});
    Click({2000, 4000});
    Click({1000, 3000});
    EXPECT_EQ(tool->Phase(), 4);
    EXPECT_EQ(tool->CurrentStep(), 4);
    // The pointer is slightly off the bisector, so the end has to be projected onto it. From
    // (3000, 2900) both moves are 100 long and the tie gives (3000, 3000).
    Hover({3000, 2900});
    // The last click is far from the bisector on purpose: phase 4 does not read its position, so
    // it must not bend the line.
    Click({9000, 9000});
    const std::vector<ZmLine*> lines = All<ZmLine>();
    // The two sides come first, so the bisector is the third line.
    ASSERT_EQ(lines.size(), 3u);
    const gdi_point o = lines[2]->Origin();
    // The ends are kept relative to the line's origin, which has to be added to compare them with
    // paper coordinates.
    const gdi_point a{lines[2]->End(0).x + o.x, lines[2]->End(0).y + o.y};
    const gdi_point b{lines[2]->End(1).x + o.x, lines[2]->End(1).y + o.y};
    EXPECT_EQ(a, (gdi_point{1000, 5000}));
    EXPECT_EQ(b.x - 1000, 5000 - b.y);  // on the 45-degree bisector
    EXPECT_EQ(tool->InProgress(), 0);
}

TEST_F(AngleTools, EqualLengthMarksOnASegmentAndOnAnArc) {
    AddLine({0, 1000}, {1000, 1000});
    auto* tool = Use<ZcDrawMuchMarkController>(ZcDrawMuchMarkController::kCommand);
    ASSERT_NE(tool, nullptr);
    // The click is at the middle of the segment, so the ends lie 500 to either side of the mark.
    Click({500, 1000});
    ASSERT_EQ(All<ZmMark>().size(), 1u);
    // The segment's ends are kept about the mark's place.
    EXPECT_EQ(All<ZmMark>()[0]->GetMappedCenter(), (gdi_point{500, 1000}));
    EXPECT_EQ(All<ZmMark>()[0]->SegmentPoint(0), (gdi_point{-500, 0}));
    EXPECT_EQ(All<ZmMark>()[0]->SegmentPoint(1), (gdi_point{500, 0}));
    // Arcs of 7 and 2 points: the 4th point, and none for want of neighbours.
    auto* factory = ZmModelManager::GetInstance()->GetFactory();
    auto* seven = dynamic_cast<ZmArc*>(factory->CreateFigure(ZmArc::kTypeId));
    const gdi_point c{5000, 5000};
    // The arc from 40 to 46 degrees has a point at each degree, 7 in all. The assertion below
    // guards that count, as the later indexes rest on it.
    const gdi_point s = ZmBaseEllipse::PointAt(c.x, c.y, 2000, 2000, 40),
                    e = ZmBaseEllipse::PointAt(c.x, c.y, 2000, 2000, 46);
    seven->SetArc(c.x, c.y, c.x + 2000, c.y + 2000, s.x, s.y, e.x, e.y);
    ASSERT_EQ(seven->Outline().size(), 7u);
    db().AddObject(seven, 0);
    std::vector<gdi_point> outline;
    seven->AppendMappedOutline(outline);
    // Index 3 is the 4th of the 7 points and has neighbours on both sides. Points 2 and 4 become
    // the mark's segment, counted from the mark's place.
    Click(outline[3]);
    ASSERT_EQ(All<ZmMark>().size(), 2u);
    const gdi_point at = All<ZmMark>()[1]->GetMappedCenter();
    EXPECT_EQ(at, outline[3]);
    EXPECT_EQ(All<ZmMark>()[1]->SegmentPoint(0), (gdi_point{outline[2].x - at.x, outline[2].y - at.y}));
    EXPECT_EQ(All<ZmMark>()[1]->SegmentPoint(1), (gdi_point{outline[4].x - at.x, outline[4].y - at.y}));

    auto* two = dynamic_cast<ZmArc*>(factory->CreateFigure(ZmArc::kTypeId));
    const gdi_point t0 = ZmBaseEllipse::PointAt(c.x, c.y, 3000, 3000, 200),
                    t1 = ZmBaseEllipse::PointAt(c.x, c.y, 3000, 3000, 201);
    // An arc of one degree has just its two ends, so neither has a neighbour on both sides and the
    // click adds no mark.
    two->SetArc(c.x, c.y, c.x + 3000, c.y + 3000, t0.x, t0.y, t1.x, t1.y);
    ASSERT_EQ(two->Outline().size(), 2u);
    db().AddObject(two, 0);
    Click(t0);
    EXPECT_EQ(All<ZmMark>().size(), 2u);
    Click({9000, 200});  // empty paper
    EXPECT_EQ(All<ZmMark>().size(), 2u);
}

TEST_F(AngleTools, ASideMarkIsAnArcAndItsLabelEachWithAnUndoStep) {
    auto* tool = Use<ZcDrawSideController>(ZcDrawSideController::kCommand);
    ASSERT_NE(tool, nullptr);
    tool->SetWithUnit(1);
    // The side is 4500 long, which the label rounds to 5 and, with the unit on, writes as 5cm.
    Drag({1000, 3000}, {5500, 3000});
    ASSERT_EQ(All<ZmAngle>().size(), 1u);
    ASSERT_EQ(All<ZmNumericString>().size(), 1u);
    EXPECT_EQ(edit_part_text(All<ZmNumericString>()[0]->TopBox()), "5cm");
    // A side mark, dotted, not an angle; the next one is prepared so too.
    int style = 0;
    // style starts at 0, so a call that wrote nothing would fail the check for 2.
    All<ZmAngle>()[0]->GetLineStyle(style);
    EXPECT_EQ(style, 2);
    EXPECT_EQ(All<ZmAngle>()[0]->MarkOnly(), 0);
    EXPECT_EQ(dynamic_cast<ZmAngle*>(tool->Pending())->MarkOnly(), 0);
    // The centre is saved before the direction changes, because the next drag replaces it.
    const gdi_point reversed = tool->ArcCentre();
    tool->SetReversed(0);
    tool->SetWithUnit(0);
    Drag({1000, 3000}, {5490, 3000});
    ASSERT_EQ(All<ZmNumericString>().size(), 2u);
    EXPECT_EQ(edit_part_text(All<ZmNumericString>()[1]->TopBox()), "4");
    // The other way round the arc bulges to the other side.
    EXPECT_GT(reversed.y, 3000);
    EXPECT_LT(tool->ArcCentre().y, 3000);
    // A drag that ends where it began must add neither arc nor label, so the counts below stay at
    // four figures and four snapshots from the two real drags.
    Drag({7000, 7000}, {7000, 7000});  // a side of no length
    EXPECT_EQ(Count(), 4u);
    EXPECT_EQ(db().SnapshotCount(), 4u);
    // The first undo takes back the second label and leaves both arcs; the next takes its arc. The
    // label is thus the later step of the two.
    ASSERT_TRUE(db().Undo());
    EXPECT_EQ(All<ZmNumericString>().size(), 1u);
    EXPECT_EQ(All<ZmAngle>().size(), 2u);
    ASSERT_TRUE(db().Undo());
    EXPECT_EQ(All<ZmAngle>().size(), 1u);
}

}  // namespace
