// The arrange and one-step transform commands through the selection tool's
// command bindings: grouping keeps the drawing order, ungrouping dissolves
// one level, the drawing-order moves (each an undo step when the order
// changes), the rotations and flips with and without a kept copy, their
// enabling, and the scaling about the first object's edges with the page's
// origin as the limit.
#include "editors/figure/shapes/shapes_spray.h"
#include "editors/figure/shapes/shapes_string.h"
#include "editors/tools/arrange_tools.h"
#include "editors/tools/drawing_tools_test_support.h"
#include "editors/tools/neutral_controller.h"

namespace {

class ArrangeTools : public DrawingTools {
  protected:
    void SetUp() override {
        DrawingTools::SetUp();
        g_keepOriginalOnRotate = 0;
        g_keepOriginalOnSymmetry = 0;
    }
    void TearDown() override {
        g_keepOriginalOnRotate = 0;
        g_keepOriginalOnSymmetry = 0;
        DrawingTools::TearDown();
    }
    void Select(const std::vector<ZmObject*>& objects) {
        manager().GetSelection()->Clear();
        for (ZmObject* o : objects)
            manager().GetSelection()->Add(o);
    }
    std::vector<ZmObject*> Order() { return db().Root().Children(); }
};

TEST_F(ArrangeTools, GroupingTwoObjectsApartMakesOneGroupInFrontInTheirOrder) {
    ZmPolygon* a = Box(0, 0, 1000, 1000);
    ZmPolygon* b = Box(2000, 0, 3000, 1000);
    ZmPolygon* c = Box(4000, 0, 5000, 1000);
    Select({c, a});
    EXPECT_EQ(State(32798).enabled, 1);
    manager().OnCommand(32798);
    ASSERT_EQ(db().Root().GetChildCount(), 2);
    auto* group = dynamic_cast<ZmGroup*>(Order().back());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(Order().front(), b);
    EXPECT_EQ(group->Children(), (std::vector<ZmObject*>{a, c}));
    EXPECT_EQ(manager().GetSelection()->GetFigures(), (std::vector<ZmObject*>{group}));
    EXPECT_NE(dynamic_cast<ZcNeutralController*>(manager().GetCurrentController()), nullptr);
    // One undo brings back the three separate objects.
    EXPECT_TRUE(db().Undo());
    EXPECT_EQ(db().Root().GetChildCount(), 3);
    for (ZmObject* o : Order())
        EXPECT_EQ(o->GetKind(), kZmKindFigure);
}

TEST_F(ArrangeTools, GroupingNeedsTwoAndUngroupingDissolvesOneLevel) {
    ZmPolygon* a = Box(0, 0, 1000, 1000);
    ZmPolygon* b = Box(2000, 0, 3000, 1000);
    ZmPolygon* c = Box(4000, 0, 5000, 1000);
    Select({a});
    EXPECT_NE(State(32798).enabled, 1);
    EXPECT_NE(State(32799).enabled, 1);
    Select({a, b});
    manager().OnCommand(32798);
    ZmObject* inner = manager().GetSelection()->GetFirst();
    Select({inner, c});
    manager().OnCommand(32798);
    ZmObject* outer = manager().GetSelection()->GetFirst();
    ASSERT_EQ(db().Root().GetChildCount(), 1);
    EXPECT_EQ(State(32799).enabled, 1);
    manager().OnCommand(32799);
    // The inner group stands again in the drawing, whole and selected.
    EXPECT_FALSE(db().Contains(outer));
    EXPECT_EQ(db().Root().GetChildCount(), 2);
    EXPECT_TRUE(db().Contains(inner));
    EXPECT_EQ(static_cast<ZmGroup*>(inner)->GetChildCount(), 2);
    EXPECT_TRUE(manager().GetSelection()->Contains(inner));
    EXPECT_TRUE(manager().GetSelection()->Contains(c));
}

TEST_F(ArrangeTools, TheDrawingOrderMovesAreOneUndoStepEachWhenTheOrderChanges) {
    // Objects by their index in a fresh drawing of three, back to front.
    struct row {
        uint32_t command;
        std::vector<int> selected;
        std::vector<int> order;
    };
    const row rows[] = {
        {32807, {2}, {0, 1, 2}},     // 前面 on the frontmost: nothing
        {32808, {0}, {0, 1, 2}},     // 背面 on the backmost: nothing
        {32807, {0}, {1, 0, 2}},     // 前面: one place
        {32804, {0, 1}, {2, 0, 1}},  // 最前面: the last processed ends frontmost
        {32806, {2, 1}, {1, 2, 0}},  // 最背面: the last processed ends backmost
        {32808, {2}, {0, 2, 1}},     // 背面: one place
    };
    for (const row& r : rows) {
        manager().SetNeutral();
        manager().GetSelection()->Clear();
        db().DeleteAll();
        const std::vector<ZmObject*> made = {Box(0, 0, 1000, 1000), Box(2000, 0, 3000, 1000), Box(4000, 0, 5000, 1000)};
        std::vector<ZmObject*> selected, order;
        for (int i : r.selected) selected.push_back(made[size_t(i)]);
        for (int i : r.order) order.push_back(made[size_t(i)]);
        std::vector<int32_t> lefts;
        for (ZmObject* o : made) lefts.push_back(o->BoundingRect().left);
        Select(selected);
        EXPECT_EQ(State(r.command).enabled, 1);
        manager().OnCommand(r.command);
        EXPECT_EQ(Order(), order) << r.command;
        // The order tools stay current and behave as the selection tool.
        EXPECT_NE(dynamic_cast<ZcMoveController*>(manager().GetCurrentController()), nullptr);
        const bool changed = made != order;
        ASSERT_EQ(db().SnapshotCount(), changed ? 1u : 0u) << r.command;
        if (!changed) continue;
        // Undo after a reorder restores the order before it (the reorder
        // used to take no step, so undo removed the edit before it).
        ASSERT_TRUE(db().Undo());
        const std::vector<ZmObject*> back = Order();
        ASSERT_EQ(back.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(back[i]->BoundingRect().left, lefts[i]) << r.command;
    }
}

TEST_F(ArrangeTools, LeftThenRightNinetyRestoresAndTheKeptCopiesStay) {
    ZmPolygon* p = Polygon({{1000, 1000}, {5000, 1000}, {1000, 3000}});
    const std::vector<gdi_point> start = Points(p);
    Select({p});
    EXPECT_EQ(State(32802).enabled, 1);
    manager().OnCommand(32802);
    EXPECT_NE(dynamic_cast<ZcNeutralController*>(manager().GetCurrentController()), nullptr);
    const std::vector<gdi_point> turned = Points(p);
    // Counter-clockwise on the page about the box's centre (3000, 2000):
    // (1000, 1000) goes to (2000, 4000).
    EXPECT_TRUE(zc_near(turned[0], {2000, 4000})) << turned[0].x << "," << turned[0].y;
    Select({p});
    manager().OnCommand(32803);
    const std::vector<gdi_point> back = Points(p);
    ASSERT_EQ(back.size(), start.size());
    for (size_t i = 0; i < start.size(); ++i)
        EXPECT_TRUE(zc_near(back[i], start[i])) << i;
    EXPECT_EQ(db().Root().GetChildCount(), 1);

    g_keepOriginalOnRotate = 1;
    Select({p});
    manager().OnCommand(32802);
    Select({p});
    manager().OnCommand(32803);
    ASSERT_EQ(db().Root().GetChildCount(), 3);
    // Each command left a copy where the figure stood before it.
    EXPECT_TRUE(zc_near(Points(Order()[1])[0], start[0]));
    EXPECT_TRUE(zc_near(Points(Order()[2])[0], turned[0]));
    EXPECT_FALSE(manager().GetSelection()->Contains(Order()[1]));
    // Two commands, two undo steps: the copies go with them.
    EXPECT_TRUE(db().Undo());
    EXPECT_TRUE(db().Undo());
    EXPECT_EQ(db().Root().GetChildCount(), 1);
}

TEST_F(ArrangeTools, TheStoredAngleTurnsAndZeroStillTakesAStep) {
    ZmPolygon* p = Polygon({{1000, 1000}, {5000, 1000}, {1000, 3000}});
    const std::vector<gdi_point> start = Points(p);
    auto* right = dynamic_cast<ZcBaseRotateController*>(manager().GetControllerTable()->GetController(20));
    ASSERT_NE(right, nullptr);
    right->SetAngle(330);
    Select({p});
    manager().OnCommand(32974);
    // 330 counter-clockwise is 30 clockwise about (3000, 2000).
    const double a = -30.0 * 3.14159265358979 / 180.0;
    const double x = -2000, y = -1000;
    const gdi_point want{int32_t(3000 + x * std::cos(a) + y * std::sin(a)),
                         int32_t(2000 - x * std::sin(a) + y * std::cos(a))};
    EXPECT_TRUE(zc_near(Points(p)[0], want, 2)) << Points(p)[0].x << "," << Points(p)[0].y;
    auto* left = dynamic_cast<ZcBaseRotateController*>(manager().GetControllerTable()->GetController(21));
    left->SetAngle(0);
    const size_t steps = db().SnapshotCount();
    const std::vector<gdi_point> now = Points(p);
    Select({p});
    manager().OnCommand(32973);
    EXPECT_EQ(db().SnapshotCount(), steps + 1);
    EXPECT_EQ(Points(p), now);
    (void)start;
}

TEST_F(ArrangeTools, AStringGreysTheRotationsAndAFigureThatCannotFlipGreysTheFlips) {
    ZmPolygon* p = Box(0, 0, 1000, 1000);
    auto* s = factory().CreateFigure(ZmString::kTypeId);
    db().AddObject(s, 0);
    auto* spray = static_cast<ZmSpray*>(factory().CreateFigure(ZmSpray::kTypeId));
    spray->SetSprayPoints({{100, 100}, {200, 200}});
    db().AddObject(spray, 0);
    struct row {
        std::vector<ZmObject*> selected;
        int rotations, flips;
    };
    const row rows[] = {
        {{}, 0, 0},
        {{p}, 1, 1},
        {{p, s}, 0, 0},
        {{p, spray}, 1, 0},
    };
    for (const row& r : rows) {
        Select(r.selected);
        for (uint32_t id : {32802u, 32803u, 32973u, 32974u})
            EXPECT_EQ(State(id).enabled == 1 ? 1 : 0, r.rotations) << id << " of " << r.selected.size();
        for (uint32_t id : {32853u, 32854u})
            EXPECT_EQ(State(id).enabled == 1 ? 1 : 0, r.flips) << id << " of " << r.selected.size();
    }
}

TEST_F(ArrangeTools, FlipsMirrorInTheBoxMiddleAndKeepACopyWhenAsked) {
    ZmPolygon* p = Polygon({{1000, 1000}, {5000, 1000}, {1000, 3000}});
    Select({p});
    manager().OnCommand(32853);
    // Left-right about x = 3000.
    EXPECT_TRUE(zc_near(Points(p)[0], {5000, 1000}));
    EXPECT_TRUE(zc_near(Points(p)[2], {5000, 3000}));
    EXPECT_EQ(manager().GetSelection()->GetFigures(), (std::vector<ZmObject*>{p}));
    g_keepOriginalOnSymmetry = 1;
    manager().OnCommand(32854);
    // Top-bottom about y = 2000, a copy left where it was.
    EXPECT_TRUE(zc_near(Points(p)[0], {5000, 3000}));
    ASSERT_EQ(db().Root().GetChildCount(), 2);
    EXPECT_TRUE(zc_near(Points(Order()[1])[0], {5000, 1000}));
    EXPECT_TRUE(db().Undo());
    EXPECT_EQ(db().Root().GetChildCount(), 1);
}

TEST_F(ArrangeTools, ScalingKeepsTheLeftEdgeAndBringsAPushedCornerToTheOrigin) {
    ZmPolygon* p = Box(100, 1000, 1100, 2000);
    auto* tool = dynamic_cast<ZcScalingController*>(manager().GetControllerTable()->GetController(17));
    ASSERT_NE(tool, nullptr);
    tool->horizontalPercent = 200;
    tool->verticalPercent = 100;
    Select({p});
    const gdi_rect before = p->BoundingRect();
    manager().OnCommand(32809);
    EXPECT_EQ(manager().GetCurrentController(), tool);
    // The outline keeps its left side (the bounds' margin for the line's
    // width is not scaled) and doubles its width.
    gdi_rect r = p->BoundingRect();
    std::vector<gdi_point> v = Points(p);
    EXPECT_NEAR(r.left, before.left, 30);
    EXPECT_NEAR(v[1].x - v[0].x, 2000, 1);
    EXPECT_EQ(r.top, before.top);
    EXPECT_EQ(r.bottom, before.bottom);
    EXPECT_TRUE(db().Undo());

    // Two figures about the first one's edges; the second one's corner
    // would leave the page above its top.
    p = static_cast<ZmPolygon*>(Order()[0]);
    ZmPolygon* q = Box(2000, 100, 2500, 600);
    tool->horizontalPercent = 100;
    tool->verticalPercent = 400;
    tool->keepOriginal = 1;
    Select({p, q});
    manager().OnCommand(32809);
    // About y = 1000 (the first one's top): q's top 100 goes to -2600, so
    // the selection's top-left corner (100, -2600) is moved onto the
    // page's origin.
    r = zm_union(p->BoundingRect(), q->BoundingRect());
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(db().Root().GetChildCount(), 4);
    EXPECT_TRUE(db().Undo());
    EXPECT_EQ(db().Root().GetChildCount(), 2);
}

}  // namespace
