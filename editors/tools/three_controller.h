// The tools that build a figure from three clicked points and their base:
// the points collected with a small cross each, the circle through them,
// the step bar's back button and the reset. On that base: the circle, arc
// and sector through three points, the triangle's centroid, incentre and
// circumcentre, and the in-circle (the circle-of-a-triangle tools share
// ZcTangentController, by which their page knows them).
//
// Three points on one line, or two equal ones, have no circle: the third
// click then says so ("指定した箇所には描画できません"), builds nothing and
// the tool waits for another third point.
#pragma once

#include "editors/tools/draw_controller.h"
#include "editors/tools/draw_tool_support.h"

// The refusal of a third point that makes no triangle with the first two.
inline constexpr const char* kZcMsgNoTriangle = "指定した箇所には描画できません";

// The circle through three points (model units, y down): its centre, the
// corner (right, bottom) of its box and the box; not valid when the points
// lie on one line or two are equal.
struct zc_three_circle {
    bool valid = false;
    gdi_point centre{};
    gdi_point corner{};
    gdi_rect box{};
};
zc_three_circle zc_circle_through_points(gdi_point p0, gdi_point p1, gdi_point p2);

// The incentre of a triangle from two of its angle bisectors (the next
// vertex tried while the bisectors' intersection comes back as the
// origin) and the distance r from it to the side p0p1; false for a
// triangle without one.
bool zc_incircle(const gdi_point p[3], gdi_point& centre, int32_t& r);

// The direction of the arc through three points: start and end such that
// the arc runs counter-clockwise on the screen from start through p1 to end.
void zc_three_arc_ends(gdi_point centre, const gdi_point p[3], gdi_point& start, gdi_point& end);

// A circle-of-a-triangle figure prepared for the next triangle, selected
// again once its kind and flags are set: the page of the selection then
// shows the figure that will be drawn, not the one the factory made.
void zc_select_prepared(ZmFigure* figure);

class ZcThreeController : public ZcDrawController {
  public:
    void Reset() override;
    void OnStepBack() override { StepBack(); }
    virtual void StepBack();
    void OnDeactivateView(gdi_dc*) override { Reset(); }
    // Feedback mode 1: the marks of the collected points again.
    void DrawFeedback(gdi_dc* dc) override;
    // The circle through the collected points computed and drawn twice
    // (nothing stays on the screen); the box, centre and corner kept.
    bool DrawCircleThroughPoints(gdi_dc* dc);

    int Count() const { return count_; }
    gdi_point Point(int i) const { return points_[i]; }
    gdi_point Centre() const { return centre_; }
    gdi_point Corner() const { return corner_; }

  protected:
    void Clear();
    void DrawMarks(gdi_dc* dc) const;
    // The first two clicks: stored and marked, in progress from the first.
    void AddPoint(gdi_point p, gdi_dc* dc);
    // The third click: true when the three points have a circle (the marks
    // are then erased, the circle's centre and corner kept); false leaves
    // the two points waiting, and the teacher is told.
    bool TakeThird(gdi_point p, gdi_dc* dc);
    // The teacher told that the third point makes no triangle.
    static void RefuseThird();

    gdi_point points_[3]{};
    int count_ = 0;
    gdi_rect box_{};
    gdi_point centre_{};
    gdi_point corner_{};
    gdi_point arc_start_{};
    gdi_point arc_end_{};
    // 0 nothing to redraw, 1 the marks; the elliptic tools' phase 0 to 3.
    int mode_ = 0;
};

// The circle through three clicks (tool 51), the base of the arc and
// sector through three clicks.
class ZcDrawThreeCircleController : public ZcThreeController {
  public:
    static constexpr int kCode = 51;
    static constexpr uint32_t kCommand = 32785;
    ZcDrawThreeCircleController();
    void Activate() override;
    void Deactivate() override;
    int OnCommand(uint32_t id) override { return zc_own_command(this, command_, id); }
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override { return zc_own_update(this, command_, id, ui); }
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    ZmFigure* Pending() const { return pending_.get(); }

  protected:
    ZcDrawThreeCircleController(int type, uint32_t command, int guidance, int steps);
    // The pending figure given the three points' geometry.
    virtual void Shape();
    zc_pending_figure pending_;
    uint32_t command_;
    int guidance_;
    int steps_;
};

class ZcDrawThreeArcController : public ZcDrawThreeCircleController {
  public:
    static constexpr int kCode = 53;
    static constexpr uint32_t kCommand = 32787;
    ZcDrawThreeArcController();

  protected:
    ZcDrawThreeArcController(int type, uint32_t command, int guidance);
    void Shape() override;
};

class ZcDrawThreeSectorController : public ZcDrawThreeArcController {
  public:
    static constexpr int kCode = 52;
    static constexpr uint32_t kCommand = 32786;
    ZcDrawThreeSectorController();

  protected:
    void Shape() override;
};

// The base of the circle-of-a-triangle tools and the two defaults their
// page sets: whether the triangle is shown and whether the symbol is.
class ZcTangentController : public ZcThreeController {
  public:
    static inline int show_triangle_default = 0;
    static inline int show_symbol_default = 0;
    static void SetSymbolVisibleDefault(int on) { show_symbol_default = on; }
    static void SetTriangleVisibleDefault(int on) { show_triangle_default = on; }
};

// The centroid (kind 0, "G"), the incentre (1, "I") or the circumcentre
// (2, "O") of three clicked vertices (tools 39 to 41).
class ZcDrawTriangleController : public ZcTangentController {
  public:
    static constexpr int kCodes[3] = {39, 40, 41};
    static constexpr uint32_t kCommands[3] = {32990, 32991, 32992};
    explicit ZcDrawTriangleController(int kind);
    void Activate() override;
    void Deactivate() override;
    int OnCommand(uint32_t id) override { return zc_own_command(this, kCommands[kind_], id); }
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override {
        return zc_own_update(this, kCommands[kind_], id, ui);
    }
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void Commit();
    int Kind() const { return kind_; }
    ZmFigure* Pending() const { return pending_.get(); }

  private:
    void Prepare();
    int kind_;
    zc_pending_figure pending_;
};

// The in-circle of three clicked vertices (tool 37).
class ZcDrawInCircleController : public ZcTangentController {
  public:
    static constexpr int kCode = 37;
    static constexpr uint32_t kCommand = 32789;
    ZcDrawInCircleController();
    void Activate() override;
    void Deactivate() override;
    int OnCommand(uint32_t id) override { return zc_own_command(this, kCommand, id); }
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override { return zc_own_update(this, kCommand, id, ui); }
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    ZmFigure* Pending() const { return pending_.get(); }

  private:
    void Prepare();
    zc_pending_figure pending_;
};
