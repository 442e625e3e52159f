// What the formatting and document-style edits need beyond the composed page
// and the worksheet view's state (edit_env): the calls out of the engine
// (the formula parts re-rendered at a new character size, a formula edit in
// the view ended, the status bar's progress kept painted during a long
// walk), the formula object sizes of the last re-rendering, two flags of the
// view, and what the part folders of the objects are built from. The main
// window and the formula control supply the real calls; a call left empty
// does nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "main/compose/part_paths.h"
#include "main/editengine/formula_sizes.h"

struct varno_style;

// The sides of a worksheet for the formula re-rendering.
enum : int { STYLE_SIDE_PROBLEM = 0, STYLE_SIDE_ANSWER = 1 };

struct format_services {
    // Re-renders the formula parts of the frames of one side at that side's
    // print style size and records the new part sizes.
    std::function<void(const varno_style& style, int side)> restyle_formula_parts;
    // Ends a formula edit in the view: its bars hidden, its edit cancelled.
    std::function<void()> end_formula_edit;
    // Sets the status bar's progress again to its current position, so that
    // the bar stays painted while the objects of a long document are walked.
    std::function<void()> keep_progress;
    // The formula object sizes the main window recorded when it re-rendered
    // the formulas of the range before a font name or size update; null for
    // none.
    const formula_size_table* formula_sizes = nullptr;
    // While non-zero the rescaling re-renders no formula parts.
    int32_t formula_restyle_lock = 0;
    // Set by the print-settings commands when they replace the document's
    // print style.
    int32_t style_pending = 0;
    // The problems, the print chosen in the view's print list and the work
    // mode, from which the folders of the part files are built.
    part_path_view parts;
    // The zoom line of a figure part's text file: read (the zoom in percent,
    // -1 when there is none) and written (0 or -1), by the worksheet files.
    std::function<int(const std::filesystem::path& text_file)> read_figure_zoom;
    std::function<int(const std::filesystem::path& text_file, int zoom)> write_figure_zoom;
};
