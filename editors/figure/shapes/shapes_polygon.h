// Closed straight-edged figures: ZmPolygon (type id 5) with its vertices
// relative to the first one, ZmSolidEllipse (type id 7), a polygon whose
// vertices sample an ellipse, and the axis-parallel ZmRectangle (type id 1)
// kept as a rectangle about its centre. Each keeps its shape local and its
// place in the matrix; moves, scalings and rotations change the matrix only.
//
// Stored after the figure part: polygon n (uint32), origin x, y, n vertices;
// rectangle left, top, right, bottom, origin x, y (int32).
#pragma once

#include "editors/figure/figure_base.h"

class ZmPolygon : public ZmFigure {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 5;
    ZmPolygon();

    // Model points; the first becomes the origin and the matrix its
    // translation. An empty list throws std::out_of_range and changes nothing.
    void SetVertices(const std::vector<gdi_point>& points);
    const std::vector<gdi_point>& LocalVertices() const { return poly_; }
    gdi_point Origin() const { return origin_; }
    // The model vertices counter-clockwise on the page (or as they are when
    // they enclose nothing).
    void GetOrientedVertices(std::vector<gdi_point>& out);

    void Serialize(arc_archive& ar) override;
    void GetWorldVertices(std::vector<gdi_point>& out) override;
    void SetWorldVertices(const std::vector<gdi_point>& points) override { SetVertices(points); }
    int CanFlip() override { return 1; }
    void Flip(const gdi_point& a, const gdi_point& b) override;
    int HitPart(int32_t x, int32_t y, std::vector<gdi_point>& out) override;
    void Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) override;
    ZmFigure* Clone(ZmObject* source) override;

  private:
    std::vector<gdi_point> poly_;
    gdi_point origin_{};
};

class ZmSolidEllipse : public ZmPolygon {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 7;
    ZmSolidEllipse() { type_id_ = kTypeId; }
};

class ZmRectangle : public ZmFigure {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 1;
    ZmRectangle();

    // Corners in any order; the matrix becomes the translation to the
    // integer centre.
    void SetRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom);
    gdi_rect LocalRect() const { return rect_; }
    gdi_point Origin() const { return origin_; }
    // The four corners (left, top), (right, top), (right, bottom),
    // (left, bottom) in the model.
    std::vector<gdi_point> Corners() const;

    void Serialize(arc_archive& ar) override;
    int CanFlip() override { return 1; }
    // Unrotated, the box of the mirrored diagonal; while the matrix holds a
    // rotation, the mirror joins the matrix so that the shape stays.
    void Flip(const gdi_point& a, const gdi_point& b) override;
    int HitPart(int32_t x, int32_t y, std::vector<gdi_point>& out) override;
    void Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) override;
    ZmFigure* Clone(ZmObject* source) override;

  private:
    gdi_rect rect_{};
    gdi_point origin_{};
};
