// The formula control's tools: its tool table (1 the neutral tool, and the
// formula editing tools as their library registers them) and the kind of
// its view and controller managers. The control calls the installation
// once, before the managers are first used.
#pragma once

#include "editors/figureui/view_receivers.h"
#include "editors/tools/core/general_controller.h"

// The control's neutral tool: current while no formula is being edited (a
// tab of the edit bar was chosen, the formula drawing command ended an
// edit). A press on the formula selects it and makes its editing tool
// current again.
class ZcControlNeutralController : public ZcGeneralController, public ZvMouseEventReceiver {
  public:
    void Activate() override;
    void Deactivate() override;
    void OnLButtonDown(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
};

// Makes the managers the control's kind and registers the control's tools
// with the controller manager's table.
void zc_install_control_tools();
