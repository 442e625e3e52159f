// Polygons, solid ellipses and rectangles: vertices and origin, the edges
// under the pointer in their order and two passes, orientation, snap
// points, mirrors (a turned rectangle keeps its shape), copies and the
// stored forms.
#include <stdexcept>

#include "editors/figure/shapes/shapes_polygon.h"
#include "editors/figure/shapes/shapes_test_support.h"

namespace {

using FigurePolygons = ShapesTest;
using FigureRectangles = ShapesTest;

std::unique_ptr<ZmPolygon> polygon(const std::vector<gdi_point>& pts) {
    auto p = std::make_unique<ZmPolygon>();
    p->SetVertices(pts);
    return p;
}

std::vector<gdi_point> world(ZmPolygon& p) {
    std::vector<gdi_point> v;
    p.GetWorldVertices(v);
    return v;
}

}  // namespace

TEST_F(FigurePolygons, VerticesAreKeptFromTheirOrigin) {
    auto p = polygon({{100, 200}, {300, 200}, {300, 400}});
    EXPECT_EQ(p->Origin(), (gdi_point{100, 200}));
    EXPECT_EQ(p->LocalVertices(), (std::vector<gdi_point>{{0, 0}, {200, 0}, {200, 200}}));
    EXPECT_EQ(p->Matrix(), ZpMath::TranslationMatrix(100, 200));
    EXPECT_EQ(world(*p), (std::vector<gdi_point>{{100, 200}, {300, 200}, {300, 400}}));
    // A rotation held before is dropped.
    p->Rotate(0, 0, 45.0f);
    p->SetVertices({{1000, 1000}, {2000, 1000}, {2000, 2000}});
    EXPECT_EQ(world(*p), (std::vector<gdi_point>{{1000, 1000}, {2000, 1000}, {2000, 2000}}));
    // An empty list changes nothing.
    EXPECT_THROW(p->SetVertices({}), std::out_of_range);
    EXPECT_EQ(p->Origin(), (gdi_point{1000, 1000}));
}

TEST_F(FigurePolygons, EdgesInOrderWithTheClosingEdgeLast) {
    auto p = polygon({{1000, 1000}, {5000, 1000}, {3000, 4000}});
    struct row {
        gdi_point at;
        int hit;
        std::vector<gdi_point> ends;
    } rows[] = {
        {{3000, 1000}, 1, {{1000, 1000}, {5000, 1000}}},
        {{4000, 2500}, 1, {{5000, 1000}, {3000, 4000}}},
        {{2000, 2500}, 1, {{3000, 4000}, {1000, 1000}}},
        // The shared vertex belongs to the earlier edge.
        {{1000, 1000}, 1, {{1000, 1000}, {5000, 1000}}},
        // 0.8 mm beside an edge drawn 0.25 mm wide: the 2 mm pass finds it.
        {{3000, 920}, 1, {{1000, 1000}, {5000, 1000}}},
        // 1.5 mm beside it, neither pass.
        {{3000, 850}, 0, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.at.x << "," << r.at.y);
        std::vector<gdi_point> ends;
        EXPECT_EQ(p->HitPart(r.at.x, r.at.y, ends), r.hit);
        EXPECT_EQ(ends, r.ends);
    }
    // The first pass alone misses at 0.8 mm.
    EXPECT_EQ(p->HitTestOutline(3000, 920), 0);
    ZmPolygon empty;
    std::vector<gdi_point> none;
    EXPECT_EQ(empty.HitPart(0, 0, none), 0);
}

TEST_F(FigurePolygons, AVertexAddedOnTheClosingEdgeBecomesTheOrigin) {
    auto p = polygon({{1000, 1000}, {5000, 1000}, {3000, 4000}});
    std::vector<gdi_point> ends;
    ASSERT_EQ(p->HitPart(2000, 2500, ends), 1);
    std::vector<gdi_point> v = world(*p);
    auto at = std::find(v.begin(), v.end(), ends[1]);
    v.insert(at, {2000, 2500});
    p->SetWorldVertices(v);
    EXPECT_EQ(p->Origin(), (gdi_point{2000, 2500}));
}

TEST_F(FigurePolygons, OrientationAndSnapPoints) {
    struct row {
        std::vector<gdi_point> in, out;
    } rows[] = {
        {{{0, 0}, {100, 0}, {100, 100}}, {{100, 100}, {100, 0}, {0, 0}}},
        {{{0, 0}, {100, 100}, {100, 0}}, {{0, 0}, {100, 100}, {100, 0}}},
        {{{0, 0}, {100, 0}}, {{0, 0}, {100, 0}}},
    };
    for (const row& r : rows) {
        std::vector<gdi_point> got;
        polygon(r.in)->GetOrientedVertices(got);
        EXPECT_EQ(got, r.out);
    }
    EXPECT_EQ(polygon({{0, 0}, {100, 0}, {0, 100}})->Vertices(),
              (std::vector<gdi_point>{{0, 0}, {100, 0}, {0, 100}, {33, 33}}));
    EXPECT_EQ(polygon({{0, 0}, {-100, 0}, {0, -100}})->Vertices().back(), (gdi_point{-33, -33}));
}

TEST_F(FigurePolygons, MirrorsAndCopies) {
    auto p = polygon({{300, 200}, {400, 800}, {200, 600}});
    p->Flip({500, 0}, {500, 1000});
    EXPECT_EQ(world(*p), (std::vector<gdi_point>{{700, 200}, {600, 800}, {800, 600}}));
    p->Flip({500, 0}, {500, 1000});
    EXPECT_EQ(world(*p), (std::vector<gdi_point>{{300, 200}, {400, 800}, {200, 600}}));
    EXPECT_EQ(p->Matrix(), ZpMath::TranslationMatrix(300, 200));

    p->SetFillColor(0x00FF00);
    p->Move(1000, 0);
    std::unique_ptr<ZmObject> copy(p->Duplicate(p.get()));
    auto* c = dynamic_cast<ZmPolygon*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(world(*c), (std::vector<gdi_point>{{300, 200}, {400, 800}, {200, 600}}));
    EXPECT_EQ(c->FillColour(), kZmNoColour);
}

TEST_F(FigurePolygons, ASolidEllipseIsStoredAsAPolygonOfItsOwnType) {
    auto* e = new ZmSolidEllipse;
    e->SetVertices({{1000, 1000}, {2000, 1000}, {1500, 1800}});
    e->SetFillColor(0x123456);
    e->SetFillPattern(562);
    auto* p = new ZmPolygon;
    p->SetVertices({{1000, 1000}, {2000, 1000}, {1500, 1800}});
    p->SetFillColor(0x123456);
    p->SetFillPattern(562);
    std::vector<uint8_t> se = store({e}), sp = store({p});
    EXPECT_EQ(se.size(), sp.size() + std::string("ZmSolidEllipse").size() - std::string("ZmPolygon").size());
    loaded_group back;
    std::string msg;
    ASSERT_EQ(load(back, se, msg), 0) << msg;
    auto* got = dynamic_cast<ZmSolidEllipse*>(back.GetChildAt(0));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->GetTypeId(), 7);
    EXPECT_EQ(got->FillPattern(), 562);
    EXPECT_EQ(store({got}), se);
    // A vertex count beyond the record refuses the drawing.
    size_t at = find_i32(sp, 3);
    ASSERT_NE(at, std::string::npos);
    std::vector<uint8_t> huge = sp;
    huge[at + 3] = 0x10;
    loaded_group none;
    EXPECT_EQ(load(none, huge, msg), -1);
    EXPECT_EQ(none.GetChildCount(), 0);
    delete e;
    delete p;
}

TEST_F(FigureRectangles, SetFromAnyCorners) {
    struct row {
        gdi_rect in;
        gdi_point origin;
        gdi_rect local;
    } rows[] = {
        {{300, 400, 100, 200}, {200, 300}, {-100, -100, 100, 100}},
        {{0, 0, 3, 3}, {1, 1}, {-1, -1, 2, 2}},
        {{-5, -5, 0, 0}, {-2, -2}, {-3, -3, 2, 2}},
    };
    for (const row& r : rows) {
        ZmRectangle rc;
        rc.SetRectangle(r.in.left, r.in.top, r.in.right, r.in.bottom);
        EXPECT_EQ(rc.Origin(), r.origin);
        EXPECT_EQ(rc.LocalRect(), r.local);
    }
}

TEST_F(FigureRectangles, EdgesTopRightBottomLeft) {
    ZmRectangle rc;
    rc.SetRectangle(1000, 1000, 5000, 3000);
    std::pair<gdi_point, std::vector<gdi_point>> rows[] = {
        {{3000, 1000}, {{1000, 1000}, {5000, 1000}}},
        {{5000, 2000}, {{5000, 1000}, {5000, 3000}}},
        {{3000, 3000}, {{5000, 3000}, {1000, 3000}}},
        {{1000, 2000}, {{1000, 3000}, {1000, 1000}}},
    };
    for (auto& [at, want] : rows) {
        std::vector<gdi_point> ends;
        EXPECT_EQ(rc.HitPart(at.x, at.y, ends), 1);
        EXPECT_EQ(ends, want);
    }
}

TEST_F(FigureRectangles, MirroringKeepsTheShape) {
    // Unrotated: the box of the mirrored diagonal, a translation again.
    ZmRectangle rc;
    rc.SetRectangle(1000, 1000, 3000, 2000);
    rc.Scale(1000, 1000, 2.0f, 1.0f);
    rc.Flip({5000, 0}, {5000, 100});
    EXPECT_EQ(rc.Corners(), (std::vector<gdi_point>{{5000, 1000}, {9000, 1000}, {9000, 2000}, {5000, 2000}}));
    EXPECT_EQ(rc.Matrix(), ZpMath::TranslationMatrix(7000, 1500));

    // Turned: every corner lands on the mirror of where it was drawn.
    ZmRectangle turned;
    turned.SetRectangle(1000, 1000, 3000, 2000);
    turned.Rotate(2000, 1500, 30.0f);
    std::vector<gdi_point> before = turned.Corners();
    turned.Flip({5000, 0}, {5000, 100});
    std::vector<gdi_point> after = turned.Corners();
    ASSERT_EQ(after.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(after[i].x, 10000 - before[i].x, 1) << i;
        EXPECT_NEAR(after[i].y, before[i].y, 1) << i;
    }
    // Mirrored back, it is where it began.
    turned.Flip({5000, 0}, {5000, 100});
    std::vector<gdi_point> again = turned.Corners();
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(again[i].x, before[i].x, 1);
        EXPECT_NEAR(again[i].y, before[i].y, 1);
    }
}

TEST_F(FigureRectangles, StoredAndCopied) {
    auto* rc = new ZmRectangle;
    rc->SetRectangle(100, 200, 900, 700);
    rc->Move(300, 300);
    std::vector<uint8_t> bytes = store({rc});
    loaded_group back;
    std::string msg;
    ASSERT_EQ(load(back, bytes, msg), 0) << msg;
    auto* got = dynamic_cast<ZmRectangle*>(back.GetChildAt(0));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->Corners(), rc->Corners());
    EXPECT_EQ(store({got}), bytes);
    std::unique_ptr<ZmObject> copy(rc->Duplicate(rc));
    auto* c = dynamic_cast<ZmRectangle*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Corners(), (std::vector<gdi_point>{{100, 200}, {900, 200}, {900, 700}, {100, 700}}));
    delete rc;
}
