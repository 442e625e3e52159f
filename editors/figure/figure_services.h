// What the figure model asks of the editor's windows, which fill these two
// interfaces: the active drawing view (its device, client size, mapping,
// page width, repainting, the Alt key and the idle notification) and the
// tools (the neutral tool, the selection, the hover highlight, the wait
// cursor). Without windows the model runs on the headless view below: a
// view at 96 dots per inch and 100 %, whose device measures text with the
// simple font engine and cannot make bitmaps (so the bitmap hit tests find
// nothing), and no tool.
#pragma once

#include <memory>

#include "editors/figure/figure_events.h"
#include "platform/gdi/gdi_dc.h"

class ZmObject;

class zm_view_services {
  public:
    virtual ~zm_view_services() = default;
    // Whether a drawing view is active (no view: no figure picture).
    virtual bool has_view() { return true; }
    // The device of the view's client area, unprepared (device units, no
    // mapping): the device the figures measure text on, the source of the
    // hit tests' memory bitmaps and the reference device of pictures.
    virtual gdi_dc& device() = 0;
    // The client area in device pixels.
    virtual gdi_size client_size() = 0;
    // The view's mapping on a device context: one logical unit is 0.01 mm at
    // the view's zoom, y grows down the page, the origin is the scroll place.
    virtual void prepare_dc(gdi_dc& dc) = 0;
    // The page width in model units (the background grid spans it).
    virtual int32_t page_width() { return 21000; }
    // Repaints a rectangle of the client area in device units, or all of it.
    virtual void invalidate(const gdi_rect* device_rect, bool erase) {
        (void)device_rect;
        (void)erase;
    }
    virtual bool alt_down() { return false; }
    // The receivers of the idle notification.
    virtual void add_window_receiver(ZpWindowEventReceiver* r) { window_receivers_.Add(r); }
    virtual void remove_window_receiver(ZpWindowEventReceiver* r) { window_receivers_.Remove(r); }
    // The idle notification, in registration order.
    void notify_idle() {
        window_receivers_.Notify<ZpWindowEventReceiver>([](ZpWindowEventReceiver& r) { r.OnIdle(); });
    }

  protected:
    ZpEventReceiverList window_receivers_;
};

class zm_tool_services {
  public:
    virtual ~zm_tool_services() = default;
    // The neutral tool becomes current and the selection is cleared.
    virtual void reset() {}
    virtual void clear_selection() {}
    virtual void select(ZmObject* object) { (void)object; }
    // The object alone is the selection; unlike an added one, this may be
    // the drag rectangle of an axis letter.
    virtual void select_only(ZmObject* object) { (void)object; }
    // The object taken out of the selection and put in again, so that its
    // handles follow a changed state.
    virtual void reselect(ZmObject* object) { (void)object; }
    // The current tool forgets the object it highlights under the pointer.
    virtual void drop_hover_highlight() {}
    // Whether the point-move tool is the current tool: points turn only
    // under it.
    virtual bool point_move_tool_current() { return false; }
    virtual void wait_cursor(bool on) { (void)on; }
};

// The view without windows.
class zm_headless_view : public zm_view_services {
  public:
    zm_headless_view();
    ~zm_headless_view() override;
    gdi_dc& device() override { return *device_; }
    gdi_size client_size() override { return {0, 0}; }
    void prepare_dc(gdi_dc& dc) override;

  private:
    std::unique_ptr<gdi_dc> device_;
};

// The services in use: the windows' once they set theirs, else the headless
// view and no tool. Setting none goes back to those.
zm_view_services& zm_view();
zm_tool_services& zm_tools();
void zm_set_view(zm_view_services* view);
void zm_set_tools(zm_tool_services* tools);

// The wait cursor for as long as one lives.
struct zm_wait_cursor {
    zm_wait_cursor() { zm_tools().wait_cursor(true); }
    ~zm_wait_cursor() { zm_tools().wait_cursor(false); }
    zm_wait_cursor(const zm_wait_cursor&) = delete;
    zm_wait_cursor& operator=(const zm_wait_cursor&) = delete;
};

// The mapping of the drawing: 0.01 mm at a zoom (1 for 100 %) with y down,
// the window origin at a model point (the scroll place).
void zm_set_model_mapping(gdi_dc& dc, double zoom, gdi_point origin = {});
