// The free line tool: press, drag and release draw a segment; the XOR
// rubber band and its length caption follow the mouse, Shift snaps the end
// to eight directions, and with the fix options clicks draw further lines
// from the last one (radial from its start, or parallel of its length).
#pragma once

#include "editors/tools/draw_controller.h"

class ZmLine;

class ZcDrawLineController : public ZcDrawController {
  public:
    static constexpr int kCode = 25;
    static constexpr uint32_t kCommand = 32775;
    static constexpr int kGuidance = 32888;

    ZcDrawLineController() = default;
    ~ZcDrawLineController() override;

    void Activate() override;
    void Deactivate() override;
    void Reset() override;
    int OnCommand(uint32_t id) override;
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override;
    void DrawFeedback(gdi_dc* dc) override;

    void OnBeginDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnEndDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnDeactivateView(gdi_dc* dc) override;

    ZmLine* Pending() const { return pending_; }
    gdi_point Start() const { return start_; }
    gdi_point End() const { return end_; }

  private:
    void Guidance();
    void Commit(gdi_point start, gdi_point end);
    gdi_point EndOf(gdi_point p, uint32_t flags) const;
    // The segment and its caption, once (XOR).
    void Band(gdi_dc* dc);

    ZmLine* pending_ = nullptr;
    gdi_point start_{};
    gdi_point end_{};
    // Whether a line was begun: a press at the model's origin is a line too.
    bool has_line_ = false;
    bool dragging_ = false;
};
