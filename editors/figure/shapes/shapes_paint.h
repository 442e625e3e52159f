// The paint region (type id 20): the fill of the paint tool. The teacher
// drags a rectangle about the place to paint and clicks a seed inside it;
// the paint then covers the cell of the figure arrangement that holds the
// seed, inside the rectangle, like a flood fill computed from the figures'
// regions rather than from pixels. The rectangle and the seed are kept about
// the rectangle's centre (the matrix holds the centre); the region is
// computed from the figures around whenever the paint updates, and the
// database updates the paints that overlap a changed figure and every
// paint of a drawing that comes in whole. Paints lie behind the figures
// that bound them and are picked only when nothing else is under the
// pointer. Its default fill colour is its own (black).
//
// Stored after the figure part: the rectangle left, top, right, bottom,
// the seed x, y, the origin x, y and the seed x, y again (the second pair
// is the one kept), int32 each. The region is not stored.
#pragma once

#include "editors/figure/figure_base.h"

class ZmPaint : public ZmFigure {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 20;
    ZmPaint();

    // The paint area by two corners and the seed, in model coordinates.
    void SetPaintArea(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t seed_x,
                      int32_t seed_y);
    // The region from the figures of the drawing: the area, cut down to the
    // inside of every figure part holding the seed and cut free of every part
    // that does not, from the frontmost figure back; an opaque figure holding
    // the seed bounds it by its own outline alone.
    virtual void ComputeRegion();
    const gdi_region& Region() const { return region_; }
    gdi_rect LocalRect() const { return rect_; }
    gdi_point Seed() const { return seed_; }
    gdi_point Origin() const { return origin_; }
    // The paints' own default fill colour back to black (a fresh program).
    static void ResetPaintDefaults();

    void Serialize(arc_archive& ar) override;
    int HighlightsOnHover() override { return 0; }
    // Bounds, region, then the object's update.
    void Update() override;
    void Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) override;
    ZmFigure* Clone(ZmObject* source) override;

    int SetDefaultFillColor(gdi_color c) override;
    gdi_color GetDefaultFillColor() override;
    int CanSetLineStyle() override { return 0; }
    int CanSetLineWidth() override { return 0; }
    int CanSetLineColor() override { return 0; }

  private:
    gdi_rect rect_{};
    gdi_point seed_{};
    gdi_region region_;
    gdi_point origin_{};
};
