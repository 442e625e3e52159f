// The state of the worksheet view that the document builders read and, where
// said, write: the work mode, the print chosen in answer-sheet editing, the
// numbers-as-text and sources-as-text flags, the undo-after-build flag and
// the view's copy of the current print's answer order. The view owns it and
// hands it to the builders; nothing here is global.
#pragma once

#include <cstdint>

#include "main/compose/work_modes.h"
#include "main/editengine/number_source_runs.h"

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
};

// 1 when the view manages the teacher's own problems in the print view.
inline int IsMyDbEditState(const worksheet_view_state& view) {
    return view.work_mode == WORK_MODE_MYDB && view.display_state == 2 ? 1 : 0;
}
