// The spray (type id 21): one stroke of the spray tool, a cloud of squares
// 0.4 mm wide in the fill colour, centred on the sprayed points. The points
// are kept relative to the first, with the box of all of them (the origin
// included); only the centres follow the matrix, so the squares stay the
// same size and upright. Bounds, hit tests and the regions paints see are
// the box. A spray is never highlighted, mirrored, given line attributes
// or copied.
//
// Stored after the figure part: n, origin x, y, n points relative (int32
// each). Its class is stored at schema 50.
#pragma once

#include "editors/figure/figure_base.h"

class ZmSpray : public ZmFigure {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 21;
    // Half the width of a square.
    static constexpr int32_t kHalfSquare = 20;
    ZmSpray();

    // Model points; the first becomes the origin. An empty list throws
    // std::out_of_range and changes nothing.
    void SetSprayPoints(const std::vector<gdi_point>& points);
    const std::vector<gdi_point>& LocalPoints() const { return points_; }
    gdi_point Origin() const { return origin_; }
    // The box of the points and the origin, relative.
    gdi_rect Box() const { return {min_x_, min_y_, max_x_, max_y_}; }
    // The spray's own default fill colour back to black (a fresh program).
    static void ResetSprayDefaults();

    void Serialize(arc_archive& ar) override;
    int HighlightsOnHover() override { return 0; }
    void Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) override;

    int SetDefaultFillColor(gdi_color c) override;
    gdi_color GetDefaultFillColor() override;
    int AllowsTransparentFill() override { return 0; }
    int CanSetFillPattern() override { return 0; }
    int CanSetLineStyle() override { return 0; }
    int CanSetLineWidth() override { return 0; }
    int CanSetLineColor() override { return 0; }
    int GetLineColor(gdi_color& out) override {
        out = fill_colour_;
        return 1;
    }

  private:
    void Widen(gdi_point p);
    std::vector<gdi_point> points_;
    int32_t min_x_ = 0, min_y_ = 0, max_x_ = 0, max_y_ = 0;
    gdi_point origin_{};
};
