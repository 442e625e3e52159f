// What the tools ask of the editor's windows, which fill this interface:
// the drawing view (focus, zoom, page width, background grid), the frame's
// bars, the wait cursor and the end of the program. The engines never call
// up into a window; without windows the defaults answer (no view, no bars,
// no grid), so the commands that need them stay greyed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

class gdi_dc;
struct gdi_rect;
struct gdi_size;

// The control bars the view commands show and hide.
enum : int {
    kZcBarProperty = 1,
    kZcBarDrawEdit = 135,
    kZcBarEdit = 142,
    kZcBarGuidance = 144,
    kZcBarSwitch = 546,
    kZcBarSelectButtons = 547,
    kZcBarFavourites = 548,
    kZcBarFormat = 543,
};

class zc_window_port {
  public:
    virtual ~zc_window_port() = default;
    // The keyboard focus to the active drawing view.
    virtual void focus_view() {}
    virtual bool has_view() { return false; }
    // Whether the pointer stands inside the drawing view's client area.
    virtual bool pointer_in_view() { return true; }
    virtual float view_zoom() { return 1.0f; }
    virtual void set_view_zoom(float factor) { (void)factor; }
    // The drawing area's page width in 0.01 mm; false when it cannot be set.
    virtual int32_t page_width() { return 18000; }
    virtual bool set_page_width(int32_t width) {
        (void)width;
        return false;
    }
    virtual void invalidate_view() {}
    // Scrolling while a tool drags past the view's edge: the view's client
    // area and its line-scroll step in the drawing's units as the device
    // maps them, with the step in device pixels (false without a view);
    // the view scrolled to a device position; a device prepared again for
    // the view's new position.
    virtual bool scroll_geometry(gdi_dc&, gdi_rect&, gdi_size&, gdi_size&) { return false; }
    virtual void scroll_view(bool, int32_t) {}
    virtual void prepare_view_dc(gdi_dc&) {}
    // The background grid of the drawing view.
    virtual bool has_grid() { return false; }
    virtual bool grid_visible() { return false; }
    virtual void set_grid_visible(bool on) { (void)on; }
    // Runs the grid settings dialog; false without a view.
    virtual bool run_grid_dialog() { return false; }
    // The frame's control bars.
    virtual bool bar_visible(int bar) {
        (void)bar;
        return false;
    }
    virtual void toggle_bar(int bar) { (void)bar; }
    virtual void wait_cursor(bool on) { (void)on; }
    // The figure editor's application mode (1 mathematics, 2 science; 0
    // none) and school type.
    virtual int application_mode() { return 0; }
    virtual void set_application_mode(int mode) { (void)mode; }
    virtual int school_type() { return 3; }
    virtual void set_school_type(int type) { (void)type; }
    // The parts-file chooser: open (true) or save; false when cancelled.
    virtual bool choose_parts_file(bool open, std::filesystem::path& out) {
        (void)open;
        (void)out;
        return false;
    }
    // The clip-art palette: the chosen clip art's parts file; false when
    // cancelled or there is none.
    virtual bool choose_clip_art(std::filesystem::path& out) {
        (void)out;
        return false;
    }
    // Leaves without saving: the document's modified flag cleared, the
    // hand-off files not written, the program asked to end.
    virtual void quit_without_saving() {}
    // Calls the function on the user-interface thread every period (in
    // milliseconds) until stop_repeating: what a worker made is shown as
    // it comes (the spray tool's dots). False without windows.
    virtual bool start_repeating(int period_ms, std::function<void()> tick) {
        (void)period_ms;
        (void)tick;
        return false;
    }
    virtual void stop_repeating() {}
};

zc_window_port& zc_window();
// Sets the windows' port (none: the defaults again).
void zc_set_window(zc_window_port* port);

// The wait cursor for as long as one lives.
struct zc_wait_cursor {
    zc_wait_cursor() { zc_window().wait_cursor(true); }
    ~zc_wait_cursor() { zc_window().wait_cursor(false); }
    zc_wait_cursor(const zc_wait_cursor&) = delete;
    zc_wait_cursor& operator=(const zc_wait_cursor&) = delete;
};
