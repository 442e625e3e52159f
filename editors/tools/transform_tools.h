// The transforms that wait for the mouse: turning the selection so that a
// clicked line stands upright (垂直回転) or level (水平回転), mirroring it
// across a dragged line (線対称) and through a clicked point (点対称). They
// reuse the rotation step, the mirror and the copy-keeping settings of the
// one-step commands.
#pragma once

#include <vector>

#include "editors/tools/arrange_tools.h"

// The turn that makes a line of direction d (degrees, counter-clockwise
// on the page) upright (mode 0) or level (mode 1).
double zc_upright_turn(double direction, int mode);

class ZcRotateVHController : public ZcBaseRotateController {
  public:
    static constexpr int kVerticalCode = 23;
    static constexpr int kHorizontalCode = 24;
    // mode 0 upright (32994), 1 level (32995).
    explicit ZcRotateVHController(int mode);
    void Activate() override;
    void Deactivate() override;
    int OnCommand(uint32_t id) override;
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnHoverTimer(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnSetCursor(gdi_point* point, gdi_dc* dc) override;
    int Mode() const { return mode_; }

  private:
    uint32_t Command() const { return mode_ == 0 ? 32994 : 32995; }
    int mode_;
    bool registered_ = false;
};

// 線対称: the objects selected at activation mirrored across the line
// dragged next.
class ZcLineMoveController : public ZcBaseSymmetricMove {
  public:
    static constexpr int kCode = 9;
    void Activate() override;
    void Deactivate() override;
    int OnCommand(uint32_t id) override;
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override;
    void DrawFeedback(gdi_dc* dc) override;
    void OnBeginDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnEndDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;

  private:
    std::vector<ZmObject*> objects_;
    gdi_point start_{}, end_{};
    bool dragging_ = false;
};

// 点対称: the objects selected at activation turned by 180 degrees about
// the point clicked next.
class ZcPointMoveController : public ZcBaseSymmetricMove {
  public:
    static constexpr int kCode = 10;
    // Some object selected, and every selected one can turn and be
    // reflected in a point.
    int IsAvailable() override;
    void Activate() override;
    void Deactivate() override;
    int OnCommand(uint32_t id) override;
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;

  private:
    std::vector<ZmObject*> objects_;
    gdi_point centre_{};
};

class ZcControllerTable;
void zc_register_transform_tools(ZcControllerTable& table);
