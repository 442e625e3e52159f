// The circum-circle tool: three clicked vertices give the circle through
// them as a circle-of-a-triangle figure (the triangle shown when its page
// says so). Three points on one line, or two equal ones, have no circle:
// the third click then builds nothing and the tool waits for another.
#pragma once

#include "editors/tools/three_controller.h"

class ZcDrawCircumCircleController : public ZcTangentController {
  public:
    static constexpr int kCode = 38;
    static constexpr uint32_t kCommand = 32788;
    static constexpr int kGuidance = 32930;
    ZcDrawCircumCircleController();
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

class ZcControllerTable;
void zc_register_circum_circle_tool(ZcControllerTable& table);
