// The straight line segment (type id 18): two ends relative to an origin
// (the midpoint at the last SetLine), the origin held in the matrix, a head
// at each end. A line has no inside: no fill, always transparent, and it
// can be mirrored.
//
// Stored after the arrow-head part: end 0 x, y, end 1 x, y, origin x, y
// (int32 each).
#pragma once

#include "editors/figure/shapes/shapes_arrow.h"

class ZmLine : public ZmArrowHeadBase {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 18;
    ZmLine();

    // The matrix becomes the translation to the truncated midpoint; the model
    // ends are exactly the given points.
    void SetLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    gdi_point End(int i) const { return i == 0 ? end0_ : end1_; }
    gdi_point Origin() const { return origin_; }

    void Serialize(arc_archive& ar) override;
    int CanFlip() override { return 1; }
    void Flip(const gdi_point& a, const gdi_point& b) override;
    void ComputeBoundingRect() override;
    int GetRegion(unsigned part, gdi_region& out, const gdi_point area[4]) override;
    int HitPart(int32_t x, int32_t y, std::vector<gdi_point>& out) override;
    void Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) override;
    ZmFigure* Clone(ZmObject* source) override;
    int IsFillTransparent() override { return 1; }
    int CanSetFillColor() override { return 0; }
    int SetFillColor(gdi_color c) override;
    int GetFillColor(gdi_color& out) override;

  private:
    gdi_point end0_{}, end1_{}, origin_{};
};
