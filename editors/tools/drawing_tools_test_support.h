// For the tests of the drawing and transform tools: the figure editor's
// managers with every tool registered, a tracing device the tools draw
// their feedback on, the view manager's fan-outs in model units, and small
// builders of figures already in the drawing.
#pragma once

#include <gtest/gtest.h>

#include "editors/figure/shapes/shapes_line.h"
#include "editors/figure/shapes/shapes_polygon.h"
#include "editors/tools/figure_tools_test_support.h"

class DrawingTools : public FigureToolsTest {
  protected:
    static ZmObjectFactory& factory() { return *ZmModelManager::GetInstance()->GetFactory(); }
    template <class Tool>
    Tool* Choose(uint32_t command) {
        manager().OnCommand(command);
        return dynamic_cast<Tool*>(manager().GetCurrentController());
    }
    static ZcCmdUI State(uint32_t id) {
        ZcCmdUI ui;
        manager().OnUpdateCmdUI(id, &ui);
        return ui;
    }
    // A polygon of the points added to the drawing (no undo step).
    ZmPolygon* Polygon(const std::vector<gdi_point>& points) {
        auto* p = static_cast<ZmPolygon*>(factory().CreateFigure(ZmPolygon::kTypeId));
        p->SetVertices(points);
        p->Update();
        db().AddObject(p, 0);
        return p;
    }
    ZmPolygon* Box(int32_t l, int32_t t, int32_t r, int32_t b) { return Polygon({{l, t}, {r, t}, {r, b}, {l, b}}); }
    static std::vector<gdi_point> Points(ZmObject* o) {
        std::vector<gdi_point> out;
        o->GetWorldVertices(out);
        return out;
    }
    void Drag(gdi_point from, gdi_point to, uint32_t flags = 0) {
        PressAndDrag(from, to, flags);
        views().FireLButtonUp(to.x, to.y, flags, &dc);
    }
    void Click(gdi_point p, uint32_t flags = 0) {
        views().FireLButtonDown(p.x, p.y, flags, &dc);
        views().FireLButtonUp(p.x, p.y, flags, &dc);
        views().FireClick(p.x, p.y, flags, &dc);
    }
    // A move without a button, as the view sends it: a move, then a hover.
    void Move(gdi_point p, uint32_t flags = 0) {
        views().FireMouseMove(p.x, p.y, flags, &dc);
        views().FireHover(p.x, p.y, flags, &dc);
    }
    // The view's double click: a click, then the second press.
    void DoubleClick(gdi_point p, uint32_t flags = 0) {
        Click(p, flags);
        views().FireLButtonDown(p.x, p.y, flags, &dc);
        views().FireLButtonDblClk(p.x, p.y, flags, &dc);
        views().FireLButtonUp(p.x, p.y, flags, &dc);
    }
};

// Whether two points lie within a unit of each other.
inline bool zc_near(gdi_point a, gdi_point b, int32_t tolerance = 1) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}
