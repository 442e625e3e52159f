// The state of the worksheet view that the engines below it read and, where
// said, write: the work mode, the print chosen in answer-sheet editing, the
// numbers-as-text and sources-as-text flags, the undo-after-build flag and
// the view's copy of the current print's answer order for the document
// builders; the caret's table flags, the pending break requests and the
// one-shot flag of typing for the edit engine. The view owns it and hands it
// to the engines; nothing here is global.
#pragma once

#include <cstdint>

#include "main/document/records/work_modes.h"

// Whether the number and source runs are still maintained: 1 after the
// teacher converted the numbers (sources) to plain text. The view keeps them;
// any value other than 1 counts as live.
struct run_flags {
    int32_t numbers_as_text = 0;
    int32_t sources_as_text = 0;
};

inline bool numbers_live(const run_flags& flags) {
    return flags.numbers_as_text != 1;
}
inline bool sources_live(const run_flags& flags) {
    return flags.sources_as_text != 1;
}

// The break a column-break or page-break command asks typing for: none, a
// break between paragraphs, or a break after the caret's frame.
enum : int32_t { BREAK_REQUEST_NONE = 0, BREAK_REQUEST_PARAGRAPH = 1, BREAK_REQUEST_FRAME = 2 };

struct worksheet_view_state {
    int32_t work_mode = WORK_MODE_PRINT_EDIT;
    int32_t display_state = 2;  // 1 single problem, 2 print view, 3 answer sheet
    int32_t current_print = 0;  // answer-sheet editing: the print id chosen in the print list
    // numbers_as_text: 1 after the problem numbers were converted to text
    // (any other value than 0 or 1 counts as 0); sources_as_text likewise
    // for the source lines.
    run_flags runs;
    int32_t undo_after_build = 0;  // 1: record one undo snapshot after the next answer-sheet build
    int32_t order = 0;             // the current print's answer order, copied from its style

    // Set by the view's caret query: the composed segment at the caret is a
    // table box; the caret's frame is the frame of a table cell.
    int32_t caret_at_table = 0;
    int32_t caret_in_table_cell = 0;
    // The pending break of the column-break and page-break commands, which
    // run typing with a line feed and then clear it.
    int32_t column_break_request = BREAK_REQUEST_NONE;
    int32_t page_break_request = BREAK_REQUEST_NONE;
    // One-shot: the next typing does not flag the caret's frame as changed;
    // typing clears it.
    int32_t skip_update_flag = 0;

    // What the worksheet document reads and writes when it composes, stamps
    // and opens. current_print is also the print id of the selected entry of
    // the print-name list, whose answer print the composer reads.
    int32_t editing = 0;  // the editing-enabled flag
    int32_t show_answers = 1, show_explanations = 1;
    // The view's current id and its count: a composition that cut a frame
    // at the line limit takes one reference of the id away.
    int32_t current_id = 0;
    int32_t current_id_count = 0;
    // The single-problem view's width: the client width and the scroll bar,
    // in pixels, and the zoom they are shown at.
    int32_t client_width = 0;
    int32_t scroll_bar_width = 0;
    float zoom = 1.0f;
    // The user-problem editor's width selector: the width (1/100 pt) of the
    // selected entry, 0 when none is selected.
    int32_t selected_width = 0;
    int32_t number_rewrite = 0;  // rewrite the problem-number runs before the next composition
    // Source display: the current value, the saved one and a request (1 save
    // the current value before the next composition, 2 restore it after).
    int32_t source_display = 0, source_display_saved = 0, source_display_request = 0;
    int32_t worksheet_modified = 0;  // set by stamping; a normal save clears it
    // Set by an opening: the first to 1, the second to 0.
    int32_t opened_first = 0, opened_second = 0;
    // Set by an opening: the opened worksheet's style differed from the
    // working one; a style was loaded with it.
    int32_t style_changed = 0, style_loaded = 0;
    // The answer order and show values the current document was generated
    // with; a full harvest writes the current style's values here.
    int32_t prev_order = 0;
    int32_t prev_show_mondai = 1, prev_show_kotae = 1, prev_show_kaisetsu = 1;
    // 1 after a package was opened (or the user-problem editor entered)
    // until the next print rebuild.
    int32_t loaded_document = 0;
};

// 1 when the view manages the teacher's own problems in the print view.
inline int IsMyDbEditState(const worksheet_view_state& view) {
    return view.work_mode == WORK_MODE_MYDB && view.display_state == 2 ? 1 : 0;
}
