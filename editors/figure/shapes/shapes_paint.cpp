/*
 * Keeps a rectangle and a seed about a centre, and fills the cell that the surrounding figures
 * leave around the seed. Update maps both through the matrix and caches the resulting region,
 * which screen and picture rendering paint as it stands. A change to the figures therefore shows
 * only after another Update.
 */
#include "editors/figure/shapes/shapes_paint.h"

#include <algorithm>

#include "editors/figure/figure_database.h"
#include "editors/figure/shapes/shapes_common.h"
#include "editors/figure/shapes/shapes_paint_cell.h"

const arc_class ZmPaint::klass{"ZmPaint", 100, &ZmFigure::klass, []() -> arc_object* { return new ZmPaint; }};

namespace {

// One colour shared by all paints; the constructor copies it, so a new default leaves existing
// paints as they are.
gdi_color& default_fill() {
    static gdi_color c = 0;
    return c;
}

}  // namespace

ZmPaint::ZmPaint() {
    type_id_ = kTypeId;
    fill_colour_ = default_fill();
}

void ZmPaint::ResetPaintDefaults() {
    default_fill() = 0;
}

int ZmPaint::SetDefaultFillColor(gdi_color c) {
    default_fill() = c;
    return 1;
}

gdi_color ZmPaint::GetDefaultFillColor() {
    return default_fill();
}

void ZmPaint::SetPaintArea(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t seed_x,
                           int32_t seed_y) {
    // The sums are widened to 64 bits so that large coordinates cannot overflow before halving.
    origin_ = {int32_t((int64_t(left) + right) / 2), int32_t((int64_t(top) + bottom) / 2)};
    matrix_ = ZpMath::TranslationMatrix(origin_.x, origin_.y);
    rect_ = zm_normalized({left - origin_.x, top - origin_.y, right - origin_.x, bottom - origin_.y});
    seed_ = {seed_x - origin_.x, seed_y - origin_.y};
    Update();
}

void ZmPaint::Update() {
    // The bounds come first because ComputeRegion passes them on to choose which figures can cut
    // the cell.
    ComputeBoundingRect();
    ComputeRegion();
    ZmObject::Update();
}

void ZmPaint::ComputeRegion() {
    // Four corners are mapped, in order around the rectangle, because a rotated area is no longer
    // an upright rectangle.
    gdi_point area[4];
    LocalToWorld(area[0], {rect_.left, rect_.top});
    LocalToWorld(area[1], {rect_.right, rect_.top});
    LocalToWorld(area[2], {rect_.right, rect_.bottom});
    LocalToWorld(area[3], {rect_.left, rect_.bottom});
    gdi_point s;
    LocalToWorld(s, seed_);
    region_ = zm_paint_cell(area, s, bounds_);
}

void ZmPaint::Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                     int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) {
    if (mode == kZmRenderScreen || mode == kZmRenderPicture) {
        // The region is already in world coordinates, so the offset, scale and rotation arguments
        // are not applied to it.
        if (!region_.empty()) dc->paint_region(region_);
        return;
    }
    if (mode == kZmRenderRegion || mode == kZmRenderPreview) return;
    gdi_point corners[4] = {{rect_.left, rect_.top},
                            {rect_.right, rect_.top},
                            {rect_.right, rect_.bottom},
                            {rect_.left, rect_.bottom}};
    dc->polygon(zm_map_points(*this, corners, {dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees}));
}

void ZmPaint::Serialize(arc_archive& ar) {
    ZmFigure::Serialize(ar);
    // Filled from the fields in both directions; loading overwrites the array, and the fields are
    // then taken back from it. The region is not rebuilt here.
    int32_t v[10] = {rect_.left, rect_.top, rect_.right, rect_.bottom, seed_.x,
                     seed_.y,    origin_.x, origin_.y,   seed_.x,      seed_.y};
    zm_coordinates(ar, v, 10);
    if (ar.is_storing()) return;
    rect_ = {v[0], v[1], v[2], v[3]};
    origin_ = {v[6], v[7]};
    seed_ = {v[8], v[9]};
}

ZmFigure* ZmPaint::Clone(ZmObject* source) {
    auto* copy = zm_new_like<ZmPaint>(source, kTypeId);
    if (copy)
        copy->SetPaintArea(rect_.left + origin_.x, rect_.top + origin_.y, rect_.right + origin_.x,
                           rect_.bottom + origin_.y, seed_.x + origin_.x, seed_.y + origin_.y);
    return copy;
}
