// Open figures through a list of points, with a head at each end: the
// broken line ZmPolyline (type id 6) and the smooth ZmSplineCurve (type id 8),
// which keeps the points the teacher placed and the curve computed from them
// (an interpolating natural spline for curve kind 1, else a chain of cubic
// Bézier segments). The curve kind lives in memory only: a loaded or pasted
// curve keeps its stored points and is recomputed as Bézier when edited.
//
// Stored after the arrow-head part: polyline n, origin x, y, n points;
// spline curve n, origin x, y, n control points, m, m curve points (int32).
#pragma once

#include "editors/figure/shapes/shapes_arrow.h"

class ZmPolyline : public ZmArrowHeadBase {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 6;
    ZmPolyline();

    // Model points; the first becomes the origin and the matrix its
    // translation. An empty list throws std::out_of_range and changes nothing.
    void SetPoints(const std::vector<gdi_point>& points);
    const std::vector<gdi_point>& Points() const { return points_; }

    void Serialize(arc_archive& ar) override;
    void GetWorldVertices(std::vector<gdi_point>& out) override;
    void SetWorldVertices(const std::vector<gdi_point>& points) override { SetPoints(points); }
    int CanFlip() override { return 1; }
    void Flip(const gdi_point& a, const gdi_point& b) override;
    void ComputeBoundingRect() override;
    int HitPart(int32_t x, int32_t y, std::vector<gdi_point>& out) override;
    void Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) override;
    ZmFigure* Clone(ZmObject* source) override;
    int CanSetFillColor() override { return 0; }

  private:
    std::vector<gdi_point> points_;
    gdi_point origin_{};
};

class ZmSplineCurve : public ZmArrowHeadBase {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 8;
    enum : int32_t { kBezier = 0, kSpline = 1 };
    ZmSplineCurve();

    // Computes the curve from model points and takes them as the control
    // points; 1, or 0 with nothing changed when the curve cannot be computed
    // (a spline needs three points that are not equal in a row). An empty
    // list throws std::out_of_range and changes nothing.
    int SetPoints(const std::vector<gdi_point>& points);
    void SetCurveKind(int32_t kind) { curve_kind_ = kind; }
    int32_t CurveKind() const { return curve_kind_; }
    const std::vector<gdi_point>& ControlPoints() const { return control_; }
    const std::vector<gdi_point>& CurvePoints() const { return curve_; }

    void Serialize(arc_archive& ar) override;
    void GetWorldVertices(std::vector<gdi_point>& out) override;
    void SetWorldVertices(const std::vector<gdi_point>& points) override { SetPoints(points); }
    int CanFlip() override { return 1; }
    void Flip(const gdi_point& a, const gdi_point& b) override;
    void ComputeBoundingRect() override;
    int HitPart(int32_t x, int32_t y, std::vector<gdi_point>& out) override;
    void Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) override;
    int CanSetFillColor() override { return 0; }

  private:
    std::vector<gdi_point> control_;
    std::vector<gdi_point> curve_;
    gdi_point origin_{};
    int32_t curve_kind_ = kBezier;
};
