// The invisible rectangle: a figure the user interface places over a part
// of another figure, so that the selection, move and tracker machinery can
// act on that part (the coordinate axis places them over its movable
// parts). It is never seen on screen or in a picture, but it is hit-tested,
// bounded and shown in drag feedback; it is not stored, copied, scaled,
// rotated or flipped. Its first move, or its deselection when it was not
// moved, runs its callbacks once: the move (or deselect) callback, then the
// finish callback.
#pragma once

#include <functional>
#include <vector>

#include "editors/figure/figure_base.h"

class ZmUIInvisibleRect : public ZmFigure {
  public:
    static const arc_class klass;
    const arc_class& GetRuntimeClass() const override { return klass; }
    static constexpr int kTypeId = 42;
    ZmUIInvisibleRect();

    // Origin <- the first point (the list must not be empty: an empty list
    // changes nothing); the matrix becomes the translation to it and the
    // outline every point minus it; then Update.
    void SetOutline(const std::vector<gdi_point>& points);
    void SetPoints(const std::vector<gdi_point>& points) { SetOutline(points); }
    const std::vector<gdi_point>& Outline() const { return outline_; }

    std::function<void()> on_move;
    std::function<void()> on_deselect;
    std::function<void()> on_finish;
    int State() const { return state_; }

    void Render(int mode, int32_t dx, int32_t dy, int32_t scale_cx, int32_t scale_cy, float sx, float sy,
                int32_t rot_cx, int32_t rot_cy, float degrees, gdi_dc* dc) override;
    void Move(int32_t dx, int32_t dy) override;
    void OnDeselected() override;
    void Serialize(arc_archive& ar) override { (void)ar; }
    ZmObject* Duplicate(ZmObject* self) override {
        (void)self;
        return nullptr;
    }
    int CanScale() override { return 0; }
    int CanScaleAtHandle(int handle) override {
        (void)handle;
        return 0;
    }
    int CanRotate() override { return 0; }
    int CanFlip() override { return 0; }
    int CanPointReflect() override { return 0; }
    int CanCopy() override { return 0; }
    int IsPersistent() override { return 0; }
    int HasAttributes() override { return 0; }

  private:
    void Fire(std::function<void()>& first);
    gdi_point origin_{};
    std::vector<gdi_point> outline_;
    int state_ = 0;
};
