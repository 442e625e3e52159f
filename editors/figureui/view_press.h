// The drawing view's press state, as plain functions over a struct so the
// rules can be checked without a window: a left press, then moves (a drag
// begins at the first move more than the threshold away from the press
// point in x or in y: 8 device pixels in the figure editor, 1 in the
// control; exactly the threshold is not enough), the release (the end of a
// drag, or a click at the press point), and the double click, whose
// release gives no click. Moves with the button up are hover moves; the
// view restarts its 100 ms hover timer on each.
#pragma once

#include <cstdint>

#include "editors/figureui/view_manager.h"

constexpr int kZvFigureDragThreshold = 8;
constexpr int kZvControlDragThreshold = 1;
constexpr int kZvHoverMilliseconds = 100;

struct zv_press_state {
    gdi_point press{};  // device point of the last left press
    bool button_down = false;
    bool dragging = false;
    bool after_double_click = false;
};

// One fan-out the view makes: which, and whether at the press point (else
// at the message's point).
enum class zv_fire { down, move, up, click, double_click, hover, begin_drag, drag, end_drag };
struct zv_step {
    zv_fire fire = zv_fire::move;
    bool at_press = false;
};
struct zv_steps {
    zv_step items[3];
    int count = 0;
    bool restart_hover_timer = false;
    void add(zv_fire f, bool at_press = false) { items[count++] = {f, at_press}; }
};

zv_steps zv_press_down(zv_press_state& s, gdi_point device);
zv_steps zv_press_move(zv_press_state& s, gdi_point device, int threshold);
zv_steps zv_press_up(zv_press_state& s);
zv_steps zv_press_double_click(zv_press_state& s);

// A logical mouse point limited to the page (no lower limit: the view
// manager raises negative drag points); the control's view limits nothing.
gdi_point zv_clamp_to_page(gdi_point logical, int32_t page_width, int32_t page_height, bool control);

// The area a changed figure repaints: its device rectangle normalised and
// grown by 8 pixels on every side.
constexpr int32_t kZvUpdateMargin = 8;
gdi_rect zv_update_area(const gdi_rect& device);

// Makes the steps' fan-outs with the two translated points.
void zv_fire_steps(ZvViewManager& vm, const zv_steps& steps, gdi_point point, gdi_point press_point, uint32_t flags,
                   gdi_dc* dc);
