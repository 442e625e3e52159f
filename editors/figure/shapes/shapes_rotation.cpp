/*
 * Samples an ellipse once, when the axis is set, and keeps the points relative to the centre while
 * the matrix carries their position. Drawing maps those points through the matrix on each call and
 * takes both the open arc and the two heads from fixed places in the list. The centre and the
 * point on the ellipse are kept beside the samples, unchanged by a mirror, so a copy can be built
 * afresh from them.
 */
#include "editors/figure/shapes/shapes_rotation.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "editors/figure/shapes/shapes_common.h"
#include "editors/figure/shapes/shapes_ellipse.h"

const arc_class ZmRotationAxis::klass{"ZmRotationAxis", 100, &ZmArrowHeadBase::klass,
                                      []() -> arc_object* { return new ZmRotationAxis; }};

namespace {

// The arc drawn runs from this point to as many before the end, leaving the
// gap about degree 0; the heads point from 30 points further in.
constexpr size_t kGap = 20, kHeadFrom = 50;

}  // namespace

ZmRotationAxis::ZmRotationAxis() : ZmArrowHeadBase(2, zm_rotation_arrow_defaults(), 2) {
    type_id_ = kTypeId;
}

void ZmRotationAxis::SetAxis(int32_t cx, int32_t cy, int32_t px, int32_t py) {
    centre_ = {cx, cy};
    point_ = {px, py};
    matrix_ = ZpMath::TranslationMatrix(cx, cy);
    // Converted to double before subtracting, so the difference of two distant int32 coordinates
    // cannot overflow.
    half_width_ = zp_trunc(std::fabs(double(px) - cx));
    half_height_ = zp_trunc(std::fabs(double(py) - cy));
    arc_.clear();
    arc_.reserve(kArcPoints);
    bool flat = half_width_ == 0 || half_height_ == 0;
    for (int a = 0; a < kArcPoints; ++a) {
        if (flat) {
            // The ellipse seen edge on: the segment along the other axis.
            double r = a * std::numbers::pi / 180.0;
            // The sine is negated because y grows down the page: degree 90 is the top, (0, -350)
            // for a half height of 350.
            arc_.push_back({zp_trunc(half_width_ * std::cos(r)), zp_trunc(-half_height_ * std::sin(r))});
            continue;
        }
        gdi_point p = ZmBaseEllipse::PointAt(cx, cy, half_width_, half_height_, a);
        // PointAt answers in page coordinates; the centre comes off here because the matrix adds
        // it again.
        arc_.push_back({p.x - cx, p.y - cy});
    }
    Update();
}

void ZmRotationAxis::Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx,
                            float sy, int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) {
    size_t n = arc_.size();
    // A loaded arc may have any count, and the indexes below need a full one.
    if (n < size_t(kArcPoints)) return;
    std::vector<gdi_point> s =
        zm_map_points(*this, arc_, {dx, dy, scale_cx, scale_cy, sx, sy, rot_cx, rot_cy, degrees});
    // With 360 points this keeps indexes 20 to 339, 320 points in all. The heads have their tips
    // at 20 and 340, pointing from 50 and 310.
    std::vector<gdi_point> drawn(s.begin() + long(kGap), s.end() - long(kGap));
    zm_render_open(mode, drawn, line_style_, line_width_, dc);
    if (mode == kZmRenderBounds) {
        for (gdi_rect r :
             {HeadBounds(0, s[kHeadFrom], s[kGap]), HeadBounds(1, s[n - kHeadFrom], s[n - kGap])})
            dc->rectangle(r.left, r.top, r.right, r.bottom);
        return;
    }
    DrawHead(dc, 0, s[kHeadFrom], s[kGap]);
    DrawHead(dc, 1, s[n - kHeadFrom], s[n - kGap]);
}

void ZmRotationAxis::Flip(const gdi_point& a, const gdi_point& b) {
    for (gdi_point& p : arc_) {
        gdi_point w;
        LocalToWorld(w, p);
        p = zm_mirror_point(a, b, w);
    }
    // Reset only after the loop, since LocalToWorld still needs the old matrix for every point.
    // The arc now holds page coordinates, and keeping the matrix would apply it twice.
    matrix_ = ZpMatrix{};
    Update();
}

ZmFigure* ZmRotationAxis::Clone(ZmObject* source) {
    auto* copy = zm_new_like<ZmRotationAxis>(source, kTypeId);
    // Takes the axis as it was placed, so later moves, turns and mirrors do not reach the copy.
    if (copy) copy->SetAxis(centre_.x, centre_.y, point_.x, point_.y);
    return copy;
}

int32_t ZmRotationAxis::GetDefaultArrowType(int end) {
    return end >= 0 && end < 2 ? zm_rotation_arrow_defaults()[end] : 0;
}

int ZmRotationAxis::SetDefaultArrowType(int end, int32_t kind) {
    if (end < 0 || end >= 2) return 0;
    zm_rotation_arrow_defaults()[end] = kind;
    return 1;
}

void ZmRotationAxis::Serialize(arc_archive& ar) {
    ZmFigure::Serialize(ar);
    // The count comes before the centre and half axes but the points come last, so it waits in a
    // local until then.
    int32_t n = int32_t(arc_.size());
    if (ar.is_storing())
        ar.put_i32(n);
    else
        n = zm_read_point_count(ar);
    zm_point(ar, centre_);
    zm_point(ar, point_);
    int32_t half[2] = {half_width_, half_height_};
    zm_coordinates(ar, half, 2);
    half_width_ = half[0];
    half_height_ = half[1];
    zm_point_list(ar, arc_, n);
}
