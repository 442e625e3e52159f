// Solids: prisms and pyramids of both bases, cylinders and cones. Which
// edges are hidden (drawn with the hidden-edge pen), unchanged by turning
// a triangular solid; the marker about the apex and the snap points of the
// bounds; edges under the pointer in two passes; copies; outline lines of
// cylinders and cones where they exist and not where they cannot; the
// stored forms at the file versions and the solids a document may not hold.
#include <stdexcept>

#include "editors/figure/shapes/shapes_column.h"
#include "editors/figure/shapes/shapes_square.h"
#include "editors/figure/shapes/shapes_test_support.h"
#include "editors/figure/shapes/shapes_triangle.h"

namespace {

constexpr gdi_color kHidden = 0x0000FF;  // red, "ff0000" in a trace

class FigureSolids : public ShapesTest {
  protected:
    void SetUp() override {
        ShapesTest::SetUp();
        Zm3DAttribute::SetDefaultHiddenLineColour(kHidden);
    }
    void TearDown() override {
        Zm3DAttribute::ResetDefaults();
        ShapesTest::TearDown();
    }
};

// Pieces of lines drawn in the hidden pen and in the caller's.
struct pieces {
    int hidden = 0, visible = 0;
    bool operator==(const pieces&) const = default;
};
pieces count(const std::vector<std::string>& trace) {
    pieces p;
    for (const std::string& l : trace) {
        if (!l.starts_with("line ") && !l.starts_with("polyline ")) continue;
        (l.find("/ff0000") != std::string::npos ? p.hidden : p.visible)++;
    }
    return p;
}

// A prism as its tool makes it: the base sorted by x, each list s2, s0, s1, s2.
std::unique_ptr<ZmTriangle> prism() {
    auto t = std::make_unique<ZmTriangle>();
    std::vector<gdi_point> base{{5000, 6000}, {1000, 6000}, {3000, 7000}, {5000, 6000}};
    std::vector<gdi_point> top{{5000, 3000}, {1000, 3000}, {3000, 4000}, {5000, 3000}};
    t->SetPoints(base, top, 3000, 3500, ZmTriangle::kPrism);
    return t;
}

std::unique_ptr<ZmTriangle> pyramid(gdi_point apex) {
    auto t = std::make_unique<ZmTriangle>();
    t->SetPoints({{5000, 6000}, {1000, 6000}, {3000, 7500}, {5000, 6000}}, {}, apex.x, apex.y,
                 ZmTriangle::kPyramid);
    return t;
}

std::unique_ptr<ZmSquare> square(int32_t kind) {
    auto s = std::make_unique<ZmSquare>();
    gdi_point base[4] = {{1000, 6000}, {4000, 6000}, {5000, 7000}, {2000, 7000}};
    gdi_point top[4] = {{1000, 3000}, {4000, 3000}, {5000, 4000}, {2000, 4000}};
    gdi_point none[4] = {};
    s->SetGeometry(base, kind == ZmSquare::kPrism ? top : none, 3000, 2000, kind);
    return s;
}

std::unique_ptr<ZmColumn> column(gdi_point top, int32_t kind, int32_t rx = 2000, int32_t ry = 700) {
    auto c = std::make_unique<ZmColumn>();
    c->SetGeometry(5000, 8000, 5000 + rx, 8000 + ry, top.x, top.y, kind);
    return c;
}

}  // namespace

TEST_F(FigureSolids, ATriangularSolidStandsWhereItsToolPutIt) {
    auto t = pyramid({3000, 2000});
    // Midway between the rightmost and the leftmost click in x, between the
    // rightmost and the middle one in y.
    EXPECT_EQ(t->Origin(), (gdi_point{3000, 6750}));
    EXPECT_EQ(t->Apex(), (gdi_point{0, -4750}));
    EXPECT_THROW(t->SetPoints({{0, 0}, {1, 1}}, {}, 0, 0, 1), std::out_of_range);
    EXPECT_EQ(t->Origin(), (gdi_point{3000, 6750}));
    // A copy stands where the figure was made, without its later moves.
    t->Move(1000, 1000);
    std::unique_ptr<ZmObject> copy(t->Duplicate(t.get()));
    auto* c = dynamic_cast<ZmTriangle*>(copy.get());
    ASSERT_NE(c, nullptr);
    gdi_point apex;
    c->LocalToWorld(apex, c->Apex());
    EXPECT_EQ(apex, (gdi_point{3000, 2000}));
    EXPECT_EQ(c->CanPointReflect(), 0);
    EXPECT_EQ(c->CanSetFillColor(), 0);
}

TEST_F(FigureSolids, HiddenEdgesOfTriangularSolidsStayWhenTurnedOrMoved) {
    auto p = prism();
    pieces drawn = count(trace(*p, kZmRenderScreen));
    // The back lateral edge and the two base edges behind are dashed.
    EXPECT_GT(drawn.hidden, 10);
    EXPECT_GE(drawn.visible, 6);
    for (float degrees : {37.0f, 90.0f, 200.0f}) {
        auto q = prism();
        q->Rotate(3000, 5000, degrees);
        EXPECT_EQ(count(trace(*q, kZmRenderScreen)), drawn) << degrees;
    }
    p->Move(700, -300);
    EXPECT_EQ(count(trace(*p, kZmRenderScreen)), drawn);
    // Another hidden pen changes only the hidden pieces.
    auto wide = prism();
    wide->SetHiddenLineStyle(1);
    pieces solid = count(trace(*wide, kZmRenderScreen));
    EXPECT_EQ(solid.visible, drawn.visible);
    EXPECT_LT(solid.hidden, drawn.hidden);
    // The hit bitmap sees every edge in the caller's pen.
    EXPECT_EQ(count(trace(*p, kZmRenderHitMask)).hidden, 0);
}

TEST_F(FigureSolids, APyramidWhoseApexIsInItsBaseShowsEveryLateralEdge) {
    auto inside = pyramid({3000, 6500});
    std::vector<std::string> t = trace(*inside, kZmRenderScreen);
    // The three lateral edges come first, all drawn in the caller's pen.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(t[size_t(i)].find("/ff0000"), std::string::npos) << t[size_t(i)];
    auto above = pyramid({3000, 1000});
    EXPECT_GT(count(trace(*above, kZmRenderScreen)).hidden, 0);
}

TEST_F(FigureSolids, BoundsMarkTheApexAndSnapToTheVertices) {
    auto p = prism();
    std::vector<std::string> t = trace(*p, kZmRenderBounds);
    // The lateral step draws only the square about the apex, then the base
    // and the top.
    ASSERT_EQ(t.size(), 3u);
    EXPECT_TRUE(t[0].starts_with("rectangle 2900,3400 3100,3600 ")) << t[0];
    EXPECT_EQ(p->Vertices().size(), 8u);
    EXPECT_EQ(p->Vertices()[0], (gdi_point{5000, 6000}));
    EXPECT_EQ(p->Vertices()[4], (gdi_point{5000, 3000}));
    auto y = pyramid({3000, 2000});
    EXPECT_EQ(y->Vertices().size(), 5u);
    EXPECT_EQ(y->Vertices()[4], (gdi_point{3000, 2000}));
    EXPECT_EQ(y->BoundingRect().top, 2000 - 100 - 25);
}

TEST_F(FigureSolids, EdgesUnderThePointerInTwoPasses) {
    auto p = prism();
    struct row {
        gdi_point at;
        int hit;
        std::vector<gdi_point> ends;
    } rows[] = {
        {{2000, 6000}, 1, {{5000, 6000}, {1000, 6000}}},
        {{3000, 3000}, 1, {{5000, 3000}, {1000, 3000}}},
        {{1000, 4500}, 1, {{1000, 6000}, {1000, 3000}}},
        // 0.8 mm beside the front lateral edge: the 2 mm pen.
        {{3080, 5500}, 1, {{3000, 7000}, {3000, 4000}}},
        {{2000, 5000}, 0, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.at.x << "," << r.at.y);
        std::vector<gdi_point> ends;
        EXPECT_EQ(p->HitPart(r.at.x, r.at.y, ends), r.hit);
        EXPECT_EQ(ends, r.ends);
    }
    EXPECT_EQ(p->HitTestOutline(3080, 5500), 0);
    auto s = square(ZmSquare::kPrism);
    std::vector<gdi_point> ends;
    EXPECT_EQ(s->HitPart(4000, 5000, ends), 1);
    EXPECT_EQ(ends, (std::vector<gdi_point>{{4000, 6000}, {4000, 3000}}));
}

TEST_F(FigureSolids, SquareSolids) {
    auto p = square(ZmSquare::kPrism);
    EXPECT_EQ(p->Origin(), (gdi_point{3000, 6500}));
    std::vector<std::string> t = trace(*p, kZmRenderScreen);
    // The back of the base is hidden; the top's two horizontal edges (at
    // y 3000 and 4000) never are, the base's back one (at 6000) is.
    auto horizontal_at = [&](int32_t y, bool hidden) {
        int n = 0;
        std::string at = "," + std::to_string(y);
        for (const std::string& l : t) {
            if (!l.starts_with("line ") || (l.find("/ff0000") != std::string::npos) != hidden) continue;
            size_t first = l.find(at + " "), second = l.find(at + " pen");
            n += first != std::string::npos && second != std::string::npos && first != second;
        }
        return n;
    };
    EXPECT_EQ(horizontal_at(3000, true) + horizontal_at(4000, true), 0);
    EXPECT_EQ(horizontal_at(3000, false), 1);
    EXPECT_EQ(horizontal_at(4000, false), 1);
    EXPECT_GT(horizontal_at(6000, true), 5);
    auto y = square(ZmSquare::kPyramid);
    std::vector<std::string> b = trace(*y, kZmRenderBounds);
    // Base polygon, the marker about the apex, then the lateral edges to it
    // (the hidden ones in pieces); in the hit bitmap four whole edges.
    ASSERT_GE(b.size(), 6u);
    EXPECT_TRUE(b[0].starts_with("polygons")) << b[0];
    EXPECT_TRUE(b[1].starts_with("rectangle 2900,1900 3100,2100 ")) << b[1];
    std::vector<std::string> h = trace(*y, kZmRenderHitMask);
    ASSERT_EQ(h.size(), 5u);
    for (size_t i = 1; i < 5; ++i)
        EXPECT_NE(h[i].find(" 3000,2000 "), std::string::npos) << h[i];
    EXPECT_EQ(y->Vertices().back(), (gdi_point{3000, 2000}));
    // Outside the screen modes the faces are polygons filled by the brush.
    EXPECT_TRUE(trace(*p, kZmRenderHitMask)[0].starts_with("polygons")) << trace(*p, kZmRenderHitMask)[0];
    EXPECT_EQ(p->Duplicate(p.get()), nullptr);
}

TEST_F(FigureSolids, OutlineLinesOfCylindersAndCones) {
    // Straight above the centre: the sides at centre ± radiusX.
    auto up = column({5000, 3000}, ZmColumn::kCylinder);
    gdi_point o[4];
    ASSERT_TRUE(up->OutlinePoints({}, o));
    EXPECT_EQ(o[0], (gdi_point{7000, 8000}));
    EXPECT_EQ(o[1], (gdi_point{7000, 3000}));
    EXPECT_EQ(o[2], (gdi_point{3000, 8000}));
    EXPECT_EQ(o[3], (gdi_point{3000, 3000}));
    // Beside it at the centre's height: at centre ± radiusY.
    auto side = column({9000, 8000}, ZmColumn::kCylinder);
    ASSERT_TRUE(side->OutlinePoints({}, o));
    EXPECT_EQ(o[0], (gdi_point{5000, 8700}));
    EXPECT_EQ(o[2], (gdi_point{5000, 7300}));
    // Snap points: the four outline points, a cone's apex twice.
    auto cone = column({6000, 2000}, ZmColumn::kCone);
    ASSERT_EQ(cone->Vertices().size(), 4u);
    EXPECT_EQ(cone->Vertices()[1], (gdi_point{6000, 2000}));
    EXPECT_EQ(cone->Vertices()[3], (gdi_point{6000, 2000}));
    // The base's back half hidden, the front and the outline lines not.
    pieces drawn = count(trace(*cone, kZmRenderScreen));
    EXPECT_GT(drawn.hidden, 5);
    EXPECT_GE(drawn.visible, 5);
    // Modes 3, 5 and 9 draw the outline lines alone.
    for (int mode : {kZmRenderScale, kZmRenderRegion, kZmRenderPreview})
        EXPECT_EQ(trace(*up, mode).size(), 2u) << mode;
    // The top ellipse is left open: its polyline's last point is not its first.
    std::vector<std::string> t = trace(*up, kZmRenderScreen);
    std::string top;
    for (const std::string& l : t)
        if (l.starts_with("polyline") && l.find(",3000 ") != std::string::npos &&
            l.find("/000000") != std::string::npos)
            top = l;
    ASSERT_FALSE(top.empty());
    EXPECT_EQ(std::count(top.begin(), top.end(), ' ') - 1, 360);
    EXPECT_EQ(up->Duplicate(up.get()), nullptr);
}

TEST_F(FigureSolids, NoOutlineLinesWhereNoneExist) {
    for (auto& c : {column({5000, 8000}, ZmColumn::kCylinder), column({5500, 8100}, ZmColumn::kCone),
                    column({5000, 3000}, ZmColumn::kCylinder, 0, 700),
                    column({6000, 2000}, ZmColumn::kCone, 2000, 0)}) {
        gdi_point o[4];
        EXPECT_FALSE(c->OutlinePoints({}, o));
        std::vector<std::string> t = trace(*c, kZmRenderScreen);
        for (const std::string& l : t)
            EXPECT_FALSE(l.starts_with("line ")) << l;
        EXPECT_EQ(t.size() > 0, true);
        for (const std::string& l : t)
            EXPECT_EQ(l.find("nan"), std::string::npos) << l;
        std::vector<gdi_point> ends;
        EXPECT_EQ(c->HitPart(5000, 8000, ends), 0);
        EXPECT_EQ(c->HitPart(7000, 8000, ends), 0);
    }
}

TEST_F(FigureSolids, StoredFormsAtTheFileVersions) {
    auto* t = prism().release();
    auto* y = pyramid({3000, 2000}).release();
    auto* s = square(ZmSquare::kPrism).release();
    auto* c = column({6000, 2000}, ZmColumn::kCone).release();
    for (ZmFigure* f : std::initializer_list<ZmFigure*>{t, y, s, c}) {
        f->SetLineWidth(50);
        std::vector<uint8_t> bytes = store({f});
        loaded_group back;
        std::string msg;
        ASSERT_EQ(load(back, bytes, msg), 0) << msg;
        EXPECT_EQ(store({back.GetChildAt(0)}), bytes);
        // Version 110: the hidden edges black, dashed, at the line width.
        std::vector<uint8_t> old = store({f}, 110);
        EXPECT_EQ(bytes.size() - old.size(), 12u);
        loaded_group back_old;
        ASSERT_EQ(load(back_old, old, msg), 0) << msg;
        auto* a = dynamic_cast<Zm3DAttribute*>(back_old.GetChildAt(0));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->GetHiddenLineColour(), 0u);
        EXPECT_EQ(a->GetHiddenLineStyle(), 2);
        EXPECT_EQ(a->GetHiddenLineWidth(), 50);
    }
    // Version 104: a square solid's 32 unused bytes before the origin.
    std::vector<uint8_t> v110 = store({s}, 110), v104 = store({s}, 104);
    // The 32 bytes, less the fill pattern that version 104 did not have;
    // whatever they hold is not read.
    ASSERT_EQ(v104.size(), v110.size() + 32 - 4);
    size_t at = find_i32(v104, 3000);
    ASSERT_NE(at, std::string::npos);
    std::fill(v104.begin() + long(at) - 32, v104.begin() + long(at), 0xAB);
    loaded_group back;
    std::string msg;
    ASSERT_EQ(load(back, v104, msg), 0) << msg;
    auto* got = dynamic_cast<ZmSquare*>(back.GetChildAt(0));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->Origin(), (gdi_point{3000, 6500}));
    EXPECT_EQ(got->BasePoints(), s->BasePoints());
    delete t;
    delete y;
    delete s;
    delete c;
}

TEST_F(FigureSolids, GeometryTheirDrawingCannotHoldRefusesTheDocument) {
    auto* t = prism().release();
    auto* s = square(ZmSquare::kPrism).release();
    auto* c = column({6000, 2000}, ZmColumn::kCylinder).release();
    db().AddObject(prism().release(), 0);
    // Counts written smaller, the records shortened to match.
    auto fewer = [](std::vector<uint8_t> bytes, size_t at, uint32_t from, uint32_t to) {
        EXPECT_EQ(bytes[at] | bytes[at + 1] << 8, int(from));
        bytes[at] = uint8_t(to), bytes[at + 1] = uint8_t(to >> 8);
        bytes.erase(bytes.begin() + long(at + 4 + to * 8), bytes.begin() + long(at + 4 + from * 8));
        return bytes;
    };
    std::vector<uint8_t> bt = store({t}), bs = store({s}), bc = store({c});
    // The triangle: base 4 points after the origin (3000, 4500 in the
    // drawing's stored form), top 4 after the kind and the apex.
    size_t base = find_i32(bt, 3000) + 8, top = base + 4 + 4 * 8 + 4 + 8;
    ASSERT_EQ(bt[base], 4);
    ASSERT_EQ(bt[top], 4);
    expect_refused(fewer(bt, base, 4, 2));
    expect_refused(fewer(bt, top, 4, 3));
    size_t corners = find_i32(bs, 3000) + 8;
    ASSERT_EQ(bs[corners], 4);
    expect_refused(fewer(bs, corners, 4, 3));
    size_t outline = find_i32(bc, 360);
    ASSERT_NE(outline, std::string::npos);
    std::vector<uint8_t> short_outline = bc;
    short_outline[outline] = 0x67;  // 359, the points after the kind and radii shortened by one
    size_t points = outline + 4 + 24 + 4 + 8;
    short_outline.erase(short_outline.begin() + long(points), short_outline.begin() + long(points) + 8);
    expect_refused(short_outline);
    for (const auto* bytes : {&bt, &bs, &bc})
        expect_refused(std::vector<uint8_t>(bytes->begin(), bytes->end() - 12));
    delete t;
    delete s;
    delete c;
}
