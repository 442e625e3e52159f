// The selection tool: current whenever no drawing tool is. A click selects
// the figure under the mouse (Shift adds or removes it), a drag on empty
// space draws a box that adds the figures inside, the arrow keys move the
// selection in growing steps, a double click opens a figure with its tool;
// copy and paste go through the tool's own clipboard format, a paste lands
// 4 mm right of and below the copied figures, and a deletion takes the
// figures that depend on the selected ones with it, in one undo step.
//
// Through the selection handles of the tracker manager it moves, resizes
// and turns the selected figures: each tracker's preview follows the mouse
// in XOR and the figures change at the end of the drag. Two or more figures
// resized by one handle scale together, as one temporary group, about the
// group's anchor; a body drag with Ctrl held leaves the originals and moves
// copies, which become the selection. Shift during a resize or a turn
// switches the preview between free and constrained at once. Without a
// tracker manager the drag always draws the box.
#pragma once

#include <memory>
#include <vector>

#include "editors/figureui/tracker_manager.h"
#include "editors/figureui/view_cursor.h"
#include "editors/figureui/view_receivers.h"
#include "editors/tools/draw_controller.h"

inline constexpr const char* kZcNeutralClipboardFormat = "KORRIN_VERSION_NEUTRAL_1_0";

class ZcNeutralController : public ZcGeneralController,
                            public ZvMouseEventReceiver,
                            public ZvTrackerEventReceiver,
                            public ZvViewEventReceiver,
                            public ZcDrawGuidanceAttribute,
                            public ZvKeyEventReceiver,
                            public ZpWindowEventReceiver {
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
    // The hover highlight follows the resting pointer, and goes when the
    // pointer has left the drawing view: what another tool lit up does not
    // stay lit under this one.
    void OnHoverTimer(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    void OnIdle() override;
    void OnDrawForeground(gdi_dc* dc) override;

    // ---- the handles ----
    void OnBeginTrack(ZvTracker* tracker, gdi_dc* dc) override;
    void OnTrack(ZvTracker* tracker, gdi_dc* dc) override;
    void OnEndTrack(ZvTracker* tracker, gdi_dc* dc) override;

    // The group-transform states.
    enum : int { kGroupIdle = 0, kGroupBegun = 1, kGroupCollecting = 2, kGroupTracking = 3, kGroupApplied = 4 };
    const gdi_rect& Box() const { return box_; }
    int Transforming() const { return transforming_; }
    int GroupState() const { return group_state_; }
    ZmGroup* TemporaryGroup() const { return group_; }
    ZvTracker* GroupTracker() const { return group_tracker_.get(); }
    // The resource id of the rotation handles' cursor.
    static constexpr int kRotateCursor = 508;

  private:
    void BoxXor(gdi_dc* dc);
    // The preview of a figure for a tracker's mode: with the values last
    // shown (to erase it) or the current ones.
    static void Preview(ZvTracker& t, ZmObject* figure, bool shown, gdi_dc* dc);
    // Erases what a tracker shows, takes its constrained values, shows it.
    void Refresh(ZvTracker& t, gdi_dc* dc);
    void MakeGroup(ZvTracker& grabbed, gdi_dc* dc);
    void DropGroup();
    static ZvTrackerManager* Trackers();
    int transforming_ = 0;
    bool dragging_handles_ = false;
    int group_state_ = kGroupIdle;
    std::vector<ZmObject*> collected_;
    ZmGroup* group_ = nullptr;
    std::unique_ptr<ZvTracker> group_tracker_;
    ZvCursor cursor_;
    gdi_rect box_{};
    bool boxing_ = false;
    int arrow_repeats_ = 0;
    bool registered_ = false;
};
