// Typed text into the worksheet: the characters the teacher typed (or the
// input method committed) since the last flush become one edit of the
// document through the edit engine's typing entry, in the edit-command
// frame of the editing commands (store, file for undo, recompose, redraw;
// or M0309 and the worksheet as it was).
//
// The engine takes at most kTypedTextLimit bytes per call; a longer burst
// (a long input-method commit) goes in as several pieces, each cut between
// whole characters and never inside the "&lt;" / "&gt;" that stand for a
// typed angle bracket, so that nothing typed is lost.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "main/format/typing_format.h"

class CEditCommands;

// The burst cut into pieces of at most limit bytes (limit 0: one piece).
std::vector<std::string> split_typed_text(std::string_view text, std::size_t limit);

struct typed_text_env {
    CEditCommands* commands = nullptr;  // with its document, composed segments and view state
    const TypingFormat* format = nullptr;  // null: every toggle off, the toolbar's defaults
    // The bar's two font names and its size (points, 0: not chosen).
    std::string jfont, lfont;
    float size = 0.0f;
    // The keyboard's after-overlay flag: Backspace reached the problem
    // number's marks; read and cleared here.
    int32_t* after_overlay = nullptr;
    int32_t select_all = 0;
};

// The results of one update.
enum : int { TYPED_UNCHANGED = 0, TYPED_STORED = 1, TYPED_ROLLED_BACK = -1 };

// `DummyView::UpdateText` over segment positions: start index and side (1
// before the segment, 2 behind it), end index and side (-1: no range). The
// edit collapses the selection to the caret behind the new text.
int UpdateTypedText(typed_text_env& env, int start, int start_side, int end, int end_side, const std::string& text);

// The whole burst at the view's selection, piece by piece (each piece at
// the caret the previous one left). TYPED_STORED when every piece was
// stored; the first piece that fails ends the burst.
int ApplyTypedText(typed_text_env& env, std::string_view text);
