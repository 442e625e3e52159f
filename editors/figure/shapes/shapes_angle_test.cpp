// Angle marks and equal-length marks: the arc between the rays, the nine
// styles' marks and the value label, the second arc, the tick sizes, what
// a style-9 angle offers, mirrors and the stored forms of the versions.
#include <cmath>
#include <sstream>

#include "editors/figure/shapes/shapes_angle.h"
#include "editors/figure/shapes/shapes_test_support.h"

namespace {

using FigureAngles = ShapesTest;
using FigureMarks = ShapesTest;

// The default rays are 90 degrees apart. SetMarkOnly comes first because SetAngle reads the
// setting while building the outline.
std::unique_ptr<ZmAngle> angle(int32_t kind, int32_t r = 500, gdi_point p1 = {1000, 0}, gdi_point p2 = {0, -1000},
                               int32_t mark_only = 1) {
    auto a = std::make_unique<ZmAngle>();
    a->SetMarkOnly(mark_only);
    a->SetAngle(0, 0, r, p1.x, p1.y, p2.x, p2.y, kind);
    return a;
}

// The segments a trace drew, as their two ends.
std::vector<std::pair<gdi_pointf, gdi_pointf>> segments(const std::vector<std::string>& lines) {
    std::vector<std::pair<gdi_pointf, gdi_pointf>> out;
    for (const std::string& s : lines) {
        // A "line " entry holds two points as x,y pairs; the char swallows the comma, and the
        // stream skips the space between the points.
        if (s.rfind("line ", 0) != 0) continue;
        std::istringstream in(s.substr(5));
        gdi_pointf a, b;
        char comma;
        in >> a.x >> comma >> a.y >> b.x >> comma >> b.y;
        out.push_back({a, b});
    }
    return out;
}

std::vector<std::string> texts(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    // Keeps the entry from its first quote on, so the result starts with the quoted text.
    for (const std::string& s : lines)
        if (s.rfind("text ", 0) == 0) out.push_back(s.substr(s.find('"')));
    return out;
}

}  // namespace

TEST_F(FigureAngles, TheArcBetweenTheRaysAndTheValue) {
    // The arc has one point per degree with both ends counted, so 90 degrees gives 91 points.
    // Exchanging the rays takes the long way round: 271 points and the value 270.
    struct row {
        gdi_point p1, p2;
        size_t points;
        gdi_point first, last;
        int32_t value;
    } rows[] = {
        {{1000, 0}, {0, -1000}, 91, {500, 0}, {0, -500}, 90},
        {{0, -1000}, {1000, 0}, 271, {0, -500}, {500, 0}, 270},
    };
    for (const row& r : rows) {
        auto a = angle(1, 500, r.p1, r.p2);
        EXPECT_EQ(a->Outline().size(), r.points);
        EXPECT_EQ(a->Outline().front(), r.first);
        EXPECT_EQ(a->Outline().back(), r.last);
        EXPECT_EQ(a->AngleValue(), r.value);
        auto nine = angle(9, 500, r.p1, r.p2);
        std::vector<std::string> t = texts(trace(*nine, kZmRenderScreen));
        // On the screen the number and the degree sign are two separate text calls, in two fonts.
        ASSERT_EQ(t.size(), 2u);
        EXPECT_EQ(t[0].rfind("\"" + std::to_string(r.value) + "\"", 0), 0u) << t[0];
    }
    // The second text is byte 0xB8 in the roman face, which reads it in code
    // page 1252: the character where the publisher face has its degree sign.
    gdi_dc& device = view->device();
    gdi_font roman;
    roman.face = "Kelda Roman";
    roman.height = -100;
    gdi_font old = device.select_font(roman);
    EXPECT_EQ(device.decode_bytes("\xB8"), u"\u00B8");
    device.select_font(old);
}

TEST_F(FigureAngles, TheSecondArcAndTheRaysWhenNotAMarkOnly) {
    auto only = angle(2, 500);
    ASSERT_FALSE(only->SecondArc().empty());
    // A lone mark of radius 500 has its second arc at 500 + 125.
    EXPECT_EQ(only->SecondArc().front(), (gdi_point{625, 0}));
    auto along = angle(2, 500, {1000, 0}, {0, -1000}, 0);
    // The 91 arc points plus one point for each ray; the second arc now lies inside, at 500 - 125.
    EXPECT_EQ(along->Outline().size(), 93u);
    EXPECT_EQ(along->Outline().front(), (gdi_point{1000, 0}));
    EXPECT_EQ(along->Outline().back(), (gdi_point{0, -1000}));
    EXPECT_EQ(along->SecondArc().front(), (gdi_point{375, 0}));
    EXPECT_EQ(along->CanSetLineStyle(), 1);
    EXPECT_EQ(only->CanSetLineStyle(), 0);
}

TEST_F(FigureAngles, TickLengthsAndTheRightAngleCorner) {
    // The tick is as long as the radius up to 600 and 800 beyond it, so 600 and 601 test both
    // sides of the step.
    for (auto [r, length] : {std::pair{600, 600.0}, std::pair{601, 800.0}, std::pair{300, 300.0}}) {
        auto a = angle(3, r);
        auto seg = segments(trace(*a, kZmRenderScreen));
        ASSERT_EQ(seg.size(), 1u) << r;
        double d = std::hypot(seg[0].first.x - seg[0].second.x, seg[0].first.y - seg[0].second.y);
        // The tick's ends are truncated to whole units, hence the tolerance of 2.
        EXPECT_NEAR(d, length, 2) << r;
    }
    auto right = angle(6, 500);
    auto seg = segments(trace(*right, kZmRenderScreen));
    ASSERT_EQ(seg.size(), 2u);
    // The rays run along +x and -y, so the square's corner is (500, -500), and both strokes end
    // there.
    EXPECT_NEAR(seg[0].second.x, 500, 2);
    EXPECT_NEAR(seg[0].second.y, -500, 2);
    EXPECT_EQ(seg[0].second.x, seg[1].second.x);
}

TEST_F(FigureAngles, AValueLabelIsNeitherScaledNorTurned) {
    auto nine = angle(9);
    EXPECT_EQ(nine->CanScale(), 0);
    EXPECT_EQ(nine->CanRotate(), 0);
    EXPECT_EQ(nine->CanSetLineWidth(), 0);
    auto one = angle(1);
    EXPECT_EQ(one->CanScale(), 1);
    EXPECT_EQ(one->CanSetLineWidth(), 1);
    EXPECT_EQ(one->CanSetFillColor(), 0);
    // The value label has a box, so it can be found on the page.
    EXPECT_FALSE(nine->BoundingRect().empty());
    // An angle gives no duplicate, and reports no hit part even at (500, 0), the first point of
    // its arc.
    EXPECT_EQ(one->Duplicate(one.get()), nullptr);
    std::vector<gdi_point> none;
    EXPECT_EQ(one->HitPart(500, 0, none), 0);
}

TEST_F(FigureAngles, MirroringAMovedAngle) {
    auto a = std::make_unique<ZmAngle>();
    a->SetAngle(1000, 1000, 500, 2000, 1000, 1000, 0, 1);
    a->Move(500, 0);
    // The move takes the vertex from x 1000 to 1500, and the mirror at x = 5000 takes it to 8500.
    // Without the move counted in, it would be 9000.
    a->Flip({5000, 0}, {5000, 100});
    EXPECT_EQ(a->GetMappedCenter(), (gdi_point{8500, 1000}));
    // The rays swapped: still a 90-degree angle.
    EXPECT_EQ(a->Outline().size(), 91u);
    // Had the rays kept their places, the mirrored angle would measure 270 degrees.
    EXPECT_EQ(a->AngleValue(), 90);
}

TEST_F(FigureAngles, OlderFilesAreMarksOnly) {
    auto* a = new ZmAngle;
    // The setting differs from the default of 1, so the test can tell a stored word from a
    // default.
    a->SetMarkOnly(0);
    a->SetAngle(3000, 3000, 500, 4000, 3000, 3000, 2000, 2);
    // Version 106 is the last without the mark-only word. The same object is stored twice, so the
    // first store must leave its setting at 0.
    for (int version : {106, 114}) {
        loaded_group back;
        std::string msg;
        std::vector<uint8_t> bytes = store({a}, version);
        ASSERT_EQ(load(back, bytes, msg), 0) << msg;
        auto* got = dynamic_cast<ZmAngle*>(back.GetChildAt(0));
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->MarkOnly(), version >= 107 ? 0 : 1);
        EXPECT_EQ(got->SecondArc(), a->SecondArc());
        // The bytes of version 106 lack the word, so the comparison is made for version 114 alone.
        if (version == 114) EXPECT_EQ(store({got}), bytes);
    }
    delete a;
}

TEST_F(FigureMarks, TheTickCrossesTheMiddle) {
    ZmMark m;
    m.SetMark(500, 0, 200, 0, 0, 1000, 0, 1);
    // Tick ends are relative to the centre: size 200 gives 100 on either side of the level
    // segment.
    EXPECT_EQ(m.TickEnd(0), (gdi_point{0, -100}));
    EXPECT_EQ(m.TickEnd(1), (gdi_point{0, 100}));
    // Bounds are in model coordinates, with the centre added; the upright tick has no width.
    EXPECT_EQ(m.BoundingRect(), (gdi_rect{500, -100, 500, 100}));
    struct row {
        int32_t kind;
        size_t lines, polygons;
    } rows[] = {{1, 1, 0}, {2, 2, 0}, {3, 1, 1}, {4, 2, 1}};
    for (const row& r : rows) {
        ZmMark k;
        k.SetMark(3000, 3000, 200, 2000, 2000, 4000, 4000, r.kind);
        // In this mode the arrow head goes through the plain polygon call, not the styled one, so
        // it can be counted as one polygon entry.
        std::vector<std::string> t = trace(k, kZmRenderHitMask);
        size_t polygons = 0;
        for (const std::string& s : t)
            polygons += s.rfind("polygon", 0) == 0;
        EXPECT_EQ(segments(t).size(), r.lines) << r.kind;
        EXPECT_EQ(polygons, r.polygons) << r.kind;
    }
    // A mirror moves the tick onto the mirrored segment.
    ZmMark f;
    f.SetMark(500, 500, 200, 0, 0, 1000, 1000, 1);
    // The centre (500, 500) lies on the mirror line x = 500 and stays where it is, so the change
    // is in the tick's direction alone.
    f.Flip({500, 0}, {500, 100});
    gdi_point t1, t2;
    // The stored ends are offsets from the centre, so they are mapped to model coordinates before
    // the comparison.
    f.LocalToWorld(t1, f.TickEnd(0));
    f.LocalToWorld(t2, f.TickEnd(1));
    // On the segment (1000, 0)-(0, 1000) the tick runs along the other diagonal.
    EXPECT_NEAR(t1.x - 500, t1.y - 500, 2);
    EXPECT_NEAR(t2.x - 500, t2.y - 500, 2);
}

TEST_F(FigureMarks, StoredWithoutTheAngleFields) {
    auto* m = new ZmMark;
    // Kind 4 on a slanted segment gives tick ends with both coordinates nonzero, so a lost or
    // exchanged coordinate would show.
    m->SetMark(3000, 3000, 200, 2000, 2000, 4000, 4000, 4);
    std::vector<uint8_t> bytes = store({m});
    loaded_group back;
    std::string msg;
    ASSERT_EQ(load(back, bytes, msg), 0) << msg;
    auto* got = dynamic_cast<ZmMark*>(back.GetChildAt(0));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->MarkKind(), 4);
    EXPECT_EQ(got->TickEnd(0), m->TickEnd(0));
    // Storing the loaded mark again must give the same bytes, which also covers the fields not
    // compared one by one.
    EXPECT_EQ(store({got}), bytes);
    // Cut inside the tick ends: refused.
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 6);
    loaded_group none;
    EXPECT_EQ(load(none, cut, msg), -1);
    delete m;
}
