// `TypingFormat`, the worksheet view's format state: what the formatting
// bars last set (the five style toggles and the border toggle, the
// underline kind, the paragraph alignment, the fonts, size and colour),
// which the formatting commands copy into their edit context and typing
// applies to new text; and the view's marks of the last formatting command.
#pragma once

#include <cstdint>
#include <string>

struct TypingFormat {
    int32_t bold = 0, underline = 0, italic = 0, superscript = 0, subscript = 0;
    int32_t border = 0;
    int32_t underline_kind = 0;  // 0 thin, 1 double, 2 dotted, 3 dashed, 4 wavedash
    // 0 none (the checked button pressed again), 1 left, 2 centre, 3 right,
    // 4 justify.
    int32_t align = 0;
    std::string jfont, lfont;  // UTF-8 names
    float size = 0.0f;         // points, one decimal; 0 or less = not chosen
    int32_t size_set = 0;       // a size was chosen on the bar since the last sync
    int32_t font_name_set = 0;  // a font name was chosen on the bar since the last sync
    int32_t red = 0, green = 0, blue = 0;

    // The character style command's code while it redraws, else -1.
    int32_t current_format_command = -1;
    // 1 superscript on, 2 subscript on, 0 neither (after a style command).
    int32_t script_state = 0;
    int32_t document_changed = 0;
    int32_t font_changed = 0;
};

// The document's default fonts and sizes of question and answer frames,
// which a font command clears so that the composition takes the fonts of
// the text.
struct document_font_defaults {
    std::string question_jfont, question_lfont, answer_jfont, answer_lfont;
    float question_size = 0.0f, answer_size = 0.0f;
};
