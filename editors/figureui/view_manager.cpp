/*
 * Turns each Fire call into one pass over the receiver list for its kind of event. Mouse events
 * other than the right press go through SnapPoint first, and drags and key events are offered to
 * tracker_ before the lists, when one is set. Several dialog events first return the focus to the
 * active view. The variant decides what is snapped, clamped or dropped, while active_view_, the
 * cursor hooks and last_raw_ carry state from one call to the next.
 */
#include "editors/figureui/view_manager.h"

#include <algorithm>

// In the control tracker_ stays null, and that null is what sends its drags and keys straight to
// the receivers. In the figure editor the embedded manager replaces a port set through the other
// overload.
void ZvViewManager::AttachTrackerManager() {
    if (IsControl()) return;
    trackers_.Attach();
    tracker_ = &trackers_;
}

// Clears tracker_ whichever port it held, so later drags go to the mouse receivers alone.
void ZvViewManager::DetachTrackerManager() {
    trackers_.Detach();
    tracker_ = nullptr;
}

// Overwrites the previous view's hooks without keeping them. A view that must give them back calls
// SaveViewHooks before this.
void ZvViewManager::TakeViewHooks(ZvViewWindow* view, std::function<void(zv_cursor)> cursor,
                                  std::function<void(int)> resource) {
    active_view_ = view;
    hooks_owner_ = view;
    cursor_hook = std::move(cursor);
    resource_cursor_hook = std::move(resource);
}

// Puts back all four members together, so that the owner still matches the hooks ReleaseViewHooks
// would clear. The record is taken by value so its functions can be moved out.
void ZvViewManager::RestoreViewHooks(view_hooks saved) {
    active_view_ = saved.active_view;
    hooks_owner_ = saved.owner;
    cursor_hook = std::move(saved.cursor);
    resource_cursor_hook = std::move(saved.resource_cursor);
}

void ZvViewManager::ReleaseViewHooks(const ZvViewWindow* view) {
    // Without this test a null view would equal an empty hooks_owner_ and wipe hooks that were
    // assigned directly to the public members.
    if (!view) return;
    // Active view and owner are tested apart because SetActiveView changes only the first. If A
    // owns the hooks and B was made active, releasing B clears active_view_ and leaves A's cursors
    // working.
    if (active_view_ == view) active_view_ = nullptr;
    if (hooks_owner_ == view) {
        hooks_owner_ = nullptr;
        cursor_hook = nullptr;
        resource_cursor_hook = nullptr;
    }
}

void ZvViewManager::Focus() {
    if (active_view_) active_view_->SetFocus();
}

// Has a side effect besides its result: each call in the figure editor replaces the last raw
// point, so call it once per event. With no snap_state function set, a default zv_snap_state is
// used.
gdi_point ZvViewManager::SnapPoint(int32_t x, int32_t y) {
    if (IsControl()) return {x, y};
    last_raw_ = {x, y};
    return zv_snap_point({x, y}, snap_state ? snap_state() : zv_snap_state{}, model_);
}

void ZvViewManager::FireDrawBackground(gdi_dc* dc) {
    view_.Notify<ZvViewEventReceiver>([&](auto& r) { r.OnDrawBackground(dc); });
}
void ZvViewManager::FireDrawBeforeGrid(gdi_dc* dc) {
    view_.Notify<ZvViewEventReceiver>([&](auto& r) { r.OnDrawBeforeGrid(dc); });
}
void ZvViewManager::FireDrawForeground(gdi_dc* dc) {
    view_.Notify<ZvViewEventReceiver>([&](auto& r) { r.OnDrawForeground(dc); });
}
void ZvViewManager::FireDrawLast(gdi_dc* dc) {
    view_.Notify<ZvViewEventReceiver>([&](auto& r) { r.OnDrawLast(dc); });
}
void ZvViewManager::FireActivateView(int activate, ZvViewWindow* activated, ZvViewWindow* deactivated, gdi_dc* dc) {
    view_.Notify<ZvViewEventReceiver>([&](auto& r) { r.OnActivateView(activate, activated, deactivated, dc); });
}
void ZvViewManager::FireSetCursor(gdi_point* point, gdi_dc* dc) {
    view_.Notify<ZvViewEventReceiver>([&](auto& r) { r.OnSetCursor(point, dc); });
}
void ZvViewManager::FireDeactivateView(gdi_dc* dc) {
    view_.Notify<ZvViewEventReceiver>([&](auto& r) { r.OnDeactivateView(dc); });
}

// Snaps once before the pass, so every receiver gets the same point.
void ZvViewManager::FireMouse(mouse_slot slot, int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    const gdi_point p = SnapPoint(x, y);
    mouse_.Notify<ZvMouseEventReceiver>([&](auto& r) { (r.*slot)(p.x, p.y, flags, dc); });
}

void ZvViewManager::FireMouseMove(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    FireMouse(&ZvMouseEventReceiver::OnMouseMove, x, y, flags, dc);
}
void ZvViewManager::FireLButtonDown(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    FireMouse(&ZvMouseEventReceiver::OnLButtonDown, x, y, flags, dc);
}
void ZvViewManager::FireLButtonUp(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    FireMouse(&ZvMouseEventReceiver::OnLButtonUp, x, y, flags, dc);
}
void ZvViewManager::FireRButtonDown(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    // The right press keeps the view's point: neither snapped nor recorded.
    mouse_.Notify<ZvMouseEventReceiver>([&](auto& r) { r.OnRButtonDown(x, y, flags, dc); });
}
void ZvViewManager::FireClick(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    FireMouse(&ZvMouseEventReceiver::OnClick, x, y, flags, dc);
}
void ZvViewManager::FireLButtonDblClk(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    FireMouse(&ZvMouseEventReceiver::OnLButtonDblClk, x, y, flags, dc);
}
// Hovering goes through SnapPoint too, so it also moves the last raw point.
void ZvViewManager::FireHover(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    FireMouse(&ZvMouseEventReceiver::OnHover, x, y, flags, dc);
}
void ZvViewManager::FireHoverTimer(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    FireMouse(&ZvMouseEventReceiver::OnHoverTimer, x, y, flags, dc);
}

// A tracker that returns true consumes the step: no receiver hears it, and the last raw point
// stays as it was. Each step is asked anew, so refusing the begin does not keep the tracker from
// being offered the drag or the end.
void ZvViewManager::FireDragStep(bool (ZvTrackerPort::*step)(int32_t, int32_t, uint32_t, gdi_dc*), mouse_slot slot,
                                 int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    if (tracker_ && (tracker_->*step)(x, y, flags, dc)) return;
    gdi_point p = SnapPoint(x, y);
    // Past the page's left or top edge the tools get 0; the begin-drag
    // point is the press point and is handed on as it is.
    if (!IsControl() && slot != &ZvMouseEventReceiver::OnBeginDrag) {
        // Clamping follows snapping, so the snapped result itself cannot be negative: a snapped
        // (-30, 120) reaches the tools as (0, 120), but as (-30, 120) at the begin of a drag.
        p.x = std::max(p.x, int32_t(0));
        p.y = std::max(p.y, int32_t(0));
    }
    mouse_.Notify<ZvMouseEventReceiver>([&](auto& r) { (r.*slot)(p.x, p.y, flags, dc); });
}

// The port's step and the receivers' slot must name the same phase; the slot also decides whether
// the point is clamped.
void ZvViewManager::FireBeginDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    FireDragStep(&ZvTrackerPort::BeginDrag, &ZvMouseEventReceiver::OnBeginDrag, x, y, flags, dc);
}
void ZvViewManager::FireDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    FireDragStep(&ZvTrackerPort::Drag, &ZvMouseEventReceiver::OnDrag, x, y, flags, dc);
}
void ZvViewManager::FireEndDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) {
    FireDragStep(&ZvTrackerPort::EndDrag, &ZvMouseEventReceiver::OnEndDrag, x, y, flags, dc);
}

void ZvViewManager::FireChar(uint32_t code, uint32_t repeat, uint32_t flags, gdi_dc* dc) {
    key_.Notify<ZvKeyEventReceiver>([&](auto& r) { r.OnChar(code, repeat, flags, dc); });
}
void ZvViewManager::FireDeadChar(uint32_t code, uint32_t repeat, uint32_t flags, gdi_dc* dc) {
    key_.Notify<ZvKeyEventReceiver>([&](auto& r) { r.OnDeadChar(code, repeat, flags, dc); });
}
// Unlike a drag step, a key is not consumed: the tracker hears it first and the receivers get it
// regardless.
void ZvViewManager::FireKeyDown(uint32_t code, uint32_t repeat, uint32_t flags, gdi_dc* dc) {
    if (tracker_) tracker_->KeyDown(code, repeat, flags, dc);
    key_.Notify<ZvKeyEventReceiver>([&](auto& r) { r.OnKeyDown(code, repeat, flags, dc); });
}
void ZvViewManager::FireKeyUp(uint32_t code, uint32_t repeat, uint32_t flags, gdi_dc* dc) {
    if (tracker_) tracker_->KeyUp(code, repeat, flags, dc);
    key_.Notify<ZvKeyEventReceiver>([&](auto& r) { r.OnKeyUp(code, repeat, flags, dc); });
}

// The focus moves before the pass, so a receiver that sets it elsewhere has the last word.
void ZvViewManager::FireInputCode(int code) {
    Focus();
    num_string_.Notify<ZvNumStringDlgEventReceiver>([&](auto& r) { r.OnInputCode(code); });
}
// Leaves the focus where it is, as FireSelectionChanged does.
void ZvViewManager::FireInputText(int id, const std::string& text) {
    // Each receiver gets its own copy of the text.
    num_string_.Notify<ZvNumStringDlgEventReceiver>([&](auto& r) { r.OnInputText(id, std::string(text)); });
}
void ZvViewManager::FireSettingChanged(int id, int value) {
    Focus();
    num_string_.Notify<ZvNumStringDlgEventReceiver>([&](auto& r) { r.OnSettingChanged(id, value); });
}
void ZvViewManager::FireSelectionChanged(int id, int data) {
    num_string_.Notify<ZvNumStringDlgEventReceiver>([&](auto& r) { r.OnSelectionChanged(id, data); });
}
void ZvViewManager::FireButtonRightUp(void* button) {
    Focus();
    num_string_.Notify<ZvNumStringDlgEventReceiver>([&](auto& r) { r.OnButtonRightUp(button, 0); });
}
void ZvViewManager::FireBlankFrameSettings(int a, int b, int c, int d, int e, int f) {
    if (!IsControl()) return;
    num_string_.Notify<ZvNumStringDlgEventReceiver>([&](auto& r) { r.OnBlankFrameSettings(a, b, c, d, e, f); });
}

void ZvViewManager::FireStepBack() {
    Focus();
    guidance_.Notify<ZvGuidanceStepDlgEventReceiver>([](auto& r) { r.OnStepBack(); });
}
void ZvViewManager::FireCancelDrawing() {
    Focus();
    guidance_.Notify<ZvGuidanceStepDlgEventReceiver>([](auto& r) { r.OnCancelDrawing(); });
}
// The variant is tested before Focus, so in the figure editor the call does not even move the
// focus.
void ZvViewManager::FireStepExtra() {
    if (!IsControl()) return;
    Focus();
    guidance_.Notify<ZvGuidanceStepDlgEventReceiver>([](auto& r) { r.OnStepExtra(); });
}

void ZvViewManager::FireFunctionInputCode(int code) {
    Focus();
    function_.Notify<ZvFunctionDlgEventReceiver>([&](auto& r) { r.OnFunctionInputCode(code); });
}
void ZvViewManager::FireFunctionKindSelected(int kind) {
    if (IsControl()) return;
    Focus();
    function_.Notify<ZvFunctionDlgEventReceiver>([&](auto& r) { r.OnFunctionKindSelected(kind); });
}
void ZvViewManager::FireFunctionListSelection(int data) {
    Focus();
    function_.Notify<ZvFunctionDlgEventReceiver>([&](auto& r) { r.OnFunctionListSelection(data); });
}

// Needs no variant test: the control's main-frame list stays empty, so the pass reaches nobody
// there.
void ZvViewManager::FirePaletteSelected(int key) {
    main_frame_.Notify<ZvMainFrameEventReceiver>([&](auto& r) { r.OnPaletteSelected(key); });
}
void ZvViewManager::FireAddFavourite(int command, int icon) {
    main_frame_.Notify<ZvMainFrameEventReceiver>([&](auto& r) { r.OnAddFavourite(command, icon); });
}
void ZvViewManager::FireRemoveFavourite(int command, int icon) {
    main_frame_.Notify<ZvMainFrameEventReceiver>([&](auto& r) { r.OnRemoveFavourite(command, icon); });
}
void ZvViewManager::FireIdle() {
    window_.Notify<ZpWindowEventReceiver>([](auto& r) { r.OnIdle(); });
}
