// The tools that work on an angle between two drawn sides: the teacher
// picks one side, clicks inside the angle meant, picks the other side, and
// the tool builds an angle mark at the sides' intersection (the angle mark,
// the angle value and the general angle) or a line along the bisector.
// Their base ZcDrawBaseAngleController keeps the picks, finds the vertex and
// the two rays that bound the chosen angle, marks the inner point, steps
// back and resets; the right-angle, equal-length and side marks build on it.
#pragma once

#include <vector>

#include "editors/tools/draw_controller.h"
#include "editors/tools/draw_tool_support.h"

class ZmFigure;

inline constexpr const char* kZcMsgNoIntersection = "交点のある角を選択してください";
inline constexpr const char* kZcMsgSameSide = "指定した箇所には描画できません";

// The rays bounding the angle at vertex v that holds the direction of the
// side point: the candidates (the sides' ends other than the vertex) sorted
// by whole-degree direction, the end ray the first at or past the side
// point's direction, the start ray the one before it (wrapping).
void zc_angle_rays(gdi_point v, const std::vector<gdi_point>& candidates, gdi_point side, gdi_point& start,
                   gdi_point& end);
// The pointer moved onto the bisector from v through m, vertically or
// horizontally, whichever move is shorter (a tie moves vertically); on a
// bisector parallel to an axis the one defined move.
gdi_point zc_project_onto_bisector(gdi_point p, gdi_point v, gdi_point m);

class ZcDrawBaseAngleController : public ZcDrawController {
  public:
    int CanFixStart() override { return 0; }
    int CanFixLength() override { return 0; }
    int OnCommand(uint32_t id) override { return zc_own_command(this, command_, id); }
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override { return zc_own_update(this, command_, id, ui); }
    void Deactivate() override;
    void Reset() override;
    void OnStepBack() override { StepBack(); }
    virtual void StepBack();
    void OnDeactivateView(gdi_dc*) override { Reset(); }
    void OnHoverTimer(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void DrawFeedback(gdi_dc* dc) override;
    // The vertex and the two rays from the picked sides and the side point;
    // false (the message shown unless quiet) when the sides do not meet.
    bool FindAngleRays(bool quiet = false);

    // The mark size (0.01 mm: 300, 400, 600, 900 or 1300) and kind the
    // angle pages set.
    void SetMarkSize(int size) { mark_size_ = size; }
    int GetMarkSize() const { return mark_size_; }
    void SetMarkKind(int kind) { mark_kind_ = kind; }
    int GetMarkKind() const { return mark_kind_; }
    int Phase() const { return phase_; }
    gdi_point Vertex() const { return vertex_; }
    gdi_point StartRay() const { return start_ray_; }
    gdi_point EndRay() const { return end_ray_; }
    gdi_point EndPoint() const { return end_point_; }
    ZmFigure* Pending() const { return pending_.get(); }

  protected:
    ZcDrawBaseAngleController(int type, uint32_t command, int guidance, int steps);
    void Begin();
    // A pick of a side at the point: the figure hit and its part's first
    // two points.
    bool PickSide(int32_t x, int32_t y, std::vector<gdi_point>& points, ZmFigure*& figure);
    // Phase 0 or 1: the first side picked and highlighted.
    bool PickFirst(int32_t x, int32_t y);
    // Phase 2: the side point taken and marked.
    void TakeSidePoint(int32_t x, int32_t y, gdi_dc* dc, bool mark = true);
    // The highlights off, the picks forgotten, the points cleared, step 1.
    void Forget(gdi_dc* dc);
    // The preview of the bisector and its caption, once.
    void DrawBisectorPreview(gdi_dc* dc);
    virtual void PreparePending() {}

    zc_pending_figure pending_;
    uint32_t command_;
    int guidance_;
    int steps_;
    ZmFigure* first_ = nullptr;
    ZmFigure* second_ = nullptr;
    std::vector<gdi_point> first_points_;
    std::vector<gdi_point> second_points_;
    int mark_size_ = 400;
    int mark_kind_ = 1;
    gdi_point side_point_{};
    bool has_side_point_ = false;
    int phase_ = 0;
    gdi_point vertex_{};
    gdi_point start_ray_{};
    gdi_point end_ray_{};
    gdi_point end_point_{};
    bool has_end_point_ = false;
};

// The angle mark (mode 0, tool 61: the page's kind 1 to 3) and the angle
// value (mode 1, tool 64: kind 9).
class ZcDrawAngleController : public ZcDrawBaseAngleController {
  public:
    static constexpr int kCodes[2] = {61, 64};
    static constexpr uint32_t kCommands[2] = {32842, 32993};
    explicit ZcDrawAngleController(int mode);
    void Activate() override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    int Mode() const { return mode_; }

  protected:
    ZcDrawAngleController(uint32_t command, int guidance, int kind);
    // The kind of the mark built.
    virtual int BuildKind() const { return mode_ == 1 ? 9 : mark_kind_; }
    // A failed vertex shows the message unless quiet.
    virtual bool QuietVertex() const { return false; }
    void PreparePending() override;
    int mode_ = 0;
};

// The general angle (tool 62): kind 4 or 5.
class ZcDrawGeneralAngleController : public ZcDrawAngleController {
  public:
    static constexpr int kCode = 62;
    static constexpr uint32_t kCommand = 32844;
    ZcDrawGeneralAngleController();
};

// The right-angle mark (tool 63): kind 6; sides that do not meet build
// nothing without a message.
class ZcDrawRightAngleController : public ZcDrawAngleController {
  public:
    static constexpr int kCode = 63;
    static constexpr uint32_t kCommand = 32843;
    ZcDrawRightAngleController();

  protected:
    int BuildKind() const override { return 6; }
    bool QuietVertex() const override { return true; }
};

// The bisector of the angle (tool 73): a line from the vertex whose length
// follows the pointer along the bisector.
class ZcDrawAngleBisectorController : public ZcDrawBaseAngleController {
  public:
    static constexpr int kCode = 73;
    static constexpr uint32_t kCommand = 32839;
    ZcDrawAngleBisectorController();
    void Activate() override;
    void Deactivate() override;
    void Reset() override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnHover(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    // The pointer moved onto the bisector of the found angle.
    gdi_point ProjectEndPoint(gdi_point p) const;
};
