// What lies at the caret or in the selection, for the formatting tool bar,
// the format dialogs, the menus' update handlers and the editing commands:
// the character format (font, size, bold, italic, underline and its style,
// colour, raised or lowered position, face class), the paragraph alignment,
// the table cell's vertical alignment, and where the caret stands (in a
// cell, a nested layout, a character box, at a table or an object), with the
// limits of the paragraph's indent and spacing.
#pragma once

#include <cstdint>

#include "main/compose/segments.h"

// `CaretInfo`: the 28 slots of the record, by name.
struct CaretInfo {
    int32_t kind = 0;             // 0: kind of the source segment
    int32_t frame_id = 0;         // 1: its frame (`owner_frame`)
    int32_t char_id = 0;          // 2: its character id (`moji_id`)
    int32_t first = 0, first_side = 0, last = 0, last_side = 0;  // 3-6: selection form only
    int32_t font_index = 0;       // 7
    int32_t same_font = 0;        // 8: selection form: every character has the same font
    int32_t face_differs = 0;     // 9: selection form: the characters differ in face class
    float size = 0.0f;            // 10: points; -1 in the selection form when sizes differ
    int32_t bold = 0;             // 11
    int32_t underlined = 0;       // 12
    int32_t italic = 0;           // 13
    int32_t vertical = 0;         // 14: 0 normal, 1 superscript, 2 subscript
    int32_t underline_style = -1; // 15
    int32_t colour = 0;           // 16
    int32_t picture_key = 0;      // 17
    int32_t part_problem_id = 0;  // 18
    int32_t part_number = 0;      // 19
    int32_t face_class = 0;       // 20: 0 a Japanese face, 1 a Latin face
    int32_t line_align = 0;       // 21
    int32_t cell_valign = 0;      // 22: 2, 3 or 4 in a table cell, else 0
    int32_t reserved23 = 0;       // 23
    int32_t in_box = 0;           // 24: in the nested layout of a character box
    int32_t at_source_x = 0;      // 25: caret form: the end's x is the source's drawn x
    int32_t part_location = 0;    // 26: filled by the callers that open a part
    int32_t head_number = 0;      // 27
};

// `CaretContextFlags`: what the update handlers read.
struct CaretContextFlags {
    int32_t in_cell = 0, in_nested = 0, at_table = 0;
    int32_t indent_at_minimum = 0, indent_at_maximum = 0;
    int32_t space_before_at_minimum = 0, space_before_at_maximum = 0;
    int32_t space_after_at_minimum = 0, space_after_at_maximum = 0;
    int32_t in_character_box = 0, touches_object = 0;
    int32_t box_content_selected = 0;
    int32_t spans_frames = 0, spans_paragraphs = 0;
};

// The style's paragraph-spacing values (points) that bound the spacing
// commands: for explanation, all-answers and answer frames, for the others,
// and the common value. The maximum is trunc(v × 5 × 100), the minimum 0.
struct spacing_limits {
    float answer_frames = 0.0f, other_frames = 0.0f, common = 0.0f;
};

// `DummyView::GetCaretInfo` for one selection end (normally the caret), with
// the anchor; info is filled, flags set. -1 without segments, else 0.
int GetCaretInfo(const fcmini_ctx& ctx, const caret_pos& end, const caret_pos& anchor, CaretInfo& info,
                 CaretContextFlags& flags, const spacing_limits& limits = {});

// `GetSelectionFormatState`. Mode 1: found = 1 when a segment of the kind
// (2 … 13) lies between the two records (kind 8 also finds segments drawn at
// depth 1); 0, or -1 when nothing is found. Any other mode fills the
// selection form of the record: 0, or -1 for an empty or invalid selection.
int GetSelectionFormatState(const fcmini_ctx& ctx, const caret_pos& caret, const caret_pos& anchor, int32_t kind,
                            int mode, CaretInfo& info, int& found, CaretContextFlags& flags,
                            const spacing_limits& limits = {});

// The cell buttons of the paragraph bar that a vertical alignment code
// checks: 4 for code 2, 5 for code 4, 6 for code 3; -1 for any other code
// (the buttons stay as they are).
int cell_align_button(int32_t code);
