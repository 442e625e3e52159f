// What the insert, table and block bodies ask the worksheet view beyond the
// composed segments: the caret information, the ordered selection, the
// insert test of the frame under the caret and the alignment the paragraph
// buttons show. The view lies above the engine, so the command that fills the
// edit context asks the view (`DummyView::GetCaretInfo`, `NormalizeSelection`
// and `HasSelection`, `CheckCaretFrameForInsert`) and hands the answers in
// through `edit_env::answers`; a null record stands for a view that could not
// answer, and the bodies that need the caret then fail without a message.
#pragma once

#include <cstdint>

struct edit_view_answers {
    // The caret: the character size there in points (10.5 where the caret
    // stands at no character) and the block (frame id) of its frame.
    float caret_font_size = 10.5f;
    int32_t caret_block = 0;

    // The selection in document order: the first and last composed segment
    // with their sides (1 before, 2 behind), -1 without a selection;
    // has_selection 1 when the anchor is set and differs from the caret.
    int first_index = -1, first_side = 0;
    int last_index = -1, last_side = 0;
    int has_selection = 0;

    // The frame under the caret: 0 when it takes insertions, 1 when it
    // refuses them.
    int caret_frame_check = 0;

    // The paragraph alignment the view's buttons show: 0 none or 1 left, 2
    // center, 3 right, 4 justify; 5 to 7 the vertical alignments.
    int32_t current_text_align = 0;
};
