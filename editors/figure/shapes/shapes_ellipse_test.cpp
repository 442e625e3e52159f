// Ellipses, arcs, sectors and sides: the whole-degree outlines, the centre
// point and its label, mirrors and copies, the stored forms of the file
// versions, and the sector's radii as its parts.
#include <cmath>

#include "editors/figure/shapes/shapes_arc.h"
#include "editors/figure/shapes/shapes_test_support.h"

namespace {

using FigureEllipses = ShapesTest;
using FigureArcs = ShapesTest;

// rfind with position 0 can match only at the very start of a line, so a prefix found further
// along does not count.
int count_prefix(const std::vector<std::string>& lines, const std::string& prefix) {
    int n = 0;
    for (const std::string& s : lines)
        n += s.rfind(prefix, 0) == 0;
    return n;
}

}  // namespace

// SetEllipse takes the centre and a corner, and the radii are the distances between them: 1500 -
// 1000 = 500 and |-1300 + 1000| = 300. Outline points are relative to the centre, one per degree
// with both 0 and 360 present, hence 361 entries and equal ends. The index is the angle, and y
// grows downwards, so 90 degrees is at -300.
TEST_F(FigureEllipses, TheOutlineOfAWholeEllipse) {
    ZmEllipse e;
    e.SetEllipse(1000, -1000, 1500, -1300);
    EXPECT_EQ(e.RadiusX(), 500);
    EXPECT_EQ(e.RadiusY(), 300);
    ASSERT_EQ(e.Outline().size(), 361u);
    EXPECT_EQ(e.Outline().front(), (gdi_point{500, 0}));
    EXPECT_EQ(e.Outline().back(), (gdi_point{500, 0}));
    EXPECT_EQ(e.Outline()[90], (gdi_point{0, -300}));
    EXPECT_EQ(e.Outline()[180], (gdi_point{-500, 0}));
    EXPECT_EQ(e.Outline()[270], (gdi_point{0, 300}));
    EXPECT_EQ(e.GetMappedCenter(), (gdi_point{1000, -1000}));
    gdi_rect box;
    ASSERT_EQ(e.GetMappedBoundingRect(box), 1);
    EXPECT_EQ(box, (gdi_rect{500, -1300, 1500, -700}));
    // Once the ellipse is turned there is no mapped box to give, and the return value of 0 is the
    // only sign of it.
    e.Rotate(0, 0, 10.0f);
    EXPECT_EQ(e.GetMappedBoundingRect(box), 0);
}

// BuildOutline includes both end degrees, while BuildArcInto gives one point fewer. An end below
// the start runs on through 0: 300 to 60 sweeps 120 degrees, giving 121 and 120 points. Equal
// angles are an empty sweep (1 and 0), but 0 to 360 is a full turn.
TEST_F(FigureEllipses, OutlineBuilders) {
    struct row {
        int start, end;
        size_t outline, arc;
    } rows[] = {{30, 0, 331, 330}, {300, 60, 121, 120}, {45, 45, 1, 0}, {0, 360, 361, 360}, {0, 90, 91, 90}};
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.start << "-" << r.end);
        ZmEllipse e;
        e.BuildOutline(0, 0, 1000, 1000, r.start, r.end);
        EXPECT_EQ(e.Outline().size(), r.outline);
        std::vector<gdi_point> arc;
        ZmBaseEllipse::BuildArcInto(arc, 0, 0, 1000, 1000, r.start, r.end);
        EXPECT_EQ(arc.size(), r.arc);
    }
    // 30 to 360: the last point is at angle 0 again.
    ZmEllipse e;
    e.BuildOutline(0, 0, 1000, 1000, 30, 0);
    EXPECT_EQ(e.Outline().back(), (gdi_point{1000, 0}));
}

TEST_F(FigureEllipses, AFlatEllipseStaysAtItsCentre) {
    // The three corners give a zero horizontal radius, a zero vertical radius, and both zero.
    for (gdi_point corner : {gdi_point{1000, 1500}, gdi_point{1700, 1000}, gdi_point{1000, 1000}}) {
        ZmEllipse e;
        e.SetEllipse(1000, 1000, corner.x, corner.y);
        ASSERT_EQ(e.Outline().size(), 361u);
        for (size_t a = 0; a < e.Outline().size(); ++a) {
            gdi_point p = e.Outline()[a];
            // With either radius at zero the points collapse to the centre: for corner 1700,1000
            // even angle 0 is at 0,0, not 700,0. Entry 90 is checked after the loop, as it keeps
            // the vertical radius: 0,-500 for corner 1000,1500.
            if (a == 90 || a == 270) continue;
            EXPECT_EQ(p, (gdi_point{0, 0})) << a;
        }
        EXPECT_EQ(e.Outline()[90], (gdi_point{0, -e.RadiusY()}));
    }
}

TEST_F(FigureEllipses, TheCentrePointAndItsLabel) {
    ZmEllipse e;
    e.SetEllipse(5000, 5000, 6000, 6000);
    e.SetSymbolVisible(1);
    e.SetCenterLabel("O");
    // The label needs the centre point shown.
    EXPECT_EQ(count_prefix(trace(e, kZmRenderScreen), "text"), 0);
    // The outline itself is not traced as an "ellipse" line, so in this test such lines count the
    // centre point alone.
    EXPECT_EQ(count_prefix(trace(e, kZmRenderScreen), "ellipse"), 0);
    e.SetCenterPointVisible(1);
    std::vector<std::string> t = trace(e, kZmRenderScreen);
    // The centre point's size is a distance to each side of the centre: the default 80 gives 5000
    // - 80 to 5000 + 80.
    EXPECT_EQ(count_prefix(t, "ellipse 4920,4920 5080,5080"), 1);
    EXPECT_EQ(count_prefix(t, "text"), 1);
    // In the other modes the label is its box, so that hits and bounds count it.
    EXPECT_EQ(count_prefix(trace(e, kZmRenderHitMask), "rectangle 5025,5105"), 1);
    // After a mirror the centre point is at the mirrored centre.
    e.Flip({10000, 0}, {10000, 100});
    // The mirror line is x = 10000, so the centre moves to 2 * 10000 - 5000 = 15000 and y stays.
    EXPECT_EQ(e.GetMappedCenter(), (gdi_point{15000, 5000}));
    EXPECT_EQ(count_prefix(trace(e, kZmRenderScreen), "ellipse 14920,4920 15080,5080"), 1);
    // The mirror ends in a plain translation to the new centre, with no negative scale left in the
    // matrix.
    EXPECT_EQ(e.Matrix(), ZpMath::TranslationMatrix(15000, 5000));
    // A copy takes the shape as set, nothing else.
    std::unique_ptr<ZmObject> copy(e.Duplicate(&e));
    auto* c = dynamic_cast<ZmEllipse*>(copy.get());
    ASSERT_NE(c, nullptr);
    // The copy is back at the centre given to SetEllipse, so the mirror is not carried over.
    EXPECT_EQ(c->GetMappedCenter(), (gdi_point{5000, 5000}));
    EXPECT_EQ(c->HasCenterPoint(), 0);
    EXPECT_EQ(c->CenterLabel(), "");
    EXPECT_EQ(e.HasCenterPoint(), 1);
}

TEST_F(FigureEllipses, OlderFilesHaveAHiddenCentreO) {
    auto* e = new ZmEllipse;
    e->SetEllipse(5000, 5000, 6000, 5500);
    // These values differ from the defaults expected after loading, so a field that leaked through
    // the older form would show. The label has one character, like the default "O", which keeps
    // the sizes compared below equal.
    e->SetCenterPointVisible(1);
    e->SetCenterPointSize(150);
    e->SetCenterLabel("P");
    // The same object is written twice, in the current form and as version 104.
    std::vector<uint8_t> now = store({e}), old = store({e}, 104);
    loaded_group back;
    std::string msg;
    ASSERT_EQ(load(back, old, msg), 0) << msg;
    auto* got = dynamic_cast<ZmEllipse*>(back.GetChildAt(0));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->HasCenterPoint(), 0);
    EXPECT_EQ(got->GetCenterPointSize(), 80);
    EXPECT_EQ(got->IsSymbolVisible(), 0);
    EXPECT_EQ(got->CenterLabel(), "O");
    EXPECT_EQ(got->Outline(), e->Outline());
    // Written again it has every field.
    EXPECT_EQ(store({got}).size(), now.size());
    loaded_group again;
    ASSERT_EQ(load(again, now, msg), 0) << msg;
    EXPECT_EQ(store({again.GetChildAt(0)}), now);
    delete e;
}

// Start and end points only give directions from the centre. From 1000,0 (0 degrees) to 0,-1000
// (90 degrees) is 91 points; swapped, the arc goes the long way from 90 to 360, 271 points. A
// sector has the same outline plus the centre as its last point.
TEST_F(FigureArcs, TheArcRunsCounterclockwiseFromStartToEnd) {
    struct row {
        gdi_point start, end;
        size_t points;
        gdi_point last;
    } rows[] = {
        {{1000, 0}, {0, -1000}, 91, {0, -1000}},
        {{0, -1000}, {1000, 0}, 271, {1000, 0}},
        // A direction point at the centre gives angle 0.
        {{0, 0}, {0, -1000}, 91, {0, -1000}},
    };
    for (const row& r : rows) {
        ZmArc a;
        a.SetArc(0, 0, 1000, 1000, r.start.x, r.start.y, r.end.x, r.end.y);
        EXPECT_EQ(a.Outline().size(), r.points);
        EXPECT_EQ(a.Outline().back(), r.last);
        ZmSector s;
        s.SetSector(0, 0, 1000, 1000, r.start.x, r.start.y, r.end.x, r.end.y);
        EXPECT_EQ(s.Outline().size(), r.points + 1);
        EXPECT_EQ(s.Outline().back(), (gdi_point{0, 0}));
    }
    ZmArc a;
    a.SetArc(2000, 2000, 3000, 3000, 3000, 2000, 2000, 1000);
    // Unlike the outline, the vertices are in model coordinates: centre, start, end.
    EXPECT_EQ(a.Vertices(), (std::vector<gdi_point>{{2000, 2000}, {3000, 2000}, {2000, 1000}}));
    EXPECT_EQ(a.CanSetFillColor(), 0);
    EXPECT_EQ(a.CanFlip(), 0);
}

TEST_F(FigureArcs, ASectorsPartsAreItsRadii) {
    ZmSector s;
    s.SetSector(5000, 5000, 8000, 8000, 8000, 5000, 5000, 2000);
    // The radii are listed in one direction, from the arc's start to the centre and from the
    // centre to the arc's end, so the order of the two ends matters.
    struct row {
        gdi_point at;
        int hit;
        std::vector<gdi_point> ends;
    } rows[] = {
        {{6500, 5000}, 1, {{8000, 5000}, {5000, 5000}}},
        {{5000, 3500}, 1, {{5000, 5000}, {5000, 2000}}},
        // About 1 mm beside a radius drawn 0.25 mm wide: the second pass.
        {{6500, 5090}, 1, {{8000, 5000}, {5000, 5000}}},
        // On the arc: no part.
        {{7121, 2879}, 0, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.at.x << "," << r.at.y);
        std::vector<gdi_point> ends;
        EXPECT_EQ(s.HitPart(r.at.x, r.at.y, ends), r.hit);
        EXPECT_EQ(ends, r.ends);
    }
    // The sector is filled, the arc is not.
    EXPECT_EQ(s.CanSetFillColor(), 1);
    EXPECT_EQ(count_prefix(trace(s, kZmRenderHitMask), "polygon"), 1);
    gdi_trace_dc dc;
    s.DrawCross(100, 100, &dc);
    EXPECT_EQ(dc.lines.size(), 2u);
    std::unique_ptr<ZmObject> copy(s.Duplicate(&s));
    ASSERT_NE(dynamic_cast<ZmSector*>(copy.get()), nullptr);
    EXPECT_EQ(static_cast<ZmSector*>(copy.get())->Outline(), s.Outline());
}

TEST_F(FigureArcs, ASideKeepsItsThreePoints) {
    auto* side = new ZmSide;
    side->SetCenterLabel("SIDE");
    std::vector<uint8_t> bytes = store({side});
    // The label serves as a landmark: read as a little-endian int32, the bytes S, I, D, E are
    // 0x45444953.
    size_t at = find_i32(bytes, 0x45444953);  // "SIDE"
    ASSERT_NE(at, std::string::npos);
    // The three points follow the four label bytes as six int32 values. Writing the low byte of
    // each gives 10 to 15, so the first point is 10,11 and the last 14,15.
    for (int i = 0; i < 6; ++i)
        bytes[at + 4 + 4 * size_t(i)] = uint8_t(10 + i);
    loaded_group back;
    std::string msg;
    ASSERT_EQ(load(back, bytes, msg), 0) << msg;
    auto* got = dynamic_cast<ZmSide*>(back.GetChildAt(0));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->SidePoints()[0], (gdi_point{10, 11}));
    EXPECT_EQ(got->SidePoints()[2], (gdi_point{14, 15}));
    // A side is only carried through the file: it draws nothing on the screen, and Duplicate
    // returns null, which callers must expect.
    EXPECT_TRUE(trace(*got, kZmRenderScreen).empty());
    EXPECT_EQ(got->Duplicate(got), nullptr);
    EXPECT_EQ(store({got}), bytes);
    delete side;
}
