#include "editors/tools/draw_tool_support.h"

#include <algorithm>
#include <cmath>

#include "editors/figure/figure_base.h"
#include "editors/figure/figure_database.h"
#include "editors/figureui/view_manager.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/window_port.h"
#include "editors/tools/draw_controller.h"
#include "editors/tools/tool_steps.h"

zc_pending_figure::~zc_pending_figure() {
    if (figure_ && ZpSingleton<ZmModelManager>::Exists())
        ZmModelManager::GetInstance()->GetFactory()->ReleaseObject(figure_);
    figure_ = nullptr;
}

ZmFigure* zc_pending_figure::Prepare() {
    if (!figure_)
        figure_ = dynamic_cast<ZmFigure*>(ZmModelManager::GetInstance()->GetFactory()->CreateFigure(type_));
    if (figure_) zc_selection()->SelectOnly(figure_);
    return figure_;
}

void zc_pending_figure::Release() {
    zc_selection()->Clear();
    if (figure_) ZmModelManager::GetInstance()->GetFactory()->ReleaseObject(figure_);
    figure_ = nullptr;
}

ZmFigure* zc_pending_figure::Commit() {
    ZmFigure* added = figure_;
    if (!added) return nullptr;
    zc_db()->AddObject(added, 1);
    figure_ = nullptr;
    Prepare();
    if (figure_) zc_selection()->SelectPending(figure_, added);
    return added;
}

ZmObjectDatabase* zc_db() {
    return ZmModelManager::GetObjectDatabase();
}

bool zc_still_drawn(const ZmObject* figure) {
    if (!figure) return false;
    std::vector<ZmObject*> all;
    zc_db()->GetAllFigures(all);
    return std::find(all.begin(), all.end(), figure) != all.end();
}

ZcSelection* zc_selection() {
    return ZcControllerManager::GetInstance()->GetSelection();
}

int zc_own_command(ZcGeneralController* tool, uint32_t own, uint32_t id) {
    return zc_own_command(tool, own, own, id);
}

int zc_own_update(ZcGeneralController* tool, uint32_t own, uint32_t id, ZcCmdUI* ui) {
    return zc_own_update(tool, own, own, id, ui);
}

int zc_own_command(ZcGeneralController* tool, uint32_t own, uint32_t alias, uint32_t id) {
    if (id == own || id == alias) {
        ZcControllerManager::GetInstance()->SetNeutral();
        return 1;
    }
    return tool->ZcGeneralController::OnCommand(id);
}

int zc_own_update(ZcGeneralController* tool, uint32_t own, uint32_t alias, uint32_t id, ZcCmdUI* ui) {
    if (id == own || id == alias) {
        if (ui) {
            ui->Enable(true);
            ui->SetCheck(1);
        }
        return 1;
    }
    return tool->ZcGeneralController::OnUpdateCommand(id, ui);
}

void zc_add_receivers(ZvViewEventReceiver* view, ZvMouseEventReceiver* mouse, ZvGuidanceStepDlgEventReceiver* step,
                      bool& registered) {
    if (registered) return;
    ZvViewManager* views = ZvViewManager::GetInstance();
    views->AddViewReceiver(view);
    views->AddMouseReceiver(mouse);
    views->AddGuidanceStepReceiver(step);
    registered = true;
}

void zc_remove_receivers(ZvViewEventReceiver* view, ZvMouseEventReceiver* mouse,
                         ZvGuidanceStepDlgEventReceiver* step, bool& registered) {
    if (!registered) return;
    ZvViewManager* views = ZvViewManager::GetInstance();
    views->RemoveViewReceiver(view);
    views->RemoveMouseReceiver(mouse);
    views->RemoveGuidanceStepReceiver(step);
    registered = false;
}

void zc_select_last_drawn() {
    std::vector<ZmObject*> objects;
    zc_db()->GetObjects(objects);
    if (!objects.empty()) zc_selection()->SelectOnly(objects.back());
}

std::unique_ptr<gdi_dc> zc_client_dc() {
    if (!ZpSingleton<ZvViewManager>::Exists()) return nullptr;
    ZvViewWindow* view = ZvViewManager::GetInstance()->GetActiveView();
    return view ? view->ClientDC() : nullptr;
}

void zc_announce(ZcGeneralController* tool) {
    if (ZpSingleton<ZcControllerManager>::Exists())
        ZcControllerManager::GetInstance()->NotifyGuidanceChanged(tool);
}

float zc_view_zoom() {
    if (!ZpSingleton<ZvViewManager>::Exists()) return 1.0f;
    ZvViewWindow* view = ZvViewManager::GetInstance()->GetActiveView();
    const float zoom = view ? view->ZoomFactor() : 1.0f;
    return zoom > 0 ? zoom : 1.0f;
}

int zc_can_undo_in_tool() {
    ZmObjectDatabase* db = zc_db();
    return db && db->CanUndo() ? 1 : 0;
}

int zc_undo_in_tool() {
    ZmObjectDatabase* db = zc_db();
    if (!db || !db->CanUndo()) return 0;
    ZcControllerManager* tools = ZcControllerManager::GetInstance();
    ZcController* tool = tools->GetCurrentController();
    if (!tool) return db->Undo() ? 1 : 0;
    tool->Deactivate();
    db->Undo();
    tool->Activate();
    // The pages and bars hear the tool leave and start again.
    tools->RenotifyController();
    zc_window().invalidate_view();
    return 1;
}

double zc_pixels_in_model(int pixels) {
    // 0.01 mm at 96 pixels per inch, at the view's zoom.
    return pixels * (2540.0 / 96.0) / zc_view_zoom();
}

void zc_end_at_double_click(std::vector<gdi_point>& vertices) {
    // A double click lets the pointer move a few pixels between its clicks.
    constexpr int kReachPixels = 6;
    const double reach = zc_pixels_in_model(kReachPixels);
    while (vertices.size() >= 2) {
        const gdi_point a = vertices[vertices.size() - 2], b = vertices.back();
        if (std::abs(double(a.x) - b.x) > reach || std::abs(double(a.y) - b.y) > reach) break;
        vertices.pop_back();
    }
}

void zc_xor_line(gdi_dc* dc, gdi_point a, gdi_point b) {
    if (!dc) return;
    zc_xor_feedback pen(*dc);
    dc->move_to(a.x, a.y);
    dc->line_to(b.x, b.y);
}

void zc_xor_ellipse(gdi_dc* dc, const gdi_rect& box) {
    if (!dc) return;
    zc_xor_feedback pen(*dc);
    dc->ellipse(box.left, box.top, box.right, box.bottom);
}

void zc_xor_polyline(gdi_dc* dc, std::span<const gdi_point> points) {
    if (!dc || points.size() < 2) return;
    zc_xor_feedback pen(*dc);
    dc->polyline(points);
}

void zc_xor_polygon(gdi_dc* dc, std::span<const gdi_point> points) {
    if (!dc || points.size() < 2) return;
    zc_xor_feedback pen(*dc);
    dc->polygon(points);
}

void zc_xor_rectangle(gdi_dc* dc, gdi_point a, gdi_point b) {
    if (!dc) return;
    zc_xor_feedback pen(*dc);
    dc->rectangle(a.x, a.y, b.x, b.y);
}

gdi_rect zc_normal_box(int32_t l, int32_t t, int32_t r, int32_t b) {
    return {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}
