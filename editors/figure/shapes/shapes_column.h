// Cylinders (kind 0) and cones (kind 1) in oblique projection (type id 24):
// an axis-parallel base ellipse of whole-degree points about its centre and
// a top point, the centre of a cylinder's top or a cone's apex. The
// outline lines (a cylinder's two sides, a cone's two tangents from the
// apex) are computed at every drawing in the figure's own frame and then
// mapped, so they stay tangent however the figure is moved or turned; the
// half of the base behind the solid is drawn with the hidden-edge pen.
// The parts under the pointer are the two outline lines. A half axis of 0,
// or a top point where no outline lines exist (a cylinder's top at its
// centre, a cone's apex inside its base), draws no outline lines and hits
// nothing. It makes no copies of itself.
//
// Stored after the figure part (not the ellipse base's): the hidden-edge
// words, n, the centre, the corner relative to it, the top point (8 bytes
// each), the kind, the two radii and the n outline points. An outline of
// fewer than 360 points refuses the load.
#pragma once

#include "editors/figure/shapes/shapes_common.h"
#include "editors/figure/shapes/shapes_ellipse.h"
#include "editors/figure/shapes/shapes_solid.h"

// The outline points of a solid of revolution, in model doubles: where the
// lines touch the base (q1, q3) and the top (q2, q4; the apex of a cone).
struct zm_outline_points {
    zp_dpoint q1, q2, q3, q4;
};
// The cylinder's sides through its base about c (half axes a, b) and its
// top about p: false when p is c or a half axis is 0.
bool ComputeCylinderTangents(zp_dpoint c, double a, double b, zp_dpoint p, zm_outline_points& out);
// The tangents from p to the base: false when p is not outside the
// ellipse or a half axis is 0.
bool ComputeConeTangents(zp_dpoint c, double a, double b, zp_dpoint p, zm_outline_points& out);

class ZmColumn : public ZmBaseEllipse, public Zm3DAttribute {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 24;
    static constexpr int kOutlinePoints = 360;
    enum : int32_t { kCylinder = 0, kCone = 1 };
    ZmColumn();

    // The base about (cx, cy) through the corner (px, py), the top point
    // and the kind, in model coordinates.
    void SetGeometry(int32_t cx, int32_t cy, int32_t px, int32_t py, int32_t tx, int32_t ty, int32_t kind);
    gdi_point TopPoint() const { return top_; }
    int32_t Kind() const { return kind_; }
    // The four outline points as drawn with a pending transform (all
    // (0, 0) when there are no outline lines); false for none.
    bool OutlinePoints(const zm_render_args& a, gdi_point out[4]) const;

    void Serialize(arc_archive& ar) override;
    int CanPointReflect() override { return 0; }
    int HitPart(int32_t x, int32_t y, std::vector<gdi_point>& out) override;
    void Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) override;
    int CanSetFillColor() override { return 0; }

  private:
    void RenderSilhouette(int mode, const gdi_point o[4], bool found, gdi_dc* dc);
    void RenderBaseEllipse(int mode, const std::vector<gdi_point>& s, const gdi_point o[4], gdi_point pm,
                           gdi_dc* dc);
    void RenderTopEllipse(int mode, const std::vector<gdi_point>& s, gdi_point d, gdi_dc* dc);

    gdi_point top_{};
    int32_t kind_ = kCylinder;
};
