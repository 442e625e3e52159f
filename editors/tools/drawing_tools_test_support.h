// For the tests of the drawing and transform tools: the figure editor's
// managers with every tool registered, a tracing device the tools draw
// their feedback on, the view manager's fan-outs in model units, and small
// builders of figures already in the drawing.
#pragma once

#include <gtest/gtest.h>

#include "editors/figure/figure_test_support.h"
#include "editors/figure/shapes/shapes_line.h"
#include "editors/figure/shapes/shapes_polygon.h"
#include "editors/figureui/view_manager.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/tools_core_test_support.h"
#include "editors/tools/figure_tools.h"
#include "platform/gdi/gdi_trace_dc.h"

class DrawingTools : public ToolsTest {
  protected:
    void SetUp() override {
        ToolsTest::SetUp();
        figure_test_app();
        figure_register_all();
        zm_register_core_classes();
        ZpSingleton<ZvViewManager>::Destroy();
        zm_set_view(&view);
        zc_register_figure_tools(*manager().GetControllerTable());
        manager().Initialize();
    }
    void TearDown() override {
        manager().Finalize();
        ZpSingleton<ZvViewManager>::Destroy();
        ToolsTest::TearDown();
        zm_set_view(nullptr);
    }
    static ZvViewManager& views() { return *ZvViewManager::GetInstance(); }
    static ZmObjectDatabase& db() { return *ZmModelManager::GetObjectDatabase(); }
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
    template <class Figure>
    std::vector<Figure*> All() {
        std::vector<ZmObject*> all;
        db().GetObjects(all);
        std::vector<Figure*> out;
        for (ZmObject* o : all)
            if (auto* f = dynamic_cast<Figure*>(o)) out.push_back(f);
        return out;
    }
    void Drag(gdi_point from, gdi_point to, uint32_t flags = 0) {
        views().FireLButtonDown(from.x, from.y, flags, &dc);
        views().FireBeginDrag(from.x, from.y, flags, &dc);
        views().FireDrag((from.x + to.x) / 2, (from.y + to.y) / 2, flags, &dc);
        views().FireDrag(to.x, to.y, flags, &dc);
        views().FireEndDrag(to.x, to.y, flags, &dc);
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
    // Lines the device drew that contain the text.
    int Traced(const std::string& what) const {
        int n = 0;
        for (const std::string& l : dc.lines)
            n += l.find(what) != std::string::npos;
        return n;
    }
    gdi_trace_dc dc;
    figure_test_view view;
};

// Whether two points lie within a unit of each other.
inline bool zc_near(gdi_point a, gdi_point b, int32_t tolerance = 1) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}
