// The tools that draw a closed polygon: the free polygon (clicked vertices,
// a double click ends it), the rectangle and the square (dragged corner to
// corner), the parallelogram (a side dragged, the fourth vertex following
// the pointer), the regular polygon (dragged from its centre to a vertex)
// and the right-angled triangle (one leg dragged from the right angle).
#pragma once

#include <vector>

#include "editors/tools/draw_controller.h"
#include "editors/tools/draw_tool_support.h"

// The n vertices of the regular polygon about m through v: v turned by
// 2pi/n again and again in floating point, each truncated, the last one
// coming back to v up to rounding.
std::vector<gdi_point> zc_regular_polygon(gdi_point m, gdi_point v, int n);
// The right-angled triangle with the right angle at a and the leg a-b:
// a, b and c = a + f (by - ay, ax - bx), f by kind 0 to 3 (1, 1/sqrt 3,
// 0.75, 5/12); empty for a leg of no length.
std::vector<gdi_point> zc_right_triangle(gdi_point a, gdi_point b, int kind);
// The rectangle's vertices from the press corner round, as dragged.
std::vector<gdi_point> zc_rectangle_vertices(gdi_point c1, gdi_point c2);

// What the polygon tools share: the pending polygon and its commit.
class ZcDrawPolygonBase : public ZcDrawController {
  public:
    int CanFixStart() override { return 0; }
    int CanFixLength() override { return 0; }
    void Activate() override;
    void Deactivate() override;
    int OnCommand(uint32_t id) override { return zc_own_command(this, command_, id); }
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override { return zc_own_update(this, command_, id, ui); }
    ZmFigure* Pending() const { return pending_.get(); }

  protected:
    ZcDrawPolygonBase(uint32_t command, int guidance, int steps);
    void Commit(const std::vector<gdi_point>& vertices);
    void Show(gdi_dc* dc);
    zc_pending_figure pending_;
    uint32_t command_;
    int guidance_;
    int steps_;
};

class ZcDrawPolygonController : public ZcDrawPolygonBase {
  public:
    static constexpr int kCode = 43;
    static constexpr uint32_t kCommand = 32801;
    ZcDrawPolygonController();
    void Deactivate() override;
    void Reset() override;
    void DrawFeedback(gdi_dc* dc) override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnHover(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnLButtonDblClk(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnStepBack() override;
    void OnDeactivateView(gdi_dc*) override { OnStepBack(); }
    const std::vector<gdi_point>& Vertices() const { return vertices_; }

  private:
    std::vector<gdi_point> vertices_;
    std::vector<gdi_point> preview_;
};

class ZcDrawRectangleController : public ZcDrawPolygonBase {
  public:
    static constexpr int kCode = 35;
    static constexpr uint32_t kCommand = 32771;
    ZcDrawRectangleController();
    int CanFixStart() override { return 1; }
    void Reset() override;
    void DrawFeedback(gdi_dc* dc) override;
    void OnBeginDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnEndDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;

  protected:
    ZcDrawRectangleController(uint32_t command, int guidance);
    // The second corner for the pointer.
    virtual gdi_point SecondCorner(gdi_point p) const { return p; }
    gdi_point c1_{}, c2_{};
    bool has_corner_ = false;
    bool dragging_ = false;
};

// The square (tool 34): the dragged box forced square along the diagonal
// through the first corner; fix-length repeats the last side.
class ZcDrawSquareController : public ZcDrawRectangleController {
  public:
    static constexpr int kCode = 34;
    static constexpr uint32_t kCommand = 32779;
    ZcDrawSquareController();
    int CanFixLength() override { return 1; }
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnEndDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void Commit(gdi_point p);
    int32_t Side() const { return side_; }

  protected:
    gdi_point SecondCorner(gdi_point p) const override;

  private:
    int32_t side_ = 0;
};

class ZcDrawParallelogramController : public ZcDrawPolygonBase {
  public:
    static constexpr int kCode = 36;
    static constexpr uint32_t kCommand = 32983;
    ZcDrawParallelogramController();
    void Activate() override;
    void Reset() override;
    void DrawFeedback(gdi_dc* dc) override;
    void OnBeginDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnEndDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnHover(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnStepBack() override;
    // A, B, C = B + D - A, D from the third step; A, B before.
    std::vector<gdi_point> FeedbackVertices() const;

  private:
    gdi_point a_{}, b_{}, d_{};
};

class ZcDrawRegularPolygonController : public ZcDrawPolygonBase {
  public:
    static constexpr int kCode = 42;
    static constexpr uint32_t kCommand = 32797;
    ZcDrawRegularPolygonController();
    void Activate() override;
    void Reset() override;
    void DrawFeedback(gdi_dc* dc) override;
    void OnBeginDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnEndDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnDeactivateView(gdi_dc*) override { Reset(); }
    // The vertex count the polygon page sets (3 to 12).
    void SetVertexCount(int n) { count_ = n < 3 ? 3 : n > 12 ? 12 : n; }
    int GetVertexCount() const { return count_; }

  protected:
    ZcDrawRegularPolygonController(uint32_t command, int guidance);
    virtual std::vector<gdi_point> Preview() const;
    gdi_point Vertex(gdi_point p, uint32_t flags) const;
    int count_ = 3;
    gdi_point m_{}, v_{};
    bool has_centre_ = false;
    bool has_vertex_ = false;
};

class ZcDrawRightAngledTriangleController : public ZcDrawRegularPolygonController {
  public:
    static constexpr int kCode = 44;
    static constexpr uint32_t kCommand = 33006;
    ZcDrawRightAngledTriangleController();
    void Activate() override;
    // The ratio kind the triangle page sets: 0 "1:1:√2", 1 "1:√3:2",
    // 2 "3:4:5", 3 "5:12:13".
    void SetKind(int kind) { kind_ = kind < 0 || kind > 3 ? 0 : kind; }
    int GetKind() const { return kind_; }

  protected:
    std::vector<gdi_point> Preview() const override;

  private:
    int kind_ = 0;
};
