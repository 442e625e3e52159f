// The marks put on drawn sides: the equal-length mark across the middle of
// a clicked side or arc, and the side mark, a dotted arc spanning a side
// (clicked, or dragged out on the spot) with its length in whole
// centimetres at the arc's middle. Both are on the angle tools' base.
#pragma once

#include <string>

#include "editors/tools/angle_controller.h"

// The equal-length mark (tool 66): kinds 1 to 4.
class ZcDrawMuchMarkController : public ZcDrawBaseAngleController {
  public:
    static constexpr int kCode = 66;
    static constexpr uint32_t kCommand = 32846;
    ZcDrawMuchMarkController();
    void Activate() override;
    void Deactivate() override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void SetMuchMarkKind(int kind) { much_kind_ = kind; }
    int GetMuchMarkKind() const { return much_kind_; }

  protected:
    void PreparePending() override;

  private:
    int much_kind_ = 1;
};

// The label of a side of a length in model units: whole centimetres,
// rounded half up, with or without "cm".
std::string zc_side_label(double length, int with_unit);

// The side mark (tool 65).
class ZcDrawSideController : public ZcDrawBaseAngleController {
  public:
    static constexpr int kCode = 65;
    static constexpr uint32_t kCommand = 32845;
    ZcDrawSideController();
    void Activate() override;
    void Deactivate() override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnBeginDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnEndDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void DrawFeedback(gdi_dc* dc) override;
    // The mark on the side from a to b: the arc and its label, each with its
    // own undo step; nothing for a side of no length.
    bool BuildMark(gdi_point a, gdi_point b);

    void SetReversed(int on) { reversed_ = on; }
    int GetReversed() const { return reversed_; }
    void SetWithUnit(int on) { with_unit_ = on; }
    int GetWithUnit() const { return with_unit_; }
    gdi_point ArcCentre() const { return arc_centre_; }

  protected:
    void PreparePending() override;

  private:
    void Band(gdi_dc* dc);
    gdi_point arc_centre_{};
    int reversed_ = 1;
    int with_unit_ = 1;
    gdi_point drag_start_{};
    gdi_point drag_end_{};
    bool dragging_ = false;
};
