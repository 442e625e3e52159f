// The tools that put a point with one click, on the point-tool base
// ZcPointController (a general tool with the view, mouse and step
// receivers and a step guidance, but no fix options): the black, white and
// cross points where the teacher clicks, the points dividing a clicked
// segment internally or externally in a ratio m:n, and the centre-point
// tool, which shows the centre of a clicked circle, arc or sector.
//
// The black, white, cross and dividing points share one point size
// (0.8 mm at program start, set by the point size page); creating any of
// these tools sets it back to 80.
#pragma once

#include "editors/tools/draw_controller.h"
#include "editors/tools/draw_tool_support.h"
#include "editors/tools/tool_steps.h"

class ZcPointController : public ZcGeneralController,
                          public ZvViewEventReceiver,
                          public ZvMouseEventReceiver,
                          public ZcDrawGuidanceAttribute,
                          public ZvGuidanceStepDlgEventReceiver {
  public:
    ZcPointController();
    void Activate() override;
    void Deactivate() override;
    // Undo in any step, as the drawing tools.
    int CanUndo() override { return zc_can_undo_in_tool(); }
    int Undo() override { return zc_undo_in_tool(); }
    int CurrentGuidanceStep() override { return CurrentStep(); }
    // The rubber band stands again after every repaint.
    void OnDrawForeground(gdi_dc* dc) override;
    void OnSetCursor(gdi_point* point, gdi_dc* dc) override;
    // The tool's feedback once (XOR), on a client device of the active
    // view when none is given.
    void DrawFeedbackXor(gdi_dc* dc);

  private:
    bool registered_ = false;
};

// The point size the point tools share (0.01 mm).
struct zc_point_defaults {
    static inline int32_t size = 80;
};

// A point of a figure type where the teacher clicks: the black (kind 1),
// white (2) and cross (3) points.
class ZcDrawBlackPointController : public ZcPointController {
  public:
    static constexpr int kCode = 67;
    static constexpr uint32_t kCommand = 32794;
    ZcDrawBlackPointController();
    void Activate() override;
    void Deactivate() override;
    int OnCommand(uint32_t id) override { return zc_own_command(this, command_, id); }
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override { return zc_own_update(this, command_, id, ui); }
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    int PointKind() const { return kind_; }
    gdi_point LastPoint() const { return last_; }
    ZmFigure* Pending() const { return pending_.get(); }
    static int32_t GetPointSize() { return zc_point_defaults::size; }
    static void SetPointSize(int32_t size) { zc_point_defaults::size = size; }

  protected:
    ZcDrawBlackPointController(int type, int kind, uint32_t command, int guidance);

  private:
    gdi_point last_{};
    int kind_;
    zc_pending_figure pending_;
    uint32_t command_;
    int guidance_;
};

class ZcDrawWhitePointController : public ZcDrawBlackPointController {
  public:
    static constexpr int kCode = 68;
    static constexpr uint32_t kCommand = 32795;
    ZcDrawWhitePointController();
};

class ZcDrawXPointController : public ZcDrawBlackPointController {
  public:
    static constexpr int kCode = 69;
    static constexpr uint32_t kCommand = 32796;
    ZcDrawXPointController();
};

// The black point dividing the clicked segment in the ratio left:right.
class ZcBaseDividingPointController : public ZcPointController {
  public:
    void Activate() override;
    void Deactivate() override;
    int OnCommand(uint32_t id) override { return zc_own_command(this, command_, id); }
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override { return zc_own_update(this, command_, id, ui); }
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    // The ratio's terms; an empty or 0 entry of the page is 1.
    void SetLeftRatio(int m) { left_ = m; }
    void SetRightRatio(int n) { right_ = n; }
    int GetLeftRatio() const { return left_; }
    int GetRightRatio() const { return right_; }
    int PointKind() const { return 1; }
    int Phase() const { return phase_; }
    ZmFigure* Pending() const { return pending_.get(); }

  protected:
    ZcBaseDividingPointController(uint32_t command, int guidance, int left);
    // The dividing point of a and b, or none.
    virtual bool Divide(gdi_point a, gdi_point b, gdi_point& out) = 0;
    zc_pending_figure pending_;
    int right_ = 1;
    int left_ = 1;
    int phase_ = 0;
    uint32_t command_;
    int guidance_;
};

class ZcDrawDividingPointController : public ZcBaseDividingPointController {
  public:
    static constexpr int kCode = 70;
    static constexpr uint32_t kCommand = 32830;
    ZcDrawDividingPointController();

  protected:
    bool Divide(gdi_point a, gdi_point b, gdi_point& out) override;
};

class ZcDrawExternDividingPointController : public ZcBaseDividingPointController {
  public:
    static constexpr int kCode = 71;
    static constexpr uint32_t kCommand = 32831;
    ZcDrawExternDividingPointController();

  protected:
    // "比率を正しく設定してください" for equal terms or a point at the origin.
    bool Divide(gdi_point a, gdi_point b, gdi_point& out) override;
};

// Shows the centre point of the clicked circle, arc or sector; no undo step.
class ZcDrawCenterPointController : public ZcDrawController {
  public:
    static constexpr int kCode = 55;
    static constexpr uint32_t kCommand = 32984;
    void Activate() override;
    void Deactivate() override;
    void Reset() override { SetStep(1); }
    int CanFixStart() override { return 0; }
    int CanFixLength() override { return 0; }
    int OnCommand(uint32_t id) override { return zc_own_command(this, kCommand, id); }
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override { return zc_own_update(this, kCommand, id, ui); }
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
};

inline constexpr const char* kZcMsgBadRatio = "比率を正しく設定してください";
