// The rotation symbol (type id 33) that marks the axis of a solid of
// revolution: an elliptical arc about a vertical axis, open for 40 degrees
// on its right, with an arrow head at each end (by default only the end at
// degree 340, a small triangle, showing the sense of turning). The tool
// places it with one click and the teacher turns it to the drawing's axis.
// The arc is sampled at whole degrees relative to the centre; a mirror
// bakes the matrix into the arc.
//
// Stored after the figure part (not the arrow-head part: a loaded symbol
// takes the class's current default heads): n, centre x, y, point x, y,
// half width, half height, n arc points (int32 each).
#pragma once

#include "editors/figure/shapes/shapes_arrow.h"

class ZmRotationAxis : public ZmArrowHeadBase {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 33;
    // The points a drawable arc has (one a degree).
    static constexpr int kArcPoints = 360;
    ZmRotationAxis();

    // The ellipse about (cx, cy) through (px, py): half width |px - cx|,
    // half height |py - cy|. A half axis of 0 gives the flat segment along
    // the other.
    void SetAxis(int32_t cx, int32_t cy, int32_t px, int32_t py);
    const std::vector<gdi_point>& Arc() const { return arc_; }
    gdi_point Centre() const { return centre_; }
    int32_t HalfWidth() const { return half_width_; }
    int32_t HalfHeight() const { return half_height_; }

    void Serialize(arc_archive& ar) override;
    int CanFlip() override { return 1; }
    void Flip(const gdi_point& a, const gdi_point& b) override;
    void Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) override;
    ZmFigure* Clone(ZmObject* source) override;
    int32_t GetDefaultArrowType(int end) override;
    int SetDefaultArrowType(int end, int32_t kind) override;
    int CanSetFillColor() override { return 0; }
    int CanSetFillPattern() override { return 0; }

  private:
    gdi_point point_{};
    gdi_point centre_{};
    std::vector<gdi_point> arc_;
    int32_t half_width_ = 0;
    int32_t half_height_ = 0;
};
