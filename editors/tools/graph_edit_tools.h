// The tools that keep an axis or one of its graphs under edit while a page
// of the property bar changes it: the edit-axes tool (92) holds the axis
// selected when it starts, and the graph editing tool ｸﾞﾗﾌ編集 (93) the
// function group that whoever switches to it stored first. A click on
// another graph of the axis switches the editing to it; a click on the
// axis's formula label selects the label; a click outside the axis ends
// the editing with nothing selected.
#pragma once

#include "editors/tools/graph_controller.h"

class ZmFunctionGroup;

class ZcEditGraphAxisController : public ZcEditGraphController {
  public:
    static constexpr int kCode = kZcEditGraphAxisTool;
    static constexpr uint32_t kAxisCommand = 32863;
    void Activate() override;
    void Deactivate() override;
    int OnCommand(uint32_t id) override;
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override;
    ZmAxis* Axis() const { return axis_; }

  private:
    ZmAxis* axis_ = nullptr;
};

class ZcEditGraphLineController : public ZcGraphController {
  public:
    static constexpr int kCode = kZcEditGraphLineTool;
    static constexpr uint32_t kCommand = 32971;
    static constexpr int kGuidance = 32970;
    void Activate() override;
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    ZmFunctionGroup* Group() const;
};
