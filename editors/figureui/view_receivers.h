// The receivers of the view manager's events: the drawing view, the bars
// and the palettes hand every event to the view manager, which passes it on
// to the receivers registered for that kind. Every operation has an empty
// default, so a receiver overrides only what it needs. Points are in the
// view's logical units (0.01 mm, origin at the page's top left, y down);
// the device is the one the view prepared for the event.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "editors/figure/figure_events.h"
#include "editors/formula/formula_caret.h"
#include "platform/gdi/gdi_types.h"

class gdi_dc;

class ZvControlSite;

// A window the view manager knows: the active drawing view, to which it
// gives the keyboard focus before the fan-outs that ask for it, and which
// the editing tools ask for the window of their caret, a device of its
// client area, its zoom, the Ctrl and Shift flags its control raises, the
// control it sits in and the program's folder.
class ZvViewWindow {
  public:
    virtual ~ZvViewWindow() = default;
    virtual void SetFocus() = 0;
    virtual formula_caret_view* CaretWindow() { return nullptr; }
    // A device of the client area prepared for the zoom and scroll place.
    virtual std::unique_ptr<gdi_dc> ClientDC() { return nullptr; }
    virtual float ZoomFactor() const { return 1.0f; }
    // A one-line formula box inside a dialog rather than the drawing.
    virtual bool IsChildView() const { return false; }
    virtual bool CtrlHeld() const { return false; }
    virtual bool ShiftHeld() const { return false; }
    virtual ZvControlSite* ControlSite() const { return nullptr; }
    virtual std::filesystem::path ApplicationFolder() const { return {}; }
    // A logical point of the view on the screen (the place of a context menu).
    virtual gdi_point ToScreen(gdi_point logical) { return logical; }
    // Repaints a model area (grown by the view's margin).
    virtual void InvalidateModelArea(const gdi_rect& area) { (void)area; }
    // Paints what is waiting to be painted, at once.
    virtual void UpdateNow() {}
    // The page's width in model units.
    virtual int32_t PageWidth() const { return 21000; }
};

// The control a drawing view sits in: the caret leaving the formula ends
// the edit through it (the control's FocusLost event).
class ZvControlSite {
  public:
    virtual ~ZvControlSite() = default;
    virtual void FireFocusLost(bool need_save, int direction) = 0;
};

// The cursors a receiver sets over the drawing view: the system's, and
// the sizing ones of the selection handles.
enum class zv_cursor { arrow, ibeam, cross, wait, size_nwse, size_nesw, size_ns, size_we, size_all };

// Modifier flags of a key or character event: the keys held with it.
enum : uint32_t {
    ZV_KEY_SHIFT = 1,
    ZV_KEY_CTRL = 2,
    ZV_KEY_ALT = 4,
};

// Mouse-key flags of a mouse event.
enum : uint32_t {
    ZV_MK_LBUTTON = 1,
    ZV_MK_RBUTTON = 2,
    ZV_MK_SHIFT = 4,
    ZV_MK_CONTROL = 8,
    ZV_MK_MBUTTON = 16,
};

class ZvViewEventReceiver : public ZpEventReceiver {
  public:
    virtual void OnDrawForeground(gdi_dc*) {}
    virtual void OnDrawBackground(gdi_dc*) {}
    virtual void OnDrawLast(gdi_dc*) {}
    virtual void OnDrawBeforeGrid(gdi_dc*) {}
    virtual void OnActivateView(int, ZvViewWindow*, ZvViewWindow*, gdi_dc*) {}
    // The default asks for the standard arrow (the view's own default).
    virtual void OnSetCursor(gdi_point*, gdi_dc*) {}
    virtual void OnDeactivateView(gdi_dc*) {}
};

class ZvMouseEventReceiver : public ZpEventReceiver {
  public:
    virtual void OnMouseMove(int32_t, int32_t, uint32_t, gdi_dc*) {}
    virtual void OnLButtonDown(int32_t, int32_t, uint32_t, gdi_dc*) {}
    virtual void OnLButtonUp(int32_t, int32_t, uint32_t, gdi_dc*) {}
    virtual void OnRButtonDown(int32_t, int32_t, uint32_t, gdi_dc*) {}
    virtual void OnClick(int32_t, int32_t, uint32_t, gdi_dc*) {}
    virtual void OnLButtonDblClk(int32_t, int32_t, uint32_t, gdi_dc*) {}
    virtual void OnHover(int32_t, int32_t, uint32_t, gdi_dc*) {}
    virtual void OnHoverTimer(int32_t, int32_t, uint32_t, gdi_dc*) {}
    virtual void OnBeginDrag(int32_t, int32_t, uint32_t, gdi_dc*) {}
    virtual void OnDrag(int32_t, int32_t, uint32_t, gdi_dc*) {}
    virtual void OnEndDrag(int32_t, int32_t, uint32_t, gdi_dc*) {}
};

class ZvKeyEventReceiver : public ZpEventReceiver {
  public:
    virtual void OnChar(uint32_t, uint32_t, uint32_t, gdi_dc*) {}
    virtual void OnDeadChar(uint32_t, uint32_t, uint32_t, gdi_dc*) {}
    virtual void OnKeyDown(uint32_t, uint32_t, uint32_t, gdi_dc*) {}
    virtual void OnKeyUp(uint32_t, uint32_t, uint32_t, gdi_dc*) {}
};

// From the numeric-string input palettes. The sixth operation is the
// control's: the blank-frame dialog's setting for every frame at once.
class ZvNumStringDlgEventReceiver : public ZpEventReceiver {
  public:
    virtual void OnInputCode(int) {}
    virtual void OnInputText(int, std::string) {}
    virtual void OnSettingChanged(int, int) {}
    virtual void OnSelectionChanged(int, int) {}
    virtual void OnButtonRightUp(void*, int) {}
    virtual void OnBlankFrameSettings(int, int, int, int, int, int) {}
};

class ZvGuidanceStepDlgEventReceiver : public ZpEventReceiver {
  public:
    virtual void OnStepBack() {}
    // The change bar's "描画解除": back to the neutral tool.
    virtual void OnCancelDrawing();
    virtual void OnStepExtra() {}
};

class ZvFunctionDlgEventReceiver : public ZpEventReceiver {
  public:
    virtual void OnFunctionInputCode(int) {}
    virtual void OnFunctionKindSelected(int) {}
    virtual void OnFunctionListSelection(int) {}
};

class ZvMainFrameEventReceiver : public ZpEventReceiver {
  public:
    virtual void OnPaletteSelected(int) {}
    virtual void OnAddFavourite(int, int) {}
    virtual void OnRemoveFavourite(int, int) {}
};

// The selection handles' machinery, which gets the first chance at drags
// and at the Shift key in the figure editor (none in the control). Each
// drag step answers whether it took the gesture.
class ZvTrackerPort {
  public:
    virtual ~ZvTrackerPort() = default;
    virtual bool BeginDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) = 0;
    virtual bool Drag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) = 0;
    virtual bool EndDrag(int32_t x, int32_t y, uint32_t flags, gdi_dc* dc) = 0;
    virtual void KeyDown(uint32_t key, uint32_t repeat, uint32_t flags, gdi_dc* dc) = 0;
    virtual void KeyUp(uint32_t key, uint32_t repeat, uint32_t flags, gdi_dc* dc) = 0;
};
