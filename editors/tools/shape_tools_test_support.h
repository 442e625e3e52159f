// For the tests of the shape, construction, mark and point tools: the
// figure editor's managers with every tool registered, the figure classes,
// the figure editor's strings, a recording message box and a tracing
// device; the tools are fed through the view manager in model units.
#pragma once

#include <gtest/gtest.h>

#include "editors/figure/figure_database.h"
#include "editors/figure/figure_test_support.h"
#include "editors/figureui/view_manager.h"
#include "editors/plexa/plexa_strings.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/editor_messages.h"
#include "editors/tools/core/selection.h"
#include "editors/tools/core/tools_core_test_support.h"
#include "editors/tools/draw_controller.h"
#include "editors/tools/figure_tools.h"
#include "platform/gdi/gdi_trace_dc.h"

class ShapeTools : public ToolsTest {
  protected:
    void SetUp() override {
        ToolsTest::SetUp();
        figure_test_app();
        figure_register_all();
        zm_register_core_classes();
        ZmFigureAttribute::ResetDefaults();
        SetCurrentSchoolType(3);
        ZpSingleton<ZvViewManager>::Destroy();
        zm_set_view(&view);
        zv_set_program_strings(plexa_string_table, plexa_string_table_size);
        zc_set_guidance_strings(plexa_guidance_table, plexa_guidance_table_size);
        zc_register_figure_tools(*manager().GetControllerTable());
        manager().Initialize();
    }
    void TearDown() override {
        manager().Finalize();
        ZpSingleton<ZvViewManager>::Destroy();
        ToolsTest::TearDown();
        zm_set_view(nullptr);
        zv_set_program_strings(nullptr, 0);
        zc_set_guidance_strings(nullptr, 0);
    }
    static ZvViewManager& views() { return *ZvViewManager::GetInstance(); }
    static ZmObjectDatabase& db() { return *ZmModelManager::GetObjectDatabase(); }
    // The tool of a command, made current by its command.
    template <class T>
    T* Use(uint32_t command) {
        manager().OnCommand(command);
        return dynamic_cast<T*>(manager().GetCurrentController());
    }
    void Click(gdi_point p, uint32_t flags = 0) { views().FireClick(p.x, p.y, flags, &dc); }
    void Hover(gdi_point p, uint32_t flags = 0) { views().FireHover(p.x, p.y, flags, &dc); }
    void Drag(gdi_point from, gdi_point to, uint32_t flags = 0) {
        views().FireBeginDrag(from.x, from.y, flags, &dc);
        views().FireDrag((from.x + to.x) / 2, (from.y + to.y) / 2, flags, &dc);
        views().FireDrag(to.x, to.y, flags, &dc);
        views().FireEndDrag(to.x, to.y, flags, &dc);
    }
    // The figures of a class in drawing order.
    template <class T>
    std::vector<T*> All() {
        std::vector<ZmObject*> all;
        db().GetObjects(all);
        std::vector<T*> out;
        for (ZmObject* o : all)
            if (auto* t = dynamic_cast<T*>(o)) out.push_back(t);
        return out;
    }
    size_t Count() {
        std::vector<ZmObject*> all;
        db().GetObjects(all);
        return all.size();
    }
    // The trace's lines that hold a text.
    int Traced(const std::string& what) const {
        int n = 0;
        for (const std::string& l : dc.lines)
            n += l.find(what) != std::string::npos;
        return n;
    }
    gdi_trace_dc dc;
    figure_test_view view;
    zv_recording_answerer messages;
};
