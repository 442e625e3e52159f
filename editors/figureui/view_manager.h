// The hub between the editors' windows and their tools. The drawing view,
// the bars and the palettes hand every mouse, key, drawing, activation and
// palette event to the view manager, which passes it on, in order of
// registration and over a copy of the list taken when the pass begins, to
// every receiver registered for that kind. A receiver that registers or
// leaves during a pass changes the list for the next event.
//
// The figure editor's manager has eight lists, snaps mouse points, records
// the raw point and gives drags and the Shift key to the selection handles
// first. The formula control's has seven (no main-frame list), no snapping,
// no raw point, no tracker manager, raises no negative drag coordinates and
// fires the control's extra numeric-string and step operations. The kind
// is chosen when the manager is made.
#pragma once

#include <functional>
#include <string>

#include "editors/figure/figure_singleton.h"
#include "editors/figureui/tracker_manager.h"
#include "editors/figureui/view_receivers.h"
#include "editors/figureui/view_snap.h"

enum class zv_variant { figure_editor, control };

class ZvViewManager {
  public:
    // The kind the next manager is made as (the control sets it before the
    // first use).
    static inline zv_variant next_variant = zv_variant::figure_editor;
    static ZvViewManager* GetInstance() { return ZpSingleton<ZvViewManager>::GetInstance(); }

    ZvViewManager() : variant_(next_variant) {}
    explicit ZvViewManager(zv_variant v) : variant_(v) {}
    virtual ~ZvViewManager() = default;
    ZvViewManager(const ZvViewManager&) = delete;
    ZvViewManager& operator=(const ZvViewManager&) = delete;
    zv_variant Variant() const { return variant_; }
    bool IsControl() const { return variant_ == zv_variant::control; }

    // What the drawing view that shows the cursor hands the manager: the
    // active view and its two cursor hooks. The manager keeps them as one
    // record with the view that owns the hooks, so that a view that goes
    // takes every hook of its own with it, and a view made inside a dialog
    // (a formula box) can give back exactly what it found.
    struct view_hooks {
        ZvViewWindow* active_view = nullptr;
        const ZvViewWindow* owner = nullptr;
        std::function<void(zv_cursor)> cursor;
        std::function<void(int)> resource_cursor;
    };
    // The view becomes active and the cursors its own.
    void TakeViewHooks(ZvViewWindow* view, std::function<void(zv_cursor)> cursor, std::function<void(int)> resource);
    view_hooks SaveViewHooks() const { return {active_view_, hooks_owner_, cursor_hook, resource_cursor_hook}; }
    void RestoreViewHooks(view_hooks saved);
    // A view that goes: it is no longer active and no hook calls it.
    void ReleaseViewHooks(const ZvViewWindow* view);

    // The cursor the receivers of the set-cursor pass ask for, and the
    // frame's status prompt (a string id); the drawing view fills both.
    std::function<void(zv_cursor)> cursor_hook;
    void SetCursor(zv_cursor c) {
        if (cursor_hook) cursor_hook(c);
    }
    // A cursor of the program's own by its resource id (the rotation
    // handles'); the drawing view fills it.
    std::function<void(int)> resource_cursor_hook;
    void SetResourceCursor(int id) {
        if (resource_cursor_hook) resource_cursor_hook(id);
    }

    void SetActiveView(ZvViewWindow* view) { active_view_ = view; }
    ZvViewWindow* GetActiveView() const { return active_view_; }
    // The selection handles' machinery, embedded (the figure editor's; the
    // control keeps none). Attaching makes it hear the selection and the
    // drawing and take the drags and the Shift key first; the application
    // attaches it at start-up and detaches it at exit. A port given instead
    // takes the drags in its place (the fan-out's own tests).
    void AttachTrackerManager();
    void AttachTrackerManager(ZvTrackerPort* port) { tracker_ = IsControl() ? nullptr : port; }
    void DetachTrackerManager();
    ZvTrackerManager* GetTrackerManager() { return IsControl() ? nullptr : &trackers_; }
    // What snapping asks: the drawing and the keys and grid of the moment.
    void SetModel(ZvViewModel* model) { model_ = model; }
    std::function<zv_snap_state()> snap_state;
    gdi_point GetLastRawPoint() const { return last_raw_; }
    // The point for the mouse receivers (the figure editor records the raw
    // point first; the control hands it on unchanged).
    gdi_point SnapPoint(int32_t x, int32_t y);

    void AddViewReceiver(ZvViewEventReceiver* r) { view_.Add(r); }
    void RemoveViewReceiver(ZvViewEventReceiver* r) { view_.Remove(r); }
    void AddMouseReceiver(ZvMouseEventReceiver* r) { mouse_.Add(r); }
    void RemoveMouseReceiver(ZvMouseEventReceiver* r) { mouse_.Remove(r); }
    void AddKeyReceiver(ZvKeyEventReceiver* r) { key_.Add(r); }
    void RemoveKeyReceiver(ZvKeyEventReceiver* r) { key_.Remove(r); }
    void AddNumStringReceiver(ZvNumStringDlgEventReceiver* r) { num_string_.Add(r); }
    void RemoveNumStringReceiver(ZvNumStringDlgEventReceiver* r) { num_string_.Remove(r); }
    void AddGuidanceStepReceiver(ZvGuidanceStepDlgEventReceiver* r) { guidance_.Add(r); }
    void RemoveGuidanceStepReceiver(ZvGuidanceStepDlgEventReceiver* r) { guidance_.Remove(r); }
    void AddFunctionDlgReceiver(ZvFunctionDlgEventReceiver* r) { function_.Add(r); }
    void RemoveFunctionDlgReceiver(ZvFunctionDlgEventReceiver* r) { function_.Remove(r); }
    // The control has no main-frame list: its registrations are ignored.
    void AddMainFrameReceiver(ZvMainFrameEventReceiver* r) {
        if (!IsControl()) main_frame_.Add(r);
    }
    void RemoveMainFrameReceiver(ZvMainFrameEventReceiver* r) { main_frame_.Remove(r); }
    void AddWindowReceiver(ZpWindowEventReceiver* r) { window_.Add(r); }
    void RemoveWindowReceiver(ZpWindowEventReceiver* r) { window_.Remove(r); }

    void FireDrawBackground(gdi_dc* dc);
    void FireDrawBeforeGrid(gdi_dc* dc);
    void FireDrawForeground(gdi_dc* dc);
    void FireDrawLast(gdi_dc* dc);
    void FireActivateView(int activate, ZvViewWindow* activated, ZvViewWindow* deactivated, gdi_dc* dc);
    void FireSetCursor(gdi_point* point, gdi_dc* dc);
    void FireDeactivateView(gdi_dc* dc);

    void FireMouseMove(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc);
    void FireLButtonDown(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc);
    void FireLButtonUp(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc);
    void FireRButtonDown(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc);
    void FireClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc);
    void FireLButtonDblClk(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc);
    void FireHover(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc);
    void FireHoverTimer(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc);
    void FireBeginDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc);
    void FireDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc);
    void FireEndDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc);

    void FireChar(uint32_t code, uint32_t repeat, uint32_t flags, gdi_dc* dc);
    void FireDeadChar(uint32_t code, uint32_t repeat, uint32_t flags, gdi_dc* dc);
    void FireKeyDown(uint32_t code, uint32_t repeat, uint32_t flags, gdi_dc* dc);
    void FireKeyUp(uint32_t code, uint32_t repeat, uint32_t flags, gdi_dc* dc);

    void FireInputCode(int code);
    void FireInputText(int id, const std::string& text);
    void FireSettingChanged(int id, int value);
    void FireSelectionChanged(int id, int data);
    void FireButtonRightUp(void* button);
    // The control's blank-frame dialog, "一括設定"; nothing in the figure
    // editor.
    void FireBlankFrameSettings(int a, int b, int c, int d, int e, int f);

    void FireStepBack();
    void FireCancelDrawing();
    // The control's third step command; nothing in the figure editor.
    void FireStepExtra();

    void FireFunctionInputCode(int code);
    // Not fired by the control.
    void FireFunctionKindSelected(int kind);
    void FireFunctionListSelection(int data);

    void FirePaletteSelected(int key);
    void FireAddFavourite(int command, int icon);
    void FireRemoveFavourite(int command, int icon);
    void FireIdle();

  private:
    void Focus();
    using mouse_slot = void (ZvMouseEventReceiver::*)(int32_t, int32_t, uint32_t, gdi_dc*);
    void FireMouse(mouse_slot slot, int32_t x, int32_t y, uint32_t flags, gdi_dc* dc);
    void FireDragStep(bool (ZvTrackerPort::*step)(int32_t, int32_t, uint32_t, gdi_dc*), mouse_slot slot, int32_t x,
                      int32_t y, uint32_t flags, gdi_dc* dc);

    zv_variant variant_;
    ZvViewWindow* active_view_ = nullptr;
    const ZvViewWindow* hooks_owner_ = nullptr;
    // Declared before the lists: it goes after them.
    ZvTrackerManager trackers_;
    ZvTrackerPort* tracker_ = nullptr;
    ZvViewModel* model_ = nullptr;
    ZpEventReceiverList view_, mouse_, key_, num_string_, guidance_, function_, main_frame_, window_;
    gdi_point last_raw_{};
};
