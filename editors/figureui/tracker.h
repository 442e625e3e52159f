// The selection handles of one selected figure, and the vertex marker of
// the vertex tools.
//
// A tracker keeps the eight small handles around its figure's bounding
// rectangle (corners 0 to 3 from the top left clockwise, edge middles 4 to 7:
// left, top, right, bottom) and the rectangle itself (8), recomputed at every
// draw, 8 device pixels across at any zoom. A drag that starts on one of them
// gives the tracker a mode (1 move, 2 to 9 the resize handles, 10 rotation)
// and turns each mouse point into a move offset, two scale factors or an
// angle; Shift (the constrained flag) makes the scales uniform and the angle
// whole 45-degree steps. The tools that apply these values read them after
// UpdateConstrained.
#pragma once

#include <array>
#include <cstdint>

#include "editors/figure/figure_base.h"
#include "platform/gdi/gdi_types.h"

class gdi_dc;

// The modes of a drag on the handles.
enum : int {
    kZvTrackNone = 0,
    kZvTrackMove = 1,
    kZvTrackRight = 2,
    kZvTrackBottom = 3,
    kZvTrackLeft = 4,
    kZvTrackTop = 5,
    kZvTrackBottomRight = 6,
    kZvTrackBottomLeft = 7,
    kZvTrackTopLeft = 8,
    kZvTrackTopRight = 9,
    kZvTrackRotate = 10,
};

// The page's height in model units; the moved selection keeps 50 units
// from the page's left and top edges, a dragged resize point 100.
inline constexpr int32_t kZvPageHeight = 29700;
inline constexpr int32_t kZvMoveMargin = 50;
inline constexpr int32_t kZvResizeMargin = 100;

class ZvTracker {
  public:
    ZvTracker() = default;
    virtual ~ZvTracker() = default;
    ZvTracker(const ZvTracker&) = delete;
    ZvTracker& operator=(const ZvTracker&) = delete;

    // Binding the figure places the handles about its bounds at once, with
    // the handle size of the last draw.
    void SetFigure(ZmObject* figure);
    ZmObject* GetFigure() const { return figure_; }
    void SetMode(int mode) { mode_ = mode; }
    int GetMode() const { return mode_; }
    void SetConstrained(bool on) { constrained_ = on ? 1 : 0; }
    bool IsConstrained() const { return constrained_ != 0; }
    // Whether a press on a corner turns the figure (the tracker manager's
    // rotation mode).
    void SetRotationMode(bool on) { rotation_mode_ = on; }
    bool IsRotationMode() const { return rotation_mode_; }

    void SetOffset(int32_t x, int32_t y);
    gdi_point GetOffset() const { return offset_; }
    gdi_point GetPreviousOffset() const { return previous_offset_; }
    void SetRawScaleX(float v) { raw_scale_x_ = v; }
    void SetRawScaleY(float v) { raw_scale_y_ = v; }
    void SetRawAngle(float v) { raw_angle_ = v; }
    float GetRawScaleX() const { return raw_scale_x_; }
    float GetRawScaleY() const { return raw_scale_y_; }
    float GetRawAngle() const { return raw_angle_; }
    float GetScaleX() const { return scale_x_; }
    float GetScaleY() const { return scale_y_; }
    float GetAngle() const { return angle_; }
    float GetConstrainedScaleX() const;
    float GetConstrainedScaleY() const;
    float GetConstrainedAngle() const;
    void UpdateConstrained();

    gdi_point GetStartPoint() const { return start_point_; }
    // The point of the last Track (the start point before the first).
    gdi_point GetTrackPoint() const { return track_point_; }
    // A drag handed on from another tracker (the selection tool's group):
    // the mode and the start point, raw values reset, no handle test.
    void StartAt(int mode, gdi_point start);

    gdi_point GetFigureCenter() const;
    gdi_point GetHandleAnchor() const;
    bool IsMoveOnly() const;
    // The small handle (0 to 7) under the point, or -1.
    int HitHandle(int32_t x, int32_t y) const;
    // Begins a drag when a handle (the figure's rectangle included) lies
    // under the point.
    bool HitTest(int32_t x, int32_t y);
    // The values for the mode at a mouse point; false for mode 0.
    bool Track(int32_t x, int32_t y);
    // Recomputes the handles for the device and draws them with its pen and
    // brush.
    void Draw(gdi_dc* dc);

    const std::array<gdi_rect, 9>& HandleRects() const { return handle_rects_; }
    // Half a handle in logical units (4 device pixels at the last draw).
    gdi_size HandleHalf() const { return half_; }
    void SetHandleHalf(gdi_size half) { half_ = half; }

  private:
    void PlaceHandles();

    ZmObject* figure_ = nullptr;
    std::array<gdi_rect, 9> handle_rects_{};
    int mode_ = kZvTrackNone;
    gdi_point offset_{};
    gdi_point previous_offset_{};
    float raw_scale_x_ = 1.0f, scale_x_ = 1.0f, raw_scale_y_ = 1.0f, scale_y_ = 1.0f;
    float raw_angle_ = 0.0f, angle_ = 0.0f;
    gdi_point start_point_{};
    uint8_t constrained_ = 0;
    bool rotation_mode_ = false;
    gdi_point track_point_{};
    gdi_size half_{4, 4};
};

// Half a handle's size (4 device pixels) in the device's logical units.
gdi_size zv_handle_half(const gdi_dc& dc);

// The marker of one vertex while the vertex tools work: an 8 by 8 pixel
// square about the vertex in the device's pen and brush, hit inside the
// square last drawn.
class ZvVertexTracker : public ZmFigure {
  public:
    ZvVertexTracker();
    // Stores the vertex, makes the transform the translation to it and
    // updates the figure.
    void SetVertex(int32_t x, int32_t y);
    gdi_point GetVertex() const { return vertex_; }
    const gdi_rect& MarkRect() const { return mark_rect_; }
    // Repaints the marker's square in the active view at once.
    void Redraw();

    void Draw(gdi_dc* dc) override;
    int HitTest(int32_t x, int32_t y) override;
    int IsPersistent() override { return 0; }
    int CanCopy() override { return 0; }
    void ComputeBoundingRect() override;

  private:
    gdi_point vertex_{};
    gdi_rect mark_rect_{};
};
