// The freehand stroke (type id 19): the points the pointer went through,
// relative to the first, drawn as one polyline with the caller's pen in
// every mode (no line style, no fill, no heads, no mirror).
//
// Stored after the figure part: n, origin x, y, n points (int32 each), the
// layout of the polygon's vertex list.
#pragma once

#include "editors/figure/figure_base.h"

class ZmHandDraw : public ZmFigure {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 19;
    ZmHandDraw();

    // Model points; the first becomes the origin. An empty list throws
    // std::out_of_range and changes nothing.
    void SetPoints(const std::vector<gdi_point>& points);
    const std::vector<gdi_point>& LocalPoints() const { return points_; }
    gdi_point Origin() const { return origin_; }

    void Serialize(arc_archive& ar) override;
    void Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) override;
    ZmFigure* Clone(ZmObject* source) override;
    int CanSetFillColor() override { return 0; }
    int CanSetLineStyle() override { return 0; }

  private:
    std::vector<gdi_point> points_;
    gdi_point origin_{};
};
