// The places of the main window's status-bar controls and panes, from the
// bar's size: the progress control in the rightmost 200 pixels (the whole
// bar when it is no wider), the zoom slider in the same place less 1 pixel on
// each side, the zoom percentage in the 40 pixels to its left less 2, and the
// four panes (105, 108, 109, 107: a spacer, two 17-pixel icon panes, the print
// name) once the bar is wide enough.
#pragma once

#include <cstdint>
#include <string>

struct bar_rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

struct status_bar_layout {
    bar_rect progress, slider, label;
    bool four_panes = false;
    int pane0_width = 0;  // the spacer
    int icon_width = 17;  // panes 1 and 2
};

status_bar_layout layout_status_bar(int width, int height);

// The main window's placement at start (`GetStartShowCommand`).
enum start_show { SHOW_DEFAULT = 0, SHOW_MAXIMIZED = 3, SHOW_AT_STORED = 5 };
struct window_placement {
    int maximized = 0;
    int x = -1, y = -1, width = 0, height = 0;
};
// Maximised when stored so; the stored place when it lies wholly in the
// work area (x, y at least 0, a size above 0); else the default placement.
start_show GetStartShowCommand(const window_placement& stored, int work_right, int work_bottom);

// The place of the window of an instance started while others run: moved
// 32 pixels right and down for each instance before it, so that a worksheet
// handed to a new instance does not open exactly over the first one's
// window; the steps start again at the given place where the window would
// leave the work area.
bar_rect StaggerWindowPlacement(const bar_rect& window, int instances_before, int work_right, int work_bottom);

// The print name as status-bar pane 3 shows it: its first 15 characters (a
// single space for an empty name), and the tool tip over that pane: the
// whole name when it is longer (empty when the pane shows something else).
std::u16string status_print_name(const std::u16string& name);
std::u16string status_name_tip(const std::u16string& name, const std::u16string& pane_text);
