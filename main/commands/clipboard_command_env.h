// What copy, cut and paste reach around them: the worksheet document (its
// text and internal form, the store, the recomposition, the messages and
// the undo history, as main/editengine/frame_text_apply.h hands them to the
// frame-text commands), the composed segments with the view's caret and
// anchor, the view's state and the print style, the clipboard, and the
// places of the part folders. The main window fills one per command; the
// tests fill their own over a worksheet document.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "main/commands/core/clipboard.h"
#include "main/commands/clipboard_parts.h"
#include "main/editengine/frame_text_apply.h"

struct clipboard_command_env {
    edit_document_access* doc = nullptr;
    fcmini_ctx* segs = nullptr;
    worksheet_view_state* view = nullptr;
    const varno_style* style = nullptr;
    block_segment_fn block_segment = {};
    Clipboard* clipboard = nullptr;
    // The part folders: segs, the part-path state, the display state and
    // the print at the caret. place.segs is taken from segs when unset.
    part_folder_place place;
    // The segment the last object hit chose (`-1` none): copy and cut take
    // it alone when nothing is selected.
    int32_t selected_object = -1;
    // The font the main window's font box shows; paste's default.
    std::string font_box_name;
    // The view's modified flag, set by a cut and a paste.
    int32_t* modified = nullptr;
    // After Select All: the view's select-all state, and the section's cut
    // (mode 2) or copy (3) by the delete command (`DeleteSelectedSection`),
    // which gives its result and the section's fragment.
    int32_t select_all = 0;
    std::function<int(int mode, std::string& fragment)> selected_section;

    // The work root (the data root's "Temp") under which the per-process
    // work folders lie.
    std::filesystem::path work_root() const;
    part_folder_place folder_place() const;
    void show(int message) const;
    void show_text(const std::string& text) const;
};
