// The grid tool (code 60): the press is the grid's top-left corner and the
// drag its lower right; the feedback shows the whole cells of the current
// cell size that fit, and only those are built. A rectangle smaller than
// one cell, or one dragged towards the upper left, builds nothing. The cell
// size comes from the grid page in whole millimetres.
#pragma once

#include "editors/tools/draw_controller.h"

class ZmGrid;

class ZcDrawGridController : public ZcDrawController {
  public:
    static constexpr int kCode = 60;
    static constexpr uint32_t kCommand = 32840;
    static constexpr int kGuidance = 32929;

    ~ZcDrawGridController() override;
    int CanFixStart() override { return 0; }
    int CanFixLength() override { return 0; }
    void Activate() override;
    void Deactivate() override;
    void Reset() override;
    int OnCommand(uint32_t id) override;
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override;
    void DrawFeedback(gdi_dc* dc) override;
    void OnBeginDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnEndDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;

    // The cell size in 0.01 mm.
    void SetCellSize(int32_t size) { cell_ = size; }
    int32_t GetCellSize() const { return cell_; }
    ZmGrid* Pending() const { return pending_; }
    gdi_rect Rect() const { return rect_; }

  private:
    void NewPending();
    void Commit();
    void Feedback(gdi_dc* dc);

    ZmGrid* pending_ = nullptr;
    gdi_rect rect_{};
    int32_t cell_ = 1000;
    // A drag from the model's origin is a drag too.
    bool dragging_ = false;
};
