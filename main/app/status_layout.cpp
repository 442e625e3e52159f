#include "main/app/status_layout.h"

#include <algorithm>

namespace {

bar_rect shrink(bar_rect r, int by) {
    return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

}  // namespace

status_bar_layout layout_status_bar(int width, int height) {
    status_bar_layout l;
    bar_rect bar{0, 0, width, height};
    l.progress = bar;
    if (width > 200) l.progress.left = width - 200;
    l.slider = shrink(l.progress, 1);
    l.label = shrink({l.progress.left - 40, 0, l.progress.left, height}, 2);
    const int spacer_left = l.progress.left - 200 + 2;
    if (spacer_left - 94 > 0) {
        l.four_panes = true;
        l.pane0_width = spacer_left - 94;
    }
    return l;
}

start_show GetStartShowCommand(const window_placement& s, int work_right, int work_bottom) {
    if (s.maximized == 1) return SHOW_MAXIMIZED;
    if (s.x >= 0 && s.y >= 0 && s.width > 0 && s.height > 0 && int64_t(s.x) + s.width <= work_right &&
        int64_t(s.y) + s.height <= work_bottom)
        return SHOW_AT_STORED;
    return SHOW_DEFAULT;
}

bar_rect StaggerWindowPlacement(const bar_rect& w, int instances_before, int work_right, int work_bottom) {
    constexpr int kStep = 32;
    if (instances_before <= 0) return w;
    const int64_t room_x = int64_t(work_right) - w.right, room_y = int64_t(work_bottom) - w.bottom;
    const int64_t fit = std::min(room_x, room_y) / kStep;  // steps that keep the window inside
    if (fit <= 0) return w;
    const int steps = int(instances_before % (fit + 1));
    return bar_rect{w.left + steps * kStep, w.top + steps * kStep, w.right + steps * kStep, w.bottom + steps * kStep};
}

std::u16string status_print_name(const std::u16string& name) {
    if (name.empty()) return u" ";
    return name.substr(0, 15);
}

std::u16string status_name_tip(const std::u16string& name, const std::u16string& pane_text) {
    if (!name.empty() && name.size() > 15) return pane_text == name.substr(0, 15) ? name : std::u16string();
    return pane_text;
}
