// A triangle with one of its special circles or centres (type id 16): the
// inscribed circle, the circumscribed circle, or no circle and a named point
// at the centroid, incentre or circumcentre. The circle is the ellipse
// base's; the triangle can be hidden; a point at the centroid carries the
// base's label ("G").
//
// Stored after the ellipse part: the three vertices (relative to the
// centre), the triangle's visibility, and from file version 105 the circle
// kind and the centroid's visibility; older files hold one word instead,
// not 0 for an inscribed circle.
#pragma once

#include "editors/figure/shapes/shapes_ellipse.h"

class ZmTangent : public ZmBaseEllipse {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 16;
    enum : int32_t { kNoCircle = 0, kInscribed = 1, kCircumscribed = 2 };
    ZmTangent();

    // Centre and a corner of the circle's box, the triangle's vertices (model
    // coordinates), the circle kind and the two visibilities.
    void SetCircle(int32_t cx, int32_t cy, int32_t px, int32_t py, gdi_point a, gdi_point b, gdi_point c,
                   int32_t kind, int32_t triangle, int32_t centroid);
    void SetCircleKind(int32_t kind) { circle_kind_ = kind; }
    void SetTriangleVisible(int32_t on);
    void SetCentroidVisible(int32_t on);
    int32_t IsCentroidVisible() const { return centroid_visible_; }
    int32_t IsTriangleVisible() const { return triangle_visible_; }
    int32_t CircleKind() const { return circle_kind_; }

    int HasCenterPoint() override { return center_visible_ || centroid_visible_ ? 1 : 0; }
    int CanShowSymbol() override { return circle_kind_ == kNoCircle ? 1 : 0; }
    void Serialize(arc_archive& ar) override;
    // The triangle's sides are the parts, while it is shown.
    int HitPart(int32_t x, int32_t y, std::vector<gdi_point>& out) override;
    void Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) override;

  private:
    gdi_point a_{}, b_{}, c_{};
    int32_t circle_kind_ = kNoCircle;
    int32_t triangle_visible_ = 1;
    int32_t centroid_visible_ = 0;
};
