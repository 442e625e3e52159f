// Vertex editing through the view manager: a triangle loses a vertex and
// keeps two, a click on the closing edge adds the first vertex, a dragged
// vertex is one undo step, the squares stay while the three tools hand
// over to each other, and the tools are off for other figures.
#include "editors/figure/shapes/shapes_string.h"
#include "editors/tools/drawing_tools_test_support.h"
#include "editors/tools/vertex_tools.h"

namespace {

class VertexTools : public DrawingTools {};

TEST_F(VertexTools, InsertingBeforeAVertex) {
    const std::vector<gdi_point> v = {{0, 0}, {100, 0}, {100, 100}};
    EXPECT_EQ(zc_insert_vertex(v, {100, 0}, {50, 0}), (std::vector<gdi_point>{{0, 0}, {50, 0}, {100, 0}, {100, 100}}));
    // The closing edge: before the first vertex.
    EXPECT_EQ(zc_insert_vertex(v, {0, 0}, {50, 50}), (std::vector<gdi_point>{{50, 50}, {0, 0}, {100, 0}, {100, 100}}));
    EXPECT_EQ(zc_insert_vertex(v, {7, 7}, {50, 50}), v);
}

TEST_F(VertexTools, ATriangleLosesOneVertexAndKeepsTwo) {
    ZmPolygon* p = Polygon({{1000, 1000}, {5000, 1000}, {1000, 4000}});
    manager().GetSelection()->SelectOnly(p);
    EXPECT_EQ(State(32851).enabled, 1);
    auto* tool = Choose<ZcDeleteVertex>(32851);
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->Shown());
    Click({5000, 1000});
    EXPECT_EQ(Points(p), (std::vector<gdi_point>{{1000, 1000}, {1000, 4000}}));
    EXPECT_EQ(db().SnapshotCount(), 1u);
    // A second delete is refused.
    Click({1000, 4000});
    EXPECT_EQ(Points(p).size(), 2u);
    EXPECT_EQ(db().SnapshotCount(), 1u);
}

TEST_F(VertexTools, AClickOnTheClosingEdgeAddsTheFirstVertex) {
    ZmPolygon* p = Polygon({{1000, 1000}, {5000, 1000}, {5000, 4000}, {1000, 4000}});
    manager().GetSelection()->SelectOnly(p);
    auto* tool = Choose<ZcAddVertex>(32852);
    ASSERT_NE(tool, nullptr);
    // The left side runs from the last vertex back to the first.
    Click({1000, 2500});
    const std::vector<gdi_point> v = Points(p);
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v[0], (gdi_point{1000, 2500}));
    EXPECT_EQ(v[1], (gdi_point{1000, 1000}));
    EXPECT_EQ(tool->Positions(), v);
    EXPECT_TRUE(db().Undo());
}

TEST_F(VertexTools, UndoAfterADragRestoresTheVertex) {
    ZmPolygon* p = Polygon({{1000, 1000}, {5000, 1000}, {1000, 4000}});
    manager().GetSelection()->SelectOnly(p);
    auto* tool = Choose<ZcEditVertex>(32850);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->declared_steps, 2);
    views().FireBeginDrag(5000, 1000, 0, &dc);
    EXPECT_EQ(tool->CurrentStep(), 2);
    views().FireDrag(6000, 2000, 0, &dc);
    views().FireEndDrag(7000, 3000, 0, &dc);
    EXPECT_EQ(tool->CurrentStep(), 1);
    EXPECT_EQ(Points(p)[1], (gdi_point{7000, 3000}));
    // The drag took its own step (it used to take none, so undo removed the
    // edit before it and the drag stayed).
    ASSERT_EQ(db().SnapshotCount(), 1u);
    manager().GetSelection()->Clear();
    ASSERT_TRUE(db().Undo());
    std::vector<ZmObject*> all;
    db().GetObjects(all);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(Points(all[0])[1], (gdi_point{5000, 1000}));
}

TEST_F(VertexTools, TheSquaresStayWhileTheVertexToolsHandOver) {
    ZmPolygon* p = Polygon({{1000, 1000}, {5000, 1000}, {1000, 4000}});
    manager().GetSelection()->SelectOnly(p);
    auto* edit = Choose<ZcEditVertex>(32850);
    ASSERT_TRUE(edit->Shown());
    auto* add = Choose<ZcAddVertex>(32852);
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(add->Shown());
    EXPECT_EQ(add->Positions().size(), 3u);
    // Its own command again: the selection tool, and the squares go.
    manager().OnCommand(32852);
    EXPECT_FALSE(add->Shown());
    EXPECT_TRUE(add->Positions().empty());
}

TEST_F(VertexTools, OnlyPolygonsPolylinesAndCurvesSelectedFirst) {
    ZmPolygon* p = Polygon({{1000, 1000}, {5000, 1000}, {1000, 4000}});
    ZmObject* s = factory().CreateFigure(ZmString::kTypeId);
    db().AddObject(s, 0);
    manager().GetSelection()->Clear();
    manager().GetSelection()->Add(s);
    manager().GetSelection()->Add(p);
    for (uint32_t id : {32850u, 32851u, 32852u})
        EXPECT_NE(State(id).enabled, 1) << id;
    // Not while a drawing tool is current either.
    manager().GetSelection()->SelectOnly(p);
    auto* vertex = dynamic_cast<ZcEditVertex*>(manager().GetControllerTable()->GetController(ZcEditVertex::kCode));
    EXPECT_EQ(vertex->IsAvailable(), 1);
    manager().OnCommand(32775);
    EXPECT_EQ(vertex->IsAvailable(), 0);
}

}  // namespace
