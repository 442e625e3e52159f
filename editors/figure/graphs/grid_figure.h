// The square grid (type id 17): equally spaced horizontal and vertical
// lines over whole cells of a rectangle, counted from its top-left corner,
// in the figure's line colour, style and width. The rectangle is kept about
// its centre, which the matrix holds. The line under the pointer is the
// grid's part, and every crossing is a snap point.
//
// Stored after the figure part: the rectangle left, top, right, bottom, the
// centre x, y and the spacing (int32 each). A stored spacing below 1, or
// more than 5,000 lines across or down, refuses the load: the figure could
// not be drawn (or would be drawn with millions of lines).
#pragma once

#include "editors/figure/figure_base.h"

class ZmGrid : public ZmFigure {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 17;
    // The most lines a grid may hold across or down.
    static constexpr int32_t kMaxLines = 5000;
    ZmGrid();

    // A grid over a rectangle given by any two corners, the matrix the
    // translation to its integer centre. A spacing below 1, or one that gives
    // more than kMaxLines lines, is refused: false and nothing changes.
    bool SetGrid(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t spacing);
    // Another spacing over the same rectangle, where the grid stands;
    // refused as SetGrid refuses it.
    bool SetSpacing(int32_t spacing);
    gdi_rect LocalRect() const { return rect_; }
    gdi_point Centre() const { return centre_; }
    int32_t Spacing() const { return spacing_; }
    // Whole cells across and down (0 for a rectangle narrower or lower than
    // one spacing).
    int32_t CellsAcross() const;
    int32_t CellsDown() const;

    void Serialize(arc_archive& ar) override;
    void ComputeBoundingRect() override;
    int HitPart(int32_t x, int32_t y, std::vector<gdi_point>& out) override;
    void Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) override;
    ZmFigure* Clone(ZmObject* source) override;

  private:
    // The horizontal lines top to bottom, then the vertical ones left to
    // right, local.
    std::vector<std::pair<gdi_point, gdi_point>> Lines() const;

    gdi_rect rect_{};
    gdi_point centre_{};
    int32_t spacing_ = 1000;
};
