// The square solids (type id 23): a quadrilateral prism (kind 0) or pyramid
// (kind 1) in oblique projection, its four base corners (and a prism's four
// top corners) about their mean, which the matrix holds. Hidden edges are
// decided from the corners where they are drawn (the figure's own turns
// included); a top face is never hidden. The part under the pointer is an
// edge. It makes no copies of itself.
//
// Stored after the figure part: the hidden-edge words, 32 unused bytes in
// files before version 105, the origin (8 bytes), n and the base
// corners, m and the top corners, the kind and the apex (8 bytes). A solid
// of fewer than four base corners, or a prism of fewer than four top
// corners, refuses the load.
#pragma once

#include "editors/figure/shapes/shapes_solid.h"

class ZmSquare : public ZmFigure, public ZpThreeD, public Zm3DAttribute {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 23;
    enum : int32_t { kPrism = 0, kPyramid = 1 };
    ZmSquare();

    // The whole solid from model points: four base corners in turning
    // order, four top corners (a pyramid's mean nothing), the apex (a
    // prism's: the tool's last click) and the kind.
    void SetGeometry(const gdi_point base[4], const gdi_point top[4], int32_t x, int32_t y, int32_t kind);
    const std::vector<gdi_point>& BasePoints() const { return base_; }
    const std::vector<gdi_point>& TopPoints() const { return top_; }
    gdi_point Apex() const { return apex_; }
    gdi_point Origin() const { return origin_; }
    int32_t Kind() const { return kind_; }

    void Serialize(arc_archive& ar) override;
    int CanPointReflect() override { return 0; }
    int HitPart(int32_t x, int32_t y, std::vector<gdi_point>& out) override;
    void Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) override;
    int CanSetFillColor() override { return 0; }

  private:
    // The drawn corners: base, top (each the apex for a pyramid), apex.
    struct corners {
        gdi_point B[4], T[4], W;
    };
    void RenderBaseEdges(int mode, const corners& c, gdi_dc* dc);
    void RenderTopEdges(int mode, const corners& c, gdi_dc* dc);
    void RenderLateralEdges(int mode, const corners& c, gdi_dc* dc);

    std::vector<gdi_point> base_;
    std::vector<gdi_point> top_;
    gdi_point origin_{};
    gdi_point apex_{};
    int32_t kind_ = kPrism;
};
