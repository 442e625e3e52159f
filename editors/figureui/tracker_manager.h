// The selection handles of the figure editor: one tracker per selected
// figure, in order of selection, kept by hearing the selection and the
// drawing; drawn after the figures; given every drag before the tools. A
// drag that starts on a handle is tracked here and its values handed to the
// tracker receivers (the selection tool and its relatives), tracker by
// tracker, first figure first: every tracker copies the grabbed one's mode,
// offset, scales and angle, so every selected figure moves, scales or turns
// alike. The end of such a drag records one undo snapshot before the
// receivers change anything. The Shift key sets every tracker's constraint.
//
// Receivers may change the selection while they hear a pass (a copy drops
// its original): a tracker that leaves during a pass is taken out of the
// list at once but deleted only when the pass is over.
#pragma once

#include <memory>
#include <vector>

#include "editors/figure/figure_events.h"
#include "editors/figureui/tracker.h"
#include "editors/figureui/view_receivers.h"
#include "editors/tools/core/selection.h"

class ZvTrackerEventReceiver : public ZpEventReceiver {
  public:
    virtual void OnBeginTrack(ZvTracker*, gdi_dc*) {}
    virtual void OnTrack(ZvTracker*, gdi_dc*) {}
    virtual void OnEndTrack(ZvTracker*, gdi_dc*) {}
};

class ZvTrackerManager : public ZcSelectionEventReceiver,
                         public ZmModelEventReceiver,
                         public ZvKeyEventReceiver,
                         public ZvTrackerPort {
  public:
    ZvTrackerManager();
    ~ZvTrackerManager() override;
    ZvTrackerManager(const ZvTrackerManager&) = delete;
    ZvTrackerManager& operator=(const ZvTrackerManager&) = delete;

    // Hearing the selection of the controller manager and the object
    // database (the application's start-up and exit); detaching drops the
    // trackers.
    void Attach();
    void Detach();
    bool IsAttached() const { return attached_; }

    // ---- the selection ----
    void OnSelecting(ZmObject* figure) override { AddTracker(figure); }
    void OnDeselected(ZmObject* figure) override { RemoveTracker(figure); }
    void AddTracker(ZmObject* figure);
    void RemoveTracker(ZmObject* figure);
    // ---- the drawing ----
    void OnObjectChanged(ZmObject* figure) override;
    // ---- the Shift key ----
    void OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags, gdi_dc* dc) override;
    void OnKeyUp(uint32_t key, uint32_t repeat, uint32_t flags, gdi_dc* dc) override;
    void KeyDown(uint32_t key, uint32_t repeat, uint32_t flags, gdi_dc* dc) override {
        OnKeyDown(key, repeat, flags, dc);
    }
    void KeyUp(uint32_t key, uint32_t repeat, uint32_t flags, gdi_dc* dc) override { OnKeyUp(key, repeat, flags, dc); }

    void AddTrackerReceiver(ZvTrackerEventReceiver* r) { receivers_.Add(r); }
    void RemoveTrackerReceiver(ZvTrackerEventReceiver* r) { receivers_.Remove(r); }

    void SetRotationMode(bool on);
    bool IsRotationMode() const { return rotation_mode_; }
    void SetHidden(bool on);
    bool IsHidden() const { return hidden_; }

    bool HitAnyHandle(int32_t x, int32_t y) const;
    // The handles of every tracker, unless hidden or the current tool
    // edits a text.
    void Draw(gdi_dc* dc);

    // ---- the drags, with the raw point ----
    bool BeginDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    bool Drag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;
    bool EndDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) override;

    // The trackers in order of selection.
    const std::vector<ZvTracker*>& Trackers() const { return trackers_; }
    ZvTracker* FindTracker(const ZmObject* figure) const;
    ZvTracker* GetActiveTracker() const { return active_; }
    // The mouse-key flags of the drag's latest step (Ctrl copies).
    uint32_t DragFlags() const { return flags_; }

  private:
    void Invalidate(ZmObject* figure);
    // Every other tracker takes the grabbed one's values; then each tracker
    // in turn goes to every receiver.
    void CopyFromActive();
    void Pass(void (ZvTrackerEventReceiver::*slot)(ZvTracker*, gdi_dc*), gdi_dc* dc);
    void Release(ZvTracker* tracker);
    void Clear();

    std::vector<ZvTracker*> trackers_;
    ZpEventReceiverList receivers_;
    bool rotation_mode_ = false;
    bool hidden_ = false;
    ZvTracker* active_ = nullptr;
    bool attached_ = false;
    // Trackers that left during a pass, deleted when it is over.
    int passes_ = 0;
    std::vector<ZvTracker*> leaving_;
    gdi_size half_{4, 4};
    uint32_t flags_ = 0;
};
