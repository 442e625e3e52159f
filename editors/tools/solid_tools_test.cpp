// The solid tools driven through the view manager: the square solids'
// steps and their one winding, the triangular solids' vertex order, the
// oblique ellipse standing upright, the cone's base box and an apex inside
// it, and the cylinder's side lines (none for a base of no size).
#include "editors/figure/shapes/shapes_column.h"
#include "editors/figure/shapes/shapes_square.h"
#include "editors/figure/shapes/shapes_triangle.h"
#include "editors/tools/drawing_tools_test_support.h"
#include "editors/tools/solid_tools.h"

namespace {

class SolidTools : public DrawingTools {};

// Twice the signed area: the sign is the winding.
int64_t winding(const std::vector<gdi_point>& p) {
    // The shoelace sum: the index wraps, so the closing edge counts too, and an empty list gives 0
    // because the loop does not run. The products are taken in 64 bits, since two coordinates
    // multiplied can exceed 32.
    int64_t s = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const gdi_point a = p[i], b = p[(i + 1) % p.size()];
        s += int64_t(a.x) * b.y - int64_t(b.x) * a.y;
    }
    return s;
}

TEST_F(SolidTools, TheSquareBaseKeepsOneWindingOnEitherSideOfItsFirstEdge) {
    // The third points lie on opposite sides of the edge. Uncorrected, the corners (1000, 3000),
    // (5000, 3000), (7000, 1000), (3000, 1000) sum to -16,000,000 and their mirror image below to
    // +16,000,000, so one of the two must have its corners exchanged for the signs to agree.
    const gdi_point above{3000, 1000}, below{3000, 5000};
    const std::vector<gdi_point> a = zc_square_base({1000, 3000}, {5000, 3000}, &above);
    const std::vector<gdi_point> b = zc_square_base({1000, 3000}, {5000, 3000}, &below);
    ASSERT_EQ(a.size(), 4u);
    EXPECT_NE(winding(a), 0);
    EXPECT_EQ(winding(a) > 0, winding(b) > 0);
    EXPECT_EQ(zc_square_base({1, 2}, {3, 4}, nullptr), (std::vector<gdi_point>{{1, 2}, {3, 4}}));
}

TEST_F(SolidTools, ASquarePyramidFromAZeroFirstEdgeGoesOnToItsApex) {
    auto* tool = Choose<ZcDrawSquareConeController>(32837);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->declared_steps, 4);
    // The press and the release at one place: an edge of no length.
    views().FireBeginDrag(2000, 2000, 0, &dc);
    views().FireDrag(2600, 2000, 0, &dc);
    views().FireEndDrag(2000, 2000, 0, &dc);
    // An edge of no length has to carry the tool forward like any other: it now waits for the
    // third point with the figure in progress.
    EXPECT_EQ(tool->CurrentStep(), 3);
    EXPECT_EQ(tool->InProgress(), 1);
    // With both edge ends at (2000, 2000), the parallelogram's two other corners both fall on
    // (4000, 4000). The base is flat, and the tool must still accept it.
    Move({4000, 4000});
    Click({4000, 4000});
    EXPECT_EQ(tool->CurrentStep(), 4);
    Move({3000, 500});
    Click({3000, 500});
    EXPECT_EQ(tool->CurrentStep(), 1);
    EXPECT_EQ(tool->InProgress(), 0);
    ASSERT_EQ(All<ZmSquare>().size(), 1u);
    ZmSquare* s = All<ZmSquare>()[0];
    EXPECT_EQ(s->Kind(), ZmSquare::kPyramid);
    // The whole construction, from the drag to the apex, counts as a single snapshot; the steps in
    // between add none.
    EXPECT_EQ(db().SnapshotCount(), 1u);
    // The pending figure is the next one, selected alone.
    EXPECT_EQ(manager().GetSelection()->GetFirst(), tool->PendingFigure());
}

TEST_F(SolidTools, ASquarePrismsTopFollowsTheMouseAndItsWindingIsTheBases) {
    auto* tool = Choose<ZcDrawSquarePoleController>(32838);
    ASSERT_NE(tool, nullptr);
    std::vector<int64_t> windings;
    // One tool draws both prisms without being chosen again, so the second pass also shows that
    // the first commit left it ready for a new edge.
    for (gdi_point third : {gdi_point{3000, 1000}, gdi_point{3000, 5000}}) {
        Drag({1000, 3000}, {5000, 3000});
        Move(third);
        Click(third);
        // Read after the third click and before the top is clicked, while the base is complete and
        // still held by the tool.
        windings.push_back(winding(tool->GetBasePoints()));
        Move({1500, 1500});
        Click({1500, 1500});
    }
    ASSERT_EQ(All<ZmSquare>().size(), 2u);
    EXPECT_EQ(windings[0] > 0, windings[1] > 0);
    for (ZmSquare* s : All<ZmSquare>()) {
        EXPECT_EQ(s->Kind(), ZmSquare::kPrism);
        EXPECT_EQ(s->TopPoints().size(), 4u);
    }
}

TEST_F(SolidTools, TriangularSolidsKeepClickOrderForEqualX) {
    struct row {
        std::vector<gdi_point> clicks;
        std::vector<gdi_point> order;
    };
    // In the first row the sort gives x 1000, 2000, 3000, hence 3000, 1000, 2000 and 3000 again.
    // In the second the x are equal, so click order stands and the last click, y 900, counts as
    // the rightmost. The third ties only the two leftmost points.
    const row rows[] = {
        {{{3000, 0}, {1000, 0}, {2000, 0}}, {{3000, 0}, {1000, 0}, {2000, 0}, {3000, 0}}},
        {{{1000, 0}, {1000, 500}, {1000, 900}}, {{1000, 900}, {1000, 0}, {1000, 500}, {1000, 900}}},
        {{{2000, 0}, {1000, 0}, {1000, 500}}, {{2000, 0}, {1000, 0}, {1000, 500}, {2000, 0}}},
    };
    for (const row& r : rows)
        EXPECT_EQ(zc_triangle_outline(r.clicks), r.order);

    auto* pyramid = Choose<ZcDrawTriangleConeController>(32835);
    ASSERT_NE(pyramid, nullptr);
    // These three points share one x, so the base has no area; the tool must take them and go on
    // to the apex.
    for (gdi_point p : rows[1].clicks) {
        Move(p);
        Click(p);
    }
    EXPECT_EQ(pyramid->CurrentStep(), 2);
    Click({4000, 400});
    ASSERT_EQ(All<ZmTriangle>().size(), 1u);
    ZmTriangle* t = All<ZmTriangle>()[0];
    std::vector<gdi_point> base = t->BasePoints();
    for (gdi_point& p : base)
        p = {p.x + t->Origin().x, p.y + t->Origin().y};
    EXPECT_EQ(base.front(), base.back());
    EXPECT_EQ(pyramid->CurrentStep(), 1);

    // The base clicks come without a Move before them, so each point has to be taken from the
    // click itself.
    auto* prism = Choose<ZcDrawTrianglePoleController>(32836);
    for (gdi_point p : rows[0].clicks)
        Click(p);
    Move({2000, -2000});
    Click({2000, -2000});
    ASSERT_EQ(All<ZmTriangle>().size(), 2u);
    // The top is closed like the base, its first point repeated, which makes four points for three
    // corners.
    EXPECT_EQ(All<ZmTriangle>()[1]->TopPoints().size(), 4u);
    EXPECT_EQ(prism->BasePoints().size(), 0u);
}

TEST_F(SolidTools, AnObliqueEllipseStraightAboveItsFirstPointIsASegment) {
    // Both points have x 5000, so the ellipse has no width across its axis and collapses to a
    // line. The 2000 between them becomes its length, 1000 to either side of the first point: x
    // from 4000 to 6000 at y 5000, give or take 1 for rounding.
    const std::vector<gdi_point> v = zc_oblique_ellipse({5000, 5000}, {5000, 3000});
    ASSERT_EQ(v.size(), 360u);
    int32_t lo = v[0].x, hi = v[0].x;
    for (gdi_point p : v) {
        EXPECT_NEAR(p.y, 5000, 1);
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
    }
    EXPECT_NEAR(lo, 4000, 1);
    EXPECT_NEAR(hi, 6000, 1);

    auto* tool = Choose<ZcDrawSolidEllipseController>(32861);
    ASSERT_NE(tool, nullptr);
    // A point at (0, 0) cannot be told from one not yet given, so this click does not start the
    // ellipse: the next one still counts as the first and leads to step 2.
    Click({0, 0});
    EXPECT_TRUE(zc_is_zero(tool->First()));
    Click({5000, 5000});
    EXPECT_EQ(tool->CurrentStep(), 2);
    Move({5000, 3000});
    Click({5000, 3000});
    ASSERT_EQ(All<ZmSolidEllipse>().size(), 1u);
    EXPECT_EQ(Points(All<ZmSolidEllipse>()[0]).size(), 360u);
}

TEST_F(SolidTools, TheConesBaseBoxAndAnApexInsideItsBase) {
    auto* tool = Choose<ZcDrawPitchConeController>(32833);
    ASSERT_NE(tool, nullptr);
    views().FireBeginDrag(1000, 1000, 0, &dc);
    views().FireDrag(1300, 1100, 0, &dc);
    views().FireEndDrag(1500, 1200, 0, &dc);
    // The release decides, not the last drag point: mirroring (1500, 1200) about the centre (1000,
    // 1000) gives (500, 800) as the opposite corner.
    EXPECT_EQ(tool->BaseBox(), (gdi_rect{500, 800, 1500, 1200}));
    EXPECT_EQ(tool->CurrentStep(), 3);
    gdi_point touch[2];
    // The half axes are 500 and 200. An apex 100 right of the centre lies inside the ellipse,
    // where no tangent exists; one 3000 above it has two, touching near x 501 and x 1499.
    EXPECT_FALSE(zc_cone_outline(tool->BaseBox(), {1100, 1000}, touch));
    ASSERT_TRUE(zc_cone_outline(tool->BaseBox(), {1000, -2000}, touch));
    // Both lines touch the base's ellipse on either side of its centre.
    EXPECT_NE(touch[0].x < 1000, touch[1].x < 1000);
    dc.lines.clear();
    Move({1100, 1000});
    // With no tangents the feedback draws no lines, yet the click below still has to place the
    // cone.
    EXPECT_EQ(Traced("line "), 0);
    Click({1100, 1000});
    ASSERT_EQ(All<ZmColumn>().size(), 1u);
    EXPECT_EQ(All<ZmColumn>()[0]->Kind(), ZmColumn::kCone);
    EXPECT_EQ(tool->CurrentStep(), 1);
}

TEST_F(SolidTools, TheCylindersSideLines) {
    struct row {
        gdi_rect base, top;
        bool found;
        gdi_point from0, to0;
    };
    // The base's centre is (1000, 500). For a top straight above, the sides leave the ellipse at
    // its left and right ends; for a level one, at its top and bottom. The expected pair is the
    // one at index 0.
    const row rows[] = {
        {{0, 0, 2000, 1000}, {0, -3000, 2000, -2000}, true, {2000, 500}, {2000, -2500}},  // straight up
        {{0, 0, 2000, 1000}, {3000, 0, 5000, 1000}, true, {1000, 1000}, {4000, 1000}},    // level
        {{0, 0, 2000, 1000}, {0, 0, 2000, 1000}, false, {}, {}},                          // top on the base
        // A base of no size: its sides' angle would be atan of 0/0.
        {{1000, 1000, 1000, 1000}, {3000, -1000, 3000, -1000}, false, {}, {}},
    };
    for (const row& r : rows) {
        gdi_point from[2], to[2];
        ASSERT_EQ(zc_cylinder_side_lines(r.base, r.top, from, to), r.found);
        // Without side lines the two arrays are not read, as they may hold nothing.
        if (!r.found) continue;
        EXPECT_EQ(from[0], r.from0);
        EXPECT_EQ(to[0], r.to0);
    }
    gdi_point from[2], to[2];
    // The centres are (1000, 500) and (3000, -1500), so each side has to run by (2000, -2000),
    // within the rounding.
    ASSERT_TRUE(zc_cylinder_side_lines({0, 0, 2000, 1000}, {2000, -2000, 4000, -1000}, from, to));
    // An oblique top: the sides stay parallel to the axis.
    EXPECT_NEAR(to[0].x - from[0].x, 2000, 1);
    EXPECT_NEAR(to[1].y - from[1].y, -2000, 1);

    auto* tool = Choose<ZcDrawColumnController>(32834);
    ASSERT_NE(tool, nullptr);
    views().FireBeginDrag(1000, 1000, 0, &dc);
    views().FireDrag(1400, 1000, 0, &dc);
    // The release returns to the centre, which leaves a base box of no size.
    views().FireEndDrag(1000, 1000, 0, &dc);
    dc.lines.clear();
    Move({3000, -1000});
    // Only the two ellipses; no side lines from nowhere.
    EXPECT_EQ(Traced("line "), 0);
    // Shift puts the top straight above the base.
    Move({1100, -3000}, ZV_MK_SHIFT);
    // The mouse is 100 right of the centre and 4000 above it, so the nearest direction is vertical
    // and x goes back to 1000. The box has no width, so its left edge is the centre's x.
    EXPECT_EQ(tool->TopBox().left, 1000);
    Click({1100, -3000}, ZV_MK_SHIFT);
    ASSERT_EQ(All<ZmColumn>().size(), 1u);
    EXPECT_EQ(All<ZmColumn>()[0]->Kind(), ZmColumn::kCylinder);
}

}  // namespace
