#include "editors/tools/paint_tools.h"

#include <algorithm>

#include "editors/figure/figure_database.h"
#include "editors/figure/shapes/shapes_handdraw.h"
#include "editors/figure/shapes/shapes_paint.h"
#include "editors/figure/shapes/shapes_paint_cell.h"
#include "editors/tools/core/controller_manager.h"
#include "editors/tools/core/controller_table.h"

gdi_region zc_paint_cell(const gdi_rect& rect, gdi_point point) {
    const gdi_rect box = zm_normalized(rect);
    const gdi_point area[4] = {{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
    return zm_paint_cell(area, point, box);
}

gdi_region zc_region_frame(const gdi_region& region, int32_t width) {
    if (region.empty() || width <= 0) return region;
    // What stays inside when the region shrinks by the width on every side.
    gdi_region inner = region;
    for (gdi_point d : {gdi_point{width, 0}, gdi_point{-width, 0}, gdi_point{0, width}, gdi_point{0, -width}}) {
        gdi_region moved = region;
        moved.offset(d.x, d.y);
        inner = gdi_region_combine(inner, moved, GDI_RGN_AND);
    }
    return gdi_region_combine(region, inner, GDI_RGN_DIFF);
}

// ---- paint ----

ZcDrawPaintController::ZcDrawPaintController() : zc_figure_tool(32776, 32926, 2, ZmPaint::kTypeId) {}

ZcDrawPaintController::~ZcDrawPaintController() {
    Watch(false);
}

void ZcDrawPaintController::Watch(bool on) {
    if (on == watching_ || !ZpSingleton<ZmModelManager>::Exists()) return;
    ZmObjectDatabase* db = ZmModelManager::GetObjectDatabase();
    if (on)
        db->AddReceiver(static_cast<ZmModelEventReceiver*>(this));
    else
        db->RemoveReceiver(static_cast<ZmModelEventReceiver*>(this));
    watching_ = on;
}

void ZcDrawPaintController::Activate() {
    zc_figure_tool::Activate();
    Watch(true);
    hover_ = {};
    has_hover_ = false;
    rect_ = {};
    area_chosen_ = false;
    preview_ = {};
    cells_.clear();
}

void ZcDrawPaintController::Deactivate() {
    Watch(false);
    cells_.clear();
    zc_figure_tool::Deactivate();
}

bool ZcDrawPaintController::InRect(gdi_point p) const {
    return p.x >= rect_.left && p.x <= rect_.right && p.y >= rect_.top && p.y <= rect_.bottom;
}

void ZcDrawPaintController::Refresh() {
    if (!area_chosen_ || !has_hover_ || !InRect(hover_)) {
        preview_ = {};
        return;
    }
    // Without a watch on the drawing nothing found before can be trusted.
    if (!watching_) cells_.clear();
    for (const gdi_region& cell : cells_)
        if (cell.contains(hover_.x, hover_.y)) {
            preview_ = cell;
            return;
        }
    preview_ = zc_paint_cell(rect_, hover_);
    // A few cells of a large drawing are many bands.
    constexpr size_t kKeptCells = 16;
    if (cells_.size() == kKeptCells) cells_.erase(cells_.begin());
    if (!preview_.empty()) cells_.push_back(preview_);
}

void ZcDrawPaintController::DrawRegionPreview(gdi_dc* dc) {
    if (preview_.empty()) return;
    // Four device pixels in the device's logical units.
    gdi_point ends[2] = {{0, 0}, {4, 4}};
    dc->dp_to_lp(ends);
    const int32_t w = std::max(1, std::abs(ends[1].x - ends[0].x));
    gdi_brush grey;
    grey.style = GDI_BS_SOLID;
    grey.color = 0x808080;
    const gdi_brush previous = dc->select_brush(grey);
    const int rop = dc->set_rop2(GDI_R2_XORPEN);
    dc->paint_region(zc_region_frame(preview_, w));
    dc->set_rop2(rop);
    dc->select_brush(previous);
}

void ZcDrawPaintController::DrawFeedback(gdi_dc* dc) {
    if (!dc) return;
    if (!RectEmpty()) dc->rectangle(rect_.left, rect_.top, rect_.right, rect_.bottom);
    DrawRegionPreview(dc);
}

void ZcDrawPaintController::Reset() {
    if (!RectEmpty()) {
        Xor(nullptr);
        hover_ = {};
        has_hover_ = false;
        rect_ = {};
        area_chosen_ = false;
        preview_ = {};
    }
    cells_.clear();
    Guidance();
    EndProgress();
}

void ZcDrawPaintController::OnStepBack() {
    if (rect_.left || rect_.top || rect_.right || rect_.bottom) Reset();
}

void ZcDrawPaintController::OnBeginDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    Xor(dc);
    hover_ = {};
    has_hover_ = false;
    preview_ = {};
    rect_ = {x, y, x + 1, y + 1};
    area_chosen_ = false;
    cells_.clear();
    Xor(dc);
}

void ZcDrawPaintController::OnDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (area_chosen_ || RectEmpty()) return;
    Xor(dc);
    rect_.right = x;
    rect_.bottom = y;
    Xor(dc);
}

void ZcDrawPaintController::OnEndDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (area_chosen_ || !(rect_.left || rect_.top || rect_.right || rect_.bottom)) return;
    Xor(dc);
    rect_.right = x;
    rect_.bottom = y;
    rect_ = zm_normalized(rect_);
    area_chosen_ = true;
    SetStep(2);
    BeginProgress();
    Refresh();
    Xor(dc);
}

void ZcDrawPaintController::OnHoverTimer(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (!dc) return;
    Xor(dc);
    hover_ = {x, y};
    has_hover_ = true;
    Refresh();
    Xor(dc);
}

void ZcDrawPaintController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    Xor(dc);
    hover_ = {x, y};
    has_hover_ = true;
    if (area_chosen_ && InRect(hover_)) {
        Pending<ZmPaint>()->SetPaintArea(rect_.left, rect_.top, rect_.right, rect_.bottom, x, y);
        ZmObject* paint = pending_;
        CommitPending();
        ZmModelManager::GetObjectDatabase()->SendToBack(paint);
        paint->Update();
        SetStep(1);
    }
    Refresh();
    Xor(dc);
}

// ---- freehand ----

ZcDrawHandDrawController::ZcDrawHandDrawController() : zc_figure_tool(32778, 32928, 2, ZmHandDraw::kTypeId) {}

void ZcDrawHandDrawController::Deactivate() {
    points_.clear();
    ZcControllerManager::GetInstance()->GetSelection()->Clear();
    if (pending_) ZmModelManager::GetInstance()->GetFactory()->ReleaseObject(pending_);
    pending_ = nullptr;
    ZcDrawController::Deactivate();
}

void ZcDrawHandDrawController::OnBeginDrag(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    SetStep(2);
    points_.clear();
    points_.push_back({x, y});
}

void ZcDrawHandDrawController::OnDrag(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    if (points_.empty()) return;
    points_.push_back({x, y});
    // Drawn as it goes with the view's own pen: the stroke is real ink.
    if (dc) {
        const gdi_point from = points_[points_.size() - 2];
        dc->move_to(from.x, from.y);
        dc->line_to(x, y);
    }
}

void ZcDrawHandDrawController::OnEndDrag(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    if (points_.empty()) return;
    points_.push_back({x, y});
    Pending<ZmHandDraw>()->SetPoints(points_);
    CommitPending();
    points_.clear();
    SetStep(1);
}

void zc_register_paint_tools(ZcControllerTable& table) {
    table.RegisterTool(ZcDrawPaintController::kCode, [](int) -> ZcController* { return new ZcDrawPaintController; });
    table.RegisterTool(ZcDrawHandDrawController::kCode,
                       [](int) -> ZcController* { return new ZcDrawHandDrawController; });
}
