// The interactive transforms: a click on a selected line turns the
// selection upright or level (each object about its own centre), a dragged
// line mirrors the selection, a clicked point reflects it; each one undo
// step, with a copy left behind when asked.
#include "editors/tools/drawing_tools_test_support.h"
#include "editors/tools/transform_tools.h"

namespace {

class TransformTools : public DrawingTools {
  protected:
    void TearDown() override {
        g_keepOriginalOnRotate = 0;
        g_keepOriginalOnSymmetry = 0;
        DrawingTools::TearDown();
    }
    ZmLine* Line(gdi_point a, gdi_point b) {
        auto* l = static_cast<ZmLine*>(factory().CreateFigure(ZmLine::kTypeId));
        l->SetLine(a.x, a.y, b.x, b.y);
        l->Update();
        db().AddObject(l, 0);
        return l;
    }
    // A line's ends on the page, through its matrix.
    static std::pair<gdi_point, gdi_point> Ends(ZmLine* l) {
        gdi_point a, b;
        l->LocalToWorld(a, l->End(0));
        l->LocalToWorld(b, l->End(1));
        return {a, b};
    }
};

TEST_F(TransformTools, TheTurnsOfUprightAndLevel) {
    struct row {
        double direction;
        int mode;
        double turn;
    };
    for (row r : {row{30, 0, 60}, row{30, 1, 150}, row{180, 1, 0}, row{90, 0, 0}, row{300, 0, -210}})
        EXPECT_DOUBLE_EQ(zc_upright_turn(r.direction, r.mode), r.turn);
}

TEST_F(TransformTools, AClickOnASelectedThirtyDegreeLineStandsItUpOrLaysItDown) {
    for (int mode : {0, 1}) {
        db().DeleteAll();
        // 30 degrees counter-clockwise on the page, 2 cm long.
        ZmLine* l = Line({10000, 10000}, {10000 + 1732, 10000 - 1000});
        ZmPolygon* box = Box(2000, 2000, 4000, 3000);
        manager().GetSelection()->Clear();
        manager().GetSelection()->Add(l);
        manager().GetSelection()->Add(box);
        auto* tool = Choose<ZcRotateVHController>(mode == 0 ? 32994 : 32995);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->Mode(), mode);
        // A click beside every figure changes nothing and the tool stays.
        Click({15000, 15000});
        EXPECT_EQ(manager().GetCurrentController(), tool);
        Click({10000 + 866, 10000 - 500});
        EXPECT_NE(dynamic_cast<ZcNeutralController*>(manager().GetCurrentController()), nullptr);
        const auto [a, b] = Ends(l);
        if (mode == 0) EXPECT_NEAR(a.x, b.x, 2) << "upright";
        else EXPECT_NEAR(a.y, b.y, 2) << "level";
        // The box turned about its own centre (by 60 or 150 degrees).
        const gdi_point c = zc_figure_center(box);
        EXPECT_NEAR(c.x, 3000, 30);
        EXPECT_NEAR(c.y, 2500, 30);
        EXPECT_EQ(db().SnapshotCount(), 1u);
    }
}

TEST_F(TransformTools, ADraggedLineMirrorsTheSelection) {
    ZmPolygon* p = Polygon({{1000, 1000}, {3000, 1000}, {1000, 2000}});
    manager().GetSelection()->SelectOnly(p);
    g_keepOriginalOnSymmetry = 1;
    auto* tool = Choose<ZcLineMoveController>(32855);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->declared_steps, 2);
    // The vertical line x = 5000.
    views().FireBeginDrag(5000, 0, 0, &dc);
    EXPECT_EQ(tool->CurrentStep(), 2);
    views().FireDrag(5000, 2000, 0, &dc);
    views().FireEndDrag(5000, 4000, 0, &dc);
    EXPECT_NE(dynamic_cast<ZcNeutralController*>(manager().GetCurrentController()), nullptr);
    EXPECT_TRUE(zc_near(Points(p)[0], {9000, 1000}));
    EXPECT_TRUE(zc_near(Points(p)[1], {7000, 1000}));
    ASSERT_EQ(db().Root().GetChildCount(), 2);
    EXPECT_TRUE(db().Undo());
    EXPECT_EQ(db().Root().GetChildCount(), 1);
}

TEST_F(TransformTools, PointSymmetryAboutAnInnerPoint) {
    ZmPolygon* p = Polygon({{1000, 1000}, {5000, 1000}, {1000, 3000}});
    manager().GetSelection()->SelectOnly(p);
    EXPECT_EQ(State(32856).enabled, 1);
    auto* tool = Choose<ZcPointMoveController>(32856);
    ASSERT_NE(tool, nullptr);
    Click({2000, 2000});
    const std::vector<gdi_point> v = Points(p);
    EXPECT_TRUE(zc_near(v[0], {3000, 3000}, 2));
    EXPECT_TRUE(zc_near(v[1], {-1000, 3000}, 2));
    EXPECT_TRUE(zc_near(v[2], {3000, 1000}, 2));
    EXPECT_EQ(db().SnapshotCount(), 1u);
    EXPECT_NE(dynamic_cast<ZcNeutralController*>(manager().GetCurrentController()), nullptr);
}

}  // namespace
