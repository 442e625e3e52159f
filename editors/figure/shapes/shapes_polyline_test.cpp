// Polylines and spline curves: the curve point counts, the bounds of short
// lines, the parts under the pointer, mirrors, copies, and the stored curve
// as it was drawn.
#include <stdexcept>

#include "editors/figure/shapes/shapes_polyline.h"
#include "editors/figure/shapes/shapes_test_support.h"

namespace {

using FigurePolylines = ShapesTest;
using FigureSplineCurves = ShapesTest;

// Sets the kind before the points, because SetPoints reads it: the same three points give other
// counts under another kind. The check on SetPoints is an EXPECT, since ASSERT cannot be used in a
// function that returns a value; after a failure the curve is still handed back.
std::unique_ptr<ZmSplineCurve> curve(int32_t kind, const std::vector<gdi_point>& pts) {
    auto c = std::make_unique<ZmSplineCurve>();
    c->SetCurveKind(kind);
    EXPECT_EQ(c->SetPoints(pts), 1);
    return c;
}

// Compares in page coordinates, since the curve points are kept relative to the figure's matrix.
// One unit of slack on each axis absorbs rounding: (1001, 999) counts as (1000, 1000), but (1002,
// 1000) does not.
bool passes_through(const ZmSplineCurve& c, gdi_point p) {
    std::vector<gdi_point> w = zm_map_points(c, c.CurvePoints(), {});
    for (gdi_point q : w)
        if (std::abs(q.x - p.x) <= 1 && std::abs(q.y - p.y) <= 1) return true;
    return false;
}

}  // namespace

// The count grows by whole Bézier pieces, not by given points: 4 points make one piece of 21,
// while 5 and 7 points both make 42, twice that.
TEST_F(FigureSplineCurves, CurvePointCounts) {
    const std::vector<gdi_point> seven = {{1000, 1000}, {2000, 3000}, {3000, 1000}, {4000, 3000},
                                          {5000, 1000}, {6000, 3000}, {7000, 1000}};
    struct row {
        int32_t kind;
        size_t given, curve_points;
    } rows[] = {{ZmSplineCurve::kBezier, 4, 21},
                {ZmSplineCurve::kBezier, 5, 42},
                {ZmSplineCurve::kBezier, 7, 42},
                {ZmSplineCurve::kSpline, 3, 61}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.given);
        std::vector<gdi_point> pts(seven.begin(), seven.begin() + long(r.given));
        auto c = curve(r.kind, pts);
        EXPECT_EQ(c->CurvePoints().size(), r.curve_points);
        EXPECT_TRUE(passes_through(*c, pts.front()));
        EXPECT_TRUE(passes_through(*c, pts.back()));
        // A spline runs through its inner points as well; for the Bézier rows only the ends are
        // required to lie on the curve.
        if (r.kind == ZmSplineCurve::kSpline) EXPECT_TRUE(passes_through(*c, pts[1]));
        if (r.given == 4) EXPECT_TRUE(passes_through(*c, pts[3]));
    }
}

TEST_F(FigureSplineCurves, ASplineOfTwoPointsChangesNothing) {
    auto c = curve(ZmSplineCurve::kSpline, {{1000, 1000}, {2000, 3000}, {3000, 1000}});
    // The matrix, box and point lists are taken as copies, so they still hold the old state if the
    // refused call changes the curve.
    ZpMatrix before = c->Matrix();
    gdi_rect box = c->BoundingRect();
    std::vector<gdi_point> ctrl = c->ControlPoints(), pts = c->CurvePoints();
    // Two points are too few for this kind and the call returns 0. They lie far from the old ones,
    // so even a partly applied change would show in one of the four comparisons.
    EXPECT_EQ(c->SetPoints({{9000, 9000}, {9500, 9000}}), 0);
    EXPECT_EQ(c->Matrix(), before);
    EXPECT_EQ(c->BoundingRect(), box);
    EXPECT_EQ(c->ControlPoints(), ctrl);
    EXPECT_EQ(c->CurvePoints(), pts);
    // An empty list is treated differently from a short one: it throws instead of returning 0, for
    // curves and polylines alike.
    EXPECT_THROW(c->SetPoints({}), std::out_of_range);
    ZmPolyline p;
    EXPECT_THROW(p.SetPoints({}), std::out_of_range);
}

TEST_F(FigureSplineCurves, AStoredCurveOfOnePointDrawsNoHeads) {
    auto c = curve(ZmSplineCurve::kBezier, {{0, 0}, {1000, 0}, {2000, 500}});
    // Both ends get a head, so a head drawn at either end would show up in the trace.
    c->SetArrowType(0, ZmArrowHead::TriangleLarge);
    c->SetArrowType(1, ZmArrowHead::TriangleLarge);
    std::vector<uint8_t> bytes = store({c.get()});
    // The last control point, (2000, 500), serves as a landmark in the bytes. The next check makes
    // sure that 500 follows directly, so that the match is that point and not another 2000.
    size_t at = find_i32(bytes, 2000);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(find_i32(std::vector<uint8_t>(bytes.begin() + long(at) + 4, bytes.begin() + long(at) + 8), 500), 0u);
    // The x and y take 8 bytes, after which comes the count of curve points, low byte first.
    size_t m = at + 8;
    ASSERT_EQ(bytes[m], 21);
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(m));
    // Writes a count of 1, keeps the first point's 8 bytes and resumes after all 21 points, at m +
    // 4 + 168. The record thus loses 160 bytes and its count still agrees with its points.
    cut.insert(cut.end(), {1, 0, 0, 0});
    cut.insert(cut.end(), bytes.begin() + long(m) + 4, bytes.begin() + long(m) + 12);
    cut.insert(cut.end(), bytes.begin() + long(m) + 4 + 21 * 8, bytes.end());
    loaded_group back;
    std::string msg;
    ASSERT_EQ(load(back, cut, msg), 0) << msg;
    auto* got = dynamic_cast<ZmSplineCurve*>(back.GetChildAt(0));
    ASSERT_NE(got, nullptr);
    ASSERT_EQ(got->CurvePoints().size(), 1u);
    got->Update();
    std::vector<std::string> drawn = trace(*got, kZmRenderScreen);
    // The message is evaluated only when the check fails, and then the list has a first element,
    // so drawn[0] is never read from an empty list.
    EXPECT_TRUE(drawn.empty()) << drawn[0];
}

// A level line has no height of its own, so the height of its bounds comes from the room for
// heads: 125 to each side at first, 80 once a small open head is set. The 25 beyond each end stays
// the same, and the vertices remain the bare points.
TEST_F(FigurePolylines, TwoPointsAreBoundedByTheirHeads) {
    ZmPolyline p;
    p.SetPoints({{0, 0}, {1000, 0}});
    EXPECT_EQ(p.BoundingRect(), (gdi_rect{-25, -125, 1025, 125}));
    p.SetArrowType(1, ZmArrowHead::OpenSmall);
    EXPECT_TRUE(near_rect(p.BoundingRect(), {-25, -80, 1025, 80}));
    EXPECT_EQ(p.Vertices(), (std::vector<gdi_point>{{0, 0}, {1000, 0}}));
}

TEST_F(FigurePolylines, TheLowerSegmentWinsWhereTwoCross) {
    ZmPolyline p;
    // Segment 2 crosses segment 0 at (3667, 1000).
    p.SetPoints({{1000, 1000}, {5000, 1000}, {5000, 3000}, {3000, 0}});
    std::vector<gdi_point> ends;
    // Segments 0 and 2 both pass under this point, and the ends of segment 0 are expected.
    ASSERT_EQ(p.HitPart(3667, 1000, ends), 1);
    EXPECT_EQ(ends, (std::vector<gdi_point>{{1000, 1000}, {5000, 1000}}));
    ends.clear();
    // Segment 2 climbs 3 for every 2 across, so at y 2100 it is at x 3000 + 1400 = 4400, well away
    // from the other two segments.
    ASSERT_EQ(p.HitPart(4400, 2100, ends), 1);
    EXPECT_EQ(ends, (std::vector<gdi_point>{{5000, 3000}, {3000, 0}}));
    ends.clear();
    EXPECT_EQ(p.HitPart(2000, 5000, ends), 0);
    EXPECT_TRUE(ends.empty());
}

TEST_F(FigureSplineCurves, TheHitPartIsTheControlIntervalAroundIt) {
    auto c = curve(ZmSplineCurve::kSpline, {{1000, 3000}, {3000, 1000}, {5000, 3000}, {7000, 1000}});
    // HitPart takes page coordinates, so the samples are mapped before one is used as the pointer
    // position.
    std::vector<gdi_point> world = zm_map_points(*c, c->CurvePoints(), {});
    // A point on the curve near its end lies between the last two controls.
    gdi_point late = world[world.size() - 10];
    std::vector<gdi_point> ends;
    ASSERT_EQ(c->HitPart(late.x, late.y, ends), 1);
    EXPECT_EQ(ends, (std::vector<gdi_point>{{5000, 3000}, {7000, 1000}}));
    ends.clear();
    // The sixth sample is still close to the start, so the first pair of controls is expected, not
    // the two samples around the pointer.
    ASSERT_EQ(c->HitPart(world[5].x, world[5].y, ends), 1);
    EXPECT_EQ(ends, (std::vector<gdi_point>{{1000, 3000}, {3000, 1000}}));
}

TEST_F(FigureSplineCurves, MirrorsAndCopies) {
    // A loaded curve has no curve kind: a mirror recomputes it as Bézier.
    auto c = curve(ZmSplineCurve::kSpline, {{1000, 3000}, {3000, 1000}, {5000, 3000}});
    std::vector<uint8_t> bytes = store({c.get()});
    loaded_group back;
    std::string msg;
    ASSERT_EQ(load(back, bytes, msg), 0) << msg;
    auto* got = dynamic_cast<ZmSplineCurve*>(back.GetChildAt(0));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->CurvePoints(), c->CurvePoints());
    EXPECT_EQ(store({got}), bytes);
    // The turn gives the matrix a rotation, so the checks after the mirror can show that it went
    // into the points and left a pure translation to the first vertex.
    got->Rotate(3000, 2000, 20.0f);
    got->Flip({6000, 0}, {6000, 100});
    // As a spline these three points would give 61 curve points; 21 shows the recomputation as a
    // single Bézier piece.
    EXPECT_EQ(got->CurvePoints().size(), 21u);
    EXPECT_EQ(got->Matrix(), ZpMath::TranslationMatrix(got->Vertices().front().x, got->Vertices().front().y));
    // A spline curve duplicates to none.
    EXPECT_EQ(c->Duplicate(c.get()), nullptr);

    auto* p = new ZmPolyline;
    p->SetPoints({{100, 100}, {900, 100}, {900, 700}});
    p->SetLineWidth(150);
    p->Move(1000, 0);
    std::unique_ptr<ZmObject> copy(p->Duplicate(p));
    auto* pc = dynamic_cast<ZmPolyline*>(copy.get());
    ASSERT_NE(pc, nullptr);
    std::vector<gdi_point> v;
    pc->GetWorldVertices(v);
    // The copy stands where the points were first set, without the later move by 1000, and its
    // line width is 25, not the 150 set on the source.
    EXPECT_EQ(v, (std::vector<gdi_point>{{100, 100}, {900, 100}, {900, 700}}));
    EXPECT_EQ(pc->LineWidth(), 25);
    p->Flip({0, 0}, {100, 0});
    // The mirror line is the x axis, so the first vertex, moved to (1100, 100), lands at (1100,
    // -100), and the matrix becomes the translation to it.
    EXPECT_EQ(p->Matrix(), ZpMath::TranslationMatrix(1100, -100));
    delete p;
}
