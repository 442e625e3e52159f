// The spline and Bézier curve tools: clicked points, a double click to
// finish; the dotted XOR preview follows the mouse through every clicked
// point (the spline) or over them as the control points of cubic Bézier
// segments. One class serves both, its kind fixed when the tool table makes
// it.
#pragma once

#include <vector>

#include "editors/tools/figure_tool_base.h"

// The control points of Bézier segments: the last point repeated until
// the count is 3k + 1.
std::vector<gdi_point> zc_bezier_controls(const std::vector<gdi_point>& points);
// The preview's polyline of the points: the segment for two, the sampled
// curve for more (none when the curve cannot be computed).
std::vector<gdi_point> zc_curve_preview(const std::vector<gdi_point>& points, int kind);

class ZcDrawSplineCurveController : public zc_figure_tool {
  public:
    static constexpr int kSplineCode = 29;
    static constexpr int kBezierCode = 30;
    // kind 1 the spline (32857), 0 the Bézier curve (32848).
    explicit ZcDrawSplineCurveController(int kind);
    void Reset() override;
    void OnStepBack() override;
    void DrawFeedback(gdi_dc* dc) override;
    void OnHover(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnLButtonDblClk(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnDeactivateView(gdi_dc*) override { OnStepBack(); }

    int Kind() const { return kind_; }
    const std::vector<gdi_point>& Clicked() const { return clicked_; }
    const std::vector<gdi_point>& Preview() const { return preview_; }

  protected:
    void OnNewPending() override;

  private:
    int kind_;
    std::vector<gdi_point> clicked_;
    std::vector<gdi_point> preview_;
};

class ZcControllerTable;
void zc_register_curve_tools(ZcControllerTable& table);
