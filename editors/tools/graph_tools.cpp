#include "editors/tools/graph_tools.h"

#include <algorithm>
#include <cmath>

#include "editors/figure/figure_database.h"
#include "editors/figure/figure_factory.h"
#include "editors/figure/graphs/function_graph.h"
#include "editors/figure/graphs/function_group.h"
#include "editors/figure/graphs/function_string.h"
#include "editors/figureui/view_manager.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/editor_messages.h"
#include "editors/tools/graph_edit_tools.h"

namespace {

ZcControllerManager& graph_tools_manager() {
    return *ZcControllerManager::GetInstance();
}

ZcController* tool(int code) {
    return graph_tools_manager().GetControllerTable()->GetController(code);
}

ZmObjectDatabase& graph_tools_database() {
    return *ZmModelManager::GetObjectDatabase();
}

// Ends a graph tool: nothing selected, the selection tool current.
void leave() {
    graph_tools_manager().GetSelection()->SelectOnly(nullptr);
    graph_tools_manager().SetNeutral();
}

ZmFunctionGroup* new_group(ZmAxis* axis) {
    auto* g = static_cast<ZmFunctionGroup*>(zm_factory().CreateFigure(ZmFunctionGroup::kTypeId));
    if (g) g->CreateMembers(axis);
    return g;
}

// The height (in axis units) at which a graph of the axis crosses the
// vertical line at x, the crossing nearest to near_y; false when no graph
// of the axis reaches x. Curves are followed along their samples; the dots
// of an implicit curve are taken within 0.5 mm of the line.
bool graph_height_at(ZmAxis* axis, double x, double near_y, double& out) {
    const double sx = axis->range.xScale * 100, sy = axis->range.yScale * 100;
    if (sx == 0 || sy == 0) return false;
    const double X = x * sx, Y = -near_y * sy;
    bool found = false;
    double best = 0, best_distance = 0;
    const auto consider = [&](double y) {
        if (!found || std::fabs(y - Y) < best_distance) best = y, best_distance = std::fabs(y - Y);
        found = true;
    };
    for (ZmFunctionGroup* g : axis->GetFunctionGroups()) {
        ZmFunction* f = g->GetFunction(g->kind);
        if (!f || f->IsFunctionPoint()) continue;
        const std::vector<GraphRecord>& data = f->GraphData();
        const bool dots = f->Formula() && f->Formula()->kind == 7;
        for (size_t i = 0; i < data.size(); ++i) {
            const GraphRecord& b = data[i];
            if (b.gap) continue;
            if (dots) {
                if (std::fabs(b.x - X) <= 50) consider(b.y);
                continue;
            }
            if (i == 0 || data[i - 1].gap) {
                if (b.x == X) consider(b.y);
                continue;
            }
            const GraphRecord& a = data[i - 1];
            if (std::min(a.x, b.x) > X || std::max(a.x, b.x) < X) continue;
            if (a.x == b.x)
                consider(std::fabs(a.y - Y) < std::fabs(b.y - Y) ? a.y : b.y);
            else
                consider(a.y + (X - a.x) / (b.x - a.x) * (b.y - a.y));
        }
    }
    if (found) out = -best / sy;
    return found;
}

}  // namespace

ZmFunctionGroup* zc_graph_at(ZmAxis* axis, int32_t x, int32_t y) {
    if (!axis) return nullptr;
    for (ZmFunctionGroup* g : axis->GetFunctionGroups())
        if (ZmFunction* f = g->GetFunction(g->kind); f && f->HitTest(x, y)) return g;
    return nullptr;
}

void zc_attach_graph(ZmAxis* axis, ZmFunctionGroup* group) {
    graph_tools_database().SaveUndoSnapshot();
    axis->AddFunctionGroup(group);
}

void zc_detach_graph(ZmAxis* axis, ZmFunctionGroup* group) {
    graph_tools_database().SaveUndoSnapshot();
    axis->RemoveFunctionGroup(group);
}

void zc_edit_graph(ZmFunctionGroup* group) {
    auto* edit = dynamic_cast<ZcEditGraphLineController*>(tool(kZcEditGraphLineTool));
    if (!edit) return;
    edit->SetTarget(group);
    graph_tools_manager().SetController(edit);
}

// ---- 91: the coordinate axes ----

ZcGraphAxisController::~ZcGraphAxisController() {
    delete pending_;
}

void ZcGraphAxisController::Activate() {
    ZcEditGraphController::Activate();
    tool_name_id = int(kCommand);
    delete pending_;
    pending_ = static_cast<ZmAxis*>(zm_factory().CreateFigure(ZmAxis::kTypeId));
    graph_tools_manager().GetSelection()->Clear();
}

void ZcGraphAxisController::Deactivate() {
    if (pending_) zm_factory().ReleaseObject(pending_);
    pending_ = nullptr;
    ZcEditGraphController::Deactivate();
}

int ZcGraphAxisController::OnCommand(uint32_t id) {
    return zc_own_command(id, kCommand) || ZcEditGraphController::OnCommand(id);
}

int ZcGraphAxisController::OnUpdateCommand(uint32_t id, ZcCmdUI* ui) {
    return zc_own_command_state(id, kCommand, ui) || ZcEditGraphController::OnUpdateCommand(id, ui);
}

void ZcGraphAxisController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    if (!pending_) return;
    ZmAxis* axis = pending_;
    pending_ = nullptr;
    axis->SetPositionAndRange(x, y, range_);
    graph_tools_database().AddObject(axis, 1);
    axis->Update();
    graph_tools_manager().GetSelection()->SelectOnly(axis);
    pending_ = static_cast<ZmAxis*>(zm_factory().CreateFigure(ZmAxis::kTypeId));
    graph_tools_manager().SetController(tool(kZcGraphListTool));
}

void ZcGraphAxisController::OnSetCursor(gdi_point*, gdi_dc*) {
    ZvViewManager::GetInstance()->SetCursor(zv_cursor::cross);
}

// ---- 94: a new graph ----

void ZcGraphAddGraphController::Activate() {
    ZcGraphController::Activate();
    Begin(kCommand, kGuidance);
    AddGraph(nullptr, 0);
}

void ZcGraphAddGraphController::AddGraph(ZmFunctionGroup* group, int retry) {
    // The dialog reopens on the same group until its graph can be drawn
    // or the teacher cancels.
    for (;;) {
        auto* list = dynamic_cast<ZcGraphListGraphController*>(tool(kZcGraphListTool));
        if (!list) return;
        if (!group) group = new_group(zc_selected_axis());
        if (!group) return;
        graph_tools_manager().SetController(list);
        if (list->ShowListDialog(group, retry) != 1) {
            zm_factory().ReleaseObject(group);
            return;
        }
        ZmAxis* axis = zc_selected_axis();
        target_ = axis;
        if (!axis) {
            zm_factory().ReleaseObject(group);
            return;
        }
        if (group->UpdateFunction(axis) == 1) {
            zc_attach_graph(axis, group);
            zc_edit_graph(group);
            return;
        }
        retry = 1;
    }
}

// ---- 95: deleting a graph ----

void ZcGraphDeleteGraphController::Activate() {
    ZcGraphController::Activate();
    Begin(kCommand, kGuidance);
}

void ZcGraphDeleteGraphController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    if (!axis_) return;
    ZmAxis* axis = axis_;
    // Only the first graph under the point is asked about, whatever the
    // answer.
    if (ZmFunctionGroup* g = zc_graph_at(axis, x, y))
        if (zv_show_message(kZcMsgDeleteGraph, ZV_MB_OKCANCEL, ZV_MB_ICONQUESTION) == ZV_ID_OK)
            zc_detach_graph(axis, g);
    if (!graph_tools_database().Contains(axis) || !axis->HitTestBox(x, y)) leave();
}

// ---- 96: the list of graphs ----

void ZcGraphListGraphController::Activate() {
    ZcGraphController::Activate();
    Begin(kCommand, kGuidance);
    target_ = nullptr;
}

void ZcGraphListGraphController::Deactivate() {
    if (target_ && graph_tools_database().Contains(axis_)) {
        target_->SetHighlight(0);
        target_->Update();
    }
    target_ = nullptr;
    ZcGraphController::Deactivate();
}

int ZcGraphListGraphController::ShowListDialog(ZmFunctionGroup* group, int retry) {
    ZcSelection* selection = graph_tools_manager().GetSelection();
    selection->SetCurrentNumericString(group ? group->GetNumericString(group->kind) : nullptr);
    const int result = zc_run_graph_dialog(group, retry);
    selection->SetCurrentNumericString(nullptr);
    return result;
}

void ZcGraphListGraphController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    if (!axis_) return;
    if (ZmFunctionGroup* g = zc_graph_at(axis_, x, y)) {
        if (ZmFunction* f = g->GetFunction(g->kind)) {
            f->SetHighlight(1);
            f->Update();
            target_ = f;
        }
        zc_edit_graph(g);
        return;
    }
    ZmFigure* top = graph_tools_database().FindFigureAt(x, y);
    if (axis_->HitTestBox(x, y)) {
        if (top && top->GetTypeId() == ZmNumericString::kTypeId) {
            graph_tools_manager().SetNeutral();
            graph_tools_manager().GetSelection()->SelectOnly(top);
        }
        return;
    }
    if (top && top->GetTypeId() == ZmAxis::kTypeId) {
        graph_tools_manager().GetSelection()->SelectOnly(top);
        graph_tools_manager().OpenFigure(top->GetTypeId(), top, {x, y});
        return;
    }
    leave();
}

// ---- 97: a point on the plane ----

void ZcGraphPointController::Activate() {
    ZcGraphController::Activate();
    Begin(kCommand, kGuidance);
}

void ZcGraphPointController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    if (!axis_) return;
    if (axis_->HitTestBox(x, y)) {
        float u = 0, v = 0;
        axis_->ModelToAxis(x, y, u, v);
        // The point goes on the graph at the x clicked (as it is written,
        // to two decimals); with no graph there, where it was clicked.
        const double written_x = std::round(double(u) * 100) / 100;
        if (double on_graph = 0; graph_height_at(axis_, written_x, v, on_graph)) {
            u = float(written_x);
            v = float(on_graph);
        }
        if (ZmFunctionGroup* g = new_group(axis_)) {
            g->kind = 9;
            std::vector<ZmObject*> members = g->GetMembers();
            for (size_t i : {size_t(22), size_t(23)}) {
                auto* s = dynamic_cast<ZmFunctionNumericString*>(members[i]);
                if (!s) continue;
                s->AppendNumber(i == 22 ? u : v);
                s->Update();
            }
            if (g->UpdateFunction(axis_) == 1) {
                zc_attach_graph(axis_, g);
                zc_edit_graph(g);
            } else {
                zm_factory().ReleaseObject(g);
            }
        }
    }
    if (!axis_->HitTestBox(x, y)) leave();
}
