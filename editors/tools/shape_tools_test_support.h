// For the tests of the shape, construction, mark and point tools: the
// figure editor's managers with every tool registered, the figure classes,
// the figure editor's strings, a recording message box and a tracing
// device; the tools are fed through the view manager in model units.
#pragma once

#include <gtest/gtest.h>

#include "editors/figure/figure_database.h"
#include "editors/plexa/plexa_strings.h"
#include "editors/tools/core/editor_messages.h"
#include "editors/tools/core/selection.h"
#include "editors/tools/draw_controller.h"
#include "editors/tools/figure_tools_test_support.h"

class ShapeTools : public FigureToolsTest {
  protected:
    void Prepare() override {
        ZmFigureAttribute::ResetDefaults();
        SetCurrentSchoolType(3);
        zv_set_program_strings(plexa_string_table, plexa_string_table_size);
        zc_set_guidance_strings(plexa_guidance_table, plexa_guidance_table_size);
    }
    void TearDown() override {
        FigureToolsTest::TearDown();
        zv_set_program_strings(nullptr, 0);
        zc_set_guidance_strings(nullptr, 0);
    }
    // The tool of a command, made current by its command.
    template <class T>
    T* Use(uint32_t command) {
        manager().OnCommand(command);
        return dynamic_cast<T*>(manager().GetCurrentController());
    }
    void Click(gdi_point p, uint32_t flags = 0) { views().FireClick(p.x, p.y, flags, &dc); }
    void Hover(gdi_point p, uint32_t flags = 0) { views().FireHover(p.x, p.y, flags, &dc); }
    void Drag(gdi_point from, gdi_point to, uint32_t flags = 0) { DragSteps(from, to, flags); }
    size_t Count() {
        std::vector<ZmObject*> all;
        db().GetObjects(all);
        return all.size();
    }
    zv_recording_answerer messages;
};
