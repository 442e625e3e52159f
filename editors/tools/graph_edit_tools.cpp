#include "editors/tools/graph_edit_tools.h"

#include "editors/figure/figure_database.h"
#include "editors/figure/figure_numeric_string.h"
#include "editors/figure/graphs/function_graph.h"
#include "editors/figure/graphs/function_group.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/graph_tools.h"
#include "editors/tools/place_tool_support.h"

using zc_place_tool::manager;

// ---- 92: the axis under edit ----

void ZcEditGraphAxisController::Activate() {
    ZcEditGraphController::Activate();
    axis_ = zc_selected_axis();
}

void ZcEditGraphAxisController::Deactivate() {
    manager().GetSelection()->Clear();
    ZcEditGraphController::Deactivate();
}

int ZcEditGraphAxisController::OnCommand(uint32_t id) {
    return zc_own_command(id, kAxisCommand) || ZcEditGraphController::OnCommand(id);
}

int ZcEditGraphAxisController::OnUpdateCommand(uint32_t id, ZcCmdUI* ui) {
    return zc_own_command_state(id, kAxisCommand, ui) || ZcEditGraphController::OnUpdateCommand(id, ui);
}

// ---- 93: one graph under edit ----

void ZcEditGraphLineController::Activate() {
    ZcGraphController::Activate();
    Begin(kCommand, kGuidance);
}

ZmFunctionGroup* ZcEditGraphLineController::Group() const {
    return dynamic_cast<ZmFunctionGroup*>(target_);
}

void ZcEditGraphLineController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    ZmAxis* axis = zc_selected_axis();
    if (!axis) return;
    if (ZmFunctionGroup* g = zc_graph_at(axis, x, y)) {
        if (ZmFunction* f = g->GetFunction(g->kind)) {
            f->SetHighlight(1);
            f->Update();
        }
        // The tool again: its page turns to the new graph.
        zc_edit_graph(g);
        return;
    }
    if (!axis->HitTestBox(x, y)) {
        manager().GetSelection()->SelectOnly(nullptr);
        manager().SetNeutral();
        return;
    }
    ZmFigure* top = ZmModelManager::GetObjectDatabase()->FindFigureAt(x, y);
    if (top && top->GetTypeId() == ZmNumericString::kTypeId) {
        manager().SetNeutral();
        manager().GetSelection()->SelectOnly(top);
    } else if (!top) {
        manager().SetNeutral();
        manager().GetSelection()->SelectOnly(axis);
    }
}
