// The round figures dragged out from their centre: the circle and the
// ellipse (press at the centre, release at the size), and the arcs and
// sectors (the circle or ellipse dragged first, then a click for each edge,
// the edges taken counter-clockwise). The circle, the circular arc and the
// sector offer the fix-start option: a click then repeats the last figure
// about the same centre; with fix-length a click carries it to the click.
#pragma once

#include "editors/tools/draw_controller.h"
#include "editors/tools/draw_tool_support.h"
#include "editors/tools/three_controller.h"

// The circle's radius: the larger coordinate difference, not the distance.
int32_t zc_circle_radius(gdi_point centre, gdi_point q);

class ZcDrawCircleController : public ZcDrawController {
  public:
    static constexpr int kCode = 45;
    static constexpr uint32_t kCommand = 32773;
    ZcDrawCircleController();
    void Activate() override;
    void Deactivate() override;
    void Reset() override;
    int CanFixLength() override { return 0; }
    int OnCommand(uint32_t id) override { return zc_own_command(this, command_, id); }
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override { return zc_own_update(this, command_, id, ui); }
    void DrawFeedback(gdi_dc* dc) override;
    void OnBeginDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnEndDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    ZmFigure* Pending() const { return pending_.get(); }
    gdi_rect Box() const { return box_; }

  protected:
    ZcDrawCircleController(uint32_t command, int guidance);
    // The band's box for the centre and the current point.
    virtual gdi_rect BandBox() const;
    virtual bool HasCaption() const { return true; }
    // The figure for a release at q; false builds nothing.
    virtual bool Commit(gdi_point q);
    void Show(gdi_dc* dc);

    zc_pending_figure pending_;
    uint32_t command_;
    int guidance_;
    gdi_point centre_{};
    gdi_point current_{};
    bool has_centre_ = false;
    bool has_current_ = false;
    bool dragging_ = false;
    gdi_rect box_{};
};

class ZcDrawEllipseController : public ZcDrawCircleController {
  public:
    static constexpr int kCode = 48;
    static constexpr uint32_t kCommand = 32782;
    ZcDrawEllipseController();
    void Deactivate() override;

  protected:
    gdi_rect BandBox() const override;
    bool HasCaption() const override { return false; }
    // Refuses an ellipse closer than 10 to its centre or 1 in x or y.
    bool Commit(gdi_point q) override;
};

// The circular arc (tool 47) and, building a sector, the sector (tool 46).
class ZcDrawArcController : public ZcDrawController {
  public:
    static constexpr int kCode = 47;
    static constexpr uint32_t kCommand = 32781;
    ZcDrawArcController();
    void Activate() override;
    void Deactivate() override;
    void Reset() override;
    int CanFixLength() override { return 0; }
    int OnCommand(uint32_t id) override { return zc_own_command(this, command_, id); }
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override { return zc_own_update(this, command_, id, ui); }
    void DrawFeedback(gdi_dc* dc) override;
    void OnStepBack() override { StepBack(); }
    void StepBack();
    void OnDeactivateView(gdi_dc*) override { Reset(); }
    void OnBeginDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnEndDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnHover(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    int Phase() const { return phase_; }
    gdi_point Centre() const { return centre_; }
    gdi_point RadiusPoint() const { return radius_; }
    gdi_point StartPoint() const { return start_; }
    gdi_point EndPoint() const { return end_; }
    ZmFigure* Pending() const { return pending_.get(); }

  protected:
    ZcDrawArcController(int type, uint32_t command, int guidance, bool sector);
    void Show(gdi_dc* dc);
    void Commit(gdi_point e);
    void DrawEdge(gdi_dc* dc, gdi_point p) const;

    zc_pending_figure pending_;
    uint32_t command_;
    int guidance_;
    bool sector_;
    gdi_rect box_{};
    gdi_point centre_{};
    gdi_point radius_{};
    int phase_ = 0;
    gdi_point start_{};
    gdi_point end_{};
    bool has_centre_ = false;
    bool has_end_ = false;
};

class ZcDrawSectorController : public ZcDrawArcController {
  public:
    static constexpr int kCode = 46;
    static constexpr uint32_t kCommand = 32780;
    ZcDrawSectorController();
};

// The elliptic arc (tool 50) and the elliptic sector (tool 49): the edges
// meet the ellipse where the rays from its centre towards them do.
class ZcDrawEllipseArcController : public ZcThreeController {
  public:
    static constexpr int kCode = 50;
    static constexpr uint32_t kCommand = 32784;
    ZcDrawEllipseArcController();
    void Activate() override;
    void Deactivate() override;
    void Reset() override;
    void StepBack() override;
    int CanFixStart() override { return 0; }
    int CanFixLength() override { return 0; }
    int OnCommand(uint32_t id) override { return zc_own_command(this, command_, id); }
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override { return zc_own_update(this, command_, id, ui); }
    void DrawFeedback(gdi_dc* dc) override;
    void OnBeginDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnEndDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnHover(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    int Phase() const { return mode_; }
    ZmFigure* Pending() const { return pending_.get(); }

  protected:
    ZcDrawEllipseArcController(int type, uint32_t command, int guidance, bool sector);
    void Show(gdi_dc* dc);
    void UpdateBox();
    bool Commit(gdi_point e);
    void DrawEdge(gdi_dc* dc, gdi_point p) const;

    zc_pending_figure pending_;
    uint32_t command_;
    int guidance_;
    bool sector_;
    bool has_centre_ = false;
    bool has_end_ = false;
};

class ZcDrawEllipseSectorController : public ZcDrawEllipseArcController {
  public:
    static constexpr int kCode = 49;
    static constexpr uint32_t kCommand = 32783;
    ZcDrawEllipseSectorController();
};
