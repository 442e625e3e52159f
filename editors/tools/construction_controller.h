// The lines constructed on a drawn segment: the parallel and the
// perpendicular through a clicked start point, and the perpendicular
// bisector from the segment's midpoint. The teacher picks the segment,
// (the start,) then the end follows the pointer along the constructed
// direction until a click fixes it.
#pragma once

#include <vector>

#include "editors/tools/draw_controller.h"
#include "editors/tools/draw_tool_support.h"

class ZmFigure;

enum class zc_construction { parallel, perpendicular, bisector };

// The pointer p moved onto the line through s constructed on the reference
// a-b: vertically or horizontally, whichever move is shorter (a tie keeps
// the pointer's x); a level or upright reference has one way.
gdi_point zc_project_construction(zc_construction kind, gdi_point a, gdi_point b, gdi_point s, gdi_point p);

class ZcDrawParallelLineController : public ZcDrawController {
  public:
    static constexpr int kCode = 27;
    static constexpr uint32_t kCommand = 32827;
    ZcDrawParallelLineController();
    int CanFixStart() override { return 0; }
    int CanFixLength() override { return 0; }
    void Activate() override;
    void Deactivate() override;
    void Reset() override;
    int OnCommand(uint32_t id) override { return zc_own_command(this, command_, id); }
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override { return zc_own_update(this, command_, id, ui); }
    void DrawFeedback(gdi_dc* dc) override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnHover(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnHoverTimer(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnStepBack() override;
    void OnDeactivateView(gdi_dc*) override;
    gdi_point ProjectEndPoint(gdi_point p) const;
    int Phase() const { return phase_; }
    gdi_point Start() const { return s_; }
    gdi_point End() const { return e_; }
    ZmFigure* Reference() const { return reference_; }
    ZmFigure* Pending() const { return pending_.get(); }

  protected:
    ZcDrawParallelLineController(zc_construction kind, uint32_t command, int guidance, int steps);
    void Show(gdi_dc* dc);
    void Forget();
    zc_construction kind_;
    zc_pending_figure pending_;
    uint32_t command_;
    int guidance_;
    int steps_;
    std::vector<gdi_point> reference_points_;
    gdi_point s_{}, e_{};
    int phase_ = 0;
    ZmFigure* reference_ = nullptr;
};

class ZcDrawPerpendicularLineController : public ZcDrawParallelLineController {
  public:
    static constexpr int kCode = 26;
    static constexpr uint32_t kCommand = 32792;
    ZcDrawPerpendicularLineController();
};

class ZcDrawPerpendBisectorController : public ZcDrawParallelLineController {
  public:
    static constexpr int kCode = 72;
    static constexpr uint32_t kCommand = 32832;
    ZcDrawPerpendBisectorController();
    void OnDeactivateView(gdi_dc*) override {}
};
