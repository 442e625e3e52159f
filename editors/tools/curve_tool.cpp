#include "editors/tools/curve_tool.h"

#include "editors/figure/shapes/shapes_polyline.h"
#include "editors/tools/core/controller_table.h"
#include "editors/tools/tool_steps.h"

std::vector<gdi_point> zc_bezier_controls(const std::vector<gdi_point>& points) {
    std::vector<gdi_point> out = points;
    if (out.empty()) return out;
    const size_t r = (out.size() - 1) % 3;
    if (r == 1) out.insert(out.end(), 2, out.back());
    if (r == 2) out.push_back(out.back());
    return out;
}

std::vector<gdi_point> zc_curve_preview(const std::vector<gdi_point>& points, int kind) {
    if (points.size() < 2) return {};
    if (points.size() == 2) return points;
    std::vector<gdi_point> out;
    if (kind == ZmSplineCurve::kSpline) {
        if (!ZpMath::InterpolateSpline(points.data(), int(points.size()), out)) return {};
    } else {
        const std::vector<gdi_point> controls = zc_bezier_controls(points);
        if (!ZpMath::BezierPoints(controls.data(), int(controls.size()), out)) return {};
    }
    return out;
}

ZcDrawSplineCurveController::ZcDrawSplineCurveController(int kind)
    : zc_figure_tool(kind == ZmSplineCurve::kSpline ? 32857 : 32848, kind == ZmSplineCurve::kSpline ? 32910 : 32979,
                     2, ZmSplineCurve::kTypeId),
      kind_(kind) {}

void ZcDrawSplineCurveController::OnNewPending() {
    Pending<ZmSplineCurve>()->SetCurveKind(kind_);
}

void ZcDrawSplineCurveController::DrawFeedback(gdi_dc* dc) {
    if (!dc) return;
    const std::vector<gdi_point> line = zc_curve_preview(preview_, kind_);
    if (line.size() >= 2) dc->polyline(line);
}

void ZcDrawSplineCurveController::Reset() {
    Xor(nullptr);
    clicked_.clear();
    preview_.clear();
    Guidance();
    EndProgress();
}

void ZcDrawSplineCurveController::OnStepBack() {
    Xor(nullptr);
    if (!clicked_.empty()) clicked_.pop_back();
    preview_ = clicked_;
    if (clicked_.empty()) {
        EndProgress();
        SetStep(1);
    } else {
        Xor(nullptr);
    }
}

void ZcDrawSplineCurveController::OnClick(int32_t x, int32_t y, uint32_t, gdi_dc*) {
    const gdi_point p{x, y};
    if (!clicked_.empty() && clicked_.back() == p) return;
    SetStep(2);
    BeginProgress();
    clicked_.push_back(p);
    // What stands on the screen is the preview up to the mouse, which is
    // now the clicked points themselves.
    preview_ = clicked_;
}

void ZcDrawSplineCurveController::OnHover(int32_t x, int32_t y, uint32_t, gdi_dc* dc) {
    Xor(dc);
    if (clicked_.empty()) {
        preview_.clear();
        return;
    }
    preview_ = clicked_;
    const gdi_point p{x, y};
    if (!(clicked_.back() == p)) preview_.push_back(p);
    Xor(dc);
}

void ZcDrawSplineCurveController::OnLButtonDblClk(int32_t, int32_t, uint32_t, gdi_dc* dc) {
    zc_end_at_double_click(clicked_);
    if (clicked_.size() < 2) return;
    Xor(dc);
    auto* curve = Pending<ZmSplineCurve>();
    curve->SetCurveKind(kind_);
    if (curve->SetPoints(clicked_)) CommitPending();
    clicked_.clear();
    preview_.clear();
    EndProgress();
    SetStep(1);
}

void zc_register_curve_tools(ZcControllerTable& table) {
    table.RegisterTool(ZcDrawSplineCurveController::kSplineCode,
                       [](int) -> ZcController* { return new ZcDrawSplineCurveController(ZmSplineCurve::kSpline); });
    table.RegisterTool(ZcDrawSplineCurveController::kBezierCode,
                       [](int) -> ZcController* { return new ZcDrawSplineCurveController(ZmSplineCurve::kBezier); });
}
