// The Edit menu's Undo and Redo (commands 57643 and 57644, with the
// standard bar's buttons 33314 and 33315) and their update handlers, over
// the editing commands of the main window. The window side brings the
// document level with what the view shows before a command runs, and
// redraws after one.
#pragma once

#include <functional>

#include "main/commands/edit_commands.h"

struct edit_menu_host {
    CEditCommands* commands = nullptr;
    fcmini_ctx* ctx = nullptr;
    // The document takes the view's text when they differ (a rebuilt or
    // replaced worksheet starts a new history).
    std::function<void()> sync;
    // The full redraw of the view and an invalidation without erasing.
    std::function<void()> redraw;
    // The application's busy flag: set while a rebuild pumps messages.
    const int32_t* busy = nullptr;
    // A selection across table cells: the table editor empties the cells.
    std::function<int()> table_cells_clear;
    // The status bar's print name taken again from the caret: a restored
    // state may lack the print that was shown, or bring one back.
    std::function<void()> show_print_name;
};

// Undo restores, recomposes and redraws by itself; Redo is redrawn once
// more when it restored a state.
void OnEditUndo(edit_menu_host& host);
void OnEditRedo(edit_menu_host& host);
// Enabled exactly while the undo (redo) list is not empty.
bool OnUpdateEditUndo(const edit_menu_host& host);
bool OnUpdateEditRedo(const edit_menu_host& host);
