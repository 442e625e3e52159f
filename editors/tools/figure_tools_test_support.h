// The common ground of the figure editor's tool tests: the managers with
// every figure tool registered, a tracing device the tools draw their
// feedback on, a test view the hit tests draw on, and the view manager's
// fan-outs in model units.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/figure/figure_test_support.h"
#include "editors/figureui/view_manager.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/tools_core_test_support.h"
#include "editors/tools/figure_tools.h"
#include "platform/gdi/gdi_trace_dc.h"

class FigureToolsTest : public ToolsTest {
  protected:
    void SetUp() override {
        ToolsTest::SetUp();
        figure_test_app();
        figure_register_all();
        zm_register_core_classes();
        Prepare();
        ZpSingleton<ZvViewManager>::Destroy();
        // The hit tests draw on the view's device.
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
    // What a fixture sets up beyond the common ground, before the tools
    // are registered.
    virtual void Prepare() {}

    static ZvViewManager& views() { return *ZvViewManager::GetInstance(); }
    static ZmObjectDatabase& db() { return *ZmModelManager::GetObjectDatabase(); }
    // The figures of a class in drawing order.
    template <class T>
    static std::vector<T*> All() {
        std::vector<ZmObject*> all;
        db().GetObjects(all);
        std::vector<T*> out;
        for (ZmObject* o : all)
            if (auto* t = dynamic_cast<T*>(o)) out.push_back(t);
        return out;
    }
    // A drag's begin, a step halfway, the end point and its end, without
    // the button's press and release.
    void DragSteps(gdi_point from, gdi_point to, uint32_t flags) {
        views().FireBeginDrag(from.x, from.y, flags, &dc);
        views().FireDrag((from.x + to.x) / 2, (from.y + to.y) / 2, flags, &dc);
        views().FireDrag(to.x, to.y, flags, &dc);
        views().FireEndDrag(to.x, to.y, flags, &dc);
    }
    // A press, then the drag's steps.
    void PressAndDrag(gdi_point from, gdi_point to, uint32_t flags) {
        views().FireLButtonDown(from.x, from.y, flags, &dc);
        DragSteps(from, to, flags);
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
