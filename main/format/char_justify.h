// Character justification ("文字の均等割付"): the run the selection names
// (an existing jidori run, or the characters of the selection), measured for
// the justification dialog, and the dialog's apply step, which wraps the run
// in a jidori of the new width or removes it and commits the worksheet
// through the editing commands' frame
// (`TextBorderState::EditCharJustify` / `TextBorderState::ApplyCharJustify`).
//
// Widths count 10.5-point characters; composed widths are 1/100 pt.
#pragma once

#include <cstdint>
#include <string>

// What the command measured for the dialog.
struct CharJustifyState {
    int32_t justified = 0;       // the run is already a jidori run
    double natural_width = 0.0;  // half-width units x 0.5
    double new_width = 0.0;      // the width the dialog starts with
    std::u16string target;       // the run's characters
    int32_t run_extent = 0;      // layout widths and added spacing, 1/100 pt
    int32_t reference_width = 0;  // the first character's reference width
    int32_t max_width = 0;       // the frame's 10.5-point characters
};

// The narrowest width the run takes: q = extent x 20 / reference (integer
// division), rounded up to tenths of a character; 0 without a reference.
double char_justify_minimum(int32_t extent, int32_t reference);
// "%.1f以上%d以下".
std::string char_justify_range_text(double minimum, int32_t maximum);
// The target label: "%s（%.1f字）", or the first 10 characters and "..."
// for a run wider than 10 characters.
std::u16string char_justify_target_label(const std::u16string& target, double natural);
// "%.1f字".
std::u16string char_justify_width_label(double width);


struct fcmini_ctx;
// Whether "文字の均等割付" may run: with the caret alone, when it stands at
// a jidori run; with a selection, when its range is whole (both ends
// inside the composed page) and holds no problem-number or source run and
// no tab.
bool JustifyDialogEnabled(const fcmini_ctx& ctx);
