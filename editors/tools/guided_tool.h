// The common part of the click tools that are not drawing tools (the text,
// text-editing and vertex-name tools): the view, mouse and step receivers
// they register with the view manager while they are current, and their
// step guidance. They offer no fix options.
#pragma once

#include "editors/tools/draw_controller.h"

class zc_guided_tool : public ZcGeneralController,
                       public ZvViewEventReceiver,
                       public ZvMouseEventReceiver,
                       public ZcDrawGuidanceAttribute,
                       public ZvGuidanceStepDlgEventReceiver {
  public:
    zc_guided_tool() { owner = this; }
    ~zc_guided_tool() override { Unregister(); }
    int CurrentGuidanceStep() override { return CurrentStep(); }
    void OnSetCursor(gdi_point*, gdi_dc*) override;

  protected:
    // The guidance of a one-step tool named by its command.
    void Guide(uint32_t command, int guidance, int steps);
    void Register();
    void Unregister();

  private:
    bool registered_ = false;
};
