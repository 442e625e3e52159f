// The border dialog's command ("枠囲みの設定"): the selection becomes a new
// border box, or the box the selection lies in is found, and the dialog's
// starting values are prepared (`TextBorderState::EditCharBorder`); every
// Apply checks the dialog's values, wraps the marked range again from the
// text marked when the command began, and commits it through the editing
// commands' frame (`TextBorderState::ApplyCharBorder`).
//
// Widths: the frame and the bordered text in points, the room beside the
// text in millimetres (283.5 units of 1/100 pt to the millimetre); a
// character fitting counts 10.5-point character widths.
#pragma once

#include <cstdint>
#include <string>

// `BorderDialogState`: what the command prepares for the dialog.
struct BorderDialogState {
    int32_t frame_width = 0;    // points
    int32_t count = -1;         // starting fitting count; -1 none
    int32_t largest_count = 0;  // 10.5-point characters of the frame, minus 1
    int32_t fitting = 0;        // the box holds a fitting width
    double top = 1.0, left = 1.0, bottom = 1.0, right = 1.0;  // mm
    int32_t kind_position = 1;  // the line-kind list's position to preselect
    int32_t object_flag = 0;    // an image or object lies in the range: no fitting
    int32_t text_width = 0;     // points
    int32_t free_width = 0;     // mm
};

// What the dialog hands to Apply: the line-kind list's position and the
// box texts as shown.
struct border_apply_values {
    int position = 0;
    bool fitting = false;
    std::u16string count, top, left, bottom, right;
};

// The largest margin a box takes, and the mm of a width in points beside the
// text, truncated.
constexpr int kBorderMarginLimit = 30;
int32_t border_free_width(int32_t frame_width_pt, int32_t text_width_pt);
// The list position an existing box's `frame` names: "none" 0, "" or "thin"
// 1, "thick" 2, "dotted" 3, "double" 4, "dashed" 5, "nothing" 6; -1 for any
// other value.
int border_position_of_frame(const std::u16string& frame);

struct fcmini_ctx;
// Whether "枠囲みの設定" may run: with the caret alone, inside a box;
// with a selection (not the whole block, not across table cells), when it
// holds no object, no number or source run and no tab, is no nested block
// or table alone, and does not mix border boxes with other content.
bool BorderDialogEnabled(const fcmini_ctx& ctx, bool whole_block = false);
