// What the page drawing reads of the worksheet view (work mode, display
// switches, edit marks, zoom, the page being drawn) and what a drawing pass
// leaves there for the view (the page-number top, the anchored object). The
// worksheet view fills one of these before it draws its pages; the print job
// fills its own.
#pragma once

#include <cstdint>

#include "main/compose/part_paths.h"
#include "platform/gdi/gdi_dc.h"

struct page_band_recorder;

// The editing marks the options dialog shows ("編集記号の表示").
enum : int32_t {
    EDIT_MARK_PARAGRAPH = 1,  // 段落記号（改行）
    EDIT_MARK_BREAKS = 2,     // 区切り（段区切り，ページ区切り）
    EDIT_MARK_ALIGNMENT = 4,  // 基準文字揃え
};

// Display states (`CurrentView`).
enum : int32_t { DISPLAY_PROBLEM = 1, DISPLAY_PRINT = 2, DISPLAY_ANSWER_SHEET = 3 };

struct page_view {
    part_path_view paths;           // work mode, print selector and table, problem array
    int32_t editing = 0;            // the print view is in edit mode: paragraph marks are drawn
    int32_t hide_explanations = 0;  // "解説表示" is off
    int32_t hide_answers = 0;       // "答表示" is off
    int32_t display_state = DISPLAY_PRINT;
    int32_t edit_marks = 0;       // EDIT_MARK_ bits
    int32_t display_shift = 0;    // vertical display shift, pixels
    int32_t page_top = 0;         // y of the page in the page column, 1/100 pt
    int32_t column_count = 1;     // of the current print style
    int32_t problems_output = 1;  // problems are an output target of the current print
    int32_t line_unit = 1;        // pixels: 1 on the screen, (dpi + 100) / 200 on a printer
    float zoom = 1.0f;            // the view's zoom factor (percent / 100)
    int32_t paper_width = 0;      // 1/100 pt; a page drawing takes it from the layout
    // A places pass: the walk writes the segments' drawn places, depths,
    // lines and page numbers as a drawing would, with no raster work (no
    // glyphs, fills, pictures, parts or off-screen layouts).
    int32_t places_only = 0;
    // The layout's page count when the caller has counted it; -1: the
    // drawing counts it.
    int32_t page_count = -1;
    // The bands of the page are recorded here when set (page_bands.h).
    page_band_recorder* bands = nullptr;
    // A drawing over a page bitmap that is current outside this rectangle
    // (pixels, the clip of the device context): what cannot leave ink in it
    // is not drawn. The places are those a places pass has written.
    const gdi_rect* redraw_clip = nullptr;
    // How deep the walk is inside layouts drawn off screen (scaled into
    // their owner's place).
    int32_t offscreen_depth = 0;

    // Left behind by a drawing pass.
    int32_t nombre_top = 0;         // y of the last page-number frame drawn, 1/100 pt
    gdi_rect anchored_rect{};       // the last anchored object (jidori run), origin-relative
    gdi_dc* anchored_dc = nullptr;  // its device context while it is drawn scaled
};
