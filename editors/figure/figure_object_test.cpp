// The object base on the test polygon: transforms post-multiply (rotation,
// then scaling, then the move), truncation toward zero, the transformed
// flag, the highlight's picked point, and what an update tells.
#include "editors/figure/figure_object.h"

#include "editors/figure/figure_test_support.h"

namespace {

class FigureObject : public FigureTest {};

// An observer that reads the invalidation rectangles while it is told.
struct rect_watch : ZmModelEventReceiver {
    gdi_rect previous{}, current{};
    int changes = 0;
    void OnObjectChanged(ZmObject* o) override {
        o->GetInvalidationRects(previous, current);
        ++changes;
    }
};

}  // namespace

TEST_F(FigureObject, AFreshObjectMapsPointsToThemselves) {
    ZmGroup g;
    EXPECT_EQ(g.Matrix(), ZpMatrix{});
    gdi_point p;
    g.LocalToWorld(p, {123, -45});
    EXPECT_EQ(p, (gdi_point{123, -45}));
    EXPECT_TRUE(g.BoundingRect().empty());
    EXPECT_EQ(g.GetKind(), kZmKindGroup);
    EXPECT_EQ(g.GetTypeId(), 0);
}

TEST_F(FigureObject, TransformsApplyAfterWhatTheMatrixDoes) {
    // Each row: the operations, then where the local point (1000, 0) of a
    // figure at the origin lands.
    const struct {
        const char* name;
        std::function<void(test_polygon&)> ops;
        gdi_point lands;
        int transformed;
    } cases[] = {
        {"move", [](test_polygon& f) { f.Move(100, 50); }, {1100, 50}, 0},
        {"rotate then move", [](test_polygon& f) { f.Rotate(0, 0, 90); f.Move(100, 0); }, {100, -1000}, 1},
        {"move then rotate", [](test_polygon& f) { f.Move(100, 0); f.Rotate(0, 0, 90); }, {0, -1100}, 1},
        {"scale about a centre", [](test_polygon& f) { f.Scale(500, 0, 2, 3); }, {1500, 0}, 1},
        {"flip", [](test_polygon& f) { f.Flip({0, 0}, {0, 10}); }, {1000, 0}, 1},
        {"move by nothing", [](test_polygon& f) { f.Move(0, 0); }, {1000, 0}, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<test_polygon> f(test_polygon::Make({{0, 0}, {1000, 0}, {0, 1000}}));
        c.ops(*f);
        gdi_point p;
        f->LocalToWorld(p, {1000, 0});
        EXPECT_NEAR(p.x, c.lands.x, 1);
        EXPECT_NEAR(p.y, c.lands.y, 1);
        EXPECT_EQ(f->IsTransformed(), c.transformed);
        // The flag survives a store and a reload.
        std::unique_ptr<ZmObject> copy(factory().CloneObject(f.get()));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->IsTransformed(), c.transformed);
        EXPECT_EQ(copy->Matrix(), f->Matrix());
    }
}

TEST_F(FigureObject, PendingTransformsGoRotationScalingMove) {
    std::unique_ptr<test_polygon> f(test_polygon::Make({{1000, 0}, {2000, 0}, {1000, 1000}}));
    gdi_point p;
    // The local (0, 0) is the model (1000, 0): turned 90 degrees about the
    // origin to (0, -1000), scaled by 2 about (0, 0) to (0, -2000), moved by
    // (10, 20).
    f->MapPoint(p, 0, 0, 10, 20, 0, 0, 2.0f, 2.0f, 0, 0, 90.0f);
    EXPECT_NEAR(p.x, 10, 1);
    EXPECT_NEAR(p.y, -1980, 1);
    // Without a pending transform MapPoint is LocalToWorld.
    gdi_point a, b;
    f->MapPoint(a, 333, -77, 0, 0, 0, 0, 1.0f, 1.0f, 0, 0, 0.0f);
    f->LocalToWorld(b, {333, -77});
    EXPECT_EQ(a, b);
}

TEST_F(FigureObject, CoordinatesAreTruncatedTowardZero) {
    std::unique_ptr<test_polygon> f(test_polygon::Make({{0, 0}, {10, 0}, {0, 10}}));
    f->Transform(ZpMath::ScalingMatrix(0.1f, 0.1f));
    gdi_point p;
    f->LocalToWorld(p, {-7, 29});  // (-0.7, 2.9)
    EXPECT_EQ(p, (gdi_point{0, 2}));
}

TEST_F(FigureObject, HighlightOffForgetsThePickedPoint) {
    std::unique_ptr<test_polygon> f(test_polygon::Box(0, 0, 1000, 1000));
    std::vector<gdi_point> ends;
    ASSERT_EQ(f->HitPart(500, 0, ends), 1);
    f->SetHighlight(1);
    EXPECT_EQ(f->PickedPoint(), (gdi_point{500, 0}));
    f->SetHighlight(0);
    EXPECT_EQ(f->PickedPoint(), (gdi_point{}));
}

TEST_F(FigureObject, UpdateShowsTheOldAndNewAreaWhileItTells) {
    rect_watch watch;
    db().AddReceiver(&watch);
    std::unique_ptr<test_polygon> f(test_polygon::Box(0, 0, 1000, 500));
    gdi_rect before = f->BoundingRect();
    EXPECT_EQ(before, (gdi_rect{-25, -25, 1025, 525}));
    watch.changes = 0;
    f->Move(100, 0);
    EXPECT_EQ(watch.changes, 1);
    EXPECT_EQ(watch.previous, before);
    EXPECT_EQ(watch.current, (gdi_rect{75, -25, 1125, 525}));
    gdi_rect previous, current;
    f->GetInvalidationRects(previous, current);
    EXPECT_TRUE(previous == gdi_rect{});
    // A transform alone tells nobody; a move by nothing tells once.
    f->Transform(ZpMath::TranslationMatrix(5, 5));
    EXPECT_EQ(watch.changes, 1);
    f->Move(0, 0);
    EXPECT_EQ(watch.changes, 2);
    db().RemoveReceiver(&watch);
}
