#include "editors/figure/shapes/shapes_arc.h"

#include "editors/figure/shapes/shapes_common.h"

const arc_class ZmArc::klass{"ZmArc", 100, &ZmFigure::klass, []() -> arc_object* { return new ZmArc; }};
const arc_class ZmSector::klass{"ZmSector", 100, &ZmFigure::klass, []() -> arc_object* { return new ZmSector; }};
const arc_class ZmSide::klass{"ZmSide", 100, &ZmFigure::klass, []() -> arc_object* { return new ZmSide; }};

ZmArc::ZmArc() {
    type_id_ = kTypeId;
}

void ZmArc::SetArc(int32_t cx, int32_t cy, int32_t px, int32_t py, int32_t sx, int32_t sy, int32_t ex, int32_t ey) {
    SetShape(cx, cy, px, py, sx, sy, ex, ey);
    Update();
}

void ZmArc::SetShape(int32_t cx, int32_t cy, int32_t px, int32_t py, int32_t sx, int32_t sy, int32_t ex,
                     int32_t ey) {
    SetFrame(cx, cy, px, py);
    start_ = {sx - cx, sy - cy};
    end_ = {ex - cx, ey - cy};
    int a = int(AngleDegreesCeil(cx, cy, sx, sy));
    int b = int(AngleDegreesCeil(cx, cy, ex, ey));
    BuildOutline(cx, cy, radius_x_, radius_y_, a, b);
}

void ZmArc::Serialize(arc_archive& ar) {
    ZmBaseEllipse::Serialize(ar);
    zm_point(ar, start_);
    zm_point(ar, end_);
}

void ZmArc::Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                   int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) {
    std::vector<gdi_point> pts =
        zm_map_points(*this, outline_, {dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees});
    zm_render_open(mode, pts, line_style_, line_width_, dc);
    if (mode == kZmRenderBounds && !pts.empty()) {
        ClearVertices();
        AddVertex(GetMappedCenter());
        AddVertex(pts.front());
        AddVertex(pts.back());
    }
    ZmBaseEllipse::Render(mode, dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees, dc);
}

ZmFigure* ZmArc::Clone(ZmObject* source) {
    auto* copy = zm_new_like<ZmArc>(source, kTypeId);
    if (copy)
        copy->SetArc(center_.x, center_.y, corner_.x, corner_.y, start_.x + center_.x, start_.y + center_.y,
                     end_.x + center_.x, end_.y + center_.y);
    return copy;
}

// ---- sector ----

ZmSector::ZmSector() {
    type_id_ = kTypeId;
}

void ZmSector::SetSector(int32_t cx, int32_t cy, int32_t px, int32_t py, int32_t sx, int32_t sy, int32_t ex,
                         int32_t ey) {
    SetShape(cx, cy, px, py, sx, sy, ex, ey);
    outline_.push_back({0, 0});
    Update();
}

void ZmSector::Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                      int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) {
    std::vector<gdi_point> pts =
        zm_map_points(*this, outline_, {dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees});
    zm_render_closed(mode, pts, line_style_, line_width_, dc);
    ZmBaseEllipse::Render(mode, dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees, dc);
    if (mode == kZmRenderBounds && pts.size() >= 2) {
        ClearVertices();
        AddVertex(GetMappedCenter());
        AddVertex(pts.front());
        AddVertex(pts[pts.size() - 2]);
    }
}

int ZmSector::HitPart(int32_t x, int32_t y, std::vector<gdi_point>& out) {
    if (outline_.size() < 2) return 0;
    gdi_point a = zm_map(*this, outline_.front(), {}), c = GetMappedCenter(),
              b = zm_map(*this, outline_[outline_.size() - 2], {});
    const zm_segment radii[2] = {{a, c}, {c, b}};
    int i = zm_hit_segments(x, y, radii, line_width_, IsFillTransparent() == 0);
    if (i < 0) return 0;
    out.push_back(radii[i].first);
    out.push_back(radii[i].second);
    picked_ = {x, y};
    return 1;
}

void ZmSector::DrawCross(int32_t x, int32_t y, gdi_dc* dc) {
    gdi_pen old_pen = dc->select_pen(gdi_pen{GDI_PS_DOT, 0, 0x808080});
    gdi_brush old_brush = dc->select_brush(zm_null_brush());
    int old_bk = dc->set_bk_mode(GDI_TRANSPARENT);
    int old_rop = dc->set_rop2(GDI_R2_XORPEN);
    dc->move_to(x - 150, y);
    dc->line_to(x + 150, y);
    dc->move_to(x, y - 150);
    dc->line_to(x, y + 150);
    dc->set_rop2(old_rop);
    dc->set_bk_mode(old_bk);
    dc->select_brush(old_brush);
    dc->select_pen(old_pen);
}

ZmFigure* ZmSector::Clone(ZmObject* source) {
    auto* copy = zm_new_like<ZmSector>(source, kTypeId);
    if (copy)
        copy->SetSector(center_.x, center_.y, corner_.x, corner_.y, start_.x + center_.x, start_.y + center_.y,
                        end_.x + center_.x, end_.y + center_.y);
    return copy;
}

// ---- side ----

ZmSide::ZmSide() {
    type_id_ = kTypeId;
}

void ZmSide::Serialize(arc_archive& ar) {
    ZmBaseEllipse::Serialize(ar);
    for (gdi_point& p : side_)
        zm_point(ar, p);
}
