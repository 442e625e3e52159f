// The text tool (code 81): a click places an empty text figure, 0.5 by 1
// mm, at the point and hands it at once to the text-editing tool (89),
// which takes the typing from the text page. The figure it keeps ready for
// the next click is never selected while it waits.
#pragma once

#include "editors/tools/guided_tool.h"
#include "editors/tools/tool_steps.h"

class ZmString;

class ZcDrawStringController : public zc_guided_tool {
  public:
    static constexpr int kCode = 81;
    static constexpr uint32_t kCommand = 32824;
    static constexpr uint32_t kCommandAlias = 32841;
    static constexpr int kGuidance = 32949;
    // The size of a placed text's box.
    static constexpr int32_t kWidth = 50;
    static constexpr int32_t kHeight = 100;

    ~ZcDrawStringController() override;
    void Activate() override;
    void Deactivate() override;
    int OnCommand(uint32_t id) override;
    int OnUpdateCommand(uint32_t id, ZcCmdUI* ui) override;
    // Undo in any step, as the drawing tools.
    int CanUndo() override { return zc_can_undo_in_tool(); }
    int Undo() override { return zc_undo_in_tool(); }
    void OnClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;

    ZmString* Prepared() const { return prepared_; }
    gdi_rect Placement() const { return placement_; }

  private:
    void Release();
    ZmString* prepared_ = nullptr;
    gdi_rect placement_{};
};
