// Pieces of an ellipse: the arc ZmArc (type id 3) from a start direction to
// an end direction counterclockwise on the page, the sector ZmSector (type
// id 15), the same arc closed through the centre, and ZmSide (type id 14),
// which documents may hold: it keeps three points and draws nothing.
//
// Stored after the ellipse part: arc and sector start point x, y, end point
// x, y (relative to the centre); side three points (int32 each).
#pragma once

#include "editors/figure/shapes/shapes_ellipse.h"

class ZmArc : public ZmBaseEllipse {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 3;
    ZmArc();

    // Centre, a corner of the ellipse's box, and points giving the start and
    // the end direction (model coordinates).
    void SetArc(int32_t cx, int32_t cy, int32_t px, int32_t py, int32_t sx, int32_t sy, int32_t ex, int32_t ey);
    gdi_point StartPoint() const { return start_; }
    gdi_point EndPoint() const { return end_; }

    void Serialize(arc_archive& ar) override;
    void Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) override;
    ZmFigure* Clone(ZmObject* source) override;
    int CanSetFillColor() override { return 0; }

  protected:
    // The frame, the direction points and the outline, without the update.
    void SetShape(int32_t cx, int32_t cy, int32_t px, int32_t py, int32_t sx, int32_t sy, int32_t ex, int32_t ey);
    gdi_point start_{}, end_{};
};

class ZmSector : public ZmArc {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 15;
    ZmSector();

    void SetSector(int32_t cx, int32_t cy, int32_t px, int32_t py, int32_t sx, int32_t sy, int32_t ex, int32_t ey);
    // A grey dotted cross of 150 each way, drawn by XOR.
    virtual void DrawCross(int32_t x, int32_t y, gdi_dc* dc);

    // The two radii are the parts.
    int HitPart(int32_t x, int32_t y, std::vector<gdi_point>& out) override;
    void Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) override;
    ZmFigure* Clone(ZmObject* source) override;
    int CanSetFillColor() override { return 1; }
};

class ZmSide : public ZmBaseEllipse {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 14;
    ZmSide();

    const gdi_point* SidePoints() const { return side_; }
    void Serialize(arc_archive& ar) override;
    void Render(int, int32_t, int32_t, int32_t, int32_t, float, float, int32_t, int32_t, float, gdi_dc*) override {}
    int CanSetFillColor() override { return 0; }

  private:
    gdi_point side_[3]{};
};
