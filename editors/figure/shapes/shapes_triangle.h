// The triangular solids (type id 22): a triangular prism (kind 0) or
// pyramid (kind 1) in oblique projection. The figure keeps the projected
// vertices the tool gave, about an origin the matrix holds: the base and,
// for a prism, the top (each list the three vertices and the first again),
// and the apex (a prism's: the centre of its top). Which edges lie behind
// is decided at every drawing from the directions between the vertices as
// they were drawn, moved to where the figure is but without its own turns
// and scalings, so a turned solid keeps its hidden edges; those are drawn
// with the hidden-edge settings. The part under the pointer is an edge.
//
// Stored after the figure part: the hidden-edge words, the origin (8
// bytes), n and the base points, the kind, the apex (8 bytes) and, for a
// prism, m and the top points. A base of one or two points, or a prism
// with fewer top points than base points, refuses the load.
#pragma once

#include "editors/figure/shapes/shapes_solid.h"

class ZmTriangle : public ZmFigure, public ZpThreeD, public Zm3DAttribute {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 22;
    enum : int32_t { kPrism = 0, kPyramid = 1 };
    ZmTriangle();

    // The whole solid from model points: the base (at least three, else
    // std::out_of_range and nothing changes), a prism's top, the apex and
    // the kind. A pyramid keeps the top points it had.
    void SetPoints(const std::vector<gdi_point>& base, const std::vector<gdi_point>& top, int32_t x,
                   int32_t y, int32_t kind);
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
    ZmFigure* Clone(ZmObject* source) override;
    int CanSetFillColor() override { return 0; }

  private:
    struct corners;
    void RenderLateralEdges(int mode, const corners& c, gdi_dc* dc);
    void RenderBaseEdges(int mode, const corners& c, gdi_dc* dc);
    void RenderTopEdges(int mode, const corners& c, gdi_dc* dc);

    std::vector<gdi_point> base_;
    std::vector<gdi_point> top_;
    gdi_point apex_{};
    int32_t kind_ = kPrism;
    gdi_point origin_{};
};
