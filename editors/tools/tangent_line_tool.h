// The tangent line tool: a point outside a circle clicked, then the circle
// near the wanted side, then the length; the segment from the point along
// the tangent becomes a free line (no link to the circle is kept). Circles
// only: an ellipse, a circle turned or scaled after it was drawn, or a
// point inside the circle each give their message and start over.
#pragma once

#include "editors/tools/figure_tool_base.h"

inline constexpr const char* kZcMsgTangentTransformed = "変形した円には接線を引くことができません";
inline constexpr const char* kZcMsgTangentNotCircle = "円以外には接線は引けません";
inline constexpr const char* kZcMsgTangentInside = "円外の点が円の中にあります";

// The mouse point carried onto the line through p and the tangent point
// t: the line's point straight above or below the mouse or the one level
// with it, whichever lies nearer (the level one for an upright line, the
// one above or below for a level line).
gdi_point zc_project_on_tangent(gdi_point p, gdi_point t, gdi_point mouse);

// The small dotted XOR cross that marks a clicked point: arms of 300 model
// units at zoom 1.
void zc_point_mark(gdi_dc* dc, gdi_point p);

class ZcTangentLineController : public zc_figure_tool {
  public:
    static constexpr int kCode = 54;
    ZcTangentLineController();
    void Activate() override;
    void Reset() override;
    void OnStepBack() override;
    void DrawFeedback(gdi_dc* dc) override;
    void OnHover(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;

    int Phase() const { return phase_; }
    gdi_point TangentPoint() const { return t_; }
    gdi_point EndPoint() const { return e_; }

  private:
    // The message, then the start over.
    void Refuse(const char* message);
    void PickCircle(gdi_point click, gdi_dc* dc);
    int phase_ = 0;
    gdi_point p_{}, t_{}, e_{};
};

class ZcControllerTable;
void zc_register_tangent_line_tool(ZcControllerTable& table);
