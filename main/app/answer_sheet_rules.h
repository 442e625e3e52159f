// The enable rules of the answer-field commands (大問解答欄を追加, the four
// sub-question frame commands) and of 段落プロパティ, over the caret's
// place in the composed worksheet.
#pragma once

#include <cstdint>

#include "main/compose/segments.h"
#include "main/view/caret_format.h"

struct answer_rule_input {
    bool editing = false;
    int32_t display_state = 2;
    bool whole_block = false;  // Select All
    const CaretContextFlags* flags = nullptr;
};

// Whether the command (33257 … 33261, 33081) is enabled; true for others.
bool AnswerCommandEnabled(int command, const answer_rule_input& in, const fcmini_ctx& ctx);
// The frame type of the frame that owns the caret (0 none).
int32_t CaretFrameType(const fcmini_ctx& ctx);
// The cells in the caret's row of its table (the row of the nearest cell
// segment before the caret).
int CellsInCaretRow(const fcmini_ctx& ctx);
