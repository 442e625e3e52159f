// The selection tool: current whenever no drawing tool is. A click selects
// the figure under the mouse (Shift adds or removes it), a drag on empty
// space draws a box that adds the figures inside, the arrow keys move the
// selection in growing steps, a double click opens a figure with its tool;
// copy and paste go through the tool's own clipboard format, a paste lands
// 4 mm right of and below the copied figures, and a deletion takes the
// figures that depend on the selected ones with it, in one undo step.
//
// The selection handles (moving, resizing and turning through them) are the
// tracker manager's; without one the drag always draws the box.
#pragma once

#include "editors/figureui/view_receivers.h"
#include "editors/tools/draw_controller.h"

inline constexpr const char* kZcNeutralClipboardFormat = "KORRIN_VERSION_NEUTRAL_1_0";

class ZcNeutralController : public ZcGeneralController,
                            public ZvMouseEventReceiver,
                            public ZvViewEventReceiver,
                            public ZcDrawGuidanceAttribute,
                            public ZvKeyEventReceiver {
  public:
    static constexpr int kCode = 1;
    static constexpr int kPasteOffset = 400;

    ZcNeutralController();
    void Initialise(int) override;
    void Activate() override;
    void Deactivate() override;

    // ---- the edit operations ----
    int CanUndo() override;
    int CanDelete() override;
    int CanOpen() override;
    int CanSelectAll() override;
    int CanSwitchMode() override;
    int CollectForCopy(std::vector<ZmObject*>& list) override;
    int InsertPasted(std::vector<ZmObject*>& list) override;
    int Undo() override;
    int Delete() override;
    int Open() override;
    int SelectAll() override;
    int SwitchMode(uint32_t command) override;
    int BeforePaste(std::vector<ZmObject*>& list) override { return BeforeInsert(list); }
    int AfterPaste(std::vector<ZmObject*>& list) override { return AfterInsert(list); }
    void DrawFeedback(gdi_dc* dc) override;

    // ---- the mouse and keys ----
    void OnLButtonDown(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnLButtonDblClk(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnBeginDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnEndDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags, gdi_dc* dc) override;
    void OnKeyUp(uint32_t key, uint32_t repeat, uint32_t flags, gdi_dc* dc) override;
    void OnSetCursor(gdi_point* point, gdi_dc* dc) override;

    const gdi_rect& Box() const { return box_; }

  private:
    void BoxXor(gdi_dc* dc);
    gdi_rect box_{};
    bool boxing_ = false;
    int arrow_repeats_ = 0;
    bool registered_ = false;
};
