// The Edit menu's clipboard commands of the main window (Copy 57634, Cut
// 57635, Paste 57637) as plain functions behind `CMainFrame`'s slots: the
// handlers around the bodies of main/commands (the copy-info file written
// after a copy or cut, the redraw after a change) and the update handlers
// that enable them, with the tests on the selection they share with the
// other Edit and Insert commands.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "main/commands/block_check.h"
#include "main/commands/clipboard_command_env.h"
#include "main/search/records/mondai.h"
#include "main/view/selection_lookups.h"

// What the update handlers read beside the segments.
struct edit_command_inputs {
    const fcmini_ctx* segs = nullptr;
    block_segment_fn block_segment = {};
    const mondai_array* problems = nullptr;
    int32_t work_mode = 1;
    int32_t select_all = 0;     // the view's select-all state
    int32_t hit_object = -1;    // the segment of the last object hit
    bool has_document = false;  // the current document has a worksheet text
    const Clipboard* clipboard = nullptr;
};

// `CMainFrame::OnUpdateEditCopy` (Copy, Cut, Delete).
bool OnUpdateEditCopy(const edit_command_inputs& in);
// `CMainFrame::OnUpdateEditPaste`.
bool OnUpdateEditPaste(const edit_command_inputs& in);
// `ClipboardHoldsFrames`: 1 when the clipboard's text (a block's fragment
// read back) holds "<frame", else 0.
int ClipboardHoldsFrames(const Clipboard& clipboard);

// What the handlers do besides the bodies.
struct edit_command_hooks {
    std::function<void()> redraw;                                  // the view's full redraw
    std::function<void(const std::string& list)> write_copy_info;  // `WriteCopyInfo`
    std::function<int(int32_t)> problem_number;                    // `QueryProblemInt`
    // A selection across table cells: the table editor's cut (1) or copy
    // (2) of whole cells; unset, nothing happens.
    std::function<int(int which)> table_cells;
};

// `CMainFrame::OnEditCopy`, `OnEditCut`, `OnEditPaste`: the body's result.
// A selection across table cells is the table editor's: whole cells.
int OnEditCopy(clipboard_command_env& env, const edit_command_hooks& hooks);
int OnEditCut(clipboard_command_env& env, const edit_command_hooks& hooks);
int OnEditPaste(clipboard_command_env& env, const edit_command_hooks& hooks);
