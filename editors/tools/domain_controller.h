// The number-line region tool (code 100): no mouse work. It is there while
// one number line of the drawing is the whole selection, and while it is
// current the region page edits that line's five regions through it.
#pragma once

#include "editors/tools/draw_controller.h"

class ZmNumberLine;

class ZcDrawDomainController : public ZcDrawController {
  public:
    static constexpr int kCode = 100;
    static constexpr uint32_t kCommand = 33001;
    static constexpr int kGuidance = 61467;

    int IsAvailable() override;
    int CanFixStart() override { return 0; }
    int CanFixLength() override { return 0; }
    void Activate() override;
    void Deactivate() override;
    void Reset() override { SetStep(1); }
    int OnCommand(uint32_t id) override;
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override;

    // The number line held (none: the relays do nothing).
    ZmNumberLine* NumberLine() const { return line_; }

  private:
    ZmNumberLine* line_ = nullptr;
};
