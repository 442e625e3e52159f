// The worksheet view's right click: what lies under the pointer and the
// selection decide the context menu (main/app/context_menus.h); its items
// run the main window's commands and take their states from the command
// table's update handlers, then from the menu's own rules.
#pragma once

#include <QPoint>
#include <cstdint>

#include "main/app/context_menus.h"

class CMainFrame;
class QMenu;
class QWidget;

// Where the press fell, as the view's hit tests found it.
struct view_hit {
    int segment = -1;               // the object under the pointer, -1 none
    int32_t border_frame_type = 0;  // a frame border under the pointer: its type (0 none)
    bool inside_frame = false;      // the point lies inside some frame's rectangle
    int32_t inside_frame_type = 0;  // that frame's type and number (0 none)
    int32_t inside_frame_no = 0;
    int border_frame = -1;  // the segment of the frame part whose border it is (-1 not known)
    QPoint at;              // the point (client pixels), when has_point
    bool has_point = false;
};

// Keeps the selection when it holds the hit object, else puts the caret on
// it; on the border of a block or print head the caret goes to the point,
// into that block, so that the block commands act on the block under the
// pointer; then the facts the menu's choice reads (the block commands'
// enablers those of the block the caret is in).
context_menu_input PrepareContextMenu(CMainFrame& frame, const view_hit& hit);
// The menu of the plan, its items wired to the command table.
QMenu* BuildContextMenu(CMainFrame& frame, const context_menu_plan& plan, QWidget* parent);
// The whole right click; the menu opens at the global point (exec false:
// the built menu is returned unopened, for the tests). Null: no menu.
QMenu* OnViewContextMenu(CMainFrame& frame, const view_hit& hit, QPoint global, bool exec = true);
