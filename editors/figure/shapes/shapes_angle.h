// Angle marks and equal-length marks. ZmAngle (type id 9) marks the angle
// between two rays from a vertex (the ellipse centre) with an arc of a
// radius in one of nine styles: arc, double arc, arc with a tick, arc with
// an arrow head at its end or start, the right-angle square, or the value
// "90°"; optionally continued along both rays. ZmMark (type id 13) is one or
// two ticks across the middle of a segment, optionally with an arrow head.
//
// Stored: the angle after the ellipse part, ray points 1 and 2, radius,
// style, n and the n points of the second arc, and from file version 107
// the mark-only word (older files: 1). The mark after the figure part
// alone: centre, size, kind, the segment's ends and the tick's ends.
#pragma once

#include "editors/figure/shapes/shapes_ellipse.h"

class ZmAngle : public ZmBaseEllipse {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 9;
    ZmAngle();

    // Vertex, radius, a point on each ray and the style (model coordinates).
    virtual void SetAngle(int32_t vx, int32_t vy, int32_t radius, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                          int32_t kind);
    // Sets the angle again with the current vertex and rays.
    virtual void SetRadius(int32_t radius);
    // apply 1: sets the angle again in the style; else only stores it.
    virtual void SetKind(int32_t kind, int apply);
    // 0: the arc runs on along both rays in the line style (takes effect at
    // the next SetAngle).
    void SetMarkOnly(int32_t on) { mark_only_ = on; }
    gdi_point GetMappedArcMiddle() const;
    // The value the style-9 label shows, whole degrees.
    int32_t AngleValue() const;

    // p moved onto the line through t of the direction a -> b, vertically
    // or horizontally, whichever is shorter.
    static gdi_point MoveOntoParallel(gdi_point t, gdi_point p, gdi_point a, gdi_point b);
    // The ends of a tick of half-length h across the middle of p1-p2.
    static void MarkTick(gdi_point p1, gdi_point p2, int32_t h, gdi_point& t1, gdi_point& t2);

    int32_t Kind() const { return angle_kind_; }
    int32_t MarkRadius() const { return mark_radius_; }
    int32_t MarkOnly() const { return mark_only_; }
    gdi_point RayPoint(int i) const { return i == 0 ? ray1_ : ray2_; }
    const std::vector<gdi_point>& SecondArc() const { return second_arc_; }

    void Serialize(arc_archive& ar) override;
    int CanScale() override { return angle_kind_ == 9 ? 0 : 1; }
    int CanRotate() override { return angle_kind_ == 9 ? 0 : 1; }
    int CanFlip() override { return 1; }
    void Flip(const gdi_point& a, const gdi_point& b) override;
    void Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) override;
    int CanSetFillColor() override { return 0; }
    int CanSetLineStyle() override { return mark_only_ == 0 ? 1 : 0; }
    int CanSetLineWidth() override { return angle_kind_ == 9 ? 0 : 1; }

  protected:
    gdi_point ray1_{}, ray2_{};
    int32_t mark_radius_ = 0;
    int32_t angle_kind_ = 0;
    std::vector<gdi_point> second_arc_;
    int32_t mark_only_ = 1;

  private:
    void RenderValue(int mode, const std::vector<gdi_point>& pts, gdi_dc* dc);
};

class ZmMark : public ZmAngle {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 13;
    ZmMark();

    // Centre (the segment's middle), tick length, the segment's ends and the
    // kind: 1 one tick, 2 two, 3 one with an arrow head, 4 two with one.
    virtual void SetMark(int32_t cx, int32_t cy, int32_t size, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                         int32_t kind);
    void SetRadius(int32_t size) override { SetSize(size); }
    void SetSize(int32_t size);
    void SetKind(int32_t kind, int apply) override;
    void SetMarkKind(int32_t kind) { mark_kind_ = kind; }

    gdi_point TickEnd(int i) const { return i == 0 ? tick1_ : tick2_; }
    gdi_point SegmentPoint(int i) const { return i == 0 ? seg1_ : seg2_; }
    int32_t MarkKind() const { return mark_kind_; }
    int32_t MarkSize() const { return mark_size_; }

    void Serialize(arc_archive& ar) override;
    void Flip(const gdi_point& a, const gdi_point& b) override;
    void ComputeBoundingRect() override;
    void Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) override;
    int CanSetLineStyle() override { return 0; }

  private:
    gdi_point mark_center_{};
    int32_t mark_size_ = 0;
    int32_t mark_kind_ = 0;
    gdi_point seg1_{}, seg2_{}, tick1_{}, tick2_{};
};
