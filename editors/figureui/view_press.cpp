/*
 * Turns the view's mouse messages into ordered lists of fan-outs without making them;
 * zv_fire_steps later plays a list into the view manager. The caller owns one zv_press_state and
 * passes it to each handler in message order, because a move or release is judged by the flags
 * that earlier messages left. Two further helpers work only on coordinates, for the page limit and
 * the repaint area.
 */
#include "editors/figureui/view_press.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

zv_steps zv_press_down(zv_press_state& s, gdi_point device) {
    zv_steps out;
    out.add(zv_fire::down);
    s.press = device;
    s.button_down = true;
    s.dragging = false;
    return out;
}

zv_steps zv_press_move(zv_press_state& s, gdi_point device, int threshold) {
    zv_steps out;
    out.add(zv_fire::move);
    // The differences are taken in 64 bits, so points far apart cannot overflow.
    if (s.button_down && !s.dragging &&
        (std::abs(int64_t(device.x) - s.press.x) > threshold || std::abs(int64_t(device.y) - s.press.y) > threshold)) {
        s.dragging = true;
        // The same move also adds the drag step below, so this message gives move, begin and drag:
        // three steps, which fill the items array.
        out.add(zv_fire::begin_drag, true);
    }
    if (s.dragging) {
        // With the button down but the threshold not yet passed, neither branch runs and the move
        // is reported alone.
        out.add(zv_fire::drag);
    } else if (!s.button_down) {
        out.add(zv_fire::hover);
        out.restart_hover_timer = true;
    }
    return out;
}

zv_steps zv_press_up(zv_press_state& s) {
    zv_steps out;
    out.add(zv_fire::up);
    // The flags are read before they are cleared below; clearing first would turn the end of a
    // drag into a click.
    if (s.dragging)
        out.add(zv_fire::end_drag);
    else if (s.after_double_click)
        s.after_double_click = false;
    else
        out.add(zv_fire::click, true);
    s.button_down = false;
    s.dragging = false;
    return out;
}

zv_steps zv_press_double_click(zv_press_state& s) {
    zv_steps out;
    out.add(zv_fire::double_click);
    s.dragging = false;
    // Lasts until the next release without a drag, which uses it up. The button flag is not set
    // here, so moves before that release count as hovering.
    s.after_double_click = true;
    return out;
}

gdi_point zv_clamp_to_page(gdi_point p, int32_t page_width, int32_t page_height, bool control) {
    if (control) return p;
    return {std::min(p.x, page_width), std::min(p.y, page_height)};
}

gdi_rect zv_update_area(const gdi_rect& d) {
    // Adds in 64 bits and clamps, so an edge near the integer limits stops there instead of
    // wrapping round.
    auto grow = [](int32_t v, int32_t by) { return int32_t(std::clamp<int64_t>(int64_t(v) + by, INT32_MIN, INT32_MAX)); };
    return {grow(std::min(d.left, d.right), -kZvUpdateMargin), grow(std::min(d.top, d.bottom), -kZvUpdateMargin),
            grow(std::max(d.left, d.right), kZvUpdateMargin), grow(std::max(d.top, d.bottom), kZvUpdateMargin)};
}

void zv_fire_steps(ZvViewManager& vm, const zv_steps& steps, gdi_point point, gdi_point press_point, uint32_t flags,
                   gdi_dc* dc) {
    for (int i = 0; i < steps.count; ++i) {
        const gdi_point p = steps.items[i].at_press ? press_point : point;
        switch (steps.items[i].fire) {
            case zv_fire::down: vm.FireLButtonDown(p.x, p.y, flags, dc); break;
            case zv_fire::move: vm.FireMouseMove(p.x, p.y, flags, dc); break;
            case zv_fire::up: vm.FireLButtonUp(p.x, p.y, flags, dc); break;
            case zv_fire::click: vm.FireClick(p.x, p.y, flags, dc); break;
            case zv_fire::double_click: vm.FireLButtonDblClk(p.x, p.y, flags, dc); break;
            case zv_fire::hover: vm.FireHover(p.x, p.y, flags, dc); break;
            case zv_fire::begin_drag: vm.FireBeginDrag(p.x, p.y, flags, dc); break;
            case zv_fire::drag: vm.FireDrag(p.x, p.y, flags, dc); break;
            case zv_fire::end_drag: vm.FireEndDrag(p.x, p.y, flags, dc); break;
        }
    }
}
