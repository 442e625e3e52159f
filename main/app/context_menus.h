// The worksheet view's context menus as data, and the choice of the menu a
// right click opens with the states of its items: by what lies under the
// pointer (a block or print-head border, a formula, a figure or picture, a
// table cell, a problem-number or source run, text), the work mode and
// display state, the selection and the clipboard. Items the plan names get
// its state; the others keep what the main window's update handlers give.
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "main/app/main_menu.h"

enum : int {
    CONTEXT_BLOCK = 265,
    CONTEXT_PRINT_HEAD = 542,
    CONTEXT_FORMULA_PART = 266,
    CONTEXT_FIGURE_PART = 540,
    CONTEXT_ANCHORED_IMAGE = 536,
    CONTEXT_TABLE_CELL = 541,
    CONTEXT_NUMBER_RUN = 1670,
    CONTEXT_SOURCE_RUN = 1674,
    CONTEXT_TEXT = 267,
    CONTEXT_VIEW_SWITCH = 306,
    CONTEXT_SEARCH_VIEW_SWITCH = 1658,
};

// The items of a context menu (a menu_item whose items are the entries).
const menu_item& context_menu(int menu);

// What lies under the pointer where a right click fell.
enum : int {
    BLOCK_INSIDE_FRAME = -1,   // inside some frame's rectangle
    BLOCK_OUTSIDE = -9999,     // outside every frame
};

struct context_menu_input {
    int32_t work_mode = 0, display_state = 2;
    bool insert_search = false;  // a problem search for insertion is open
    // `BlockAtPoint`: the frame type of a border under the point, or one of
    // the two values above.
    int32_t block_at_point = BLOCK_OUTSIDE;
    // The hit object (or the selection's start when the selection was
    // kept): its segment kind, the character's run flag (with a
    // selection: the flag both ends' runs share, else 0) and object link.
    int32_t hit_kind = 0;
    int32_t run_flag = 0;
    int32_t object_link = 0;
    // The hit object is the anchored (floating) picture the view marked at
    // the click.
    bool anchored_image = false;
    bool selection = false;
    // Without a selection: the menu was opened on the hit object itself,
    // on which its cut, copy and delete act.
    bool on_object = false;
    bool mixed = false;  // the kept selection's segments are not all of one kind
    bool spans_cells = false;
    bool in_cell = false;
    bool same_line = false;  // anchor and focus on one line
    int32_t source_kind = 0;  // `CaretInfo` slot 0 at the focus
    bool clipboard_text = false;
    bool can_undo = false, can_redo = false;
    // The block commands' enablers (by command id) for menu 265.
    std::map<int, bool> block_enablers;
    // The print style's seven source display flags (書目名，年度 … 観点).
    std::array<int32_t, 7> source_display{};
};

struct context_menu_plan {
    int menu = 0;  // 0: no menu
    std::map<int, bool> enabled;
    std::map<int, bool> checked;
};

// Whether the right click opens an editing menu (a block's, an object's,
// the text's): an editing work mode and no problem search for insertion
// open; otherwise the view-switch menu opens.
bool ContextMenuEdits(const context_menu_input& in);

// `DummyView::OnRButtonDown`'s choice (steps 5 and 6).
context_menu_plan PlanContextMenu(const context_menu_input& in);
