// Named points: ZmBlackPoint (type id 10), a filled black dot; ZmWhitePoint
// (11), an open dot (white with a black rim); ZmXPoint (12), a cross drawn
// with the figure's pen. A point keeps the position and size of its last
// SetPoint (the size is the dot's radius or half the cross's width); moves
// go into the matrix. Points keep their size: a scaling only moves them by
// the scaled corner of their bounds, they turn only under the point-move
// tool, and a mirror moves the position to its mirror image.
//
// Stored after the figure part (black and white dots have no attribute
// words, the cross has them): the position (8 bytes) and the size, then the
// dot's square (four int32) or the cross's four corners (eight int32), all
// relative to the position.
#pragma once

#include "editors/figure/figure_base.h"

class ZmPointFigure : public ZmFigure {
  public:
    // Places the point; the matrix becomes the translation to (x, y).
    virtual void SetPoint(int32_t x, int32_t y, int32_t size) = 0;
    // The same size again at the point's present place.
    void SetSize(int32_t size);
    int32_t GetSize() const { return size_; }
    gdi_point Position() const { return position_; }
    // Where the point is now, its matrix applied.
    gdi_point Place() const;

    void Serialize(arc_archive& ar) override;
    int HighlightsOnHover() override { return 0; }
    int CanScale() override { return 0; }
    void Scale(int32_t cx, int32_t cy, float sx, float sy) override { MoveByScaledCorner(cx, cy, sx, sy); }
    int CanRotate() override { return 0; }
    void Rotate(int32_t cx, int32_t cy, float degrees) override;
    int CanFlip() override { return 1; }
    void Flip(const gdi_point& a, const gdi_point& b) override;
    void ComputeBoundingRect() override;
    ZmFigure* Clone(ZmObject* source) override;
    int CanSetFillColor() override { return 0; }

  protected:
    // Size, position and matrix as SetPoint gives them.
    void SetPlace(int32_t x, int32_t y, int32_t size);
    gdi_point position_{};
    int32_t size_ = 0;
};

// The dots: a square about the position that the dot fills as an ellipse,
// in its own colours whatever the attribute words say.
class ZmDotPoint : public ZmPointFigure {
  public:
    void SetPoint(int32_t x, int32_t y, int32_t size) override;
    const gdi_rect& Square() const { return rect_; }
    void Serialize(arc_archive& ar) override;
    void Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) override;
    int HasAttributes() override { return 0; }

  protected:
    explicit ZmDotPoint(gdi_color inside) : inside_(inside) {}

  private:
    gdi_color inside_;
    gdi_rect rect_{};
};

class ZmBlackPoint : public ZmDotPoint {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 10;
    ZmBlackPoint();
};

class ZmWhitePoint : public ZmDotPoint {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 11;
    ZmWhitePoint();
};

class ZmXPoint : public ZmPointFigure {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 12;
    ZmXPoint();

    void SetPoint(int32_t x, int32_t y, int32_t size) override;
    // The ends of the strokes corner 0 to 3 and corner 2 to 1, relative.
    const gdi_point* Corners() const { return corners_; }

    void Serialize(arc_archive& ar) override;
    void ComputeBoundingRect() override;
    void Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) override;
    int IsFillTransparent() override { return 1; }
    int CanSetLineStyle() override { return 0; }
    int SetFillColor(gdi_color c) override;
    int GetFillColor(gdi_color& out) override;

  private:
    gdi_point corners_[4] = {};
};
